/*
 * Shows a note with one button and lets the user turn it off for good. ShowAssignArtistTip reads
 * the registry setting first and builds the dialog only when that is not zero. The constructor
 * lays the box out at a fixed size and formLoad places it over its owner. The setting goes back to
 * the registry as 0 only when OK is pressed with the check box ticked.
 */
#include "recordings/frmAssignArtTip.h"

#include "core/Startup.h"
#include "core/VrelMainForm.h"
#include "core/cRegistry.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/Twips.h"

namespace {

constexpr int kWidthTwips = 5400;
constexpr int kHeightTwips = 2820;

} // namespace

frmAssignArtTip::frmAssignArtTip(QWidget* parent) : ui::ModalDialog(parent) {
    setObjectName(QStringLiteral("frmAssignArtTip"));
    setCaption(QStringLiteral("Assign Artists Tip"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setClientSizeTwips(kWidthTwips, kHeightTwips);
    // Comes after the client size is set, because it freezes whatever size the window has at that
    // moment.
    setFixedSize(size());

    lblTip = new ui::Label(
        QStringLiteral(
            "NOTE: As artists are added to a recording they are automatically assigned to "
            "every selection. Likewise, when selections are added to a recording then all of "
            "the artists on the recording are assigned to them. Thus, it is only necessary to "
            "use the AssignArtists form when there are artists who do not appear on every "
            "recording selection."),
        this);
    lblTip->setObjectName(QStringLiteral("lblTip"));
    lblTip->setWordWrap(true);
    lblTip->setGeometry(ui::twipsRect(240, 120, 4920, 1560));

    chkDisplay = new ui::CheckBox(QStringLiteral("&Do not display this window ever again."), this);
    chkDisplay->setObjectName(QStringLiteral("chkDisplay"));
    chkDisplay->setGeometry(ui::twipsRect(240, 1800, 4920, 330));

    btnOK = new ui::CommandButton(QStringLiteral("&Ok"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(ui::twipsRect(2100, 2250, 1215, 435));
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOK_Click(); });
}

void frmAssignArtTip::formLoad() {
    const QRect frame = ownerFrame();
    // Centred across the owner but a little above the middle: with 800 pixels of spare height the
    // top edge lands 280 below the owner's.
    move(frame.left() + int(0.5 * (frame.width() - width())),
         frame.top() + int(0.35 * (frame.height() - height())));
}

// Closing the window by its title bar does not pass through here, so a tick made before that is
// not stored.
void frmAssignArtTip::btnOK_Click() {
    if (chkDisplay->value())
        Registry().Options_AssignArtistTip(0); // stored at once: the tip never shows again
    unload();
}

void ShowAssignArtistTip() {
    if (!Registry().Options_AssignArtistTip())
        return;
    frmAssignArtTip tip(MainForm());
    tip.showModal();
}
