#pragma once
// Saving a composer or an artist, and carrying a changed name into every table that
// repeats it. The person row and the cascade are written in one transaction: either the
// catalogue holds the new name everywhere, or nothing of the save is kept.

#include <QString>

#include "reference/PersonRecord.h"

// Gives every row of ComposerNotes, Works, WorkScore, Movements, WorkNotes,
// RecordingSelections and RecordingArtistSelections whose Composer equals oldName (case
// ignored) the value newName. Runs inside the caller's transaction when one is open,
// otherwise in its own. Failures are thrown; the caller reports them.
void RenameComposerEverywhere(const QString& oldName, const QString& newName);

// The same for ArtistNotes, RecordingArtists and RecordingArtistSelections (ArtistName).
void RenameArtistEverywhere(const QString& oldName, const QString& newName);

// The cascade of the given side.
void RenamePersonEverywhere(PersonKind kind, const QString& oldName, const QString& newName);

enum class PersonSaveMode { Edit, New };

// Writes the boxes into the person's row (Edit: the row keyed oldName; New: a new row) and,
// when cascade is set, renames oldName to the trimmed name in every dependent table, all in
// one transaction. Throws vdb::Error (3022 for a duplicate name; 3021 when the edited row
// is gone) after rolling everything back. The name caches, the boxes and the change stamp
// are the caller's to update once this has returned.
void SavePersonRow(PersonKind kind, PersonSaveMode mode, const QString& oldName,
                   const PersonFields& boxes, bool cascade);
