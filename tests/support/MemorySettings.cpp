/*
 * Keeps settings in a map keyed by section and key, and is the installed store from construction
 * to destruction.
 */
#include "support/MemorySettings.h"

MemorySettings::MemorySettings() {
    platform::setSettingsStore(this);
}

// No earlier store is put back, so the lifetimes of two instances must not overlap.
MemorySettings::~MemorySettings() {
    platform::setSettingsStore(nullptr);
}

QString MemorySettings::value(const QString& section, const QString& key) const {
    return m_values.value({section, key});
}

void MemorySettings::setValue(const QString& section, const QString& key, const QString& text) {
    m_values[{section, key}] = text;
    ++m_writes;
}

void MemorySettings::preset(const QString& section, const QString& key, const QString& text) {
    m_values[{section, key}] = text;
}

bool MemorySettings::has(const QString& section, const QString& key) const {
    return m_values.contains({section, key});
}
