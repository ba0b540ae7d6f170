#pragma once
// How windows come into the main frame without knowing the main window: each child
// window is made by a factory registered under its window-list key ("frmComposers",
// "frmViews", ...); a window that is not registered is simply not offered.

#include <QLatin1String>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class QWidget;

using ChildFactory = std::function<QWidget*(QWidget* parent)>;

void registerChildFactory(const QString& key, ChildFactory factory);
// Registers a factory that makes Window under its window-list key (its row in WindowKeys).
template <class Window> void registerWindowClass(const char* key) {
    registerChildFactory(QLatin1String(key), [](QWidget* parent) { return new Window(parent); });
}
bool hasChildFactory(const QString& key);
// Makes the window (the caller hosts it); nullptr when no factory is registered.
QWidget* createChildWindow(const QString& key, QWidget* parent);
void clearChildFactories(); // tests

// Hosts a window as a child of the main frame and shows it (the single-item editors
// opened by other windows come in this way). Without a main window it is shown alone.
void AddMdiChild(QWidget* window);

// Makes a single-item window through the factory registered under its stem
// ("frmTabWorksSingle", "frmTabRecSingle") for the slot its opener has just claimed, and
// hosts it; the window's load takes the slot and the request from there. When no window
// comes into being (no factory, a factory that fails or runs out of memory) the box says
// why and giveBack returns what the opener claimed for it, since no window will. A window
// once made gives its claims back itself when it unloads. The window goes into instance
// before it loads. Answers the window, or nullptr when none came into being or its load
// gave up and unloaded it again.
QWidget* MakeSingleItemWindow(const QString& stem, QPointer<QWidget>& instance,
                              const std::function<void()>& giveBack);

// Asked by every window opener before it creates a window or shows a dialog.
bool CheckResources(int16_t& iValue);
bool CheckResources();

// Told when the set of registered factories changes (the main window enables its entries).
void setChildFactoriesListener(std::function<void()> listener);
