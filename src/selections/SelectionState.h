#pragma once
// What the Recording Selections dialog holds while it is open, without any window: the
// recording's selections and movement times as in-memory records, the selection outline
// outSel1, the information outline outSel2 and the works browser outWorks, and the commands
// that change them (Select, Remove, the sums) and write them (the structure save and the
// information save). The dialog shows these models and routes its events to them.
//
// Records are indexed from 0 in their vectors; a record is never dropped while the dialog is
// open, so an index stays valid. Every outSel1 and outSel2 row carries a RowRef naming the
// record it shows, so nothing ever has to find a record again from a row text or a joined path.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ui/OutlineModel.h"

// A row number that shows nothing: a removed record, or one deleted by a structure save.
constexpr int16_t kNoRow = 9999;

struct SelectionState {
    int16_t StoredWorkSeq = 0; // 0: not in the database yet
    int32_t StoredTime = 0;
    int16_t StoredVenue = 0;
    QString StoredLocation;
    int16_t StoredYear = 0;
    int16_t CurWorkSeq = 0; // 0: removed
    int32_t CurTime = 0;
    int16_t CurVenue = 0;
    QString CurLocation;
    int16_t CurYear = 0;
    int16_t Sel1Row = 0;
    int16_t Sel2Row = 0;
};

struct MovementTimeState {
    int16_t StoredWorkSeq = 0;
    int16_t StoredRecMvtSeq = 0; // 0: not in the database yet
    int32_t StoredTime = 0;
    int16_t CurWorkSeq = 0;   // 0: removed with its selection
    int16_t CurRecMvtSeq = 0; // 0: removed
    int32_t CurTime = 0;
    int16_t MvtSequence = 0;
    int16_t Sel1Row = 0;
    int16_t Sel2Row = 0;
    int16_t Indent = 3;
};

// The payload of an outSel1 or outSel2 row: the record it shows (-1 for none; a composer
// row shows neither).
struct RowRef {
    int selection = -1;
    int movement = -1;
};

// The payload of an outWorks row: what the row stands for, so that each level of a chosen
// row is read from the rows themselves.
struct WorksRowKey {
    enum Kind { Genre = 1, Work = 2, Movement = 3 };
    Kind kind = Genre;
    QString title;        // the work's Title (without its identifier), for work and movements
    QString text;         // the row's own text: genre, title, or the movement text
    int16_t sequence = 0; // Movements.Sequence of a movement row
};

struct WorksRowEntry {
    int Row = 0;
    int Indent = 0;
    int16_t Sequence = 0;
};

enum class SaveOutcome {
    Saved,        // rows written and committed
    NoChanges,    // nothing to write
    Cancelled,    // the user answered Cancel; nothing written
    DuplicateKey, // refused with the duplicate-key box; nothing written
    Failed,       // another error, shown in the standard box; nothing written
};

struct StructurePlan; // what a structure save writes

class SelectionsModel {
public:
    SelectionsModel();

    // ---- load and the information outline ---------------------------------------------
    // Takes the recording from DialogArgs (Text1 label, Text2 ID), loads outSel1 and the
    // records, builds outSel2 and takes DialogArgs.Seconds as the edited total. False when
    // the load failed and the dialog must not open (its box has been shown).
    bool Open();
    bool LoadSelections();
    void BuildInfoOutline();

    bool StructureChanged() const;
    bool InfoTabChanged() const;
    // The close question: false keeps the dialog open, also when the save it ran failed or
    // was cancelled in its own question (closing then would drop every change).
    bool ConfirmUnsavedChanges();
    // What the dialog's unload hands back.
    void Unload();

    // 0-based record index of the first movement record of n's run of StoredWorkSeq.
    int FirstMovementOfSelection(int n) const;
    int TopOfParentChain(int row) const;
    // 1-based position of the time suffix's "(" in text; 0 for none.
    static int FindTimeSuffix(const QString& text);
    // The row's own text without its time suffix.
    static QString WithoutTimeSuffix(const QString& text);

    // ---- the works browser ------------------------------------------------------------
    void LoadWorksOutline();
    void SplitWorksPath(int row); // fills WorksLevels
    QString LastPathLevel(int row) const;
    int16_t FindMovementSequence(int row) const;
    // Of the current outWorks row: the enclosing movement at that indent (the row itself
    // when its indent is that), 0 when its work has none.
    int16_t FindAncestorMovementSequence(int indent) const;

    // ---- Select and Remove ------------------------------------------------------------
    // The current outWorks row into outSel1 at the place the highlight gives. False when
    // nothing was added (no row chosen, or refused as a movement already held).
    bool InsertSelection();
    void RemoveSelection();
    // The levels of an outSel1 row from its own rows: composer, work, movements.
    QStringList SelectionLevels(int row) const;

    // ---- saves ------------------------------------------------------------------------
    SaveOutcome SaveSelectionStructure();
    SaveOutcome SaveSelectionInfo();
    void RevertInfoEdits();

    // ---- sums and Rec Info ------------------------------------------------------------
    // option: "0" both, "1" the total, "2" the selections, "3" the current selection; ""
    // (Cancel) does nothing.
    void RunTimeSums(const QString& option);
    void SumTotalTime();
    bool SumSelectionTimes();
    void SumCurrentSelectionTime();
    // After frmRecInfo: applies DialogArgs Text1..3 to every selection when Accepted is -1.
    void ApplyRecInfoToAll();

    QString RecordingLabel, RecordingID;
    std::vector<SelectionState> SelectionStates;
    std::vector<MovementTimeState> MovementTimeStates;
    ui::OutlineModel outWorks, outSel1, outSel2;

    // The browser's combo texts and what the outline was last loaded with.
    QString ComposerText, GenreText = QStringLiteral("All");
    QString LoadedComposer, LoadedGenre;
    std::vector<WorksRowEntry> WorksRowMap;
    QStringList WorksLevels;

    bool CopyLevels = false; // chkCopyLevels
    int16_t StructureSaved = 0;
    int32_t EditedTotalTime = 0;
    // Counts the rebuilds of outSel2, so the dialog knows when its rows were made anew.
    int InfoOutlineBuilds = 0;

private:
    // The structure save in its three parts: the questions before it (the both-tabs
    // question and the plan's key check; an outcome when the save goes no further), the
    // plan made from the records, and the plan's writes inside the caller's transaction.
    std::optional<SaveOutcome> AskSaveStructure(bool bothTabs) const;
    StructurePlan PlanStructureSave() const;
    void WriteStructurePlan(const StructurePlan& plan) const;

    struct Snapshot;
    Snapshot snapshot() const;
    void restore(const Snapshot& s);
    int commonDepth(const QStringList& selectionLevels) const;
    void findInsertionPoint(int& insertRow, int& depth);
    void splitAt(int insertRow, int depth);
    int addRow(int& insertRow, const QString& text, int indent, RowRef ref);
    int newSelection();
    int newMovement(int16_t mvtSequence, int16_t indent);
    void renumberFromRows();
    bool holdsRepeatedMovement() const;
    void joinComposerGroups();
    void setSuffix(ui::OutlineModel& outline, int row, int32_t seconds);
};

// The standard texts the dialog shows for an unsaved total or a failed save.
QString OutOfSynchText();
QString DuplicateMovementKeyText();

// A movement's text in the selection and works outlines: the designator, a blank and Title1;
// Title1 alone without a designator; Title2 when both are empty (Null counts as empty).
QString SelectionMovementText(const QString& designator, const QString& title1,
                              const QString& title2);
