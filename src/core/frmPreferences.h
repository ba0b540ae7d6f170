#pragma once
// The Preferences dialog: the compaction mode and size, and whether the QuickView
// assignments are saved at exit. It also shows the database's size and the size at which
// the next automatic compaction will occur.

#include <cstdint>

#include "platform/ui/ModalDialog.h"

namespace ui {
class CheckBox;
class CommandButton;
class Frame;
class Label;
class OptionButton;
class TextBox;
} // namespace ui

class frmPreferences : public ui::ModalDialog {
    Q_OBJECT
public:
    explicit frmPreferences(QWidget* parent = nullptr);

    // OK's two steps; each answers false when it refused (the dialog then stays open).
    bool SaveCompactionSettings();
    bool SaveQuickViewOption();

    ui::Frame* SSFrame1 = nullptr;
    ui::OptionButton* optCompactAuto = nullptr;
    ui::OptionButton* optCompactPrompt = nullptr;
    ui::OptionButton* optCompactNone = nullptr;
    ui::Label* lblCycle = nullptr;
    ui::TextBox* txtCompactCycle = nullptr;
    ui::Label* lblBytes = nullptr;
    ui::Label* lblDBSizeCaption = nullptr;
    ui::Label* lblDBSize = nullptr;
    ui::Label* lblNextCompactCaption = nullptr;
    ui::Label* lblNextCompact = nullptr;
    ui::CheckBox* chkSaveQuickView = nullptr;
    ui::CommandButton* btnOK = nullptr;
    ui::CommandButton* btnCancel = nullptr;

protected:
    void formLoad() override;

private:
    void optCompactNone_Click();
    void optCompactPrompt_Click();
    void optCompactAuto_Click();
    void txtCompactCycle_GotFocus();
    void txtCompactCycle_KeyPress(int& keyAscii);
    void refuseCycleText(); // a character that is no digit, typed or pasted
    void txtCompactCycle_LostFocus();
    void btnOK_Click();
    void showNextCompactFromSetting();
    void fitCaptions();

    int32_t m_lCycleOnFocus = 0; // the size box's value when it last got the focus
};

// File > Preferences...: shows the dialog modally over the main window.
void ShowPreferencesDialog();
