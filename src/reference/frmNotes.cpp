/*
 * Shows and edits the notes of one composer or artist, chosen through DialogArgs when the dialog
 * loads. The name is read-only, the title box picks a note and the large box holds its text.
 * m_notes follows the note shown and the edit in progress; its calls are given m_buttons, and
 * showButtons must follow before the change reaches the screen. Saving refuses blanks, writes the
 * row through free functions and returns to idle, and its result also decides whether a close
 * asked for during an edit may go ahead.
 */
#include "reference/frmNotes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "core/CatalogueTables.h"
#include "core/ComboSearch.h"
#include "core/EditorStates.h"
#include "core/ErrorBox.h"
#include "core/Messages.h"
#include "core/NameBoxKeys.h"
#include "core/NameKeys.h"
#include "core/PasteRules.h"
#include "core/PrintHelpers.h"
#include "core/SharedState.h"
#include "platform/Shell.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Label.h"
#include "platform/ui/Twips.h"

namespace {

// Twips, 1440 to the inch: at 96 dpi the design is 515 by 350 pixels. placeDialog keeps the width
// and treats the height as a minimum.
constexpr int kDesignWidthTwips = 7725;
constexpr int kDesignHeightTwips = 5250;
constexpr int kArtistHelpTopic = 1026;
constexpr int kComposerHelpTopic = 1077;

platform::Shell& sh() {
    return platform::shell();
}

void stopBox(const QString& text, const QString& title = QStringLiteral("Error!")) {
    ShowMessage(text, vbOKOnly, vbCritical, title);
}

} // namespace

frmNotes::frmNotes(QWidget* parent) : ui::ModalDialog(parent) {
    setObjectName(QStringLiteral("frmNotes"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    Frame3D1 = new ui::Frame(QString(), this);
    txtName = new ui::TextBox(Frame3D1);
    cmbNoteTitles = new ui::ComboBox(Frame3D1, ui::ComboBox::DropDownCombo, true);
    txtNotes = new ui::TextBox(Frame3D1, true);
    QStyle* st = style();
    btnFirst =
        new ui::PictureButton(QString(), st->standardIcon(QStyle::SP_MediaSkipBackward), Frame3D1);
    btnPrev =
        new ui::PictureButton(QString(), st->standardIcon(QStyle::SP_MediaSeekBackward), Frame3D1);
    btnNext =
        new ui::PictureButton(QString(), st->standardIcon(QStyle::SP_MediaSeekForward), Frame3D1);
    btnLast =
        new ui::PictureButton(QString(), st->standardIcon(QStyle::SP_MediaSkipForward), Frame3D1);
    btnNew = new ui::CommandButton(QStringLiteral("&New"), this);
    btnEdit = new ui::CommandButton(QStringLiteral("&Edit"), this);
    btnSave = new ui::CommandButton(QStringLiteral("&Save"), this);
    btnDelete = new ui::CommandButton(QStringLiteral("&Delete"), this);
    btnCancel = new ui::CommandButton(QStringLiteral("&Cancel"), this);
    btnClose = new ui::CommandButton(QStringLiteral("Cl&ose"), this);
    btnPrint = new ui::CommandButton(QStringLiteral("&Print"), this);

    const std::pair<QWidget*, const char*> names[] = {
        {Frame3D1, "Frame3D1"},   {txtName, "txtName"},   {cmbNoteTitles, "cmbNoteTitles"},
        {txtNotes, "txtNotes"},   {btnFirst, "btnFirst"}, {btnPrev, "btnPrev"},
        {btnNext, "btnNext"},     {btnLast, "btnLast"},   {btnNew, "btnNew"},
        {btnEdit, "btnEdit"},     {btnSave, "btnSave"},   {btnDelete, "btnDelete"},
        {btnCancel, "btnCancel"}, {btnClose, "btnClose"}, {btnPrint, "btnPrint"}};
    for (const auto& [w, name] : names)
        w->setObjectName(QLatin1String(name));

    auto* fields = new QGridLayout(Frame3D1);
    auto* nameLabel = new ui::Label(QStringLiteral("Name:"), Frame3D1);
    auto* titleLabel = new ui::Label(QStringLiteral("Title:"), Frame3D1);
    fields->addWidget(nameLabel, 0, 0);
    fields->addWidget(txtName, 0, 1);
    fields->addWidget(titleLabel, 1, 0);
    fields->addWidget(cmbNoteTitles, 1, 1);
    fields->addWidget(txtNotes, 2, 0, 1, 2);
    auto* nav = new QHBoxLayout;
    for (QWidget* b : {static_cast<QWidget*>(btnFirst), static_cast<QWidget*>(btnPrev),
                       static_cast<QWidget*>(btnNext), static_cast<QWidget*>(btnLast)})
        nav->addWidget(b);
    nav->addStretch();
    fields->addLayout(nav, 3, 0, 1, 2);
    fields->setRowStretch(2, 1);

    auto* buttons = new QVBoxLayout;
    for (QWidget* b : {btnNew, btnEdit, btnSave, btnDelete, btnCancel, btnClose})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btnPrint);
    auto* top = new QHBoxLayout(this);
    top->addWidget(Frame3D1, 1);
    top->addLayout(buttons);

    txtName->setLocked(true);
    txtName->setStyleSheet(QStringLiteral("background-color: #C0C0C0;"));

    // The hooks are lambdas because the owner's name and m_kind are set only in formLoad. Each is
    // read when the helper asks, not while the dialog is being built.
    m_notes.attach(
        this, cmbNoteTitles, txtNotes, {btnFirst, btnPrev, btnNext, btnLast},
        {.ownerShown = [this] { return !txtName->text().isEmpty(); },
         .loading = [this] { return m_bLoading; },
         .load = [this] { return LoadNote(); },
         .titleSize = [this] { return NotesTable(m_kind).fieldSize(QStringLiteral("Title")); },
         .toNotes = {}},
        {.selectTextOnFocus = false,
         .findTypedTitle = true,
         .printOnNew = true,
         .caseIsAChange = false});
    connect(cmbNoteTitles, &ui::ComboBox::click, this, &frmNotes::onTitleClick);
    connect(cmbNoteTitles, &ui::ComboBox::keyPress, this, &frmNotes::onTitleKeyPress);
    cmbNoteTitles->setPasteRule(TextPasteRule(
        kNameRefusedCharacters,
        [this] { return NotesTable(m_kind).fieldSize(QStringLiteral("Title")); },
        [this] { return !txtName->text().isEmpty(); }));
    connect(cmbNoteTitles, &ui::ComboBox::gotFocus, this, [] { sh().setStatusText(QString()); });
    connect(cmbNoteTitles, &ui::ComboBox::lostFocus, this, [this] { m_notes.titleLeft(); });
    connect(txtNotes, &ui::TextBox::gotFocus, this, [] { sh().setStatusText(QString()); });
    // Delete is stopped here and typed characters in keyPress below; a zeroed code has no further
    // effect, so the name stays as loaded and the user hears a beep.
    connect(txtName, &ui::TextBox::keyDown, this, [](int& keyCode, int) {
        if (keyCode == ui::vbKeyDelete) {
            keyCode = 0;
            sh().beep();
        }
    });
    connect(txtName, &ui::TextBox::keyPress, this, [](int& keyAscii) {
        keyAscii = 0;
        sh().beep();
    });
    connect(btnNew, &QAbstractButton::clicked, this, &frmNotes::onNew);
    connect(btnEdit, &QAbstractButton::clicked, this, &frmNotes::onEdit);
    // The returned bool is for ConfirmSavePersonNote. A click can ignore it because SavePersonNote
    // reports its own failures.
    connect(btnSave, &QAbstractButton::clicked, this, [this] {
        sh().setStatusText(QString());
        SavePersonNote();
    });
    connect(btnDelete, &QAbstractButton::clicked, this, [this] {
        sh().setStatusText(QString());
        DeletePersonNote();
    });
    connect(btnCancel, &QAbstractButton::clicked, this, &frmNotes::onCancel);
    connect(btnClose, &QAbstractButton::clicked, this, [this] { unload(); });
    // Esc closes the dialog as Close does (the boxes keep Esc for their own undo).
    btnClose->setCancelButton(true);
    connect(btnPrint, &QAbstractButton::clicked, this, &frmNotes::onPrint);

    // Only the starting size; placeDialog fixes the final one during formLoad.
    setClientSizeTwips(kDesignWidthTwips, kDesignHeightTwips);
}

void frmNotes::formLoad() {
    sh().setStatusText(QString());
    // Stays set until the focus has been placed, so the .loading hook answers true for whatever
    // the steps between set off.
    m_bLoading = true;
    // 1 means composer and any other value, 0 included, means artist. This must be settled before
    // the titles are read, since m_kind selects whose notes are searched.
    m_kind = DialogArgs.NotesOwner == 1 ? NotesOwnerKind::Composer : NotesOwnerKind::Artist;
    if (m_kind == NotesOwnerKind::Artist) {
        setCaption(QStringLiteral("Artist Notes"));
        m_helpTopic = kArtistHelpTopic;
        // The two sides register under different keys although they share this class. The index is
        // kept for formUnload, which marks the same entry closed.
        m_iWindowIndex = RegisterWindow(QStringLiteral("frmArtistNotes"));
    } else {
        setCaption(QStringLiteral("Composer Notes"));
        m_helpTopic = kComposerHelpTopic;
        m_iWindowIndex = RegisterWindow(QStringLiteral("frmComposerNotes"));
    }
    setTag(QString::number(m_iWindowIndex));
    // Must come before LoadPersonNoteTitles, which looks the titles up by the text in this box.
    txtName->setText(DialogArgs.Text1);
    LoadPersonNoteTitles();
    SetNotesIdleState();
    placeDialog();
    // The owner's name is read-only: the user starts in the title box.
    cmbNoteTitles->setFocus();
    sh().setBusy(false);
    m_bLoading = false;
}

void frmNotes::placeDialog() {
    // Three quarters of the main window's height when that is more than the design, so a
    // long note shows more lines; the layout gives the gain to the note box.
    const QRect frame = ownerFrame();
    const QSize design = ui::twipsToPixels(kDesignWidthTwips, kDesignHeightTwips);
    // With a main window 1000 pixels high and a design height of 350, the dialog becomes 750 high.
    // With one of 400, three quarters is only 300, so 350 stays.
    const int height = std::max(design.height(), int(frame.height() * 0.75));
    setFixedSize(design.width(), height);
    // Centred across and a tenth of the way down: a main window 1215 wide against a dialog of 515
    // leaves 700, so the dialog starts 350 in from the left.
    move(frame.left() + (frame.width() - design.width()) / 2,
         frame.top() + int(frame.height() * 0.1));
}

void frmNotes::LoadPersonNoteTitles() {
    // Emptying the list may raise a click, which onTitleClick would take for a title picked by the
    // user; the flag makes it return early.
    m_bSuppressPick = true;
    cmbNoteTitles->clear();
    m_bSuppressPick = false;
    txtNotes->setText(QString());
    try {
        for (const QString& title : PersonNoteTitles(m_kind, txtName->text()))
            cmbNoteTitles->addItem(title);
    } catch (const std::exception& e) {
        ShowErrorBox(e);
    }
}

bool frmNotes::LoadNote() {
    QString text;
    bool found = false;
    try {
        found = FindPersonNote(m_kind, txtName->text(), cmbNoteTitles->text(), &text);
    } catch (const std::exception& e) {
        ShowErrorBox(e);
        // A failed read leaves the text and the buttons as they were, whereas a title that is
        // simply not found empties the note box below.
        return false;
    }
    txtNotes->setText(found ? text : QString());
    // Takes both the outcome and m_buttons, so showButtons has to come after it.
    m_notes.remember(found, m_buttons);
    showButtons();
    return found;
}

// The dialog has no default button; Close is always on.
void frmNotes::showButtons() {
    // m_buttons is only the plan; the buttons on screen keep their old state until this method
    // copies it over, so a call that alters m_buttons needs this one after it.
    btnNew->setEnabled(m_buttons.New);
    btnEdit->setEnabled(m_buttons.Edit);
    btnSave->setEnabled(m_buttons.Save);
    btnCancel->setEnabled(m_buttons.Cancel);
    btnDelete->setEnabled(m_buttons.Delete);
    btnPrint->setEnabled(m_buttons.Print);
    btnClose->setEnabled(true);
}

void frmNotes::SetNotesIdleState() {
    m_notes.endEdit(m_buttons, true);
    showButtons();
}

// ---- the title list -------------------------------------------------------------------

void frmNotes::onTitleClick() {
    sh().setStatusText(QString());
    if (m_bSuppressPick)
        return;
    m_notes.titlePicked(QString());
}

void frmNotes::onTitleKeyPress(int& keyAscii) {
    if (m_notes.titleKeyPress(keyAscii, !txtName->text().isEmpty(), false) ==
        NameBoxAction::Enter) {
        // Enter loads a note only in Browse, because in New or Edit a load would replace the text
        // being typed. The key is swallowed in every state.
        if (m_iEditorState == EditorState::Browse)
            LoadNote();
        keyAscii = 0;
    }
}

// ---- commands -------------------------------------------------------------------------

void frmNotes::onNew() {
    sh().setStatusText(QString());
    m_notes.beginNew(m_buttons);
    showButtons();
}

void frmNotes::onEdit() {
    sh().setStatusText(QString());
    m_notes.beginEdit(m_buttons);
    showButtons();
}

void frmNotes::onCancel() {
    sh().beep();
    // Runs while the edit is still open; SetNotesIdleState then ends it and refreshes the buttons.
    m_notes.cancel();
    SetNotesIdleState();
    sh().setStatusText(QStringLiteral("Note changes cancelled"));
}

void frmNotes::onPrint() {
    try {
        // Prints what the boxes hold at this moment, not the stored row, so unsaved typing in them
        // would be printed too.
        PrintNotes(txtName->text(), cmbNoteTitles->text(), txtNotes->text());
    } catch (const std::exception& e) {
        ShowErrorBox(e);
    }
}

bool frmNotes::SavePersonNote() {
    sh().setStatusText(QString());
    platform::BusyPointer busy;
    switch (m_notes.blank()) {
    case NoteBlank::Title:
        // The busy pointer is given up before a message is shown, here and in the failure branches
        // below, so that it does not stay on while the user has to answer.
        busy.release();
        m_notes.refuseSave(QStringLiteral("Notes Title cannot be spaces!"), false,
                           NoteBlank::Title);
        return false;
    case NoteBlank::Text:
        busy.release();
        m_notes.refuseSave(QStringLiteral("Notes cannot be spaces!"), false, NoteBlank::Text);
        return false;
    case NoteBlank::None:
        break;
    }
    const QString title = m_notes.title();
    const QString text = txtNotes->text();
    try {
        if (m_iEditorState == EditorState::New) {
            AddPersonNote(m_kind, txtName->text(), title, text);
        } else if (m_iEditorState == EditorState::Edit) {
            // An unchanged note is not written. This false does not hold up a close, since
            // ConfirmSavePersonNote offers to save an edit only when changed() is true.
            if (!m_notes.changed()) {
                sh().beep();
                sh().setStatusText(QStringLiteral("No changes to save"));
                return false;
            }
            // The row is sought under the title it was loaded with and written with the new one:
            // after "Life" is retitled "Early life", "Life" finds the row. A false answer means no
            // such row was found, and the edit stays open.
            if (!RewritePersonNote(m_kind, txtName->text(), m_notes.savedTitle(), title, text)) {
                busy.release();
                stopBox(NoteNotFoundText());
                return false;
            }
        } else {
            // In Browse there is nothing to save, so the success steps below are skipped.
            return false;
        }
    } catch (const std::exception& e) {
        busy.release();
        ShowErrorBox(e);
        return false;
    }
    // Reached only when the write returned without an error. The helper is told the title before
    // SetNotesIdleState ends the edit.
    m_notes.saved(title);
    sh().beep();
    sh().setStatusText(QStringLiteral("Notes changes saved"));
    SetNotesIdleState();
    return true;
}

void frmNotes::DeletePersonNote() {
    // The row is sought by the title last loaded; the box may hold a typed variant of it.
    if (m_notes.deleteNote(cmbNoteTitles->text(), m_buttons, [this] {
            // The leading :: picks the free function, as the plain name would mean this method.
            // deleteNote decides when to run it, and the buttons are refreshed only if deleteNote
            // answers true.
            return ::DeletePersonNote(m_kind, txtName->text(), m_notes.savedTitle());
        }))
        showButtons();
}

bool frmNotes::ConfirmSavePersonNote() {
    // A new note is offered for saving only when both title and text are filled, so a title with
    // an empty note box closes without a question. An edit is offered only when something differs
    // from the loaded note.
    const bool ask = (m_iEditorState == EditorState::New && !cmbNoteTitles->text().isEmpty() &&
                      !txtNotes->text().isEmpty()) ||
                     (m_iEditorState == EditorState::Edit && m_notes.changed());
    return AskSaveBeforeClose(ask, QStringLiteral("Do you want to save changes?"), [this] {
        sh().setStatusText(QString());
        return SavePersonNote(); // a refused or failed save keeps the note on screen
    });
}

void frmNotes::queryUnload(int& cancel, int) {
    // A non-zero cancel keeps the dialog open, which is how a refused or failed save stops the
    // close.
    if (!ConfirmSavePersonNote())
        cancel = 1;
}

void frmNotes::formUnload(int&) {
    MarkWindowClosed(m_iWindowIndex);
}

void frmNotes::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1) {
        sh().help(m_helpTopic);
        // F1 ends here and is not passed on; other keys go to the base class, so its own key
        // handling still works.
        return;
    }
    ui::ModalDialog::keyPressEvent(e);
}
