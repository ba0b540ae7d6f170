#pragma once
// "Add Composer" / "Edit Composer": adds a composer for the compositions editor, or edits
// one opened from the Views browser.

#include "reference/PersonModalDialog.h"

class frmComposerModal : public PersonModalDialog {
    Q_OBJECT
public:
    explicit frmComposerModal(QWidget* parent = nullptr);

    ui::TextBox* txtComposer;
};
