#pragma once
// "Add Artist" / "Edit Artist": adds an artist for the recordings editors, or edits one
// opened from the Views browser.

#include "reference/PersonModalDialog.h"

class frmArtistModal : public PersonModalDialog {
    Q_OBJECT
public:
    explicit frmArtistModal(QWidget* parent = nullptr);

    ui::TextBox* txtArtist;
};
