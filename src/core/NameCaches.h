#pragma once
// In-memory lists of the composer, artist, instrument, genre and label names, loaded
// once at start-up so that opening or refreshing a window never queries the database.
// A removed name's entry becomes "" (entries never move); blank entries are skipped
// when a box is filled.

#include <QString>
#include <QStringList>

namespace ui {
class ComboBox;
class ListBox;
} // namespace ui

using NameCache = QStringList;

extern NameCache ComposerNames;
extern NameCache ArtistNames;
extern NameCache InstrumentNames;
extern NameCache LabelNames;
extern NameCache GenreNames;

// Loaders: append the names of their table to the cache. Composers and artists come
// from a query on a read-only second connection to g_sDbPath; instruments, genres and
// labels from the shared table handles, in PrimaryKey order. Failures are thrown.
void LoadComposerNames();
void LoadArtistNames();
void LoadInstrumentNames();
void LoadGenreNames();
void LoadLabelNames();

// Adds the name as the cache's new last entry.
void AppendName(const QString& name, NameCache& cache);
// Blanks the first entry equal to the name (case ignored); nothing when none is equal.
void RemoveName(const QString& name, NameCache& cache);
// The non-blank entries, in cache order: what a box filled from the cache lists.
QStringList NamesForFill(const NameCache& cache);

// Adds the name to the box's list, then appends it to its cache.
void AddComposerName(ui::ComboBox& cmb, const QString& name);
void AddArtistName(ui::ComboBox& cmb, const QString& name);
void AddLabelName(ui::ComboBox& cmb, const QString& name);
// Removes the name's entry from the box (the chosen entry when it is the name, else the
// entry found by exact search; the box is left alone when it has none), then blanks the
// name in its cache in either case.
void RemoveComposerName(ui::ComboBox& cmb, const QString& name);
void RemoveArtistName(ui::ComboBox& cmb, const QString& name);

// Refills the box's list from the cache, keeping the text the box held.
void FillComboFromNames(ui::ComboBox& cmb, const NameCache& cache);
// Refills the list box from the cache.
void FillListFromNames(ui::ListBox& lst, const NameCache& cache);
