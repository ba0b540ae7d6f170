/*
 * Holds the globals the windows share and the small operations that keep them consistent. A window
 * registers under an index, is marked closed by it, and its entry goes when the list is emptied.
 * Open works and recordings sit in fixed tables that are searched by text, claimed, renamed and
 * released through one set of templates. Change stamps order events by a running serial.
 * InitSharedState must run before windows register or claim anything, since it wipes those tables;
 * the fixed lists are filled separately by their own procedures.
 */
#include "core/SharedState.h"

#include "platform/Shell.h"
#include "platform/db/Value.h"

QString g_sMsg;
QString g_sLF = QStringLiteral("\n");
int16_t g_iLoop = 0;
int16_t g_iLoop2 = 0;
QString g_sTemp;
int16_t g_iAnswer = 0;
QString g_sTypeAhead;
QString g_sListedLabel;

int16_t g_iExiting = 0;
int16_t g_iExitRefused = 0;

// The functions here keep the size at g_iWindowListCount + 1, the extra element being the unused
// entry 0.
QList<WindowListEntry> WindowList{WindowListEntry{}};
int16_t g_iWindowListCount = 0;

TableChangeStampSet TableChangeStamps;

std::array<OpenWorkEntry, g_iWorkSlots + 1> OpenWorksTable;
std::array<OpenRecordingEntry, g_iRecordingSlots + 1> OpenRecordingTable;

std::array<int16_t, 6> WorkWindowSlots{};
std::array<int16_t, 6> RecordingWindowSlots{};
int16_t g_iWorkWindowCount = 0;
int16_t g_iRecordingWindowCount = 0;
int16_t g_iWorkWindowSlot = 0;
int16_t g_iRecordingWindowSlot = 0;
// A QPointer becomes null by itself when its widget is destroyed, so an entry never points at a
// dead window.
std::array<QPointer<QWidget>, 11> WorkWindowInstances;
std::array<QPointer<QWidget>, 11> RecordingWindowInstances;

OpenRequest WorkOpenRequest;
OpenRequest RecordingOpenRequest;
DialogArgsBlock DialogArgs;
QuickViewPathSet QuickViewPaths;
int32_t RecordingCount = 0;

QStringList KeyList;
int16_t g_iKeyListLast = 0;
QStringList RoleList;
int16_t g_iRoleCount = 0;
QList<RatingEntry> RatingList;
int16_t g_iRatingCount = 0;

// ---- window list ----------------------------------------------------------------------

int16_t RegisterWindow(const QString& formKey) {
    ++g_iWindowListCount;
    // A count of 1 means the numbering starts over, so leftovers are dropped and only the unused
    // entry 0 remains.
    if (g_iWindowListCount == 1)
        WindowList = QList<WindowListEntry>{WindowListEntry{}};
    // The third window needs size 4 to be stored at index 3.
    WindowList.resize(g_iWindowListCount + 1);
    WindowList[g_iWindowListCount] = WindowListEntry{formKey, 0};
    return g_iWindowListCount;
}

void RefuseUnload(int& cancel) {
    cancel = 1;
    // A refusal outside an exit leaves g_iExitRefused alone; otherwise it could be mistaken for
    // one made during a later exit.
    if (g_iExiting == -1)
        g_iExitRefused = -1;
}

void MarkWindowClosed(int16_t index) {
    // Entry 0 and indexes past the end are ignored. The entry is only flagged, not removed,
    // because removal would shift the indexes other windows hold.
    if (index >= 1 && index < WindowList.size())
        WindowList[index].Closed = -1;
}

void MarkWindowClosed(const QString& tag) {
    bool ok = false;
    const int index = tag.trimmed().toInt(&ok);
    // The upper bound is checked before narrowing: 65537 would otherwise wrap to 1 and close
    // another window's entry. Empty or non-numeric tags fail ok and do nothing.
    if (ok && index >= 1 && index <= INT16_MAX)
        MarkWindowClosed(int16_t(index));
}

void EmptyWindowList() {
    // Keep everything up to the newest window still loaded: its tag must keep reaching
    // its own entry, and an index is never handed out twice while its window lives.
    int16_t keep = 0;
    // With entry 1 closed, 2 open and 3 closed, keep ends at 2: closed entry 1 stays so that 2
    // does not move, and the next window gets 3.
    for (int16_t i = 1; i <= g_iWindowListCount && i < WindowList.size(); ++i)
        if (WindowList[i].Closed == 0)
            keep = i;
    g_iWindowListCount = keep;
    WindowList.resize(keep + 1);
}

int16_t WindowSlotFromKey(int16_t index, const QString& stem) {
    if (index < 1 || index >= WindowList.size())
        return 0;
    // Closed is not consulted, so a window can still learn its slot after its entry was marked
    // closed.
    const QString& key = WindowList[index].FormKey;
    // Whole keys are compared, so stem followed by 10 is not taken for slot 1.
    for (int16_t n = 1; n <= 10; ++n)
        if (vdb::textEquals(key, stem + QString::number(n)))
            return n;
    return 0;
}

// ---- change stamps --------------------------------------------------------------------

TableStamp StampNow() {
    // Serials start at 1, so a default TableStamp, with serial 0, sorts before every stamp taken
    // here.
    static quint64 serial = 0;
    return TableStamp{platform::shell().now(), ++serial};
}

// ---- open-item tables -----------------------------------------------------------------

namespace {
// A counter of its own: a caller looping on g_iLoop around a lookup keeps its place.
template <class Table, class Holds> int16_t findSlot(const Table& table, Holds holds) {
    // Starts at 1 because element 0 is blank and would pass for a free slot; this also leaves 0 to
    // mean that nothing was found.
    for (int16_t slot = 1; slot < int16_t(table.size()); ++slot)
        if (holds(table[slot]))
            return slot;
    return 0;
}

// Both texts must match. Pass a real pair: two empty texts match a free slot.
bool workHolds(const OpenWorkEntry& e, const QString& composer, const QString& title) {
    return vdb::textEquals(e.Composer, composer) && vdb::textEquals(e.Title, title);
}

bool recordingHolds(const OpenRecordingEntry& e, const QString& label, const QString& id) {
    return vdb::textEquals(e.Label, label) && vdb::textEquals(e.ID, id);
}

// The four operations of both open-item tables: an entry whose texts are both empty is free.
template <class Table, class Holds>
bool claimSlot(Table& table, const typename Table::value_type& item, Holds isFree) {
    // Only looks for a free slot, not for the same item already held, so the caller tests for
    // duplicates first.
    const int16_t slot = findSlot(table, isFree);
    if (slot == 0)
        return false;
    table[slot] = item;
    return true;
}

// Serves release and rename alike: a blank item frees the slot, a new pair renames it in place.
// When no slot holds the old item, nothing is written and the answer is false.
template <class Table, class Holds>
bool replaceSlot(Table& table, Holds holds, const typename Table::value_type& item) {
    const int16_t slot = findSlot(table, holds);
    if (slot == 0)
        return false;
    table[slot] = item;
    return true;
}

// One empty text is not enough: a work with a title but no composer still occupies its slot.
bool freeWork(const OpenWorkEntry& e) {
    return e.Composer.isEmpty() && e.Title.isEmpty();
}
bool freeRecording(const OpenRecordingEntry& e) {
    return e.Label.isEmpty() && e.ID.isEmpty();
}
} // namespace

bool IsWorkOpen(const QString& composer, const QString& title) {
    return findSlot(OpenWorksTable,
                    [&](const OpenWorkEntry& e) { return workHolds(e, composer, title); }) != 0;
}

bool ClaimOpenWork(const QString& composer, const QString& title) {
    return claimSlot(OpenWorksTable, OpenWorkEntry{composer, title}, freeWork);
}

bool ReleaseOpenWork(const QString& composer, const QString& title) {
    return replaceSlot(
        OpenWorksTable, [&](const OpenWorkEntry& e) { return workHolds(e, composer, title); },
        OpenWorkEntry{});
}

// The new pair is not checked against the other slots; a pair already held there would then stand
// twice, and a release would free just the first.
bool RenameOpenWork(const QString& oldComposer, const QString& oldTitle, const QString& newComposer,
                    const QString& newTitle) {
    return replaceSlot(
        OpenWorksTable, [&](const OpenWorkEntry& e) { return workHolds(e, oldComposer, oldTitle); },
        OpenWorkEntry{newComposer, newTitle});
}

bool IsRecordingOpen(const QString& label, const QString& id) {
    return findSlot(OpenRecordingTable,
                    [&](const OpenRecordingEntry& e) { return recordingHolds(e, label, id); }) != 0;
}

bool ClaimOpenRecording(const QString& label, const QString& id) {
    return claimSlot(OpenRecordingTable, OpenRecordingEntry{label, id}, freeRecording);
}

bool ReleaseOpenRecording(const QString& label, const QString& id) {
    return replaceSlot(
        OpenRecordingTable,
        [&](const OpenRecordingEntry& e) { return recordingHolds(e, label, id); },
        OpenRecordingEntry{});
}

bool RenameOpenRecording(const QString& oldLabel, const QString& oldId, const QString& newLabel,
                         const QString& newId) {
    return replaceSlot(
        OpenRecordingTable,
        [&](const OpenRecordingEntry& e) { return recordingHolds(e, oldLabel, oldId); },
        OpenRecordingEntry{newLabel, newId});
}

// Only reads the flags, so the caller must set the chosen one before asking again. With slot 1 at
// -1 and slot 2 at 0 the answer is 2.
int16_t FirstFreeWindowSlot(const std::array<int16_t, 6>& flags) {
    for (int16_t n = 1; n <= 5; ++n)
        if (flags[n] == 0)
            return n;
    return 0;
}

// ---- fixed lists ----------------------------------------------------------------------

void FillKeyList() {
    KeyList = QStringList{
        "A flat major",  "A flat minor", "A major",       "A minor",       "A sharp major",
        "B flat major",  "B flat minor", "B major",       "B minor",       "C flat major",
        "C major",       "C minor",      "C sharp major", "C sharp minor", "D flat major",
        "D major",       "D minor",      "E flat major",  "E flat minor",  "D sharp minor",
        "E major",       "E minor",      "F major",       "F minor",       "F sharp major",
        "F sharp minor", "G flat major", "G major",       "G minor",       "G sharp minor"};
    // This is the last index, 29 for the 30 keys, whereas the role and rating lists keep a count.
    g_iKeyListLast = int16_t(KeyList.size() - 1);
}

void FillRoleList() {
    RoleList = QStringList{"Accompanist", "Ensemble", "Ensemble member", "Solo"};
    // A count, 4, so loops over RoleList must stop at g_iRoleCount - 1.
    g_iRoleCount = int16_t(RoleList.size());
}

void FillRatingList() {
    // Codes run one ahead of positions: code 1 is at index 0, code 5 at index 4.
    RatingList = QList<RatingEntry>{
        {1, "Poor"}, {2, "Fair"}, {3, "Good"}, {4, "Very Good"}, {5, "Excellent"}};
    g_iRatingCount = int16_t(RatingList.size());
}

// ---- start-up values ------------------------------------------------------------------

void InitSharedState() {
    g_iExiting = 0;
    g_iExitRefused = 0;
    g_sLF = QStringLiteral("\n");
    g_iWorkWindowCount = 0;
    g_iRecordingWindowCount = 0;
    QuickViewPaths.Changed = 0;
    OpenWorksTable.fill(OpenWorkEntry{});
    OpenRecordingTable.fill(OpenRecordingEntry{});
    WorkWindowSlots.fill(0);
    RecordingWindowSlots.fill(0);
    // One stamp serves every table, so none looks newer than another at the start, and any later
    // StampNow compares greater.
    const TableStamp start = StampNow();
    // The values are positional, one for each of the eleven members; a member added without a
    // value here would keep serial 0 and look older than the rest.
    TableChangeStamps = TableChangeStampSet{start, start, start, start, start, start,
                                            start, start, start, start, start};
    // Count and list are reset together, so the first window registered gets index 1.
    g_iWindowListCount = 0;
    WindowList = QList<WindowListEntry>{WindowListEntry{}};
}
