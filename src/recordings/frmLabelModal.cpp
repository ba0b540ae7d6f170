/*
 * Adds a recording label and hands its name back to the caller through DialogArgs.Text1. The same
 * field brings in the suggested name, which formLoad puts in the box. AddRecordingLabel checks and
 * stores the label, and sets m_bSaved before it unloads. queryUnload relies on that flag to decide
 * whether the name survives, so an empty Text1 tells the caller that nothing was added. Both text
 * boxes take their length limit from the Labels table, for typing and for pasting.
 */
#include "recordings/frmLabelModal.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include "core/CatalogueTables.h"
#include "core/ErrorBox.h"
#include "core/Messages.h"
#include "core/NameBoxKeys.h"
#include "core/NameKeys.h"
#include "core/PasteRules.h"
#include "core/SharedState.h"
#include "platform/Shell.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Label.h"
#include "platform/ui/Twips.h"
#include "reference/LabelCascades.h"

namespace {

constexpr int kWidthTwips = 6612;
constexpr int kHeightTwips = 2352;

int labelsFieldSize(const QString& field) {
    return g_tblLabels.fieldSize(field);
}

} // namespace

frmLabelModal::frmLabelModal(QWidget* parent) : ui::ModalDialog(parent) {
    setObjectName(QStringLiteral("frmLabelModal"));
    setCaption(QStringLiteral("Add a Recording Label"));
    setWindowFlags(windowFlags() & ~(Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint));
    txtLabel = new ui::TextBox(this);
    txtLabel->setObjectName(QStringLiteral("txtLabel"));
    txtRecordCo = new ui::TextBox(this);
    txtRecordCo->setObjectName(QStringLiteral("txtRecordCo"));
    btnSave = new ui::CommandButton(QStringLiteral("&Save"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnCancel = new ui::CommandButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Qt lets Enter press an auto-default button in a dialog. With that off, Enter typed in a box
    // is left to boxKeyPress.
    for (ui::CommandButton* b : {btnSave, btnCancel}) {
        b->setAutoDefault(false);
        b->setFixedSize(ui::twipsToPixels(1092, 372));
    }

    auto* grid = new QGridLayout(this);
    auto* l1 = new ui::Label(QStringLiteral("Label:"), this);
    l1->setBuddy(txtLabel);
    auto* l2 = new ui::Label(QStringLiteral("Record Company:"), this);
    l2->setBuddy(txtRecordCo);
    grid->addWidget(l1, 0, 0);
    grid->addWidget(txtLabel, 0, 1);
    grid->addWidget(l2, 1, 0);
    grid->addWidget(txtRecordCo, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    grid->addLayout(buttons, 2, 0, 1, 2);

    // Pairs each box with the table field that limits its length, so both get the same wiring. The
    // handlers capture box and field by value, because this array and the loop variables are gone
    // by the time they run.
    const struct {
        ui::TextBox* box;
        const char* field;
    } boxes[] = {{txtLabel, "LabelName"}, {txtRecordCo, "RecordCo"}};
    for (const auto& b : boxes) {
        ui::TextBox* box = b.box;
        const QString field = QLatin1String(b.field);
        connect(box, &ui::TextBox::keyDown, this,
                [](int&, int) { platform::shell().setStatusText(QString()); });
        connect(box, &ui::TextBox::keyPress, this,
                [this, box, field](int& k) { boxKeyPress(box, field, k); });
        // The size is looked up when the rule asks for it, not while the dialog is being built.
        box->setPasteRule(
            TextPasteRule(kNameRefusedCharacters, [field] { return labelsFieldSize(field); }));
    }
    connect(btnSave, &QAbstractButton::clicked, this, &frmLabelModal::AddRecordingLabel);
    connect(btnCancel, &QAbstractButton::clicked, this, [this] {
        DialogArgs.Text1.clear();
        unload();
    });
}

void frmLabelModal::formLoad() {
    // Text1 is read but not cleared: the save later compares the typed name with it.
    txtLabel->setText(DialogArgs.Text1);
    setClientSizeTwips(kWidthTwips, kHeightTwips);
    const QRect frame = ownerFrame();
    const QSize size = ui::twipsToPixels(kWidthTwips, kHeightTwips);
    move(frame.left() + int((frame.width() - size.width()) * 0.5),
         frame.top() + int((frame.height() - size.height()) * 0.5));
    // Ends any busy pointer still on from before the dialog opened, now that it waits for input.
    platform::shell().setBusy(false);
}

void frmLabelModal::queryUnload(int&, int) {
    // Every way out but a save hands back nothing.
    if (!m_bSaved)
        DialogArgs.Text1.clear();
}

// Only typing in the company box clears the status line here. Return first deletes the selected
// text, then goes on to the common rule like other keys.
void frmLabelModal::boxKeyPress(ui::TextBox* box, const QString& field, int& keyAscii) {
    auto& sh = platform::shell();
    if (box == txtRecordCo)
        sh.setStatusText(QString());
    if (keyAscii == ui::vbKeyReturn)
        box->setSelText(QString());
    // Esc is the dialog's: it goes on, but a full box refuses it like a letter.
    NameBoxRule rule;
    rule.escAfterSize = true;
    try {
        rule.definedSize = labelsFieldSize(field);
    } catch (const std::exception& e) {
        ShowErrorBox(e);
        // Without a known length the key cannot be checked, so it is dropped and the text stays as
        // it was.
        keyAscii = 0;
        return;
    }
    NameEditKeyPress(*box, rule, keyAscii);
}

void frmLabelModal::AddRecordingLabel() {
    auto& sh = platform::shell();
    sh.setBusy(true);
    // Trimming comes before the empty test, so a name made of blanks is refused too. The company
    // is passed on as typed.
    const QString label = txtLabel->text().trimmed();
    if (label.isEmpty()) {
        // The busy pointer goes off before the message waits for an answer, and the focus returns
        // to the box that needs filling.
        sh.setBusy(false);
        ShowMessage(QStringLiteral("Label name must be filled in! "), vbOKOnly, vbCritical,
                    QStringLiteral("Error!"));
        txtLabel->setFocus();
        return;
    }
    LabelSave saved = LabelSave::Blank;
    try {
        saved = AddLabel(label, txtRecordCo->text());
    } catch (const std::exception& e) {
        // Error 444 included: nothing is passed over.
        sh.beep();
        ShowErrorBox(e);
        // Unlike a blank or duplicate name, an error closes the dialog, and the caller gets an
        // empty name.
        DialogArgs.Text1.clear();
        sh.setBusy(false);
        unload();
        return;
    }
    if (saved == LabelSave::Duplicate) {
        sh.beep();
        ShowMessage(QStringLiteral("Duplicate Label Name: Save not allowed. ") + g_sLF +
                        QStringLiteral("Change Label Name or cancel."),
                    vbOKOnly, vbCritical, QStringLiteral("Error!"));
        txtLabel->setFocus();
        // The window stays open, but the suggested name is now gone. A later successful save
        // therefore compares with an empty text and hands back the name exactly as typed, letter
        // case included.
        DialogArgs.Text1.clear();
        sh.setBusy(false);
        return;
    }
    // The name handed back is the one stored (trimmed); a change of letter case alone
    // leaves the text that was passed in.
    if (!vdb::textEquals(label, DialogArgs.Text1))
        DialogArgs.Text1 = label;
    // Must come before unload: queryUnload would otherwise take this for a cancel and wipe the
    // name just stored in Text1.
    m_bSaved = true;
    unload();
    sh.setBusy(false);
}
