#pragma once
// The splash screen shown while the program starts, and the panels it shares with the
// About box.

#include "platform/ui/ModalDialog.h"

class QWidget;

namespace ui {
class Frame;
class Label;
class Line;
class Panel3D;
class Timer;
} // namespace ui

// The program name and description panels, the line under them and lblName.
struct ProgramPanels {
    ui::Panel3D* name = nullptr;
    ui::Panel3D* description = nullptr;
    ui::Line* line = nullptr;
    ui::Label* lblName = nullptr;
};
ProgramPanels MakeProgramPanels(QWidget* frame);
// left := (frame width - control width) / 2, with the control's width at this moment.
void CentreInFrame(QWidget* frame, QWidget* control);
// lblName's text: the title, a blank and the version; the label sizes itself and keeps
// its left edge.
void ShowProgramName(ui::Label* lblName);
QString ProgramNameText();

class frmSplash : public ui::ModalDialog {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    // How long the splash stays up (3000 ms; tests shorten it).
    static void setDisplayMillis(int ms);
    static int displayMillis();

    ui::Frame* fraMain = nullptr;
    ProgramPanels panels;
    ui::Timer* Timer1 = nullptr;

protected:
    void formLoad() override;
};
