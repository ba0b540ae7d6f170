#include "recordings/SelectionsOutline.h"

#include <map>

#include "core/CatalogueTables.h"
#include "core/Conversions.h"
#include "core/ErrorBox.h"
#include "core/KeyedRows.h"
#include "core/SharedState.h"
#include "platform/Shell.h"

using vdb::SeekOp;
using vdb::Value;

namespace {

const QString kPrimaryKey = QStringLiteral("PrimaryKey");
const QString kCrLf = QStringLiteral("\r\n");

bool SameRecording(const vdb::Recordset& table, const QString& label, const QString& id) {
    return SameKeyValue(table.field(QStringLiteral("Label")), label) &&
           SameKeyValue(table.field(QStringLiteral("ID")), id);
}

// The number of the recording's last selection; 0 when it has none. The seek lands on the
// last row at or before the recording's highest possible selection, which belongs to an
// earlier recording when this one has none.
int LastWorkSequence(const QString& label, const QString& id) {
    vdb::Recordset& selections = g_tblRecordingSelections;
    selections.setIndex(kPrimaryKey);
    selections.seek(SeekOp::LessEqual, {label, id, 9999});
    if (selections.noMatch() || !SameRecording(selections, label, id))
        return 0;
    return int(selections.field(QStringLiteral("WorkSequence")).toInt());
}

// The selections each artist plays on, by Seq, from the recording's assignment rows.
std::map<int, QList<int>> AssignedSelections(const QString& label, const QString& id) {
    vdb::Recordset rs = RecordingRowsQuery(
        QStringLiteral("SELECT Seq, WorkSequence FROM RecordingArtistSelections WHERE Label = ? "
                       "AND ID = ? ORDER BY Seq, WorkSequence"),
        label, id);
    std::map<int, QList<int>> bySeq;
    for (; !rs.eof(); rs.moveNext())
        bySeq[int(rs.field(QStringLiteral("Seq")).toInt())].append(
            int(rs.field(QStringLiteral("WorkSequence")).toInt()));
    return bySeq;
}

// The selections 1..count an artist plays on. An artist without any assignment row (within
// the selections) plays on every selection, as a new artist does.
QList<bool> ArtistPattern(const QList<int>& assigned, int count) {
    QList<bool> flags(count, false);
    bool any = false;
    for (const int w : assigned) {
        // A row beyond the last selection does not occur in a sound catalogue; it must not
        // reach outside the pattern.
        if (w >= 1 && w <= count) {
            flags[w - 1] = true;
            any = true;
        }
    }
    if (!any)
        flags.fill(true);
    return flags;
}

// The composer's name in the synopsis: its short name, else its name, upper-cased; the
// selection's own Composer when the catalogue has no such composer.
QString SynopsisComposer(const QString& composer) {
    vdb::Recordset& composers = g_tblComposers;
    composers.seek(SeekOp::Equal, {composer});
    if (composers.noMatch())
        return SynopsisUpperCase(composer);
    const QString shortName = composers.field(QStringLiteral("ShortName")).toString();
    return SynopsisUpperCase(shortName.isEmpty()
                                 ? composers.field(QStringLiteral("ComposerName")).toString()
                                 : shortName);
}

// The work's title with its identifier (unless the title holds it already) and its
// sub-title in double quotes; the title alone when the catalogue has no such work.
QString WorkText(const QString& composer, const QString& title) {
    QString text = title;
    vdb::Recordset& works = g_tblWorks;
    works.seek(SeekOp::Equal, {composer, title});
    if (works.noMatch())
        return text;
    const QString identifier = works.field(QStringLiteral("Identifier")).toString();
    if (!identifier.isEmpty() &&
        !works.field(QStringLiteral("Title")).toString().contains(identifier, Qt::CaseInsensitive))
        text += QStringLiteral(", ") + identifier;
    const QString subTitle = works.field(QStringLiteral("Sub-title")).toString();
    if (!subTitle.isEmpty())
        text += QStringLiteral(" \"") + subTitle + u'"';
    return text;
}

QString TimeInParentheses(const Value& time) {
    return QStringLiteral(" (") + SecondsToTimeText(int32_t(time.toInt())) + u')';
}

struct MovementTime {
    Value mvtSequence;
    int16_t indent = 0;
    Value time;
};

struct Selection {
    int16_t workSequence = 0;
    QString composer;
    QString title;
    Value time;
    SelectionRowMapEntry details;
    QList<MovementTime> movements;
};

// The recording's selections, each with its movement times, read before any other table is
// sought. As with a walk from selection 1, a recording without a selection 1 shows none, and
// a selection without a movement time 1 shows no movement.
QList<Selection> ReadSelections(const QString& label, const QString& id) {
    QList<Selection> out;
    vdb::Recordset rs = RecordingRowsQuery(
        QStringLiteral("SELECT WorkSequence, Composer, Title, Time, Location, YearRecorded, "
                       "Venue FROM RecordingSelections WHERE Label = ? AND ID = ? AND "
                       "WorkSequence >= 1 ORDER BY WorkSequence"),
        label, id);
    if (rs.eof() || rs.field(QStringLiteral("WorkSequence")).toInt() != 1)
        return out;
    std::map<int, qsizetype> at;
    for (; !rs.eof(); rs.moveNext()) {
        Selection s;
        s.workSequence = int16_t(rs.field(QStringLiteral("WorkSequence")).toInt());
        s.composer = rs.field(QStringLiteral("Composer")).toString();
        s.title = rs.field(QStringLiteral("Title")).toString();
        s.time = rs.field(QStringLiteral("Time"));
        s.details.location = rs.field(QStringLiteral("Location")).toString();
        s.details.yearRecorded = int16_t(rs.field(QStringLiteral("YearRecorded")).toInt());
        s.details.venue = int16_t(rs.field(QStringLiteral("Venue")).toInt());
        at[s.workSequence] = out.size();
        out.append(s);
    }
    vdb::Recordset times = RecordingRowsQuery(
        QStringLiteral("SELECT WorkSequence, RecMvtSeq, MvtSequence, Indent, Time FROM "
                       "RecordingMvtTimes WHERE Label = ? AND ID = ? AND RecMvtSeq >= 1 ORDER BY "
                       "WorkSequence, RecMvtSeq"),
        label, id);
    for (; !times.eof(); times.moveNext()) {
        const auto found = at.find(int(times.field(QStringLiteral("WorkSequence")).toInt()));
        if (found == at.end())
            continue;
        QList<MovementTime>& movements = out[found->second].movements;
        if (movements.isEmpty() && times.field(QStringLiteral("RecMvtSeq")).toInt() != 1)
            continue;
        movements.append({times.field(QStringLiteral("MvtSequence")),
                          int16_t(times.field(QStringLiteral("Indent")).toInt()),
                          times.field(QStringLiteral("Time"))});
    }
    return out;
}

// " [1,3]" for a selection played on by the artists of patterns 1 and 3; "" for none.
QString PatternNumbers(const AssignmentPatterns& patterns, int workSequence) {
    QStringList numbers;
    for (int g = 1; g <= patterns.patternCount(); ++g)
        if (patterns.plays(g, workSequence))
            numbers << QString::number(g);
    if (numbers.isEmpty())
        return {};
    return QStringLiteral(" [") + numbers.join(u',') + u']';
}

void ReportMissingMovement(bool& reported) {
    if (reported)
        return;
    reported = true;
    g_sMsg = QStringLiteral("Serious problems here. Movements record not found ") + g_sLF +
             QStringLiteral("for RecMvts record. ");
    platform::shell().messageBox(g_sMsg, vbOKOnly, vbNoIcon);
    g_sMsg.clear();
}

// The movement rows of one selection.
void AddMovementRows(const Selection& s, QList<OutlineRow>& rows, bool& reported) {
    vdb::Recordset& movements = g_tblMovements;
    // Set only when another user left the handle on another index: setting it again would
    // drop the fields the handle has learnt to fetch over the previous selections.
    if (!s.movements.isEmpty() && movements.index() != kPrimaryKey)
        movements.setIndex(kPrimaryKey);
    for (const MovementTime& t : s.movements) {
        movements.seek(SeekOp::Equal, {s.composer, s.title, t.mvtSequence});
        if (movements.noMatch()) {
            // One box for the whole fill: the rest of the outline is still worth showing.
            ReportMissingMovement(reported);
            continue;
        }
        QString text = movements.field(QStringLiteral("Designator")).toString() + u' ' +
                       movements.field(QStringLiteral("Title1")).toString();
        if (t.time.toInt() > 0)
            text += TimeInParentheses(t.time) + u' ';
        rows.append({text, t.indent});
    }
}

// Adds the rows, the map entries and the synopsis of each selection to out as it goes, so
// that a failure part way leaves what was built before it.
void FillOutline(const QString& label, const QString& id, const AssignmentPatterns& patterns,
                 SelectionsOutline& out) {
    const QList<Selection> selections = ReadSelections(label, id);
    g_tblComposers.setIndex(kPrimaryKey);
    g_tblWorks.setIndex(kPrimaryKey);
    bool reported = false;
    QString previousComposer;
    int worksOfComposer = 0;
    int worksWritten = 0;
    for (const Selection& s : selections) {
        if (out.rows.isEmpty() || !vdb::textEquals(s.composer, previousComposer)) {
            out.rows.append({s.composer, 1});
            if (worksWritten > 0)
                out.selectionSynopsis += QStringLiteral("; ");
            out.selectionSynopsis += SynopsisComposer(s.composer);
            previousComposer = s.composer;
            worksOfComposer = 0;
        }
        const QString work = WorkText(s.composer, s.title);
        out.selectionSynopsis +=
            (worksOfComposer == 0 ? QStringLiteral(" ") : QStringLiteral("; "));
        out.selectionSynopsis += work;
        ++worksOfComposer;
        ++worksWritten;

        QString row = work;
        if (s.time.toInt() > 0)
            row += TimeInParentheses(s.time);
        out.rows.append({row, 2});
        SelectionRowMapEntry entry = s.details;
        entry.firstRow = int(out.rows.size()) - 1;
        out.selectionSynopsis += PatternNumbers(patterns, s.workSequence);
        AddMovementRows(s, out.rows, reported);
        entry.lastRow = int(out.rows.size()) - 1;
        out.rowMap.append(entry);
    }
}

} // namespace

bool AssignmentPatterns::plays(int pattern, int workSequence) const {
    if (pattern < 1 || pattern > patternCount() || workSequence < 1 ||
        workSequence > selectionCount)
        return false;
    const QList<bool>& row = rows.at(pattern - 1);
    return workSequence <= row.size() && row.at(workSequence - 1);
}

QString SynopsisUpperCase(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if ((u >= 97 && u <= 122) || (u >= 224 && u <= 246) || (u >= 248 && u <= 254))
            c = QChar(char16_t(u - 32));
    }
    return out;
}

ArtistSynopsis BuildArtistSynopsis(const QString& label, const QString& id,
                                   const QList<RecordingArtistRow>& artists) {
    ArtistSynopsis out;
    out.artistCount = int(artists.size());
    const int s = LastWorkSequence(label, id);
    out.patterns.selectionCount = s;
    if (artists.isEmpty())
        return out;
    const std::map<int, QList<int>> assigned =
        s >= 1 ? AssignedSelections(label, id) : std::map<int, QList<int>>();
    for (const RecordingArtistRow& a : artists) {
        int number = 0;
        if (s >= 1) {
            const auto found = assigned.find(a.seq);
            const QList<bool> pattern =
                ArtistPattern(found == assigned.end() ? QList<int>() : found->second, s);
            if (pattern.contains(false)) {
                number = int(out.patterns.rows.indexOf(pattern)) + 1;
                if (number == 0) {
                    out.patterns.rows.append(pattern);
                    number = out.patterns.patternCount();
                }
            }
        }
        out.text += SynopsisUpperCase(a.artist) + u' ' + a.instrument;
        if (number > 0)
            out.text += QStringLiteral(" [") + QString::number(number) + QStringLiteral("] ");
        out.text += kCrLf;
    }
    return out;
}

ArtistSynopsis BuildArtistSynopsis(const QString& label, const QString& id) {
    return BuildArtistSynopsis(label, id, LoadRecordingArtists(label, id));
}

bool AnySelectionRows() {
    vdb::Recordset& selections = g_tblRecordingSelections;
    selections.setIndex(kPrimaryKey);
    return selections.hasCurrent();
}

SelectionsOutline LoadSelectionsOutline(const QString& label, const QString& id,
                                        const AssignmentPatterns& patterns) {
    SelectionsOutline out;
    try {
        FillOutline(label, id, patterns, out);
    } catch (const std::exception& e) {
        // What was built stays on show: the user sees how far the recording could be read.
        out.complete = false;
        platform::shell().beep();
        ShowErrorBox(e);
    }
    return out;
}

QString SynopsisText(const ArtistSynopsis& artists, const SelectionsOutline& outline) {
    return artists.text + kCrLf + outline.selectionSynopsis;
}

int SelectionAtRow(const QList<SelectionRowMapEntry>& rowMap, int row) {
    for (qsizetype i = 0; i < rowMap.size(); ++i)
        if (rowMap.at(i).firstRow <= row && rowMap.at(i).lastRow >= row)
            return int(i);
    return -1;
}

SelectionDetails DetailsOfSelection(const QList<SelectionRowMapEntry>& rowMap, int selection) {
    if (selection < 0 || selection >= rowMap.size())
        return {};
    const SelectionRowMapEntry& e = rowMap.at(selection);
    return {e.location, e.yearRecorded > 0 ? QString::number(e.yearRecorded) : QString(),
            VenueName(e.venue)};
}
