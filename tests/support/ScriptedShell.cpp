/*
 * Stands in for the program's shell and keeps a queue of expected message boxes. Each box shown is
 * compared with the front of the queue, which gives the answer and leaves the queue on a match;
 * otherwise the test fails and a default answer lets the code under test go on. Boxes still queued
 * at destruction fail the test too, and the shell found at construction is put back.
 */
#include "support/ScriptedShell.h"

#include <gtest/gtest.h>

ScriptedShell::ScriptedShell()
    : m_now(QDateTime(QDate(2024, 5, 1), QTime(9, 0, 0))), m_folder(QStringLiteral("/opt/varneth")),
      m_previous(&platform::shell()) {
    platform::setShell(this);
}

ScriptedShell::~ScriptedShell() {
    for (const Expectation& e : m_expected)
        ADD_FAILURE() << "expected message box never shown: " << e.text.toStdString();
    // The Qt shell is put back as nullptr, any other as itself, so scripted shells can be nested.
    platform::setShell(m_previous == &platform::qtShell() ? nullptr : m_previous);
}

ScriptedShell& ScriptedShell::expect(const QString& textPart, int answer) {
    m_expected.append(Expectation{textPart, false, answer});
    return *this;
}

ScriptedShell& ScriptedShell::expectExact(const QString& text, int answer) {
    m_expected.append(Expectation{text, true, answer});
    return *this;
}

// Empties the histories only: expectations, the current status text and the busy state stay.
void ScriptedShell::clearRecords() {
    m_boxes.clear();
    m_beeps = 0;
    m_statusHistory.clear();
    m_busyHistory.clear();
    m_helpTopics.clear();
}

int ScriptedShell::harmlessAnswer(int buttons) {
    // The low three bits hold the button set; other flags are masked off, so vbYesNo (4) with a
    // default-button flag of 256 is still read as 4.
    switch (buttons & 7) {
    case vbOKCancel:
    case vbYesNoCancel:
    case vbRetryCancel:
        return vbCancel;
    case vbYesNo:
        return vbNo;
    case vbAbortRetryIgnore:
        return vbAbort;
    default:
        return vbOK;
    }
}

int ScriptedShell::messageBox(const QString& text, int buttons, int icon, const QString& title) {
    int answer = harmlessAnswer(buttons);
    if (m_expected.isEmpty()) {
        ADD_FAILURE() << "unexpected message box: " << text.toStdString();
    } else {
        const Expectation& e = m_expected.front();
        const bool matches = e.exact ? text == e.text : text.contains(e.text);
        if (matches) {
            // Taken before removeFirst, which ends the life of the element e refers to.
            answer = e.answer;
            m_expected.removeFirst();
        } else {
            // The expectation stays at the front, so the next box is compared with it again.
            ADD_FAILURE() << "message box \"" << text.toStdString() << "\" where \""
                          << e.text.toStdString() << "\" was expected";
        }
    }
    m_boxes.append(Box{text, buttons, icon, title, answer});
    return answer;
}

void ScriptedShell::setStatusText(const QString& text) {
    m_status = text;
    m_statusHistory.append(text);
}

void ScriptedShell::setBusy(bool on) {
    // Records changes, not calls: on, on, off leaves true, false.
    if (on != m_busy)
        m_busyHistory.append(on);
    m_busy = on;
}
