#pragma once
// The titled notes of a work (WorkNotes), one row per note keyed by the work's composer and
// title and the note's title. Each change writes one row or none, without a transaction;
// database failures (3022 for a title the work's notes already hold) are thrown.

#include <QString>
#include <QStringList>

// The titles of the work's notes, read on a second read-only connection, in the order read.
QStringList WorkNoteTitles(const QString& composer, const QString& workTitle);

// Seeks (composer, workTitle, title); true, with the note's text, when found.
bool FindWorkNote(const QString& composer, const QString& workTitle, const QString& title,
                  QString* text = nullptr);

// A new row: every text trimmed, none Null.
void AddWorkNote(const QString& composer, const QString& workTitle, const QString& title,
                 const QString& text);

// Rewrites the row (composer, workTitle, savedTitle) with the title and the text trimmed;
// false when the row is not there (nothing is written). A title that changes only in letter
// case rewrites its own row.
bool RewriteWorkNote(const QString& composer, const QString& workTitle, const QString& savedTitle,
                     const QString& title, const QString& text);

// Deletes the row (composer, workTitle, title); false when it is not there.
bool DeleteWorkNoteRow(const QString& composer, const QString& workTitle, const QString& title);
