/*
 * Ties seven reference window classes to text keys through registerWindowClass.
 */
#include "reference/ReferenceWindows.h"

#include "core/ChildWindows.h"
#include "reference/frmArtists.h"
#include "reference/frmComposers.h"
#include "reference/frmGenres.h"
#include "reference/frmInstruments.h"
#include "reference/frmLabels.h"
#include "reference/frmMedia.h"
#include "reference/frmTemplates.h"

void RegisterReferenceWindows() {
    // Each key repeats its class name; frmLabels passes the same text to RegisterWindow when it
    // loads, so the two must stay equal.
    registerWindowClass<frmComposers>("frmComposers");
    registerWindowClass<frmArtists>("frmArtists");
    registerWindowClass<frmLabels>("frmLabels");
    registerWindowClass<frmGenres>("frmGenres");
    registerWindowClass<frmInstruments>("frmInstruments");
    registerWindowClass<frmMedia>("frmMedia");
    registerWindowClass<frmTemplates>("frmTemplates");
}
