/*
 * Reads and writes texts through a QSettings object, with value() and setValue() building the same
 * path from section and key. Callers get the installed store, or else one real store made at first
 * use.
 */
#include "platform/SettingsStore.h"

#include <QSettings>

namespace platform {

SettingsStore::~SettingsStore() = default;

namespace {
SettingsStore* g_installedStore = nullptr;
QString keyPath(const QString& section, const QString& key) {
    // Section "Page" and key "Left" give "Page/Left"; QSettings takes the slash as a group
    // separator.
    return section + u'/' + key;
}
} // namespace

SettingsStore& settingsStore() {
    if (g_installedStore)
        return *g_installedStore;
    static QtSettingsStore real;
    return real;
}

void setSettingsStore(SettingsStore* s) {
    g_installedStore = s;
}

QtSettingsStore::QtSettingsStore()
    : m_settings(std::make_unique<QSettings>(QSettings::UserScope, QStringLiteral("Varneth32"),
                                             QStringLiteral("Varneth32"))) {}

QtSettingsStore::QtSettingsStore(const QString& iniFilePath)
    : m_settings(std::make_unique<QSettings>(iniFilePath, QSettings::IniFormat)) {}

QtSettingsStore::~QtSettingsStore() = default;

QString QtSettingsStore::value(const QString& section, const QString& key) const {
    return m_settings->value(keyPath(section, key)).toString();
}

void QtSettingsStore::setValue(const QString& section, const QString& key, const QString& text) {
    m_settings->setValue(keyPath(section, key), text);
    // Writes the change out now instead of leaving it to a later event loop pass.
    m_settings->sync();
}

} // namespace platform
