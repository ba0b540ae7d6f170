/*
 * Adds, rewrites and deletes single WorkScore rows through the shared g_tblWorkScore handle.
 * Rewriting and deleting first seek the row by its full four-part key, while adding and rewriting
 * both end in writeScoreFields, which commits the buffer the caller opened.
 */
#include "compositions/WorkScoreRows.h"

#include "core/CatalogueTables.h"

namespace {

// Leaves the shared handle on the row, so the edit or delete must follow at once. The key values
// go in the order composer, title, instrument, role.
void seekScoreRow(const QString& composer, const QString& title, const QString& instrument,
                  const QString& role) {
    g_tblWorkScore.setIndex(QStringLiteral("PrimaryKey"));
    g_tblWorkScore.seek(vdb::SeekOp::Equal, {composer, title, instrument, role});
    if (g_tblWorkScore.noMatch())
        throw vdb::Error(vdb::ErrNoCurrentRecord, QStringLiteral("No current record."));
}

// A refused write leaves no pending buffer on the shared handle.
void writeScoreFields(const QString& instrument, const QString& role) {
    try {
        g_tblWorkScore.setField(QStringLiteral("Instrument"), instrument);
        g_tblWorkScore.setField(QStringLiteral("Role"), role);
        g_tblWorkScore.update();
    } catch (...) {
        // A failed write may have closed the buffer already, so the mode is tested before
        // cancelling; the original error then goes on to the caller.
        if (g_tblWorkScore.editMode() != vdb::EditMode::None)
            g_tblWorkScore.cancelUpdate();
        throw;
    }
}

} // namespace

void AddWorkScoreRow(const QString& composer, const QString& title, const QString& instrument,
                     const QString& role) {
    g_tblWorkScore.addNew();
    g_tblWorkScore.setField(QStringLiteral("Composer"), composer);
    g_tblWorkScore.setField(QStringLiteral("WorkTitle"), title);
    writeScoreFields(instrument, role);
}

void UpdateWorkScoreRow(const QString& composer, const QString& title,
                        const QString& savedInstrument, const QString& savedRole,
                        const QString& instrument, const QString& role) {
    seekScoreRow(composer, title, savedInstrument, savedRole);
    g_tblWorkScore.edit();
    writeScoreFields(instrument, role);
}

void DeleteWorkScoreRow(const QString& composer, const QString& title, const QString& instrument,
                        const QString& role) {
    seekScoreRow(composer, title, instrument, role);
    g_tblWorkScore.deleteRecord();
}
