// The single-recording window's edit state, Cancel and Save, its save question and its close.
#include "core/CatalogueTables.h"
#include "core/ErrorBox.h"
#include "core/Messages.h"
#include "platform/Shell.h"
#include "platform/ui/MaskedEdit.h"
#include "recordings/RecordingHeaderEntry.h"
#include "recordings/RecordingNoteEditing.h"
#include "recordings/RecordingSave.h"
#include "recordings/frmTabRecSingle.h"

// Brings the rest of the program into line with a header that has just been written: the list of
// IDs elsewhere, the claim on the recording and the ID box.
void frmTabRecSingle::headerCommitted(const RecordingKey& before, const RecordingKey& saved, bool) {
    if (before.ID != saved.ID) { // a spelling corrected in case or accents included
        // The Control Center lists the IDs of one label; it refills them when next activated.
        if (vdb::textEquals(saved.Label, g_sListedLabel))
            TableChangeStamps.Recordings = StampNow();
        // The claim moves to the new key along with the recording. Otherwise formUnload would
        // release a key that was never claimed, and the old entry would stay taken.
        RenameOpenRecording(before.Label, before.ID, saved.Label, saved.ID);
    }
    setIDText(saved.ID);
}

// Puts the window into edit state with the artist boxes closed until an artist action opens them.
// Both a finished load and a cancel end here, so the flags are set outright and do not depend on
// what went before.
void frmTabRecSingle::BeginRecordingEdit() {
    clearStatus();
    setRecordingTabFlags(EditorState::Edit);
    // Assigning needs both an artist row and at least one selection; reordering needs only an
    // artist row.
    ArtistTabFlags.Assign = grdArtists->rows() > 0 && selectionCount() > 0;
    ArtistTabFlags.Reorder = grdArtists->rows() > 0;
    ArtistTabFlags.Save = false;
    for (ui::ComboBox* b : {cmbArtists, cmbArtInstruments, cmbArtistRoles})
        b->setEnabled(false);
    const bool noteShown = !cmbNotesTitles->text().isEmpty();
    NoteTabFlags.New = true;
    NoteTabFlags.Save = false;
    NoteTabFlags.Cancel = false;
    // A note can be edited or deleted only while a title is shown; a new one can be started at any
    // time.
    NoteTabFlags.Edit = noteShown;
    NoteTabFlags.Delete = noteShown;
    m_headerEntry->BeginTimeAndAmountEdit();
    m_iRecordingTabState = EditorState::Edit;
    SetRecordingCaption();
}

void frmTabRecSingle::CancelRecordingChanges() {
    beep();
    // The stored key goes back into the boxes first, because LoadRecording seeks by what they
    // hold. With a changed ID still there it would look for a recording that does not exist.
    setLabelText(m_sStoredLabel);
    setIDText(m_sStoredID);
    if (!m_sStoredID.isEmpty()) {
        // The note's editing is given up with the rest, so the reload can show the first note.
        m_iNoteState = EditorState::Browse;
        if (LoadRecording() == 0) {
            ShowMessageLines({QStringLiteral("No matching Recording for this Label/ID. "),
                              QStringLiteral("Serious problems here.")},
                             vbOKOnly, vbExclamation, QStringLiteral("Varneth"));
            return;
        }
        // The reload leaves the artist and note areas idle, so the edit state is begun again; this
        // window has no browse state to fall back to.
        BeginRecordingEdit();
    } else {
        ClearRecordingForm();
        setLabelText(m_sStoredLabel);
        for (ui::TextBox* b : {txtWorkLabel, txtArtLabel, txtNotesLabel})
            b->setText(m_sStoredLabel);
    }
    EnableRecTab(-1);
    status(QStringLiteral("All changes cancelled"));
}

// Saves what is pending in the order header, artist, note, because the artist and note rows are
// stored under the header's key. A failure in one part stops those after it. When the header is
// unchanged, the artist row or the note is saved by itself.
void frmTabRecSingle::SaveRecordingChanges() {
    clearStatus();
    platform::BusyPointer busy;
    m_bSaveFailed = 0;
    m_bHeaderRekeyed = 0;
    // Runs on every way out, the early returns and exceptions included, so the buttons come back
    // and a quiet save never outlasts this call.
    const auto done = qScopeGuard([this] {
        EnableRecTab(-1);
        m_bQuietSave = 0;
    });
    bool headerSaved = false;
    bool artistSaved = false;
    try {
        // RecordingHeaderChanged compares the boxes with the current row of g_tblRecordings, so
        // the table must stand on the stored recording first.
        if (!seekStoredRecording()) {
            ShowMessageLines(
                {QStringLiteral("Serious problems here. "),
                 QStringLiteral("NoMatch when seeking Recording record changed by edit.'")},
                vbOKOnly, vbCritical, QStringLiteral("Error!"));
            return;
        }
        if (RecordingHeaderChanged(headerBoxes(), g_tblRecordings)) {
            // The parts save without their own reports, since one message at the end covers them
            // all.
            m_bQuietSave = -1;
            if (!SaveRecordingHeader())
                return;
            headerSaved = true;
            // After a changed ID the tabs still show rows read under the old key, so they are read
            // again before a pending artist row is saved.
            if (m_bHeaderRekeyed)
                reloadTabsUnderStoredKey();
            if (artistRowPending()) {
                artistSaved = SaveRecordingArtist(-1);
                // SaveRecordingArtist answers whether something was saved; whether it failed is
                // told by m_bSaveFailed alone. A false answer with that flag clear means that
                // nothing had changed.
                if (m_bSaveFailed)
                    return;
            }
            if (notePending())
                SaveRecordingNote();
        } else if (artistRowPending()) {
            artistSaved = SaveRecordingArtist(-1);
            if (m_bSaveFailed)
                return;
            if (!artistSaved) {
                beep();
                status(QStringLiteral("No changes to save"));
                return;
            }
            if (notePending())
                SaveRecordingNote();
        } else if (notePending()) {
            // A note being edited is saved as the Control Center saves it, or reported as
            // unchanged: a Save that passed over it silently would lose it at the next close.
            if (noteChanged()) {
                SaveRecordingNote();
            } else {
                beep();
                status(QStringLiteral("No changes to save"));
            }
        }
        m_bRecordingLoaded = -1;
        if (headerSaved) {
            SelectionsTabFlag = true;
            ArtistTabFlags.New = true;
            NoteTabFlags.New = true;
            m_dLastRefresh = StampNow();
            m_bQuietSave = 0;
            beep();
            status(QStringLiteral("Recordings changes saved"));
            // The notes are read again only when none is being edited, so a note still open in the
            // boxes is not overwritten.
            if (m_bHeaderRekeyed && m_iNoteState == EditorState::Browse)
                reloadNotesUnderStoredKey();
        } else if (artistSaved) {
            beep();
            status(QStringLiteral("Artist changes saved"));
        }
    } catch (const std::exception& e) {
        beep();
        ShowErrorBox(e);
        headerSaveFailed();
    }
}

// True lets the close go on, false calls it off. The header is asked about first, and the artist
// and note questions depend on that answer.
bool frmTabRecSingle::QuerySaveChanges() {
    beginSaveQuestion();
    const auto done = qScopeGuard([this] { endSaveQuestion(); });
    try {
        // With the stored recording gone there is nothing left to save to, so the close goes ahead
        // without a question.
        if (storedRecordingGone())
            return true;
        if (RecordingHeaderChanged(headerBoxes(), g_tblRecordings)) {
            const int answer = askToSaveHeader();
            // Yes carries on to the artist and the note. No gives up all changes and lets the
            // close go on (true); Cancel keeps the window open (false).
            if (answer != vbYes)
                return answer == vbNo;
            if (!QuerySaveArtist(0))
                return false;
            return !notePending() || QuerySaveNote(0);
        }
        if (!QuerySaveArtist(-1))
            return false;
        // A No to the artist question counts for the note too, so no second question follows.
        if (m_bSaveDeclined)
            return true;
        m_bQuietSave = m_bQuestionPending ? 0 : -1;
        if (notePending() && !QuerySaveNote(m_bQuestionPending))
            return false;
    } catch (const std::exception& e) {
        ShowErrorBox(e);
        return false;
    }
    return true;
}
