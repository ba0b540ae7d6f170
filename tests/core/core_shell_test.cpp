/*
 * Drives real Qt message boxes through platform::qtShell(), then its status text, busy pointer and
 * help. messageBox does not return until the box is answered, so both helpers queue a zero-delay
 * timer before calling it. The timer fires inside the box's own event loop, finds the box as the
 * active modal widget, notes what it shows and answers it. The helper then returns the button code
 * and hands over the notes.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "platform/Shell.h"

namespace {

// What the box showed before the test pressed its button.
struct BoxSeen {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
};

int showAndPress(int buttons, int icon, const QString& title, QMessageBox::StandardButton press,
                 BoxSeen* seen) {
    // The timer's function and this one share the record, so it stays valid whichever of them
    // finishes first.
    auto shared = std::make_shared<BoxSeen>();
    QTimer::singleShot(0, [shared, press] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        shared->title = box->windowTitle();
        shared->text = box->text();
        shared->icon = box->icon();
        for (QAbstractButton* b : box->buttons())
            shared->buttons.append(box->buttonRole(b) == QMessageBox::RejectRole ? "reject"
                                                                                 : "other");
        // Escape is a flag in the StandardButton enum and not a button, so button(press) would
        // return null for it; reject() leaves the box instead.
        if (press == QMessageBox::Escape)
            box->reject();
        else
            box->button(press)->click();
    });
    const int answer = platform::qtShell().messageBox("Question?", buttons, icon, title);
    *seen = *shared;
    return answer;
}

TEST(QtShell, MessageBoxAnswersTheButtonCodes) {
    struct Case {
        int buttons;
        QMessageBox::StandardButton press;
        int answer;
    };
    // The Escape rows show that leaving a box still gives one of its own codes: vbCancel where
    // there is a Cancel button, and vbOK where OK is the sole button.
    for (const Case c :
         {Case{vbYesNo, QMessageBox::Yes, vbYes}, Case{vbYesNo, QMessageBox::No, vbNo},
          Case{vbYesNoCancel, QMessageBox::Cancel, vbCancel},
          Case{vbYesNoCancel, QMessageBox::Escape, vbCancel}, Case{vbOKOnly, QMessageBox::Ok, vbOK},
          Case{vbOKOnly, QMessageBox::Escape, vbOK},
          Case{vbOKCancel, QMessageBox::Escape, vbCancel},
          Case{vbRetryCancel, QMessageBox::Retry, vbRetry}}) {
        BoxSeen seen;
        EXPECT_EQ(showAndPress(c.buttons, vbQuestion, "Varneth", c.press, &seen), c.answer)
            << c.buttons;
        EXPECT_EQ(seen.title, "Varneth");
        EXPECT_EQ(seen.text, "Question?");
        EXPECT_EQ(seen.icon, QMessageBox::Question);
    }
    BoxSeen seen;
    showAndPress(vbOKOnly, vbCritical, "", QMessageBox::Ok, &seen);
    EXPECT_EQ(seen.title, "Varneth32 for Windows"); // a box without a title of its own
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.buttons.size(), 1);
}

// How the user leaves a box without pressing one of its buttons.
enum class Leave { EscKey, CloseBox, EnterKey };

// Returns the code messageBox gives when the box is left in the chosen way. titleRoom may be null;
// otherwise it receives the box's preferred width less the width of its title, both in pixels.
int showAndLeave(int buttons, const QString& title, Leave how, int* titleRoom) {
    auto room = std::make_shared<int>(0);
    QTimer::singleShot(0, [how, room] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Without an active message box there is nothing to measure or leave, and the room stays
        // 0.
        if (!box)
            return;
        *room = box->sizeHint().width() -
                QFontMetrics(box->font()).horizontalAdvance(box->windowTitle());
        switch (how) {
        case Leave::EscKey:
            QTest::keyClick(box, Qt::Key_Escape);
            break;
        case Leave::EnterKey:
            QTest::keyClick(box, Qt::Key_Return);
            break;
        case Leave::CloseBox:
            box->close(); // what the title bar's close button does
            break;
        }
        // A box that ignored the key must not hang the test.
        if (box->isVisible())
            QTimer::singleShot(0, box, [box] { box->done(-1); });
    });
    const int answer = platform::qtShell().messageBox("Delete it?", buttons, vbQuestion, title);
    if (titleRoom)
        *titleRoom = *room;
    return answer;
}

TEST(QtShell, EscAndTheCloseBoxNeverAnswerYes) {
    struct Case {
        int buttons;
        int onEsc;   // Esc and the close box alike
        int onEnter; // the first button
    };
    // Cancel wins on Esc where the box has it. Without it the answer is the lone OK, Abort, or No.
    // Enter takes the first button, so vbYesNo gives vbNo on Esc but vbYes on Enter, and a stray
    // Esc cannot confirm a deletion.
    for (const Case c :
         {Case{vbOKOnly, vbOK, vbOK}, Case{vbOKCancel, vbCancel, vbOK},
          Case{vbAbortRetryIgnore, vbAbort, vbAbort}, Case{vbYesNoCancel, vbCancel, vbYes},
          Case{vbYesNo, vbNo, vbYes}, Case{vbRetryCancel, vbCancel, vbRetry}}) {
        EXPECT_EQ(showAndLeave(c.buttons, "Careful!", Leave::EscKey, nullptr), c.onEsc)
            << "Esc on " << c.buttons;
        EXPECT_EQ(showAndLeave(c.buttons, "Careful!", Leave::CloseBox, nullptr), c.onEsc)
            << "close box on " << c.buttons;
        EXPECT_EQ(showAndLeave(c.buttons, "Careful!", Leave::EnterKey, nullptr), c.onEnter)
            << "Enter on " << c.buttons;
    }
}

TEST(QtShell, ABoxIsWideEnoughForItsTitle) {
    int room = 0;
    // The text "Delete it?" is shorter than this title, so a box sized by its text alone would be
    // too narrow. A title 150 pixels wide needs a box of at least 250.
    showAndLeave(vbOKOnly, "", Leave::EscKey, &room); // "Varneth32 for Windows"
    EXPECT_GE(room, 100); // beside the title, space for the title bar's buttons
}

TEST(QtShell, StatusBusyAndHelp) {
    platform::QtShell& s = platform::qtShell();
    QStringList shown;
    // The sink gets each text as it is set, and the shell also keeps the latest one for
    // statusText().
    s.setStatusSink([&](const QString& t) { shown.append(t); });
    s.setStatusText("Changes saved");
    EXPECT_EQ(s.statusText(), "Changes saved");
    EXPECT_EQ(shown, QStringList{"Changes saved"});

    {
        // Guards nest: the wait cursor goes on with the outer one and stays until that one is
        // destroyed. A null override cursor afterwards shows that no cursor was left on Qt's
        // stack.
        platform::BusyPointer outer;
        EXPECT_TRUE(s.isBusy());
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        { platform::BusyPointer inner; }
        EXPECT_TRUE(s.isBusy()); // the inner guard leaves the outer's pointer on
    }
    EXPECT_FALSE(s.isBusy());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    QTemporaryDir dir;
    // The temporary folder is empty, so the help file does not exist and the request ends in a
    // status message.
    s.setHelpFile(dir.filePath("Varneth32.hlp"));
    s.help(1080);
    EXPECT_EQ(s.statusText(), "No help file is installed");
    // The sink refers to the local list, while the shell lives on after this test. It has to be
    // removed before the list goes, and before the next status text is set.
    s.setStatusSink(nullptr);
    s.setStatusText("");
    // The folder comes without a closing slash, so code that joins a file name to it must add one.
    EXPECT_FALSE(s.programFolder().endsWith('/'));
}

} // namespace
