/*
 * Drives the recording list dialog with real mouse clicks and checks the box states, the printed
 * list and the busy pointer, then triggers report entries of the main form's menu. SetUp stores
 * four recordings whose "Owned?" code is Y, N, W or absent, so a printed set of IDs shows which
 * codes were chosen. The mode travels in the shared DialogArgs.Text1, and a click on OK prints
 * through the current RecordingPrinter rather than one handed to the dialog.
 */
#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>

#include "core/SharedState.h"
#include "core/VrelMainForm.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/CommandButton.h"
#include "reports/ReportTestSupport.h"
#include "reports/ReportsMenu.h"
#include "reports/frmRecordingFullList.h"

namespace {

using vtest::printedLines;

class RecordingListDialog : public vtest::ReportsFixture {
protected:
    void SetUp() override {
        vtest::ReportsFixture::SetUp();
        recording("DG", "1", {{"Owned?", "Y"}});
        recording("DG", "2", {{"Owned?", "N"}});
        recording("DG", "3", {{"Owned?", "W"}});
        // No code at all: the filtered lists leave this one out, so ID 4 in the output means the
        // unfiltered list was printed.
        recording("DG", "4");
    }

    // A dialog as the menu entry opens it, shown but not modal so the test can
    // click.
    std::unique_ptr<frmRecordingFullList> open(const QString& mode) {
        // Must be set before load(), since the mode is not passed to the dialog in any other way.
        DialogArgs.Text1 = mode;
        auto dlg = std::make_unique<frmRecordingFullList>();
        dlg->load();
        dlg->show();
        return dlg;
    }
    static void click(QWidget* w) {
        // Near the left edge, where a check box has its mark; the middle of a wide box can lie
        // past its text and miss.
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2));
    }
    // One digit per box in the order All, Owned, Not Owned, Wanted, so "0101" is Owned and Wanted.
    static QString state(const frmRecordingFullList& d) {
        return QStringLiteral("%1%2%3%4")
            .arg(d.chkAll->value())
            .arg(d.chkOwned->value())
            .arg(d.chkNotOwned->value())
            .arg(d.chkWant->value());
    }
    // The IDs the report listed.
    QStringList ids() const {
        QStringList out;
        for (const QString& l : printedLines(printer)) {
            const QString field = l.startsWith("14:") ? l.mid(3) : l.section("  ", 1, 1).mid(3);
            if (l.startsWith("14:") || l.startsWith("10:DG  "))
                out.append(field.section(' ', 0, 0));
        }
        return out;
    }
};

TEST_F(RecordingListDialog, OpensAfreshWithItsCaption) {
    // The mode is matched without regard to case, and a newly made dialog starts with All checked
    // whatever was opened before.
    for (const auto& [mode, caption] :
         {std::pair{"Full", "Recordings List"}, std::pair{"short", "Recording Titles"},
          std::pair{"FULL", "Recordings List"}}) {
        auto dlg = open(mode);
        EXPECT_EQ(dlg->caption(), caption);
        EXPECT_EQ(state(*dlg), "1000");
        EXPECT_TRUE(dlg->btnOK->isDefaultButton());
        EXPECT_TRUE(dlg->btnOK->isEnabled());
    }
}

TEST_F(RecordingListDialog, BoxesClearEachOther) {
    auto dlg = open("Full");
    click(dlg->chkOwned);
    EXPECT_EQ(state(*dlg), "0100");
    // The three codes add up; it is All that excludes them, in both directions.
    click(dlg->chkWant);
    EXPECT_EQ(state(*dlg), "0101");
    click(dlg->chkAll);
    EXPECT_EQ(state(*dlg), "1000");
    click(dlg->chkAll); // All cleared: nothing else changes, and nothing is left
                        // to print
    EXPECT_EQ(state(*dlg), "0000");
    EXPECT_FALSE(dlg->btnOK->isEnabled());
    click(dlg->chkNotOwned);
    EXPECT_TRUE(dlg->btnOK->isEnabled());
    click(dlg->chkNotOwned); // clearing a box also clears All, which is already
                             // clear
    EXPECT_EQ(state(*dlg), "0000");
    EXPECT_FALSE(dlg->btnOK->isEnabled());
    // A disabled button ignores the click, so the empty choice cannot reach the report.
    click(dlg->btnOK);
    EXPECT_TRUE(printer.items().isEmpty());
}

TEST_F(RecordingListDialog, OkPrintsTheChosenList) {
    struct Case {
        const char* mode;
        QList<int> clicks; // 1 Owned, 2 Not Owned, 3 Wanted
        const char* title;
        QStringList ids;
    };
    const QList<Case> cases{
        {"Full", {}, "Varneth: List of All Recordings", {"1", "2", "3", "4"}},
        {"Full", {1, 2, 3}, "Varneth: List of All Recordings", {"1", "2", "3", "4"}},
        {"Full", {1, 3}, "Varneth Recordings List: Owned, Wanted", {"1", "3"}},
        {"Short", {}, "Varneth: Recording Titles Report", {"1", "2", "3", "4"}},
        {"Short", {2}, "Varneth: Recording Titles Report", {"2"}},
    };
    for (const Case& c : cases) {
        // Made before OK is clicked, because the dialog's output goes to this printer without
        // being told of it.
        RecordingPrinter p;
        auto dlg = open(c.mode);
        const QList<ui::CheckBox*> boxes{dlg->chkOwned, dlg->chkNotOwned, dlg->chkWant};
        // No clicks leaves All checked as opened; {2} clears All through the first click and ends
        // as "0010".
        for (int b : c.clicks)
            click(boxes[b - 1]);
        // Drops what opening and clicking recorded, so the history below holds just OK's on and
        // off.
        shell.clearRecords();
        click(dlg->btnOK);
        EXPECT_TRUE(dlg->isUnloaded());
        EXPECT_EQ(shell.busyHistory(), (QList<bool>{true, false}));
        // Items 0 and 1 are the empty lines above the title, which makes item 2 the title.
        ASSERT_GE(p.items().size(), 3u);
        EXPECT_EQ(p.items()[2].text, c.title);
        QStringList ids;
        // IDs stand at column 14 in the full list and 42 in the titles report; the underline test
        // drops the "ID" caption, which shares column 42.
        for (const RecordingPrinter::Item& i : p.items())
            if (RecordingPrinter::columnOf(i.x, i.fontSize) ==
                    (QString(c.mode) == "Full" ? 14 : 42) &&
                !i.underline && !i.text.isEmpty())
                ids.append(i.text);
        EXPECT_EQ(ids, c.ids) << c.title;
        EXPECT_EQ(p.orientation(), platform::PrintOrientation::Portrait);
    }
}

TEST_F(RecordingListDialog, CancelPrintsNothing) {
    auto dlg = open("Full");
    click(dlg->chkOwned);
    click(dlg->btnCancel);
    EXPECT_TRUE(dlg->isUnloaded());
    EXPECT_TRUE(printer.items().isEmpty());
}

TEST_F(RecordingListDialog, MenuEntriesPrintUnderTheBusyPointer) {
    VrelMainForm mainForm;
    RegisterReportCommands(mainForm);
    for (const char* entry : {"mnuRptsRecordingStats", "mnuRptsRecRateSound", "mnuRptsRecRatePerf",
                              "mnuRptsArtists", "mnuRptComposers"}) {
        RecordingPrinter p;
        QAction* a = mainForm.action(QLatin1String(entry));
        ASSERT_TRUE(a->isEnabled()) << entry;
        shell.clearRecords();
        a->trigger();
        EXPECT_EQ(shell.busyHistory(), (QList<bool>{true, false})) << entry;
        EXPECT_EQ(p.documentsEnded(), 1) << entry;
    }
    // Checked without being triggered: a modal dialog would hold the test until somebody closed
    // it.
    EXPECT_TRUE(mainForm.action("mnuRptsRecordingsFull")->isEnabled());
    EXPECT_TRUE(mainForm.action("mnuRptsRecordingsShort")->isEnabled());
    EXPECT_TRUE(mainForm.mnuRptsRecRatings->menuAction()->isEnabled());
}

} // namespace
