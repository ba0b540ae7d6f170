#include "compositions/WorkHeaderSeam.h"

#include "compositions/CompositionWindow.h"

namespace WorkHeaderSeam {

// Until the header save is in, nothing of the header counts as changed and no save or
// delete is made: the movements still save under the shown work's key.
bool changed(CompositionWindow&) {
    return false;
}

bool save(CompositionWindow&) {
    return false;
}

void remove(CompositionWindow&) {}

} // namespace WorkHeaderSeam
