#include "compositions/CompositionWindows.h"

#include "compositions/frmTabWorks.h"
#include "core/ChildWindows.h"

void RegisterCompositionWindows() {
    registerWindowClass<frmTabWorks>("frmTabWorks");
}
