/*
 * Fixes the shared person dialog to composers; txtComposer aliases its name box.
 */
#include "reference/frmComposerModal.h"

frmComposerModal::frmComposerModal(QWidget* parent)
    : PersonModalDialog(PersonKind::Composer, parent), txtComposer(txtName) {
    setObjectName(QStringLiteral("frmComposerModal"));
}
