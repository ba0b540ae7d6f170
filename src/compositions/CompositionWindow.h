#pragma once
// What the two composition windows share: the three-tab layout (the work with its score
// grid, the movement outline, the notes), the per-tab button flags, the header boxes' entry
// rules, the movement editor on its outline, the score grid and the close questions. The
// Compositions window (frmTabWorks) and the single-composition window (frmTabWorksSingle)
// differ in the boxes of the work key, the browse and new states (the single window is
// always editing) and their life cycle; those parts are theirs.

#include <QString>
#include <cstdint>

#include "compositions/MovementOutline.h"
#include "compositions/MovementSave.h"
#include "compositions/WorkSave.h"
#include "core/ComboSearch.h"
#include "core/EditorStates.h"
#include "core/NameBoxKeys.h"
#include "core/SharedState.h"
#include "core/TitledNotes.h"
#include "core/Years.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Frame.h"
#include "platform/ui/IndexTab.h"
#include "platform/ui/MdiForm.h"
#include "platform/ui/Outline.h"
#include "platform/ui/PictureButton.h"
#include "platform/ui/TextBox.h"

// The buttons of each tab that a state switches; true is on.
struct WorkTabFlagSet {
    bool New = false, Edit = false, Save = false, Delete = false, Cancel = false, Print = false,
         Score = false;
};
struct MvtTabFlagSet {
    bool Edit = false, Save = false, Cancel = false, Next = false, Insert = false, Delete = false;
};
using NoteTabFlagSet = NoteButtonFlags;

class CompositionWindow : public ui::MdiForm {
    Q_OBJECT
public:
    CompositionWindow(WorkWindowKind kind, QWidget* parent);
    ~CompositionWindow() override;

    WorkWindowKind kind() const { return m_kind; }
    bool isSingle() const { return m_kind == WorkWindowKind::Single; }

    // The public methods of both windows (iValue: -1 apply the flags, 0 all off).
    void EnableButtons();
    void EnableWorkTab(int16_t iValue);
    void EnableMvtTab(int16_t iValue);
    void EnableNotesTab(int16_t iValue);

    // The work's and the movements' states as the numbers a window reads (0 browse, 1 edit,
    // 2 new).
    int16_t workState() const { return static_cast<int16_t>(m_iWorkState); }
    int16_t mvtEdit() const { return static_cast<int16_t>(m_iMvtEdit); }
    QString shownComposer() const { return m_sComposer; }
    QString shownTitle() const { return m_sTitle; }
    MovementOutline& movements() { return m_mvts; }
    bool scoreReplaced() const { return m_ScoreReplaced != 0; }

    // The header boxes as typed, and the header save of both windows: true once committed.
    // After every committed save, whatever path asked for it, the window holds the saved key,
    // its boxes of the other tabs name it and its open-works entry follows it.
    WorkHeaderBoxes headerBoxes() const;
    bool WorkHeaderChanged() const;
    bool SaveWorkHeader();
    bool CheckGenre(const QString& sGenre);

    // The score grid: 0 empty, 1 the genre box's standard score, 2 the work's own rows.
    void LoadScoreGrid(int16_t mode);
    // "Sco&re...": the custom-score dialog on the stored work, then its rows in the grid.
    void btnCustomScore_Click();
    // The composition sheet of what the window shows, saved or not.
    void PrintComposition();

    // The Notes tab.
    EditorStateField noteState() const { return m_iNoteState; }
    QString savedNoteTitle() const { return m_notes.savedTitle(); }
    QString savedNoteText() const { return m_notes.savedText(); }
    bool saveFailed() const { return m_bSaveFailed != 0; }
    bool LoadWorkNote();
    void SaveWorkNote();
    void DeleteWorkNote();
    void PrintWorkNote();

    // Work tab
    ui::IndexTab* tabWork;
    ui::Frame* Frame3D1;
    ui::Frame* Frame3D3;
    ui::TextBox* txtSubTitle;
    ui::TextBox* txtIdentifier;
    ui::ComboBox* cmbKeys;
    ui::ComboBox* cmbGenres;
    ui::TextBox* txtYrStart;
    ui::TextBox* txtYrEnd;
    ui::TextBox* txtYrPublished;
    ui::DataGrid* grdScore;
    ui::CommandButton* btnSave;
    ui::CommandButton* btnCancel;
    ui::CommandButton* btnClose;
    ui::CommandButton* btnPrint;
    ui::CommandButton* btnCustomScore;
    // Movements tab
    ui::Frame* Frame3D4;
    ui::Frame* Frame3D2;
    ui::TextBox* txtMvtComposer;
    ui::TextBox* txtMvtTitle;
    ui::TextBox* txtMvtDesignator;
    ui::TextBox* txtMvtTitle1;
    ui::TextBox* txtMvtTitle2;
    ui::Outline* outMovements;
    ui::CommandButton* btnMvtEdit = nullptr; // the Compositions window only
    ui::CommandButton* btnMvtSave;
    ui::CommandButton* btnMvtCancel;
    ui::CommandButton* btnMvtClose;
    ui::PictureButton* btnMvtLeft;
    ui::PictureButton* btnMvtRight;
    ui::CommandButton* btnMvtNext;
    ui::CommandButton* btnMvtInsert;
    ui::CommandButton* btnMvtDelete;
    // Notes tab (its editing comes with the work notes)
    ui::Frame* Frame3D5;
    ui::TextBox* txtNotesComposer;
    ui::TextBox* txtNotesWork;
    ui::ComboBox* cmbNoteTitles;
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

    WorkTabFlagSet WorkTabFlags;
    MvtTabFlagSet MvtTabFlags;
    NoteTabFlagSet NoteTabFlags;

protected:
    // The work key's boxes of each window.
    virtual QString composerText() const = 0;
    virtual QString titleText() const = 0;
    virtual void setComposerText(const QString& text) = 0;
    virtual void setTitleText(const QString& text) = 0;
    virtual void enableWorkKeyButtons(int16_t iValue) = 0; // New, Edit, Delete of the tab
    // The window's own upkeep once a header save committed (its lists, its open-works entry).
    virtual void headerSaved(const WorkKey& before, const WorkSaveResult& result) = 0;
    void focusHeaderBox(WorkHeaderBox box);
    void genreLostFocus();
    void genreClick();
    bool seekShownWork(); // the Save button's first look; its box when the row is gone

    void buildLayout(QWidget* composerBox, QWidget* titleBox);
    void connectCommonHandlers();
    void formKeyDown(int& keyCode, int shift);
    void formMouseMove(int button, int shift, int x, int y) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

    // The flags of the work tab and of the Movements tab for a state, from their tables;
    // the window sets those that follow what is shown.
    void setWorkButtons(EditorState state);
    void setMvtButtons(EditorState state);

    void SetWorkCaption();
    void ClearWorkFields();
    void FillKeyCombo();
    void ShowWork();
    void sizeWindow();
    void ShowStoredHeader();

    // The movement editor.
    void LoadMovements();
    void showMvtParts(const MovementParts& parts);
    void btnMvtEdit_Click();
    void EndMovementEdit();
    void mvtBoxKeyPress(ui::TextBox* box, const QString& field, int& keyAscii);
    void mvtNext();
    void mvtInsert();
    void mvtDelete();
    void mvtLeft();
    void mvtRight();
    void mvtCancel();
    void mvtSave();
    void outMovements_Click();
    MovementSaveFlags& mvtFlags();
    // outcome, when given, receives what the save answered (saved, nothing changed, failed).
    bool saveMovementsUnder(const QString& composer, const QString& title, int16_t bCheck,
                            MovementSaveResult* outcome = nullptr);
    bool ConfirmSaveMovements(int16_t bAsk);

    // The notes tab.
    void connectNoteHandlers();
    bool ConfirmSaveNote(int16_t bAsk);
    void EndNoteEdit();
    void LoadNoteTitles();
    // Whether the shown note differs from the one last loaded or saved (exactly).
    bool noteChanged() const;
    void showFirstNote(); // ShowWork's last step: the arrows, and the first note shown
    void noteTitleKeyPress(int& keyAscii);
    void noteTitleClick();
    void btnNotesNew_Click();
    void btnNotesEdit_Click();
    void btnNotesCancel_Click();
    void failNoteSave();

    // The header's rules (both windows).
    void headerTextKeyPress(ui::TextBox* box, const QString& field, int& keyAscii);
    void yearKeyPress(ui::TextBox* box, int& keyAscii);
    bool yearLostFocus(ui::TextBox* box, const QString& boxName);
    void keyComboKeyPress(int& keyAscii);
    bool refuseInBrowse(int& keyAscii);
    void genreKeyPress(int& keyAscii);
    // The column's defined size into a box's rule; a column that cannot be read shows its
    // error and refuses the key (keyAscii := 0).
    bool readColumnSize(int& keyAscii, const vdb::Recordset& table, const QString& field,
                        NameBoxRule& rule);
    // A key in a name combo over a column of table, judged and carried out by the shared
    // name-box rule (the column's size read here); answers what the key was.
    NameBoxAction comboNameKey(ui::ComboBox& box, ComboTypeAhead& typeAhead, const QString& onFocus,
                               const vdb::Recordset& table, const QString& field, int& keyAscii,
                               bool refuseUnmatched);
    NameBoxAction comboNameKey(ui::ComboBox& box, ComboTypeAhead& typeAhead, const QString& onFocus,
                               const vdb::Recordset& table, const QString& field, int& keyAscii,
                               NameBoxRule rule);
    // The same for a one-line edit over a column: a refused key is swallowed with its beep
    // and status text; the rest is answered for the box's own Esc and Enter.
    NameBoxAction textNameKey(const ui::TextBox& box, const vdb::Recordset& table,
                              const QString& field, int& keyAscii, NameBoxRule rule = {});

    void clearStatus();
    void beep();
    void status(const QString& text);
    void setFilling(const std::function<void()>& write);

    WorkWindowKind m_kind;
    MovementOutline m_mvts;
    MovementSaveFlags m_mvtSaveFlags;

    EditorState m_iWorkState = EditorState::Browse;
    EditorState m_iMvtEdit = EditorState::Browse; // Edit while the outline is being edited
    EditorStateField m_iNoteState;
    QString m_sComposer;
    QString m_sTitle;
    QString m_sGenre;
    TableStamp m_dLastRefresh;
    int16_t m_bLoading = 0;
    int16_t m_bFilling = 0;
    int16_t m_bSaveFailed = 0;
    int16_t m_bAskNote = 0;
    int16_t m_bQuietSave = 0;
    int16_t m_bMvtDiscarded = 0;
    int16_t m_ScoreReplaced = 0;
    int m_designHeightTwips = 5325;
    class QVBoxLayout* m_workButtons = nullptr; // the work tab's button column

    // The text each box had when it got the focus (Esc restores it).
    QString m_sOnFocus;
    QString m_sMvtDesignatorOnFocus, m_sMvtTitle1OnFocus, m_sMvtTitle2OnFocus;
    QString m_sKeyOnFocus;
    QString m_sGenreOnFocus;
    ComboTypeAhead m_keyTypeAhead;
    ComboTypeAhead m_genreTypeAhead;

    // The Notes tab.
    TitledNotes m_notes{m_iNoteState};
};
