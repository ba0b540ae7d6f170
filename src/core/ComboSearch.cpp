/*
 * Finds entries in lists by whole text or by prefix, and completes what the user types in a combo
 * box from those finds. The list, combo and list box lookups all reduce to a count and an entry
 * accessor, run through one bisection or one plain scan. For type-ahead, keyDown records the
 * selection, keyPress works out the completion and leaves it pending, and change writes it into
 * the box. The pending text is also put in the shared g_sTypeAhead.
 */
#include "core/ComboSearch.h"

#include "core/NameKeys.h"
#include "core/SharedState.h"
#include "platform/Shell.h"
#include "platform/db/Value.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/ListBox.h"

// Only the space character is stripped; a tab at the end stays. Text of nothing but spaces becomes
// empty.
QString WithoutTrailingBlanks(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    return text.left(end);
}

namespace {

// Exact mode compares the entry without its trailing blanks. Prefix mode compares as
// many of the entry's first characters as the text has, with accents ignored as in
// vdb::textStartsWith: a sorted list keeps every entry that begins with the typed
// letters together only under that comparison, which the bisection relies on.
int compareEntry(const QString& entry, const QString& text, bool prefix) {
    if (prefix) {
        if (vdb::textStartsWith(entry, text))
            return 0;
        return vdb::compareText(QStringView(entry).left(text.size()), text);
    }
    return vdb::compareText(WithoutTrailingBlanks(entry), text);
}

// lo + (hi - lo) / 2, a half going to the even number.
int middle(int lo, int hi) {
    const int sum = lo + hi;
    if (sum % 2 == 0)
        return sum / 2;
    const int below = (sum - 1) / 2;
    return below % 2 == 0 ? below : below + 1;
}

// Holds references to the caller's accessor and text, so it must not outlive the search call that
// builds it. An index out of range reads as an empty entry.
struct Searcher {
    int count;
    const EntryAt& entryAt;
    const QString& text;
    bool prefix;

    QString entry(int i) const { return i >= 0 && i < count ? entryAt(i) : QString(); }
    int compare(int i) const { return compareEntry(entry(i), text, prefix); }
    bool matches(int i) const { return compare(i) == 0; }
};

} // namespace

// The list must be sorted by the comparison used here, or matches can be missed. Example in prefix
// mode with 20 entries, of which 12 to 15 match: entry 0 fails, probe 10 is too low so lo becomes
// 10, probe 14 matches; the second stage then scans from 10 and answers 12. An empty list has hi
// at -1 and answers -1 at once.
int32_t FindInSortedEntries(int count, const EntryAt& entryAt, const QString& text, int16_t mode) {
    const Searcher s{count, entryAt, text, mode == SEARCH_PREFIX};
    int hi = count - 1;
    int lo = 0;
    int probe = 0;
    for (;;) {
        if (probe > hi || s.matches(probe))
            break;
        if (hi - lo < 5) {
            for (probe = lo; probe <= hi && !s.matches(probe); ++probe) {
            }
            break;
        }
        probe = middle(lo, hi);
        // On 0 neither bound moves; the test at the top of the loop then stops on this probe.
        const int c = s.compare(probe);
        if (c < 0)
            lo = probe;
        else if (c > 0)
            hi = probe;
    }
    if (probe > hi)
        return -1;
    // With duplicates, exact mode answers whichever equal entry the probe met, not necessarily the
    // first.
    if (!s.prefix)
        return int32_t(probe);

    // The probe matched; the first match in list order lies between lo and the probe.
    hi = probe;
    // hi is a matching entry throughout, so the closing scan needs no failure case: it stops at hi
    // at the latest.
    while (hi - lo >= 5) {
        const int p = middle(lo, hi);
        if (s.compare(p) < 0)
            lo = p;
        else
            hi = p;
    }
    for (probe = lo; probe < hi && !s.matches(probe); ++probe) {
    }
    return int32_t(probe);
}

int32_t FindInSortedList(const QStringList& entries, const QString& text, int16_t mode) {
    return FindInSortedEntries(
        int(entries.size()), [&](int i) { return entries[i]; }, text, mode);
}

int32_t FindInEntries(int count, const EntryAt& entryAt, const QString& text, int16_t mode) {
    const Searcher s{count, entryAt, text, mode == SEARCH_PREFIX};
    for (int i = 0; i < count; ++i)
        if (s.matches(i))
            return int32_t(i);
    return -1;
}

int32_t FindInList(const QStringList& entries, const QString& text, int16_t mode) {
    return FindInEntries(
        int(entries.size()), [&](int i) { return entries[i]; }, text, mode);
}

int32_t FindInSortedCombo(const ui::ComboBox& cmb, const QString& text, int16_t mode) {
    return FindInSortedEntries(
        cmb.count(), [&](int i) { return cmb.itemText(i); }, text, mode);
}

int32_t FindInSortedCombo(const ui::ListBox& lst, const QString& text, int16_t mode) {
    return FindInSortedEntries(
        lst.count(), [&](int i) { return lst.itemText(i); }, text, mode);
}

int32_t FindInCombo(const ui::ComboBox& cmb, const QString& text, int16_t mode) {
    return FindInEntries(
        cmb.count(), [&](int i) { return cmb.itemText(i); }, text, mode);
}

// ---- type-ahead --------------------------------------------------------------------

QString TypeAheadText(int16_t KeyAscii, const QString& text, int16_t& selLength,
                      int16_t& selStart) {
    // The selection is clamped to the text, so a stale one cannot reach past its end. Example:
    // "Bach" with start 1 and length 3 and the key "r" gives "Br", start 2, length 0.
    const int length = int(text.size());
    const int start = std::clamp<int>(selStart, 0, length);
    const int count = std::clamp<int>(selLength, 0, length - start);
    selStart = int16_t(start + 1);
    selLength = 0;
    return text.left(start) + QChar(char16_t(KeyAscii)) + text.mid(start + count);
}

TypeAheadCompletion CompleteTypedKey(int16_t KeyAscii, const QString& text, int16_t selStart,
                                     int16_t selLength,
                                     const std::function<int(const QString&)>& findPrefix,
                                     const EntryAt& entryAt) {
    TypeAheadCompletion c;
    // The selection goes in first because TypeAheadText reads it from these fields and overwrites
    // them with the position after the key.
    c.selStart = selStart;
    c.selLength = selLength;
    c.typed = TypeAheadText(KeyAscii, text, c.selLength, c.selStart);
    c.text = c.typed;
    const int found = findPrefix ? findPrefix(c.typed) : -1;
    if (found >= 0) {
        c.found = true;
        c.text = entryAt(found);
        // For "Ba" completed to "Bach" this is 2, which selects "ch" from position 2. The next key
        // then types over the tail.
        c.selLength = int16_t(std::max<qsizetype>(0, c.text.size() - c.typed.size()));
    }
    return c;
}

// Must run before keyPress, which replaces the selection recorded here. It also clears a skip, so
// skipNext has to come after it for the same key.
void ComboTypeAhead::keyDown(const ui::ComboBox& box) {
    m_selStart = int16_t(box.selStart());
    m_selLength = int16_t(box.selLength());
    m_pending = false;
    m_skip = false;
}

QString ComboTypeAhead::typedText(const ui::ComboBox& box) const {
    const QString text = box.text();
    // The startsWith test is case-sensitive, so text changed in any other way is taken as it
    // stands.
    if (m_typed.isEmpty() || text.isEmpty() || !m_shown.startsWith(text))
        return text;
    const qsizetype typed = std::min(m_typed.size(), text.size());
    // With "H" typed and "harmonia mundi" shown this gives "Harmonia mundi"; typing "y" over the
    // 13 selected letters then makes "Hy" and not "hy".
    return m_typed.left(typed) + text.mid(typed);
}

TypeAheadCompletion ComboTypeAhead::keyPress(ui::ComboBox& box, int& keyAscii,
                                             Unmatched unmatched) {
    const TypeAheadCompletion c = CompleteTypedKey(
        int16_t(keyAscii), typedText(box), m_selStart, m_selLength,
        [&box](const QString& t) { return int(FindInSortedCombo(box, t, SEARCH_PREFIX)); },
        [&box](int i) { return box.itemText(i); });
    // A refused key leaves the box as it was, so the remembered completion and typed letters are
    // kept too: they still describe what it shows.
    if (!c.found && unmatched == Unmatched::Refuse) {
        g_sTypeAhead = c.typed;
        m_pending = false;
        keyAscii = 0;
        return c;
    }
    expect(box, keyAscii, c);
    return c;
}

void ComboTypeAhead::expect(ui::ComboBox& box, int& keyAscii, const TypeAheadCompletion& c) {
    if (c.found) {
        m_shown = c.text;
        m_typed = c.typed;
    } else {
        m_shown.clear();
        m_typed.clear();
    }
    makePending(c.text, c.selStart, c.selLength);
    if (!c.found) {
        // The key alone makes the text, unless it would bring a completion's spelling of
        // the letters typed before it along.
        int16_t start = int16_t(box.selStart());
        int16_t length = int16_t(box.selLength());
        // For "Hy" the key alone would turn "harmonia mundi" into "hy", which differs, so the
        // typed spelling stays pending. When both agree, the key does the work and nothing needs
        // writing.
        if (TypeAheadText(int16_t(keyAscii), box.text(), length, start) == c.typed)
            m_pending = false;
    }
    if (m_pending)
        applyWhenUnchanged(box, keyAscii);
}

void ComboTypeAhead::makePending(const QString& completed, int16_t selStart, int16_t selLength) {
    g_sTypeAhead = completed;
    m_completed = completed;
    m_selStart = selStart;
    m_selLength = selLength;
    m_pending = true;
}

void ComboTypeAhead::applyWhenUnchanged(ui::ComboBox& box, int& keyAscii) {
    const QString text = box.text();
    int16_t start = int16_t(box.selStart());
    int16_t length = int16_t(box.selLength());
    if (keyAscii <= 0 || TypeAheadText(int16_t(keyAscii), text, length, start) != text)
        return; // the key changes the text: its change event brings the completion in
    // No change event would follow, for instance when "a" is typed over a selected "a", so the
    // completion is written now and the key dropped.
    keyAscii = 0;
    change(box);
}

bool ComboTypeAhead::change(ui::ComboBox& box) {
    if (!m_pending || m_skip) {
        m_skip = false;
        return false;
    }
    // Cleared before the box is written, so a change event raised by setText finds nothing pending
    // and does not apply the completion again.
    m_pending = false;
    box.setText(m_completed);
    box.setSelStart(m_selStart);
    box.setSelLength(m_selLength);
    return true;
}

void ComboTypeAhead::restore(ui::ComboBox& box, const QString& entryText,
                             const std::function<void(const QString&)>& setText) {
    // Forgetting the completion first keeps a later change from writing it over the restored text.
    m_pending = false;
    m_shown.clear();
    m_typed.clear();
    setText(entryText);
    box.setSelStart(0);
    box.setSelLength(int(entryText.size()));
}
