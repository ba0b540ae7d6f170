#include "recordings/RecordingSave.h"

#include <array>

#include "core/CatalogueTables.h"
#include "core/ComboSearch.h"
#include "core/Conversions.h"
#include "core/KeyedRows.h"
#include "core/SharedState.h"
#include "recordings/RecordingEntryRules.h"

namespace {

using Box = RecordingHeaderBox;

// The child tables of a recording, in the order a key change visits them.
constexpr std::array<const char*, 5> kChildTables{"RecordingSelections", "RecordingMvtTimes",
                                                  "RecordingArtists", "RecordingArtistSelections",
                                                  "RecordingNotes"};

HeaderRefusal refusal(int check, const QString& text, Box box, RefusalShown shown) {
    return HeaderRefusal{check, text, box, shown};
}

// A fixed-list box passes when it is empty or holds one of its entries.
bool listed(const QStringList& entries, const QString& text, bool sorted) {
    if (text.isEmpty())
        return true;
    const int32_t at = sorted ? FindInSortedList(entries, text, SEARCH_EXACT)
                              : FindInList(entries, text, SEARCH_EXACT);
    return at >= 0;
}

} // namespace

std::optional<HeaderRefusal>
CheckRecordingHeader(RecordingWindowKind kind, const RecordingHeader& b, const QStringList& media) {
    const bool cc = kind == RecordingWindowKind::ControlCenter;
    if (b.Label.trimmed().isEmpty())
        return refusal(1,
                       cc ? QStringLiteral("Label cannot be blank!")
                          : QStringLiteral("Label cannot be spaces!"),
                       Box::Label, RefusalShown::StopBox);
    if (b.ID.trimmed().isEmpty())
        return refusal(
            2, cc ? QStringLiteral("ID cannot be blank!") : QStringLiteral("ID cannot be spaces!"),
            Box::ID, RefusalShown::StopBox);
    // The Control Center checks its medium as it trims the box in place; the single window
    // checks the box as typed.
    if (!listed(media, cc ? b.Media.trimmed() : b.Media, true))
        return refusal(3, QStringLiteral("Media not valid"), Box::Media, RefusalShown::Status);
    if (!b.Time.isEmpty() && TimeTextToSeconds(b.Time) == -1)
        return refusal(4, QStringLiteral("Time not valid"), Box::TotalTime, RefusalShown::Status);
    if (!listed(SparsCodes(), b.SPARS, false))
        return refusal(5, QStringLiteral("SPARS code not valid"), Box::SPARS, RefusalShown::Status);
    if (!listed(OwnedTexts(), b.Owned, false))
        return refusal(6, QStringLiteral("'Owned?' not valid"), Box::Owned, RefusalShown::Status);
    if (!listed(ReissueTexts(), b.Reissue, false))
        return refusal(7, QStringLiteral("Reissue not valid"), Box::Reissue, RefusalShown::Status);
    if (!listed(RatingTexts(), b.RateSound, false))
        return refusal(8, QStringLiteral("Sound rating not valid"), Box::RateSound,
                       RefusalShown::Status);
    if (!listed(RatingTexts(), b.RatePerf, false))
        return refusal(9, QStringLiteral("Performance rating not valid"), Box::RatePerformance,
                       RefusalShown::Status);

    // A save can be reached without leaving a box (the close question, an access key), so
    // what leaving a box would refuse is refused here too, and a paste is no way around
    // the characters the boxes refuse at the key.
    if (!YearReleasedAccepted(b.Year))
        return refusal(10, YearReleasedMessage(), Box::Year, RefusalShown::PlainBox);
    if (const QString timeRefused = TimeLeaveRefusal(b.Time); !timeRefused.isEmpty())
        return refusal(11, timeRefused, Box::TotalTime, RefusalShown::Status);
    switch (JudgeAmountOnLeaving(b.Paid)) {
    case AmountLeave::Accepted:
        break;
    case AmountLeave::InvalidCharacters:
        return refusal(12, AmountInvalidText(), Box::Price, RefusalShown::Status);
    case AmountLeave::OutOfRange:
        return refusal(13, AmountRangeText(), Box::Price, RefusalShown::PlainBox);
    }
    const std::array<std::pair<const QString*, Box>, 3> named{
        {{&b.Label, Box::Label}, {&b.ID, Box::ID}, {&b.Title, Box::Title}}};
    for (const auto& [text, box] : named) {
        if (HoldsInvalidCharacter(text->trimmed()))
            return refusal(14, QStringLiteral("Invalid character"), box, RefusalShown::Status);
    }
    return std::nullopt;
}

bool RecordingKeyChanged(const RecordingKey& stored, const RecordingHeader& boxes) {
    // Exactly: a spelling corrected in letter case or accents alone moves the child rows too,
    // or they would keep the old spelling under the same key.
    return boxes.Label.trimmed() != stored.Label || boxes.ID.trimmed() != stored.ID;
}

void RekeyRecordingChildren(const RecordingKey& from, const RecordingKey& to) {
    // One statement per table: the key fields compare without regard to case, as the
    // tables' own comparison does, so rows kept in an older letter case move too.
    for (const char* table : kChildTables) {
        g_db.execute(QStringLiteral("UPDATE \"%1\" SET Label = ?, ID = ? WHERE Label = ? AND "
                                    "ID = ?")
                         .arg(QLatin1String(table)),
                     {to.Label, to.ID, from.Label, from.ID});
    }
}

RecordingSaveResult SaveRecordingHeader(RecordingWindowKind kind, RecordingSaveState state,
                                        const RecordingKey& stored, const RecordingHeader& boxes,
                                        const QStringList& media) {
    RecordingSaveResult result;
    if (const std::optional<HeaderRefusal> refused = CheckRecordingHeader(kind, boxes, media)) {
        result.outcome = RecordingSaveResult::Outcome::Refused;
        result.refusal = *refused;
        return result;
    }
    const RecordingKey newKey{boxes.Label.trimmed(), boxes.ID.trimmed()};
    const bool rekey = state == RecordingSaveState::Edit && RecordingKeyChanged(stored, boxes);
    try {
        vdb::ScopedTransaction tx(g_db);
        vdb::Recordset& recordings = g_tblRecordings;
        recordings.setIndex(QStringLiteral("PrimaryKey"));
        if (state == RecordingSaveState::Edit) {
            SeekRowOrFail(recordings, {stored.Label, stored.ID});
            recordings.edit();
        } else {
            recordings.addNew();
        }
        WriteRecordingFields(recordings, boxes);
        recordings.update();
        if (rekey)
            RekeyRecordingChildren(stored, newKey);
        tx.commit();
    } catch (const vdb::Error& e) {
        // The rollback has dropped the row's pending edit with everything written.
        result.errorNumber = e.number();
        result.description = e.description();
        result.outcome = e.number() == vdb::ErrDuplicateKey
                             ? RecordingSaveResult::Outcome::Duplicate
                             : RecordingSaveResult::Outcome::Failed;
        return result;
    }
    if (state == RecordingSaveState::New)
        ++RecordingCount;
    result.outcome = RecordingSaveResult::Outcome::Saved;
    result.rekeyed = rekey;
    result.savedKey = newKey;
    return result;
}
