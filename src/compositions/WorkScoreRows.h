#pragma once
// The work's own scoring rows (WorkScore), changed one row at a time by the custom-score
// dialog, each write on its own, without a transaction. Database failures (3022 for an
// instrument and role the work already has) are thrown.

#include <QString>

// Adds the row (composer, title, instrument, role).
void AddWorkScoreRow(const QString& composer, const QString& title, const QString& instrument,
                     const QString& role);
// Rewrites the row (composer, title, savedInstrument, savedRole) with the new instrument and
// role. A row no longer stored is a failure (3021): nothing is written.
void UpdateWorkScoreRow(const QString& composer, const QString& title,
                        const QString& savedInstrument, const QString& savedRole,
                        const QString& instrument, const QString& role);
// Deletes the row; a row no longer stored is a failure (3021).
void DeleteWorkScoreRow(const QString& composer, const QString& title, const QString& instrument,
                        const QString& role);
