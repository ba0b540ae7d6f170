#include "core/ChildWindows.h"

#include <QHash>
#include <QWidget>
#include <utility>

#include "core/Startup.h"
#include "core/VrelMainForm.h"

namespace {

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

bool CheckResources(int16_t& iValue) {
    (void)iValue;
    return true;
}

bool CheckResources() {
    int16_t unused = 0;
    return CheckResources(unused);
}

void setChildFactoriesListener(std::function<void()> fn) {
    listener() = std::move(fn);
}
