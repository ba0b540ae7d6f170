#pragma once
// Set-based cascades: each helper changes every row of one key in one table with a single
// statement (a renumbering with two), instead of seeking and rewriting row by row. A rename
// of a label that ten thousand recordings carry is then six statements, not 440,000 edits.
//
// How to use them: open the one transaction of the change first (vdb::ScopedTransaction on
// g_db), call the helpers table by table in the order the cascade must visit them, commit,
// and only then touch the name caches, stamps and counts. Field names and table names are
// ours, never the user's; every value the user typed goes in as a bound parameter. The
// catalogue's collation applies to every comparison, so a key matches as the table handles'
// Seek matches it (letter case ignored). Each statement is one write for the layer's fault
// injection, so a test can fail any step and find every table as it was.
//
// A renumbering closes the gaps a delete leaves in numbered rows (the WorkSequence of a
// recording's selections, the Seq of its artists) and moves the rows of every table that
// carries the number with them:
//
//     Renumbering seqs(g_db, {"Label", "ID"}, "WorkSequence");
//     seqs.planGapClosing("RecordingSelections", "Composer = ?1", {name}); // before the delete
//     DeleteRowsWhere(g_db, "RecordingSelections", "Composer = ?1", {name});
//     seqs.apply("RecordingMvtTimes");
//     seqs.apply("RecordingSelections");
//
// Every moved row first takes the negative of its new number and then the number itself, so
// no statement ever finds a key held twice, whatever order SQLite visits the rows in.

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/db/Database.h"

// Sets field := to in every row of table whose field equals from; answers the rows changed.
int RewriteKeyValue(vdb::Database& db, const QString& table, const QString& field,
                    const vdb::Value& from, const vdb::Value& to);

// Deletes every row of table whose field equals value; answers the rows deleted.
int DeleteKeyRows(vdb::Database& db, const QString& table, const QString& field,
                  const vdb::Value& value);

// Deletes the rows of table that meet condition (SQL over table's own fields, with ?1.. for
// params); answers the rows deleted.
int DeleteRowsWhere(vdb::Database& db, const QString& table, const QString& condition,
                    const QList<vdb::Value>& params);

// True when table holds a row whose field sorts at or after value: the cascades that walk
// from a seek ">=" end when there is none.
bool AnyRowAtOrAfter(vdb::Database& db, const QString& table, const QString& field,
                     const vdb::Value& value);

class Renumbering {
public:
    // groupFields name a group of numbered rows (a recording: Label, ID); numberField the
    // number that runs 1..n (or 0..n-1) without gaps inside each group.
    Renumbering(vdb::Database& db, QStringList groupFields, QString numberField);

    // Plans the numbers that close the gaps a delete of the rows of table meeting doomed will
    // leave: in each group that loses rows, the rows kept above its lowest lost number move
    // down in order onto the numbers from that one up. Run it before the delete.
    void planGapClosing(const QString& table, const QString& doomed,
                        const QList<vdb::Value>& params);

    // Moves numberField of every planned row of table (rows with the group's fields and an
    // old number) onto its new number.
    void apply(const QString& table);

    bool empty() const { return m_planned == 0; }

private:
    QString mapTable() const;
    QString joinOn(const QString& numberTerm) const;

    vdb::Database& m_db;
    QStringList m_groupFields;
    QString m_numberField;
    int m_planned = 0;
};
