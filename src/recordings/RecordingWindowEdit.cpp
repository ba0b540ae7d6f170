// The header save of both recording windows, the upkeep every committed header save does
// whatever path asked for it, and the refusals' boxes, tabs and focus.
#include "core/CatalogueTables.h"
#include "core/ErrorBox.h"
#include "core/Messages.h"
#include "platform/Shell.h"
#include "platform/ui/MaskedEdit.h"
#include "recordings/RecordingHeaderEntry.h"
#include "recordings/RecordingNoteEditing.h"
#include "recordings/RecordingSave.h"
#include "recordings/RecordingWindow.h"

void RecordingWindow::wireEditCommands() {
    wireCommand(btnSave, [this] { SaveRecordingChanges(); });
    wireCommand(btnCancel, [this] { CancelRecordingChanges(); });
    wireCommand(btnNotesNew, [this] { btnNotesNew_Click(); });
    wireCommand(btnNotesEdit, [this] { btnNotesEdit_Click(); });
    wireCommand(btnNotesSave, [this] { SaveRecordingNote(); });
    wireCommand(btnNotesDelete, [this] { DeleteRecordingNote(); });
    wireCommand(btnNotesCancel, [this] { btnNotesCancel_Click(); });
    wireCommand(btnNotesPrint, [this] { btnNotesPrint_Click(); });
}

QStringList RecordingWindow::mediaEntries() const {
    QStringList entries;
    for (int i = 0; i < cmbMedia->count(); ++i)
        entries << cmbMedia->itemText(i);
    return entries;
}

QWidget* RecordingWindow::headerBox(RecordingHeaderBox box) const {
    switch (box) {
    case RecordingHeaderBox::Label:
        return labelBox();
    case RecordingHeaderBox::ID:
        return idBox();
    case RecordingHeaderBox::Title:
        return txtTitle;
    case RecordingHeaderBox::Media:
        return cmbMedia;
    case RecordingHeaderBox::NumUnits:
        return txtNumUnits;
    case RecordingHeaderBox::TotalTime:
        return txtTime;
    case RecordingHeaderBox::SPARS:
        return cmbSPARS;
    case RecordingHeaderBox::Owned:
        return cmbOwned;
    case RecordingHeaderBox::Price:
        return txtPaid;
    case RecordingHeaderBox::Year:
        return txtYear;
    case RecordingHeaderBox::Reissue:
        return cmbReissue;
    case RecordingHeaderBox::RateSound:
        return cmbRateSound;
    case RecordingHeaderBox::RatePerformance:
        return cmbRatePerf;
    }
    return txtTitle;
}

void RecordingWindow::showHeaderRefusal(const HeaderRefusal& r) {
    beep();
    QWidget* box = headerBox(r.Box);
    if (r.Shown != RefusalShown::Status)
        ShowMessage(r.Text, vbOKOnly, r.Shown == RefusalShown::StopBox ? vbCritical : vbNoIcon,
                    QStringLiteral("Error!"));
    tabRecordings->setTab(0);
    box->setFocus();
    if (r.Shown == RefusalShown::Status)
        status(r.Text);
    // A box refused by its range is selected whole, as leaving it would have done.
    if (r.Shown == RefusalShown::PlainBox) {
        if (auto* text = qobject_cast<ui::TextBox*>(box))
            text->selectAllText();
    }
}

bool RecordingWindow::SaveRecordingHeader() {
    m_bSaveFailed = 0;
    if (!prepareHeaderSave()) {
        m_bSaveFailed = -1;
        return false;
    }
    const RecordingKey before = storedKey();
    const RecordingSaveState state =
        isNewRecording() ? RecordingSaveState::New : RecordingSaveState::Edit;
    const RecordingSaveResult r =
        ::SaveRecordingHeader(m_kind, state, before, headerBoxes(), mediaEntries());
    switch (r.outcome) {
    case RecordingSaveResult::Outcome::Saved:
        break;
    case RecordingSaveResult::Outcome::Refused:
        showHeaderRefusal(r.refusal);
        m_bSaveFailed = -1;
        return false;
    case RecordingSaveResult::Outcome::Duplicate:
        beep();
        if (isSingle()) {
            ShowMessageLines({QStringLiteral("Duplicate key for recording: Save not allowed. "),
                              QStringLiteral("Change Label and/or ID or cancel. ")},
                             vbOKOnly, vbCritical, QStringLiteral("Error!"));
            tabRecordings->setTab(0);
            labelBox()->setFocus();
        } else {
            ShowMessageLines({QStringLiteral("Duplicate key for recording: Save not allowed. "),
                              QStringLiteral("Change Label and/or ID or access and edit "),
                              QStringLiteral("the existing recording.")},
                             vbOKOnly, vbCritical, QStringLiteral("Error!"));
            tabRecordings->setTab(0);
            txtTitle->setFocus();
        }
        headerSaveFailed();
        return false;
    case RecordingSaveResult::Outcome::Failed:
        beep();
        ShowErrorBox(r.errorNumber, r.description);
        headerSaveFailed();
        return false;
    }

    // What follows the commit belongs to the save itself, not to the command that asked for
    // it: a save from the close question or from New leaves the window as the Save button
    // does, with its claim, its lists and its stored key following the recording.
    headerCommitted(before, r.savedKey, state == RecordingSaveState::New);
    m_sStoredLabel = r.savedKey.Label;
    m_sStoredID = r.savedKey.ID;
    m_dLastRefresh = StampNow();
    for (ui::TextBox* b : {txtWorkLabel, txtArtLabel, txtNotesLabel})
        b->setText(labelText());
    for (ui::TextBox* b : {txtWorkID, txtArtID, txtNotesID})
        b->setText(idText());
    for (ui::TextBox* b : {txtWorkTitle, txtArtTitle, txtNotesTitle})
        b->setText(txtTitle->text());
    SetRecordingCaption();
    m_bHeaderRekeyed = (r.rekeyed || state == RecordingSaveState::New) ? -1 : m_bHeaderRekeyed;

    if (!m_bQuietSave)
        beep();
    if (isSingle() || !m_bQuietSave)
        status(QStringLiteral("Changes saved"));
    if (!isSingle() && !m_bQuietSave && state == RecordingSaveState::New)
        NoteTabFlags.New = true;
    return true;
}

void RecordingWindow::headerSaveFailed() {
    m_bSaveFailed = -1;
    if (isSingle()) {
        // The single window's way out of a key it cannot save is Cancel.
        RecordingTabFlags.Cancel = true;
        RecordingTabFlags.Save = false;
    }
}

void RecordingWindow::reloadTabsUnderStoredKey() {
    LoadArtistGrid();
    LoadSelectionsOutline();
    ShowSynopsis();
}

void RecordingWindow::reloadNotesUnderStoredKey() {
    const QString shown = cmbNotesTitles->text();
    LoadNoteTitleList();
    if (!shown.isEmpty() && FindInSortedCombo(*cmbNotesTitles, shown, SEARCH_EXACT) >= 0) {
        m_bNoteTitleClickGuard = -1;
        cmbNotesTitles->setText(shown);
        m_bNoteTitleClickGuard = 0;
        LoadNoteText();
        for (ui::PictureButton* b : {btnNotesFirst, btnNotesNext, btnNotesPrev, btnNotesLast})
            b->setEnabled(true);
    } else {
        showFirstNote();
    }
}

void RecordingWindow::beginSaveQuestion() {
    // The artist row's question is asked from the buffer.
    g_sMsg = RecordingSaveQuestion(labelText(), idText());
    m_bSaveFailed = 0;
    m_bQuestionPending = -1;
    m_bQuietSave = 0;
    m_bSaveDeclined = 0;
}

void RecordingWindow::endSaveQuestion() {
    m_bQuietSave = 0;
    g_sMsg.clear();
}

int RecordingWindow::askToSaveHeader() {
    const int answer = ShowMessage(RecordingSaveQuestion(labelText(), idText()), vbYesNoCancel,
                                   vbQuestion, QStringLiteral("Varneth"));
    m_bQuestionPending = 0;
    if (answer != vbYes)
        return answer == vbNo ? vbNo : vbCancel;
    const bool saved = SaveRecordingHeader();
    // The saves after the header's are part of the one answer: they omit their beeps.
    m_bQuietSave = -1;
    return saved ? vbYes : vbAbort;
}

bool RecordingWindow::storedRecordingGone() {
    if (seekStoredRecording())
        return false;
    // Renamed or deleted elsewhere: nothing of it can be saved, and the window must still
    // be able to close.
    beep();
    status(QStringLiteral("Recording not found"));
    return true;
}

bool RecordingWindow::seekStoredRecording() {
    vdb::Recordset& t = g_tblRecordings;
    t.setIndex(QStringLiteral("PrimaryKey"));
    t.seek(vdb::SeekOp::Equal, {m_sStoredLabel, m_sStoredID});
    return !t.noMatch();
}
