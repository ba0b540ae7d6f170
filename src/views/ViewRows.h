#pragma once
// The texts of the Views outline rows, the counts text and the map from recording rows to
// the recordings they show. Open and the printout read these texts back, so every builder
// words its rows through here.

#include <QList>
#include <QString>
#include <QStringView>
#include <algorithm>
#include <optional>

#include "platform/db/Value.h"

namespace views {

// The catalogue's comparison, after the common cases: the very same text (rows of one group),
// or texts whose leading ASCII characters already differ regardless of case (neighbouring
// groups). Accents and case folding change nothing before a text's first non-ASCII
// character, so such texts differ under the catalogue's comparison too; only the rest pays
// for the full comparison, which normalises both texts when either has an accent.
inline bool SameText(const QString& a, const QString& b) {
    if (a == b)
        return true;
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x >= 0x80 || y >= 0x80)
            break;
        if (lower(x) != lower(y))
            return false;
    }
    return vdb::textEquals(a, b);
}

// The separator between the two parts of a row text: blank, backslash, blank.
inline const QString kRowPartSeparator = QStringLiteral(" \\ ");

// The title, then the identifier when there is one and the title does not already hold it
// (searched for without regard to case).
QString WorkRowText(const QString& title, const QString& identifier);
// Label, a blank and ID (or the ID alone), then the recording's title when it has one.
QString RecordingRowText(const QString& label, const QString& id, const QString& title,
                         bool idAlone = false);
// The artist's name, then the instrument when it is shown and not empty.
QString ArtistRowText(const QString& artist, const QString& instrument, bool showInstrument);
// The artist row of the Label recording views: the instrument of a group (an ensemble, a
// chorus, an orchestra) says nothing about the artist, so only a soloist's is shown.
QString LabelArtistRowText(const QString& artist, const QString& instrument);
// Designator, a blank, the first title; then the second title when it has one.
QString MovementRowText(const QString& designator, const QString& title1, const QString& title2);
// The identifier view's row: the identifier and the title, or "(No ID)" and the title.
QString IdRowText(const QString& identifier, const QString& title);

inline const QString kNoGenreText = QStringLiteral("(No genre specified)");
inline const QString kNotSpecifiedText = QStringLiteral("(Not specified)");

// One count of the counts text: the number, a blank and the noun, which takes "s" unless the
// number is 1 (so 0 takes the plural).
QString CountText(int n, const QString& noun);
// The same with the singular and the plural written out ("Genre, " / "Genres, ").
QString CountText(int n, const QString& singular, const QString& plural);

struct RecordingRowEntry {
    QString Label; // as stored in Recordings
    QString ID;
    QString Title; // "" when Null or empty
    int FirstRow = 0;
    int LastRow = 0;
    bool operator==(const RecordingRowEntry&) const = default;
};

// Which rows belong to which recording. Entries are numbered from 1 as Open counts them;
// entry(i) takes that number.
class RecordingRowMap {
public:
    void clear() { m_entries.clear(); }
    int count() const { return int(m_entries.size()); }
    const RecordingRowEntry& entry(int i) const { return m_entries[i - 1]; }
    const QList<RecordingRowEntry>& entries() const { return m_entries; }

    // A recording row that stands alone: the entry covers that row only.
    void RegisterRecordingRow(const QString& label, const QString& id, const QString& title,
                              int row);
    // A recording row whose subtree follows it: a new entry begins at row, unless merge is
    // asked and the last entry is the same recording: that entry then goes on over the rows
    // between. The entry grows with CloseLastEntry as the subtree's rows are added.
    void BeginRecordingSpan(const QString& label, const QString& id, const QString& title, int row,
                            bool merge);
    // Closes the last entry at the last row added, when the map has one.
    void CloseLastEntry(int lastRow);

    // Rows from row on were removed: entries that began there go, the others end before.
    void DropRowsFrom(int row);
    // Rows first .. first + count - 1 were taken out of the outline and the rows after them
    // moved up: entries inside them go, later ones move up with their rows, and one that
    // spans them keeps the rows it has left.
    void RowsRemoved(int first, int count);

    // The first entry whose rows hold the row; nullopt when none does.
    std::optional<RecordingRowEntry> find(int row) const;

private:
    QList<RecordingRowEntry> m_entries;
};

} // namespace views
