/*
 * Runs a window that shows one existing recording and keeps it open for editing.
 * OpenRecordingWindow hands the key over in RecordingOpenRequest, loadWindow copies it into the
 * boxes and LoadRecording seeks it, after which finishLoad starts the edit state or failLoad
 * undoes everything and queues the close. The window occupies a slot, a place in the window count
 * and a claim on its recording, and each must go back exactly once, whichever way the window ends.
 * Flags of type int16_t hold -1 for true and 0 for false.
 */
#include "recordings/frmTabRecSingle.h"

#include <QPointer>
#include <QVBoxLayout>

#include "core/CApplication.h"
#include "core/CatalogueTables.h"
#include "core/ChildWindows.h"
#include "core/Conversions.h"
#include "core/ErrorBox.h"
#include "core/Messages.h"
#include "core/NameBoxKeys.h"
#include "core/NameCaches.h"
#include "core/NameKeys.h"
#include "core/PasteRules.h"
#include "core/SingleItemWindows.h"
#include "platform/Shell.h"
#include "platform/ui/KeyCodes.h"

namespace {

constexpr int kDesignHeight = 5220;
constexpr int kDesignWidth = 7200;
const QString kKeyStem = QStringLiteral("frmtabRecSingle");
const QString kLabelLocked = QStringLiteral("Cannot change Label in Edit mode");

// Passed to TextPasteRule as a function, so the size of the ID field is asked of the table and not
// fixed in the code.
int idFieldSize() {
    return g_tblRecordings.fieldSize(QStringLiteral("ID"));
}

} // namespace

frmTabRecSingle::frmTabRecSingle(QWidget* parent)
    : RecordingWindow(RecordingWindowKind::SingleRecording, parent) {
    setObjectName(QStringLiteral("frmTabRecSingle"));
    setCaption(QStringLiteral("New Recording"));
    txtLabel = new ui::TextBox(this);
    txtLabel->setObjectName(QStringLiteral("txtLabel"));
    txtID = new ui::TextBox(this);
    txtID->setObjectName(QStringLiteral("txtID"));
    buildLayout(txtLabel, txtID, QStringLiteral("Reissue:"));
    for (QWidget* b : std::initializer_list<QWidget*>{btnSave, btnCancel, btnClose, btnPrint})
        m_recButtons->addWidget(b);
    m_recButtons->addStretch();
    cmbArtistRoles->setText(QStringLiteral(" "));
    connectCommonHandlers();

    connect(txtLabel, &ui::TextBox::keyDown, this, [this](int&, int) { clearStatus(); });
    // Setting the key code to 0 swallows the key, so typing never reaches the label; the user gets
    // a beep and the reason in the status bar instead.
    connect(txtLabel, &ui::TextBox::keyPress, this, [this](int& k) {
        k = 0;
        beep();
        status(kLabelLocked);
    });
    // Delete reaches no KeyPress: whatever a key did, the stored label comes back.
    connect(txtLabel, &ui::TextBox::keyUp, this, [this](int&, int) {
        if (txtLabel->text() != m_sStoredLabel)
            txtLabel->setText(m_sStoredLabel);
    });
    connect(txtLabel, &ui::TextBox::change, this, [this] {
        clearStatus();
        txtLabel->selectAllText();
    });
    // A paste raises no KeyPress, so it needs its own refusal; returning false leaves the box as
    // it was.
    txtLabel->setPasteRule([this](const QString&, const QString&) {
        beep();
        status(kLabelLocked);
        return false;
    });

    // Keeps the ID as it stood on entry, which is what the Restore action in the keyPress handler
    // puts back.
    connect(txtID, &ui::TextBox::gotFocus, this, [this] {
        m_sIDAtFocus = txtID->text();
        txtID->selectAllText();
    });
    connect(txtID, &ui::TextBox::keyDown, this, [this](int&, int) { clearStatus(); });
    connect(txtID, &ui::TextBox::keyPress, this, [this](int& k) {
        clearStatus();
        NameBoxRule rule;
        rule.definedSize = idFieldSize();
        // Any other action has been dealt with by NameEditKeyPress, which may have changed k
        // itself. Only Restore is carried out here: the key is swallowed and the ID from the time
        // of focus returns, selected.
        if (NameEditKeyPress(*txtID, rule, k) != NameBoxAction::Restore)
            return;
        k = 0;
        beep();
        txtID->setText(m_sIDAtFocus);
        txtID->selectAllText();
    });
    connect(txtID, &ui::TextBox::lostFocus, this, [this] {
        if (txtID->text() != m_sIDAtFocus)
            m_sIDAtFocus = txtID->text();
    });
    txtID->setPasteRule(TextPasteRule(kNameRefusedCharacters, idFieldSize));
}

// ---- life cycle ---------------------------------------------------------------------------

void frmTabRecSingle::formLoad() {
    // The load runs inside the window's first showing: whatever fails, the window goes
    // and gives back what was taken for it.
    try {
        loadWindow();
    } catch (const std::exception& e) {
        // An exception skips the places in loadWindow that end the loading state, so it is ended
        // here.
        m_bLoading = 0;
        ShowErrorBox(e);
        // failLoad sets m_bLoadFailed early on, so an exception thrown after that point does not
        // start the clean-up a second time.
        if (!m_bLoadFailed)
            failLoad();
    }
}

// Sets up the window in a fixed order: the slot first, because the window-list key is built from
// it, then empty tabs and lists, and the requested key last. A recording that cannot be loaded
// goes to failLoad and never reaches finishLoad.
void frmTabRecSingle::loadWindow() {
    clearStatus();
    m_bLoadFailed = 0;
    m_bSaveDeclined = 0;
    m_bArtistListsFilled = 0;
    // The opener leaves the slot in a global that the next opening may overwrite, so it is copied
    // at once. Slot 3 registers as "frmtabRecSingle3", and giveBackSlot later gets the 3 back from
    // that key.
    m_iSlot = g_iRecordingWindowSlot;
    setTag(QString::number(RegisterWindow(kKeyStem + QString::number(m_iSlot))));
    m_bNoteTitleClickGuard = 0;
    m_bSaveFailed = 0;
    m_bSynopsisStale = 0;
    m_bLoading = -1;
    // Stamped before the lists are filled, so a table change made after this moment still counts
    // as newer at the next activation.
    m_dLastRefresh = StampNow();
    ClearRecordingForm();
    fillListsAtLoad();
    clearTabFlagsAtLoad();
    sizeWindow(kDesignHeight, kDesignWidth, 0.47);
    // Must follow ClearRecordingForm, which empties both key boxes. LoadRecording takes its search
    // key from these boxes, not from the request.
    txtLabel->setText(RecordingOpenRequest.Key1);
    txtID->setText(RecordingOpenRequest.Key2);
    if (LoadRecording() != -1) {
        m_bLoading = 0;
        failLoad();
        return;
    }
    finishLoad();
}

void frmTabRecSingle::finishLoad() {
    BeginRecordingEdit();
    // From here on formUnload gives back the claim under the stored key.
    m_bRecordingLoaded = -1;
    SetRecordingCaption();
    ArtistTabFlags.Reorder = grdArtists->rows() > 0;
    platform::shell().setBusy(false);
    // Comes after the tab flags have been set, so that the buttons reflect the edit state.
    EnableButtons();
    m_bLoading = 0;
}

// Returns what the opening took: the count, the window-list entry, the instance pointer and the
// slot mark. Both failLoad and formUnload lead here, and m_bGivenBack makes sure the count drops
// by one only.
void frmTabRecSingle::giveBackSlot() {
    if (m_bGivenBack)
        return;
    m_bGivenBack = -1;
    --g_iRecordingWindowCount;
    // The list index is read from the tag and turned back into a slot number, 0 meaning that the
    // list gave none.
    const int16_t index = tag().toShort();
    MarkWindowClosed(tag());
    int16_t n = WindowSlotFromKey(index, kKeyStem);
    if (n == 0)
        n = m_iSlot; // a load that failed before the window entered the list
    // The two arrays are guarded by different ranges: a slot of 7 would clear its instance pointer
    // but touch no slot mark. Slot 0 is not used in either.
    if (n >= 1 && n <= 10)
        RecordingWindowInstances[size_t(n)] = nullptr;
    if (n >= 1 && n <= 5)
        RecordingWindowSlots[size_t(n)] = 0;
}

void frmTabRecSingle::failLoad() {
    beep();
    status(QStringLiteral("Recording not found"));
    // Set before anything is given back, because formActivate, queryUnload and formUnload's early
    // exit must not treat this window as one that shows a recording.
    m_bLoadFailed = -1;
    // The opener claimed the request's entry for this window, which never shows it.
    ::ReleaseOpenRecording(RecordingOpenRequest.Key1, RecordingOpenRequest.Key2);
    giveBackSlot();
    platform::shell().setBusy(false);
    outerWindow()->hide();
    // The load is still running inside the window's first showing, so the unload is queued and
    // happens once control is back in the event loop. Until then the window is only hidden.
    QMetaObject::invokeMethod(
        this, [this] { unload(ui::vbFormCode); }, Qt::QueuedConnection);
}

void frmTabRecSingle::formActivate() {
    if (!m_bLoadFailed)
        RefreshChangedLists();
}

// Every close asks about what is pending: a No given to a close that another window then
// called off must not let a later close go without its question.
void frmTabRecSingle::queryUnload(int& cancel, int) {
    if (m_bLoadFailed)
        return;
    if (!QuerySaveChanges())
        RefuseUnload(cancel);
}

void frmTabRecSingle::formUnload(int&) {
    // After a failed load both the claim and the slot have already gone back in failLoad.
    if (m_bGivenBack)
        return;
    // The claim is filed under the stored key. The ID box may hold an edit that was never saved,
    // and releasing under that would leave the real entry taken.
    if (m_bRecordingLoaded)
        ::ReleaseOpenRecording(m_sStoredLabel, m_sStoredID);
    m_bRecordingLoaded = 0;
    giveBackSlot();
}

void frmTabRecSingle::RefreshChangedLists() {
    clearStatus();
    try {
        // Only a Labels change newer than the last refresh costs a seek. If the label has gone,
        // the recording has no valid key left to show, and the window closes itself.
        if (TableChangeStamps.Labels > m_dLastRefresh && !txtLabel->text().isEmpty()) {
            g_tblLabels.setIndex(QStringLiteral("PrimaryKey"));
            g_tblLabels.seek(vdb::SeekOp::Equal, {txtLabel->text()});
            if (g_tblLabels.noMatch()) {
                beep();
                status(QStringLiteral("Label not found"));
                // Closed once the activation is over, through the close question.
                QMetaObject::invokeMethod(
                    this, [this] { closeWindow(); }, Qt::QueuedConnection);
                return;
            }
        }
        refreshArtistsAndSelections([this](const QString& artist) {
            return grdArtists->row() >= 0 && vdb::textEquals(grdArtists->text(0), artist);
        });
        refreshMovementsInstrumentsMedia();
        // Moved forward only after every refresh succeeded; an error leaves the old stamp, so the
        // next activation tries the same changes again.
        m_dLastRefresh = StampNow();
        EnableButtons();
    } catch (const vdb::Error& e) {
        // A missing current record is passed over without a box; other database errors are shown.
        if (e.number() != vdb::ErrNoCurrentRecord)
            ShowErrorBox(e);
    } catch (const std::exception& e) {
        ShowErrorBox(e);
    }
}

// ---- the recording --------------------------------------------------------------------------

int16_t frmTabRecSingle::LoadRecording() {
    platform::BusyPointer busy;
    try {
        txtID->setText(txtID->text().trimmed());
        g_tblRecordings.setIndex(QStringLiteral("PrimaryKey"));
        // The seek moves the shared g_tblRecordings to the found row, so nothing may reposition
        // that table before ShowRecordingFields has run.
        g_tblRecordings.seek(vdb::SeekOp::Equal, {txtLabel->text(), txtID->text()});
        if (g_tblRecordings.noMatch())
            return 0;
        SelectionsTabFlag = true;
        for (ui::ComboBox* b : {cmbArtists, cmbArtInstruments, cmbArtistRoles})
            b->setText(QString());
        ShowRecordingFields();
        EndRecordingNoteEdit();
        SetArtistIdleState();
        return -1;
    } catch (const vdb::Error& e) {
        if (e.number() != vdb::ErrNoCurrentRecord)
            ShowErrorBox(e);
        return 0;
    } catch (const std::exception& e) {
        ShowErrorBox(e);
        return 0;
    }
}

// Empties the key boxes too, so a caller that wants to keep a label or ID has to set it again
// afterwards.
void frmTabRecSingle::ClearRecordingForm() {
    txtLabel->setText(QString());
    txtID->setText(QString());
    clearTabs(QStringLiteral("000") + g_sZeroSeconds);
}

// ---- opening ----------------------------------------------------------------------------------

frmTabRecSingle* OpenRecordingWindow(const QString& label, const QString& id) {
    // Gives the shared opener everything that is particular to recordings: the counters and arrays
    // to book in, the request to fill, the refusal texts and the claim functions. The number in
    // the first text is one less than g_iRecordingSlots, because slot 0 is not used: 6 slots make
    // "Can only open 5 recordings".
    const SingleItemKind recordings{
        "frmTabRecSingle",
        g_iRecordingSlots,
        g_iRecordingWindowCount,
        RecordingWindowSlots,
        g_iRecordingWindowSlot,
        RecordingWindowInstances,
        RecordingOpenRequest,
        g_tblRecordings,
        {QStringLiteral("Can only open ") + QString::number(g_iRecordingSlots - 1) +
             QStringLiteral(" recordings from the Views Form at a time. "),
         QStringLiteral("Either close another recording window or select "),
         QStringLiteral("the Recording Form from either the Forms Menu or toolbar.")},
        {QStringLiteral("There is already a window open for this recording."),
         QStringLiteral("You are not allowed to open more than one window"),
         QStringLiteral("for the same recording.")},
        {QStringLiteral("Recording with this Label/ID not found."),
         QStringLiteral("Click on the Refresh button and try again.")},
        IsRecordingOpen,
        ClaimOpenRecording,
        ReleaseOpenRecording,
    };
    // A window whose load failed still exists here, hidden and waiting for its queued unload, so
    // loadFailed has to be asked as well as the pointer. The caller must not get hold of a window
    // about to go.
    auto* window = qobject_cast<frmTabRecSingle*>(OpenSingleItemWindow(recordings, label, id));
    return window && !window->loadFailed() ? window : nullptr;
}
