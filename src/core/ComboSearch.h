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

// The text the box would hold once the typed character replaced its selection; goes
// into g_sTypeAhead. The selection start moves after the character, the length to 0.
void TypeAheadText(int16_t KeyAscii, const QString& text, int16_t& selLength, int16_t& selStart);

// The text without its trailing blanks (an exact match ignores them on the entry).
QString WithoutTrailingBlanks(const QString& text);

// An entry of a list by index, 0..count-1.
using EntryAt = std::function<QString(int)>;

// Bisection over a sorted list, a plain scan once at most five entries remain. Prefix
// mode answers the first entry in list order that begins with the text. -1 when none.
int16_t FindInSortedEntries(int count, const EntryAt& entryAt, const QString& text, int16_t mode);
int16_t FindInSortedList(const QStringList& entries, const QString& text, int16_t mode);
// A plain scan from entry 0 (for unsorted lists): the first match, or -1.
int16_t FindInEntries(int count, const EntryAt& entryAt, const QString& text, int16_t mode);
int16_t FindInList(const QStringList& entries, const QString& text, int16_t mode);

// The same over the entries of a combo box or a list box.
int16_t FindInSortedCombo(const ui::ComboBox& cmb, const QString& text, int16_t mode);
int16_t FindInSortedCombo(const ui::ListBox& lst, const QString& text, int16_t mode);
int16_t FindInCombo(const ui::ComboBox& cmb, const QString& text, int16_t mode);
