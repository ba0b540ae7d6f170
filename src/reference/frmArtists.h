#pragma once
// The artist editor: browse, add, edit, rename and delete the rows of Artists.

#include "reference/PersonEditorBase.h"

class frmArtists : public PersonEditorBase {
    Q_OBJECT
public:
    explicit frmArtists(QWidget* parent = nullptr);
    ui::ComboBox* cmbArtistName = nullptr;
};
