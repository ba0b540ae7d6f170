/*
 * Opens a window on one existing item, working the same way for whatever kind the caller
 * describes. Checks run first and change no bookkeeping: resources, window limit, duplicate, then
 * the record itself. After that a slot is claimed, the request is filled in and the window is
 * made, with a callback that takes the bookkeeping back.
 */
#include "core/SingleItemWindows.h"

#include <QWidget>

#include "core/ChildWindows.h"
#include "core/ErrorBox.h"
#include "core/Messages.h"
#include "platform/Shell.h"

QWidget* OpenSingleItemWindow(const SingleItemKind& kind, const QString& key1,
                              const QString& key2) {
    platform::Shell& sh = platform::shell();
    if (!CheckResources())
        return nullptr;
    // At least, not exactly: a count that ever went past the limit must still refuse. The
    // limit comes before the duplicate test, so it is given even for an item shown already.
    if (kind.count + 1 >= kind.limit) {
        sh.beep();
        ShowMessageLines(kind.limitLines, vbOKOnly, vbCritical, QStringLiteral("Varneth"));
        return nullptr;
    }
    try {
        if (kind.isOpen(key1, key2)) {
            sh.beep();
            ShowMessageLines(kind.duplicateLines, vbOKOnly, vbCritical,
                             QStringLiteral("Open Failed"));
            return nullptr;
        }
        kind.table.setIndex(QStringLiteral("PrimaryKey"));
        kind.table.seek(vdb::SeekOp::Equal, {key1, key2});
        if (kind.table.noMatch()) {
            sh.beep();
            ShowMessageLines(kind.notFoundLines, vbOKOnly, vbCritical, QStringLiteral("Varneth32"));
            return nullptr;
        }
    } catch (const std::exception& e) {
        sh.beep();
        ShowErrorBox(e);
        return nullptr;
    }
    const int16_t n = FirstFreeWindowSlot(kind.slotFlags);
    // The slot is tested first, so no item is claimed when there is no window slot to go with it.
    if (n == 0 || !kind.claim(key1, key2)) {
        sh.beep();
        ShowMessage(QStringLiteral("Open Failed.") + g_sLF, vbOKOnly, vbCritical,
                    QStringLiteral("Open Failed"));
        return nullptr;
    }
    ++kind.count;
    kind.slotFlags[size_t(n)] = -1;
    kind.handedSlot = n;
    kind.request.Mode = 1;
    kind.request.Key1 = key1;
    kind.request.Key2 = key2;
    // The callback captures n and the keys by reference, so it may run only before this function
    // returns.
    return MakeSingleItemWindow(QLatin1String(kind.stem), kind.instances[size_t(n)], [&] {
        kind.instances[size_t(n)] = nullptr;
        kind.slotFlags[size_t(n)] = 0;
        --kind.count;
        kind.release(key1, key2);
    });
}
