#pragma once
// How windows come into the main frame without knowing the main window: each child
// window is made by a factory registered under its window-list key ("frmComposers",
// "frmViews", ...); a window that is not registered is simply not offered.

#include <QLatin1String>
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

// Asked by every window opener before it creates a window or shows a dialog.
bool CheckResources(int16_t& iValue);
bool CheckResources();

// Told when the set of registered factories changes (the main window enables its entries).
void setChildFactoriesListener(std::function<void()> listener);
