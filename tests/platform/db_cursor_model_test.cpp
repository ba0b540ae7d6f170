// The table cursor against a plain model of its rules, over random moves, seeks and
// writes on a secondary index with Null keys, case variants and accented names.
#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <vector>

#include "support/CatalogueFixture.h"

using namespace vdb;

namespace {

// One Works row as idxComposerGenre orders it: Composer, Genre (Null first), Title.
// Every Title is unique, so the model's order is total.
struct ModelRow {
    QString composer;
    std::optional<QString> genre;
    QString title;
};

int compareGenre(const std::optional<QString>& a, const std::optional<QString>& b) {
    if (!a || !b)
        return int(bool(a)) - int(bool(b));
    return compareText(*a, *b);
}

int compareRows(const ModelRow& a, const ModelRow& b) {
    if (int c = compareText(a.composer, b.composer))
        return c;
    if (int c = compareGenre(a.genre, b.genre))
        return c;
    return compareText(a.title, b.title);
}

class DbCursorModel : public vtest::CatalogueFixture {};

// A batch kept after a write, or a key taken from a stale row, once let a walk skip or
// revisit rows; the model tells where every move, seek and write must leave the cursor.
TEST_F(DbCursorModel, RandomMovesSeeksAndWritesLandWhereTheRulesSay) {
    const QStringList composers = {"Bach", "bach", "Dvořák", "DVORAK", "Haydn", "Élgar", "Elgar"};
    const QStringList genres = {"Mass", "aria", "Ária", "Sonata"};
    std::mt19937 rng(7);
    int serial = 0;
    auto randomRow = [&] {
        ModelRow r;
        r.composer = composers[int(rng() % composers.size())];
        if (rng() % 3)
            r.genre = genres[int(rng() % genres.size())];
        r.title = QStringLiteral("T%1").arg(++serial, 5, 10, QChar(u'0'));
        return r;
    };

    std::vector<ModelRow> model;
    Recordset rs = db.openTable("Works");
    auto add = [&](const ModelRow& r) {
        rs.addNew();
        rs.setField("Composer", r.composer);
        rs.setField("Title", r.title);
        if (r.genre)
            rs.setField("Genre", *r.genre);
        rs.update();
        model.push_back(r);
    };
    for (int i = 0; i < 12; ++i)
        add(randomRow());
    auto ordered = [&] {
        std::vector<ModelRow> m = model;
        std::sort(m.begin(), m.end(),
                  [](const ModelRow& a, const ModelRow& b) { return compareRows(a, b) < 0; });
        return m;
    };

    // Gap: the current row was deleted; moves start from its key.
    enum class State { OnRow, Gap, Bof, Eof };
    rs.setIndex("idxComposerGenre"); // the first row becomes current
    State state = State::OnRow;
    ModelRow at = ordered().front();

    for (int step = 0; step < 1500; ++step) {
        SCOPED_TRACE(step);
        const std::vector<ModelRow> rows = ordered();
        // Mostly walks forward over a small table, with writes in between, so that writes
        // often meet the rows a walk has already fetched.
        static const int kinds[14] = {0, 0, 0, 0, 0, 3, 4, 5, 5, 6, 6, 8, 8, 8};
        switch (kinds[rng() % 14]) {
        case 0:
        case 1:
        case 2: { // MoveNext
            if (state == State::Eof) {
                EXPECT_THROW(rs.moveNext(), Error);
                break;
            }
            rs.moveNext();
            const auto it = std::find_if(rows.begin(), rows.end(), [&](const ModelRow& r) {
                return state == State::Bof || compareRows(r, at) > 0;
            });
            state = it == rows.end() ? State::Eof : State::OnRow;
            if (it != rows.end())
                at = *it;
            break;
        }
        case 3: { // MovePrevious
            if (state == State::Bof) {
                EXPECT_THROW(rs.movePrevious(), Error);
                break;
            }
            rs.movePrevious();
            const auto it = std::find_if(rows.rbegin(), rows.rend(), [&](const ModelRow& r) {
                return state == State::Eof || compareRows(r, at) < 0;
            });
            state = it == rows.rend() ? State::Bof : State::OnRow;
            if (it != rows.rend())
                at = *it;
            break;
        }
        case 4: { // Seek with each comparison, on one or two leading fields
            ModelRow probe = randomRow();
            const bool twoFields = rng() % 2;
            static const char* const ops[] = {"=", ">=", ">", "<="};
            const int op = int(rng() % 4);
            QList<Value> values{probe.composer};
            if (twoFields)
                values << (probe.genre ? Value(*probe.genre) : Value());
            rs.seek(ops[op], values);
            auto against = [&](const ModelRow& r) {
                const int c = compareText(r.composer, probe.composer);
                return c || !twoFields ? c : compareGenre(r.genre, probe.genre);
            };
            std::optional<ModelRow> found;
            if (op == 3) {
                for (auto it = rows.rbegin(); it != rows.rend() && !found; ++it)
                    if (against(*it) <= 0)
                        found = *it;
            } else {
                for (const ModelRow& r : rows) {
                    const int c = against(r);
                    if ((op == 0 && c == 0) || (op == 1 && c >= 0) || (op == 2 && c > 0)) {
                        found = r;
                        break;
                    }
                }
            }
            EXPECT_EQ(rs.noMatch(), !found.has_value()) << ops[op];
            state = found ? State::OnRow : (op == 3 ? State::Bof : State::Eof);
            if (found)
                at = *found;
            break;
        }
        case 5: // Delete
            if (state != State::OnRow)
                break;
            rs.deleteRecord();
            std::erase_if(model, [&](const ModelRow& r) { return r.title == at.title; });
            state = State::Gap;
            break;
        case 6:
        case 7: { // An Update that moves the row in the index: it stays current there
            if (state != State::OnRow)
                break;
            ModelRow moved = randomRow();
            moved.title = at.title;
            rs.edit();
            rs.setField("Composer", moved.composer);
            rs.setField("Genre", moved.genre ? Value(*moved.genre) : Value());
            rs.update();
            for (ModelRow& r : model)
                if (r.title == at.title)
                    r = moved;
            at = moved;
            break;
        }
        default: // AddNew+Update keeps the position
            add(randomRow());
            break;
        }
        switch (state) {
        case State::OnRow:
            ASSERT_TRUE(rs.hasCurrent());
            ASSERT_EQ(rs["Title"].toString(), at.title);
            break;
        case State::Gap:
            ASSERT_FALSE(rs.hasCurrent());
            break;
        case State::Bof:
            ASSERT_TRUE(rs.bof());
            break;
        case State::Eof:
            ASSERT_TRUE(rs.eof());
            break;
        }
    }
}

} // namespace
