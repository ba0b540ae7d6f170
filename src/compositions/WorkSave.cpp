#include "compositions/WorkSave.h"

#include <array>
#include <tuple>

#include "core/CatalogueTables.h"
#include "core/KeyedRows.h"
#include "core/NameCaches.h"
#include "core/PasteRules.h"
#include "core/SetCascades.h"
#include "core/SharedState.h"

namespace {

const QString kPrimaryKey = QStringLiteral("PrimaryKey");
// The work's rows in the tables that carry its key as Composer, WorkTitle.
const QString kOfWork = QStringLiteral("Composer = ?1 AND WorkTitle = ?2");
// The tables re-keyed after the Works row, in the order a rename visits them.
constexpr std::array<const char*, 3> kWorkChildTables{"Movements", "WorkNotes", "WorkScore"};
// The recording tables that name a selected work as Composer, Title.
constexpr std::array<const char*, 2> kRecordingTables{"RecordingSelections",
                                                      "RecordingArtistSelections"};

// The texts the boxes refuse at the key, and any control character, which only a paste can
// bring: none of them may reach a stored row.
bool HoldsRefusedCharacter(const QString& text) {
    for (const QChar c : text)
        if (kNameRefusedCharacters.contains(c) || c.category() == QChar::Other_Control)
            return true;
    return false;
}

bool AllDigits(const QString& text) {
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// A year box's number: its leading digits (the boxes take digits only).
int YearNumber(const QString& text) {
    int n = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9' || n > 99999)
            break;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

vdb::Value YearValue(const QString& text) {
    return text.isEmpty() ? vdb::Value() : vdb::Value(YearNumber(text));
}

bool IsBlankStored(const vdb::Value& v) {
    return v.isNull() || v.toString().isEmpty();
}

WorkHeaderRefusal Refusal(int check, const QString& text, WorkHeaderBox box,
                          bool statusOnly = false) {
    return WorkHeaderRefusal{check, text, box, statusOnly};
}

// One statement per table: the key compares without regard to case, as the tables' own
// comparison does, so rows stored in an older letter case move too.
template <std::size_t N>
void RekeyWorkRows(const std::array<const char*, N>& tables, const QString& titleField,
                   const WorkKey& from, const WorkKey& to) {
    for (const char* table : tables)
        g_db.execute(QStringLiteral("UPDATE \"%1\" SET Composer = ?1, \"%2\" = ?2 "
                                    "WHERE Composer = ?3 AND \"%2\" = ?4")
                         .arg(QLatin1String(table), titleField),
                     {to.Composer, to.Title, from.Composer, from.Title});
}

void AddScoreRows(const WorkKey& key, const QList<WorkScoreRow>& score) {
    vdb::Recordset& t = g_tblWorkScore;
    for (const WorkScoreRow& row : score) {
        t.addNew();
        t.setField(QStringLiteral("Composer"), key.Composer);
        t.setField(QStringLiteral("WorkTitle"), key.Title);
        t.setField(QStringLiteral("Instrument"), row.Instrument);
        t.setField(QStringLiteral("Role"), row.Role);
        t.update();
    }
}

} // namespace

bool SeekStoredWork(const WorkKey& stored) {
    g_tblWorks.setIndex(kPrimaryKey);
    g_tblWorks.seek(vdb::SeekOp::Equal, {stored.Composer, stored.Title});
    return !g_tblWorks.noMatch();
}

QString StoredWorkMissingText() {
    return QStringLiteral("Serious problems here. ") + g_sLF +
           QStringLiteral("NoMatch when seeking Work record changed by edit.'");
}

bool WorkHeaderChanged(const vdb::Recordset& works, const WorkHeaderBoxes& b,
                       int16_t scoreReplaced) {
    if (scoreReplaced == -1)
        return true;
    enum Kind { KeyText, Text, Year };
    const std::array<std::tuple<const char*, const QString*, Kind>, 9> fields{{
        {"Composer", &b.Composer, Text},
        {"Title", &b.Title, KeyText},
        {"Sub-title", &b.SubTitle, Text},
        {"Identifier", &b.Identifier, Text},
        {"Genre", &b.Genre, Text},
        {"Key", &b.Key, Text},
        {"ComposeStart", &b.YrStart, Year},
        {"ComposeEnd", &b.YrEnd, Year},
        {"PublishedYear", &b.YrPublished, Year},
    }};
    for (const auto& [name, boxText, kind] : fields) {
        const QString box = boxText->trimmed();
        const vdb::Value stored = works.field(QString::fromLatin1(name));
        // A stored Null gives no answer as text; the blank and Null tests below judge it.
        // The title compares exactly: a spelling corrected in case or accents alone is a
        // change, since no other save could correct it. The composer is a Composers row,
        // whose spelling the save takes (its own editor corrects it everywhere).
        if (!stored.isNull() &&
            (kind == KeyText ? box != stored.toString() : !vdb::textEquals(box, stored.toString())))
            return true;
        if (kind == Text && box.isEmpty() != IsBlankStored(stored))
            return true;
        if (kind == Year && box.isEmpty() != stored.isNull())
            return true;
    }
    return false;
}

bool IsWorkRename(const WorkKey& stored, const WorkKey& saved) {
    return saved.Composer != stored.Composer || saved.Title != stored.Title;
}

QString ListedComposerSpelling(const QString& composer) {
    // A clone: the row a window shows through the shared handle stays current.
    vdb::Recordset composers = g_tblComposers.clone();
    composers.setIndex(kPrimaryKey);
    composers.seek(vdb::SeekOp::Equal, {composer});
    return composers.noMatch() ? composer
                               : composers.field(QStringLiteral("ComposerName")).toString();
}

std::optional<WorkHeaderRefusal> CheckWorkHeader(WorkWindowKind kind, const WorkHeaderBoxes& b) {
    const bool tabbed = kind == WorkWindowKind::Tabbed;
    // A key of blanks alone would be stored as an empty key once trimmed, so it counts as
    // blank here.
    if (b.Composer.trimmed().isEmpty())
        return Refusal(1,
                       tabbed ? QStringLiteral("Composer field cannot be blank!")
                              : QStringLiteral("Composer cannot be blank!"),
                       WorkHeaderBox::Composer);
    if (b.Title.trimmed().isEmpty())
        return Refusal(2,
                       tabbed ? QStringLiteral("Title field cannot be blank!")
                              : QStringLiteral("Title cannot be blank!"),
                       WorkHeaderBox::Title);
    const QString start = b.YrStart.trimmed();
    const QString end = b.YrEnd.trimmed();
    const QString published = b.YrPublished.trimmed();
    // Equal years pass; the end and published years are never compared with each other.
    if (!start.isEmpty() && !end.isEmpty() && YearNumber(end) < YearNumber(start))
        return Refusal(3,
                       tabbed ? QStringLiteral("Start Year must be before End Year!")
                              : QStringLiteral("Start year must be before End year!"),
                       WorkHeaderBox::YrStart);
    if (!published.isEmpty() && !start.isEmpty() && YearNumber(published) < YearNumber(start))
        return Refusal(4,
                       tabbed ? QStringLiteral("Start Year cannot be after Published Year!")
                              : QStringLiteral("Start year cannot be after Published year!"),
                       WorkHeaderBox::YrStart);
    // A save can be reached without the boxes' key rules ever seeing a pasted text, so what
    // they refuse is refused here too.
    const std::array<std::pair<const QString*, WorkHeaderBox>, 6> texts{{
        {&b.Composer, WorkHeaderBox::Composer},
        {&b.Title, WorkHeaderBox::Title},
        {&b.SubTitle, WorkHeaderBox::SubTitle},
        {&b.Identifier, WorkHeaderBox::Identifier},
        {&b.Genre, WorkHeaderBox::Genre},
        {&b.Key, WorkHeaderBox::Key},
    }};
    for (const auto& [text, box] : texts)
        if (HoldsRefusedCharacter(text->trimmed()))
            return Refusal(5, QStringLiteral("Invalid character"), box, true);
    const std::array<std::pair<const QString*, WorkHeaderBox>, 3> years{{
        {&start, WorkHeaderBox::YrStart},
        {&end, WorkHeaderBox::YrEnd},
        {&published, WorkHeaderBox::YrPublished},
    }};
    for (const auto& [text, box] : years)
        if (!AllDigits(*text) || text->size() > 4)
            return Refusal(5, QStringLiteral("Invalid character"), box, true);
    return std::nullopt;
}

WorkHeaderBoxes TrimmedWorkBoxes(const WorkHeaderBoxes& b) {
    return WorkHeaderBoxes{b.Composer.trimmed(),   b.Title.trimmed(), b.SubTitle.trimmed(),
                           b.Identifier.trimmed(), b.Genre.trimmed(), b.Key.trimmed(),
                           b.YrStart.trimmed(),    b.YrEnd.trimmed(), b.YrPublished.trimmed()};
}

void WriteWorkFields(vdb::Recordset& works, const WorkHeaderBoxes& t) {
    works.setField(QStringLiteral("Composer"), t.Composer);
    works.setField(QStringLiteral("Title"), t.Title);
    works.setField(QStringLiteral("Sub-title"), t.SubTitle);
    works.setField(QStringLiteral("Identifier"), t.Identifier);
    works.setField(QStringLiteral("Genre"), t.Genre);
    works.setField(QStringLiteral("Key"), t.Key);
    works.setField(QStringLiteral("ComposeStart"), YearValue(t.YrStart));
    works.setField(QStringLiteral("ComposeEnd"), YearValue(t.YrEnd));
    works.setField(QStringLiteral("PublishedYear"), YearValue(t.YrPublished));
}

void RenameWorkInRecordings(const WorkKey& from, const WorkKey& to) {
    // The recording tables name the work as Composer, Title.
    RekeyWorkRows(kRecordingTables, QStringLiteral("Title"), from, to);
}

void RekeyWorkChildren(const WorkKey& from, const WorkKey& to) {
    // Each row keeps its own Sequence, note title or instrument and role, so within the new
    // key the rows are as distinct as they were; only a row already under the new key (one a
    // deleted work of that key left behind) can collide, and then the save fails whole.
    RekeyWorkRows(kWorkChildTables, QStringLiteral("WorkTitle"), from, to);
}

WorkSaveResult SaveWorkHeader(const WorkSaveInput& in) {
    WorkSaveResult result;
    if (const std::optional<WorkHeaderRefusal> refused = CheckWorkHeader(in.kind, in.boxes)) {
        result.outcome = WorkSaveResult::Outcome::Refused;
        result.refusal = *refused;
        return result;
    }
    result.trimmed = TrimmedWorkBoxes(in.boxes);
    const bool edit = in.state == WorkSaveState::Edit;
    WorkKey newKey;
    bool rename = false;
    try {
        // A listed composer typed in another case or accents is stored as Composers spells
        // it, so the work's rows never disagree with the composer they name.
        result.trimmed.Composer = ListedComposerSpelling(result.trimmed.Composer);
        newKey = WorkKey{result.trimmed.Composer, result.trimmed.Title};
        rename = edit && IsWorkRename(in.stored, newKey);
        vdb::ScopedTransaction tx(g_db);
        vdb::Recordset& works = g_tblWorks;
        works.setIndex(kPrimaryKey);
        if (edit) {
            // The recordings first, so a later failure of any step takes them back with it.
            if (rename)
                RenameWorkInRecordings(in.stored, newKey);
            SeekRowOrFail(works, {in.stored.Composer, in.stored.Title});
            works.edit();
            WriteWorkFields(works, result.trimmed);
            works.update();
            if (in.scoreReplaced == -1) {
                DeleteRowsWhere(g_db, QStringLiteral("WorkScore"), kOfWork,
                                {in.stored.Composer, in.stored.Title});
                AddScoreRows(newKey, in.score);
            }
            if (rename)
                RekeyWorkChildren(in.stored, newKey);
        } else {
            works.addNew();
            WriteWorkFields(works, result.trimmed);
            works.update();
            AddScoreRows(newKey, in.score);
        }
        tx.commit();
    } catch (const vdb::Error& e) {
        // The rollback has dropped the row's pending edit with everything written.
        result.errorNumber = e.number();
        result.description = e.description();
        result.outcome = e.number() == vdb::ErrDuplicateKey ? WorkSaveResult::Outcome::Duplicate
                                                            : WorkSaveResult::Outcome::Failed;
        return result;
    }
    if (rename || !edit)
        TableChangeStamps.Works = StampNow();
    result.outcome = WorkSaveResult::Outcome::Saved;
    result.renamed = rename;
    result.savedKey = newKey;
    return result;
}

QString WorkDuplicateKeyText(WorkWindowKind kind) {
    return (kind == WorkWindowKind::Tabbed
                ? QStringLiteral("Duplicate key for Composition record: Save not allowed. ")
                : QStringLiteral("Duplicate key for work record: Save not allowed. ")) +
           g_sLF + QStringLiteral("Change Title or cancel.");
}

QString GenreAddQuestion(const QString& genre) {
    return QStringLiteral("No matching Genre. Add ") + genre + QStringLiteral(" to Genres Table?");
}
