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
    return m_notes.changed();
}

void RecordingWindow::btnNotesNew_Click() {
    clearStatus();
    m_notes.beginNew(NoteTabFlags);
    EnableNotesTab(-1);
}

void RecordingWindow::btnNotesEdit_Click() {
    clearStatus();
    m_notes.beginEdit(NoteTabFlags);
    // A note is saved under the stored key; while the ID box names another recording, or
    // the recording is not stored yet, there is nowhere to save it.
    NoteTabFlags.Save = vdb::textEquals(idText(), m_sStoredID) && !isNewRecording();
    EnableNotesTab(-1);
}

void RecordingWindow::btnNotesCancel_Click() {
    beep();
    m_notes.cancel();
    EndRecordingNoteEdit();
    status(QStringLiteral("Note changes cancelled"));
    EnableNotesTab(-1);
}

void RecordingWindow::SaveRecordingNote() {
    clearStatus();
    m_bSaveFailed = 0;
    // The Control Center shows the busy pointer while it saves; every way out puts it back.
    std::optional<platform::BusyPointer> busy;
    if (!isSingle())
        busy.emplace();
    const RecordingNoteTexts texts = RecordingNoteTextsOf(m_kind);
    const QString title = m_notes.title();
    const QString text = txtNotes->text();
    // A title or note of blanks only is as empty as none: no row is keyed by blanks.
    if (const NoteBlank blank = m_notes.blank(); blank != NoteBlank::None) {
        m_notes.refuseSave(blank == NoteBlank::Title ? texts.blankTitle : texts.blankNote,
                           texts.beepOnBlank, blank);
        m_bSaveFailed = -1;
        return;
    }

    try {
        NoteRowWrite written = NoteRowWrite::Saved;
        if (m_iNoteState == EditorState::New) {
            written = AddRecordingNote(storedKey(), title, text);
        } else if (m_iNoteState == EditorState::Edit) {
            if (!noteChanged()) {
                beep();
                status(QStringLiteral("No changes to save"));
                if (!headerTakesKeys()) {
                    EndRecordingNoteEdit();
                    EnableNotesTab(-1);
                }
                return;
            }
            written = RewriteRecordingNote(storedKey(), m_notes.savedTitle(), title, text);
            if (written == NoteRowWrite::NotFound) {
                busy.reset();
                ShowMessageLines({QStringLiteral("Serious problems here. "), texts.notFoundLine},
                                 vbOKOnly, vbCritical, QStringLiteral("Error!"));
                m_bSaveFailed = -1;
                return;
            }
        } else {
            return;
        }
        if (written == NoteRowWrite::Duplicate) {
            busy.reset();
            m_notes.refuseSave(QStringLiteral("Duplicate Note Title: Save not allowed. ") + g_sLF +
                                   texts.duplicateLine,
                               true, NoteBlank::Title);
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
    m_notes.saved(title);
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
    if (m_notes.deleteNote(title, NoteTabFlags,
                           [&] { return DeleteRecordingNoteRow(storedKey(), title); }))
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
    return m_notes.askSave(
        iAsk == -1, RecordingSaveQuestion(labelText(), idText()),
        [this] {
            SaveRecordingNote();
            return !m_bSaveFailed;
        },
        [this] {
            if (!isSingle())
                m_bQuestionPending = 0;
        });
}
