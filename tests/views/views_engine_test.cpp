// How a build ends: an error keeps the rows so far, and "no current record" on an empty
// catalogue is told apart.

#include "views_catalogue.h"

namespace views_test {

namespace {

using views::ViewBuildOutcome;

class ViewsEngineErrors : public ViewsCatalogue {};

// A read that fails part-way stops the build with its error; the rows read before it stay,
// the counts stay empty and no More is offered.
TEST_F(ViewsEngineErrors, AReadErrorStopsTheBuildKeepingItsRows) {
    build("Composer", "Bach", "Work-Recording-Artist");
    const QStringList full = lines(outline);
    vdb::failNthRead(6, vdb::ErrEngine);
    const views::ViewBuildResult r = build("Composer", "Bach", "Work-Recording-Artist");
    EXPECT_EQ(r.outcome, ViewBuildOutcome::Failed);
    EXPECT_EQ(r.errorNumber, int(vdb::ErrEngine));
    EXPECT_FALSE(r.errorDescription.isEmpty());
    EXPECT_GT(outline.count(), 0);
    EXPECT_LT(outline.count(), full.size());
    EXPECT_EQ(lines(outline), full.mid(0, outline.count()));
    EXPECT_TRUE(engine.countsText().isEmpty());
    EXPECT_FALSE(engine.moreOffered());
}

// A failure in More's part leaves no More behind: the next More starts the view again.
TEST_F(ViewsEngineErrors, AFailedPartEndsMore) {
    outline.setCapacity(3);
    ASSERT_EQ(build("Composer", "Bach", "Work").outcome, ViewBuildOutcome::Partial);
    vdb::failNthRead(1, vdb::ErrEngine);
    EXPECT_EQ(build("Composer", "Bach", "Work", true).outcome, ViewBuildOutcome::Failed);
    EXPECT_FALSE(engine.moreOffered());
    build("Composer", "Bach", "Work", true);
    EXPECT_EQ(lines(outline).value(0), QStringLiteral("1:Cantata BWV 140"));
}

// "No current record": quiet with no composers, the view as it stands with no works, and
// the error box otherwise.
TEST_F(ViewsEngineErrors, NoCurrentRecordDependsOnWhatIsEmpty) {
    const struct {
        const char* emptied;
        ViewBuildOutcome outcome;
        int error;
    } cases[] = {
        {nullptr, ViewBuildOutcome::Failed, vdb::ErrNoCurrentRecord},
        {"Works", ViewBuildOutcome::Complete, 0},
        {"Composers", ViewBuildOutcome::StoppedQuietly, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.emptied ? c.emptied : "nothing");
        if (c.emptied)
            db.execute(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(c.emptied)));
        vdb::failNthRead(1, vdb::ErrNoCurrentRecord);
        const views::ViewBuildResult r = build("Label", "DG", "Recording-Artist");
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.errorNumber, c.error);
        EXPECT_TRUE(engine.countsText().isEmpty());
    }
}

// With the Works table empty a Composer view is simply empty.
TEST_F(ViewsEngineErrors, EmptyWorksGiveAnEmptyView) {
    db.execute(QStringLiteral("DELETE FROM Works"));
    EXPECT_EQ(build("Composer", "Bach", "Work").outcome, ViewBuildOutcome::Complete);
    EXPECT_EQ(outline.count(), 0);
    EXPECT_EQ(engine.countsText(), QStringLiteral("0 Works"));
}

} // namespace

} // namespace views_test
