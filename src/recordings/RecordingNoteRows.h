#pragma once
// The titled notes of a recording: one RecordingNotes row per note, keyed by the recording
// and the title. Each write touches one row, so none runs in a transaction. A title is
// unique per recording without regard to case; the database refuses a second one (3022),
// answered here as Duplicate. Other engine errors are thrown for the window's standard box.

#include <QString>

#include "recordings/RecordingHeader.h"

enum class NoteRowWrite { Saved, Duplicate, NotFound, InvalidTitle };

// True when the note shown differs from the note as last loaded or saved. Both texts are
// compared exactly: a correction of letter case is a change worth saving.
bool RecordingNoteChanged(const QString& savedTitle, const QString& savedText,
                          const QString& shownTitle, const QString& shownText);

// Seeks (key, title); true, with the note's text, when found.
bool FindRecordingNote(const RecordingKey& key, const QString& title, QString* text = nullptr);

// A new row for the recording.
NoteRowWrite AddRecordingNote(const RecordingKey& key, const QString& title, const QString& text);

// Rewrites the row (key, savedTitle) with the title and the text; the key changes in place
// when the title changed. NotFound when the row is not there (nothing is written).
NoteRowWrite RewriteRecordingNote(const RecordingKey& key, const QString& savedTitle,
                                  const QString& title, const QString& text);

// Deletes the row (key, title); false when it is not there.
bool DeleteRecordingNoteRow(const RecordingKey& key, const QString& title);
