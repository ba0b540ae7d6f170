/*
 * Runs the Preferences dialog for database compaction and the QuickView option. The constructor
 * builds the controls, makes room for their captions and connects the handlers; formLoad then
 * fills the controls from the settings object. Until OK is pressed, edits live in the controls
 * alone, while the option clicks and the cycle box's handlers keep the "Auto compact will occur
 * at" line in step. OK hands the compaction settings over first and stays open if the size is
 * refused; Cancel closes without saving.
 */
#include "core/frmPreferences.h"

#include <QTextDocument>
#include <QTextOption>
#include <limits>
#include <memory>

#include "core/CatalogueTables.h"
#include "core/ErrorBox.h"
#include "core/Messages.h"
#include "core/PreferencesRules.h"
#include "core/SharedState.h"
#include "core/Startup.h"
#include "core/VrelMainForm.h"
#include "core/Years.h"
#include "core/cRegistry.h"
#include "platform/FileOps.h"
#include "platform/Shell.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Label.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"

namespace {

qint64 databaseFileLength() {
    auto& files = platform::fileOps();
    // With no database path, or no file at it, the size shown is 0 and the length is not asked
    // for.
    if (g_sDbPath.isEmpty() || !files.exists(g_sDbPath))
        return 0;
    return files.fileLength(g_sDbPath);
}

// Callers convert the rectangle with ui::twipsRect first, so it goes to setGeometry unchanged. The
// parent owns the label.
ui::Label* addLabel(QWidget* parent, const char* name, const QString& caption, QRect twips) {
    auto* l = new ui::Label(caption, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(twips);
    return l;
}

} // namespace

frmPreferences::frmPreferences(QWidget* parent) : ui::ModalDialog(parent) {
    setObjectName(QStringLiteral("frmPreferences"));
    setCaption(QStringLiteral("Preferences"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setClientSizeTwips(5865, 4050);
    setFixedSize(size());

    SSFrame1 = new ui::Frame(QStringLiteral("Automatically compact database?"), this);
    SSFrame1->setObjectName(QStringLiteral("SSFrame1"));
    SSFrame1->setGeometry(ui::twipsRect(120, 90, 5625, 2700));

    auto addOption = [this](const char* name, const QString& caption, int top) {
        auto* o = new ui::OptionButton(caption, SSFrame1);
        o->setObjectName(QLatin1String(name));
        o->setGeometry(ui::twipsRect(240, top, 5000, 300));
        return o;
    };
    optCompactAuto =
        addOption("optCompactAuto", QStringLiteral("Automatically compact database"), 330);
    optCompactPrompt =
        addOption("optCompactPrompt", QStringLiteral("Prompt about compacting database"), 660);
    optCompactNone =
        addOption("optCompactNone", QStringLiteral("Do not automatically compact database"), 990);

    lblCycle = addLabel(SSFrame1, "lblCycle",
                        QStringLiteral("Compact when the database file has grown by "),
                        ui::twipsRect(240, 1410, 3400, 300));
    txtCompactCycle = new ui::TextBox(SSFrame1);
    txtCompactCycle->setObjectName(QStringLiteral("txtCompactCycle"));
    txtCompactCycle->setGeometry(ui::twipsRect(3660, 1365, 1185, 330));
    // The document's own option is copied and only its alignment changed, so its other text
    // settings stay. Setting it on the document covers text put in later as well.
    QTextOption rightAligned = txtCompactCycle->document()->defaultTextOption();
    rightAligned.setAlignment(Qt::AlignRight);
    txtCompactCycle->document()->setDefaultTextOption(rightAligned);
    lblBytes = addLabel(SSFrame1, "lblBytes", QStringLiteral("bytes"),
                        ui::twipsRect(4920, 1410, 600, 300));
    lblDBSizeCaption =
        addLabel(SSFrame1, "lblDBSizeCaption", QStringLiteral("Database size is currently  :"),
                 ui::twipsRect(240, 1860, 2500, 300));
    lblDBSize = addLabel(SSFrame1, "lblDBSize", QString(), ui::twipsRect(2760, 1860, 2700, 300));
    lblNextCompactCaption =
        addLabel(SSFrame1, "lblNextCompactCaption", QStringLiteral("Auto compact will occur at :"),
                 ui::twipsRect(240, 2220, 2500, 300));
    lblNextCompact =
        addLabel(SSFrame1, "lblNextCompact", QString(), ui::twipsRect(2760, 2220, 2700, 300));

    chkSaveQuickView = new ui::CheckBox(QStringLiteral("Save QuickView assignments on exit"), this);
    chkSaveQuickView->setObjectName(QStringLiteral("chkSaveQuickView"));
    chkSaveQuickView->setGeometry(ui::twipsRect(360, 2940, 5000, 300));

    btnOK = new ui::CommandButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(ui::twipsRect(1320, 3420, 1215, 435));
    btnCancel = new ui::CommandButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(ui::twipsRect(3300, 3420, 1215, 435));
    btnCancel->setCancelButton(true); // Esc closes the dialog as Cancel does

    // Needs all the controls above to exist, since it measures, widens and moves them.
    fitCaptions();

    // The option clicks must be connected before formLoad runs, because it relies on them when it
    // chooses an option from code.
    connect(optCompactNone, &ui::OptionButton::click, this, [this] { optCompactNone_Click(); });
    connect(optCompactPrompt, &ui::OptionButton::click, this, [this] { optCompactPrompt_Click(); });
    connect(optCompactAuto, &ui::OptionButton::click, this, [this] { optCompactAuto_Click(); });
    connect(txtCompactCycle, &ui::TextBox::gotFocus, this, [this] { txtCompactCycle_GotFocus(); });
    connect(txtCompactCycle, &ui::TextBox::keyPress, this,
            [this](int& keyAscii) { txtCompactCycle_KeyPress(keyAscii); });
    connect(txtCompactCycle, &ui::TextBox::lostFocus, this,
            [this] { txtCompactCycle_LostFocus(); });
    // A pasted text is judged as typing is: digits only.
    txtCompactCycle->setPasteRule([this](const QString& pasted, const QString&) {
        // One foreign character refuses the whole paste: "500,000" is turned down for its comma,
        // "500000" is accepted.
        for (QChar c : pasted)
            if (c < u'0' || c > u'9') {
                refuseCycleText();
                return false;
            }
        return true;
    });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOK_Click(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { unload(); });
}

void frmPreferences::formLoad() {
    cRegistry& reg = Registry();
    // The registry holds a set flag as -1 and the check box takes 1, so the value is converted,
    // not passed through.
    chkSaveQuickView->setValue(reg.Options_SaveViewsOnExit() != 0 ? 1 : 0);
    // Choosing an option from code runs its click; the texts below are set afterwards
    // exactly as the load lays them down.
    switch (reg.Options_AutoCompact()) {
    case 1:
        optCompactAuto->setValue(true);
        break;
    case 2:
        optCompactPrompt->setValue(true);
        lblCycle->setCaption(QStringLiteral("Prompt when the database file has grown by"));
        break;
    case 0:
        optCompactNone->setValue(true);
        txtCompactCycle->setEnabled(false);
        break;
    default:
        break;
    }
    txtCompactCycle->setText(QString::number(reg.Options_CompactCycle()));
    // Gives the Restore key a number to go back to even before the box has first had the focus.
    m_lCycleOnFocus = reg.Options_CompactCycle();
    lblDBSize->setCaption(ByteCountText(databaseFileLength()));
    // Replaces the line written by the option's click above, this time with the stored mode, so it
    // must follow the choice of option.
    lblNextCompact->setCaption(
        NextCompactText(reg.Options_AutoCompact(), g_lLastCompactSize, reg.Options_CompactCycle()));
    if (VrelMainForm* main = MainForm()) {
        // Centred across the main window with 40% of the spare height above: a main window at x
        // 100 and 1200 wide puts a dialog 400 wide at x 500.
        const QRect m = main->frameGeometry();
        move(m.x() + (m.width() - width()) / 2, m.y() + int(0.4 * (m.height() - height())));
    }
}

void frmPreferences::fitCaptions() {
    // The design's widths were measured in another font: where a caption needs more room
    // here, what stands right of it moves over and the dialog widens, so nothing is cut.
    auto need = [](const ui::Label* l, const QStringList& captions) {
        int w = 0;
        for (const QString& c : captions)
            w = std::max(w, l->fontMetrics().horizontalAdvance(c) + 2 * l->margin() + 4);
        return std::max(0, w - l->width());
    };
    auto widen = [](QWidget* w, int by) { w->resize(w->width() + by, w->height()); };
    auto shift = [](QWidget* w, int by) { w->move(w->x() + by, w->y()); };
    // Both wordings are measured because the option clicks switch between them later, when nothing
    // is laid out again.
    const int cycle =
        need(lblCycle, {QStringLiteral("Compact when the database file has grown by"),
                        QStringLiteral("Prompt when the database file has grown by")});
    widen(lblCycle, cycle);
    shift(txtCompactCycle, cycle);
    shift(lblBytes, cycle);
    // The two captions share the larger shortage, so the values to their right move equally and
    // stay in one column.
    const int caption = std::max(need(lblDBSizeCaption, {lblDBSizeCaption->caption()}),
                                 need(lblNextCompactCaption, {lblNextCompactCaption->caption()}));
    for (ui::Label* l : {lblDBSizeCaption, lblNextCompactCaption})
        widen(l, caption);
    for (ui::Label* l : {lblDBSize, lblNextCompact})
        shift(l, caption);
    // How far the rightmost label, plus 8 pixels of margin, now sticks out of the frame: a right
    // edge at 380 in a frame 375 wide gives 13. The leading 0 keeps the frame from shrinking when
    // everything fits.
    const int extra = std::max({0, lblBytes->geometry().right() + 8 - SSFrame1->width(),
                                lblDBSize->geometry().right() + 8 - SSFrame1->width()});
    for (QWidget* w : std::initializer_list<QWidget*>{SSFrame1, optCompactAuto, optCompactPrompt,
                                                      optCompactNone, chkSaveQuickView})
        widen(w, extra);
    if (extra > 0) {
        // Half the growth goes to each side of the button pair, which keeps its place relative to
        // the middle of the dialog.
        for (QWidget* w : {static_cast<QWidget*>(btnOK), static_cast<QWidget*>(btnCancel)})
            shift(w, extra / 2);
        // The constructor has already fixed the size, so a plain resize would be held to the old
        // width; the fixed size itself has to be replaced.
        setFixedSize(width() + extra, height());
    }
}

void frmPreferences::showNextCompactFromSetting() {
    // The stored size, not the box's text: the box's own number shows once it is left.
    lblNextCompact->setCaption(
        NextCompactText(1, g_lLastCompactSize, Registry().Options_CompactCycle()));
}

void frmPreferences::optCompactNone_Click() {
    // The box is disabled but keeps its text, which SaveCompactionSettings still reads and checks.
    txtCompactCycle->setEnabled(false);
    lblNextCompact->setCaption(NextCompactText(0, 0, 0));
}

void frmPreferences::optCompactPrompt_Click() {
    txtCompactCycle->setEnabled(true);
    lblCycle->setCaption(QStringLiteral("Prompt when the database file has grown by"));
    showNextCompactFromSetting();
}

void frmPreferences::optCompactAuto_Click() {
    txtCompactCycle->setEnabled(true);
    lblCycle->setCaption(QStringLiteral("Compact when the database file has grown by"));
    showNextCompactFromSetting();
}

void frmPreferences::txtCompactCycle_GotFocus() {
    // Remembers the number the box holds on entry, for the Restore key and for the comparison on
    // leaving. An empty box, text that is no number, or one above 2147483647 leaves the earlier
    // number in place.
    if (txtCompactCycle->text().isEmpty())
        return;
    const std::optional<qint64> n = CompactCycleNumber(txtCompactCycle->text());
    if (n && *n <= std::numeric_limits<int32_t>::max())
        m_lCycleOnFocus = int32_t(*n);
}

// Setting keyAscii to 0 through the reference is the KeyPress way of cancelling a key; Pass leaves
// it untouched.
void frmPreferences::txtCompactCycle_KeyPress(int& keyAscii) {
    switch (CompactCycleKeyAction(keyAscii)) {
    case CycleKeyAction::Pass:
        return;
    case CycleKeyAction::Restore:
        txtCompactCycle->setText(QString::number(m_lCycleOnFocus));
        keyAscii = 0;
        return;
    case CycleKeyAction::Refuse:
        keyAscii = 0;
        refuseCycleText();
        return;
    }
}

// Typing and pasting share this refusal, so both give the same beep and status text and leave the
// user in the box.
void frmPreferences::refuseCycleText() {
    auto& sh = platform::shell();
    sh.beep();
    sh.setStatusText(NotANumberText());
    txtCompactCycle->setFocus();
}

void frmPreferences::txtCompactCycle_LostFocus() {
    if (Registry().Options_AutoCompact() == 0)
        return;
    // An empty box becomes 0 before it is read, so the number below is taken from what the user
    // then sees.
    if (txtCompactCycle->text().isEmpty())
        txtCompactCycle->setText(QStringLiteral("0"));
    // Text that is no number (pasted) leaves the line as it was; OK refuses it.
    const std::optional<qint64> n = CompactCycleNumber(txtCompactCycle->text());
    // The line is worked out again only for a number that changed since the box was entered:
    // 500000 on entry and 750000 on leaving refresh it, an untouched 500000 does not.
    if (n && *n != m_lCycleOnFocus && *n <= std::numeric_limits<int32_t>::max())
        lblNextCompact->setCaption(NextCompactText(1, g_lLastCompactSize, *n));
}

// Answers true once the mode and size have been handed over together. On refusal neither is
// applied, and the user is left in the box with its text selected.
bool frmPreferences::SaveCompactionSettings() {
    // The range test applies whatever option is chosen: the size is kept for the day the
    // compaction is switched on again.
    const int16_t mode = CompactModeFromOptions(optCompactAuto->value(), optCompactPrompt->value());
    const std::optional<int32_t> size = CompactCycleForSave(txtCompactCycle->text());
    if (size) {
        ApplyCompactionSettings(Registry(), mode, *size);
        return true;
    }
    auto& sh = platform::shell();
    sh.beep();
    ShowMessage(CompactCycleRangeMessage(), vbOKOnly, vbNoIcon, QStringLiteral("Error!"));
    // Under "Do not automatically compact" the box is disabled; the user must be able to
    // put the size right.
    txtCompactCycle->setEnabled(true);
    // A disabled box cannot take the focus, so this has to follow the enabling.
    txtCompactCycle->setFocus();
    txtCompactCycle->selectAllText();
    return false;
}

bool frmPreferences::SaveQuickViewOption() {
    ApplyQuickViewOption(Registry(), chkSaveQuickView->value() != 0);
    return true;
}

void frmPreferences::btnOK_Click() {
    // Compaction goes first because it is the step that can refuse: a bad size then leaves the
    // QuickView option unsaved too, and the dialog stays open.
    if (!SaveCompactionSettings())
        return;
    if (!SaveQuickViewOption())
        return;
    unload();
}

void ShowPreferencesDialog() {
    // The dialog lives in this block and is destroyed on the way out, also after an exception.
    // Standard exceptions from building or showing it end in the error box here and do not reach
    // the caller.
    try {
        frmPreferences dlg(MainForm());
        dlg.showModal();
    } catch (const std::exception& e) {
        ShowErrorBox(e);
        g_sMsg.clear();
    }
}
