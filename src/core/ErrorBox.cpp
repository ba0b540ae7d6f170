/*
 * Builds and shows the error boxes and, when the error was ErrNotADatabase, queues a follow-up
 * call. An exception is split into number and description, which go to the numeric ShowErrorBox
 * and from there to the shell. The installed handler and the flag for a queued call are the state
 * that successive boxes share.
 */
#include "core/ErrorBox.h"

#include <QTimer>
#include <utility>

#include "core/SharedState.h"
#include "platform/Shell.h"
#include "platform/db/Value.h"

QString StandardErrorText(int number, const QString& description, const QString& context) {
    QString text;
    if (!context.isEmpty())
        text = context + g_sLF + g_sLF;
    return text + QStringLiteral("Error number ") + QString::number(number) +
           QStringLiteral(" : ") + g_sLF + g_sLF + description + u' ';
}

int ErrorNumberOf(const std::exception& e) {
    if (const auto* db = dynamic_cast<const vdb::Error*>(&e))
        return db->number();
    return 0;
}

QString ErrorDescriptionOf(const std::exception& e) {
    if (const auto* db = dynamic_cast<const vdb::Error*>(&e))
        return db->description();
    return QString::fromLocal8Bit(e.what());
}

namespace {

// The function-local static is built on first use, so a handler can be set even while other files'
// globals are still being initialised.
std::function<void()>& damagedCatalogueHandler() {
    static std::function<void()> handler;
    return handler;
}

bool g_bDamageNoted = false;

void noteDamagedCatalogue() {
    if (!damagedCatalogueHandler() || g_bDamageNoted)
        return;
    g_bDamageNoted = true;
    QTimer::singleShot(0, [] {
        // Cleared before the handler runs, so a damage box shown by the handler itself can queue
        // another call.
        g_bDamageNoted = false;
        if (damagedCatalogueHandler())
            damagedCatalogueHandler()();
    });
}

} // namespace

void SetDamagedCatalogueHandler(std::function<void()> handler) {
    damagedCatalogueHandler() = std::move(handler);
}

void ShowErrorBox(int number, const QString& description, const QString& context) {
    platform::shell().messageBox(StandardErrorText(number, description, context), vbOKOnly,
                                 vbNoIcon, QString());
    g_sMsg.clear();
    // This comes after the box has been answered, so the timer it starts cannot fire while that
    // box is up.
    if (number == vdb::ErrNotADatabase)
        noteDamagedCatalogue();
}

void ShowErrorBox(const std::exception& e, const QString& context) {
    ShowErrorBox(ErrorNumberOf(e), ErrorDescriptionOf(e), context);
}

QString OutOfMemoryText() {
    return QStringLiteral("Insufficient memory to load form ") + g_sLF +
           QStringLiteral("Close one or more windows / other applications ") + g_sLF +
           QStringLiteral("and try again. ");
}

void ShowOutOfMemoryBox() {
    platform::shell().messageBox(OutOfMemoryText(), vbOKOnly, vbCritical, QStringLiteral("Error!"));
    g_sMsg.clear();
}
