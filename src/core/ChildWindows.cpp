/*
 * Keeps a map from window key to factory and makes, hosts and reports on child windows through it.
 * Registering or clearing factories changes the map first and then calls the one listener, which
 * therefore sees the new set. The single-item path looks up the factory, records the window in the
 * opener's slot, then hosts it, and hands the opener's claim back if no window was made.
 */
#include "core/ChildWindows.h"

#include <QHash>
#include <QWidget>
#include <new>
#include <utility>

#include "core/ErrorBox.h"
#include "core/Messages.h"
#include "core/SharedState.h"
#include "platform/Shell.h"

#include "core/Startup.h"
#include "core/VrelMainForm.h"

namespace {

// A local static is built on first use, so a factory can be registered during static
// initialisation whatever the order of the source files.
QHash<QString, ChildFactory>& factories() {
    static QHash<QString, ChildFactory> map;
    return map;
}

std::function<void()>& listener() {
    static std::function<void()> fn;
    return fn;
}

void notify() {
    if (listener())
        listener()();
}

} // namespace

void registerChildFactory(const QString& key, ChildFactory factory) {
    factories().insert(key.toLower(), std::move(factory));
    notify();
}

// An empty function stored under a key counts as not registered, the same test createChildWindow
// makes. Keys are lowered on storing and on lookup, so "FrmViews" finds "frmViews".
bool hasChildFactory(const QString& key) {
    const auto it = factories().constFind(key.toLower());
    return it != factories().constEnd() && bool(*it);
}

QWidget* createChildWindow(const QString& key, QWidget* parent) {
    const auto it = factories().constFind(key.toLower());
    if (it == factories().constEnd() || !*it)
        return nullptr;
    return (*it)(parent);
}

void clearChildFactories() {
    factories().clear();
    notify();
}

void AddMdiChild(QWidget* window) {
    if (!window)
        return;
    if (VrelMainForm* main = MainForm())
        main->hostChild(window);
    else
        window->show();
}

QWidget* MakeSingleItemWindow(const QString& stem, QPointer<QWidget>& instance,
                              const std::function<void()>& giveBack) {
    platform::Shell& sh = platform::shell();
    QWidget* window = nullptr;
    try {
        window = createChildWindow(stem, nullptr);
    } catch (const std::bad_alloc&) {
        // This handler must stay above the std::exception one, which would otherwise catch
        // bad_alloc too. The claim goes back before the box is shown, so it is already free while
        // the user reads it.
        giveBack();
        sh.beep();
        ShowOutOfMemoryBox();
        sh.setBusy(false);
        return nullptr;
    } catch (const std::exception& e) {
        giveBack();
        sh.beep();
        ShowErrorBox(e);
        sh.setBusy(false);
        return nullptr;
    }
    if (!window) {
        // Nothing registered (or nothing made) under the stem: the user must hear that the
        // open did not happen.
        giveBack();
        sh.beep();
        ShowMessage(QStringLiteral("Open Failed.") + g_sLF, vbOKOnly, vbCritical,
                    QStringLiteral("Open Failed"));
        return nullptr;
    }
    // The slot is filled before hosting because the window's load looks there. The QPointer turns
    // null if the load destroys the window, so the return reads the slot and not the local
    // pointer, which could dangle.
    instance = window;
    sh.setBusy(true);
    AddMdiChild(window);
    return instance.data();
}

// Answers true in every case and leaves iValue as the caller set it.
bool CheckResources(int16_t& iValue) {
    (void)iValue;
    return true;
}

bool CheckResources() {
    int16_t unused = 0;
    return CheckResources(unused);
}

// Replaces the former listener without calling the new one. An empty function turns notices off.
void setChildFactoriesListener(std::function<void()> fn) {
    listener() = std::move(fn);
}
