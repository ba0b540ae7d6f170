// The Control Center's New, Edit, Cancel and Save, its save question and its close.
#include "core/CatalogueTables.h"
#include "core/ErrorBox.h"
#include "core/Messages.h"
#include "platform/Shell.h"
#include "platform/ui/MaskedEdit.h"
#include "recordings/RecordingHeaderEntry.h"
#include "recordings/RecordingNoteEditing.h"
#include "recordings/RecordingNoteRows.h"
#include "recordings/RecordingSave.h"
#include "recordings/frmTabRecordings.h"

namespace {

void showNoMatchingRecording() {
    ShowMessageLines({QStringLiteral("No matching Recording for this Label/ID. "),
                      QStringLiteral("Serious problems here.")},
                     vbOKOnly, vbExclamation, QStringLiteral("Varneth"));
}

} // namespace

bool frmTabRecordings::prepareHeaderSave() {
    quietly([this] {
        setLabelText(cmbLabels->text().trimmed());
        setIDText(cmbIDs->text().trimmed());
    });
    txtTitle->setText(txtTitle->text().trimmed());
    cmbMedia->setText(cmbMedia->text().trimmed());
    // A label the list lacks is offered for adding before anything is saved: the box may
    // never have been left (an access key, the close question), so its own check never ran.
    if (cmbLabels->text().isEmpty())
        return true;
    const int listed = FindInSortedCombo(*cmbLabels, cmbLabels->text(), SEARCH_EXACT);
    if (listed < 0)
        return ValidateRecordingLabel();
    // A listed label typed in another case or accents is saved as the Labels row spells it,
    // so the recording's rows never disagree with the label they name.
    const QString spelled = cmbLabels->itemText(listed);
    if (spelled != cmbLabels->text())
        quietly([&] { setLabelText(spelled); });
    return true;
}

void frmTabRecordings::headerCommitted(const RecordingKey& before, const RecordingKey& saved,
                                       bool added) {
    if (added) {
        quietly([&] {
            cmbIDs->addItem(saved.ID);
            setIDText(saved.ID);
        });
        // New released the entry of the recording shown before; the new one takes a free one.
        m_bRecordingHeld = ClaimOpenRecording(saved.Label, saved.ID) ? -1 : 0;
        return;
    }
    if (before.Label == saved.Label && before.ID == saved.ID)
        return;
    if (vdb::textEquals(before.Label, saved.Label)) {
        const int old = FindInSortedCombo(*cmbIDs, before.ID, SEARCH_EXACT);
        if (old >= 0)
            cmbIDs->removeItem(old);
    }
    quietly([&] {
        cmbIDs->addItem(saved.ID);
        setIDText(saved.ID);
    });
    if (m_bRecordingHeld)
        RenameOpenRecording(before.Label, before.ID, saved.Label, saved.ID);
}

void frmTabRecordings::StartNewRecording() {
    clearStatus();
    if (!QuerySaveChanges())
        return;
    if (!m_sStoredLabel.isEmpty() && !m_sStoredID.isEmpty())
        ReleaseOpenRecording();
    // Cancel returns to the recording shown until now: the stored key, which a typed but
    // unsaved ID box no longer names.
    if (m_sStoredID.isEmpty())
        m_sStoredLabel = cmbLabels->text().trimmed();
    m_iRecordingTabState = EditorState::New;
    m_iArtistRowState = EditorState::Browse;
    m_iNoteState = EditorState::Browse;
    for (ui::ComboBox* b : {cmbArtists, cmbArtInstruments, cmbArtistRoles})
        b->setEnabled(false);
    ClearRecordingForm();
    setRecordingTabFlags(EditorState::New);
    RecordingTabFlags.Print = true;
    for (ui::PictureButton* b : {btnFirst, btnPrev, btnNext, btnLast})
        b->setEnabled(false);
    SelectionsTabFlag = false;
    ArtistTabFlags = {};
    NoteTabFlags = {};
    for (ui::PictureButton* b : {btnNotesFirst, btnNotesNext, btnNotesPrev, btnNotesLast})
        b->setEnabled(false);
    for (ui::ComboBox* b :
         {cmbLabels, cmbIDs, cmbMedia, cmbOwned, cmbReissue, cmbRateSound, cmbRatePerf})
        b->setEnabled(true);
    LoadSelectionsOutline();
    LoadArtistGrid();
    tabRecordings->setTab(0);
    cmbLabels->setFocus();
    m_headerEntry->SetNewRecordingDefaults();
    SetRecordingCaption();
    EnableRecTab(-1);
}

void frmTabRecordings::BeginRecordingEdit() {
    clearStatus();
    setRecordingTabFlags(EditorState::Edit);
    for (ui::PictureButton* b : {btnFirst, btnPrev, btnNext, btnLast})
        b->setEnabled(false);
    const bool artists = grdArtists->rows() > 0;
    ArtistTabFlags.Assign = artists && selectionCount() > 0;
    ArtistTabFlags.Reorder = artists;
    m_headerEntry->BeginTimeAndAmountEdit();
    m_iRecordingTabState = EditorState::Edit;
    if (m_iNoteState == EditorState::Browse && !cmbNotesTitles->text().isEmpty())
        m_iNoteState = EditorState::Edit;
    tabRecordings->setTab(0);
    cmbIDs->setFocus();
    EnableRecTab(-1);
}

void frmTabRecordings::CancelRecordingChanges() {
    beep();
    quietly([this] {
        setLabelText(m_sStoredLabel);
        setIDText(m_sStoredID);
    });
    if (!m_sStoredID.isEmpty()) {
        const bool wasNew = m_iRecordingTabState == EditorState::New;
        m_iRecordingTabState = EditorState::Browse;
        // The note's editing is given up with the rest: showing the stored recording picks
        // its first note, which a note still in editing would refuse, leaving the title of
        // one note over an empty note box.
        m_iNoteState = EditorState::Browse;
        const int16_t found = LoadRecording(wasNew ? -1 : 0);
        if (found == 0) {
            showNoMatchingRecording();
            return;
        }
        if (found == 1) {
            // The recording shown before New is open in a single window now: this window
            // may not show it, so it goes back to browsing the label with no recording.
            showCannotOpen();
            m_sStoredID.clear();
            ClearRecordingForm();
            for (ui::TextBox* b : {txtWorkLabel, txtArtLabel, txtNotesLabel})
                b->setText(m_sStoredLabel);
        }
    } else {
        ClearRecordingForm();
        quietly([this] { setLabelText(m_sStoredLabel); });
        for (ui::TextBox* b : {txtWorkLabel, txtArtLabel, txtNotesLabel})
            b->setText(m_sStoredLabel);
    }
    ResetToBrowseMode(-1, -1);
    status(QStringLiteral("All changes cancelled"));
    EnableRecTab(-1);
}

void frmTabRecordings::SaveRecordingChanges() {
    clearStatus();
    m_bQuietSave = -1;
    m_bSaveFailed = 0;
    m_bHeaderRekeyed = 0;
    const auto done = qScopeGuard([this] { m_bQuietSave = 0; });
    bool headerSaved = false;
    bool artistSaved = false;
    try {
        if (m_iRecordingTabState == EditorState::New) {
            if (!SaveRecordingHeader())
                return;
            headerSaved = true;
            reloadTabsUnderStoredKey();
        } else {
            if (!seekStoredRecording()) {
                ShowMessageLines(
                    {QStringLiteral("Serious problems here. "),
                     QStringLiteral("NoMatch when seeking Recording record changed by edit.")},
                    vbOKOnly, vbCritical, QStringLiteral("Error!"));
                return;
            }
            if (RecordingHeaderChanged(headerBoxes(), g_tblRecordings)) {
                if (!SaveRecordingHeader())
                    return;
                headerSaved = true;
            }
            if (headerSaved && m_bHeaderRekeyed)
                reloadTabsUnderStoredKey();
            if (artistRowPending()) {
                artistSaved = SaveRecordingArtist(0);
                if (m_bSaveFailed) {
                    ResetToBrowseMode(0, 0);
                    EnableRecTab(-1);
                    return;
                }
            }
            if (notePending() && noteChanged()) {
                SaveRecordingNote();
                if (m_bSaveFailed) {
                    ResetToBrowseMode(-1, 0);
                    EnableRecTab(-1);
                    return;
                }
            } else if (!headerSaved && !artistSaved) {
                beep();
                ResetToBrowseMode(-1, -1);
                status(QStringLiteral("No changes to save"));
                EnableRecTab(-1);
                return;
            }
        }
        if (headerSaved) {
            m_dLastRefresh = StampNow();
            beep();
            status(QStringLiteral("Recordings changes saved"));
        } else if (artistSaved) {
            beep();
            status(QStringLiteral("Artist changes saved"));
        }
    } catch (const std::exception& e) {
        ShowErrorBox(e);
        return;
    }
    const bool reloadNotes = headerSaved && m_bHeaderRekeyed;
    ResetToBrowseMode(-1, -1);
    if (reloadNotes)
        reloadNotesUnderStoredKey();
    EnableRecTab(-1);
}

bool frmTabRecordings::savePendingRows() {
    if (!QuerySaveArtist(-1)) {
        ResetToBrowseMode(0, 0);
        return false;
    }
    if (m_bSaveDeclined)
        return true;
    m_bQuietSave = m_bQuestionPending ? 0 : -1;
    if (notePending() && !QuerySaveNote(m_bQuestionPending)) {
        ResetToBrowseMode(-1, 0);
        return false;
    }
    return true;
}

bool frmTabRecordings::afterHeaderAnswer(int answer, bool withNote) {
    if (answer != vbYes)
        return answer == vbNo;
    if (!QuerySaveArtist(0)) {
        ResetToBrowseMode(0, 0);
        return false;
    }
    if (withNote && notePending() && !QuerySaveNote(0)) {
        ResetToBrowseMode(-1, 0);
        return false;
    }
    return true;
}

void frmTabRecordings::showSavedNewRecording() {
    // As the Save of a new recording leaves the window: a close called off after the Yes
    // that stored it must not find it still new, to be added a second time.
    reloadTabsUnderStoredKey();
    m_dLastRefresh = StampNow();
    ResetToBrowseMode(-1, -1);
    reloadNotesUnderStoredKey();
    EnableRecTab(-1);
}

bool frmTabRecordings::QuerySaveChanges() {
    beginSaveQuestion();
    const auto done = qScopeGuard([this] { endSaveQuestion(); });
    try {
        if (m_iRecordingTabState == EditorState::New &&
            (!labelText().isEmpty() || !idText().isEmpty())) {
            const int answer = askToSaveHeader();
            if (!afterHeaderAnswer(answer, false))
                return false;
            if (answer == vbYes)
                showSavedNewRecording();
            return true;
        }
        if (m_iRecordingTabState == EditorState::Edit) {
            if (storedRecordingGone())
                return true;
            if (RecordingHeaderChanged(headerBoxes(), g_tblRecordings))
                return afterHeaderAnswer(askToSaveHeader(), true);
            return savePendingRows();
        }
        if (artistRowPending())
            return savePendingRows();
        if (notePending() && !QuerySaveNote(-1)) {
            ResetToBrowseMode(-1, 0);
            return false;
        }
    } catch (const std::exception& e) {
        ShowErrorBox(e);
        return false;
    }
    return true;
}
