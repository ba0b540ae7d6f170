#pragma once
// The "Recording Media" window: the list editor over the recording media.

#include "reference/ListEditorForm.h"

class frmMedia : public ListEditorForm {
    Q_OBJECT
public:
    explicit frmMedia(QWidget* parent = nullptr) : ListEditorForm(ListKind::Media, parent) {}
};
