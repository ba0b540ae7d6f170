// The Notes tab of both composition windows: the titled notes of the shown work, picked by
// title from a sorted type-ahead list, stepped through with the arrows, entered, edited,
// retitled, deleted and printed, through the shared TitledNotes. The tab keeps its own state
// beside the work's; the work's Save and the close questions save a pending note through
// ConfirmSaveNote and SaveWorkNote.

#include "compositions/CompositionWindow.h"
#include "compositions/WorkNotes.h"
#include "core/CatalogueTables.h"
#include "core/ErrorBox.h"
#include "core/Messages.h"
#include "core/NameKeys.h"
#include "core/PasteRules.h"
#include "core/PrintHelpers.h"
#include "platform/Shell.h"
#include "platform/ui/KeyCodes.h"

namespace {

// Turns signals from the title box, the text box and the buttons into calls on m_notes, which
// tracks the note being edited and decides whether a click, key or question goes ahead. The
// handlers here supply the work's key, the database calls and the wording. Most handlers change
// m_notes and NoteTabFlags first and then call EnableNotesTab, so the controls are set from the
// new state. SaveWorkNote leaves its outcome in m_bSaveFailed, which ConfirmSaveNote reads back.
// isSingle() picks between the two windows where they behave differently, mainly in when the
// status line is cleared and how a typed title is handled.
constexpr int kNotesTab = 2;

void stopBox(const QString& text, const QString& title = QStringLiteral("Error!")) {
    ShowMessage(text, vbOKOnly, vbCritical, title);
}

// Asks the table for the column's size on each call instead of keeping a number here, so the limit
// follows the catalogue's own definition.
int noteTitleSize() {
    return g_tblWorkNotes.fieldSize(QStringLiteral("Title"));
}

} // namespace

void CompositionWindow::connectNoteHandlers() {
    // The boxes were closed until the notes came; they follow the tab's state now.
    cmbNoteTitles->setEnabled(true);
    txtNotes->setEnabled(true);
    // The callbacks capture only the window, so the composer box, m_bLoading and the title size
    // are read when a callback runs, not when it is attached.
    m_notes.attach(this, cmbNoteTitles, txtNotes,
                   {btnNotesFirst, btnNotesPrev, btnNotesNext, btnNotesLast},
                   {.ownerShown = [this] { return !composerText().isEmpty(); },
                    .loading = [this] { return m_bLoading != 0; },
                    .load = [this] { return LoadWorkNote(); },
                    .titleSize = noteTitleSize,
                    .toNotes = [this] { tabWork->setTab(kNotesTab); }},
                   {.selectTextOnFocus = true, .findTypedTitle = !isSingle(), .printOnNew = true});
    if (isSingle()) {
        connect(cmbNoteTitles, &ui::ComboBox::gotFocus, this, [this] { clearStatus(); });
        connect(txtNotes, &ui::TextBox::gotFocus, this, [this] { clearStatus(); });
    }
    connect(cmbNoteTitles, &ui::ComboBox::keyPress, this, &CompositionWindow::noteTitleKeyPress);
    connect(cmbNoteTitles, &ui::ComboBox::click, this, &CompositionWindow::noteTitleClick);
    // titleLeft runs first so that EnableNotesTab works from whatever state leaving the box has
    // produced.
    connect(cmbNoteTitles, &ui::ComboBox::lostFocus, this, [this] {
        m_notes.titleLeft();
        EnableNotesTab(-1);
    });
    // Takes the size as a function, and allows a paste only while the tab names both a composer
    // and a work.
    cmbNoteTitles->setPasteRule(TextPasteRule(
        kNameRefusedCharacters, [] { return noteTitleSize(); },
        [this] { return !txtNotesComposer->text().isEmpty() && !txtNotesWork->text().isEmpty(); }));
    if (isSingle()) {
        connect(txtNotes, &ui::TextBox::keyPress, this, [this](int&) { clearStatus(); });
        connect(txtNotes, &ui::TextBox::click, this, [this] { clearStatus(); });
    }

    connect(btnNotesNew, &QPushButton::clicked, this, &CompositionWindow::btnNotesNew_Click);
    connect(btnNotesEdit, &QPushButton::clicked, this, &CompositionWindow::btnNotesEdit_Click);
    connect(btnNotesCancel, &QPushButton::clicked, this, &CompositionWindow::btnNotesCancel_Click);
    connect(btnNotesSave, &QPushButton::clicked, this, &CompositionWindow::SaveWorkNote);
    connect(btnNotesDelete, &QPushButton::clicked, this, &CompositionWindow::DeleteWorkNote);
    connect(btnNotesPrint, &QPushButton::clicked, this, &CompositionWindow::PrintWorkNote);
}

// ---- loading and showing ----------------------------------------------------------------

void CompositionWindow::LoadNoteTitles() {
    // A new work in this window gets an empty list and empty text without a query.
    if (!isSingle() && m_iWorkState == EditorState::New) {
        setFilling([this] { cmbNoteTitles->clear(); });
        txtNotes->setText(QString());
        return;
    }
    try {
        // Read before anything is cleared: if the query throws, the list and text on screen stay
        // as they were.
        const QStringList titles = WorkNoteTitles(m_sComposer, m_sTitle);
        setFilling([this] { cmbNoteTitles->clear(); });
        txtNotes->setText(QString());
        cmbNoteTitles->addItems(titles);
    } catch (const std::exception& e) {
        ShowErrorBox(e);
    }
}

// With no titles the arrows are disabled and the text is left alone; LoadNoteTitles has to fill
// the list before this is called.
void CompositionWindow::showFirstNote() {
    const bool notes = cmbNoteTitles->count() > 0;
    for (QWidget* b : {btnNotesFirst, btnNotesPrev, btnNotesNext, btnNotesLast})
        b->setEnabled(notes);
    if (notes)
        m_notes.first(); // the First arrow's Click: shows the first note
}

// Returns false both when no note has the typed title and when the read fails. The first empties
// the text and is passed to m_notes; the second shows the error and leaves the text and the
// remembered note untouched.
bool CompositionWindow::LoadWorkNote() {
    try {
        // The stored composer: the header's box may hold an edit not saved yet.
        QString text;
        const bool found = FindWorkNote(m_sComposer, m_sTitle, cmbNoteTitles->text(), &text);
        txtNotes->setText(found ? text : QString());
        m_notes.remember(found, NoteTabFlags);
        return found;
    } catch (const std::exception& e) {
        ShowErrorBox(e);
        return false;
    }
}

void CompositionWindow::EndNoteEdit() {
    m_notes.endEdit(NoteTabFlags, !txtNotesWork->text().isEmpty());
}

bool CompositionWindow::noteChanged() const {
    return m_notes.changed();
}

// ---- the title box ------------------------------------------------------------------------

void CompositionWindow::noteTitleKeyPress(int& keyAscii) {
    // Taken before titleKeyPress sees the key, so the search below uses the title as it stood when
    // the key arrived.
    const QString text = cmbNoteTitles->text();
    const bool browsing = m_iNoteState == EditorState::Browse;
    if (m_notes.titleKeyPress(
            keyAscii, !txtNotesComposer->text().isEmpty() && !txtNotesWork->text().isEmpty(),
            browsing) == NameBoxAction::Enter) {
        // Zero swallows the Enter, so the box does not process it as well.
        keyAscii = 0;
        if (browsing) {
            LoadWorkNote();
            EnableNotesTab(-1);
            return;
        }
        // The search accepts a prefix, but the text is selected only on a full match: typing
        // "Prog" may find "Programme", yet the two are not equal and nothing is selected.
        const int found = FindInSortedCombo(*cmbNoteTitles, text, SEARCH_PREFIX);
        if (isSingle() && found >= 0 && vdb::textEquals(cmbNoteTitles->itemText(found), text)) {
            cmbNoteTitles->setSelStart(0);
            cmbNoteTitles->setSelLength(int(text.size()));
        }
    }
}

// Does nothing while m_bFilling is set, so clicks raised while the list is being refilled do not
// end an edit.
void CompositionWindow::noteTitleClick() {
    clearStatus();
    if (m_bFilling || !m_notes.titlePicked(QString()))
        return;
    EndNoteEdit();
    EnableNotesTab(-1);
}

// ---- the buttons ----------------------------------------------------------------------------

void CompositionWindow::btnNotesNew_Click() {
    if (!isSingle())
        clearStatus();
    m_notes.beginNew(NoteTabFlags);
    EnableNotesTab(-1);
}

void CompositionWindow::btnNotesEdit_Click() {
    if (!isSingle())
        clearStatus();
    // Has to come before the Save assignment below, because beginEdit is handed the same flags and
    // could overwrite it.
    m_notes.beginEdit(NoteTabFlags);
    // While the work's title is being changed the work's Save saves the note, under the key
    // the header save commits.
    NoteTabFlags.Save = vdb::textEquals(titleText(), m_sTitle);
    EnableNotesTab(-1);
}

void CompositionWindow::btnNotesCancel_Click() {
    beep();
    m_notes.cancel();
    EndNoteEdit();
    EnableNotesTab(-1);
    status(QStringLiteral("Note changes cancelled"));
}

// ---- saving, deleting, printing ----------------------------------------------------------

void CompositionWindow::failNoteSave() {
    // -1 is the value ConfirmSaveNote tests for; it makes the question report that the note was
    // not saved.
    m_bSaveFailed = -1;
    NoteTabFlags.Cancel = true;
    NoteTabFlags.New = false;
    if (isSingle()) {
        NoteTabFlags.Save = false;
        EnableNotesTab(-1);
    }
}

void CompositionWindow::SaveWorkNote() {
    clearStatus();
    platform::BusyPointer busy;
    // Reset before the early return below, so a failure from an earlier attempt is not reported
    // again when there is nothing to save.
    m_bSaveFailed = 0;
    if (!m_iNoteState.editing())
        return;
    const NoteBlank blank = m_notes.blank();
    if (blank != NoteBlank::None) {
        busy.release();
        m_notes.refuseSave(blank == NoteBlank::Title
                               ? QStringLiteral("Notes Title cannot be blank!")
                               : QStringLiteral("Notes cannot be blank!"),
                           true, blank);
        m_bSaveFailed = -1;
        return;
    }
    // Only an existing note can count as unchanged; a new one always goes on to be added. This
    // path leaves m_bSaveFailed at 0, so ConfirmSaveNote treats it as success. The edit ends only
    // if the work itself is being browsed; otherwise the note stays open along with the work's
    // edit.
    if (m_iNoteState == EditorState::Edit && !noteChanged()) {
        beep();
        status(QStringLiteral("No changes to save"));
        if (m_iWorkState == EditorState::Browse) {
            EndNoteEdit();
            EnableNotesTab(-1);
        }
        return;
    }
    const QString title = m_notes.title();
    try {
        if (m_iNoteState == EditorState::New) {
            AddWorkNote(txtNotesComposer->text(), txtNotesWork->text(), title, txtNotes->text());
        } else if (!RewriteWorkNote(m_sComposer, m_sTitle, m_notes.savedTitle(), title,
                                    txtNotes->text())) {
            // Released first so the busy pointer is not showing while the message waits for an
            // answer.
            busy.release();
            stopBox(NoteNotFoundText());
            m_bSaveFailed = -1;
            return;
        }
    } catch (const std::exception& e) {
        // A duplicate title is the user's to correct, so it is refused with the title named as the
        // cause; other errors go to the general error box. Both then pass through failNoteSave,
        // and the edit is not ended.
        if (ErrorNumberOf(e) == vdb::ErrDuplicateKey) {
            m_notes.refuseSave(QStringLiteral("Duplicate key: Save not allowed. ") + g_sLF +
                                   QStringLiteral("Change Notes Title to a unique value."),
                               true, NoteBlank::Title);
        } else {
            beep();
            ShowErrorBox(e);
        }
        failNoteSave();
        return;
    }
    m_notes.saved(title);
    // A quiet save drops only the beep; the status text is still set.
    if (!m_bQuietSave)
        beep();
    status(QStringLiteral("Notes changes saved"));
    EndNoteEdit();
    EnableNotesTab(-1);
}

bool CompositionWindow::ConfirmSaveNote(int16_t bAsk) {
    const QString question = QStringLiteral("Do you want to save changes to ") + composerText() +
                             QStringLiteral(" ") + titleText() + QStringLiteral("?");
    // SaveWorkNote returns nothing, so the callback turns m_bSaveFailed into the success value
    // askSave expects.
    return m_notes.askSave(bAsk == -1, question, [this] {
        SaveWorkNote();
        return m_bSaveFailed != -1;
    });
}

void CompositionWindow::DeleteWorkNote() {
    if (!isSingle())
        clearStatus();
    // The title is copied first, so the row deleted is the one shown when the button was pressed,
    // even if the box changes meanwhile.
    const QString kept = cmbNoteTitles->text();
    if (m_notes.deleteNote(kept, NoteTabFlags,
                           [&] { return DeleteWorkNoteRow(m_sComposer, m_sTitle, kept); }))
        EnableNotesTab(-1);
}

void CompositionWindow::PrintWorkNote() {
    platform::BusyPointer busy;
    // Gives the composer followed by the work in quotation marks, such as Mozart "Requiem".
    const QString heading =
        composerText() + QStringLiteral(" \"") + txtNotesWork->text() + QStringLiteral("\"");
    RunGuardedPrintout(platform::printer(),
                       [&] { PrintNotes(heading, *cmbNoteTitles, *txtNotes); });
}
