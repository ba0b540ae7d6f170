/*
 * Builds the main window: menus, a toolbar with a status panel, and the area that hosts the child
 * windows. Menu entries are kept by name in m_actions, and the toolbar buttons trigger those same
 * actions, so a command has one path however it is given. ShowChildWindow() leads through
 * showChild() to either the open window or a new one from its factory, which hostChild() places.
 * refreshCommandStates() enables the entries whose factory or command has been supplied, and runs
 * again when either changes. Closing asks all child forms first, then unloads them, then hands
 * over to ExitApplication().
 */
#include "core/VrelMainForm.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <new>
#include <utility>

#include "core/ChildWindows.h"
#include "core/DatabaseSession.h"
#include "core/ErrorBox.h"
#include "core/GuardedApplication.h"
#include "core/SharedState.h"
#include "core/Startup.h"
#include "core/WindowKeys.h"
#include "core/frmAbout.h"
#include "platform/Printer.h"
#include "platform/Shell.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MdiForm.h"
#include "platform/ui/Panel3D.h"
#include "platform/ui/PictureButton.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"

namespace {

// Entries whose commands other parts of the program supply (database utilities,
// Preferences, the reports); they stay disabled until supplied.
constexpr const char* kSuppliedCommands[] = {
    "mnuFileBackupDB",       "mnuFileCompactDB",
    "mnuFileRepairDB",       "mnuFileRestoreDB",
    "mnuFilePref",           "mnuRptsRecordingStats",
    "mnuRptsRecordingsFull", "mnuRptsRecordingsShort",
    "mnuRptsRecRateSound",   "mnuRptsRecRatePerf",
    "mnuRptsArtists",        "mnuRptComposers",
};

// A test's stand-in for the system's dialog; empty means the system's own.
std::function<bool(QPrinter&, QWidget*)>& printerSetupOverride() {
    // One static shared by the whole process, made at first use; setPrinterSetupDialog() fills it,
    // and an empty function brings the system's dialog back.
    static std::function<bool(QPrinter&, QWidget*)> dialog;
    return dialog;
}

bool runPrinterSetupDialog(QPrinter& printer, QWidget* parent) {
    if (printerSetupOverride())
        return printerSetupOverride()(printer, parent);
    // The dialog works on the caller's printer itself, so an accepted choice stays in that object
    // and nothing has to be copied back.
    QPrintDialog dlg(&printer, parent);
    dlg.setWindowTitle(QStringLiteral("Printer Setup"));
    // It only chooses the printer: nothing is printed when it is accepted.
    for (auto* buttons : dlg.findChildren<QDialogButtonBox*>())
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("OK"));
    return dlg.exec() == QDialog::Accepted;
}

// ---- toolbar pictures, drawn rather than shipped ------------------------------------

constexpr int kIconSize = 28;

QIcon drawIcon(const std::function<void(QPainter&)>& draw) {
    // The drawing functions place their shapes in this 28 by 28 pixel square. A new pixmap's
    // content is undefined, so it is filled with transparency before anything is painted.
    QPixmap pm(kIconSize, kIconSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return QIcon(pm);
}

QIcon exitIcon() {
    return drawIcon([](QPainter& p) {
        p.setPen(QPen(QColor(60, 40, 20), 1.5));
        p.setBrush(QColor(170, 110, 60));
        p.drawRect(QRectF(4, 3, 12, 22)); // the door
        p.setBrush(QColor(240, 200, 60));
        p.drawEllipse(QPointF(13.5, 14), 1.2, 1.2);
        p.setPen(QPen(QColor(180, 0, 0), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(16, 14), QPointF(25, 14)); // the arrow out
        p.drawLine(QPointF(25, 14), QPointF(21, 10));
        p.drawLine(QPointF(25, 14), QPointF(21, 18));
    });
}

QIcon viewsIcon() {
    return drawIcon([](QPainter& p) {
        // An outline: indented rows under a root.
        p.setPen(QPen(QColor(40, 40, 40), 1.2));
        // Each box lies 6 to the right of and 8 below the one before: (3,3), (9,11), (15,19). The
        // lines after them run down from one box and across to the left edge of the next.
        p.setBrush(QColor(0, 90, 170));
        p.drawRect(QRectF(3, 3, 8, 5));
        p.setBrush(QColor(0, 140, 60));
        p.drawRect(QRectF(9, 11, 8, 5));
        p.setBrush(QColor(200, 120, 0));
        p.drawRect(QRectF(15, 19, 8, 5));
        p.drawLine(QPointF(6, 8), QPointF(6, 13.5));
        p.drawLine(QPointF(6, 13.5), QPointF(9, 13.5));
        p.drawLine(QPointF(12, 16), QPointF(12, 21.5));
        p.drawLine(QPointF(12, 21.5), QPointF(15, 21.5));
    });
}

QIcon recordingsIcon() {
    return drawIcon([](QPainter& p) {
        // The gradient has the disc's own centre and radius, so it runs from light in the middle
        // to dark exactly at the rim.
        QRadialGradient g(QPointF(14, 14), 12);
        g.setColorAt(0, QColor(230, 230, 240));
        g.setColorAt(1, QColor(120, 130, 170));
        p.setPen(QPen(QColor(40, 40, 60), 1.2));
        p.setBrush(g);
        p.drawEllipse(QPointF(14, 14), 12, 12); // the disc
        p.setBrush(QColor(200, 30, 30));
        p.drawEllipse(QPointF(14, 14), 4, 4); // its label
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(14, 14), 1.2, 1.2);
    });
}

QIcon worksIcon() {
    return drawIcon([](QPainter& p) {
        // A page of score with a pair of notes.
        p.setPen(QPen(QColor(60, 60, 60), 1));
        p.setBrush(QColor(255, 252, 230));
        p.drawRect(QRectF(3, 2, 22, 24));
        // The staff lines fall at y = 8, 11, 14, 17 and 20, so the note heads centred at 20 and 17
        // sit on the lowest line and the one above it.
        for (int i = 0; i < 5; ++i)
            p.drawLine(QPointF(5, 8 + 3 * i), QPointF(23, 8 + 3 * i));
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(10, 20), 2.2, 1.6);
        p.drawEllipse(QPointF(18, 17), 2.2, 1.6);
        p.setPen(QPen(Qt::black, 1.4));
        p.drawLine(QPointF(12, 20), QPointF(12, 8));
        p.drawLine(QPointF(20, 17), QPointF(20, 5));
        p.drawLine(QPointF(12, 8), QPointF(20, 5));
    });
}

void drawPerson(QPainter& p, const QColor& coat) {
    // The figure keeps to the left, its body ending at x = 20, which leaves the right side for
    // what the caller adds. Callers draw it first so that their object lies over the coat.
    p.setPen(QPen(QColor(50, 40, 30), 1.2));
    p.setBrush(QColor(240, 200, 160));
    p.drawEllipse(QPointF(11, 8), 5, 5.5); // head
    QPainterPath body;
    body.moveTo(2, 26);
    body.cubicTo(2, 15, 20, 15, 20, 26);
    body.closeSubpath();
    p.setBrush(coat);
    p.drawPath(body);
}

QIcon composersIcon() {
    return drawIcon([](QPainter& p) {
        drawPerson(p, QColor(60, 60, 120));
        // the quill
        p.setPen(QPen(QColor(120, 80, 20), 1.5));
        p.drawLine(QPointF(19, 25), QPointF(26, 6));
        p.setBrush(QColor(250, 250, 250));
        QPainterPath feather;
        feather.moveTo(26, 4);
        feather.quadTo(18, 10, 21, 18);
        feather.quadTo(27, 12, 26, 4);
        p.drawPath(feather);
    });
}

QIcon artistsIcon() {
    return drawIcon([](QPainter& p) {
        drawPerson(p, QColor(130, 30, 30));
        // the baton
        p.setPen(QPen(QColor(30, 30, 30), 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(18, 18), QPointF(26, 5));
        p.setPen(QPen(QColor(230, 180, 0), 1.2));
        p.setBrush(QColor(255, 220, 60));
        p.drawEllipse(QPointF(24, 21), 2.5, 2.5);
    });
}

// The control of a kind the Edit commands know, at or just above the focus.
template <class Control> Control* focusedControl(QWidget* focus) {
    // Looks at the focused widget and at most two parents above it, because the focus may sit on
    // an editor inside the control. The search ends at a window, so a control outside the focused
    // window is not taken.
    for (int depth = 0; focus && depth < 3; ++depth, focus = focus->parentWidget()) {
        if (auto* c = qobject_cast<Control*>(focus))
            return c;
        if (focus->isWindow())
            break;
    }
    return nullptr;
}

} // namespace

VrelMainForm::VrelMainForm(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("VrelMainForm"));
    setWindowTitle(platform::programTitle());

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_mdiArea = new QMdiArea(central);
    m_mdiArea->setObjectName(QStringLiteral("mdiArea"));
    m_mdiArea->setBackground(palette().brush(QPalette::Dark));
    // The menus come first because the toolbar buttons are connected to their actions, and the
    // toolbar before the status sink because showStatus() writes to its panel.
    buildMenus();
    buildToolbar();
    layout->addWidget(picToolbar);
    layout->addWidget(m_mdiArea, 1);
    setCentralWidget(central);

    // The panel is repainted at once rather than at the next paint event, so a status text shows
    // even while a long task keeps the event loop waiting.
    platform::qtShell().setStatusSink([this](const QString& text) {
        showStatus(text);
        pnlMain->repaint();
    });
    // The sink gets later texts; one set before this window existed is fetched here.
    showStatus(platform::qtShell().statusText());

    // These callbacks capture this and are held outside the window, so the destructor has to take
    // them back. A new one registered here needs its counterpart there.
    SetFormsMenuHook([this](bool on) { setFormsMenuEnabled(on); });
    setChildFactoriesListener([this] { refreshCommandStates(); });
    refreshCommandStates();
    SetMainForm(this);
}

VrelMainForm::~VrelMainForm() {
    // Each callback given out by the constructor is replaced by an empty one; a later status text
    // or factory change would otherwise call into a destroyed window. The pointer behind
    // MainForm() is a QPointer and clears itself.
    platform::qtShell().setStatusSink({});
    SetFormsMenuHook({});
    setChildFactoriesListener({});
}

QAction* VrelMainForm::addEntry(QMenu* menu, const char* name, const QString& caption) {
    // The name serves both as the object name and as the key in m_actions, which the later lookups
    // for connecting and enabling depend on. Reusing a name would replace the earlier entry in the
    // map.
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    m_actions.insert(QLatin1String(name), a);
    return a;
}

void VrelMainForm::buildMenus() {
    QMenuBar* bar = menuBar();
    enum class Status { Kept, Cleared }; // whether opening the menu empties the status panel
    // The parent is a template parameter so that the same helper serves the menu bar and a menu
    // that gets a submenu.
    auto addMenu = [](auto* parent, const char* name, const QString& caption, Status status) {
        QMenu* menu = parent->addMenu(caption);
        menu->setObjectName(QLatin1String(name));
        if (status == Status::Cleared)
            QObject::connect(menu, &QMenu::aboutToShow,
                             [] { platform::shell().setStatusText(QString()); });
        return menu;
    };

    mnuFile = addMenu(bar, "mnuFile", QStringLiteral("&File"), Status::Cleared);
    mnuFileDBUtil =
        addMenu(mnuFile, "mnuFileDBUtil", QStringLiteral("&Database Utilities"), Status::Kept);
    mnuFileBackupDB =
        addEntry(mnuFileDBUtil, "mnuFileBackupDB", QStringLiteral("&Backup Database"));
    mnuFileCompactDB =
        addEntry(mnuFileDBUtil, "mnuFileCompactDB", QStringLiteral("Co&mpact Database"));
    mnuFileRepairDB =
        addEntry(mnuFileDBUtil, "mnuFileRepairDB", QStringLiteral("&Repair Database"));
    mnuFileRestoreDB = addEntry(mnuFileDBUtil, "mnuFileRestoreDB",
                                QStringLiteral("Re&store Database from Backup"));
    mnuFile->addSeparator();
    mnuFilePref = addEntry(mnuFile, "mnuFilePref", QStringLiteral("Pre&ferences..."));
    mnuFilePrinterSetup =
        addEntry(mnuFile, "mnuFilePrinterSetup", QStringLiteral("P&rinter Setup..."));
    mnuFile->addSeparator();
    mnuFileExit = addEntry(mnuFile, "mnuFileExit", QStringLiteral("E&xit"));

    mnuEdit = addMenu(bar, "mnuEdit", QStringLiteral("Edit"), Status::Cleared);
    mnuEditCut = addEntry(mnuEdit, "mnuEditCut", QStringLiteral("Cu&t"));
    mnuEditCopy = addEntry(mnuEdit, "mnuEditCopy", QStringLiteral("&Copy"));
    mnuEditPaste = addEntry(mnuEdit, "mnuEditPaste", QStringLiteral("&Paste"));
    mnuEditCut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    mnuEditCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    mnuEditPaste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));

    mnuForms = addMenu(bar, "mnuForms", QStringLiteral("For&ms"), Status::Cleared);
    // The entries of this menu come from the window table, in its order. A row without a menu name
    // has no entry here and is passed over in the loops below as well.
    for (const WindowKeyRow& row : WindowKeys()) {
        if (!row.menu)
            continue;
        if (row.separatorBefore)
            mnuForms->addSeparator();
        addEntry(mnuForms, row.menu, QLatin1String(row.caption));
    }
    // These members are looked up by name from what the loop has just added, so a name that no
    // table row carries would leave its member null.
    mnuFormsViews = action(QStringLiteral("mnuFormsViews"));
    mnuFormsWorks = action(QStringLiteral("mnuFormsWorks"));
    mnuFormsRecordings = action(QStringLiteral("mnuFormsRecordings"));
    mnuFormsComposers = action(QStringLiteral("mnuFormsComposers"));
    mnuFormsArtists = action(QStringLiteral("mnuFormsArtists"));
    mnuFormsLabels = action(QStringLiteral("mnuFormsLabels"));
    mnuFormsGenres = action(QStringLiteral("mnuFormsGenres"));
    mnuFormsInstruments = action(QStringLiteral("mnuFormsInstruments"));
    mnuFormsTemplates = action(QStringLiteral("mnuFormsTemplates"));
    mnuFormsMedia = action(QStringLiteral("mnuFormsMedia"));

    mnuReports = addMenu(bar, "mnuReports", QStringLiteral("&Reports"), Status::Kept);
    mnuRptsRecordingStats =
        addEntry(mnuReports, "mnuRptsRecordingStats", QStringLiteral("Recordings Stats"));
    mnuRptsRecordingsFull =
        addEntry(mnuReports, "mnuRptsRecordingsFull", QStringLiteral("Recordings List..."));
    mnuRptsRecordingsShort =
        addEntry(mnuReports, "mnuRptsRecordingsShort", QStringLiteral("Recording Titles..."));
    mnuRptsRecRatings =
        addMenu(mnuReports, "mnuRptsRecRatings", QStringLiteral("Recording Ratings"), Status::Kept);
    mnuRptsRecRateSound =
        addEntry(mnuRptsRecRatings, "mnuRptsRecRateSound", QStringLiteral("Sound Rating"));
    mnuRptsRecRatePerf =
        addEntry(mnuRptsRecRatings, "mnuRptsRecRatePerf", QStringLiteral("Performance Rating"));
    mnuReports->addSeparator();
    mnuRptsArtists = addEntry(mnuReports, "mnuRptsArtists", QStringLiteral("Artists List"));
    mnuRptComposers = addEntry(mnuReports, "mnuRptComposers", QStringLiteral("Composers List"));

    mnuWindow = addMenu(bar, "mnuWindow", QStringLiteral("&Window"), Status::Cleared);
    // The list is made anew at every opening, so windows opened, closed or retitled since need no
    // bookkeeping of their own.
    connect(mnuWindow, &QMenu::aboutToShow, this, [this] { rebuildWindowList(); });
    mnuWindowTile = addEntry(mnuWindow, "mnuWindowTile", QStringLiteral("&Tile"));
    mnuWindowCascade = addEntry(mnuWindow, "mnuWindowCascade", QStringLiteral("&Cascade"));
    mnuWindowArrangeIcons =
        addEntry(mnuWindow, "mnuWindowArrangeIcons", QStringLiteral("Arrange &Icons"));
    mnuWindowCloseAll = addEntry(mnuWindow, "mnuWindowCloseAll", QStringLiteral("Close &All"));

    mnuHelp = addMenu(bar, "mnuHelp", QStringLiteral("&Help"), Status::Kept);
    mnuHelpContents = addEntry(mnuHelp, "mnuHelpContents", QStringLiteral("&Contents"));
    mnuHelpHowTo = addEntry(mnuHelp, "mnuHelpHowTo", QStringLiteral("&How to enter a recording"));
    mnuHelp->addSeparator();
    mnuHelpContactHalvex =
        addEntry(mnuHelp, "mnuHelpContactHalvex", QStringLiteral("Contacting &Halvex"));
    mnuHelp->addSeparator();
    mnuHelpAbout = addEntry(mnuHelp, "mnuHelpAbout", QStringLiteral("&About..."));

    for (const WindowKeyRow& row : WindowKeys()) {
        if (!row.menu)
            continue;
        // The handler keeps its own copy of the key, since it runs long after this loop variable
        // is gone.
        const QString key = QLatin1String(row.key);
        connect(m_actions.value(QLatin1String(row.menu)), &QAction::triggered, this,
                [this, key] { ShowChildWindow(key); });
    }
    for (const char* name : kSuppliedCommands) {
        const QString n = QLatin1String(name);
        // The command is looked up when the entry is chosen, not now: setMenuCommand() may supply
        // or replace it later without connecting again. An empty command does nothing.
        connect(m_actions.value(n), &QAction::triggered, this, [this, n] {
            if (const auto command = m_commands.value(n))
                command();
        });
    }
    connect(mnuFilePrinterSetup, &QAction::triggered, this, [this] { PrinterSetup(); });
    connect(mnuFileExit, &QAction::triggered, this, [] { ExitCommand(); });
    connect(mnuEditCut, &QAction::triggered, this, [this] { EditCut(); });
    connect(mnuEditCopy, &QAction::triggered, this, [this] { EditCopy(); });
    connect(mnuEditPaste, &QAction::triggered, this, [this] { EditPaste(); });
    connect(mnuWindowTile, &QAction::triggered, this, [this] { TileChildren(); });
    connect(mnuWindowCascade, &QAction::triggered, this, [this] { CascadeChildren(); });
    connect(mnuWindowArrangeIcons, &QAction::triggered, this, [this] {
        // Minimised children in a row along the bottom edge.
        const QRect area = m_mdiArea->viewport()->rect();
        // x gathers the widths of the children already placed: three minimised windows 160 wide
        // stand at 0, 160 and 320. The others are skipped and take up no room in the row.
        int x = 0;
        for (QMdiSubWindow* s : m_mdiArea->subWindowList(QMdiArea::CreationOrder)) {
            if (!s->isMinimized())
                continue;
            s->move(x, area.height() - s->height());
            x += s->width();
        }
    });
    // g_iExiting is not set here, so CloseAllWindows() skips its asking round and goes straight to
    // unloading window by window.
    connect(mnuWindowCloseAll, &QAction::triggered, this, [] { CloseAllWindows(); });
    connect(mnuHelpContents, &QAction::triggered, this, [this] { helpCommand(1087); });
    connect(mnuHelpHowTo, &QAction::triggered, this, [this] { helpCommand(1120); });
    connect(mnuHelpContactHalvex, &QAction::triggered, this, [this] { helpCommand(1086); });
    connect(mnuHelpAbout, &QAction::triggered, this, [this] { ShowAbout(); });
}

ui::PictureButton* VrelMainForm::addToolbarButton(const char* name, int leftTwips,
                                                  const QString& hint, const QIcon& icon,
                                                  QAction* command) {
    auto* b = new ui::PictureButton(QString(), icon, picToolbar);
    b->setObjectName(QLatin1String(name));
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    b->setIconSize(QSize(kIconSize, kIconSize));
    // At 15 twips to the pixel, 492 twips make about 33 pixels, which leaves a small margin around
    // the 28 pixel picture.
    b->setGeometry(ui::twipsRect(leftTwips, 48, 492, 492));
    // Without tracking, moves arrive only while a mouse button is held, and the hint would not
    // show on merely pointing.
    b->setMouseTracking(true);
    // A click must leave the focus where it was, as the Edit commands act on the focused control.
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &ui::PictureButton::mouseMove, this,
            [hint](int, int, int, int) { platform::shell().setStatusText(hint); });
    // The click goes through the action, so the button does what its menu entry does, and nothing
    // while that entry is disabled.
    connect(b, &QToolButton::clicked, command, &QAction::trigger);
    return b;
}

void VrelMainForm::buildToolbar() {
    auto* strip = new ui::Panel3D(QString(), this);
    strip->setObjectName(QStringLiteral("picToolbar"));
    strip->setBevel(ui::Panel3D::Raised);
    strip->setAutoFillBackground(true);
    QPalette pal = strip->palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    strip->setPalette(pal);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    strip->setFont(font);
    strip->setFixedHeight(ui::twipsToPixels(615));
    strip->setMouseTracking(true);
    // A move over a button or the status panel also reaches the strip (the child passes
    // the event on); only the bare strip clears the hint.
    connect(strip, &ui::Panel3D::mouseMove, this, [strip](int, int, int x, int y) {
        // childAt() gives null over the bare strip, which is the case that goes on to clear the
        // text. Clearing it over a button would wipe the hint that the button has just set.
        QWidget* over = strip->childAt(x, y);
        if (over && over != strip)
            return;
        platform::shell().setStatusText(QString());
    });
    // Set before the buttons are made: addToolbarButton() uses picToolbar as their parent and
    // toolbarButton() searches it.
    picToolbar = strip;

    btnXit =
        addToolbarButton("btnXit", 120, QStringLiteral("Exit Varneth"), exitIcon(), mnuFileExit);
    // The windows' own buttons, as their rows place them, each with its drawn picture.
    const QHash<QString, QIcon> pictures{{QStringLiteral("btnViews"), viewsIcon()},
                                         {QStringLiteral("btnRecs"), recordingsIcon()},
                                         {QStringLiteral("btnWorks"), worksIcon()},
                                         {QStringLiteral("btnComposers"), composersIcon()},
                                         {QStringLiteral("btnArtists"), artistsIcon()}};
    // A row with a button also needs a menu name, because the button's click is connected to that
    // entry's action. A button name that isn't among the pictures gets an empty icon.
    for (const WindowKeyRow& row : WindowKeys())
        if (row.button)
            addToolbarButton(row.button, row.buttonLeft, QLatin1String(row.buttonHint),
                             pictures.value(QLatin1String(row.button)),
                             m_actions.value(QLatin1String(row.menu)));
    btnViews = toolbarButton(QStringLiteral("btnViews"));
    btnRecs = toolbarButton(QStringLiteral("btnRecs"));
    btnWorks = toolbarButton(QStringLiteral("btnWorks"));
    btnComposers = toolbarButton(QStringLiteral("btnComposers"));
    btnArtists = toolbarButton(QStringLiteral("btnArtists"));

    pnlMain = new ui::Panel3D(QString(), picToolbar);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    pnlMain->setBevel(ui::Panel3D::Inset);
    pnlMain->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // showStatus() holds the same rectangle as its design size; a change to one has to be made in
    // the other.
    pnlMain->setGeometry(ui::twipsRect(3840, 120, 5295, 375));
}

void VrelMainForm::showStatus(const QString& text) {
    // The panel keeps its design width and grows, as far as the toolbar reaches, to show a
    // longer text whole.
    const QRect design = ui::twipsRect(3840, 120, 5295, 375);
    // The text's width plus, on both sides, the frame and one average character, so that the text
    // doesn't touch the border.
    const int need = pnlMain->fontMetrics().horizontalAdvance(text) +
                     2 * (pnlMain->frameWidth() + pnlMain->fontMetrics().averageCharWidth());
    // With 15 twips to the pixel the panel starts at 256 and is 353 wide. On a toolbar 1000 wide
    // room is 1000 - 256 - 4 = 740: a text needing 100 gets 353, one needing 500 gets 500, one
    // needing 900 gets 740. Taking at least the design width keeps the bounds in the order
    // std::clamp requires while the toolbar is still narrow.
    const int room = std::max(design.width(), picToolbar->width() - design.left() - 4);
    pnlMain->resize(std::clamp(need, design.width(), room), design.height());
    pnlMain->setCaption(text);
}

QAction* VrelMainForm::action(const QString& name) const {
    return m_actions.value(name);
}

ui::PictureButton* VrelMainForm::toolbarButton(const QString& name) const {
    // Null both before the strip is made and for an unknown name, so callers have to test the
    // result.
    return picToolbar ? picToolbar->findChild<ui::PictureButton*>(name) : nullptr;
}

void VrelMainForm::refreshCommandStates() {
    for (const WindowKeyRow& row : WindowKeys()) {
        if (!row.menu)
            continue;
        // Used without a null test: buildMenus() must have added an entry for every row with a
        // menu name before this runs. Buttons are tested, since not every row has one.
        QAction* entry = m_actions.value(QLatin1String(row.menu));
        entry->setEnabled(hasChildFactory(QLatin1String(row.key)));
        // A toolbar button follows its entry: it is not offered before its window exists.
        if (row.button)
            if (ui::PictureButton* button = toolbarButton(QLatin1String(row.button)))
                button->setEnabled(entry->isEnabled());
    }
    // An entry counts as supplied when m_commands holds a function that isn't empty, so storing an
    // empty one disables it again.
    for (const char* name : kSuppliedCommands)
        if (QAction* a = m_actions.value(QLatin1String(name)))
            a->setEnabled(bool(m_commands.value(QLatin1String(name))));
    // A submenu is offered only when one of its entries is.
    mnuRptsRecRatings->menuAction()->setEnabled(mnuRptsRecRateSound->isEnabled() ||
                                                mnuRptsRecRatePerf->isEnabled());
}

void VrelMainForm::setFormsMenuEnabled(bool on) {
    // The title in the menu bar and the menu itself are both switched. The entries keep their own
    // state, so what refreshCommandStates() decided still holds when the menu is enabled again.
    m_formsEnabled = on;
    mnuForms->menuAction()->setEnabled(on);
    mnuForms->setEnabled(on);
}

void VrelMainForm::setMenuCommand(const QString& menuName, std::function<void()> command) {
    // A second command under the same name replaces the first. Only the names in kSuppliedCommands
    // are connected to this map; a command stored under another name is never called.
    m_commands.insert(menuName, std::move(command));
    refreshCommandStates();
}

void VrelMainForm::setPrinterSetupDialog(std::function<bool(QPrinter&, QWidget*)> dialog) {
    printerSetupOverride() = std::move(dialog);
}

// ---- child windows -----------------------------------------------------------------

QWidget* VrelMainForm::childWindow(const QString& key) const {
    // Keys are stored in lower case by showChild(), so the lookup ignores letter case as
    // IsWindowOpen() does.
    QWidget* w = m_children.value(key.toLower());
    if (!w)
        return nullptr;
    // An unloaded form can still exist for a while before it is deleted. It counts as not open, so
    // showChild() makes a new window instead of raising a finished one.
    if (auto* form = qobject_cast<ui::MdiForm*>(w); form && form->isUnloaded())
        return nullptr;
    return w;
}

QMdiSubWindow* VrelMainForm::hostChild(QWidget* window) {
    // A window sized to its design before it is hosted keeps that size: the sub-window
    // would otherwise shrink it to its layout's hint and cut its boxes and columns.
    const QSize design = window->testAttribute(Qt::WA_Resized) ? window->size() : QSize();
    QMdiSubWindow* sub = m_mdiArea->addSubWindow(window);
    if (design.isValid()) {
        const QMargins m = sub->contentsMargins();
        // The frame's margins are added and the size may grow but not shrink. A 400 by 300 form
        // with margins of 4 at the sides and bottom and 30 on top needs 408 by 334; a sub-window
        // already 350 by 360 becomes 408 by 360.
        sub->resize(
            sub->size().expandedTo(design + QSize(m.left() + m.right(), m.top() + m.bottom())));
    }
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    m_mdiArea->setActiveSubWindow(sub);
    return sub;
}

QWidget* VrelMainForm::showChild(const QString& key) {
    if (QWidget* open = childWindow(key)) {
        // The form sits inside its sub-window, so the walk up finds the frame to show, activate
        // and raise. When there is no such parent, the form itself is raised.
        QWidget* outer = open;
        for (QWidget* p = open; p; p = p->parentWidget())
            if (auto* sub = qobject_cast<QMdiSubWindow*>(p)) {
                outer = sub;
                sub->show();
                m_mdiArea->setActiveSubWindow(sub);
                break;
            }
        outer->raise();
        return open;
    }
    QWidget* w = createChildWindow(key, nullptr);
    if (!w)
        return nullptr;
    // Entered before hostChild() shows the window: its Load runs during that show, and a lookup of
    // the same key from there must find this window rather than create a second.
    m_children.insert(key.toLower(), w);
    hostChild(w);
    return w;
}

bool VrelMainForm::ShowChildWindow(const QString& key) {
    int16_t resources = 0;
    if (!CheckResources(resources))
        return false;
    auto& sh = platform::shell();
    const WindowKeyRow* entry = WindowKeyFor(key);
    try {
        // The window's Load runs inside the show's events; its errors are reported here.
        OuterErrorTrap trap;
        // The busy pointer is skipped when the key is known, is not marked busyAlways and its
        // window is already open, since raising a window takes no time worth showing.
        if (!entry || entry->busyAlways || !IsWindowOpen(key))
            sh.setBusy(true);
        QWidget* w = showChild(key);
        sh.setBusy(false);
        return w != nullptr;
    } catch (const std::bad_alloc&) {
        sh.beep();
        ShowOutOfMemoryBox();
    } catch (const std::exception& e) {
        sh.beep();
        // Error number 7 gets the same box as std::bad_alloc, so running out of memory looks the
        // same whichever way it is reported.
        if (ErrorNumberOf(e) == 7)
            ShowOutOfMemoryBox();
        else
            ShowErrorBox(e);
    }
    // Both catch branches end here. The normal path has returned already, so the busy state has to
    // be taken back on this path too.
    g_sMsg.clear();
    sh.setBusy(false);
    return false;
}

// ---- Edit commands ----------------------------------------------------------------

void VrelMainForm::EditCopy() {
    QClipboard* clip = QGuiApplication::clipboard();
    // Cleared before the focus is examined, so with no text, combo or list box focused the
    // clipboard ends up empty and doesn't keep an older text.
    clip->clear();
    QWidget* focus = QApplication::focusWidget();
    if (auto* t = focusedControl<ui::TextBox>(focus))
        clip->setText(t->selText());
    else if (auto* c = focusedControl<ui::ComboBox>(focus))
        clip->setText(c->selText());
    else if (auto* l = focusedControl<ui::ListBox>(focus))
        clip->setText(l->text());
}

void VrelMainForm::EditCut() {
    // Copying comes first and covers list boxes too: they have no branch below, so for them a cut
    // amounts to a copy of the list's text.
    EditCopy();
    QWidget* focus = QApplication::focusWidget();
    // The box's own cut: it copies, and removes the selection only where its rules allow.
    if (auto* t = focusedControl<ui::TextBox>(focus))
        t->cut();
    else if (auto* c = focusedControl<ui::ComboBox>(focus))
        c->cut();
}

void VrelMainForm::EditPaste() {
    // Through the box's paste rule, as Ctrl+V in a dialog: a refused text changes nothing.
    QWidget* focus = QApplication::focusWidget();
    // Text boxes and combo boxes are the only targets; with the focus anywhere else, list boxes
    // included, the command does nothing.
    if (auto* t = focusedControl<ui::TextBox>(focus))
        t->paste();
    else if (auto* c = focusedControl<ui::ComboBox>(focus))
        c->paste();
}

// ---- Window list, Help, Printer Setup, About ----------------------------------------

QStringList VrelMainForm::windowListCaptions() const {
    QStringList captions;
    // The same order and the same filter as in rebuildWindowList(), so the captions match the
    // numbered menu entries one for one.
    for (QMdiSubWindow* s : m_mdiArea->subWindowList(QMdiArea::CreationOrder))
        if (s->widget() && !s->isHidden())
            captions << s->widget()->windowTitle();
    return captions;
}

void VrelMainForm::rebuildWindowList() {
    // The separator is in this list as well, so it goes with the entries. removeAction() only
    // detaches an action from the menu; deletion is deferred so that a signal still being
    // delivered by it can finish.
    for (QAction* a : std::as_const(m_windowListActions)) {
        mnuWindow->removeAction(a);
        a->deleteLater();
    }
    m_windowListActions.clear();
    const auto subs = m_mdiArea->subWindowList(QMdiArea::CreationOrder);
    int n = 0;
    for (QMdiSubWindow* s : subs) {
        if (!s->widget() || s->isHidden())
            continue;
        // The separator is added with the first listed window, so a menu without open windows
        // doesn't end in a bare line.
        if (n == 0)
            m_windowListActions << mnuWindow->addSeparator();
        ++n;
        // The third listed window, titled Views, reads "&3 Views", which makes 3 its access key.
        QAction* a =
            mnuWindow->addAction(QStringLiteral("&%1 %2").arg(n).arg(s->widget()->windowTitle()));
        a->setCheckable(true);
        a->setChecked(s == m_mdiArea->activeSubWindow());
        // The window may be deleted while its entry still exists; the guarded pointer then turns
        // null and choosing the entry does nothing.
        QPointer<QMdiSubWindow> target(s);
        connect(a, &QAction::triggered, this, [this, target] {
            if (target) {
                // showNormal() brings a minimised or maximised window back to its ordinary size
                // before it is made active.
                target->showNormal();
                m_mdiArea->setActiveSubWindow(target);
            }
        });
        m_windowListActions << a;
    }
}

void VrelMainForm::helpCommand(int topic) {
    platform::shell().setStatusText(QString());
    platform::shell().help(topic);
}

void VrelMainForm::PrinterSetup() {
    try {
        // The setup dialog needs a QPrinter, which only the Qt implementation can give. With any
        // other printer the command returns without a word.
        auto* qt = dynamic_cast<platform::QtPrinter*>(&platform::printer());
        if (!qt)
            return;
        // The choice made there is the printer every printout uses; Cancel says nothing.
        runPrinterSetupDialog(qt->qprinter(), this);
    } catch (const std::exception& e) {
        // The busy state is ended before the box is shown, so the user doesn't face the message
        // under a busy pointer.
        if (platform::shell().isBusy())
            platform::shell().setBusy(false);
        ShowErrorBox(e);
    }
}

frmAbout* VrelMainForm::aboutBox() const {
    return m_about.data();
}

void VrelMainForm::ShowAbout() {
    // One box at a time: a second call brings the existing one forward. It is deleted on closing,
    // after which m_about is null and the next call makes a new box.
    if (m_about) {
        m_about->show();
        m_about->raise();
        m_about->activateWindow();
        return;
    }
    m_about = new frmAbout(this);
    m_about->setAttribute(Qt::WA_DeleteOnClose);
    m_about->load();
    m_about->show();
}

// ---- arranging the children ---------------------------------------------------------

namespace {

// A window whose size its design fixes: the frame may move it, never resize it.
bool hasFixedSize(const QMdiSubWindow* s) {
    const QWidget* w = s->widget();
    // Equal minimum and maximum sizes on either the sub-window or the form inside it are enough,
    // since a fixed form can sit in a frame that would itself allow resizing.
    return s->minimumSize() == s->maximumSize() || (w && w->minimumSize() == w->maximumSize());
}

// The outer size of a fixed-size window: its form's size and the sub-window's frame.
QSize fixedOuterSize(const QMdiSubWindow* s) {
    // A sub-window that is itself fixed already has its full size. Otherwise the frame is added to
    // the form: 400 by 300 with margins of 4, 4, 30 and 4 gives 408 by 334.
    if (s->minimumSize() == s->maximumSize() || !s->widget())
        return s->size();
    const QMargins m = s->contentsMargins();
    return s->widget()->size() + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QList<QMdiSubWindow*> arrangedChildren(QMdiArea* area) {
    QList<QMdiSubWindow*> subs;
    // Creation order keeps the arrangement the same from one call to the next, whichever window is
    // active. Minimised windows are left out, as showNormal() in the callers would restore them.
    for (QMdiSubWindow* s : area->subWindowList(QMdiArea::CreationOrder))
        if (s->isVisible() && !s->isMinimized())
            subs << s;
    return subs;
}

// Keeps a window inside the frame's client area where it fits.
QPoint clampedInto(const QRect& area, QPoint at, QSize size) {
    // In a frame 800 wide a window 300 wide wanted at 600 is moved to 500. One 900 wide goes to 0:
    // the inner maximum keeps the upper bound from falling below the lower one, and the window's
    // left edge stays in view.
    return QPoint(std::clamp(at.x(), 0, std::max(0, area.width() - size.width())),
                  std::clamp(at.y(), 0, std::max(0, area.height() - size.height())));
}

} // namespace

void VrelMainForm::TileChildren() {
    // The fixed-size windows keep their size and stand side by side in rows from the top
    // left, each row as tall as its tallest window; the resizable ones share what is left
    // below them, each as wide as the frame (all of the frame when too little is left), and
    // lay themselves out again at their new size. Windows that no longer fit below the
    // others start a layer of their own, a title bar further in, again side by side, so that
    // each shows as much as the frame allows and none lies wholly under another.
    const QList<QMdiSubWindow*> subs = arrangedChildren(m_mdiArea);
    if (subs.isEmpty())
        return;
    const QRect area = m_mdiArea->viewport()->rect();
    const int step = std::max(20, style()->pixelMetric(QStyle::PM_TitleBarHeight));
    QList<QMdiSubWindow*> resizable;
    int layer = 0;
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    int below = 0; // the bottom of the first layer's rows
    for (QMdiSubWindow* s : subs) {
        s->showNormal();
        if (!hasFixedSize(s)) {
            resizable << s;
            continue;
        }
        const QSize size = fixedOuterSize(s);
        const int start = layer * step;
        // In a frame 1000 wide, windows 400 wide go to 0 and 400; the third would end at 1200 and
        // starts a new row. The test on x lets the first window of a row stay however wide it is,
        // as a further row would not help it.
        if (x > start && x + size.width() > area.width()) {
            x = start;
            y += rowHeight;
            rowHeight = 0;
        }
        // A row that would pass the bottom opens the next layer, one step further in: with a step
        // of 24 the second layer starts at (24, 24). The first row of a layer is exempt, or a
        // window taller than the frame would open a layer for nothing.
        if (y > start && y + size.height() > area.height()) {
            ++layer;
            x = y = layer * step;
            rowHeight = 0;
        }
        s->resize(size);
        // x and y advance by the planned position, not the clamped one, so an oversized window
        // doesn't disturb the reckoning for the next.
        s->move(clampedInto(area, QPoint(x, y), size));
        s->raise();
        x += size.width();
        rowHeight = std::max(rowHeight, size.height());
        if (layer == 0)
            below = y + rowHeight;
    }
    if (resizable.isEmpty())
        return;
    const int n = int(resizable.size());
    int top = below;
    // One window whose share is less than its minimum height gives all of them the whole frame.
    // With a height of 700 and rows ending at 300, two windows would get 200 each; if one needs
    // 250, top becomes 0 and each gets 350. A second layer does the same, as the fixed windows
    // have then used up the height.
    for (QMdiSubWindow* s : resizable)
        if (layer > 0 || (area.height() - top) / n < s->minimumSizeHint().height())
            top = 0;
    // At least one pixel, so that a frame with little or no height doesn't yield an empty
    // geometry.
    const int h = std::max(1, (area.height() - top) / n);
    for (int i = 0; i < n; ++i)
        resizable[i]->setGeometry(0, top + i * h, area.width(), h);
}

void VrelMainForm::CascadeChildren() {
    // Each child a title bar lower and further right than the one before, at its own size
    // (a resizable one no larger than the frame).
    const QList<QMdiSubWindow*> subs = arrangedChildren(m_mdiArea);
    const QRect area = m_mdiArea->viewport()->rect();
    const int step = std::max(20, style()->pixelMetric(QStyle::PM_TitleBarHeight));
    for (int i = 0; i < subs.size(); ++i) {
        QMdiSubWindow* s = subs[i];
        s->showNormal();
        // A fixed window is given its full outer size even when the frame is smaller; cutting it
        // would hide controls that can't be laid out again.
        QSize size = hasFixedSize(s) ? fixedOuterSize(s) : s->size().boundedTo(area.size());
        s->resize(size);
        // With a step of 24 the third window goes to (48, 48). Near the edge the clamp takes over:
        // in a frame 600 high a window 560 high gets no lower than 40.
        s->move(clampedInto(area, QPoint(i * step, i * step), size));
        s->raise();
    }
}

// ---- closing -------------------------------------------------------------------------

void VrelMainForm::closeForExit() {
    // Set before close(), so that closeEvent() accepts at once and doesn't ask the children or
    // call ExitApplication() again.
    m_closingForExit = true;
    close();
}

void VrelMainForm::closeEvent(QCloseEvent* e) {
    // In these three cases the children have been dealt with elsewhere or the program has ended,
    // so the window just closes.
    if (m_closingForExit || g_iExiting == -1 || ProgramEnded()) {
        e->accept();
        return;
    }
    // The close box: every child is asked first, newest first, and one refusal keeps them
    // all, with what their users chose to keep; only then are they unloaded.
    auto subs = m_mdiArea->subWindowList(QMdiArea::CreationOrder);
    // The list comes in creation order; reversed, it asks and unloads the newest window first, as
    // CloseAllWindows() does.
    std::reverse(subs.begin(), subs.end());
    QList<ui::MdiForm*> forms;
    for (QMdiSubWindow* s : subs)
        if (auto* form = qobject_cast<ui::MdiForm*>(s->widget()); form && !form->isUnloaded())
            forms << form;
    if (!AskWindowsToClose(forms, ui::vbFormMDIForm)) {
        // Both flags are cleared, since ExitApplication() would read a leftover refusal as its own
        // and stop.
        g_iExiting = 0;
        g_iExitRefused = 0;
        e->ignore();
        return;
    }
    for (QMdiSubWindow* s : subs) {
        QPointer<QMdiSubWindow> sub(s);
        // Agreeing to close doesn't guarantee it: an unload can still fail. The loop then stops
        // and the main window stays open, though the children handled before are already gone. A
        // form that is unloaded already counts as closed.
        bool closed = true;
        if (auto* form = qobject_cast<ui::MdiForm*>(s->widget()))
            closed = form->isUnloaded() || form->unload(ui::vbFormMDIForm);
        else
            closed = s->close();
        if (!closed) {
            g_iExiting = 0;
            g_iExitRefused = 0;
            e->ignore();
            return;
        }
    }
    // ExitApplication() gets back to this window through EndProgram() and closeForExit(); with the
    // flag up, a close arriving from there is accepted without a new round of questions.
    m_closingForExit = true;
    ExitApplication(); // the unload handler
    // ExitApplication() returns nothing, so ProgramEnded() tells whether it went through. When an
    // exit was refused the flag is lowered again, and the next close asks the children as usual.
    if (ProgramEnded()) {
        e->accept();
    } else {
        m_closingForExit = false;
        e->ignore();
    }
}
