#pragma once
// The composer editor: browse, add, edit, rename and delete the rows of Composers.

#include "reference/PersonEditorBase.h"

class frmComposers : public PersonEditorBase {
    Q_OBJECT
public:
    explicit frmComposers(QWidget* parent = nullptr);
    ui::ComboBox* cmbComposer = nullptr;
};
