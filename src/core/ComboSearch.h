#pragma once
// Type-ahead and the lookups of the combo boxes. Every comparison is the catalogue's
// case-blind text comparison (vdb::compareText), the order of the sorted boxes.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace ui {
class ComboBox;
class ListBox;
} // namespace ui

inline constexpr int16_t SEARCH_PREFIX = -1; // mode -1: an entry that begins with the text
inline constexpr int16_t SEARCH_EXACT =
    0; // any other mode: the whole entry, trailing blanks ignored

// The text without its trailing blanks (an exact match ignores them on the entry).
QString WithoutTrailingBlanks(const QString& text);

// An entry of a list by index, 0..count-1.
using EntryAt = std::function<QString(int)>;

// Bisection over a sorted list, a plain scan once at most five entries remain. Prefix
// mode answers the first entry in list order that begins with the text. -1 when none.
int32_t FindInSortedEntries(int count, const EntryAt& entryAt, const QString& text, int16_t mode);
int32_t FindInSortedList(const QStringList& entries, const QString& text, int16_t mode);
// A plain scan from entry 0 (for unsorted lists): the first match, or -1.
int32_t FindInEntries(int count, const EntryAt& entryAt, const QString& text, int16_t mode);
int32_t FindInList(const QStringList& entries, const QString& text, int16_t mode);

// The same over the entries of a combo box or a list box.
int32_t FindInSortedCombo(const ui::ComboBox& cmb, const QString& text, int16_t mode);
int32_t FindInSortedCombo(const ui::ListBox& lst, const QString& text, int16_t mode);
int32_t FindInCombo(const ui::ComboBox& cmb, const QString& text, int16_t mode);

// The text the box would hold once the typed character replaced its selection. The
// selection start moves after the character, the length to 0. The caller keeps the text in
// g_sTypeAhead where the window's completion reads it.
QString TypeAheadText(int16_t KeyAscii, const QString& text, int16_t& selLength, int16_t& selStart);

// The completion one typed character makes in a box over a sorted list: the text the key
// makes, completed to the first entry in list order that begins with it, the untyped tail
// of the entry to be selected.
struct TypeAheadCompletion {
    QString typed;         // the text once the character replaced the selection
    QString text;          // the entry it completes to, or typed when none begins with it
    int16_t selStart = 0;  // just after the typed character
    int16_t selLength = 0; // the entry's untyped tail
    bool found = false;    // an entry begins with the typed text
};
// findPrefix answers the index of the first entry that begins with a text, or -1.
TypeAheadCompletion CompleteTypedKey(int16_t KeyAscii, const QString& text, int16_t selStart,
                                     int16_t selLength,
                                     const std::function<int(const QString&)>& findPrefix,
                                     const EntryAt& entryAt);

// The type-ahead of one combo box over a sorted list, in the two events it spans: the key
// press works out the completed entry (into g_sTypeAhead) and marks it pending; the change
// of text the key causes writes it into the box with its untyped tail selected. Backspace
// completes nothing; Esc puts back the text the box had when it got the focus.
//
// A completion shows the whole entry as the list spells it, so leaving the box or Enter
// takes the entry. The letters the user typed are remembered as typed: once a key makes a
// text no entry begins with, the text is the user's own ("Hy" after "H" had shown
// "harmonia mundi"), so a new name is not kept in the case of an entry it began like.
class ComboTypeAhead {
public:
    // What a key no entry begins with does: typed all the same, or refused (swallowed).
    enum class Unmatched { Pass, Refuse };
    static Unmatched refusedIf(bool refused) {
        return refused ? Unmatched::Refuse : Unmatched::Pass;
    }

    // On KeyDown: the selection the character will replace. A new key starts afresh.
    void keyDown(const ui::ComboBox& box);
    int16_t selStart() const { return m_selStart; }
    int16_t selLength() const { return m_selLength; }

    // The box's text as the user typed it: the letters a completion spelt as its entry are
    // given back as typed while the box still shows that completion (or the start of it).
    QString typedText(const ui::ComboBox& box) const;

    // On KeyPress of a character to complete: finds the entry and makes it pending. A key
    // that leaves the text as it was (it types over the same character) raises no change,
    // so the completion is applied here and the key swallowed (keyAscii 0): nothing stays
    // pending for a later change (a Delete, a paste) to be replaced by.
    TypeAheadCompletion keyPress(ui::ComboBox& box, int& keyAscii,
                                 Unmatched unmatched = Unmatched::Pass);
    // A completion worked out elsewhere (a box with rules of its own) for the key being
    // pressed: c.found, the entry is pending; otherwise the typed text, when the user's
    // letters differ from what the key makes of the box's text. Applied at once as keyPress
    // does when the key changes no text.
    void expect(ui::ComboBox& box, int& keyAscii, const TypeAheadCompletion& c);
    // Backspace: the change it causes applies no completion.
    void skipNext() { m_skip = true; }
    // Nothing is pending any more (Esc, a refused key).
    void cancel() { m_pending = false; }
    bool pending() const { return m_pending; }

    // On Change: puts the pending entry in, its untyped tail selected; answers whether it did.
    bool change(ui::ComboBox& box);

    // Esc: the text on entry back in the box, all of it selected. setText is the window's
    // own way of setting the box's text without its change handlers reacting.
    void restore(ui::ComboBox& box, const QString& entryText,
                 const std::function<void(const QString&)>& setText);

private:
    void makePending(const QString& completed, int16_t selStart, int16_t selLength);
    // Applies the pending completion now when the key would leave the box's text as it is.
    void applyWhenUnchanged(ui::ComboBox& box, int& keyAscii);

    int16_t m_selStart = 0;
    int16_t m_selLength = 0;
    bool m_pending = false;
    bool m_skip = false;
    QString m_completed;
    // The last completion put in (the entry) and the user's letters of it.
    QString m_shown;
    QString m_typed;
};
