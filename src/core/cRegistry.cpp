/*
 * Keeps the user's settings in memory and in the settings store side by side. The constructor
 * reads each one from the store, putting a default in place of what is absent or unusable, and the
 * getters then answer from memory alone. A setter changes the member and writes that one setting
 * to the store in the same call, so no separate save step exists. Registry() supplies the shared
 * object.
 */
#include "core/cRegistry.h"

#include <limits>

#include "platform/SettingsStore.h"

std::unique_ptr<cRegistry> g_oRegistry;

cRegistry& Registry() {
    // Made at the first call and handed out again afterwards; there is no lock around the
    // creation.
    if (!g_oRegistry)
        g_oRegistry = std::make_unique<cRegistry>();
    return *g_oRegistry;
}

namespace {

const QString kOptions = QStringLiteral("Options");
const QString kViews = QStringLiteral("Views");

const char* const kViewDefaults[5] = {
    "Composer\\Work", "Genre\\Composer-Work", "Artist\\Recording-Composer-Work",
    "Instrument\\Composer-Work", "Label\\Recording-Artist-Composer-Work"};

QString storedOr(const platform::SettingsStore& store, const QString& section, const QString& key,
                 const QString& fallback) {
    // An empty stored text counts as absent, so a setting saved as "" comes back as its default at
    // the next start.
    const QString text = store.value(section, key);
    return text.isEmpty() ? fallback : text;
}

int16_t flagFrom(const QString& text) {
    // "True" in any letter case gives -1; other text, "1" and "-1" included, gives 0.
    return text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0 ? -1 : 0;
}

QString flagText(int16_t value) {
    return value != 0 ? QStringLiteral("True") : QStringLiteral("False");
}

// A stored number that does not fit its width (letters, or too large) reads as the
// default, so a damaged setting never stops the program.
template <class Int> Int numberFrom(const QString& text, Int fallback) {
    bool ok = false;
    // Read as 64 bits and range-checked before the cast, which would otherwise wrap: "70000" read
    // for int16_t gives the fallback, not 4464.
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok || v < std::numeric_limits<Int>::min() || v > std::numeric_limits<Int>::max())
        return fallback;
    return Int(v);
}

} // namespace

cRegistry::cRegistry() : cRegistry(platform::settingsStore()) {}

// Holds a reference to the store, not a copy, so the store must outlive this object.
cRegistry::cRegistry(platform::SettingsStore& store) : m_store(store) {
    m_saveViewsOnExit = flagFrom(
        storedOr(m_store, kOptions, QStringLiteral("SaveViewsOnExit"), QStringLiteral("True")));
    m_assignArtistTip = flagFrom(
        storedOr(m_store, kOptions, QStringLiteral("AssignArtistTip"), QStringLiteral("True")));
    m_autoCompact = numberFrom<int16_t>(
        storedOr(m_store, kOptions, QStringLiteral("AutoCompact"), QStringLiteral("1")), 1);
    // Only 0, 1 and 2 are modes; any other stored number reads as the default, so the
    // Preferences dialog always shows a chosen option and the open a known policy.
    if (m_autoCompact < 0 || m_autoCompact > 2)
        m_autoCompact = 1;
    m_compactCycle = numberFrom<int32_t>(
        storedOr(m_store, kOptions, QStringLiteral("CompactCycle"), QStringLiteral("500000")),
        500000);
    // Stored names count from 1 and the array from 0: "View1" fills m_views[0].
    for (int i = 0; i < 5; ++i)
        m_views[i] = storedOr(m_store, kViews, QStringLiteral("View%1").arg(i + 1),
                              QString::fromLatin1(kViewDefaults[i]));
}

void cRegistry::Options_SaveViewsOnExit(int16_t value) {
    m_saveViewsOnExit = value;
    m_store.setValue(kOptions, QStringLiteral("SaveViewsOnExit"), flagText(value));
}

void cRegistry::Options_AssignArtistTip(int16_t value) {
    m_assignArtistTip = value;
    m_store.setValue(kOptions, QStringLiteral("AssignArtistTip"), flagText(value));
}

void cRegistry::Options_AutoCompact(int16_t value) {
    m_autoCompact = value;
    m_store.setValue(kOptions, QStringLiteral("AutoCompact"), QString::number(value));
}

void cRegistry::Options_CompactCycle(int32_t value) {
    m_compactCycle = value;
    m_store.setValue(kOptions, QStringLiteral("CompactCycle"), QString::number(value));
}

QString cRegistry::View(int n) const {
    return n >= 1 && n <= 5 ? m_views[n - 1] : QString();
}

void cRegistry::View(int n, const QString& value) {
    // A number outside 1..5 is ignored, neither held nor stored; the getter answers an empty text
    // for it.
    if (n < 1 || n > 5)
        return;
    m_views[n - 1] = value;
    m_store.setValue(kViews, QStringLiteral("View%1").arg(n), value);
}

void cRegistry::Views_View1(const QString& value) {
    View(1, value);
}
void cRegistry::Views_View2(const QString& value) {
    View(2, value);
}
void cRegistry::Views_View3(const QString& value) {
    View(3, value);
}
void cRegistry::Views_View4(const QString& value) {
    View(4, value);
}
void cRegistry::Views_View5(const QString& value) {
    View(5, value);
}
