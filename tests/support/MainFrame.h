#pragma once
// The main frame for tests of windows opened from its menus and toolbar: shown at a test
// size with the Forms menu on, the child windows registered beforehand.

#include <QLatin1String>
#include <QWidget>
#include <memory>

#include "core/ChildWindows.h"
#include "core/VrelMainForm.h"

namespace vtest {

// Registers a factory that makes Window under its window-list key.
template <class Window> void RegisterChild(const char* key) {
    registerWindowClass<Window>(key);
}

// Makes and shows the frame, its Forms menu enabled.
std::unique_ptr<VrelMainForm> ShowMainFrame();
// Closes every child window and the frame, if any, and forgets the registered windows.
void CloseMainFrame(std::unique_ptr<VrelMainForm>& main);
// Deletes the child windows a test showed alone, without their close questions, so the
// next test starts its shared state afresh.
void DeleteLooseForms();

} // namespace vtest
