#include "recordings/ArtistNameChecks.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "core/ChildWindows.h"
#include "core/ComboSearch.h"
#include "core/ErrorBox.h"
#include "core/SharedState.h"
#include "platform/Shell.h"
#include "platform/ui/ComboBox.h"
#include "reference/ListEditors.h"
#include "reference/frmArtistModal.h"

namespace {

platform::Shell& sh() {
    return platform::shell();
}

// Asks the add question built in the message buffer; true on Yes.
bool AskToAdd(const QString& question) {
    sh().beep();
    g_sMsg = question;
    g_iAnswer = int16_t(sh().messageBox(g_sMsg, vbYesNo, vbQuestion, QStringLiteral("Varneth")));
    g_sMsg.clear();
    return g_iAnswer == vbYes;
}

// Shows the add-artist dialog for the box's text; answers the name saved, "" when none.
QString AddThroughDialog(ui::ComboBox& cmb) {
    DialogArgs.Text1 = cmb.text();
    platform::BusyPointer busy;
    DialogArgs.Text2 = QStringLiteral("New");
    frmArtistModal dialog(cmb.window());
    dialog.showModal();
    return DialogArgs.Text1;
}

} // namespace

bool EnsureArtist(ui::ComboBox& cmb, const QString& name) {
    try {
        // The place is 32-bit: a box of artists outgrows the 16-bit scratch answer.
        const int32_t at = FindInSortedCombo(cmb, name, SEARCH_EXACT);
        g_iAnswer = int16_t(std::min<int32_t>(at, INT16_MAX));
        if (at >= 0)
            return true;
        if (!AskToAdd(QStringLiteral("No matching Artists. Add ") + name +
                      QStringLiteral(" to Artists Table?")))
            return false;
        if (!CheckResources())
            return false;
        const QString saved = AddThroughDialog(cmb);
        if (saved.isEmpty()) {
            sh().beep();
            sh().setStatusText(QStringLiteral("Invalid Artist Name"));
            return false;
        }
        // The dialog has put the name into ArtistNames; the box only lists it.
        cmb.addItem(saved);
        if (!vdb::textEquals(cmb.text(), saved))
            cmb.setText(saved);
        TableChangeStamps.Artists = StampNow();
        sh().beep();
        sh().setStatusText(QStringLiteral("Artists added"));
        return true;
    } catch (const std::bad_alloc&) {
        ShowOutOfMemoryBox();
    } catch (const std::exception& e) {
        ShowErrorBox(e);
    }
    sh().setBusy(false);
    return false;
}

bool EnsureInstrument(ui::ComboBox& cmb, const QString& name) {
    const int32_t at = FindInSortedCombo(cmb, name, SEARCH_EXACT);
    g_iAnswer = int16_t(std::min<int32_t>(at, INT16_MAX));
    if (at >= 0)
        return true;
    if (!AskToAdd(QStringLiteral("No matching Instrument. Add ") + name +
                  QStringLiteral(" to Instruments Table?")))
        return false;
    AddInstrument(name); // the row, InstrumentNames and the instruments stamp
    cmb.addItem(name);
    sh().beep();
    sh().setStatusText(QStringLiteral("Instrument added"));
    return true;
}
