// The Notes tab of both composition windows: the titled notes of the shown work, picked by
// title from a sorted type-ahead list, stepped through with the arrows, entered, edited,
// retitled, deleted and printed. The tab keeps its own state (view 0, edit 1, new 2) beside
// the work's; the work's Save and the close questions save a pending note through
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

constexpr int kNotesTab = 2;

QString noteMissingText() {
    return QStringLiteral("Serious problems here. ") + g_sLF +
           QStringLiteral("NoMatch when seeking Notes record changed by edit.'");
}

void stopBox(const QString& text, const QString& title = QStringLiteral("Error!")) {
    ShowMessage(text, vbOKOnly, vbCritical, title);
}

int noteTitleSize() {
    return g_tblWorkNotes.fieldSize(QStringLiteral("Title"));
}

// The first entry equal to the text, letter case ignored; -1 when none.
int findTitleEntry(const ui::ComboBox& box, const QString& text) {
    for (int i = 0; i < box.count(); ++i)
        if (vdb::textEquals(box.itemText(i), text))
            return i;
    return -1;
}

} // namespace

void CompositionWindow::connectNoteHandlers() {
    // The boxes were closed until the notes came; they follow the tab's state now.
    cmbNoteTitles->setEnabled(true);
    txtNotes->setEnabled(true);
    connect(cmbNoteTitles, &ui::ComboBox::gotFocus, this, [this] {
        if (isSingle())
            clearStatus();
        m_sNoteTitleOnFocus = cmbNoteTitles->text();
    });
    connect(cmbNoteTitles, &ui::ComboBox::keyDown, this, [this](int& keyCode, int) {
        m_noteTypeAhead.keyDown(*cmbNoteTitles);
        if (keyCode == ui::vbKeyDelete)
            m_bNoteTitleTyped = 0;
    });
    connect(cmbNoteTitles, &ui::ComboBox::keyPress, this, &CompositionWindow::noteTitleKeyPress);
    connect(cmbNoteTitles, &ui::ComboBox::change, this, [this] {
        if (!m_bLoading && !composerText().isEmpty())
            m_bNoteTitleTyped = -1;
        m_noteTypeAhead.change(*cmbNoteTitles);
    });
    connect(cmbNoteTitles, &ui::ComboBox::click, this, &CompositionWindow::noteTitleClick);
    connect(cmbNoteTitles, &ui::ComboBox::lostFocus, this, &CompositionWindow::noteTitleLostFocus);
    cmbNoteTitles->setPasteRule(TextPasteRule(
        kNameRefusedCharacters, [] { return noteTitleSize(); },
        [this] { return !txtNotesComposer->text().isEmpty() && !txtNotesWork->text().isEmpty(); }));

    connect(txtNotes, &ui::TextBox::gotFocus, this, [this] {
        if (isSingle())
            clearStatus();
        m_sNoteTextOnFocus = txtNotes->text();
        txtNotes->selectAllText();
    });
    connect(txtNotes, &ui::TextBox::keyPress, this, &CompositionWindow::notesKeyPress);
    // The Delete key would remove text the view state shows read-only; both windows refuse it.
    connect(txtNotes, &ui::TextBox::keyDown, this, [this](int& keyCode, int) {
        if (m_iNoteState == 0 && keyCode == ui::vbKeyDelete) {
            keyCode = 0;
            beep();
        }
    });
    txtNotes->setPasteRule(TextPasteRule(QString(), {}, [this] { return m_iNoteState != 0; }));
    if (isSingle())
        connect(txtNotes, &ui::TextBox::click, this, [this] { clearStatus(); });

    connect(btnNotesNew, &QPushButton::clicked, this, &CompositionWindow::btnNotesNew_Click);
    connect(btnNotesEdit, &QPushButton::clicked, this, &CompositionWindow::btnNotesEdit_Click);
    connect(btnNotesCancel, &QPushButton::clicked, this, &CompositionWindow::btnNotesCancel_Click);
    connect(btnNotesSave, &QPushButton::clicked, this, &CompositionWindow::SaveWorkNote);
    connect(btnNotesDelete, &QPushButton::clicked, this, &CompositionWindow::DeleteWorkNote);
    connect(btnNotesPrint, &QPushButton::clicked, this, &CompositionWindow::PrintWorkNote);
    connect(btnNotesFirst, &QAbstractButton::clicked, this, &CompositionWindow::notesFirst);
    connect(btnNotesPrev, &QAbstractButton::clicked, this, &CompositionWindow::notesPrev);
    connect(btnNotesNext, &QAbstractButton::clicked, this, &CompositionWindow::notesNext);
    connect(btnNotesLast, &QAbstractButton::clicked, this, &CompositionWindow::notesLast);
}

// ---- loading and showing ----------------------------------------------------------------

void CompositionWindow::LoadNoteTitles() {
    if (!isSingle() && m_iWorkState == EditorState::New) {
        setFilling([this] { cmbNoteTitles->clear(); });
        txtNotes->setText(QString());
        return;
    }
    try {
        const QStringList titles = WorkNoteTitles(m_sComposer, m_sTitle);
        setFilling([this] { cmbNoteTitles->clear(); });
        txtNotes->setText(QString());
        cmbNoteTitles->addItems(titles);
    } catch (const std::exception& e) {
        ShowErrorBox(e);
    }
}

void CompositionWindow::showFirstNote() {
    const bool notes = cmbNoteTitles->count() > 0;
    for (QWidget* b : {btnNotesFirst, btnNotesPrev, btnNotesNext, btnNotesLast})
        b->setEnabled(notes);
    if (notes)
        notesFirst(); // the First arrow's Click: shows the first note
}

bool CompositionWindow::LoadWorkNote() {
    try {
        // The stored composer: the header's box may hold an edit not saved yet.
        QString text;
        const bool found = FindWorkNote(m_sComposer, m_sTitle, cmbNoteTitles->text(), &text);
        txtNotes->setText(found ? text : QString());
        NoteTabFlags.Edit = NoteTabFlags.Delete = NoteTabFlags.Print = found;
        m_sSavedNoteTitle = found ? cmbNoteTitles->text() : QString();
        m_sSavedNoteText = found ? txtNotes->text() : QString();
        return found;
    } catch (const std::exception& e) {
        ShowErrorBox(e);
        return false;
    }
}

void CompositionWindow::EndNoteEdit() {
    const bool titled = !cmbNoteTitles->text().isEmpty();
    NoteTabFlags.Edit = NoteTabFlags.Delete = NoteTabFlags.Print = titled;
    NoteTabFlags.New = !txtNotesWork->text().isEmpty();
    NoteTabFlags.Save = NoteTabFlags.Cancel = false;
    m_iNoteState = 0;
}

bool CompositionWindow::noteChanged() const {
    return WorkNoteChanged(cmbNoteTitles->text(), txtNotes->text(), m_sSavedNoteTitle,
                           m_sSavedNoteText);
}

// ---- the title box ------------------------------------------------------------------------

void CompositionWindow::noteTitleKeyPress(int& keyAscii) {
    clearStatus();
    if (txtNotesComposer->text().isEmpty() || txtNotesWork->text().isEmpty()) {
        keyAscii = 0;
        beep();
        return;
    }
    const QString text = cmbNoteTitles->text();
    if (comboNameKey(*cmbNoteTitles, m_noteTypeAhead, m_sNoteTitleOnFocus, g_tblWorkNotes,
                     QStringLiteral("Title"), keyAscii,
                     m_iNoteState == 0) == NameBoxAction::Enter) {
        keyAscii = 0;
        if (m_iNoteState == 0) {
            LoadWorkNote();
            EnableNotesTab(-1);
            return;
        }
        const int found = FindInSortedCombo(*cmbNoteTitles, text, SEARCH_PREFIX);
        if (isSingle() && found >= 0 && vdb::textEquals(cmbNoteTitles->itemText(found), text)) {
            cmbNoteTitles->setSelStart(0);
            cmbNoteTitles->setSelLength(int(text.size()));
        }
    }
}

void CompositionWindow::noteTitleClick() {
    clearStatus();
    if (m_bFilling)
        return;
    if (m_iNoteState == 1 || m_iNoteState == 2) {
        setFilling([this] { cmbNoteTitles->setText(m_sNoteTitleOnFocus); });
        beep();
        status(QStringLiteral("Complete Notes changes before changing Title"));
        return;
    }
    txtNotes->setText(QString());
    if (!LoadWorkNote())
        ShowMessage(QStringLiteral("Serious problems. ") + g_sLF +
                        QStringLiteral("Did not find Note when we should have!"),
                    vbOKOnly, vbCritical, QString());
    EndNoteEdit();
    EnableNotesTab(-1);
}

void CompositionWindow::noteTitleLostFocus() {
    if (m_bNoteTitleTyped && m_iNoteState == 0)
        LoadWorkNote();
    m_sNoteTitleOnFocus = cmbNoteTitles->text();
    m_bNoteTitleTyped = 0;
    EnableNotesTab(-1);
}

// ---- the notes box ------------------------------------------------------------------------

void CompositionWindow::notesKeyPress(int& keyAscii) {
    if (isSingle())
        clearStatus();
    if (m_iNoteState == 0) {
        keyAscii = 0;
        beep();
        return;
    }
    if (keyAscii == ui::vbKeyBack)
        return;
    if (keyAscii == ui::vbKeyEscape) {
        keyAscii = 0;
        txtNotes->setText(m_sNoteTextOnFocus);
        return;
    }
    if (keyAscii == ui::vbKeyReturn)
        txtNotes->setSelText(QString());
}

// ---- the buttons ----------------------------------------------------------------------------

void CompositionWindow::btnNotesNew_Click() {
    if (!isSingle())
        clearStatus();
    m_iNoteState = 2;
    setFilling([this] { cmbNoteTitles->setText(QString()); });
    txtNotes->setText(QString());
    tabWork->setTab(kNotesTab);
    cmbNoteTitles->setFocus();
    NoteTabFlags.New = NoteTabFlags.Edit = NoteTabFlags.Delete = false;
    NoteTabFlags.Save = NoteTabFlags.Cancel = NoteTabFlags.Print = true;
    EnableNotesTab(-1);
}

void CompositionWindow::btnNotesEdit_Click() {
    if (!isSingle())
        clearStatus();
    m_iNoteState = 1;
    tabWork->setTab(kNotesTab);
    txtNotes->setFocus();
    NoteTabFlags.New = NoteTabFlags.Edit = NoteTabFlags.Delete = false;
    NoteTabFlags.Cancel = true;
    // While the work's title is being changed the work's Save saves the note, under the key
    // the header save commits.
    NoteTabFlags.Save = vdb::textEquals(titleText(), m_sTitle);
    EnableNotesTab(-1);
}

void CompositionWindow::btnNotesCancel_Click() {
    beep();
    setFilling([this] { cmbNoteTitles->setText(m_sSavedNoteTitle); });
    txtNotes->setText(m_sSavedNoteText);
    EndNoteEdit();
    EnableNotesTab(-1);
    status(QStringLiteral("Note changes cancelled"));
}

int CompositionWindow::noteTitlePosition() const {
    int pos = cmbNoteTitles->listIndex();
    if (!isSingle() && pos < 0 && !cmbNoteTitles->text().isEmpty())
        pos = FindInSortedCombo(*cmbNoteTitles, cmbNoteTitles->text(), SEARCH_EXACT);
    return pos;
}

void CompositionWindow::notesFirst() {
    if (cmbNoteTitles->count() == 0)
        beep();
    else
        cmbNoteTitles->setListIndex(0); // runs the box's Click
}

void CompositionWindow::notesLast() {
    if (cmbNoteTitles->count() == 0)
        beep();
    else
        cmbNoteTitles->setListIndex(cmbNoteTitles->count() - 1);
}

void CompositionWindow::notesPrev() {
    const int pos = cmbNoteTitles->count() == 0 ? -1 : noteTitlePosition();
    if (pos <= 0)
        beep();
    else
        cmbNoteTitles->setListIndex(pos - 1);
}

void CompositionWindow::notesNext() {
    const int count = cmbNoteTitles->count();
    if (count == 0 || cmbNoteTitles->listIndex() >= count - 1) {
        beep();
        return;
    }
    const int pos = noteTitlePosition();
    if (pos <= count - 2)
        cmbNoteTitles->setListIndex(pos + 1);
    else
        beep();
}

// ---- saving, deleting, printing ----------------------------------------------------------

void CompositionWindow::failNoteSave() {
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
    m_bSaveFailed = 0;
    if (m_iNoteState != 1 && m_iNoteState != 2)
        return;
    switch (BlankWorkNote(cmbNoteTitles->text(), txtNotes->text())) {
    case WorkNoteBlank::Title:
        busy.release();
        beep();
        stopBox(QStringLiteral("Notes Title cannot be blank!"));
        tabWork->setTab(kNotesTab);
        cmbNoteTitles->setFocus();
        m_bSaveFailed = -1;
        return;
    case WorkNoteBlank::Text:
        busy.release();
        beep();
        stopBox(QStringLiteral("Notes cannot be blank!"));
        tabWork->setTab(kNotesTab);
        txtNotes->setFocus();
        m_bSaveFailed = -1;
        return;
    case WorkNoteBlank::None:
        break;
    }
    if (m_iNoteState == 1 && !noteChanged()) {
        beep();
        status(QStringLiteral("No changes to save"));
        if (m_iWorkState == EditorState::Browse) {
            EndNoteEdit();
            EnableNotesTab(-1);
        }
        return;
    }
    // The row, the list and the remembered title all hold the title as stored (trimmed), so
    // a later edit, delete or pick seeks the row by its own key.
    const QString title = cmbNoteTitles->text().trimmed();
    try {
        if (m_iNoteState == 2) {
            AddWorkNote(txtNotesComposer->text(), txtNotesWork->text(), title, txtNotes->text());
            setFilling([&] {
                cmbNoteTitles->addItem(title);
                cmbNoteTitles->setText(title);
            });
            for (QWidget* b : {btnNotesFirst, btnNotesPrev, btnNotesNext, btnNotesLast})
                b->setEnabled(true);
        } else {
            if (!RewriteWorkNote(m_sComposer, m_sTitle, m_sSavedNoteTitle, title,
                                 txtNotes->text())) {
                busy.release();
                stopBox(noteMissingText());
                m_bSaveFailed = -1;
                return;
            }
            setFilling([&] {
                if (title != m_sSavedNoteTitle) {
                    const int old = findTitleEntry(*cmbNoteTitles, m_sSavedNoteTitle);
                    if (old >= 0)
                        cmbNoteTitles->removeItem(old);
                    cmbNoteTitles->addItem(title);
                }
                cmbNoteTitles->setText(title);
            });
        }
    } catch (const std::exception& e) {
        beep();
        if (ErrorNumberOf(e) == vdb::ErrDuplicateKey) {
            stopBox(QStringLiteral("Duplicate key: Save not allowed. ") + g_sLF +
                    QStringLiteral("Change Notes Title to a unique value."));
            tabWork->setTab(kNotesTab);
            cmbNoteTitles->setFocus();
        } else {
            ShowErrorBox(e);
        }
        failNoteSave();
        return;
    }
    m_sSavedNoteTitle = title;
    m_sSavedNoteText = txtNotes->text();
    m_sNoteTitleOnFocus = title;
    if (!m_bQuietSave)
        beep();
    status(QStringLiteral("Notes changes saved"));
    EndNoteEdit();
    EnableNotesTab(-1);
}

bool CompositionWindow::ConfirmSaveNote(int16_t bAsk) {
    if (!noteChanged())
        return true;
    const QString question = QStringLiteral("Do you want to save changes to ") + composerText() +
                             QStringLiteral(" ") + titleText() + QStringLiteral("?");
    const int answer =
        bAsk == -1 ? ShowMessage(question, vbYesNoCancel, vbQuestion, QStringLiteral("Varneth"))
                   : vbYes;
    if (answer == vbYes) {
        SaveWorkNote();
        if (m_bSaveFailed == -1) {
            g_sMsg.clear();
            return false;
        }
        return true;
    }
    if (answer == vbCancel) {
        tabWork->setTab(kNotesTab);
        txtNotes->setFocus();
        return false;
    }
    return true;
}

void CompositionWindow::DeleteWorkNote() {
    if (!isSingle())
        clearStatus();
    try {
        const QString kept = cmbNoteTitles->text();
        if (!DeleteWorkNoteRow(m_sComposer, m_sTitle, kept)) {
            stopBox(noteMissingText());
            return;
        }
        txtNotes->setText(QString());
        setFilling([&] {
            cmbNoteTitles->setText(QString());
            const int index = findTitleEntry(*cmbNoteTitles, kept);
            if (index >= 0) {
                cmbNoteTitles->setListIndex(index);
                cmbNoteTitles->removeItem(index);
            }
            cmbNoteTitles->setText(QString());
        });
    } catch (const std::exception& e) {
        ShowErrorBox(e);
        return;
    }
    NoteTabFlags.Edit = NoteTabFlags.Delete = NoteTabFlags.Print = false;
    beep();
    EnableNotesTab(-1);
    status(QStringLiteral("Notes deleted"));
}

void CompositionWindow::PrintWorkNote() {
    platform::BusyPointer busy;
    const QString heading =
        composerText() + QStringLiteral(" \"") + txtNotesWork->text() + QStringLiteral("\"");
    RunGuardedPrintout(platform::printer(),
                       [&] { PrintNotes(heading, *cmbNoteTitles, *txtNotes); });
}
