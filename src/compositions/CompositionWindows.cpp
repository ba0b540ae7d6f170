#include "compositions/CompositionWindows.h"

#include "compositions/frmTabWorks.h"
#include "compositions/frmTabWorksSingle.h"
#include "core/ChildWindows.h"

void RegisterCompositionWindows() {
    registerWindowClass<frmTabWorks>("frmTabWorks");
    // One window per Open of the Views browser, made through this factory.
    registerWindowClass<frmTabWorksSingle>("frmTabWorksSingle");
}
