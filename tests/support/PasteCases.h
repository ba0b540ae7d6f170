#pragma once
// The pastes a user makes into a window's boxes, checked alike in every window's tests.

#include <QList>
#include <QString>
#include <functional>

class QWidget;
class ScriptedShell;

namespace vtest {

struct PasteCase {
    QWidget* keys;                 // the widget that receives Ctrl+V
    std::function<QString()> text; // the box's text
    QString clip;                  // what the clipboard holds
    bool taken;                    // whether the box takes it
    const char* status;            // the status text afterwards ("" for none)
};

// Pastes each case with Ctrl+V at the end of the box's text, as the user does, after the
// shell's records and status are emptied: a taken paste adds the clip to the text, a
// refused one leaves the text as it was and beeps once. before runs ahead of each case.
void CheckPastes(ScriptedShell& shell, const QList<PasteCase>& cases,
                 const std::function<void()>& before = {});

} // namespace vtest
