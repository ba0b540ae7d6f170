/*
 * Asks which recordings to print and then runs one of four print functions.
 * ShowRecordingListDialog leaves the mode in DialogArgs.Text1, where fullList reads it for the
 * caption and again at OK, so it has to stay unchanged while the dialog is open. The boxes report
 * their clicks to box_Click, which keeps All and the other three exclusive and then lets updateOK
 * decide whether OK can be pressed.
 */
#include "reports/frmRecordingFullList.h"

#include "core/ChildWindows.h"
#include "core/ErrorBox.h"
#include "core/SharedState.h"
#include "core/Startup.h"
#include "core/VrelMainForm.h"
#include "platform/Shell.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Twips.h"
#include "reports/ListReports.h"

namespace {
constexpr int kWidthTwips = 3690;
constexpr int kHeightTwips = 2970;
} // namespace

frmRecordingFullList::frmRecordingFullList(QWidget* parent) : ui::ModalDialog(parent) {
    setObjectName(QStringLiteral("frmRecordingFullList"));
    setCaption(QStringLiteral("Recordings: Full List"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setClientSizeTwips(kWidthTwips, kHeightTwips);
    // Freezes the size that the line above has just worked out from twips, so it has to come
    // second.
    setFixedSize(size());

    fraSelect = new ui::Frame(QStringLiteral("Recordings to Select"), this);
    fraSelect->setObjectName(QStringLiteral("fraSelect"));
    fraSelect->setGeometry(ui::twipsRect(180, 120, 3330, 1980));
    auto addBox = [this](const char* name, const QString& caption, int top) {
        auto* c = new ui::CheckBox(caption, fraSelect);
        c->setObjectName(QLatin1String(name));
        c->setGeometry(ui::twipsRect(360, top, 2700, 330));
        return c;
    };
    chkAll = addBox("chkAll", QStringLiteral("All"), 330);
    chkOwned = addBox("chkOwned", QStringLiteral("Owned"), 720);
    chkNotOwned = addBox("chkNotOwned", QStringLiteral("Not Owned"), 1110);
    chkWant = addBox("chkWant", QStringLiteral("Wanted"), 1500);
    // Set before the clicks are connected below, so box_Click does not run for it; formLoad calls
    // updateOK to bring the OK button in line.
    chkAll->setValue(1);

    btnOK = new ui::CommandButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(ui::twipsRect(300, 2310, 1215, 435));
    btnOK->setDefaultButton(true);
    btnCancel = new ui::CommandButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(ui::twipsRect(2175, 2310, 1215, 435));
    btnCancel->setCancelButton(true);

    for (ui::CheckBox* c : {chkAll, chkOwned, chkNotOwned, chkWant})
        connect(c, &ui::CheckBox::click, this, [this, c] { box_Click(c); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOK_Click(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { unload(); });
}

bool frmRecordingFullList::fullList() const {
    return DialogArgs.Text1.compare(QStringLiteral("Full"), Qt::CaseInsensitive) == 0;
}

void frmRecordingFullList::formLoad() {
    // Centred across the owner and a fifth of the way down it: for an owner 1000 wide and 800
    // high, a dialog 300 wide stands 350 from the left edge and 160 from the top.
    const QRect frame = ownerFrame();
    move(frame.left() + int(0.5 * (frame.width() - width())),
         frame.top() + int(0.2 * frame.height()));
    setCaption(fullList() ? QStringLiteral("Recordings List") : QStringLiteral("Recording Titles"));
    updateOK();
}

// Checking All clears the other three; a click on one of those clears All. The boxes
// cleared here raise their own clicks, which the rules leave alone.
void frmRecordingFullList::box_Click(ui::CheckBox* box) {
    if (m_applyingRule)
        return;
    m_applyingRule = true;
    // With All checked, a click on Owned clears All; the click which that raises returns at the
    // guard above, so Owned stays checked. Unchecking All itself enters neither branch and can
    // leave no box checked, which updateOK answers by disabling OK.
    if (box != chkAll) {
        if (chkAll->value())
            chkAll->setValue(0);
    } else if (chkAll->value()) {
        for (ui::CheckBox* c : {chkOwned, chkNotOwned, chkWant})
            if (c->value())
                c->setValue(0);
    }
    m_applyingRule = false;
    updateOK();
}

// With no box checked there is nothing to select: the list would be asked for
// with an empty condition, which the database refuses after the printer was
// already turned.
void frmRecordingFullList::updateOK() {
    btnOK->setEnabled(chkAll->value() || chkOwned->value() || chkNotOwned->value() ||
                      chkWant->value());
}

void frmRecordingFullList::btnOK_Click() {
    if (!btnOK->isEnabled())
        return;
    {
        platform::BusyPointer busy;
        // The filters are passed as -1 for checked and 0 for clear: Owned and Wanted together give
        // -1, 0, -1.
        const bool all = chkAll->value();
        const auto owned = int16_t(chkOwned->value() ? -1 : 0);
        const auto notOwned = int16_t(chkNotOwned->value() ? -1 : 0);
        const auto wanted = int16_t(chkWant->value() ? -1 : 0);
        // The three boxes checked together take the same unfiltered route as All.
        if (all || (owned && notOwned && wanted)) {
            if (fullList())
                PrintAllRecordings();
            else
                PrintRecordingTitles();
        } else if (fullList()) {
            PrintRecordingsListFiltered(owned, notOwned, wanted);
        } else {
            PrintRecordingTitlesFiltered(owned, notOwned, wanted);
        }
    }
    // Outside the block above, so the busy pointer is gone before the dialog closes.
    unload();
}

void ShowRecordingListDialog(const QString& mode) {
    if (!CheckResources())
        return;
    try {
        // Has to be set before the dialog is shown, because formLoad chooses the caption by it.
        DialogArgs.Text1 = mode;
        frmRecordingFullList dlg(MainForm());
        dlg.showModal();
    } catch (const std::exception& e) {
        ShowErrorBox(e);
    }
}
