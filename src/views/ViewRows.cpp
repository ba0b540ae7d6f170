#include "views/ViewRows.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace views {

namespace {
bool isAscii(const QString& text) {
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

char16_t asciiLower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

// Plain ASCII needs no case folding tables: a work row's identifier test runs once per row
// of the works views, and most identifiers hold a letter the title does not.
bool containsAscii(QStringView text, QStringView part) {
    const char16_t first = asciiLower(part[0].unicode());
    for (qsizetype at = 0; at + part.size() <= text.size(); ++at) {
        if (asciiLower(text[at].unicode()) != first)
            continue;
        qsizetype i = 1;
        while (i < part.size() &&
               asciiLower(text[at + i].unicode()) == asciiLower(part[i].unicode()))
            ++i;
        if (i == part.size())
            return true;
    }
    return false;
}

// The letters alone: accents dropped, as the catalogue's comparison drops them. The Latin
// letters of names and titles fold through a table made once; anything else decomposes.
QString letters(const QString& text) {
    static const std::array<char16_t, 0x250> latin = [] {
        std::array<char16_t, 0x250> t{};
        for (char16_t c = 0; c < t.size(); ++c) {
            const QString d = QString(QChar(c)).normalized(QString::NormalizationForm_KD);
            qsizetype bases = 0;
            for (QChar x : d)
                bases += x.isMark() ? 0 : 1;
            // 0: not one letter with accents (a ligature, say); it decomposes as it comes.
            t[c] = bases == 1 && !d[0].isMark() ? d[0].unicode() : 0;
        }
        return t;
    }();
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c.unicode() < latin.size() && latin[c.unicode()]) {
            out += QChar(latin[c.unicode()]);
            continue;
        }
        for (QChar d : QString(c).normalized(QString::NormalizationForm_KD))
            if (!d.isMark())
                out += d;
    }
    return out;
}

// A search without regard to case or accents, as the catalogue compares names. Most texts
// are plain ASCII, which needs no decomposition.
bool containsText(const QString& text, const QString& part) {
    if (part.isEmpty())
        return true;
    if (isAscii(text) && isAscii(part))
        return containsAscii(text, part);
    if (text.contains(part, Qt::CaseInsensitive))
        return true;
    return letters(text).contains(letters(part), Qt::CaseInsensitive);
}

bool holdsGroupWord(const QString& instrument) {
    for (const QString& word :
         {QStringLiteral("Ensemble"), QStringLiteral("Chorus"), QStringLiteral("Orchestra")})
        if (containsText(instrument, word))
            return true;
    return false;
}
} // namespace

namespace {
// The parts one after the other, written straight into one allocation: the views make such a
// text for every row.
QString joined(std::initializer_list<QStringView> parts) {
    qsizetype size = 0;
    for (QStringView p : parts)
        size += p.size();
    QString text(size, Qt::Uninitialized);
    QChar* out = text.data();
    for (QStringView p : parts)
        out = std::copy(p.begin(), p.end(), out);
    return text;
}

// first, the separator and second.
QString joinedParts(QStringView first, const QString& second) {
    return joined({first, kRowPartSeparator, second});
}
} // namespace

QString WorkRowText(const QString& title, const QString& identifier) {
    if (identifier.isEmpty() || containsText(title, identifier))
        return title;
    return joinedParts(title, identifier);
}

QString RecordingRowText(const QString& label, const QString& id, const QString& title,
                         bool idAlone) {
    const QStringView before = idAlone ? QStringView() : QStringView(label);
    const QStringView blank = idAlone ? QStringView() : QStringView(u" ");
    if (title.isEmpty())
        return joined({before, blank, id});
    return joined({before, blank, id, kRowPartSeparator, title});
}

QString ArtistRowText(const QString& artist, const QString& instrument, bool showInstrument) {
    if (!showInstrument || instrument.isEmpty())
        return artist;
    return joinedParts(artist, instrument);
}

QString LabelArtistRowText(const QString& artist, const QString& instrument) {
    return ArtistRowText(artist, instrument, !holdsGroupWord(instrument));
}

QString MovementRowText(const QString& designator, const QString& title1, const QString& title2) {
    if (title2.isEmpty())
        return joined({designator, u" ", title1});
    return joined({designator, u" ", title1, kRowPartSeparator, title2});
}

QString IdRowText(const QString& identifier, const QString& title) {
    if (identifier.isEmpty())
        return joinedParts(u"(No ID)", title);
    return joinedParts(identifier, title);
}

QString CountText(int n, const QString& noun) {
    return QString::number(n) + u' ' + noun + (n == 1 ? QString() : QStringLiteral("s"));
}

QString CountText(int n, const QString& singular, const QString& plural) {
    return QString::number(n) + (n == 1 ? singular : plural);
}

void RecordingRowMap::RegisterRecordingRow(const QString& label, const QString& id,
                                           const QString& title, int row) {
    m_entries.append({label, id, title, row, row});
}

void RecordingRowMap::BeginRecordingSpan(const QString& label, const QString& id,
                                         const QString& title, int row, bool merge) {
    if (merge && !m_entries.isEmpty() && SameText(m_entries.last().Label, label) &&
        SameText(m_entries.last().ID, id))
        return;
    m_entries.append({label, id, title, row, row});
}

void RecordingRowMap::CloseLastEntry(int lastRow) {
    if (!m_entries.isEmpty())
        m_entries.last().LastRow = lastRow;
}

void RecordingRowMap::DropRowsFrom(int row) {
    while (!m_entries.isEmpty() && m_entries.last().FirstRow >= row)
        m_entries.removeLast();
    for (RecordingRowEntry& e : m_entries)
        e.LastRow = std::min(e.LastRow, row - 1);
}

void RecordingRowMap::RowsRemoved(int first, int count) {
    if (count <= 0)
        return;
    const int last = first + count - 1;
    // A row number after the removal: rows above stay, rows below move up; a removed row
    // becomes the gap between them (first for where an entry starts, first - 1 for its end).
    const auto moved = [&](int row, int inGap) {
        return row < first ? row : row > last ? row - count : inGap;
    };
    QList<RecordingRowEntry> kept;
    kept.reserve(m_entries.size());
    for (RecordingRowEntry e : m_entries) {
        e.FirstRow = moved(e.FirstRow, first);
        e.LastRow = moved(e.LastRow, first - 1);
        if (e.FirstRow <= e.LastRow)
            kept.append(std::move(e));
    }
    m_entries = std::move(kept);
}

std::optional<RecordingRowEntry> RecordingRowMap::find(int row) const {
    for (const RecordingRowEntry& e : m_entries)
        if (e.FirstRow <= row && row <= e.LastRow)
            return e;
    return std::nullopt;
}

} // namespace views
