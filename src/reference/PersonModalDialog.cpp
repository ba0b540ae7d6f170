/*
 * Runs the modal dialog that adds or edits one composer or artist. The caller and the dialog talk
 * through the shared DialogArgs: Text1 brings the name and Text2 the wish to edit, and on return
 * Text1 holds the saved name or is empty when nothing was saved. The constructor builds the boxes
 * and ties them to the entry rules, formLoad then settles the mode (1 edits a found row, 2 adds a
 * new one), and SaveDialogPerson checks, writes, updates the shared name cache and change stamp,
 * and closes. A failed check or write leaves the dialog open with the user's texts in place.
 */
#include "reference/PersonModalDialog.h"

#include "reference/PersonPanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/CatalogueTables.h"
#include "core/ErrorBox.h"
#include "core/Messages.h"
#include "core/NameCaches.h"
#include "core/SharedState.h"
#include "platform/Shell.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Label.h"
#include "platform/ui/Twips.h"
#include "reference/PersonEntryRules.h"
#include "reference/PersonRename.h"

namespace {

platform::Shell& sh() {
    return platform::shell();
}

// Where the composer and artist dialogs differ.
struct DialogTraits {
    QString addCaption;
    QString editCaption;
    QString nameBoxName;
    QString nameLabel;
    QString notFoundStatus;
    QString blankName;
    QString duplicateName;
    int widthTwips;
    int heightTwips;
    double topShare; // of the main window's height; < 0 centres the dialog vertically
    PersonWindowKind window;
};

// The two tables are built on the first call and not at program start, because their texts read
// the global g_sLF, which must have its value by then. They live until the program ends, so
// references to them stay valid.
const DialogTraits& dialogTraits(PersonKind kind) {
    static const DialogTraits composer{QStringLiteral("Add Composer"),
                                       QStringLiteral("Edit Composer"),
                                       QStringLiteral("txtComposer"),
                                       QStringLiteral("Composer:  (Required)  "),
                                       QStringLiteral("Composer not found"),
                                       QStringLiteral("Composer name cannot be blank! "),
                                       QStringLiteral("Duplicate key: Save not allowed. ") + g_sLF +
                                           QStringLiteral("Change composer name or cancel."),
                                       6060,
                                       4785,
                                       -1.0,
                                       PersonWindowKind::ComposerDialog};
    static const DialogTraits artist{QStringLiteral("Add Artist"),
                                     QStringLiteral("Edit Artist"),
                                     QStringLiteral("txtArtist"),
                                     QStringLiteral("Artist Name: (Required)"),
                                     QStringLiteral("Artist not found"),
                                     QStringLiteral("Artist name must be filled in! "),
                                     QStringLiteral("Duplicate Artist Name: Save not allowed. ") +
                                         g_sLF + QStringLiteral("Change Artist Name or cancel."),
                                     6132,
                                     5232,
                                     0.21,
                                     PersonWindowKind::ArtistDialog};
    return kind == PersonKind::Composer ? composer : artist;
}

vdb::Recordset& personTable(PersonKind kind) {
    return kind == PersonKind::Composer ? g_tblComposers : g_tblArtists;
}

int currentYear() {
    return sh().now().date().year();
}

// A Plain box falls to the default and shows no icon.
int iconOf(PersonCheck::Box box) {
    switch (box) {
    case PersonCheck::Box::Stop:
        return vbCritical;
    case PersonCheck::Box::Exclamation:
        return vbExclamation;
    default:
        return vbNoIcon;
    }
}

void stopBox(const QString& text) {
    ShowMessage(text, vbOKOnly, vbCritical, QStringLiteral("Error!"));
}

} // namespace

PersonCheck ValidateDialogPerson(PersonKind kind, const PersonFields& boxes, int year) {
    // The dialogs save an unchanged record too: a snapshot no box can equal keeps the
    // artist side's "No changes to save" from answering. The boxes are checked on a copy,
    // so the name box keeps its text as typed.
    PersonFields checked = boxes;
    PersonFields never;
    never[pfName] = QString(QChar(0xFFFF));
    PersonCheck c = ValidatePersonRecord(kind, checked, never, year);
    if (c.ok)
        return c;
    // The shared messages are recognised by their exact text and exchanged for the dialog's
    // wording. If the wording changes in the shared check or its traits, these comparisons must
    // follow, or the exchange silently stops.
    if (c.focus == pfName && c.message == TraitsOf(kind).blankName)
        c.message = dialogTraits(kind).blankName;
    else if (c.message == QStringLiteral("Died Date must occur after Born Date!. "))
        c.message = QStringLiteral("Died Date must occur after Born Date! ");
    return c;
}

PersonModalDialog::PersonModalDialog(PersonKind kind, QWidget* parent)
    : ui::ModalDialog(parent), m_kind(kind) {
    const DialogTraits& t = dialogTraits(kind);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // The caption for adding is the starting value; formLoad replaces it once a row to edit has
    // been found.
    setCaption(t.addCaption);
    QFont f = font();
    f.setBold(true);
    setFont(f);

    txtName = new ui::TextBox(this);
    // The eleven boxes below the name, as the editors show them.
    auto* panel = new PersonPanel(txtName, this);
    fraBorn = panel->fraBorn;
    fraDied = panel->fraDied;
    txtShortName = panel->box(pfShortName);
    txtBornMo = panel->box(pfBornMo);
    txtBornDay = panel->box(pfBornDay);
    txtBornYr = panel->box(pfBornYr);
    txtBornCity = panel->box(pfBornCity);
    txtBornState = panel->box(pfBornState);
    txtBornCountry = panel->box(pfBornCountry);
    txtDiedMo = panel->box(pfDiedMo);
    txtDiedDay = panel->box(pfDiedDay);
    txtDiedYr = panel->box(pfDiedYr);
    txtNationality = panel->box(pfNationality);
    btnSave = new ui::CommandButton(QStringLiteral("&Save"), this);
    btnCancel = new ui::CommandButton(QStringLiteral("&Cancel"), this);

    // The array is indexed by PersonField, so its order must match that enumeration: a swapped
    // pair would read, check and save texts under the wrong field. It has to be filled before
    // wireBox runs, which takes its box from here.
    m_boxes = {txtName,    txtShortName, txtBornCity, txtBornState, txtBornCountry, txtBornMo,
               txtBornDay, txtBornYr,    txtDiedMo,   txtDiedDay,   txtDiedYr,      txtNationality};
    txtName->setObjectName(t.nameBoxName);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    for (int i = 0; i < PersonFieldCount; ++i)
        wireBox(PersonField(i));

    auto* top = new QGridLayout;
    top->addWidget(new ui::Label(t.nameLabel, this), 0, 0);
    top->addWidget(txtName, 0, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    buttons->addStretch();
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(panel);
    all->addLayout(buttons);

    connect(btnSave, &QAbstractButton::clicked, this, &PersonModalDialog::SaveDialogPerson);
    connect(btnCancel, &QAbstractButton::clicked, this, [this] {
        DialogArgs.Text1.clear();
        unload();
    });
    setClientSizeTwips(t.widthTwips, t.heightTwips);
}

// Connects one box to the entry rules. The handlers outlive this call, so they hold the box
// pointer, the field and the window kind by value, and the input and apply helpers are copied into
// them.
void PersonModalDialog::wireBox(PersonField field) {
    ui::TextBox* b = m_boxes[field];
    const PersonWindowKind window = dialogTraits(m_kind).window;
    // The entry text is taken anew at each focus, so Esc undoes what was typed since the box was
    // last entered, not since the dialog opened.
    connect(b, &ui::TextBox::gotFocus, this, [this, b, field] {
        sh().setStatusText(QString());
        m_entryText[field] = b->text();
        b->selectAllText();
    });
    // The dialogs have no browse state, hence the fixed false; for them PersonKeyDown can ask for
    // nothing but an emptied status panel.
    connect(b, &ui::TextBox::keyDown, this, [field, window](int& keyCode, int) {
        const PersonKeyDownResult r = PersonKeyDown(field, window, false, keyCode);
        if (r.clearStatus)
            sh().setStatusText(QString());
        if (r.swallow)
            keyCode = 0;
        if (r.beep)
            sh().beep();
    });
    // The key rule and the paste rule read the box alike and tell the user alike.
    auto input = [this, b, field, window](int code) {
        PersonKeyInput in;
        in.code = code;
        in.box = field;
        in.window = window;
        in.text = b->text();
        in.selStart = b->selStart();
        in.selLength = b->selLength();
        in.entryText = m_entryText[field];
        // When the size cannot be read, the error is shown and columnSize stays 0. The length rule
        // then refuses characters in the name, text and state boxes, while Backspace and Esc still
        // work; the date boxes go by their digit count.
        try {
            in.columnSize = personTable(m_kind).fieldSize(PersonColumn(m_kind, field));
        } catch (const std::exception& e) {
            ShowErrorBox(e);
        }
        return in;
    };
    auto apply = [b](const PersonKeyResult& r) {
        // The panel is emptied before a new status is set, otherwise the new text would be lost.
        // In the same way the text goes in before the selection, whose positions refer to the new
        // text, and the message box comes last, when the box already shows the outcome.
        if (r.clearStatus)
            sh().setStatusText(QString());
        if (r.textChanged) {
            b->setText(r.text);
            b->setSelStart(r.selStart);
            b->setSelLength(r.selLength);
        }
        if (r.setStatus)
            sh().setStatusText(r.status);
        if (r.beep)
            sh().beep();
        if (!r.message.isEmpty()) {
            ShowMessage(r.message, vbOKOnly, vbExclamation, QString());
        }
    };
    connect(b, &ui::TextBox::keyPress, this, [this, b, input, apply](int& keyAscii) {
        // The key is kept because keyAscii is overwritten by the rule's answer, and the old text
        // is kept to tell whether Esc restored something.
        const int key = keyAscii;
        const QString before = b->text();
        const PersonKeyResult r = PersonKeyChar(input(keyAscii));
        apply(r);
        // Zero swallows the key; a state letter may come back changed, "n" as "N".
        keyAscii = r.code;
        // Esc puts back what the box held when it was entered; with nothing to put back
        // it cancels the dialog, as in every other dialog.
        if (key == ui::vbKeyEscape && b->text() == before) {
            // With "Bach" on entry and "Bac" typed, the first Esc restores "Bach" and stops there;
            // a second one finds the text unchanged and cancels. The key is swallowed before the
            // click, which closes the dialog.
            keyAscii = 0;
            btnCancel->click();
        }
    });
    // The code passed is 0 because the paste check puts in the pasted characters itself. Returning
    // false keeps the paste out of the box.
    b->setPasteRule([input, apply](const QString& pasted, const QString&) {
        const PersonKeyResult r = PersonPasteCheck(input(0), pasted);
        apply(r);
        return r.code != 0;
    });
    connect(b, &ui::TextBox::lostFocus, this, [this, field] {
        // A box can also lose the focus because the dialog is being hidden; a check at that point
        // would report errors on a window that is already gone.
        if (!isVisible())
            return;
        const PersonCheck c = PersonFieldExitCheck(field, boxTexts(), currentYear());
        if (!c.ok)
            applyCheck(c);
    });
}

// Serves both the check on leaving a box and the check before saving. The focus value may name no
// box, so it is tested before it is used as an index.
void PersonModalDialog::applyCheck(const PersonCheck& c) {
    if (c.beep)
        sh().beep();
    if (!c.status.isEmpty())
        sh().setStatusText(c.status);
    if (!c.message.isEmpty()) {
        ShowMessage(c.message, vbOKOnly, iconOf(c.box), QStringLiteral("Error!"));
    }
    if (c.focus >= 0 && c.focus < PersonFieldCount) {
        ui::TextBox* b = m_boxes[c.focus];
        b->setFocus();
        if (c.selectAll)
            b->selectAllText();
    }
}

PersonFields PersonModalDialog::boxTexts() const {
    PersonFields f;
    for (int i = 0; i < PersonFieldCount; ++i)
        f[i] = m_boxes[i]->text();
    return f;
}

void PersonModalDialog::formLoad() {
    const DialogTraits& t = dialogTraits(m_kind);
    try {
        txtName->setText(DialogArgs.Text1);
        m_sLoadedName.clear();
        m_iMode = 2;
        // Text2 is compared without regard to case. When the row is not found, the mode stays 2:
        // the dialog opens for adding, with an empty name, its first caption and a status text
        // that says why.
        if (DialogArgs.Text2.compare(QStringLiteral("Edit"), Qt::CaseInsensitive) == 0) {
            if (FindDialogPerson()) {
                m_iMode = 1;
                setCaption(t.editCaption);
            } else {
                sh().setStatusText(t.notFoundStatus);
                sh().beep();
                txtName->setText(QString());
            }
        }
        placeDialog();
        // The dialog opens in the name box (no focus event comes with the opening): the name
        // proposed or found is selected whole, so that what the user types replaces it, and
        // is what Esc puts back.
        txtName->selectAllText();
        m_entryText[pfName] = txtName->text();
    } catch (const std::exception& e) {
        if (m_kind == PersonKind::Artist)
            sh().beep();
        if (m_kind == PersonKind::Artist && ErrorNumberOf(e) == 7)
            ShowOutOfMemoryBox();
        else
            ShowErrorBox(e);
    }
    // Placed behind the try block so that the busy state also ends after a failed load.
    sh().setBusy(false);
}

void PersonModalDialog::placeDialog() {
    const DialogTraits& t = dialogTraits(m_kind);
    const QRect frame = ownerFrame();
    const QSize size = ui::twipsToPixels(t.widthTwips, t.heightTwips);
    // A composer dialog 320 high over a frame 1000 high starts (1000 - 320) / 2 = 340 below the
    // frame's top; the artist dialog starts at 0.21 of the height, 210 below it.
    const int top =
        t.topShare < 0 ? (frame.height() - size.height()) / 2 : int(frame.height() * t.topShare);
    move(frame.left() + (frame.width() - size.width()) / 2, frame.top() + top);
}

// The search has to succeed before the fields are shown, because they are read from the table's
// current row. m_sLoadedName then records the name the dialog started from, which SaveDialogPerson
// uses to tell a rename from a plain edit.
bool PersonModalDialog::FindDialogPerson() {
    vdb::Recordset& table = personTable(m_kind);
    if (!FindPersonRecord(table, DialogArgs.Text1))
        return false;
    ShowDialogPersonFields();
    m_sLoadedName = m_kind == PersonKind::Artist ? DialogArgs.Text1.trimmed() : DialogArgs.Text1;
    return true;
}

// Starts behind the name, so the name box keeps the text that formLoad took from DialogArgs.
void PersonModalDialog::ShowDialogPersonFields() {
    const PersonFields row = ReadPersonFields(personTable(m_kind), m_kind);
    for (int i = pfShortName; i < PersonFieldCount; ++i) {
        QString text = row[i];
        // A stored 0 (or any number not above 0) shows as an empty date box here.
        if (IsPersonDateField(PersonField(i)) && !(PersonDateValue(text) > 0))
            text.clear();
        m_boxes[i]->setText(text);
    }
}

// The steps depend on each other: check, write the row, then cache, stamp and DialogArgs, and last
// the closing. Nothing shared is announced before the write has succeeded.
void PersonModalDialog::SaveDialogPerson() {
    sh().setBusy(true);
    const PersonFields boxes = boxTexts();
    const PersonCheck check = ValidateDialogPerson(m_kind, boxes, currentYear());
    if (!check.ok) {
        // The busy state ends first because applyCheck may open a message box and wait for the
        // user.
        sh().setBusy(false);
        applyCheck(check);
        return;
    }
    const DialogTraits& t = dialogTraits(m_kind);
    const QString typed = txtName->text();
    // A rename is judged on the trimmed name: "Bach " typed over a loaded "Bach" is no rename,
    // while "bach" is one.
    const QString saved = typed.trimmed();
    // Any change of spelling, one of case or accents alone included, is carried everywhere,
    // as the name cache below follows it.
    const bool cascade = m_iMode == 1 && saved != m_sLoadedName;
    try {
        SavePersonRow(m_kind, m_iMode == 1 ? PersonSaveMode::Edit : PersonSaveMode::New,
                      m_sLoadedName, boxes, cascade);
    } catch (const std::exception& e) {
        const int number = ErrorNumberOf(e);
        // A name already taken is something the user can mend, so it gets its own text and the
        // focus returns to the name box; other failures show the general error box.
        if (number == vdb::ErrDuplicateKey) {
            sh().beep();
            stopBox(t.duplicateName);
            txtName->setFocus();
        } else {
            sh().beep();
            ShowErrorBox(e);
        }
        // The old name must not reach the caller as if it had been saved. The dialog no longer
        // needs it, since the name box and m_sLoadedName hold their own values, and a later
        // successful save fills Text1 again.
        DialogArgs.Text1.clear();
        sh().setBusy(false);
        return;
    }

    // Both dialogs keep their name cache in step with a rename, one of case or accents
    // alone included (the row holds the new spelling, so the lists must show it); a new
    // artist joins the artist cache, while a new composer is added by the caller.
    NameCache& cache = m_kind == PersonKind::Composer ? ComposerNames : ArtistNames;
    // An edit that keeps the name leaves the cache alone. For a rename the old spelling is taken
    // out and the new one added, so the lists do not show both.
    if (m_iMode == 1 && saved != m_sLoadedName) {
        RemoveName(m_sLoadedName, cache);
        AppendName(saved, cache);
    } else if (m_iMode == 2 && m_kind == PersonKind::Artist) {
        AppendName(saved, cache);
    }
    (m_kind == PersonKind::Composer ? TableChangeStamps.Composers : TableChangeStamps.Artists) =
        StampNow();

    // The caller gets the name exactly as the row holds it.
    DialogArgs.Text1 = saved;
    // Must be set before unload, because formUnload clears the name just handed over when it finds
    // this flag false.
    m_bSaved = true;
    unload();
    sh().setBusy(false);
}

// Covers closing without a save, for instance by the title bar's close button. The parameter is
// left untouched, so the dialog does not hold up its own closing here.
void PersonModalDialog::formUnload(int&) {
    if (!m_bSaved)
        DialogArgs.Text1.clear();
}
