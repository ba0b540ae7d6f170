#pragma once
// The tab control of the tabbed editors: tabs with & access keys (Alt+letter makes a tab
// current), click() whenever the current tab changes, by the user or by setTab, and the
// focus and mouse-move events the windows empty their status panel on. It carries the help
// topic of its current tab, which the window sets as the tab changes.

#include <QTabWidget>

namespace ui {

class IndexTab : public QTabWidget {
    Q_OBJECT
public:
    explicit IndexTab(QWidget* parent = nullptr);

    int tab() const { return currentIndex(); }
    void setTab(int index); // raises click when the tab changes
    int helpContextId() const { return m_helpContextId; }
    void setHelpContextId(int id) { m_helpContextId = id; }

signals:
    void click(int previousTab);
    void gotFocus();
    void lostFocus();
    void mouseMove(int button, int shift, int x, int y);

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    int m_helpContextId = 0;
    int m_lastTab = 0;
};

} // namespace ui
