#pragma once
// The "Instruments" window: the list editor over the instruments.

#include "reference/ListEditorForm.h"

class frmInstruments : public ListEditorForm {
    Q_OBJECT
public:
    explicit frmInstruments(QWidget* parent = nullptr)
        : ListEditorForm(ListKind::Instruments, parent) {}
};
