// The editing side of the Artists tab, the dialogs it opens, the selections dialog of the
// Selections tab and the recording sheet: what both recording windows do with a recording
// they show. Every write goes to the stored key's recording.
#include <QSignalBlocker>

#include "core/CatalogueTables.h"
#include "core/ChildWindows.h"
#include "core/ErrorBox.h"
#include "core/Messages.h"
#include "core/NameBoxKeys.h"
#include "core/NameCaches.h"
#include "core/NameKeys.h"
#include "core/PasteRules.h"
#include "core/SharedState.h"
#include "core/Startup.h"
#include "core/VrelMainForm.h"
#include "platform/Printer.h"
#include "platform/Shell.h"
#include "platform/db/Value.h"
#include "recordings/ArtistNameChecks.h"
#include "recordings/RecordingArtistRows.h"
#include "recordings/RecordingEntryRules.h"
#include "recordings/RecordingSheet.h"
#include "recordings/RecordingWindow.h"
#include "recordings/SelectionsDialogTime.h"
#include "recordings/frmAssignArtTip.h"
#include "recordings/frmAssignArtists.h"
#include "recordings/frmReorderArtists.h"
#include "selections/SelectionsDriver.h"

namespace {

// These values index kArtistColumns, the boxes arrays of wireArtistCommands and artistBoxKeyPress,
// m_sArtistRestore and m_artistTypeAhead. The order artist, instrument, role has to stay the same
// in all of them.
enum ArtistBox { BoxArtist = 0, BoxInstrument = 1, BoxRole = 2 };

const char* const kArtistColumns[] = {"ArtistName", "Instrument", "Role"};

// The size is asked of the table at each call. That lookup can throw, which is why
// artistBoxKeyPress catches around it.
int artistColumnSize(int box) {
    return g_tblRecordingArtists.fieldSize(QLatin1String(kArtistColumns[box]));
}

} // namespace

// Wiring is what lets the flags switch these buttons on. The three boxes share one set of
// handlers, and each lambda copies i and box because it runs long after the loop has ended.
void RecordingWindow::wireArtistCommands() {
    wireCommand(btnArtNew, [this] { btnArtNew_Click(); });
    wireCommand(btnArtEdit, [this] { btnArtEdit_Click(); });
    wireCommand(btnArtSave, [this] { btnArtSave_Click(); });
    wireCommand(btnArtCancel, [this] { btnArtCancel_Click(); });
    wireCommand(btnArtDelete, [this] { btnArtDelete_Click(); });
    wireCommand(btnArtAssign, [this] { btnArtAssign_Click(); });
    wireCommand(btnArtReorder, [this] { btnArtReorder_Click(); });
    wireCommand(btnWorkSelect, [this] { OpenSelectionsDialog(); });
    wireCommand(btnPrint, [this] { PrintRecording(); });

    ui::ComboBox* boxes[] = {cmbArtists, cmbArtInstruments, cmbArtistRoles};
    for (int i = 0; i < 3; ++i) {
        ui::ComboBox* box = boxes[i];
        // The text on entry serves twice: it is what Esc puts back, and in Edit state
        // artistBoxLostFocus compares against it to decide whether a lookup is needed.
        connect(box, &ui::ComboBox::gotFocus, this,
                [this, i, box] { m_sArtistRestore[i] = box->text(); });
        connect(box, &ui::ComboBox::keyDown, this,
                [this, i, box](int&, int) { m_artistTypeAhead[i].keyDown(*box); });
        connect(box, &ui::ComboBox::keyPress, this,
                [this, i](int& keyAscii) { artistBoxKeyPress(i, keyAscii); });
        connect(box, &ui::ComboBox::change, this,
                [this, i, box] { m_artistTypeAhead[i].change(*box); });
        // With no row pending, a choice from the list is undone by putting the entry text back.
        // With one pending, a chosen artist or instrument becomes the new restore text, so in Edit
        // state leaving the box does not look it up again. The role keeps its entry text for Esc.
        connect(box, &ui::ComboBox::click, this, [this, i, box] {
            clearStatus();
            if (!artistRowPending()) {
                beep();
                box->setText(m_sArtistRestore[i]);
            } else if (i != BoxRole) {
                m_sArtistRestore[i] = box->text();
            }
        });
        // A paste is judged whole by the box's rules: no refused character, nothing past
        // the column's size, nothing while no row is being edited.
        box->setPasteRule(TextPasteRule(
            kNameRefusedCharacters, [i] { return artistColumnSize(i); },
            [this] { return artistRowPending(); }));
    }
    // The role has no such handler, as its text is not looked up. artistBoxLostFocus relies on
    // this: it takes any index other than BoxArtist to be the instrument.
    connect(cmbArtists, &ui::ComboBox::lostFocus, this, [this] { artistBoxLostFocus(BoxArtist); });
    connect(cmbArtInstruments, &ui::ComboBox::lostFocus, this,
            [this] { artistBoxLostFocus(BoxInstrument); });
}

// ---- the three boxes ---------------------------------------------------------------------

void RecordingWindow::artistBoxKeyPress(int i, int& keyAscii) {
    if (keyAscii == 0 || !artistRowPending())
        return; // refused already (no row is being edited)
    ui::ComboBox* boxes[] = {cmbArtists, cmbArtInstruments, cmbArtistRoles};
    ui::ComboBox* box = boxes[i];
    NameBoxRule rule;
    // Without the column's size the key cannot be judged, so on an error it is swallowed by
    // setting it to 0.
    try {
        rule.definedSize = artistColumnSize(i);
    } catch (const std::exception& e) {
        ShowErrorBox(e);
        keyAscii = 0;
        beep();
        return;
    }
    // Enter passes on to the window's default button.
    NameBoxKeyPress(*box, m_artistTypeAhead[i], rule, keyAscii, m_sArtistRestore[i],
                    [box](const QString& t) { box->setText(t); });
}

// Looks the typed name up as the user leaves the box and, when it is accepted, makes the box's
// text the new restore text.
void RecordingWindow::artistBoxLostFocus(int i) {
    ui::ComboBox* box = i == BoxArtist ? cmbArtists : cmbArtInstruments;
    // Blanks alone name nothing to look up; the save refuses them with its message.
    if (box->text().trimmed().isEmpty())
        return;
    // A new row is looked up on every exit, an edited one only if the text differs from the
    // restore text. With "Violin" restored, leaving "Violin" returns at once, while "Viola" goes
    // on to EnsureInstrument. In Browse state nothing is looked up.
    const bool changed = m_iArtistRowState == EditorState::New ||
                         (m_iArtistRowState == EditorState::Edit &&
                          !vdb::textEquals(box->text(), m_sArtistRestore[i]));
    if (!changed)
        return;
    const QString name = box->text().trimmed();
    box->setText(name);
    if (i == BoxArtist) {
        // The restore text is read back from the box, not from name, so it matches what the box
        // shows after the lookup. A refused artist pulls the focus back to the box.
        g_iAnswer = EnsureArtist(*cmbArtists, name) ? -1 : 0;
        if (g_iAnswer) {
            m_sArtistRestore[i] = cmbArtists->text();
        } else {
            beep();
            status(QStringLiteral("Invalid Artist Name"));
            focusArtistBox(cmbArtists);
        }
        return;
    }
    // A refused instrument only beeps and lets the focus go where the user sent it;
    // SaveRecordingArtist checks the instrument again before anything is written.
    g_sTemp = name;
    try {
        g_iAnswer = EnsureInstrument(*cmbArtInstruments, g_sTemp) ? -1 : 0;
    } catch (const std::exception& e) {
        ShowErrorBox(e);
        g_iAnswer = 0;
    }
    if (g_iAnswer)
        m_sArtistRestore[i] = cmbArtInstruments->text();
    else
        beep();
}

// The order matters: the tab is brought forward and the box enabled first, because a disabled
// widget cannot take the keyboard focus.
void RecordingWindow::focusArtistBox(QWidget* box) {
    tabRecordings->setTab(2);
    box->setEnabled(true);
    box->setFocus();
}

// Both parts have to match. If the stored ID is 101 and the ID box holds 102, the answer is false
// even when the labels agree, and a command that asks here beeps and does nothing.
bool RecordingWindow::keyBoxesShowStoredKey() const {
    return vdb::textEquals(labelText(), m_sStoredLabel) && vdb::textEquals(idText(), m_sStoredID);
}

// ---- New, Edit, Cancel ---------------------------------------------------------------------

void RecordingWindow::beginArtistRow(EditorState state) {
    // The callers fill the boxes before calling, since this snapshot is what ArtistRowChanged
    // compares with and what an edit's save hands on as the row's old values. It is trimmed
    // because that comparison trims too.
    m_artistSnapshot = {cmbArtists->text().trimmed(), cmbArtInstruments->text().trimmed(),
                        cmbArtistRoles->text().trimmed()};
    // The state is set before the boxes are enabled and focused, because their handlers refuse
    // keys, pastes and list choices while no row is pending.
    m_iArtistRowState = state;
    setArtistRowFlags(state);
    // The two dialogs work on the stored artist rows, so they stay off until the pending row is
    // saved or given up.
    ArtistTabFlags.Assign = ArtistTabFlags.Reorder = false;
    btnArtNew->setDefault(false);
    for (ui::ComboBox* b : {cmbArtists, cmbArtInstruments, cmbArtistRoles})
        b->setEnabled(true);
    // The lists are filled once per window, at the first New or Edit. btnArtEdit_Click has already
    // done it by the time it gets here, so this block serves New.
    if (!m_bArtistListsFilled) {
        FillRoleCombo();
        FillComboFromNames(*cmbArtists, ArtistNames);
        m_bArtistListsFilled = -1;
    }
    tabRecordings->setTab(2);
    // The grid is disabled so that its cursor cannot move to another row while the boxes hold this
    // one.
    grdArtists->setEnabled(false);
    cmbArtists->setFocus();
    EnableArtTab(-1);
}

// The boxes are emptied before beginArtistRow, so the snapshot is three empty texts and any text
// that is not blank counts as a change.
void RecordingWindow::btnArtNew_Click() {
    if (!keyBoxesShowStoredKey())
        return beep();
    platform::BusyPointer busy;
    for (ui::ComboBox* b : {cmbArtists, cmbArtInstruments, cmbArtistRoles})
        b->setText(QString());
    beginArtistRow(EditorState::New);
}

void RecordingWindow::btnArtEdit_Click() {
    const int r = grdArtists->row();
    if (r < 0)
        return;
    platform::BusyPointer busy;
    // The lists come first: filling the role list keeps the box's text, which is the row's.
    if (!m_bArtistListsFilled) {
        FillRoleCombo();
        FillComboFromNames(*cmbArtists, ArtistNames);
        m_bArtistListsFilled = -1;
    }
    // Grid columns 0 to 3 hold the artist, the instrument, the role in its short form and the
    // hidden Seq. The role is turned back into its full form, so the snapshot and the save work
    // with the full form.
    cmbArtists->setText(grdArtists->cellText(r, 0));
    cmbArtInstruments->setText(grdArtists->cellText(r, 1));
    cmbArtistRoles->setText(RoleFromShortForm(grdArtists->cellText(r, 2)));
    // The row is saved where it stood when taken, whatever the grid shows by then.
    m_iArtistRowSeq = int16_t(grdArtists->cellText(r, 3).toInt());
    beginArtistRow(EditorState::Edit);
}

// Nothing has to be undone in the tables: until SaveRecordingArtist runs, the boxes only hold
// copies of the row.
void RecordingWindow::btnArtCancel_Click() {
    beep();
    for (ui::ComboBox* b : {cmbArtists, cmbArtInstruments, cmbArtistRoles})
        b->setText(QString());
    SetArtistIdleState();
    status(QStringLiteral("Artist changes cancelled"));
    EnableArtTab(-1);
}

// ---- the row's save ------------------------------------------------------------------------

bool RecordingWindow::ArtistRowChanged() const {
    // Blanks at either end do not count as a change: with "Violin" in the snapshot, " Violin " is
    // unchanged. Without a pending row the answer is false whatever the boxes hold.
    if (!artistRowPending())
        return false;
    return !vdb::textEquals(cmbArtists->text().trimmed(), m_artistSnapshot.artist) ||
           !vdb::textEquals(cmbArtInstruments->text().trimmed(), m_artistSnapshot.instrument) ||
           !vdb::textEquals(cmbArtistRoles->text().trimmed(), m_artistSnapshot.role);
}

// Answers true when the caller may go on and false when it has to stay. With iAsk -1 the user is
// asked, using the text the caller has left in g_sMsg; any other value saves without asking.
bool RecordingWindow::QuerySaveArtist(int16_t iAsk) {
    g_iAnswer = ArtistRowChanged() ? -1 : 0;
    if (!g_iAnswer)
        return true;
    int answer = vbYes;
    if (iAsk == -1) {
        if (!isSingle())
            beep();
        answer = platform::shell().messageBox(g_sMsg, vbYesNoCancel, vbQuestion,
                                              QStringLiteral("Varneth"));
        m_bQuestionPending = 0;
    }
    if (answer == vbYes) {
        // The 0 skips the second check for changes in the single window, as ArtistRowChanged has
        // just answered true. The Control Center repeats the check whatever is passed.
        const bool saved = SaveRecordingArtist(0);
        if (!saved && !isSingle())
            g_sMsg.clear();
        // The saved row is no longer pending: a close called off after this answer leaves
        // the window as its Save would, not editing a row that no longer matches its
        // snapshot.
        if (saved)
            endSavedArtistRow();
        return saved;
    }
    // Declining lets the caller go on but leaves the boxes and the row's state as they are;
    // m_bSaveDeclined records the answer.
    if (answer == vbNo) {
        m_bSaveDeclined = -1;
        return true;
    }
    if (!isSingle()) {
        g_sMsg.clear();
        focusArtistBox(cmbArtists);
    }
    return false;
}

// Has to follow each successful SaveRecordingArtist. The single window's row is already idle by
// then, so only its snapshot is emptied; the Control Center's row stays pending until this call
// makes it idle.
void RecordingWindow::endSavedArtistRow() {
    m_bSynopsisStale = -1;
    for (ui::ComboBox* b : {cmbArtists, cmbArtInstruments, cmbArtistRoles})
        b->setText(QString());
    m_dLastRefresh = StampNow();
    if (isSingle()) {
        m_artistSnapshot = {};
    } else {
        SetArtistIdleState();
        EnableArtTab(-1);
    }
}

// The row stays pending and the boxes keep their text, so the user can correct it and save again.
// The single window only changes two Recording tab flags here; the Control Center records the
// failure in m_bSaveFailed.
void RecordingWindow::artistSaveFailed() {
    g_sMsg.clear();
    m_bArtistSaveInTransaction = 0;
    if (isSingle()) {
        RecordingTabFlags.Save = false;
        RecordingTabFlags.Cancel = true;
    } else {
        m_bSaveFailed = -1;
    }
}

// Checks the boxes, writes the row and shows the grid again. True means the row is stored; after
// false the row is still pending if it was before. The caller finishes a success with
// endSavedArtistRow.
bool RecordingWindow::SaveRecordingArtist(int16_t iCheckChanges) {
    m_bSaveFailed = 0;
    const bool single = isSingle();
    // Having nothing to save answers false but is no failure, so m_bSaveFailed stays 0.
    if ((!single || iCheckChanges == -1) && !ArtistRowChanged()) {
        beep();
        status(QStringLiteral("No changes to save"));
        return false;
    }
    auto refuse = [&](const QString& text, QWidget* focus) {
        beep();
        ShowMessage(text, vbOKOnly, vbCritical, QStringLiteral("Error!"));
        focusArtistBox(focus);
    };
    // Only the artist and the instrument are required; an empty role passes on to the save.
    if (cmbArtists->text().trimmed().isEmpty()) {
        refuse(single ? QStringLiteral("Artist name cannot be spaces!")
                      : QStringLiteral("Artist name cannot be blank!"),
               cmbArtists);
        m_bSaveFailed = -1;
        return false;
    }
    if (cmbArtInstruments->text().trimmed().isEmpty()) {
        refuse(single ? QStringLiteral("Instrument cannot be spaces!")
                      : QStringLiteral("Instrument cannot be blank!"),
               cmbArtInstruments);
        m_bSaveFailed = -1;
        return false;
    }
    if (!EnsureArtist(*cmbArtists, cmbArtists->text().trimmed())) {
        refuse(single ? QStringLiteral("Artist name not found!")
                      : QStringLiteral("Artist Name not found!"),
               cmbArtists);
        m_bSaveFailed = single ? 0 : -1;
        return false;
    }
    try {
        // The instrument is checked here too: a save reached without leaving its box (an
        // access key) would otherwise store an instrument the catalogue does not list.
        if (!EnsureInstrument(*cmbArtInstruments, cmbArtInstruments->text().trimmed())) {
            beep();
            focusArtistBox(cmbArtInstruments);
            m_bSaveFailed = -1;
            return false;
        }
        // The boxes themselves are trimmed, so the values stored are exactly those shown.
        for (ui::ComboBox* b : {cmbArtists, cmbArtInstruments, cmbArtistRoles})
            b->setText(b->text().trimmed());
        const ArtistRowFields boxes{cmbArtists->text(), cmbArtInstruments->text(),
                                    cmbArtistRoles->text()};
        if (single)
            m_bArtistSaveInTransaction = -1;
        // An edit finds its row by the Seq taken when editing began, not by the grid's cursor, and
        // passes the snapshot as the old values. In any other state the boxes are added as a new
        // row.
        const ArtistRowSave result =
            m_iArtistRowState == EditorState::Edit
                ? EditRecordingArtist(m_sStoredLabel, m_sStoredID, m_iArtistRowSeq,
                                      m_artistSnapshot, boxes)
                : AddRecordingArtist(m_sStoredLabel, m_sStoredID, boxes);
        m_bArtistSaveInTransaction = 0;
        switch (result) {
        case ArtistRowSave::Saved:
            break;
        case ArtistRowSave::Duplicate:
            beep();
            ShowMessageLines(
                single ? QStringList{QStringLiteral("Duplicate key: Save not allowed. "),
                                     QStringLiteral(
                                         "Change artist name, instrument, and/or role or cancel.")}
                       : QStringList{QStringLiteral("Duplicate Artist key: Save not allowed. "),
                                     QStringLiteral(
                                         "Artist / Instrument must be unique for this recording.")},
                vbOKOnly, vbCritical, QStringLiteral("Error!"));
            focusArtistBox(cmbArtists);
            artistSaveFailed();
            return false;
        case ArtistRowSave::InvalidCharacter:
            beep();
            status(InvalidCharacterText());
            artistSaveFailed();
            return false;
        // Blank boxes were refused with a message before the write, so a beep is enough here.
        case ArtistRowSave::BlankArtist:
        case ArtistRowSave::BlankInstrument:
            beep();
            artistSaveFailed();
            return false;
        }
    } catch (const std::exception& e) {
        // Rolled back by the row functions. A control that could not take a method right
        // now is no reason to tell the user anything.
        if (ErrorNumberOf(e) != 444)
            ShowErrorBox(e);
        artistSaveFailed();
        return false;
    }
    if (!m_bQuietSave)
        beep();
    // Taken before the grid is refreshed: if the refresh throws, the stored row is no longer seen
    // as changed and is not offered for saving again.
    if (single)
        m_artistSnapshot = {cmbArtists->text(), cmbArtInstruments->text(), cmbArtistRoles->text()};
    status(QStringLiteral("Changes saved"));
    refreshArtistGrid();
    if (single)
        SetArtistIdleState();
    // A row has just been stored, so an empty grid cannot be showing this recording's rows. This
    // is the case of a recording's first artist.
    if (grdArtists->rows() == 0)
        LoadArtistGrid(); // a grid still on the query of no recording
    // btnArtSave_Click reads this count right after the save to decide whether Assign may be on.
    if (single)
        m_artistSynopsis.artistCount = grdArtists->rows();
    return true;
}

// showArtistRows has to follow the refresh: it puts back the short roles, which btnArtEdit_Click
// expects in column 2, and hides the Seq column.
void RecordingWindow::refreshArtistGrid() {
    grdArtists->refresh();
    showArtistRows();
}

void RecordingWindow::btnArtSave_Click() {
    clearStatus();
    if (!keyBoxesShowStoredKey())
        return beep();
    bool saved = false;
    {
        platform::BusyPointer busy;
        try {
            // The Control Center's grid is not repainted while its rows are read again. Painting
            // is switched back on both after the save and in the catch, or the grid would stay
            // frozen after an error.
            if (!isSingle()) {
                m_bQuietSave = 0;
                grdArtists->setUpdatesEnabled(false);
            }
            // The -1 makes the single window check for changes too, so Save on an untouched row
            // reports that there is nothing to save.
            saved = SaveRecordingArtist(-1);
            grdArtists->setUpdatesEnabled(true);
            if (saved)
                endSavedArtistRow();
        } catch (const std::exception& e) {
            grdArtists->setUpdatesEnabled(true);
            ShowErrorBox(e);
        }
    }
    if (isSingle()) {
        // Assigning needs at least one artist and one outline row: with 2 artists and an empty
        // outline the flag is off.
        ArtistTabFlags.Assign = m_artistSynopsis.artistCount > 0 && m_works.count() > 0;
        EnableArtTab(-1);
    }
}

// ---- Delete --------------------------------------------------------------------------------

void RecordingWindow::btnArtDelete_Click() {
    const int r = grdArtists->row();
    if (r < 0)
        return;
    // The row under the grid's cursor goes, whatever else is selected.
    const auto seq = int16_t(grdArtists->cellText(r, 3).toInt());
    // A failed delete returns before the stale mark and the stamp are set, so the window's state
    // still matches the stored rows.
    try {
        DeleteArtistRow(m_sStoredLabel, m_sStoredID, seq);
    } catch (const std::exception& e) {
        ShowErrorBox(e);
        if (isSingle())
            EnableArtTab(-1);
        return;
    }
    m_bSynopsisStale = -1;
    m_dLastRefresh = StampNow();
    status(QStringLiteral("Artist deleted"));
    beep();
    // The refresh has its own catch because the row is already gone: an error in showing the rest
    // must not keep the tab from returning to its idle state.
    try {
        refreshArtistGrid();
    } catch (const std::exception& e) {
        ShowErrorBox(e);
    }
    if (isSingle())
        m_artistSynopsis.artistCount = grdArtists->rows();
    SetArtistIdleState();
    EnableArtTab(-1);
}

// ---- the dialogs ---------------------------------------------------------------------------

void RecordingWindow::btnArtAssign_Click() {
    if (!keyBoxesShowStoredKey())
        return beep();
    // A lambda, because the two windows fill the arguments at different moments: the single window
    // after the tip has closed, the Control Center before it opens.
    auto fillArgs = [this] {
        DialogArgs.Text1 = m_sStoredLabel;
        DialogArgs.Text2 = m_sStoredID;
        DialogArgs.Text3 = txtTitle->text();
        DialogArgs.SelectionCount = int16_t(selectionCount());
        DialogArgs.ArtistCount = int16_t(grdArtists->rows());
    };
    try {
        if (isSingle()) {
            ShowAssignArtistTip();
            fillArgs();
        } else {
            fillArgs();
            ShowAssignArtistTip();
        }
        if (CheckResources()) {
            // DialogArgs is shared by the dialogs, so a -1 left by an earlier one would cause a
            // rebuild after this one was cancelled.
            DialogArgs.Saved = 0;
            platform::BusyPointer busy;
            frmAssignArtists dlg(MainForm());
            dlg.showModal();
            if (DialogArgs.Saved == -1) {
                rebuildSynopsis();
                if (!isSingle())
                    EnableArtTab(-1);
            }
        }
    } catch (const std::exception& e) {
        if (ErrorNumberOf(e) == 7)
            ShowOutOfMemoryBox();
        else
            ShowErrorBox(e);
    }
}

void RecordingWindow::btnArtReorder_Click() {
    if (!keyBoxesShowStoredKey())
        return beep();
    try {
        DialogArgs.Text1 = m_sStoredLabel;
        DialogArgs.Text2 = m_sStoredID;
        // This dialog reports through g_iAnswer, not DialogArgs.Saved. It is cleared first because
        // other steps, such as the name lookups, leave -1 in it.
        g_iAnswer = 0;
        {
            // The inner block destroys the dialog before the grid and the synopsis are rebuilt.
            frmReorderArtists dlg(MainForm());
            dlg.showModal();
        }
        if (g_iAnswer == -1) {
            refreshArtistGrid();
            rebuildSynopsis();
            if (!isSingle())
                EnableArtTab(-1);
        }
    } catch (const std::exception& e) {
        ShowErrorBox(e);
    }
}

void RecordingWindow::OpenSelectionsDialog() {
    CheckResources();
    if (!keyBoxesShowStoredKey())
        return beep();
    try {
        // The key is the stored one, but the title, time and number of units come from the boxes,
        // so header changes not yet saved reach the dialog.
        FillRecSelectionsArgs(m_sStoredLabel, m_sStoredID, txtTitle->text(),
                              SecondsOfTimeBox(txtTime->text()),
                              int16_t(BoxNumber(txtNumUnits->text())));
        ShowRecSelections();
        if (DialogArgs.Saved == -1) {
            rebuildSynopsis();
            EnableSelTab(-1);
            // The length of the present text is passed in, so this has to run before the box is
            // emptied. The three-digit mask is offered only while the header takes keys.
            const TimeBoxShown shown =
                TimeBoxAfterSelections(int(txtTime->text().size()), DialogArgs.Seconds,
                                       headerTakesKeys() ? ThreeDigitTimeMask() : QString());
            // The mask comes off first and the new one goes on last, so the new text is not judged
            // by a mask meant for the old one.
            txtTime->setMask(QString());
            txtTime->setText(QString());
            txtTime->setText(shown.text);
            txtTime->setMask(shown.mask);
        } else if (isSingle()) {
            EnableSelTab(-1);
        }
    } catch (const std::exception& e) {
        beep();
        if (ErrorNumberOf(e) == 7)
            ShowOutOfMemoryBox();
        else
            ShowErrorBox(e);
        g_sMsg.clear();
    }
}

// ---- the sheet -----------------------------------------------------------------------------

void RecordingWindow::PrintRecording() {
    // The sheet is gathered from what the window shows, not from the tables, so unsaved header
    // changes are printed and the roles appear in their short form.
    RecordingSheet sheet;
    sheet.header = headerBoxes();
    // The grid's rows as shown, read without moving its cursor: whatever happens to the
    // printer, the grid keeps its current row and goes on painting.
    for (int r = 0; r < grdArtists->rows(); ++r)
        sheet.artists.append(
            {grdArtists->cellText(r, 0), grdArtists->cellText(r, 1), grdArtists->cellText(r, 2)});
    // Each outline row carries its indent along, which keeps the outline's levels on the sheet.
    for (int r = 0; r < m_works.count(); ++r)
        sheet.selections.append({m_works.text(r), int16_t(m_works.indent(r))});
    // Only the titles of the notes go on the sheet, not their texts.
    for (int i = 0; i < cmbNotesTitles->count(); ++i)
        sheet.noteTitles.append(cmbNotesTitles->itemText(i));
    ::PrintRecording(platform::printer(), sheet);
}
