/*
 * Reads, adds, edits and deletes the artists of a recording, and carries a new name or instrument
 * into the assignment rows that copy them. An add or edit first brings the boxes to stored form,
 * then checks them, and touches the tables only when they pass. Its writes run as one lambda
 * inside InOneTransaction, so the artist row and the assignment rows change together or not at
 * all. The table handles are shared, so code that walks or seeks sets the index first.
 */
#include "recordings/RecordingArtistRows.h"

#include "core/CatalogueTables.h"
#include "core/KeyedRows.h"
#include "core/RecordingArtistOps.h"

using vdb::SeekOp;
using vdb::Value;

namespace {

const QString kPrimaryKey = QStringLiteral("PrimaryKey");

// Looks for control characters, the delete character, backslash, bar and double quote. The
// backslash also separates the parts of a line in LoadArtistOrder.
bool HasForbiddenCharacter(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 32 || u == 127 || u == u'\\' || u == u'|' || u == u'"')
            return true;
    }
    return false;
}

// The boxes as they are stored: trimmed, an empty role as one blank.
ArtistRowFields StoredForm(const ArtistRowFields& boxes) {
    ArtistRowFields f{boxes.artist.trimmed(), boxes.instrument.trimmed(), boxes.role.trimmed()};
    if (f.role.isEmpty())
        f.role = QStringLiteral(" ");
    return f;
}

// The refusals that need no database: blanks and characters no stored name may hold.
std::optional<ArtistRowSave> RefusedBoxes(const ArtistRowFields& f) {
    // Expects trimmed fields, so a text of spaces arrives empty. The first failed check decides
    // the answer: a blank artist hides a blank instrument or a bad character.
    if (f.artist.isEmpty())
        return ArtistRowSave::BlankArtist;
    if (f.instrument.isEmpty())
        return ArtistRowSave::BlankInstrument;
    for (const QString* t : {&f.artist, &f.instrument, &f.role})
        if (HasForbiddenCharacter(*t))
            return ArtistRowSave::InvalidCharacter;
    return std::nullopt;
}

// Needs a pending addNew() or edit() on the handle; update() completes it.
void WriteArtistFields(vdb::Recordset& artists, const ArtistRowFields& f) {
    artists.setField(QStringLiteral("ArtistName"), f.artist);
    artists.setField(QStringLiteral("Instrument"), f.instrument);
    artists.setField(QStringLiteral("Role"), f.role);
    artists.update();
}

// Runs the writes in one transaction; a duplicate key is answered, any other error thrown,
// both after the rollback (which also drops a pending AddNew or Edit).
template <typename Writes> ArtistRowSave InOneTransaction(Writes writes) {
    try {
        // Lives in the try block, so it is gone before the handler chooses between an answer and a
        // rethrow.
        vdb::ScopedTransaction tx(g_db);
        writes();
        tx.commit();
    } catch (const vdb::Error& e) {
        if (e.number() == vdb::ErrDuplicateKey)
            return ArtistRowSave::Duplicate;
        throw;
    }
    return ArtistRowSave::Saved;
}

QList<KeyValues> SelectionRows(const QString& label, const QString& id) {
    vdb::Recordset& selections = g_tblRecordingSelections;
    selections.setIndex(kPrimaryKey);
    return CollectRows(
        selections, SeekOp::GreaterEqual, {label, id}, 2,
        {QStringLiteral("WorkSequence"), QStringLiteral("Composer"), QStringLiteral("Title")});
}

} // namespace

vdb::Recordset RecordingRowsQuery(const QString& sql, const QString& label, const QString& id) {
    // The two values fill the question marks in order, so sql must name Label first and ID second.
    return g_db.openDynaset(sql, {label, id});
}

QList<RecordingArtistRow> LoadRecordingArtists(const QString& label, const QString& id) {
    // The order by Seq is relied on: LoadArtistOrder numbers its lines by it.
    vdb::Recordset rs = RecordingRowsQuery(
        QStringLiteral("SELECT Seq, ArtistName, Instrument, Role FROM RecordingArtists WHERE "
                       "Label = ? AND ID = ? ORDER BY Seq"),
        label, id);
    QList<RecordingArtistRow> rows;
    for (; !rs.eof(); rs.moveNext())
        rows.append({int16_t(rs.field(QStringLiteral("Seq")).toInt()),
                     rs.field(QStringLiteral("ArtistName")).toString(),
                     rs.field(QStringLiteral("Instrument")).toString(),
                     rs.field(QStringLiteral("Role")).toString()});
    return rows;
}

ArtistRowSave AddRecordingArtist(const QString& label, const QString& id,
                                 const ArtistRowFields& boxes) {
    const ArtistRowFields f = StoredForm(boxes);
    if (const auto refused = RefusedBoxes(f))
        return *refused;
    return InOneTransaction([&] {
        // Counted in the table, not in a grid that may still show another recording.
        const int seq = int(LoadRecordingArtists(label, id).size());
        vdb::Recordset& artists = g_tblRecordingArtists;
        artists.addNew();
        artists.setField(QStringLiteral("Label"), label);
        artists.setField(QStringLiteral("ID"), id);
        // Numbers start at 0, so artists with Seq 0, 1 and 2 make the new one 3; the count fits
        // only while the numbers run without gaps.
        artists.setField(QStringLiteral("Seq"), seq);
        WriteArtistFields(artists, f);

        // Collected before the first add: the new rows go to another table, but the walk
        // must not depend on where its handle was left.
        const QList<KeyValues> selections = SelectionRows(label, id);
        vdb::Recordset& assignments = g_tblRecordingArtistSelections;
        // A new artist starts out assigned to every selection of the recording; with no
        // selections, the loop adds nothing.
        for (const KeyValues& s : selections) {
            assignments.addNew();
            assignments.setField(QStringLiteral("Label"), label);
            assignments.setField(QStringLiteral("ID"), id);
            assignments.setField(QStringLiteral("Seq"), seq);
            assignments.setField(QStringLiteral("WorkSequence"), s.at(0));
            assignments.setField(QStringLiteral("ArtistName"), f.artist);
            assignments.setField(QStringLiteral("Instrument"), f.instrument);
            assignments.setField(QStringLiteral("Composer"), s.at(1));
            assignments.setField(QStringLiteral("Title"), s.at(2));
            assignments.update();
        }
    });
}

ArtistRowSave EditRecordingArtist(const QString& label, const QString& id, int16_t seq,
                                  const ArtistRowFields& snapshot, const ArtistRowFields& boxes) {
    const ArtistRowFields f = StoredForm(boxes);
    if (const auto refused = RefusedBoxes(f))
        return *refused;
    // snapshot holds the names to compare against. A change of role alone leaves this false,
    // because no role is written to assignment rows.
    const bool renamed = !vdb::textEquals(f.artist, snapshot.artist.trimmed()) ||
                         !vdb::textEquals(f.instrument, snapshot.instrument.trimmed());
    return InOneTransaction([&] {
        vdb::Recordset& artists = g_tblRecordingArtists;
        artists.setIndex(kPrimaryKey);
        SeekRowOrFail(artists, {label, id, int(seq)});
        artists.edit();
        WriteArtistFields(artists, f);
        // This leaves the lambda only; InOneTransaction still commits the artist row written
        // above.
        if (!renamed)
            return;
        // The artist's own assignments that still name the old artist and instrument; the
        // walk stops at the first row that differs, and never reaches another artist's rows.
        vdb::Recordset& assignments = g_tblRecordingArtistSelections;
        assignments.setIndex(kPrimaryKey);
        // WorkSequence 0 is the lower bound, so the walk begins at the artist's first assignment
        // from 0 up.
        assignments.seek(SeekOp::GreaterEqual, {label, id, int(seq), 0});
        QList<KeyValues> rows;
        const QStringList key{QStringLiteral("Label"), QStringLiteral("ID"), QStringLiteral("Seq"),
                              QStringLiteral("WorkSequence")};
        // hasCurrent() comes first, as there is no field to read past the last row. If assignments
        // 1, 2 and 3 exist and 2 names another instrument, only 1 is collected.
        while (assignments.hasCurrent() && SameKeyValue(assignments.field(key.at(0)), label) &&
               SameKeyValue(assignments.field(key.at(1)), id) &&
               assignments.field(key.at(2)).toInt() == seq &&
               SameKeyValue(assignments.field(QStringLiteral("ArtistName")),
                            snapshot.artist.trimmed()) &&
               SameKeyValue(assignments.field(QStringLiteral("Instrument")),
                            snapshot.instrument.trimmed())) {
            rows.append(RowValues(assignments, key));
            assignments.moveNext();
        }
        for (const KeyValues& k : rows) {
            // The walk has moved the handle on, so each row is found again by its full key, which
            // the edit leaves unchanged.
            SeekRowOrFail(assignments, k);
            assignments.edit();
            assignments.setField(QStringLiteral("ArtistName"), f.artist);
            assignments.setField(QStringLiteral("Instrument"), f.instrument);
            assignments.update();
        }
    });
}

void DeleteArtistRow(const QString& label, const QString& id, int16_t seq) {
    // Used directly instead of through InOneTransaction, so an error of whatever number reaches
    // the caller.
    vdb::ScopedTransaction tx(g_db);
    DeleteRecordingArtist(label, id, seq);
    tx.commit();
}

QString RoleShortForm(const QString& role) {
    if (vdb::textEquals(role, QStringLiteral("Ensemble")))
        return QStringLiteral("Ens");
    if (vdb::textEquals(role, QStringLiteral("Ensemble member")))
        return QStringLiteral("Mem");
    if (vdb::textEquals(role, QStringLiteral("Solo")))
        return QStringLiteral("Solo");
    // Other roles pass through unchanged, the stored single blank among them.
    return role;
}

QString RoleFromShortForm(const QString& cell) {
    if (cell == QStringLiteral("Ens"))
        return QStringLiteral("Ensemble");
    if (cell == QStringLiteral("Mem"))
        return QStringLiteral("Ensemble member");
    // Trims the blank role to an empty text, which StoredForm turns into one blank again on
    // saving.
    return cell.trimmed();
}
