#include "core/Messages.h"

#include "core/SharedState.h"
#include "platform/Shell.h"

namespace {

// Empties the buffer however the box ends, so no later box starts with stale lines.
struct BufferClearer {
    ~BufferClearer() { g_sMsg.clear(); }
};

} // namespace

int ShowMessage(const QString& text, int buttons, int icon, const QString& title) {
    BufferClearer clear;
    g_sMsg = text;
    return platform::shell().messageBox(g_sMsg, buttons, icon, title);
}

int ShowMessageLines(const QStringList& lines, int buttons, int icon, const QString& title) {
    return ShowMessage(lines.join(g_sLF), buttons, icon, title);
}
