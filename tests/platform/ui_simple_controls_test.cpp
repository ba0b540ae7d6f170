// The small controls: values, clicks, hints and the timer.
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/ui/CheckBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/Panel3D.h"
#include "platform/ui/PictureButton.h"
#include "platform/ui/SpinButton.h"
#include "platform/ui/Timer.h"

namespace {

TEST(SimpleControls, CheckAndOptionValuesRaiseClickOnChangeOnly) {
    QWidget window;
    ui::CheckBox check(QStringLiteral("Reissue"), &window);
    ui::OptionButton owned(QStringLiteral("Owned"), &window);
    ui::OptionButton wanted(QStringLiteral("Wanted"), &window);
    window.show();
    QSignalSpy checkClicks(&check, &ui::CheckBox::click);
    QSignalSpy wantedClicks(&wanted, &ui::OptionButton::click);
    check.setValue(1);
    check.setValue(1);
    EXPECT_EQ(check.value(), 1);
    EXPECT_EQ(checkClicks.count(), 1);
    QTest::mouseClick(&check, Qt::LeftButton, {}, check.rect().center());
    EXPECT_EQ(check.value(), 0);
    EXPECT_EQ(checkClicks.count(), 2);

    owned.setValue(true);
    wanted.setValue(true);
    EXPECT_FALSE(owned.value()); // options of one parent exclude each other
    EXPECT_EQ(wantedClicks.count(), 1);
}

// The toolbar shows a button's hint on its first movement and clears it over the strip.
TEST(SimpleControls, PictureButtonAndPanelReportMouseMovement) {
    ui::Panel3D strip;
    strip.resize(300, 60);
    ui::PictureButton button(QStringLiteral("Works"), QIcon(), &strip);
    button.setGeometry(5, 5, 50, 50);
    strip.show();
    QSignalSpy overButton(&button, &ui::PictureButton::mouseMove);
    QSignalSpy overStrip(&strip, &ui::Panel3D::mouseMove);
    QTest::mouseMove(&button, QPoint(10, 10));
    QTest::mouseMove(&strip, QPoint(200, 30));
    EXPECT_GE(overButton.count(), 1);
    EXPECT_GE(overStrip.count(), 1);
    strip.setCaption(QStringLiteral("Changes saved"));
    EXPECT_EQ(strip.caption(), QStringLiteral("Changes saved"));
}

// Each half raises its own event once per press and nothing while the pair is disabled;
// the number box beside it keeps the focus.
TEST(SimpleControls, SpinButtonRaisesUpAndDownPerPress) {
    QWidget window;
    ui::SpinButton spin(&window);
    spin.resize(spin.sizeHint());
    window.show();
    QSignalSpy ups(&spin, &ui::SpinButton::spinUp);
    QSignalSpy downs(&spin, &ui::SpinButton::spinDown);
    QTest::mouseClick(spin.upButton(), Qt::LeftButton);
    QTest::mouseClick(spin.upButton(), Qt::LeftButton);
    QTest::mouseClick(spin.downButton(), Qt::LeftButton);
    EXPECT_EQ(ups.count(), 2);
    EXPECT_EQ(downs.count(), 1);
    EXPECT_EQ(spin.upButton()->focusPolicy(), Qt::NoFocus);

    spin.setEnabled(false);
    QTest::mouseClick(spin.upButton(), Qt::LeftButton);
    QTest::mouseClick(spin.downButton(), Qt::LeftButton);
    EXPECT_EQ(ups.count(), 2);
    EXPECT_EQ(downs.count(), 1);
}

TEST(SimpleControls, TimerFiresWhileEnabledWithAnInterval) {
    ui::Timer timer(nullptr, 10, true);
    QSignalSpy ticks(&timer, &ui::Timer::timer);
    EXPECT_TRUE(ticks.wait(1000));
    timer.setInterval(0); // no interval, no timer
    ticks.clear();
    QTest::qWait(50);
    EXPECT_EQ(ticks.count(), 0);
    timer.setInterval(10);
    timer.setEnabled(false);
    QTest::qWait(50);
    EXPECT_EQ(ticks.count(), 0);
}

} // namespace
