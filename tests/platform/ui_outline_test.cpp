// The outline control follows its row model: the lines it lists are the shown rows, indented
// by level and marked by whether they fold, through adds, removals, changes and folding, and
// the user's pick and fold come back as its events.
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

#include "platform/ui/Outline.h"

namespace {

// What the control should list: every shown row, as a rebuild from scratch draws it.
QStringList expectedLines(const ui::OutlineModel& m) {
    QStringList lines;
    for (int row = 0; row < m.count(); ++row) {
        if (!m.isVisible(row))
            continue;
        QString mark = QStringLiteral("  ");
        if (m.hasSubItems(row))
            mark = m.expanded(row) ? QStringLiteral("- ") : QStringLiteral("+ ");
        lines << QString(4 * (m.indent(row) - 1), QLatin1Char(' ')) + mark + m.text(row);
    }
    return lines;
}

QStringList shownLines(const ui::Outline& o) {
    QStringList lines;
    for (int i = 0; i < o.count(); ++i)
        lines << o.lineText(i);
    return lines;
}

TEST(OutlineControl, FollowsEveryChangeOfItsRows) {
    ui::OutlineModel m;
    ui::Outline o;
    o.setModel(&m);
    const struct {
        const char* step;
        std::function<void()> change;
    } steps[] = {
        {"append", [&] { m.addItem(QStringLiteral("A"), 1); }},
        {"append child", [&] { m.addItem(QStringLiteral("A.1"), 2); }},
        {"append sibling", [&] { m.addItem(QStringLiteral("B"), 1); }},
        {"expand A", [&] { m.setExpanded(0, true); }},
        {"insert in the middle", [&] { m.addItem(QStringLiteral("A.0"), 2, 1); }},
        {"collapse A", [&] { m.setExpanded(0, false); }},
        {"insert under a folded row", [&] { m.addItem(QStringLiteral("A.2"), 2, 3); }},
        {"expand A again", [&] { m.setExpanded(0, true); }},
        {"indent B", [&] { m.setIndent(4, 2); }},
        {"rename A.1", [&] { m.setText(2, QStringLiteral("A.one")); }},
        {"add a nested row under A.2", [&] { m.addItem(QStringLiteral("A.2.a"), 3, 4); }},
        {"expand A.2 while shown", [&] { m.setExpanded(3, true); }},
        {"collapse A with A.2 open", [&] { m.setExpanded(0, false); }},
        {"expand A: A.2 comes open", [&] { m.setExpanded(0, true); }},
        {"remove A.2.a", [&] { m.removeItem(4); }},
        {"everything open at once", [&] { m.setAllExpanded(true); }},
        {"everything closed at once", [&] { m.setAllExpanded(false); }},
        {"remove A with its rows", [&] { m.removeItem(0); }},
        {"clear", [&] { m.clear(); }},
        {"refill", [&] { m.addItem(QStringLiteral("C"), 1); }},
        {"refill in a batch with more rows",
         [&] {
             ui::OutlineModel::Batch batch(m);
             m.clear();
             for (const char* t : {"D", "D.1", "D.2", "E", "E.1"})
                 m.addItem(QString::fromLatin1(t), t[1] ? 2 : 1);
             m.expand(0);
         }},
        {"refill in a batch with other and fewer rows",
         [&] {
             ui::OutlineModel::Batch batch(m);
             m.clear();
             m.addItem(QStringLiteral("F"), 1);
             m.addItem(QStringLiteral("F.1"), 2);
             m.expand(0);
         }},
        {"a batch that empties it",
         [&] {
             ui::OutlineModel::Batch batch(m);
             m.clear();
         }},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.change();
        EXPECT_EQ(shownLines(o), expectedLines(m));
    }
}

TEST(OutlineControl, PickAndFoldRaiseTheirEvents) {
    ui::OutlineModel m;
    m.addItem(QStringLiteral("A"), 1);
    m.addItem(QStringLiteral("A.1"), 2);
    m.addItem(QStringLiteral("B"), 1);
    m.setExpanded(0, true);
    ui::Outline o;
    o.setModel(&m);
    o.show();
    QSignalSpy clicks(&o, &ui::Outline::click);
    QSignalSpy collapses(&o, &ui::Outline::collapse);
    o.setFocus();
    o.setCurrentLine(2); // the user moves to B
    EXPECT_EQ(m.listIndex(), 2);
    EXPECT_EQ(clicks.count(), 1);
    m.setListIndex(0); // the model's highlight shows without an event
    EXPECT_EQ(o.currentLine(), 0);
    EXPECT_EQ(clicks.count(), 1);
    QTest::keyClick(&o, Qt::Key_Minus);
    ASSERT_EQ(collapses.count(), 1);
    EXPECT_EQ(collapses.at(0).at(0).toInt(), 0);
    EXPECT_FALSE(m.expanded(0));
    EXPECT_EQ(o.count(), 2);
    o.setModel(nullptr);
    EXPECT_EQ(o.count(), 0);
}

// The "+" / "-" marker is a target of its own: a click on it folds or unfolds that group
// only (it used to do nothing); a double-click on a row folds it unless its handler used
// the double-click, so an opened row is not also folded.
TEST(OutlineControl, MarkerClickFoldsAndATakenDoubleClickDoesNot) {
    ui::OutlineModel m;
    m.addItem(QStringLiteral("A"), 1);
    m.addItem(QStringLiteral("A.1"), 2);
    m.addItem(QStringLiteral("A.1.a"), 3);
    m.addItem(QStringLiteral("B"), 1);
    ui::Outline o;
    o.setModel(&m);
    o.resize(300, 200);
    o.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&o));
    QSignalSpy expands(&o, &ui::Outline::expand);
    const auto clickAt = [&](QPoint at) {
        QTest::mouseClick(o.viewport(), Qt::LeftButton, {}, at);
    };
    const QRect marker = o.markerRect(0);
    ASSERT_FALSE(marker.isEmpty());
    clickAt(marker.center());
    EXPECT_TRUE(m.expanded(0));
    EXPECT_EQ(expands.count(), 1);
    EXPECT_EQ(o.count(), 3);
    // The sub-group's marker stands further in; a click on its text only picks it.
    const QRect inner = o.markerRect(1);
    EXPECT_GT(inner.left(), marker.right());
    clickAt(QPoint(inner.right() + 20, inner.center().y()));
    EXPECT_EQ(m.listIndex(), 1);
    EXPECT_FALSE(m.expanded(1));
    clickAt(inner.center());
    EXPECT_TRUE(m.expanded(1));
    EXPECT_TRUE(o.markerRect(3).isEmpty()); // B, with no sub-rows, has no marker
    clickAt(o.markerRect(0).center());
    EXPECT_FALSE(m.expanded(0));
    EXPECT_EQ(o.count(), 2);
    // Double-clicks on A's text: unfolded when not taken, kept as it was when taken.
    const QPoint text(o.lineRect(0).right() - 5, o.lineRect(0).center().y());
    QTest::mouseDClick(o.viewport(), Qt::LeftButton, {}, text);
    EXPECT_TRUE(m.expanded(0));
    QObject::connect(&o, &ui::Outline::dblClick, &o, [&] { o.takeDoubleClick(); });
    QTest::mouseDClick(o.viewport(), Qt::LeftButton, {}, text);
    EXPECT_TRUE(m.expanded(0));
}

// Every line takes one line's size (Qt takes the last's); a line wider than the view, wherever it
// is and however it came (added, renamed, refilled, shown by unfolding, in letters the font kerns
// or in another script, or made wider by a larger font), still brings a sideways scroll bar that
// reaches its end.
TEST(OutlineControl, AWideLineAnywhereScrollsSideways) {
    ui::OutlineModel m;
    ui::Outline o;
    o.setModel(&m);
    o.resize(200, 150);
    o.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&o));
    const QString wide =
        QStringLiteral("Symphony No. 9 in D minor, Op. 125, with the final chorus");
    const auto reach = [&] {
        QCoreApplication::processEvents();
        return o.horizontalScrollBar()->maximum() + o.viewport()->width();
    };
    const auto widestLine = [&] {
        int widest = 0;
        for (int i = 0; i < o.count(); ++i)
            widest = std::max(widest, o.fontMetrics().horizontalAdvance(o.lineText(i)));
        return widest;
    };
    m.addItem(QStringLiteral("A"), 1);
    m.addItem(QStringLiteral("B"), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(o.horizontalScrollBar()->maximum(), 0) << "short lines need no scrolling";
    const struct {
        const char* step;
        std::function<void()> change;
    } steps[] = {
        {"added below the first", [&] { m.addItem(wide, 1); }},
        {"a short line renamed wide", [&] { m.setText(1, wide + wide); }},
        {"refilled",
         [&] {
             ui::OutlineModel::Batch batch(m);
             m.clear();
             m.addItem(QStringLiteral("A"), 1);
             for (int i = 0; i < 50; ++i)
                 m.addItem(QStringLiteral("B%1").arg(i), 1);
             m.addItem(wide + QStringLiteral(" again"), 1);
         }},
        {"a folded deep line shown",
         [&] {
             m.clear();
             m.addItem(QStringLiteral("A"), 1);
             m.addItem(QStringLiteral("A.1"), 2);
             m.addItem(wide + wide + wide, 3);
             m.setAllExpanded(true);
             m.setAllExpanded(true, 2);
         }},
        {"letters the font kerns",
         [&] {
             m.clear();
             m.addItem(QStringLiteral("A"), 1);
             m.addItem(QStringLiteral("AVA WAVE To Yvonne, Tywa LTAVAY ").repeated(3), 1);
             m.addItem(QStringLiteral("B"), 1);
         }},
        {"another script",
         [&] {
             m.clear();
             m.addItem(QStringLiteral("A"), 1);
             m.addItem(QString::fromUtf16(u"\u0428\u043e\u0441\u0442\u0430\u043a\u043e\u0432\u0438"
                                          u"\u0447 \u2116 7 ")
                           .repeated(6),
                       1);
             m.addItem(QStringLiteral("B"), 1);
         }},
        {"the font made larger",
         [&] {
             QFont f = o.font();
             if (f.pointSizeF() > 0)
                 f.setPointSizeF(f.pointSizeF() * 2);
             else
                 f.setPixelSize(f.pixelSize() * 2);
             o.setFont(f);
             ASSERT_GT(o.fontMetrics().height(), QFontMetrics(QFont()).height());
             m.addItem(QStringLiteral("C"), 1);
         }},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.change();
        EXPECT_GE(reach(), widestLine());
        EXPECT_GT(o.horizontalScrollBar()->maximum(), 0);
    }
}

// The outline refilled in one batch shows its highlighted line selected and in view, from
// the top of the list, as a freshly filled list does.
TEST(OutlineControl, ARefillShowsTheHighlightFromTheTop) {
    ui::OutlineModel m;
    ui::Outline o;
    o.resize(200, 100);
    o.setModel(&m);
    o.show();
    auto fill = [&](const QString& word, int highlight) {
        ui::OutlineModel::Batch batch(m);
        m.clear();
        for (int i = 0; i < 60; ++i)
            m.addItem(word + QString::number(i), 1);
        m.setListIndex(highlight);
    };
    fill(QStringLiteral("first "), 5);
    o.scrollToBottom();
    fill(QStringLiteral("second "), 5);
    EXPECT_EQ(o.currentLine(), 5);
    ASSERT_EQ(o.selectionModel()->selectedIndexes().size(), 1);
    EXPECT_EQ(o.lineText(o.selectionModel()->selectedIndexes().first().row()),
              QStringLiteral("  second 5"));
    EXPECT_TRUE(o.viewport()->rect().contains(o.visualRect(o.currentIndex())));
    o.scrollToBottom();
    fill(QStringLiteral("third "), -1);
    EXPECT_TRUE(o.selectionModel()->selectedIndexes().isEmpty());
    EXPECT_EQ(o.verticalScrollBar()->value(), 0);
}

} // namespace
