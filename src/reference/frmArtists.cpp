/*
 * Fixes the shared person editor to artists; cmbArtistName aliases its name box.
 */
#include "reference/frmArtists.h"

frmArtists::frmArtists(QWidget* parent) : PersonEditorBase(PersonKind::Artist, parent) {
    setObjectName(QStringLiteral("frmArtists"));
    cmbArtistName = nameBox();
}
