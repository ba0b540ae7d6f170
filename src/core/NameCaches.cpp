#include "core/NameCaches.h"

#include "core/CatalogueTables.h"
#include "core/ComboSearch.h"
#include "platform/db/Database.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"

NameCache ComposerNames;
NameCache ArtistNames;
NameCache InstrumentNames;
NameCache LabelNames;
NameCache GenreNames;

namespace {

// A short-lived read-only connection to the catalogue file, for one query.
vdb::Database listConnection() {
    if (g_db.isOpen() && g_db.path() == g_sDbPath)
        return g_db.secondConnection(vdb::OpenMode::ReadOnly);
    return vdb::Database::open(g_sDbPath, vdb::OpenMode::ReadOnly);
}

// The names are read once, forward, in the statement's order: a dynaset would keep every
// row's key beside its name, for the thousands of artists a large catalogue holds, only to
// be walked once and dropped. They are appended once all are read, so a failed read leaves
// the cache as it was.
void loadFromQuery(const QString& sql, NameCache& cache) {
    vdb::Database db = listConnection();
    vdb::Query rows = db.prepareQuery(sql);
    rows.run();
    QStringList names;
    while (rows.next())
        names.append(rows.text(0));
    for (const QString& name : std::as_const(names))
        AppendName(name, cache);
}

void loadFromTable(vdb::Recordset& table, const QString& field, NameCache& cache) {
    table.setIndex(QStringLiteral("PrimaryKey"));
    if (table.recordCount() == 0)
        return;
    table.moveFirst();
    while (!table.eof()) {
        AppendName(table.field(field).toString(), cache);
        table.moveNext();
    }
}

} // namespace

void LoadComposerNames() {
    loadFromQuery(QStringLiteral("SELECT ComposerName FROM Composers"), ComposerNames);
}

void LoadArtistNames() {
    loadFromQuery(QStringLiteral("SELECT ArtistName FROM Artists"), ArtistNames);
}

void LoadInstrumentNames() {
    loadFromTable(g_tblInstruments, QStringLiteral("Name"), InstrumentNames);
}

void LoadGenreNames() {
    loadFromTable(g_tblGenres, QStringLiteral("Genre"), GenreNames);
}

void LoadLabelNames() {
    loadFromTable(g_tblLabels, QStringLiteral("LabelName"), LabelNames);
}

void AppendName(const QString& name, NameCache& cache) {
    cache.append(name);
}

void RemoveName(const QString& name, NameCache& cache) {
    // A plain int: a cache may outgrow the 16-bit shared counter.
    for (qsizetype i = 0; i < cache.size(); ++i) {
        if (vdb::textEquals(cache[i], name)) {
            cache[i].clear();
            return;
        }
    }
}

QStringList NamesForFill(const NameCache& cache) {
    QStringList names;
    names.reserve(cache.size());
    for (const QString& n : cache)
        if (!n.isEmpty())
            names.append(n);
    return names;
}

namespace {

void removeFromBox(ui::ComboBox& cmb, const QString& name, NameCache& cache) {
    int index = cmb.listIndex();
    if (index < 0 ||
        !vdb::textEquals(WithoutTrailingBlanks(cmb.itemText(index)), WithoutTrailingBlanks(name)))
        index = FindInSortedCombo(cmb, name, SEARCH_EXACT);
    if (index >= 0)
        cmb.removeItem(index);
    RemoveName(name, cache);
}

} // namespace

void AddComposerName(ui::ComboBox& cmb, const QString& name) {
    cmb.addItem(name);
    AppendName(name, ComposerNames);
}

void AddArtistName(ui::ComboBox& cmb, const QString& name) {
    cmb.addItem(name);
    AppendName(name, ArtistNames);
}

void AddLabelName(ui::ComboBox& cmb, const QString& name) {
    cmb.addItem(name);
    AppendName(name, LabelNames);
}

void RemoveComposerName(ui::ComboBox& cmb, const QString& name) {
    removeFromBox(cmb, name, ComposerNames);
}

void RemoveArtistName(ui::ComboBox& cmb, const QString& name) {
    removeFromBox(cmb, name, ArtistNames);
}

void FillComboFromNames(ui::ComboBox& cmb, const NameCache& cache) {
    const QString kept = cmb.text();
    cmb.clear();
    // A drop-down list can only show a listed entry, so it takes the text back once the
    // entries are in; a combo gets it back at once, before its list fills.
    const bool listOnly = cmb.style() == ui::ComboBox::DropDownList;
    if (!listOnly)
        cmb.setText(kept);
    cmb.addItems(NamesForFill(cache));
    if (listOnly)
        cmb.setText(kept);
}

void FillListFromNames(ui::ListBox& lst, const NameCache& cache) {
    lst.clear();
    lst.addItems(NamesForFill(cache));
}
