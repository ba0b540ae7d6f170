#pragma once
// What the two recording windows share: the four tabs (the header with its synopsis, the
// selections outline, the artists grid, the notes), the button flags of each tab and the
// rule that applies them, the stored recording key, showing a recording on every tab, the
// lists they refill on activation and the bookkeeping of their sizing. The Recording Control
// Center (frmTabRecordings) and the single-recording window (frmTabRecSingle) differ in their
// key boxes, the Control Center's browse, edit and new states and their life cycle; those
// parts are theirs.
//
// Every tab reads the recording's rows by the stored key (storedKey()), never by the key
// boxes: while the ID box holds a typed, unsaved ID it names a recording the window does not
// show, and the rows shown are the rows later writes act on.
//
// A button whose command is not wired (wireCommand) stays off whatever its flag says, so the
// tabs can keep their flags as the states set them while the commands come one by one.

#include <QSet>
#include <QString>
#include <cstdint>
#include <functional>

#include "core/ComboSearch.h"
#include "core/EditorStates.h"
#include "core/SharedState.h"
#include "core/TitledNotes.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Frame.h"
#include "platform/ui/IndexTab.h"
#include "platform/ui/MaskedEdit.h"
#include "platform/ui/MdiForm.h"
#include "platform/ui/Outline.h"
#include "platform/ui/OutlineModel.h"
#include "platform/ui/PictureButton.h"
#include "platform/ui/SpinButton.h"
#include "platform/ui/TextBox.h"
#include "recordings/RecordingHeader.h"
#include "recordings/RecordingSave.h"
#include "recordings/SelectionsOutline.h"

class QAbstractButton;

// The buttons of each tab that a state switches; true is on. Close has no flag.
struct RecordingTabFlagSet {
    bool New = false, Edit = false, Save = false, Delete = false, Cancel = false, Print = false;
};
struct ArtistTabFlagSet {
    bool New = false, Edit = false, Save = false, Cancel = false, Delete = false, Assign = false,
         Reorder = false;
};
using RecordingNoteFlagSet = NoteButtonFlags;

// The help topics of the tabs.
inline constexpr int kHelpRecordingCC = 1211;
inline constexpr int kHelpRecordingSingle = 1239;
inline constexpr int kHelpSelections = 1242;
inline constexpr int kHelpArtists = 1222;
inline constexpr int kHelpNotes = 1235;

// The window's whole height (caption and border included) as designed and as sized on a
// main window whose height is frameHeight (twips): 0.78 of the main window once that is no
// less than the design height.
int RecordingWindowHeight(int designHeight, int frameHeight);

class RecordingWindow : public ui::MdiForm {
    Q_OBJECT
public:
    RecordingWindow(RecordingWindowKind kind, QWidget* parent);
    ~RecordingWindow() override;

    RecordingWindowKind kind() const { return m_kind; }
    bool isSingle() const { return m_kind == RecordingWindowKind::SingleRecording; }

    // The public methods of both windows (iValue: -1 apply the flags, 0 all off, any other
    // value changes nothing).
    void EnableButtons();
    void EnableRecTab(int16_t iValue);
    void EnableSelTab(int16_t iValue);
    void EnableArtTab(int16_t iValue);
    void EnableNotesTab(int16_t iValue);
    void SetRecordingCaption();

    // The stored recording key: the recording the window shows and holds in
    // OpenRecordingTable ("" and "", or the label and "" when none).
    QString storedLabel() const { return m_sStoredLabel; }
    QString storedID() const { return m_sStoredID; }
    RecordingKey storedKey() const { return {m_sStoredLabel, m_sStoredID}; }
    // True while a recording is shown: the stored key names one.
    bool showsRecording() const { return !m_sStoredID.isEmpty(); }

    // The artist row's state as its number (EditorState's values).
    int16_t artistRowState() const { return m_iArtistRowState.number(); }
    EditorStateField noteState() const { return m_iNoteState; }
    bool synopsisStale() const { return m_bSynopsisStale != 0; }
    // What the Selections tab and the synopsis were last built from.
    const SelectionsOutline& selections() const { return m_selections; }
    const ArtistSynopsis& artistSynopsis() const { return m_artistSynopsis; }
    int selectionCount() const { return m_selections.selectionCount(); }
    ui::OutlineModel& worksOutline() { return m_works; }
    TableStamp lastRefresh() const { return m_dLastRefresh; }

    // The save question of a window letting go of its recording: true to go on (what was
    // pending is saved or given up), false to stay.
    virtual bool QuerySaveChanges();

    // The header as its boxes hold it (the key boxes included).
    RecordingHeader headerBoxes() const;

    // Saving (RecordingWindowEdit.cpp). The header save answers true once committed; every
    // committed save, whatever asked for it, leaves the window holding the saved key: its
    // stored key, its OpenRecordingTable entry, its ID list or stamp and the other tabs'
    // key boxes follow the recording.
    bool SaveRecordingHeader();
    virtual void SaveRecordingChanges() = 0;
    virtual void CancelRecordingChanges() = 0;
    virtual void BeginRecordingEdit() = 0;
    // The Notes tab's editing (RecordingWindowNotes.cpp).
    void SaveRecordingNote();
    void DeleteRecordingNote();
    bool QuerySaveNote(int16_t iAsk);
    bool saveFailed() const { return m_bSaveFailed != 0; }

    // Recording tab
    ui::IndexTab* tabRecordings;
    ui::Frame* Frame3D1;
    ui::TextBox* txtTitle;
    ui::ComboBox* cmbMedia;
    ui::TextBox* txtNumUnits;
    ui::SpinButton* Spin1;
    ui::MaskedEdit* txtTime;
    ui::ComboBox* cmbSPARS;
    ui::TextBox* txtYear;
    ui::ComboBox* cmbReissue;
    ui::ComboBox* cmbOwned;
    ui::MaskedEdit* txtPaid;
    ui::ComboBox* cmbRateSound;
    ui::ComboBox* cmbRatePerf;
    ui::TextBox* txtSynopsis;
    ui::CommandButton* btnSave;
    ui::CommandButton* btnCancel;
    ui::CommandButton* btnClose;
    ui::CommandButton* btnPrint;
    // Selections tab
    ui::Frame* Frame3D4;
    ui::TextBox* txtWorkLabel;
    ui::TextBox* txtWorkID;
    ui::TextBox* txtWorkTitle;
    ui::Frame* fraWorkDetails;
    ui::TextBox* txtWorkRecLocation;
    ui::TextBox* txtWorkRecYear;
    ui::TextBox* txtWorkVenue;
    ui::Outline* outWorks;
    ui::CommandButton* btnWorkSelect;
    ui::CommandButton* btnWorkClose;
    // Artists tab
    ui::Frame* Frame3D2;
    ui::TextBox* txtArtLabel;
    ui::TextBox* txtArtID;
    ui::TextBox* txtArtTitle;
    ui::Frame* fraArtistRow;
    ui::CommandButton* btnArtNew;
    ui::CommandButton* btnArtEdit;
    ui::CommandButton* btnArtSave;
    ui::CommandButton* btnArtCancel;
    ui::CommandButton* btnArtDelete;
    ui::CommandButton* btnArtAssign;
    ui::CommandButton* btnArtReorder;
    ui::ComboBox* cmbArtists;
    ui::ComboBox* cmbArtInstruments;
    ui::ComboBox* cmbArtistRoles;
    ui::DataGrid* grdArtists;
    ui::CommandButton* btnArtClose;
    // Notes tab
    ui::Frame* Frame3D5;
    ui::TextBox* txtNotesLabel;
    ui::TextBox* txtNotesID;
    ui::TextBox* txtNotesTitle;
    ui::ComboBox* cmbNotesTitles;
    ui::TextBox* txtNotes;
    ui::CommandButton* btnNotesNew;
    ui::CommandButton* btnNotesEdit;
    ui::CommandButton* btnNotesSave;
    ui::CommandButton* btnNotesDelete;
    ui::CommandButton* btnNotesCancel;
    ui::CommandButton* btnNotesClose;
    ui::CommandButton* btnNotesPrint;
    ui::PictureButton* btnNotesFirst;
    ui::PictureButton* btnNotesPrev;
    ui::PictureButton* btnNotesNext;
    ui::PictureButton* btnNotesLast;

    RecordingTabFlagSet RecordingTabFlags; // the single window uses Save and Cancel only
    bool SelectionsTabFlag = false;
    ArtistTabFlagSet ArtistTabFlags;
    RecordingNoteFlagSet NoteTabFlags;

protected:
    // The key boxes of each window.
    virtual QString labelText() const = 0;
    virtual QString idText() const = 0;
    virtual void setLabelText(const QString& text) = 0;
    virtual void setIDText(const QString& text) = 0;
    // The Recording tab's buttons only one window has (the Control Center's New, Edit,
    // Delete); iValue as for EnableRecTab.
    virtual void enableRecKeyButtons(int16_t iValue) = 0;
    // Whether the header boxes take keys now: never while the Control Center browses.
    virtual bool headerTakesKeys() const = 0;
    // The Control Center's Recording tab in new state: its tabs show no stored rows.
    virtual bool isNewRecording() const { return false; }

    void buildLayout(QWidget* labelBox, QWidget* idBox, const QString& reissueCaption);
    void copyBoxRows(class QGridLayout* grid, QWidget* parent, ui::TextBox* label, ui::TextBox* id,
                     ui::TextBox* title);
    void connectCommonHandlers();
    // Connects the button to its command and lets its flag switch it on from now on.
    void wireCommand(QAbstractButton* button, std::function<void()> command);
    bool isWired(const QAbstractButton* button) const { return m_wired.contains(button); }
    // Enables the button when on and its command is wired.
    void setButton(QAbstractButton* button, bool on);
    // The tab's method with -1 when the tab is current, else 0.
    void applyTab(int tab, void (RecordingWindow::*enable)(int16_t));
    void tabChanged();
    void closeWindow(); // the Close buttons of the four tabs
    void formMouseMove(int button, int shift, int x, int y) override;

    // Sizes and places the window on the main frame (design height, or 0.78 of the frame).
    void sizeWindow(int designHeight, int widthTwips, double leftFactor);

    // Showing a recording: the handle is on its Recordings row and the key boxes hold its key.
    void ShowRecordingFields();
    // Empties the boxes of the four tabs (the time box gets emptyTime); the key boxes, the
    // artists grid and the caption are the callers'.
    void clearTabs(const QString& emptyTime);
    void FillMediaCombo();
    void FillSparsCombo();
    void FillOwnedCombo();
    void FillRatingCombos();
    void FillReissueCombo();
    void FillRoleCombo();
    // The load's fills: the instruments box, then the header's fixed lists in their order.
    void fillListsAtLoad();
    // The load's flags of the other tabs: all off, the artist boxes and note arrows too.
    void clearTabFlagsAtLoad();

    // Artists tab
    void LoadArtistGrid();
    void showNoArtists();  // the grid's query without rows, the artists synopsis emptied
    void showArtistRows(); // captions, short roles, widths and the hidden Seq of the rows
    void setArtistColumnWidths();
    bool eventFilter(QObject* watched, QEvent* e) override;
    void SetArtistIdleState();
    // True while an artist row is being edited or added.
    bool artistRowPending() const { return m_iArtistRowState.editing(); }
    // The Artists tab's flags of the row's buttons in a state.
    void setArtistRowFlags(EditorState state);
    // The Recording tab's flags of New, Edit, Save, Cancel and Delete in a state (the single
    // window has only Save and Cancel, and only the edit state).
    void setRecordingTabFlags(EditorState state);
    QList<RecordingArtistRow> gridArtists() const;
    void grdArtists_Click();
    // Editing one artist row (RecordingWindowArtists.cpp).
    void wireArtistCommands();
    void btnArtNew_Click();
    void btnArtEdit_Click();
    void btnArtCancel_Click();
    void btnArtSave_Click();
    void btnArtDelete_Click();
    void btnArtAssign_Click();
    void btnArtReorder_Click();
    bool ArtistRowChanged() const;
    bool QuerySaveArtist(int16_t iAsk);
    bool SaveRecordingArtist(int16_t iCheckChanges);
    // The boxes of the artist row enabled, filled as taken and focused, the grid off.
    void beginArtistRow(EditorState state);
    void endSavedArtistRow(); // after a row's save: the row's boxes empty, the row idle
    void artistSaveFailed();  // after an error from the save's trim on
    void focusArtistBox(QWidget* box);
    void refreshArtistGrid(); // the rows again, on the same query
    void artistBoxKeyPress(int box, int& keyAscii);
    void artistBoxLostFocus(int box);
    // While a key box holds a label or ID other than the stored key's, the commands that
    // act on the recording are off: they would reach the stored recording while the boxes
    // name another.
    bool keyBoxesShowStoredKey() const;
    void OpenSelectionsDialog();
    void PrintRecording();

    // Selections tab and synopsis
    void BuildArtistSynopsis();
    void LoadSelectionsOutline();
    void ShowSynopsis();
    void rebuildSynopsis(); // BuildArtistSynopsis, LoadSelectionsOutline, ShowSynopsis
    void ShowSelectionDetails();
    void clearSelectionsOutline();

    // Notes tab (the showing side)
    void LoadNoteTitleList();
    bool LoadNoteText();
    void EndRecordingNoteEdit();
    void showFirstNote(); // enables the arrows and shows the first note, or disables them
    void noteTitleSelected();
    void noteTitleKeyPress(int& keyAscii);
    bool noteCopyBoxesEmpty() const;

    // What activation refills, in the order both windows run them (the Control Center's
    // label and ID steps and the single window's label step are their own).
    void refreshArtistsAndSelections(const std::function<bool(const QString&)>& artistFound);
    void refreshMovementsInstrumentsMedia();

    void clearStatus();
    void beep();
    void status(const QString& text);

    // The header save's own steps per window: before the checks (the Control Center trims
    // its boxes and offers to add a label its list lacks; false stops the save), and once
    // the row is committed (its ID list or stamp and its OpenRecordingTable entry).
    virtual bool prepareHeaderSave() { return true; }
    virtual void headerCommitted(const RecordingKey& before, const RecordingKey& saved,
                                 bool added) = 0;
    virtual QWidget* labelBox() const = 0;
    virtual QWidget* idBox() const = 0;
    QStringList mediaEntries() const;
    QWidget* headerBox(RecordingHeaderBox box) const;
    void showHeaderRefusal(const HeaderRefusal& refusal);
    void headerSaveFailed();
    bool seekStoredRecording(); // the Recordings handle on the stored key's row
    // The save question's common steps: the members reset as it starts and ends; the header's
    // question, Yes saving it (vbYes saved, vbAbort refused or failed, vbNo, vbCancel); a
    // stored row that is gone, with nothing left to save (beep, "Recording not found").
    void beginSaveQuestion();
    void endSaveQuestion();
    int askToSaveHeader();
    bool storedRecordingGone();
    // After a save that moved the recording to another key or stored a new one, the tabs
    // read their rows again under the stored key.
    void reloadTabsUnderStoredKey();
    void reloadNotesUnderStoredKey();
    // The note's part.
    bool notePending() const { return m_iNoteState.editing(); }
    bool noteChanged() const;
    void btnNotesNew_Click();
    void btnNotesEdit_Click();
    void btnNotesCancel_Click();
    void btnNotesPrint_Click();
    void noteSaveFailed();
    void wireEditCommands(); // the editing buttons both windows have

    RecordingWindowKind m_kind;
    class RecordingHeaderEntry* m_headerEntry = nullptr;
    int16_t m_bHeaderRekeyed = 0; // the last Save moved the recording or stored a new one
    // The layouts a window adds its own controls to: the Recording tab's button column and
    // page (the Control Center's arrows go at its foot), the Selections and Artists pages.
    class QVBoxLayout* m_recButtons = nullptr;
    class QVBoxLayout* m_recPage = nullptr;
    class QGridLayout* m_selPage = nullptr;
    class QGridLayout* m_artPage = nullptr;
    ui::OutlineModel m_works;
    SelectionsOutline m_selections;
    ArtistSynopsis m_artistSynopsis;
    QString m_sSelectionSynopsis;
    QSet<const QAbstractButton*> m_wired;

    // Browse: no row is being edited; Edit: the grid's row; New: a row being added.
    EditorStateField m_iArtistRowState;
    EditorStateField m_iNoteState; // Edit: the shown note; New: a note being added
    QString m_sStoredLabel;
    QString m_sStoredID;
    TableStamp m_dLastRefresh;
    int16_t m_bSynopsisStale = 0;
    int16_t m_bQuietSave = 0;
    int16_t m_bQuestionPending = 0;
    int16_t m_bSaveDeclined = 0;
    int16_t m_bSaveFailed = 0;
    int16_t m_bLoading = 0;
    int16_t m_bArtistListsFilled = 0;
    // The artist row being edited: the boxes' texts as taken, and its position then (the
    // grid may be reloaded under it before the save).
    ArtistRowFields m_artistSnapshot;
    int16_t m_iArtistRowSeq = 0;
    // Per box (artist, instrument, role): the text Esc puts back, and the type-ahead.
    QString m_sArtistRestore[3];
    ComboTypeAhead m_artistTypeAhead[3];
    int16_t m_bArtistSaveInTransaction = 0; // the single window's flag of the row's save
    int16_t m_bNoteTitleClickGuard = 0;
    int16_t m_bDetailsQuiet = 0;

    // Notes tab
    TitledNotes m_notes{m_iNoteState};
};
