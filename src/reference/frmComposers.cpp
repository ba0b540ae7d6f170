/*
 * Fixes the shared person editor to composers; cmbComposer aliases its name box.
 */
#include "reference/frmComposers.h"

frmComposers::frmComposers(QWidget* parent) : PersonEditorBase(PersonKind::Composer, parent) {
    setObjectName(QStringLiteral("frmComposers"));
    cmbComposer = nameBox();
}
