#pragma once
// Saving, renaming and deleting record labels. A label is the first half of every
// recording's key, so a rename rewrites it in the six recording tables and a delete takes
// the label's recordings with it; each runs in one transaction, and a failure leaves the
// catalogue as it was.
//
// These functions work on the shared table handles and keep the label name cache, the
// labels change stamp and the recording count in step. Engine errors other than the
// duplicate key are thrown (vdb::Error) for the window's standard error box.

#include <QString>

#include "platform/db/Database.h"

// What one walk over the rows of a leading key value found and changed.
struct KeyWalk {
    bool foundAtOrAfter = false; // a seek ">=" on the value found any row at all
    int rows = 0;                // rows rewritten or deleted
};

// Rewrites the leading field of the current table's PrimaryKey from oldValue to newValue in
// every row that holds oldValue (letter case ignored). The rows are collected before any is
// changed, because each rewritten row moves to another place in the index being walked.
KeyWalk RewriteLeadingKey(vdb::Recordset& table, const QString& oldValue, const QString& newValue);

// Deletes every row whose leading PrimaryKey field equals value (letter case ignored).
KeyWalk DeleteByLeadingKey(vdb::Recordset& table, const QString& value);

enum class LabelSave { Saved, Blank, NoChanges, Duplicate };

// Adds a Labels row from the two box texts (trimmed). An empty label text is refused as
// Blank before anything is written; a label of blanks only reaches the database, which
// refuses its empty key. On success the name is appended to LabelNames and the labels
// stamp set.
LabelSave AddLabel(const QString& labelText, const QString& recordCoText);

// Writes the edited Labels row that stood as savedLabel, with the rename cascade when the
// label changed in any way (a spelling corrected in letter case or accents alone included),
// all in one transaction. On success the name cache and the labels stamp follow.
LabelSave SaveLabelChanges(const QString& savedLabel, const QString& labelText,
                           const QString& recordCoText);

// Rewrites Label in the six recording tables; runs inside the caller's transaction.
void RenameLabelEverywhere(const QString& oldLabel, const QString& newLabel);

// Deletes the label's rows from the six recording tables and answers how many Recordings
// rows went; runs inside the caller's transaction.
int DeleteLabelEverywhere(const QString& label);

// The number of Recordings rows under the label, counted on a second connection.
int CountLabelRecordings(const QString& label);

// Deletes the Labels row and every recording under it in one transaction, then lowers
// RecordingCount by the recordings deleted, blanks the name in LabelNames and sets the
// labels stamp. Answers the number of recordings deleted. Throws (and changes nothing)
// when the label is no longer in Labels or any write fails.
int DeleteLabel(const QString& label);

// The delete question for a label with n recordings.
QString LabelDeleteQuestion(const QString& label, int recordings);
