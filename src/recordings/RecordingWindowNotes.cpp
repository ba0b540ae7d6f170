// The note editing of both recording windows: New Note, Edit, Cancel, Save, Delete and
// Print on the Notes tab, and the note's part of the save question.
#include <QStringList>

#include "core/ErrorBox.h"
#include "core/Messages.h"
#include "core/NameKeys.h"
#include "core/PrintHelpers.h"
#include "platform/Shell.h"
#include "recordings/RecordingNoteEditing.h"
#include "recordings/RecordingNoteRows.h"
#include "recordings/RecordingWindow.h"

namespace {

constexpr int kNotesTab = 3;

} // namespace

bool RecordingWindow::noteChanged() const {
    return RecordingNoteChanged(m_sSavedNoteTitle, m_sSavedNoteText, cmbNotesTitles->text(),
                                txtNotes->text());
}

void RecordingWindow::btnNotesNew_Click() {
    clearStatus();
    m_iNoteState = 2;
    cmbNotesTitles->setText(QString());
    txtNotes->setText(QString());
    tabRecordings->setTab(kNotesTab);
    cmbNotesTitles->setFocus();
    NoteTabFlags.New = false;
    NoteTabFlags.Edit = false;
    NoteTabFlags.Save = true;
    NoteTabFlags.Delete = false;
    NoteTabFlags.Cancel = true;
    if (!isSingle())
        NoteTabFlags.Print = true;
    EnableNotesTab(-1);
}

void RecordingWindow::btnNotesEdit_Click() {
    clearStatus();
    m_iNoteState = 1;
    tabRecordings->setTab(kNotesTab);
    txtNotes->setFocus();
    NoteTabFlags.New = false;
    NoteTabFlags.Edit = false;
    NoteTabFlags.Delete = false;
    NoteTabFlags.Cancel = true;
    // A note is saved under the stored key; while the ID box names another recording, or
    // the recording is not stored yet, there is nowhere to save it.
    NoteTabFlags.Save = vdb::textEquals(idText(), m_sStoredID) && !isNewRecording();
    EnableNotesTab(-1);
}

void RecordingWindow::btnNotesCancel_Click() {
    beep();
    cmbNotesTitles->setText(m_sSavedNoteTitle);
    txtNotes->setText(m_sSavedNoteText);
    EndRecordingNoteEdit();
    status(QStringLiteral("Note changes cancelled"));
    EnableNotesTab(-1);
}

void RecordingWindow::noteSaveRefused(const QString& text, QWidget* focus, bool beepFirst) {
    if (beepFirst)
        beep();
    ShowMessage(text, vbOKOnly, vbCritical, QStringLiteral("Error!"));
    tabRecordings->setTab(kNotesTab);
    focus->setFocus();
    m_bSaveFailed = -1;
}

void RecordingWindow::SaveRecordingNote() {
    clearStatus();
    m_bSaveFailed = 0;
    // The Control Center shows the busy pointer while it saves; every way out puts it back.
    std::optional<platform::BusyPointer> busy;
    if (!isSingle())
        busy.emplace();
    const RecordingNoteTexts texts = RecordingNoteTextsOf(m_kind);
    // Note titles are trimmed before they are compared or written, as a work's are: the row,
    // the list and the remembered title then hold one key.
    const QString title = cmbNotesTitles->text().trimmed();
    const QString text = txtNotes->text();
    // A title or note of blanks only is as empty as none: no row is keyed by blanks.
    if (title.trimmed().isEmpty())
        return noteSaveRefused(texts.blankTitle, cmbNotesTitles, texts.beepOnBlank);
    if (text.trimmed().isEmpty())
        return noteSaveRefused(texts.blankNote, txtNotes, texts.beepOnBlank);

    try {
        NoteRowWrite written = NoteRowWrite::Saved;
        if (m_iNoteState == 2) {
            written = AddRecordingNote(storedKey(), title, text);
            if (written == NoteRowWrite::Saved) {
                cmbNotesTitles->addItem(title);
                for (ui::PictureButton* b :
                     {btnNotesFirst, btnNotesNext, btnNotesPrev, btnNotesLast})
                    b->setEnabled(true);
            }
        } else if (m_iNoteState == 1) {
            if (!noteChanged()) {
                beep();
                status(QStringLiteral("No changes to save"));
                if (!headerTakesKeys()) {
                    EndRecordingNoteEdit();
                    EnableNotesTab(-1);
                }
                return;
            }
            written = RewriteRecordingNote(storedKey(), m_sSavedNoteTitle, title, text);
            if (written == NoteRowWrite::NotFound) {
                busy.reset();
                ShowMessageLines({QStringLiteral("Serious problems here. "), texts.notFoundLine},
                                 vbOKOnly, vbCritical, QStringLiteral("Error!"));
                m_bSaveFailed = -1;
                return;
            }
            if (written == NoteRowWrite::Saved && !vdb::textEquals(title, m_sSavedNoteTitle)) {
                const int old = FindInSortedCombo(*cmbNotesTitles, m_sSavedNoteTitle, SEARCH_EXACT);
                if (old >= 0)
                    cmbNotesTitles->removeItem(old);
                cmbNotesTitles->addItem(title);
            }
        } else {
            return;
        }
        if (written == NoteRowWrite::Duplicate) {
            beep();
            busy.reset();
            ShowMessageLines(
                {QStringLiteral("Duplicate Note Title: Save not allowed. "), texts.duplicateLine},
                vbOKOnly, vbCritical, QStringLiteral("Error!"));
            tabRecordings->setTab(kNotesTab);
            cmbNotesTitles->setFocus();
            return noteSaveFailed();
        }
        if (written == NoteRowWrite::InvalidTitle) {
            beep();
            status(InvalidCharacterText());
            tabRecordings->setTab(kNotesTab);
            cmbNotesTitles->setFocus();
            return noteSaveFailed();
        }
    } catch (const std::exception& e) {
        beep();
        busy.reset();
        ShowErrorBox(e);
        return noteSaveFailed();
    }
    if (cmbNotesTitles->text() != title) {
        const int16_t was = m_bLoading;
        m_bLoading = -1;
        cmbNotesTitles->setText(title);
        m_bLoading = was;
    }
    m_sSavedNoteTitle = title;
    m_sSavedNoteText = text;
    if (!m_bQuietSave)
        beep();
    status(QStringLiteral("Notes changes saved"));
    EndRecordingNoteEdit();
    EnableNotesTab(-1);
}

void RecordingWindow::noteSaveFailed() {
    // The note stays on screen in its state: the user changes the title and saves again,
    // or cancels.
    m_bSaveFailed = -1;
    NoteTabFlags.Cancel = true;
    NoteTabFlags.New = false;
    EnableNotesTab(-1);
}

void RecordingWindow::DeleteRecordingNote() {
    clearStatus();
    const QString title = cmbNotesTitles->text();
    try {
        if (!DeleteRecordingNoteRow(storedKey(), title)) {
            ShowMessageLines(
                {QStringLiteral("Serious problems here. "),
                 QStringLiteral("NoMatch when seeking Notes record changed by edit.'")},
                vbOKOnly, vbCritical, QStringLiteral("Error!"));
            return;
        }
    } catch (const std::exception& e) {
        ShowErrorBox(e);
        return;
    }
    cmbNotesTitles->setText(QString());
    txtNotes->setText(QString());
    m_sSavedNoteTitle.clear();
    m_sSavedNoteText.clear();
    const int at = FindInSortedCombo(*cmbNotesTitles, title, SEARCH_EXACT);
    if (at >= 0) {
        // Choosing the entry before it goes would show its (deleted) note.
        m_bNoteTitleClickGuard = -1;
        cmbNotesTitles->setListIndex(at);
        m_bNoteTitleClickGuard = 0;
        cmbNotesTitles->removeItem(at);
        cmbNotesTitles->setText(QString());
    }
    NoteTabFlags.Edit = false;
    NoteTabFlags.Delete = false;
    NoteTabFlags.Print = false;
    beep();
    status(QStringLiteral("Notes deleted"));
    EnableNotesTab(-1);
}

void RecordingWindow::btnNotesPrint_Click() {
    clearStatus();
    platform::BusyPointer busy;
    try {
        PrintNotes(RecordingNoteHeading(labelText(), idText(), txtTitle->text()),
                   cmbNotesTitles->text(), txtNotes->text());
    } catch (const std::exception& e) {
        ShowErrorBox(e);
    }
}

bool RecordingWindow::QuerySaveNote(int16_t iAsk) {
    if (!noteChanged())
        return true;
    int answer = vbYes;
    if (iAsk == -1) {
        answer = ShowMessage(RecordingSaveQuestion(labelText(), idText()), vbYesNoCancel,
                             vbQuestion, QStringLiteral("Varneth"));
        if (!isSingle())
            m_bQuestionPending = 0;
    }
    if (answer == vbYes) {
        SaveRecordingNote();
        if (m_bSaveFailed) {
            g_sMsg.clear();
            return false;
        }
        return true;
    }
    if (answer == vbNo)
        return true;
    tabRecordings->setTab(kNotesTab);
    txtNotes->setFocus();
    return false;
}
