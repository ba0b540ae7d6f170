#pragma once
// What the child windows (MdiForm) and the modal dialogs (ModalDialog) share: the window's
// tag, the hooks of its life cycle and the order in which a close asks them.

#include <QString>

class QMouseEvent;

namespace ui::detail {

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
