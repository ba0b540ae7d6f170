/*
 * Shows a main window for a test and takes windows down again, through CloseAllWindows when there
 * is a frame or by direct deletion for forms left at top level.
 */
#include "support/MainFrame.h"

#include <QApplication>
#include <QPointer>

#include "core/Startup.h"
#include "platform/ui/MdiForm.h"

namespace vtest {

std::unique_ptr<VrelMainForm> ShowMainFrame() {
    auto main = std::make_unique<VrelMainForm>();
    main->resize(1000, 700);
    main->show();
    main->setFormsMenuEnabled(true);
    return main;
}

void CloseMainFrame(std::unique_ptr<VrelMainForm>& main) {
    if (main) {
        CloseAllWindows();
        main.reset();
    }
    clearChildFactories();
}

void DeleteLooseForms() {
    // Deleting one form may delete another it owns; that QPointer then turns null, and deleting
    // null does nothing.
    QList<QPointer<ui::MdiForm>> forms;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<ui::MdiForm*>(w))
            forms << f;
    qDeleteAll(forms);
}

} // namespace vtest
