#pragma once
// A shell for tests: answers the expected message boxes in order, records every box,
// beep, status text, busy change and help request. An unexpected box fails the test and
// answers the harmless button (Cancel, else No, else OK). Installs itself while it lives.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/Shell.h"

class ScriptedShell : public platform::Shell {
public:
    struct Box {
        QString text;
        int buttons = 0;
        int icon = 0;
        QString title; // as the caller gave it ("" means the program's title)
        int answer = 0;
    };

    ScriptedShell();
    ~ScriptedShell() override; // fails the test when an expected box never came

    // The next box must contain textPart; it is answered with answer.
    ScriptedShell& expect(const QString& textPart, int answer = vbOK);
    // The next box must be exactly text.
    ScriptedShell& expectExact(const QString& text, int answer = vbOK);
    int pendingExpectations() const { return int(m_expected.size()); }

    const QList<Box>& boxes() const { return m_boxes; }
    Box lastBox() const { return m_boxes.isEmpty() ? Box{} : m_boxes.back(); }
    int beeps() const { return m_beeps; }
    const QStringList& statusHistory() const { return m_statusHistory; }
    const QList<bool>& busyHistory() const { return m_busyHistory; }
    const QList<int>& helpTopics() const { return m_helpTopics; }
    void clearRecords();

    void setNow(const QDateTime& t) { m_now = t; }
    void advanceMs(qint64 ms) { m_now = m_now.addMSecs(ms); }
    void setProgramFolder(const QString& folder) { m_folder = folder; }

    int messageBox(const QString& text, int buttons, int icon, const QString& title) override;
    void beep() override { ++m_beeps; }
    QString statusText() const override { return m_status; }
    void setStatusText(const QString& text) override;
    void setBusy(bool on) override;
    bool isBusy() const override { return m_busy; }
    QDateTime now() const override { return m_now; }
    QString programFolder() const override { return m_folder; }
    void help(int topic) override { m_helpTopics.append(topic); }

    static int harmlessAnswer(int buttons);

private:
    struct Expectation {
        QString text;
        bool exact = false;
        int answer = vbOK;
    };
    QList<Expectation> m_expected;
    QList<Box> m_boxes;
    int m_beeps = 0;
    QString m_status;
    QStringList m_statusHistory;
    bool m_busy = false;
    QList<bool> m_busyHistory;
    QList<int> m_helpTopics;
    QDateTime m_now;
    QString m_folder;
    platform::Shell* m_previous = nullptr;
};
