#pragma once
// The main frame: menus, the toolbar of large buttons with the status panel pnlMain, and
// the child windows inside it.

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <functional>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPrinter;

namespace ui {
class Panel3D;
class PictureButton;
} // namespace ui

class frmAbout;

class VrelMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit VrelMainForm(QWidget* parent = nullptr);
    ~VrelMainForm() override;

    // The Forms menu's openers, by window-list key ("frmComposers", "frmViews", ...):
    // shows the window modelessly, or brings it to the front when it is open. Failures are
    // reported in a box. True when the window is showing afterwards.
    bool ShowChildWindow(const QString& key);
    // The same without the busy pointer and the error boxes (failures are thrown).
    QWidget* showChild(const QString& key);
    // Hosts a window in the frame and shows it.
    QMdiSubWindow* hostChild(QWidget* window);
    // The open child window made for this key, or nullptr.
    QWidget* childWindow(const QString& key) const;

    // Edit menu commands on the control that has the focus.
    void EditCopy();
    void EditCut();
    void EditPaste();
    // Window > Tile and Window > Cascade.
    void TileChildren();
    void CascadeChildren();

    void PrinterSetup();
    void ShowAbout();
    frmAbout* aboutBox() const;

    // Menu entries whose commands live elsewhere (database utilities, Preferences,
    // reports): the entry named here runs the command and is enabled once it is set.
    void setMenuCommand(const QString& menuName, std::function<void()> command);
    // How Printer Setup asks the user (tests replace the system dialog; empty puts it back);
    // answers whether the user confirmed.
    static void setPrinterSetupDialog(std::function<bool(QPrinter&, QWidget*)> dialog);

    // Enables the entries whose windows have factories; called when they change.
    void refreshCommandStates();
    void setFormsMenuEnabled(bool on);

    // ExitApplication closes the frame through this: no further question is asked.
    void closeForExit();

    QMdiArea* mdiArea() const { return m_mdiArea; }
    QAction* action(const QString& name) const; // by menu name, e.g. "mnuFormsLabels"
    ui::PictureButton* toolbarButton(const QString& name) const; // "btnXit", ...

    // Menus and entries, named by their path.
    QMenu* mnuFile = nullptr;
    QMenu* mnuFileDBUtil = nullptr;
    QAction* mnuFileBackupDB = nullptr;
    QAction* mnuFileCompactDB = nullptr;
    QAction* mnuFileRepairDB = nullptr;
    QAction* mnuFileRestoreDB = nullptr;
    QAction* mnuFilePref = nullptr;
    QAction* mnuFilePrinterSetup = nullptr;
    QAction* mnuFileExit = nullptr;
    QMenu* mnuEdit = nullptr;
    QAction* mnuEditCut = nullptr;
    QAction* mnuEditCopy = nullptr;
    QAction* mnuEditPaste = nullptr;
    QMenu* mnuForms = nullptr;
    QAction* mnuFormsViews = nullptr;
    QAction* mnuFormsWorks = nullptr;
    QAction* mnuFormsRecordings = nullptr;
    QAction* mnuFormsComposers = nullptr;
    QAction* mnuFormsArtists = nullptr;
    QAction* mnuFormsLabels = nullptr;
    QAction* mnuFormsGenres = nullptr;
    QAction* mnuFormsInstruments = nullptr;
    QAction* mnuFormsTemplates = nullptr;
    QAction* mnuFormsMedia = nullptr;
    QMenu* mnuReports = nullptr;
    QAction* mnuRptsRecordingStats = nullptr;
    QAction* mnuRptsRecordingsFull = nullptr;
    QAction* mnuRptsRecordingsShort = nullptr;
    QMenu* mnuRptsRecRatings = nullptr;
    QAction* mnuRptsRecRateSound = nullptr;
    QAction* mnuRptsRecRatePerf = nullptr;
    QAction* mnuRptsArtists = nullptr;
    QAction* mnuRptComposers = nullptr;
    QMenu* mnuWindow = nullptr;
    QAction* mnuWindowTile = nullptr;
    QAction* mnuWindowCascade = nullptr;
    QAction* mnuWindowArrangeIcons = nullptr;
    QAction* mnuWindowCloseAll = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuHelpContents = nullptr;
    QAction* mnuHelpHowTo = nullptr;
    QAction* mnuHelpContactHalvex = nullptr;
    QAction* mnuHelpAbout = nullptr;

    QWidget* picToolbar = nullptr;
    ui::PictureButton* btnXit = nullptr;
    ui::PictureButton* btnViews = nullptr;
    ui::PictureButton* btnRecs = nullptr;
    ui::PictureButton* btnWorks = nullptr;
    ui::PictureButton* btnComposers = nullptr;
    ui::PictureButton* btnArtists = nullptr;
    ui::Panel3D* pnlMain = nullptr;

    // The Window menu's list of open child windows, as it would show now.
    QStringList windowListCaptions() const;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void buildMenus();
    void buildToolbar();
    void showStatus(const QString& text);
    void rebuildWindowList();
    QAction* addEntry(QMenu* menu, const char* name, const QString& caption);
    ui::PictureButton* addToolbarButton(const char* name, int leftTwips, const QString& hint,
                                        const QIcon& icon, QAction* command);
    void helpCommand(int topic);

    QMdiArea* m_mdiArea = nullptr;
    QHash<QString, QPointer<QWidget>> m_children; // by lower-case key
    QHash<QString, QAction*> m_actions;
    QHash<QString, std::function<void()>> m_commands;
    QList<QAction*> m_windowListActions;
    QPointer<frmAbout> m_about;
    bool m_formsEnabled = true;
    bool m_closingForExit = false;
};
