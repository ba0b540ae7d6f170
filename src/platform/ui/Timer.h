#pragma once
// A timer: raises timer() every interval milliseconds while enabled. An interval of 0
// stops it, whatever enabled says.

#include <QObject>
#include <QTimer>

namespace ui {

class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(QObject* parent = nullptr, int intervalMs = 0, bool enabled = true);

    int interval() const { return m_interval; }
    void setInterval(int intervalMs);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

signals:
    void timer();

private:
    void apply();
    QTimer m_timer;
    int m_interval;
    bool m_enabled;
};

} // namespace ui
