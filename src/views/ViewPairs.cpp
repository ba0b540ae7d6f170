/*
 * Ties each category and path of the Views browser to its level names, the builder that fills the
 * outline and the function that words its counts. ViewsEngine::BuildView looks the pair up here,
 * runs its builder and, once that returns normally, passes the pair's path and the accumulated
 * counts to its wording function. Builder and wording must therefore agree on what each count slot
 * holds, because the slots carry no names. Several paths share a wording function, which then uses
 * PathHas on the path to choose the nouns.
 */
#include "views/ViewPairs.h"

#include "views/ViewBuilders.h"

namespace views {

namespace {

QString joined(std::initializer_list<QString> parts) {
    return QStringList(parts).join(QStringLiteral(", "));
}

// Counts of the works views: n works, and m movements or r recording selections.
QString worksCounts(const QString& path, const ViewCounts& c) {
    // Slot 1 means movements on this path and recording selections on the recording paths. No path
    // in the table holds both words, so the order of the two tests does not matter.
    if (PathHas(path, u"Movements"))
        return joined(
            {CountText(c[0], QStringLiteral("Work")), CountText(c[1], QStringLiteral("Movement"))});
    if (PathHas(path, u"Recording"))
        return joined({CountText(c[0], QStringLiteral("Work")),
                       CountText(c[1], QStringLiteral("Recording Selection"))});
    return CountText(c[0], QStringLiteral("Work"));
}

QString genreCounts(const QString& path, const ViewCounts& c) {
    // The three-argument CountText adds neither blank nor "s", so the literals carry the blank,
    // the plural and the comma. Counts of 1 and 5 give "1 Genre, 5 Works".
    QString text = CountText(c[0], QStringLiteral(" Genre, "), QStringLiteral(" Genres, ")) +
                   CountText(c[1], QStringLiteral("Work"));
    // The path spells out "Recording" while the level names shorten it to "Rec", so the test has
    // to be made on the path.
    if (PathHas(path, u"Recording"))
        text += QStringLiteral(", ") + CountText(c[2], QStringLiteral(" Recording Selection"),
                                                 QStringLiteral(" Recording Selections"));
    return text;
}

QString keyCounts(const QString&, const ViewCounts& c) {
    return CountText(c[0], QStringLiteral(" Key, "), QStringLiteral(" Keys, ")) +
           CountText(c[1], QStringLiteral("Work"));
}

QString idCounts(const QString&, const ViewCounts& c) {
    return CountText(c[0], QStringLiteral("Work"));
}

QString yearCounts(const QString&, const ViewCounts& c) {
    // The blank in front is part of the text: a count of 12 gives " 12 Works".
    return u' ' + CountText(c[0], QStringLiteral("Work"));
}

QString recordingWorksCounts(const QString&, const ViewCounts& c) {
    return joined({CountText(c[0], QStringLiteral("Recording")),
                   CountText(c[1], QStringLiteral("Recording Selection")),
                   CountText(c[2], QStringLiteral("Artist"))});
}

// Composer-Work views of the other categories: c composers, w works, and r recordings
// (recording selections outside the Genre category) where the path shows them.
QString composerWorksCounts(const QString& category, const QString& path, const ViewCounts& c) {
    // With counts 2, 1 and 3 on a recording path, Genre gives "2 Composers, 1 Work, 3 Recordings",
    // and the other categories end in "3 Recording Selections".
    QString text = joined(
        {CountText(c[0], QStringLiteral("Composer")), CountText(c[1], QStringLiteral("Work"))});
    if (PathHas(path, u"Recording"))
        text += QStringLiteral(", ") + CountText(c[2], vdb::textEquals(category, u"Genre")
                                                           ? QStringLiteral("Recording")
                                                           : QStringLiteral("Recording Selection"));
    return text;
}
// ViewCountsWording passes only the path and the counts, so this wrapper and the three after it
// each supply the category that composerWorksCounts needs.
QString artistComposerWorksCounts(const QString& path, const ViewCounts& c) {
    return composerWorksCounts(QStringLiteral("Artist"), path, c);
}
QString genreComposerWorksCounts(const QString& path, const ViewCounts& c) {
    return composerWorksCounts(QStringLiteral("Genre"), path, c);
}
QString instrumentComposerWorksCounts(const QString& path, const ViewCounts& c) {
    return composerWorksCounts(QStringLiteral("Instrument"), path, c);
}
QString labelComposerWorksCounts(const QString& path, const ViewCounts& c) {
    return composerWorksCounts(QStringLiteral("Label"), path, c);
}

// r recordings and w recording selections (the work rows).
QString artistRecordingsCounts(const QString&, const ViewCounts& c) {
    return joined({CountText(c[0], QStringLiteral("Recording")),
                   CountText(c[1], QStringLiteral("Recording Selection"))});
}

QString instrumentArtistsCounts(const QString& path, const ViewCounts& c) {
    QString text = joined(
        {CountText(c[0], QStringLiteral("Artist")), CountText(c[1], QStringLiteral("Recording"))});
    // Of the two Instrument paths that use this wording, only Artist-Recording-Composer-Work holds
    // "Work"; Artist-Recording stops after the recordings.
    if (PathHas(path, u"Work"))
        text += QStringLiteral(", ") + CountText(c[2], QStringLiteral("Recording Selection"));
    return text;
}

QString labelRecordingsCounts(const QString& path, const ViewCounts& c) {
    QString text = CountText(c[0], QStringLiteral("Recording"));
    // "Composer" marks the longer Label path, the one with work rows below the artist. Slot 1 is
    // read only there.
    if (PathHas(path, u"Composer"))
        text += QStringLiteral(", ") + CountText(c[1], QStringLiteral("Recording Selection"));
    return text;
}

// Splits at bare commas without trimming, so a blank after a comma would become part of the level
// name. "Work,Rec" gives "Work" at indent 1 and "Rec" at indent 2.
QStringList levels(const char* names) {
    return QString::fromLatin1(names).split(u',');
}

} // namespace

// The list is built on the first call and never changes afterwards, so references to it and
// pointers to its elements stay valid until static objects are destroyed.
const QList<ViewPair>& AllViewPairs() {
    // Some rows differ only in path and levels, such as the three year paths with one builder.
    // BuildView hands the chosen pair to the build context along with the item.
    static const QList<ViewPair> pairs = {
        {"Artist", "Composer-Work-Recording", levels("Composer,Work,Rec"), BuildComposerWorksView,
         artistComposerWorksCounts},
        {"Artist", "Recording-Composer-Work", levels("Rec,Composer,Work"),
         BuildArtistRecordingsView, artistRecordingsCounts},
        {"Artist", "Label-Recording-Composer-Work", levels("Label,Rec,Composer,Work"),
         BuildArtistRecordingsView, artistRecordingsCounts},
        {"Composer", "Work", levels("Work"), BuildWorksView, worksCounts},
        {"Composer", "Work-Movements", levels("Work,Movements"), BuildWorksView, worksCounts},
        {"Composer", "Work-Recording", levels("Work,Rec"), BuildWorkRecordingsView, worksCounts},
        {"Composer", "Work-Recording-Artist", levels("Work,Rec,Artist"), BuildWorkRecordingsView,
         worksCounts},
        {"Composer", "ID", levels("ID"), BuildWorksByIdView, idCounts},
        {"Composer", "Key-Work", levels("Key,Work"), BuildWorksByKeyView, keyCounts},
        {"Composer", "Genre-Work", levels("Genre,Work"), BuildWorksByGenreView, genreCounts},
        {"Composer", "Genre-Work-Recording", levels("Genre,Work,Rec"), BuildWorksByGenreView,
         genreCounts},
        {"Composer", "Genre-Work-Recording-Artist", levels("Genre,Work,Rec,Artist"),
         BuildWorksByGenreView, genreCounts},
        {"Composer", "YearStart-Work", levels("YrStart,Work"), BuildWorksByYearView, yearCounts},
        {"Composer", "YearEnd-Work", levels("YrEnd,Work"), BuildWorksByYearView, yearCounts},
        {"Composer", "YearPublished-Work", levels("YrPub,Work"), BuildWorksByYearView, yearCounts},
        {"Composer", "Recording-Work-Artist", levels("Rec,Work,Artist"), BuildRecordingWorksView,
         recordingWorksCounts},
        {"Genre", "Composer-Work", levels("Composer,Work"), BuildComposerWorksView,
         genreComposerWorksCounts},
        {"Genre", "Composer-Work-Recording", levels("Composer,Work,Rec"), BuildComposerWorksView,
         genreComposerWorksCounts},
        {"Genre", "Composer-Work-Recording-Artist", levels("Composer,Work,Rec,Artist"),
         BuildComposerWorksView, genreComposerWorksCounts},
        {"Instrument", "Artist-Recording", levels("Artist,Rec"), BuildInstrumentArtistsView,
         instrumentArtistsCounts},
        {"Instrument", "Artist-Recording-Composer-Work", levels("Artist,Rec,Composer,Work"),
         BuildInstrumentArtistsView, instrumentArtistsCounts},
        {"Instrument", "Composer-Work", levels("Composer,Work"), BuildComposerWorksView,
         instrumentComposerWorksCounts},
        {"Label", "Composer-Work-Recording", levels("Composer,Work,Rec"), BuildComposerWorksView,
         labelComposerWorksCounts},
        {"Label", "Composer-Work-Recording-Artist", levels("Composer,Work,Rec,Artist"),
         BuildComposerWorksView, labelComposerWorksCounts},
        {"Label", "Recording-Artist", levels("Rec,Artist"), BuildLabelRecordingsView,
         labelRecordingsCounts},
        {"Label", "Recording-Artist-Composer-Work", levels("Rec,Artist,Composer,Work"),
         BuildLabelRecordingsView, labelRecordingsCounts},
    };
    return pairs;
}

// A linear search that returns the address of the element in the static list; the caller must not
// delete it.
const ViewPair* FindViewPair(const QString& category, const QString& path) {
    for (const ViewPair& p : AllViewPairs())
        if (vdb::textEquals(p.category, category) && vdb::textEquals(p.path, path))
            return &p;
    return nullptr;
}

QStringList ViewLevels(const QString& category, const QString& path) {
    const ViewPair* p = FindViewPair(category, path);
    if (!p)
        return {};
    // The empty string in front makes the index equal the indent: Composer with Key-Work gives "",
    // "Key", "Work", so element 2 is "Work". BuildView puts the same list together itself from the
    // pair it has already found.
    return QStringList{QString()} + p->levels;
}

bool PathHas(const QString& path, QStringView word) {
    // Matches any part of the path, not a whole segment between hyphens, so a new path that merely
    // contains one of the tested words also changes its counts text.
    return path.contains(word, Qt::CaseInsensitive);
}

} // namespace views
