#pragma once
// The open catalogue of the recording header, save, delete and note tests: recordings with
// every kind of child row, a picture of the six recording tables, and the header box texts
// as the windows hold them once an edit has begun.

#include <QStringList>

#include "core/Conversions.h"
#include "recordings/RecordingHeader.h"
#include "support/OpenCatalogueFixture.h"
#include "support/Separators.h"

namespace recording_test {

using vtest::Row;

// The six tables that hold a recording's rows.
inline const QStringList kRecordingTables{
    "Recordings",       "RecordingSelections",       "RecordingMvtTimes",
    "RecordingArtists", "RecordingArtistSelections", "RecordingNotes"};

// The time box once an edit begins: three-digit minutes, "000" and the zero seconds for none.
inline QString EditTimeText(const QString& shown) {
    if (shown.isEmpty())
        return QStringLiteral("000") + g_sZeroSeconds;
    if (shown.size() == 4)
        return QStringLiteral("00") + shown;
    if (shown.size() == 5)
        return QStringLiteral("0") + shown;
    return shown;
}

// The amount box once an edit begins: four digits before the separator.
inline QString EditAmountText(const QString& shown) {
    if (shown.isEmpty())
        return QStringLiteral("0000") + g_sZeroFraction;
    return QString(qMax<qsizetype>(0, 7 - shown.size()), u'0') + shown;
}

using vtest::Separators;

class RecordingCatalogue : public vtest::OpenCatalogueFixture {
protected:
    void SetUp() override {
        vtest::OpenCatalogueFixture::SetUp();
        if (HasFatalFailure())
            return;
        for (const char* m : {"CD", "Cassette", "LP", "SACD"})
            insert("RecordingMedia", {{"Media", m}});
    }

    // The media box's list, in the index order the window fills it in.
    QStringList media() {
        return query(QStringLiteral("SELECT Media FROM RecordingMedia ORDER BY Media"));
    }

    // A Recordings row with the given fields beside its key.
    void recording(const char* label, const char* id, Row fields = {}) {
        fields.insert(fields.begin(), {{"Label", label}, {"ID", id}});
        insert("Recordings", fields);
    }

    // A recording with its header and, under its key, the given numbers of selections (each
    // with mvtsEach movement times), artists (each assigned to every selection) and notes.
    void fullRecording(const char* label, const char* id, int selections, int mvtsEach, int artists,
                       int notes) {
        recording(label, id, {{"Title", "Full"}, {"Media", "CD"}, {"NumUnits", 1}});
        for (int ws = 1; ws <= selections; ++ws) {
            insert("RecordingSelections", {{"Label", label},
                                           {"ID", id},
                                           {"WorkSequence", ws},
                                           {"Composer", "Bach"},
                                           {"Title", QStringLiteral("Work %1").arg(ws)}});
            for (int m = 1; m <= mvtsEach; ++m)
                mvtTime(label, id, ws, m);
        }
        for (int seq = 0; seq < artists; ++seq) {
            const QString name = QStringLiteral("Artist %1").arg(seq);
            insert("RecordingArtists", {{"Label", label},
                                        {"ID", id},
                                        {"Seq", seq},
                                        {"ArtistName", name},
                                        {"Instrument", "Violin"},
                                        {"Role", " "}});
            for (int ws = 1; ws <= selections; ++ws)
                assignment(label, id, seq, ws);
        }
        for (int n = 1; n <= notes; ++n)
            note(label, id, QStringLiteral("Note %1").arg(n));
    }

    void mvtTime(const char* label, const char* id, int ws, int recMvtSeq) {
        insert("RecordingMvtTimes", {{"Label", label},
                                     {"ID", id},
                                     {"WorkSequence", ws},
                                     {"RecMvtSeq", recMvtSeq},
                                     {"MvtSequence", recMvtSeq},
                                     {"Indent", 1},
                                     {"Time", 60 * recMvtSeq}});
    }
    void assignment(const char* label, const char* id, int seq, int ws) {
        insert("RecordingArtistSelections", {{"Label", label},
                                             {"ID", id},
                                             {"Seq", seq},
                                             {"WorkSequence", ws},
                                             {"ArtistName", QStringLiteral("Artist %1").arg(seq)},
                                             {"Instrument", "Violin"},
                                             {"Composer", "Bach"},
                                             {"Title", QStringLiteral("Work %1").arg(ws)}});
    }
    void note(const char* label, const char* id, const QString& title,
              const QString& text = QStringLiteral("Text")) {
        insert("RecordingNotes", {{"Label", label}, {"ID", id}, {"Title", title}, {"Notes", text}});
    }

    // Every row of the six recording tables, table by table.
    QStringList recordingTables() {
        QStringList all;
        for (const QString& t : kRecordingTables)
            all << QStringLiteral("== ") + t << rows(t);
        return all;
    }

    // How many rows of each of the six tables carry the key, exactly as written (letter
    // case counts), as "n,n,n,n,n,n".
    QString keyRows(const QString& label, const QString& id) {
        QStringList counts;
        for (const QString& t : kRecordingTables) {
            const QStringList n =
                query(QStringLiteral("SELECT Count(*) FROM \"%1\" WHERE CAST(Label AS BLOB) = "
                                     "CAST(? AS BLOB) AND CAST(ID AS BLOB) = CAST(? AS BLOB)")
                          .arg(t),
                      {label, id});
            counts << n.value(0);
        }
        return counts.join(u',');
    }

    // The box texts of the stored recording as an edit begins (the Recordings handle is
    // left on its row, for the comparison).
    RecordingHeader editTexts(const QString& label, const QString& id) {
        g_tblRecordings.setIndex(QStringLiteral("PrimaryKey"));
        g_tblRecordings.seek(vdb::SeekOp::Equal, {label, id});
        EXPECT_FALSE(g_tblRecordings.noMatch()) << qPrintable(label + u' ' + id);
        RecordingHeader h = RecordingBoxTexts(g_tblRecordings);
        h.Time = EditTimeText(h.Time);
        h.Paid = EditAmountText(h.Paid);
        return h;
    }

    // Seeks the row and answers whether the boxes differ from it.
    bool changed(const RecordingHeader& boxes, const QString& label, const QString& id) {
        g_tblRecordings.setIndex(QStringLiteral("PrimaryKey"));
        g_tblRecordings.seek(vdb::SeekOp::Equal, {label, id});
        EXPECT_FALSE(g_tblRecordings.noMatch());
        return RecordingHeaderChanged(boxes, g_tblRecordings);
    }
};

} // namespace recording_test
