/*
 * Hands one recording to the modal selections dialog through the shared DialogArgs, which must be
 * filled before the dialog is shown.
 */
#include "selections/SelectionsDriver.h"

#include "core/ChildWindows.h"
#include "core/ErrorBox.h"
#include "core/SharedState.h"
#include "core/Startup.h"
#include "core/VrelMainForm.h"
#include "platform/Shell.h"
#include "selections/frmRecSelections.h"

void FillRecSelectionsArgs(const QString& label, const QString& id, const QString& title,
                           int32_t seconds, int16_t numUnits) {
    DialogArgs.Seconds = seconds;
    // Clears a -1 left by an earlier save.
    DialogArgs.Saved = 0;
    DialogArgs.NumUnits = numUnits;
    DialogArgs.Text1 = label;
    DialogArgs.Text2 = id;
    DialogArgs.Text3 = title;
}

bool ShowRecSelections() {
    if (!CheckResources())
        return false;
    try {
        platform::shell().setBusy(true);
        frmRecSelections dlg(MainForm());
        dlg.showModal();
    } catch (const std::exception& e) {
        // The exception may come before the load has restored the pointer.
        platform::shell().setBusy(false);
        ShowErrorBox(e);
    }
    // Also reached after a reported exception, so true does not prove the dialog opened.
    return true;
}
