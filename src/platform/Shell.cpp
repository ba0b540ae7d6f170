/*
 * Answers the program's calls on the desktop through Qt, by way of an installed shell or else the
 * single QtShell that qtShell() makes at first use. For a message box, the button number becomes a
 * list of button and answer pairs, and that one list supplies the buttons, the default, the escape
 * choice and the number returned. The busy flag stands for one override cursor on QApplication's
 * stack, so each push here is paired with a restore.
 */
#include "platform/Shell.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>
#include <utility>

namespace platform {

QString programTitle() {
    return QStringLiteral("Varneth32 for Windows");
}

Shell::~Shell() = default;

namespace {
Shell* g_installedShell = nullptr;

struct ButtonSpec {
    QMessageBox::StandardButton button;
    int answer;
};

QList<ButtonSpec> buttonsOf(int buttons) {
    // The low three bits hold the button set: 36 (vbQuestion + vbYesNo) & 7 is 4, Yes and No. The
    // unused values 6 and 7 fall to OK alone, so the list is never empty and front() can be called
    // on it.
    switch (buttons & 7) {
    case vbOKCancel:
        return {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}};
    case vbAbortRetryIgnore:
        return {{QMessageBox::Abort, vbAbort},
                {QMessageBox::Retry, vbRetry},
                {QMessageBox::Ignore, vbIgnore}};
    case vbYesNoCancel:
        return {
            {QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
    case vbYesNo:
        return {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}};
    case vbRetryCancel:
        return {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}};
    default:
        return {{QMessageBox::Ok, vbOK}};
    }
}

QMessageBox::Icon iconOf(int icon) {
    // Bits 4 to 6 hold the icon, clear of the button set: 36 & 0x70 is 32, the question mark.
    switch (icon & 0x70) {
    case vbCritical:
        return QMessageBox::Critical;
    case vbQuestion:
        return QMessageBox::Question;
    case vbExclamation:
        return QMessageBox::Warning;
    case vbInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// What Esc and the close box answer: Cancel where the box has it, No on a Yes/No box (a
// question that guards a delete or a restore must never be answered Yes by accident),
// Abort on Abort/Retry/Ignore, and OK on a box that only informs.
ButtonSpec escapeOf(const QList<ButtonSpec>& specs) {
    // The order decides: Yes/No/Cancel holds both vbNo and vbCancel, and Cancel has to win.
    for (int wanted : {vbCancel, vbNo, vbAbort})
        for (const ButtonSpec& s : specs)
            if (s.answer == wanted)
                return s;
    return specs.front();
}

// The box is made at least as wide as its title needs, so the title bar does not cut it.
void fitTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    QFont titleFont = box.font();
    titleFont.setBold(true);
    // The title bar's buttons and margins take about as much again as a short title.
    const int width = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + 140;
    // An empty row across all columns holds the width through the layout, which sets the box's
    // size itself.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}
} // namespace

Shell& shell() {
    return g_installedShell ? *g_installedShell : static_cast<Shell&>(qtShell());
}

void setShell(Shell* s) {
    g_installedShell = s;
}

QtShell& qtShell() {
    static QtShell real;
    return real;
}

int QtShell::messageBox(const QString& text, int buttons, int icon, const QString& title) {
    const QList<ButtonSpec> specs = buttonsOf(buttons);
    QMessageBox box(iconOf(icon), title.isEmpty() ? programTitle() : title, text,
                    QMessageBox::NoButton, QApplication::activeWindow());
    for (const ButtonSpec& s : specs)
        box.addButton(s.button);
    // Enter answers the first pair of the list, so the order in buttonsOf() matters.
    box.setDefaultButton(specs.front().button);
    const ButtonSpec escape = escapeOf(specs);
    box.setEscapeButton(escape.button);
    fitTitle(box);
    // A busy pointer must not hide the arrow over a question.
    const bool wasBusy = m_busy;
    // The arrow goes on top of the wait cursor, and the restore after exec() uncovers it again.
    // The local copy keeps the two calls paired even if m_busy changes while the box is open.
    if (wasBusy)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    box.exec();
    if (wasBusy)
        QApplication::restoreOverrideCursor();
    const auto pressed = box.standardButton(box.clickedButton());
    for (const ButtonSpec& s : specs)
        if (s.button == pressed)
            return s.answer;
    return escape.answer;
}

void QtShell::beep() {
    QApplication::beep();
}

QString QtShell::statusText() const {
    return m_status;
}

void QtShell::setStatusText(const QString& text) {
    // Stored before the sink runs, so a sink that asks statusText() gets the new text.
    m_status = text;
    if (m_sink)
        m_sink(text);
}

void QtShell::setBusy(bool on) {
    // Override cursors nest, so a second push would leave the wait cursor showing after a single
    // switch off.
    if (on == m_busy)
        return;
    m_busy = on;
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

bool QtShell::isBusy() const {
    return m_busy;
}

QDateTime QtShell::now() const {
    return QDateTime::currentDateTime();
}

QString QtShell::programFolder() const {
    QString dir = QCoreApplication::applicationDirPath();
    // Stops at one character, so a root folder "/" stays as it is.
    while (dir.size() > 1 && dir.endsWith(u'/'))
        dir.chop(1);
    return dir;
}

void QtShell::help(int topic) {
    if (m_helpFile.isEmpty() || !QFileInfo::exists(m_helpFile)) {
        setStatusText(QStringLiteral("No help file is installed"));
        return;
    }
    QUrl url = QUrl::fromLocalFile(m_helpFile);
    // Topic 12 opens the file at "#12"; zero or less opens it without a fragment.
    if (topic > 0)
        url.setFragment(QString::number(topic));
    if (!QDesktopServices::openUrl(url))
        setStatusText(QStringLiteral("The help file could not be opened"));
}

void QtShell::setStatusSink(std::function<void(const QString&)> sink) {
    // Text set earlier is not passed on; the sink is first called at the next setStatusText().
    m_sink = std::move(sink);
}

void QtShell::setHelpFile(const QString& path) {
    m_helpFile = path;
}

QString QtShell::helpFile() const {
    return m_helpFile;
}

} // namespace platform
