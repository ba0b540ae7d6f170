#pragma once
// The About box: the program's title and version and the number of recordings.

#include "core/frmSplash.h"

namespace ui {
class CommandButton;
}

class frmAbout : public ui::ModalDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    ui::Frame* fraMain = nullptr;
    ProgramPanels panels;
    ui::Label* lblCount = nullptr;
    ui::CommandButton* btnOkay = nullptr;

protected:
    void formLoad() override;
};

// "Database contains " n " recordings"
QString RecordingCountText(int32_t count);
