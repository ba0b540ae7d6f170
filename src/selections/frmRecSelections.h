#pragma once
// The modal "Recording Selections" dialog over one recording, named in DialogArgs (Text1 the
// label, Text2 the ID, Text3 the title, Seconds the total, NumUnits the number of units). On
// the first tab the user picks works and movements from the works browser into the selection
// list; on the second enters times, location, year and venue. It hands back DialogArgs.Saved
// (-1 once anything was written in this opening) and DialogArgs.Seconds (the total as last
// saved). The records and outlines live in SelectionsModel; the window shows them and routes
// its events to it.

#include <QString>

#include "core/ComboSearch.h"
#include "platform/ui/ModalDialog.h"
#include "selections/SelectionState.h"

namespace ui {
class CheckBox;
class ComboBox;
class CommandButton;
class Frame;
class IndexTab;
class Label;
class MaskedEdit;
class Outline;
class PictureButton;
class TextBox;
} // namespace ui

class frmRecSelections : public ui::ModalDialog {
    Q_OBJECT
public:
    explicit frmRecSelections(QWidget* parent = nullptr);
    ~frmRecSelections() override;

    SelectionsModel& model() { return m_model; }

    // The current tab's buttons and help topic.
    void EnableButtons();
    // -1: the tab is current and its buttons follow their flags; 0: all off.
    void EnableSelTab(int iValue);
    void EnableInfoTab(int iValue);
    // Up and Down in the information outline and its time boxes: moves the current row over
    // composer rows after the box being left took its value; the key is used up (0).
    void ArrowKeyThing(int& KeyCode);

    // The first tab.
    ui::IndexTab* tabRecSel = nullptr;
    ui::TextBox* txtLabel1 = nullptr;
    ui::ComboBox* cmbComposers = nullptr;
    ui::ComboBox* cmbGenres = nullptr;
    ui::Outline* outWorks = nullptr;
    ui::PictureButton* btnSelect = nullptr;
    ui::PictureButton* btnRemove = nullptr;
    ui::Outline* outSel1 = nullptr;
    ui::CommandButton* btnSave = nullptr;
    ui::CommandButton* btnCancel = nullptr;
    ui::CommandButton* btnClose = nullptr;
    ui::CheckBox* chkCopyLevels = nullptr;
    ui::Frame* fraSelectFrom = nullptr;
    ui::Frame* fraRecordingSelections = nullptr;

    // The information tab.
    ui::TextBox* txtLabel2 = nullptr;
    ui::MaskedEdit* txtTotalTime = nullptr;
    ui::TextBox* txtComposer = nullptr;
    ui::TextBox* txtWorkTitle = nullptr;
    ui::TextBox* txtRecLocation = nullptr;
    ui::TextBox* txtRecYear = nullptr;
    ui::ComboBox* cmbVenue = nullptr;
    ui::MaskedEdit* txtSelTime = nullptr;
    ui::TextBox* txtMvtTitle = nullptr;
    ui::MaskedEdit* txtMvtTime = nullptr;
    ui::Outline* outSel2 = nullptr;
    ui::Frame* fraHighlight = nullptr;
    ui::CommandButton* btnSave2 = nullptr;
    ui::CommandButton* btnCancel2 = nullptr;
    ui::CommandButton* btnClose2 = nullptr;
    ui::CommandButton* btnDefOnce = nullptr;
    ui::CommandButton* btnSumTime = nullptr;

    // The record indexes the boxes show (-1: none), for tests and the sums.
    int currentSelection() const { return m_CurrentSelection; }
    int currentMovement() const { return m_CurrentMovement; }

protected:
    void formLoad() override;
    void queryUnload(int& cancel, int unloadMode) override;
    void formUnload(int& cancel) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void buildFirstTab(QWidget* page);
    void buildInfoTab(QWidget* page);
    void connectFirstTab();
    void connectInfoTab();
    void SizeAndPlace();
    void clearStatus();

    // First tab.
    void browserKeyPress(ui::ComboBox& box, ComboTypeAhead& typeAhead, const QString& loaded,
                         const QString& field, int& keyAscii);
    void browserChosen(ui::ComboBox& box);
    void browserLostFocus(ui::ComboBox& box);
    void LoadWorksOutline();
    void btnSelect_Click();
    void btnRemove_Click();
    void outSel1_Click();
    void btnSave_Click();
    void btnCancel_Click();
    void afterInfoOutlineBuilt();
    void setOutlineTabStops();

    // Information tab.
    void ShowRowInfo();
    void ShowRowTitles();
    void ShowSelectionTime(int32_t seconds);
    void showSelection(int s);
    void clearInfoBoxes();
    void setVenueText(const QString& text);
    bool editableRow() const;
    bool movementRow() const;
    void infoGotFocus(const char* name, QString& atFocus, const QString& text, bool honoursSkip,
                      int infoFocus);
    void timeKeyPress(ui::MaskedEdit* box, int& keyAscii);
    void timeChange(ui::MaskedEdit* box);
    void timeLostFocus(ui::MaskedEdit* box);
    static bool refusedOffRow(int& keyAscii, bool editable);
    bool timeFaulty(ui::MaskedEdit* box, bool selection, QString& status) const;
    void sendBack(QWidget* box);
    void yearLostFocus();
    void locationLostFocus();
    void venueLostFocus();
    void LeaveFocusedInfoField();
    void outSel2_Click();
    void outSel2_GotFocus();
    void outSel2_Collapse(int row);
    void btnSave2_Click();
    void btnCancel2_Click();
    void RunTimeSums();
    void ApplyRecInfoToAll();
    void showTotal();

    SelectionsModel m_model;
    bool m_loadFailed = false;

    // First tab.
    ComboTypeAhead m_composerTypeAhead, m_genreTypeAhead;
    int m_LastClickedRow = -1;
    bool m_SelTabSaveFlag = false, m_SelTabCancelFlag = false;

    // Information tab.
    int m_CurrentSelection = -1;
    int m_CurrentMovement = -1;
    int16_t m_CurrentSelectionSeq = 0;
    int16_t m_CurrentMovementSeq = 0;
    bool m_TimeTyped = false;
    QString m_TimeTextAtFocus, m_LocationAtFocus, m_YearAtFocus, m_VenueAtFocus;
    int m_InfoFocus = 0; // 0 none, 1 a text or time box, 2 the venue combo, 3 outSel2
    bool m_PendingRowShow = false;
    bool m_SkipFocusSave = false;
    bool m_InfoValidationFailed = false;
    QString m_FocusedInfoField;
    int m_RowAtKeyDown = -1;
    ComboTypeAhead m_venueTypeAhead;
    bool m_FillingVenue = false;
    bool m_InfoTabSaveFlag = false, m_InfoTabCancelFlag = false, m_InfoTabRecInfoFlag = false,
         m_InfoTabSumFlag = false;
};
