#pragma once
// The process-wide state through which the windows coordinate. Touched only from the
// user-interface thread. Arrays that the windows index from 1 keep element 0 unused,
// so WindowList[i], OpenWorksTable[i] and WorkWindowSlots[i] read as the windows count.

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <cstdint>

// ---- message buffer and scratch variables ------------------------------------------
extern QString g_sMsg; // a box's text is built here line by line, then emptied
extern QString g_sLF;  // one line feed: the line break of every message
// Scratch counters of the windows' own loops. No shared procedure loops on them, so a
// window's loop survives the shared procedures it calls.
extern int16_t g_iLoop;
extern int16_t g_iLoop2;
extern QString g_sTemp;
extern int16_t g_iAnswer;      // a box's answer (6 Yes, 7 No) or a dialog's result (-1 saved)
extern QString g_sTypeAhead;   // the type-ahead buffer
extern QString g_sListedLabel; // the label the Recording Control Center lists

// ---- exit flags ---------------------------------------------------------------------
extern int16_t g_iExiting;     // -1 while an exit is under way
extern int16_t g_iExitRefused; // -1 once a window refused to close during an exit
// A window's QueryUnload keeping the window open: cancels the unload and, during an exit,
// notes the refusal so that the exit stops.
void RefuseUnload(int& cancel);

// ---- the window list ----------------------------------------------------------------
struct WindowListEntry {
    QString FormKey;
    int16_t Closed = 0; // 0 open, -1 closed
};
// Entries 1..g_iWindowListCount (element 0 unused).
extern QList<WindowListEntry> WindowList;
extern int16_t g_iWindowListCount;

// A window's Load: adds its entry and answers the index the window keeps in its tag.
int16_t RegisterWindow(const QString& formKey);
// A window's Unload: marks the entry closed (index as kept in the tag; text or number).
void MarkWindowClosed(int16_t index);
void MarkWindowClosed(const QString& tag);
// Empties the list (after closing every window). Entries of windows that are still
// loaded (a window that refused to close) are kept, so their tags still reach them;
// when none is loaded the next window starts the list again at index 1.
void EmptyWindowList();
// The slot number 1..10 of a single-item window: its entry's key is stem + number;
// 0 when the key does not match.
int16_t WindowSlotFromKey(int16_t index, const QString& stem);

// ---- change stamps ------------------------------------------------------------------
// A moment of change or refresh. The clock time is kept for display; the order is
// the serial number, which rises with every stamp taken, so a change made in the same
// millisecond as another window's refill still counts as later.
struct TableStamp {
    QDateTime Time;
    quint64 Serial = 0;
    bool operator>(const TableStamp& o) const { return Serial > o.Serial; }
    bool operator<(const TableStamp& o) const { return Serial < o.Serial; }
    bool operator==(const TableStamp& o) const { return Serial == o.Serial; }
};
// Now, as a new stamp (the clock of the shell).
TableStamp StampNow();

struct TableChangeStampSet {
    TableStamp Labels, Artists, Composers, Works, Movements, RecordingMedia, Instruments,
        GenreStandardScores, Genres, WorkScore, Recordings;
};
extern TableChangeStampSet TableChangeStamps;

// ---- open-item tables -----------------------------------------------------------------
struct OpenWorkEntry {
    QString Composer;
    QString Title; // both "" means the slot is free
};
struct OpenRecordingEntry {
    QString Label;
    QString ID; // both "" means the slot is free
};
inline constexpr int16_t g_iWorkSlots = 5;
inline constexpr int16_t g_iRecordingSlots = 5;
extern std::array<OpenWorkEntry, g_iWorkSlots + 1> OpenWorksTable;               // 1..5
extern std::array<OpenRecordingEntry, g_iRecordingSlots + 1> OpenRecordingTable; // 1..5

// Texts compared without regard to case; the first matching slot wins.
bool IsWorkOpen(const QString& composer, const QString& title);
bool ClaimOpenWork(const QString& composer, const QString& title); // first free slot
bool ReleaseOpenWork(const QString& composer, const QString& title);
bool RenameOpenWork(const QString& oldComposer, const QString& oldTitle, const QString& newComposer,
                    const QString& newTitle);
bool IsRecordingOpen(const QString& label, const QString& id);
bool ClaimOpenRecording(const QString& label, const QString& id);
bool ReleaseOpenRecording(const QString& label, const QString& id);
bool RenameOpenRecording(const QString& oldLabel, const QString& oldId, const QString& newLabel,
                         const QString& newId);

// ---- single-item windows ------------------------------------------------------------
extern std::array<int16_t, 6> WorkWindowSlots;      // 1..5: -1 in use, 0 free
extern std::array<int16_t, 6> RecordingWindowSlots; // 1..5
extern int16_t g_iWorkWindowCount;
extern int16_t g_iRecordingWindowCount;
extern int16_t g_iWorkWindowSlot;
extern int16_t g_iRecordingWindowSlot;
extern std::array<QPointer<QWidget>, 11> WorkWindowInstances;      // 1..10
extern std::array<QPointer<QWidget>, 11> RecordingWindowInstances; // 1..10
// The first free slot number (1..5), or 0 when every slot is in use.
int16_t FirstFreeWindowSlot(const std::array<int16_t, 6>& flags);

struct OpenRequest {
    int16_t Mode = 0; // 1: an existing item
    QString Key1;
    QString Key2;
};
extern OpenRequest WorkOpenRequest;      // Composer, Title
extern OpenRequest RecordingOpenRequest; // Label, ID

// ---- dialog parameter block -----------------------------------------------------------
struct DialogArgsBlock {
    QString Text1, Text2, Text3;
    int32_t Seconds = 0;
    int16_t NumUnits = 0;
    int16_t ArtistCount = 0;
    int16_t SelectionCount = 0;
    int16_t NotesOwner = 0; // 1 composer, 0 artist
    int16_t Saved = 0;      // -1 saved
    int16_t Accepted = 0;   // -1 OK
};
extern DialogArgsBlock DialogArgs;

// ---- QuickViews and the recording count -----------------------------------------------
struct QuickViewPathSet {
    std::array<QString, 6> Path; // 1..5: category "\" path
    int16_t Changed = 0;         // -1 once a QuickView was recorded
};
extern QuickViewPathSet QuickViewPaths;
extern int32_t RecordingCount;

// ---- fixed lists ----------------------------------------------------------------------
struct RatingEntry {
    int16_t Code = 0;
    QString Text;
};
extern QStringList KeyList; // 0..29
extern int16_t g_iKeyListLast;
extern QStringList RoleList; // 0..3
extern int16_t g_iRoleCount;
extern QList<RatingEntry> RatingList; // 0..4
extern int16_t g_iRatingCount;
void FillKeyList();
void FillRoleList();
void FillRatingList();

// ---- start-up values ------------------------------------------------------------------
// The starting values of the shared state, in start-up order: the exit flags, the line
// feed, the window counts, QuickViewPaths.Changed, the open-item tables, the slot flags,
// every change stamp set to one stamp of now, and an empty window list.
void InitSharedState();
