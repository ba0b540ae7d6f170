// Child windows and dialogs ask their close hooks on every close path.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "platform/ui/CommandButton.h"
#include "platform/ui/MdiForm.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"

namespace {

// Checks that child windows and modal dialogs ask their queryUnload hook however they are closed,
// and stay open while it refuses. The probe classes override the hooks to count calls and record
// the close modes, and hand back a nonzero refuse through cancel as the refusal. The fixture hosts
// probes in a shown, active QMdiArea, where the tests also follow activation, default and cancel
// buttons, and access keys. The dialog test runs its steps inside the dialog's own modal loop, and
// the last test checks the conversion between twips and pixels.
class ProbeForm : public ui::MdiForm {
public:
    int refuse = 0;
    int loads = 0, activations = 0, unloads = 0;
    QList<int> modes;
    QStringList order;

protected:
    void formLoad() override {
        ++loads;
        order << QStringLiteral("load");
    }
    void formActivate() override {
        ++activations;
        order << QStringLiteral("activate");
    }
    void queryUnload(int& cancel, int mode) override {
        modes.append(mode);
        cancel = refuse;
    }
    void formUnload(int&) override { ++unloads; }
};

class MdiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        area.resize(800, 600);
        area.show();
        area.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    }
    // The default argument is evaluated on each call, so host() without arguments makes a new form
    // every time. The area owns the sub-window, which owns the form. With delete on close set, an
    // accepted close releases both, so the returned pointer must not be used once deferred deletes
    // have run.
    ProbeForm* host(ProbeForm* form = new ProbeForm) {
        QMdiSubWindow* sub = area.addSubWindow(form);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
        return form;
    }
    QMdiArea area;
};

// Guards the exit protocol: a refusing window survives every way of closing it.
TEST_F(MdiFixture, RefusedCloseKeepsTheWindowOnEveryPath) {
    ProbeForm* form = host();
    QPointer<ProbeForm> alive(form);
    form->refuse = -1;
    EXPECT_EQ(form->loads, 1);

    // Four ways to close: the frame, the area, the form itself and code. The first three must
    // report vbFormControlMenu and unload() vbFormCode, which gives the order of modes expected
    // below.
    form->subWindow()->close();
    area.closeAllSubWindows();
    form->close();
    EXPECT_FALSE(form->unload());
    QApplication::processEvents();

    ASSERT_TRUE(alive);
    EXPECT_EQ(area.subWindowList().size(), 1);
    EXPECT_TRUE(form->subWindow()->isVisible());
    EXPECT_EQ(form->modes, (QList<int>{ui::vbFormControlMenu, ui::vbFormControlMenu,
                                       ui::vbFormControlMenu, ui::vbFormCode}));
    EXPECT_EQ(form->unloads, 0);
    EXPECT_FALSE(form->isUnloaded());

    form->refuse = 0;
    QSignalSpy unloaded(form, &ui::MdiForm::unloaded);
    area.closeAllSubWindows();
    EXPECT_EQ(unloaded.count(), 1);
    QApplication::processEvents();
    // processEvents() does not run deferred deletes here, so they are sent by hand; only then does
    // the QPointer turn null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(area.subWindowList().isEmpty());
    EXPECT_FALSE(alive); // released with its sub-window
}

TEST_F(MdiFixture, AcceptedCloseFromAnyPathUnloadsOnceAndTakesTheSubWindow) {
    ProbeForm* a = host();
    ProbeForm* b = host();
    EXPECT_TRUE(a->unload());
    // The form can still be read because delete on close only posts the deletion, which is sent
    // further down.
    EXPECT_EQ(a->unloads, 1);
    EXPECT_EQ(a->modes, QList<int>{ui::vbFormCode});
    b->close(); // closing the form itself must not leave an empty frame behind
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

TEST_F(MdiFixture, ActivateFollowsTheActiveChild) {
    ProbeForm* a = host();
    ProbeForm* b = host();
    area.setActiveSubWindow(a->subWindow());
    // The count is taken with a already active, so going to b and back must add exactly one. For b
    // only a minimum is checked, since hosting may already have activated it.
    const int aBefore = a->activations;
    area.setActiveSubWindow(b->subWindow());
    area.setActiveSubWindow(a->subWindow());
    EXPECT_EQ(a->activations, aBefore + 1);
    EXPECT_GE(b->activations, 1);
    EXPECT_EQ(b->order.value(0), QStringLiteral("load")); // loaded before it is activated
    EXPECT_EQ(b->loads, 1);
}

TEST_F(MdiFixture, EnterPressesTheDefaultButtonEscTheCancelButton) {
    auto* form = new ProbeForm;
    auto* box = new ui::TextBox(form);
    auto* save = new ui::CommandButton(QStringLiteral("&Save"), form);
    auto* fresh = new ui::CommandButton(QStringLiteral("&New"), form);
    auto* cancel = new ui::CommandButton(QStringLiteral("&Cancel"), form);
    save->setDefaultButton(true);
    fresh->setDefaultButton(true); // one default per window
    cancel->setCancelButton(true);
    host(form);
    QSignalSpy saves(save, &QPushButton::clicked);
    QSignalSpy news(fresh, &QPushButton::clicked);
    QSignalSpy cancels(cancel, &QPushButton::clicked);
    QList<int> presses;
    QObject::connect(box, &ui::TextBox::keyPress, [&](int& c) { presses.append(c); });
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_EQ(presses, (QList<int>{13, 27})); // the box hears the key first
    EXPECT_EQ(news.count(), 1);
    EXPECT_EQ(saves.count(), 0);
    EXPECT_EQ(cancels.count(), 1);
    EXPECT_FALSE(save->isDefaultButton());
    // A box that swallows Enter keeps it from the default button.
    QObject::connect(box, &ui::TextBox::keyPress, [](int& c) {
        if (c == 13)
            c = 0;
    });
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(news.count(), 1);
    fresh->setEnabled(false); // a disabled default does not answer
    // Drops both keyPress handlers, the recording and the swallowing one. If Enter were still
    // swallowed, the unchanged count would prove nothing about the disabled button.
    QObject::disconnect(box, &ui::TextBox::keyPress, nullptr, nullptr);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(news.count(), 1);
}

// Every editor has a "&New" button: Alt+N must press the one of the active window only.
TEST_F(MdiFixture, AccessKeysActInTheActiveChildOnly) {
    auto* a = new ProbeForm;
    auto* aBox = new ui::TextBox(a);
    auto* aNew = new ui::CommandButton(QStringLiteral("&New"), a);
    // Child widgets start at (0, 0), so this keeps the button from covering the text box.
    aNew->move(0, 40);
    auto* b = new ProbeForm;
    auto* bBox = new ui::TextBox(b);
    auto* bNew = new ui::CommandButton(QStringLiteral("&New"), b);
    bNew->move(0, 40);
    host(a);
    host(b);
    QSignalSpy aClicks(aNew, &QPushButton::clicked);
    QSignalSpy bClicks(bNew, &QPushButton::clicked);
    area.setActiveSubWindow(a->subWindow());
    aBox->setFocus();
    QTest::keyClick(aBox, Qt::Key_N, Qt::AltModifier);
    QTest::qWait(300); // an access key presses its button with a short animation
    area.setActiveSubWindow(b->subWindow());
    bBox->setFocus();
    QTest::keyClick(bBox, Qt::Key_N, Qt::AltModifier);
    QTest::qWait(300);
    QTest::keyClick(bBox, Qt::Key_N, Qt::AltModifier);
    QTest::qWait(300);
    EXPECT_EQ(aClicks.count(), 1);
    EXPECT_EQ(bClicks.count(), 2);
    EXPECT_TRUE(aBox->text().isEmpty()); // Alt+letter types nothing
}

class ProbeDialog : public ui::ModalDialog {
public:
    int refuse = 0;
    int loads = 0;
    QList<int> modes;
    std::function<void()> onLoad;

protected:
    void formLoad() override {
        ++loads;
        // showModal() blocks its caller, so the steps are queued with a zero timer and run once
        // the dialog's event loop turns, after formLoad() has returned.
        if (onLoad)
            QTimer::singleShot(0, this, onLoad);
    }
    void queryUnload(int& cancel, int mode) override {
        modes.append(mode);
        cancel = refuse;
    }
};

TEST(ModalDialog, EveryCloseAsksAndEscWithoutCancelButtonKeepsItOpen) {
    ProbeDialog dlg;
    dlg.refuse = 1;
    bool stillOpenAfterRefusals = false;
    dlg.onLoad = [&] {
        QTest::keyClick(&dlg, Qt::Key_Escape); // no cancel button: nothing happens
        dlg.reject();
        dlg.close();
        dlg.accept();
        stillOpenAfterRefusals = dlg.isVisible();
        // Must be cleared before the last unload(), or the dialog would refuse again and
        // showModal() would not return.
        dlg.refuse = 0;
        dlg.unload();
    };
    dlg.showModal();
    EXPECT_TRUE(stillOpenAfterRefusals);
    EXPECT_EQ(dlg.loads, 1);
    // Four modes for five attempts: Esc leaves no entry, reject(), close() and accept() count as
    // the control menu, and unload() as code.
    EXPECT_EQ(dlg.modes, (QList<int>{ui::vbFormControlMenu, ui::vbFormControlMenu,
                                     ui::vbFormControlMenu, ui::vbFormCode}));
    EXPECT_TRUE(dlg.isUnloaded());
    EXPECT_FALSE(dlg.isVisible());
}

TEST(Twips, FifteenTwipsAPixelAtTheScreensDpi) {
    const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInch();
    EXPECT_EQ(ui::twipsToPixels(1440), int(std::lround(dpi)));
    // The fixed numbers hold at 96 dpi only, where a pixel is 1440 / 96 = 15 twips: 7470 / 15 =
    // 498 and 310 * 15 = 4650.
    if (std::abs(dpi - 96.0) < 0.01) {
        EXPECT_EQ(ui::twipsToPixels(7470), 498);
        EXPECT_EQ(ui::pixelsToTwips(310), 4650);
    }
    EXPECT_EQ(ui::pixelsToTwips(ui::twipsToPixels(4650)), 4650);
}

} // namespace
