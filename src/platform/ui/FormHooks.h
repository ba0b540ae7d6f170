#pragma once
// What the child windows (MdiForm) and the modal dialogs (ModalDialog) share: the window's
// tag, the hooks of its life cycle and the order in which a close asks them.

#include <QString>
#include <initializer_list>

class QMouseEvent;
class QWidget;

namespace ui {

// Puts the controls into the Tab order one after another, in the order given.
void setTabChain(std::initializer_list<QWidget*> controls);

} // namespace ui

namespace ui::detail {

// The first enabled, shown control of a window the Tab key stops at, a box before any
// button or tab; nullptr when it has none.
QWidget* firstTabStop(const QWidget* form);

class FormHooks {
public:
    QString tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }

    void load(); // runs formLoad unless it already ran
    bool isLoaded() const { return m_loaded; }

protected:
    ~FormHooks() = default;

    virtual void formLoad() {}
    virtual void formActivate() {}
    virtual void queryUnload(int& cancel, int unloadMode) {
        (void)cancel;
        (void)unloadMode;
    }
    virtual void formUnload(int& cancel) { (void)cancel; }
    virtual void formMouseMove(int button, int shift, int x, int y) {
        (void)button, (void)shift, (void)x, (void)y;
    }

    // Asks queryUnload, then formUnload: true when neither set cancel.
    bool closeAllowed(int unloadMode);
    // The two halves: the close question alone, and the unload alone.
    bool queryAllowed(int unloadMode);
    bool unloadAllowed();
    // Raises formMouseMove for a mouse move over the window.
    void raiseMouseMove(const QMouseEvent* e);

private:
    QString m_tag;
    bool m_loaded = false;
};

} // namespace ui::detail
