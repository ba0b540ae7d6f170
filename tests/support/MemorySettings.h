#pragma once
// A settings store in memory for tests; installs itself while it lives.

#include <QMap>
#include <QPair>
#include <QString>

#include "platform/SettingsStore.h"

class MemorySettings : public platform::SettingsStore {
public:
    MemorySettings();
    ~MemorySettings() override;
    QString value(const QString& section, const QString& key) const override;
    void setValue(const QString& section, const QString& key, const QString& text) override;

    // Puts a stored text in place without counting it as a write.
    void preset(const QString& section, const QString& key, const QString& text);
    bool has(const QString& section, const QString& key) const;
    int writes() const { return m_writes; }

private:
    QMap<QPair<QString, QString>, QString> m_values;
    int m_writes = 0;
};
