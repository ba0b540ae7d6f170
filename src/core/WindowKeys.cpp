/*
 * Holds the constant table of windows the main frame can open, and the lookups that read it.
 * WindowKeys hands out the whole table, while the other two functions walk it from the top and
 * return a pointer to the first row that fits, or nullptr. Form keys go through keyMatches, which
 * ignores case and understands slot numbers; menu names are compared directly. The rows have
 * static storage, so the span and the pointers stay valid until the program ends.
 */
#include "core/WindowKeys.h"

namespace {

// The Forms menu's windows; some show the busy pointer only while they still have to load.
constexpr WindowKeyRow kRows[] = {
    // key, menu, caption, separator, button, left, hint, busyAlways, slotted
    {"frmViews", "mnuFormsViews", "&Views", false, "btnViews", 720, "Views Form", true, false},
    {"frmTabWorks", "mnuFormsWorks", "&Works", true, "btnWorks", 1920, "Compositions Form", true,
     false},
    {"frmTabRecording", "mnuFormsRecordings", "&Recordings", false, "btnRecs", 1320,
     "Recordings Form", true, false},
    {"frmComposers", "mnuFormsComposers", "&Composers", true, "btnComposers", 2520,
     "Composers Form", true, false},
    {"frmArtists", "mnuFormsArtists", "&Artists", false, "btnArtists", 3120, "Artists Form", false,
     false},
    {"frmLabels", "mnuFormsLabels", "&Labels", false, nullptr, 0, nullptr, false, false},
    {"frmGenres", "mnuFormsGenres", "&Genres", true, nullptr, 0, nullptr, true, false},
    {"frmInstruments", "mnuFormsInstruments", "&Instruments", false, nullptr, 0, nullptr, false,
     false},
    {"frmTemplates", "mnuFormsTemplates", "&Standard Genre Scores ", false, nullptr, 0, nullptr,
     true, false},
    {"frmMedia", "mnuFormsMedia", "Recording &Media", false, nullptr, 0, nullptr, false, false},
    // The single-item editors, opened by the Views browser under a slot number.
    {"frmTabRecSingle", nullptr, nullptr, false, nullptr, 0, nullptr, true, true},
    {"frmTabWorksSingle", nullptr, nullptr, false, nullptr, 0, nullptr, true, true},
};

bool keyMatches(const WindowKeyRow& row, const QString& formKey) {
    const QLatin1String key(row.key);
    if (!row.slotted)
        return formKey.compare(key, Qt::CaseInsensitive) == 0;
    if (!formKey.startsWith(key, Qt::CaseInsensitive))
        return false;
    bool ok = false;
    // What follows the stem must be the slot alone: "frmTabRecSingle3" leaves "3" and matches, the
    // bare stem leaves an empty text that fails the conversion, and "frmTabRecSingle11" is out of
    // range.
    const int slot = formKey.mid(key.size()).toInt(&ok);
    return ok && slot >= 1 && slot <= 10 &&
           formKey.mid(key.size()) == QString::number(slot); // no sign, blank or leading zero
}

} // namespace

std::span<const WindowKeyRow> WindowKeys() {
    return kRows;
}

const WindowKeyRow* WindowKeyFor(const QString& formKey) {
    for (const WindowKeyRow& row : kRows)
        if (keyMatches(row, formKey))
            return &row;
    return nullptr;
}

const WindowKeyRow* WindowKeyForMenu(const QString& menuName) {
    // Rows without a menu entry hold nullptr here and must be skipped before the text is built.
    for (const WindowKeyRow& row : kRows)
        if (row.menu && menuName.compare(QLatin1String(row.menu), Qt::CaseInsensitive) == 0)
            return &row;
    return nullptr;
}
