#pragma once
// The titled notes of a composer (ComposerNotes) or an artist (ArtistNotes), one row per
// note keyed by the person and the title. Written one row at a time, without a
// transaction; database failures (3022 for a title the person already has) are thrown.

#include <QString>
#include <QStringList>

#include "platform/db/Database.h"

enum class NotesOwnerKind { Artist = 0, Composer = 1 }; // as DialogArgs.NotesOwner

vdb::Recordset& NotesTable(NotesOwnerKind kind);
QString NotesTableName(NotesOwnerKind kind);
QString NotesPersonColumn(NotesOwnerKind kind); // "Composer" / "ArtistName"

// The titles of the person's notes, read on a second read-only connection.
QStringList PersonNoteTitles(NotesOwnerKind kind, const QString& person);

// Seeks (person, title) on the notes table; true, with the note's text, when found.
bool FindPersonNote(NotesOwnerKind kind, const QString& person, const QString& title,
                    QString* text = nullptr);

// Fills the Title and Notes of the row that addNew/edit opened on t, both trimmed, and
// writes it. A refused write leaves no pending buffer on the shared handle. Throws.
void WriteNoteRow(vdb::Recordset& t, const QString& title, const QString& text);

// A new row with the title and the text trimmed.
void AddPersonNote(NotesOwnerKind kind, const QString& person, const QString& title,
                   const QString& text);

// Rewrites the row (person, savedTitle) with the title and the text trimmed; false when the
// row is not there (nothing is written).
bool RewritePersonNote(NotesOwnerKind kind, const QString& person, const QString& savedTitle,
                       const QString& title, const QString& text);

// Deletes the row (person, title); false when it is not there.
bool DeletePersonNote(NotesOwnerKind kind, const QString& person, const QString& title);
