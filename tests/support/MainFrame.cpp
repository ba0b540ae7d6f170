#include "support/MainFrame.h"

#include "core/Startup.h"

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

} // namespace vtest
