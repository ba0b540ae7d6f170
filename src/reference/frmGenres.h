#pragma once
// The "Composition Genres" window: the list editor over the genres.

#include "reference/ListEditorForm.h"

class frmGenres : public ListEditorForm {
    Q_OBJECT
public:
    explicit frmGenres(QWidget* parent = nullptr) : ListEditorForm(ListKind::Genres, parent) {}
};
