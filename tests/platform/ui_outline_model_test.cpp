// The outline rows: sub-rows, paths, the highlight through inserts and removals, capacity.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/OutlineModel.h"

namespace {

using ui::OutlineModel;

// Builds an outline from (text, level) pairs.
void fill(OutlineModel& m, const std::vector<std::pair<const char*, int>>& rows) {
    for (const auto& [text, level] : rows)
        m.addItem(QString::fromUtf8(text), level);
}

std::string dump(const OutlineModel& m) {
    std::string s;
    for (int i = 0; i < m.count(); ++i)
        s += std::to_string(m.indent(i)) + m.text(i).toStdString() + " ";
    return s;
}

// A small tree: A{B{C},D}, E{F}
class Tree : public ::testing::Test {
protected:
    void SetUp() override { fill(m, {{"A", 1}, {"B", 2}, {"C", 3}, {"D", 2}, {"E", 1}, {"F", 2}}); }
    OutlineModel m;
};

TEST_F(Tree, SubRowsParentsAndPaths) {
    struct Case {
        int row;
        bool has;
        int last;
        int parent;
        const char* path;
    };
    for (const Case& c : std::vector<Case>{{0, true, 3, -1, "A"},
                                           {1, true, 2, 0, "A|B"},
                                           {2, false, 2, 1, "A|B|C"},
                                           {3, false, 3, 0, "A|D"},
                                           {4, true, 5, -1, "E"},
                                           {5, false, 5, 4, "E|F"}}) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(m.hasSubItems(c.row), c.has);
        EXPECT_EQ(m.lastSubItem(c.row), c.last);
        EXPECT_EQ(m.parent(c.row), c.parent);
        EXPECT_EQ(m.fullPath(c.row, QStringLiteral("|")), QString::fromUtf8(c.path));
    }
    m.setPathSeparator(QStringLiteral("/"));
    EXPECT_EQ(m.fullPath(2), QStringLiteral("A/B/C"));
    // A row whose text holds the separator is still one row: the path does not split it.
    m.setText(1, QStringLiteral("x/y"));
    EXPECT_EQ(m.fullPath(2), QStringLiteral("A/x/y/C"));
    EXPECT_EQ(m.text(1), QStringLiteral("x/y"));
    EXPECT_EQ(m.fullPath(6), QString());
    EXPECT_EQ(m.text(-1), QString());
    EXPECT_EQ(m.indent(6), 0);
}

TEST_F(Tree, RemoveTakesSubRowsAndMovesTheHighlight) {
    struct Case {
        int highlighted;
        int removed;
        int gone;
        const char* left;
        int highlightAfter;
    };
    for (const Case& c : std::vector<Case>{
             {2, 1, 2, "1A 2D 1E 2F ", 1},      // highlighted sub-row went: D takes its place
             {1, 1, 2, "1A 2D 1E 2F ", 1},      // the highlighted row itself went
             {5, 1, 2, "1A 2D 1E 2F ", 3},      // a row below follows
             {0, 4, 2, "1A 2B 3C 2D ", 0},      // a row above stays
             {5, 4, 2, "1A 2B 3C 2D ", 3},      // the last rows went: the last row left
             {-1, 2, 1, "1A 2B 2D 1E 2F ", -1}, // nothing highlighted stays so
             {3, 0, 4, "1E 2F ", 0},
         }) {
        SCOPED_TRACE(c.removed);
        OutlineModel t;
        fill(t, {{"A", 1}, {"B", 2}, {"C", 3}, {"D", 2}, {"E", 1}, {"F", 2}});
        t.setListIndex(c.highlighted);
        EXPECT_EQ(t.removeItem(c.removed), c.gone);
        EXPECT_EQ(dump(t), c.left);
        EXPECT_EQ(t.listIndex(), c.highlightAfter);
    }
    m.setListIndex(4);
    m.removeItem(0);
    m.removeItem(0);
    EXPECT_EQ(m.count(), 0);
    EXPECT_EQ(m.listIndex(), -1);
    EXPECT_EQ(m.removeItem(0), 0);
}

TEST_F(Tree, InsertKeepsTheHighlightOnItsRow) {
    m.setListIndex(3);
    EXPECT_EQ(m.addItem(QStringLiteral("new"), 2, 3), 3);
    EXPECT_EQ(m.listIndex(), 4);
    EXPECT_EQ(m.text(4), QStringLiteral("D"));
    EXPECT_EQ(m.addItem(QStringLiteral("after"), 1, 5), 5);
    EXPECT_EQ(m.listIndex(), 4);
    EXPECT_EQ(m.addItem(QStringLiteral("end"), 1, 99), 8);
    EXPECT_EQ(m.text(8), QStringLiteral("end"));
    EXPECT_EQ(m.addItem(QStringLiteral("top"), 0, 0), 0); // a level below 1 is taken as 1
    EXPECT_EQ(m.indent(0), 1);
    EXPECT_EQ(m.listIndex(), 5);
    m.setListIndex(99);
    EXPECT_EQ(m.listIndex(), -1);
}

TEST_F(Tree, ExpandedStateDecidesVisibility) {
    EXPECT_FALSE(m.expanded(0)); // new rows are collapsed
    EXPECT_TRUE(m.isVisible(0));
    EXPECT_FALSE(m.isVisible(1));
    m.expand(0);
    EXPECT_TRUE(m.isVisible(1));
    EXPECT_TRUE(m.isVisible(3));
    EXPECT_FALSE(m.isVisible(2)); // B is still collapsed
    m.expand(1);
    EXPECT_TRUE(m.isVisible(2));
    m.setExpanded(0, false);
    EXPECT_FALSE(m.isVisible(2));
    EXPECT_TRUE(m.isVisible(4));
}

TEST(OutlineModel, KeysTravelWithTheirRows) {
    OutlineModel m;
    m.addItem(QStringLiteral("one"), 1, -1, 1);
    m.addItem(QStringLiteral("three"), 1, -1, QStringLiteral("k3"));
    m.addItem(QStringLiteral("two"), 2, 1, 2);
    EXPECT_EQ(std::any_cast<int>(m.key(0)), 1);
    EXPECT_EQ(std::any_cast<int>(m.key(1)), 2);
    EXPECT_EQ(std::any_cast<QString>(m.key(2)), QStringLiteral("k3"));
    m.removeItem(0); // takes "two" with it, as its sub-row
    EXPECT_EQ(std::any_cast<QString>(m.key(0)), QStringLiteral("k3"));
    EXPECT_FALSE(m.key(5).has_value());
    m.setKey(0, 7);
    EXPECT_EQ(std::any_cast<int>(m.key(0)), 7);
}

TEST(OutlineModel, CapacityRefusesTheRowBeyondIt) {
    OutlineModel m;
    m.setCapacity(2);
    EXPECT_EQ(m.addItem(QStringLiteral("a")), 0);
    EXPECT_EQ(m.addItem(QStringLiteral("b")), 1);
    EXPECT_EQ(m.addItem(QStringLiteral("c"), 1, 0), -1);
    EXPECT_EQ(m.count(), 2);
    EXPECT_EQ(m.text(0), QStringLiteral("a"));
}

// A control showing the model must hear of every change after it is made.
TEST(OutlineModel, ObserverHearsEachChange) {
    OutlineModel m;
    std::vector<std::string> heard;
    m.setObserver([&](const OutlineModel::Change& c) {
        heard.push_back(std::to_string(c.kind) + ":" + std::to_string(c.first) + "," +
                        std::to_string(c.count) + "/" + std::to_string(m.count()));
    });
    m.addItem(QStringLiteral("a"));
    m.addItem(QStringLiteral("b"), 2);
    m.setListIndex(1);
    m.setText(1, QStringLiteral("B"));
    m.expand(0);
    m.expand(0); // no change, nothing heard
    m.removeItem(0);
    m.clear();
    EXPECT_EQ(heard, (std::vector<std::string>{"1:0,1/1", "1:1,1/2", "4:1,0/2", "3:1,1/2",
                                               "5:0,1/2", "2:0,2/0", "4:-1,0/0", "0:0,0/0"}));
    m.addItem(QStringLiteral("c"));
    m.addItem(QStringLiteral("c.1"), 2);
    heard.clear();
    // Every group unfolded at once is heard as one reset.
    m.setAllExpanded(true);
    EXPECT_TRUE(m.expanded(0));
    EXPECT_EQ(heard, (std::vector<std::string>{"0:0,0/2"}));
}

// A batch holds every change from the observer and tells one Reset at its outermost end, or
// nothing when nothing changed; after it the observer hears each change again.
TEST(OutlineModel, ABatchTellsOneResetAtItsEnd) {
    OutlineModel m;
    std::vector<std::string> heard;
    m.setObserver([&](const OutlineModel::Change& c) {
        heard.push_back(std::to_string(c.kind) + "/" + std::to_string(m.count()));
    });
    {
        OutlineModel::Batch outer(m);
        m.addItem(QStringLiteral("a"));
        {
            OutlineModel::Batch inner(m);
            m.addItem(QStringLiteral("b"), 2);
            m.expand(0);
        }
        EXPECT_TRUE(heard.empty());
        m.setListIndex(1);
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"0/2"}));
    { OutlineModel::Batch idle(m); }
    m.setText(0, QStringLiteral("A"));
    EXPECT_EQ(heard, (std::vector<std::string>{"0/2", "3/2"}));
    EXPECT_EQ(m.listIndex(), 1);
    EXPECT_TRUE(m.expanded(0));
}

} // namespace
