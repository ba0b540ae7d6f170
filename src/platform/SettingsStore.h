#pragma once
// Per-user settings: texts kept under the application name, a section and a key.
// A key never saved reads as the empty text.

#include <QString>
#include <memory>

class QSettings;

namespace platform {

class SettingsStore {
public:
    virtual ~SettingsStore();
    virtual QString value(const QString& section, const QString& key) const = 0;
    virtual void setValue(const QString& section, const QString& key, const QString& text) = 0;
};

// The store in use: QSettings for "Varneth32" unless a test installed another.
SettingsStore& settingsStore();
// Installs a store (not owned); nullptr puts the real one back.
void setSettingsStore(SettingsStore* s);

// QSettings under the application name "Varneth32" (or an INI file, for tests).
class QtSettingsStore : public SettingsStore {
public:
    QtSettingsStore(); // the user's store for "Varneth32"
    explicit QtSettingsStore(const QString& iniFilePath);
    ~QtSettingsStore() override;
    QString value(const QString& section, const QString& key) const override;
    void setValue(const QString& section, const QString& key, const QString& text) override;

private:
    std::unique_ptr<QSettings> m_settings;
};

} // namespace platform
