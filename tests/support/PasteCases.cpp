/*
 * Drives each paste through key events and compares the box's text, the beep count and the status
 * text with what the case foretells.
 */
#include "support/PasteCases.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "support/ScriptedShell.h"

namespace vtest {

void CheckPastes(ScriptedShell& shell, const QList<PasteCase>& cases,
                 const std::function<void()>& before) {
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.clip.toStdString());
        if (before)
            before();
        c.keys->setFocus();
        // Puts the cursor last, so a taken clip lands at the end: "12" with clip "3" must give
        // "123".
        QTest::keyClick(c.keys, Qt::Key_End);
        const QString was = c.text();
        // Emptied only now, so nothing caused by before, the focus change or the End key is
        // counted.
        shell.clearRecords();
        shell.setStatusText(QString());
        QApplication::clipboard()->setText(c.clip);
        QTest::keyClick(c.keys, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(c.text(), c.taken ? was + c.clip : was);
        EXPECT_EQ(shell.beeps(), c.taken ? 0 : 1);
        EXPECT_EQ(shell.statusText(), QString::fromLatin1(c.status));
    }
}

} // namespace vtest
