/*
 * Fixes the shared person dialog to artists; txtArtist aliases its name box.
 */
#include "reference/frmArtistModal.h"

frmArtistModal::frmArtistModal(QWidget* parent)
    : PersonModalDialog(PersonKind::Artist, parent), txtArtist(txtName) {
    setObjectName(QStringLiteral("frmArtistModal"));
}
