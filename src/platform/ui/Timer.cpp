#include "platform/ui/Timer.h"

namespace ui {

Timer::Timer(QObject* parent, int intervalMs, bool enabled)
    : QObject(parent), m_interval(intervalMs), m_enabled(enabled) {
    connect(&m_timer, &QTimer::timeout, this, &Timer::timer);
    apply();
}

void Timer::setInterval(int intervalMs) {
    m_interval = intervalMs;
    apply();
}

void Timer::setEnabled(bool enabled) {
    m_enabled = enabled;
    apply();
}

// Changing the interval or enabling restarts the count, as the windows expect.
void Timer::apply() {
    m_timer.stop();
    if (m_enabled && m_interval > 0)
        m_timer.start(m_interval);
}

} // namespace ui
