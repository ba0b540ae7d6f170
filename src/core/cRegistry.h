#pragma once
// The nine per-user settings, read all at once when the object is made; assigning a
// property holds the value and saves that one setting at once.

#include <QString>
#include <cstdint>
#include <memory>

namespace platform {
class SettingsStore;
}

class cRegistry {
public:
    cRegistry(); // reads from platform::settingsStore()
    explicit cRegistry(platform::SettingsStore& store);

    int16_t Options_SaveViewsOnExit() const { return m_saveViewsOnExit; }
    void Options_SaveViewsOnExit(int16_t value);
    int16_t Options_AssignArtistTip() const { return m_assignArtistTip; }
    void Options_AssignArtistTip(int16_t value);
    int16_t Options_AutoCompact() const { return m_autoCompact; } // 1 compact, 2 ask, 0 never
    void Options_AutoCompact(int16_t value);
    int32_t Options_CompactCycle() const { return m_compactCycle; } // bytes of growth
    void Options_CompactCycle(int32_t value);
    QString Views_View1() const { return m_views[0]; }
    void Views_View1(const QString& value);
    QString Views_View2() const { return m_views[1]; }
    void Views_View2(const QString& value);
    QString Views_View3() const { return m_views[2]; }
    void Views_View3(const QString& value);
    QString Views_View4() const { return m_views[3]; }
    void Views_View4(const QString& value);
    QString Views_View5() const { return m_views[4]; }
    void Views_View5(const QString& value);

    // View n (1..5), for code that walks the five.
    QString View(int n) const;
    void View(int n, const QString& value);

private:
    platform::SettingsStore& m_store;
    int16_t m_saveViewsOnExit = -1;
    int16_t m_assignArtistTip = -1;
    int16_t m_autoCompact = 1;
    int32_t m_compactCycle = 500000;
    QString m_views[5];
};

extern std::unique_ptr<cRegistry> g_oRegistry;
// The settings object, made on first use (a window may read a setting before start-up has).
cRegistry& Registry();
