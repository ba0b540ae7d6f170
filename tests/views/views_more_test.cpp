// A view larger than the outline, shown in parts through More: every part ends where the
// outline did, the next starts where it left off, and together they give the whole view.

#include "views/ViewPairs.h"
#include "views_catalogue.h"

namespace views_test {

namespace {

using views::ViewBuildOutcome;

struct Part {
    QStringList rows;
    QString counts;
    ViewBuildOutcome outcome;
};

class ViewsMore : public ViewsCatalogue {
protected:
    // The parts of one view at a capacity, up to a sane bound on their number.
    std::vector<Part> parts(const QString& category, const QString& item, const QString& path,
                            int capacity) {
        std::vector<Part> out;
        outline.setCapacity(capacity);
        views::ViewBuildResult r = build(category, item, path);
        for (;;) {
            out.push_back({lines(outline), engine.countsText(), r.outcome});
            checkMapMatchesRows();
            if (r.outcome != ViewBuildOutcome::Partial || out.size() > 200)
                break;
            r = build(category, item, path, true);
        }
        outline.setCapacity(views::ViewsOutline::kDefaultCapacity);
        return out;
    }

    // Every map entry starts on the recording row it was made for.
    void checkMapMatchesRows() {
        for (const views::RecordingRowEntry& e : engine.recordingRowMap().entries()) {
            ASSERT_LT(e.FirstRow, outline.count());
            const views::ViewRowKeys k = outline.keys(e.FirstRow);
            EXPECT_EQ(k.kind, views::ViewRowKind::Recording);
            EXPECT_EQ(k.label, e.Label);
            EXPECT_EQ(k.id, e.ID);
            EXPECT_LE(e.FirstRow, e.LastRow);
        }
    }

    // The rows above full[at] that hold it: its parent, the parent's parent, ...
    static QStringList ancestors(const QStringList& full, int at) {
        QStringList chain;
        int indent = full[at].section(u':', 0, 0).toInt();
        for (int i = at - 1; i >= 0 && indent > 1; --i) {
            const int d = full[i].section(u':', 0, 0).toInt();
            if (d < indent) {
                chain.prepend(full[i]);
                indent = d;
            }
        }
        return chain;
    }

    static int depth(const QStringList& rows) {
        int d = 1;
        for (const QString& r : rows)
            d = std::max(d, r.section(u':', 0, 0).toInt());
        return d;
    }
};

// Every view of the catalogue, walked through More at every capacity from its depth plus one
// to 20, shows each row once, in order, each later part beginning with the ancestors of its
// first new row; only the last part has counts, and they are the whole view's.
TEST_F(ViewsMore, PartsTogetherGiveTheWholeView) {
    const QStringList items[] = {{"Anna"}, {"Bach", "Mozart"}, {"Mass"}, {"Violin"}, {"DG"}};
    const QStringList categories = {"Artist", "Composer", "Genre", "Instrument", "Label"};
    for (const views::ViewPair& p : views::AllViewPairs()) {
        for (const QString& item : items[categories.indexOf(p.category)]) {
            build(p.category, item, p.path);
            const QStringList full = lines(outline);
            const QString fullCounts = engine.countsText();
            for (int capacity = depth(full) + 1; capacity <= 20; ++capacity) {
                SCOPED_TRACE(QStringLiteral("%1\\%2 of %3 at %4")
                                 .arg(p.category, p.path, item)
                                 .arg(capacity)
                                 .toStdString());
                const std::vector<Part> shown = parts(p.category, item, p.path, capacity);
                int at = 0;
                for (size_t n = 0; n < shown.size(); ++n) {
                    const Part& part = shown[n];
                    EXPECT_LE(part.rows.size(), capacity);
                    const bool last = n + 1 == shown.size();
                    EXPECT_EQ(part.outcome,
                              last ? ViewBuildOutcome::Complete : ViewBuildOutcome::Partial);
                    EXPECT_EQ(part.counts, last ? fullCounts : QString());
                    if (at >= full.size()) {
                        EXPECT_TRUE(part.rows.isEmpty());
                        continue;
                    }
                    const QStringList again = n == 0 ? QStringList() : ancestors(full, at);
                    ASSERT_GE(part.rows.size(), again.size() + (last ? 0 : 1));
                    EXPECT_EQ(part.rows.mid(0, again.size()), again);
                    const QStringList fresh = part.rows.mid(again.size());
                    EXPECT_EQ(fresh, full.mid(at, fresh.size()));
                    at += int(fresh.size());
                }
                EXPECT_EQ(at, full.size());
            }
        }
    }
}

// The last group goes when the outline is full, even when the row that did not fit was the
// next top-level row; More shows it again first.
TEST_F(ViewsMore, TheLastGroupIsDroppedAndShownAgain) {
    const std::vector<Part> shown = parts("Composer", "Bach", "Work", 3);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].rows, (QStringList{"1:Cantata BWV 140", "1:Mass in B minor \\ BWV 232"}));
    EXPECT_EQ(shown[1].rows, (QStringList{"1:Partita 2", "1:Suite 1", "1:Toccata \\ BWV 565"}));
    EXPECT_EQ(shown[1].counts, QStringLiteral("5 Works"));
}

// A group larger than the outline is shown cut, and the next part goes on inside it after its
// work row again; the movements below come once each.
TEST_F(ViewsMore, AGroupLargerThanTheOutlineGoesOnInsideIt) {
    const std::vector<Part> shown = parts("Composer", "Bach", "Work-Movements", 4);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].rows, (QStringList{"1:Cantata BWV 140"}));
    EXPECT_EQ(shown[1].rows, (QStringList{"1:Mass in B minor \\ BWV 232", "2:I Kyrie",
                                          "3:a Kyrie eleison \\ Chorus", "4: Christe"}));
    EXPECT_EQ(shown[2].rows,
              (QStringList{"1:Mass in B minor \\ BWV 232", "2:II Gloria", "1:Partita 2"}));
    EXPECT_EQ(shown[3].rows, (QStringList{"1:Suite 1", "1:Toccata \\ BWV 565"}));
    EXPECT_EQ(shown[3].counts, QStringLiteral("5 Works, 4 Movements"));
}

// The groups of works without a genre or key have a place in the view's order too: More
// after them goes on, it does not start the view again.
TEST_F(ViewsMore, TheUngivenGroupsResumeWhereTheyEnded) {
    for (const char* path : {"Genre-Work", "Key-Work"}) {
        SCOPED_TRACE(path);
        const std::vector<Part> shown = parts("Composer", "Bach", path, 3);
        ASSERT_GE(shown.size(), 2u);
        EXPECT_EQ(shown[0].rows.value(0).section(u':', 1),
                  QString(path[0] == 'G' ? views::kNoGenreText : views::kNotSpecifiedText));
        EXPECT_NE(shown[1].rows.value(0), shown[0].rows.value(0));
        EXPECT_EQ(shown.back().outcome, ViewBuildOutcome::Complete);
    }
}

// After a partial view, any build but More starts the view from its first group.
TEST_F(ViewsMore, OnlyMoreGoesOn) {
    outline.setCapacity(3);
    EXPECT_EQ(build("Composer", "Bach", "Work").outcome, ViewBuildOutcome::Partial);
    EXPECT_TRUE(engine.moreOffered());
    EXPECT_EQ(build("Composer", "Bach", "Work").outcome, ViewBuildOutcome::Partial);
    EXPECT_EQ(lines(outline).value(0), QStringLiteral("1:Cantata BWV 140"));
    build("Composer", "Mozart", "Work");
    EXPECT_FALSE(engine.moreOffered());
    EXPECT_EQ(lines(outline), (QStringList{"1:Requiem \\ K. 626", "1:Sonata"}));
    // More in another view than the partial one starts that view afresh.
    outline.setCapacity(3);
    ASSERT_EQ(build("Composer", "Bach", "Work").outcome, ViewBuildOutcome::Partial);
    build("Composer", "Mozart", "Work", true);
    EXPECT_EQ(lines(outline), (QStringList{"1:Requiem \\ K. 626", "1:Sonata"}));
    // More with nothing left to show starts afresh as well.
    build("Composer", "Mozart", "Work", true);
    EXPECT_EQ(lines(outline), (QStringList{"1:Requiem \\ K. 626", "1:Sonata"}));
}

// An outline too small for a row below its ancestors says so instead of offering More forever.
TEST_F(ViewsMore, AnOutlineTooSmallForOneRowFails) {
    outline.setCapacity(2);
    EXPECT_EQ(build("Composer", "Bach", "Work-Movements").outcome, ViewBuildOutcome::Partial);
    views::ViewBuildResult r = build("Composer", "Bach", "Work-Movements", true);
    while (r.outcome == ViewBuildOutcome::Partial)
        r = build("Composer", "Bach", "Work-Movements", true);
    EXPECT_EQ(r.outcome, ViewBuildOutcome::Failed);
    EXPECT_FALSE(engine.moreOffered());
}

} // namespace

} // namespace views_test
