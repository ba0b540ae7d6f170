/*
 * Finds a recording in two steps and shows it for browsing, editing or deleting: a label that
 * passes ValidateRecordingLabel fills the ID combo, and a chosen ID goes through loadChosenID to
 * LoadRecording. In browse state the window holds a claim on the recording it shows, filed under
 * m_sStoredLabel and m_sStoredID, so the claim must be released before those two change. Text the
 * code writes into a combo goes through quietly, which keeps the change handlers from taking it
 * for typing. Flags of type int16_t hold -1 for true and 0 for false.
 */
#include "recordings/frmTabRecordings.h"

#include <QHBoxLayout>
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
#include "platform/Shell.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Twips.h"
#include "recordings/RecordingDelete.h"
#include "recordings/frmLabelModal.h"

namespace {

constexpr int kDesignHeight = 5235;
constexpr int kDesignWidth = 7230;

int recordingsFieldSize(const char* field) {
    return g_tblRecordings.fieldSize(QLatin1String(field));
}

} // namespace

// Shortens only six-character times with a leading zero: "012:30" becomes "12:30", while "123:45"
// and "5:30" come back as they are. A time of nothing but zeros becomes empty.
QString BrowseTimeText(const QString& text) {
    if (text.size() != 6 || text.at(0) != u'0')
        return text;
    const QString t = text.mid(1);
    return t == QStringLiteral("00") + g_sZeroSeconds ? QString() : t;
}

// Strips leading zeros one at a time, so "0012.50" becomes "12.50" and "0.50" becomes ".50". A
// single "0" stays, because the loop needs at least two characters.
QString BrowseAmountText(const QString& text) {
    QString t = text;
    while (t.size() > 1 && t.at(0) == u'0') {
        t.remove(0, 1);
        // Tested after each removal, since a further pass would eat the zeros the comparison
        // needs. An amount that is all zeros comes back empty.
        for (const char* zeros : {"0", "00", "000"})
            if (t == QLatin1String(zeros) + g_sZeroFraction)
                return QString();
    }
    return t;
}

frmTabRecordings::frmTabRecordings(QWidget* parent)
    : RecordingWindow(RecordingWindowKind::ControlCenter, parent) {
    setObjectName(QStringLiteral("frmTabRecordings"));
    setCaption(QStringLiteral("Recordings"));
    cmbLabels = new ui::ComboBox(this, ui::ComboBox::DropDownCombo, true);
    cmbLabels->setObjectName(QStringLiteral("cmbLabels"));
    cmbIDs = new ui::ComboBox(this, ui::ComboBox::DropDownCombo, true);
    cmbIDs->setObjectName(QStringLiteral("cmbIDs"));
    buildLayout(cmbLabels, cmbIDs, QStringLiteral("Reissue?"));

    // Takes its size from btnSave, so the buttons made here match those of the base class in the
    // same row.
    auto makeButton = [this](const QString& text, const char* name) {
        auto* b = new ui::CommandButton(text, Frame3D1);
        b->setObjectName(QLatin1String(name));
        b->setFixedSize(btnSave->size());
        b->setAutoDefault(false);
        return b;
    };
    btnNew = makeButton(QStringLiteral("&New"), "btnNew");
    btnEdit = makeButton(QStringLiteral("&Edit"), "btnEdit");
    btnDelete = makeButton(QStringLiteral("&Delete"), "btnDelete");
    for (QWidget* b : std::initializer_list<QWidget*>{btnNew, btnEdit, btnSave, btnDelete,
                                                      btnCancel, btnClose, btnPrint})
        m_recButtons->addWidget(b);
    m_recButtons->addStretch();
    auto makeArrow = [this](const QString& text, const char* name) {
        auto* b = new ui::PictureButton(text, QIcon(), Frame3D1);
        b->setObjectName(QLatin1String(name));
        b->setFixedSize(btnNotesFirst->size());
        return b;
    };
    btnFirst = makeArrow(QStringLiteral("|<"), "btnFirst");
    btnPrev = makeArrow(QStringLiteral("<"), "btnPrev");
    btnNext = makeArrow(QStringLiteral(">"), "btnNext");
    btnLast = makeArrow(QStringLiteral(">|"), "btnLast");
    auto* arrows = new QHBoxLayout;
    for (QWidget* b : std::initializer_list<QWidget*>{btnFirst, btnPrev, btnNext, btnLast})
        arrows->addWidget(b);
    arrows->addStretch();
    m_recPage->addLayout(arrows);
    cmbArtistRoles->setText(QStringLiteral(" "));

    // The common handlers are connected before the commands that only this window has.
    connectCommonHandlers();
    wireCommand(btnDelete, [this] { DeleteRecording(); });
    wireCommand(btnNew, [this] { StartNewRecording(); });
    wireCommand(btnEdit, [this] { BeginRecordingEdit(); });
    connect(btnFirst, &QAbstractButton::clicked, this, [this] {
        if (cmbIDs->count() == 0)
            beep();
        else
            moveToID(0);
    });
    connect(btnLast, &QAbstractButton::clicked, this, [this] {
        if (cmbIDs->count() == 0)
            beep();
        else
            moveToID(cmbIDs->count() - 1);
    });
    connect(btnPrev, &QAbstractButton::clicked, this, [this] {
        const int pos = currentIDPosition();
        // Covers both the first ID and text that is not in the list, for which currentIDPosition
        // answers -1.
        if (cmbIDs->count() == 0 || pos <= 0)
            beep();
        else
            moveToID(pos - 1);
    });
    connect(btnNext, &QAbstractButton::clicked, this, [this] {
        const int count = cmbIDs->count();
        if (count == 0 || cmbIDs->listIndex() >= count - 1) {
            beep();
            return;
        }
        // The list index can be -1 while the typed text matches an entry, so the position is
        // looked up and tested again. With 5 IDs, position 4 fails 4 <= 3 and beeps; text that is
        // not listed gives -1 and moves to the first ID.
        const int pos = currentIDPosition();
        if (pos <= count - 2)
            moveToID(pos + 1);
        else
            beep();
    });

    // The label combo.
    connect(cmbLabels, &ui::ComboBox::gotFocus, this, [this] {
        // After a refused label Esc brings back the label from before it.
        if (platform::shell().statusText() != QStringLiteral("Invalid Label Name"))
            m_sLabelAtFocus = cmbLabels->text();
        // Leaves only one of the two combos with highlighted text.
        if (cmbIDs->selLength() > 0)
            cmbIDs->setSelLength(0);
    });
    connect(cmbLabels, &ui::ComboBox::keyDown, this, [this](int& keyCode, int) {
        clearStatus();
        m_labelTypeAhead.keyDown(*cmbLabels);
        // Delete comes before the text changes. If characters remain, the change handler marks the
        // label as changed again; an emptied box stays unmarked, and labelLostFocus then takes its
        // branch for no label.
        if (keyCode == ui::vbKeyDelete)
            m_bLabelChanged = 0;
    });
    connect(cmbLabels, &ui::ComboBox::keyPress, this, &frmTabRecordings::labelKeyPress);
    connect(cmbLabels, &ui::ComboBox::keyUp, this, [this](int& keyCode, int) {
        // Delete sends no KeyPress, so in edit state, where the label is fixed, the stored label
        // is put back when the key comes up.
        if (keyCode == ui::vbKeyDelete && m_iRecordingTabState == EditorState::Edit)
            setLabelText(m_sStoredLabel);
    });
    connect(cmbLabels, &ui::ComboBox::change, this, [this] {
        clearStatus();
        // Text written by the code (m_bLoading set), an empty box and a return to the label from
        // the time of focus do not count as a change; labelLostFocus checks a label only when this
        // flag is set.
        if (!m_bLoading && !cmbLabels->text().isEmpty() &&
            !vdb::textEquals(cmbLabels->text(), m_sLabelAtFocus))
            m_bLabelChanged = -1;
        m_labelTypeAhead.change(*cmbLabels);
    });
    connect(cmbLabels, &ui::ComboBox::click, this, &frmTabRecordings::labelClick);
    connect(cmbLabels, &ui::ComboBox::lostFocus, this, &frmTabRecordings::labelLostFocus);
    {
        const ui::PasteRule typed =
            TextPasteRule(kNameRefusedCharacters, [] { return recordingsFieldSize("Label"); });
        // Judged whole as typing judges it: browsing, it must begin a listed label.
        cmbLabels->setPasteRule([this, typed](const QString& pasted, const QString& result) {
            if (!typed(pasted, result))
                return false;
            // Tested on the whole text the paste would produce, not on the pasted piece alone. In
            // New or Edit state an unlisted label may be pasted; ValidateRecordingLabel then
            // offers to add it.
            if (browsing() && FindInSortedCombo(*cmbLabels, result, SEARCH_PREFIX) < 0) {
                beep();
                return false;
            }
            return true;
        });
    }

    // The ID combo.
    connect(cmbIDs, &ui::ComboBox::gotFocus, this, [this] {
        m_sIDAtFocus = cmbIDs->text();
        cmbIDs->setSelStart(0);
        cmbIDs->setSelLength(int(cmbIDs->text().size()));
    });
    connect(cmbIDs, &ui::ComboBox::keyDown, this, [this](int& keyCode, int) {
        clearStatus();
        m_idTypeAhead.keyDown(*cmbIDs);
        if (keyCode == ui::vbKeyDelete) {
            m_bIDChanged = 0;
            // idKeyPress compares g_sTypeAhead with the list on Enter, so what was typed before
            // the Delete must not linger there.
            g_sTypeAhead.clear();
        }
    });
    connect(cmbIDs, &ui::ComboBox::keyPress, this, &frmTabRecordings::idKeyPress);
    connect(cmbIDs, &ui::ComboBox::change, this, [this] {
        // Marks any change, even one back to the old ID; idLostFocus compares with the ID from the
        // time of focus before it loads anything.
        if (!m_bLoading && !cmbIDs->text().isEmpty())
            m_bIDChanged = -1;
        m_idTypeAhead.change(*cmbIDs);
    });
    connect(cmbIDs, &ui::ComboBox::click, this, &frmTabRecordings::idClick);
    connect(cmbIDs, &ui::ComboBox::lostFocus, this, &frmTabRecordings::idLostFocus);
    {
        const ui::PasteRule typed =
            TextPasteRule(kNameRefusedCharacters, [] { return recordingsFieldSize("ID"); });
        cmbIDs->setPasteRule([this, typed](const QString& pasted, const QString& result) {
            if (browsing()) {
                // Asked before the text is judged, because a pending artist row or note rules out
                // any other recording, whatever the paste contains.
                if (refuseChangingID(QStringLiteral("Cannot Notes changes before changing ID")))
                    return false;
                if (cmbLabels->text().isEmpty()) {
                    beep();
                    return false;
                }
            }
            if (!typed(pasted, result))
                return false;
            if (browsing() && FindInSortedCombo(*cmbIDs, result, SEARCH_PREFIX) < 0) {
                beep();
                return false;
            }
            return true;
        });
    }
}

// The pending type-ahead is cancelled before the write, because the write raises change, and that
// handler passes the new text to the type-ahead. Labels should be set through here and not by
// cmbLabels->setText.
void frmTabRecordings::setLabelText(const QString& text) {
    m_labelTypeAhead.cancel();
    cmbLabels->setText(text);
}

void frmTabRecordings::setIDText(const QString& text) {
    m_idTypeAhead.cancel();
    cmbIDs->setText(text);
}

// Runs write with m_bLoading set, so the change handlers do not mark the label or ID as changed by
// the user. The earlier value is put back instead of 0, so a call made during the load, or inside
// another quietly, does not end the loading state too soon.
void frmTabRecordings::quietly(const std::function<void()>& write) {
    const int16_t was = m_bLoading;
    m_bLoading = -1;
    write();
    m_bLoading = was;
}

// Only -1 lets the flags decide; with any other value New, Edit and Delete are off whatever their
// flags say.
void frmTabRecordings::enableRecKeyButtons(int16_t iValue) {
    const bool on = iValue == -1;
    setButton(btnNew, on && RecordingTabFlags.New);
    setButton(btnEdit, on && RecordingTabFlags.Edit);
    setButton(btnDelete, on && RecordingTabFlags.Delete);
}

void frmTabRecordings::setArrows(bool on) {
    for (QWidget* b : std::initializer_list<QWidget*>{btnFirst, btnPrev, btnNext, btnLast})
        b->setEnabled(on);
}

// ---- life cycle ---------------------------------------------------------------------------

void frmTabRecordings::formLoad() {
    clearStatus();
    setTag(QString::number(RegisterWindow(QStringLiteral("frmTabRecording"))));
    m_bNoteTitleClickGuard = 0;
    m_bSaveFailed = 0;
    m_bSynopsisStale = 0;
    m_bArtistListsFilled = 0;
    // Held until the lists are filled, so that filling them does not look like the user choosing a
    // label.
    m_bLoading = -1;
    // Taken before the lists are read, so a table change that comes during the load is still newer
    // than the stamp and is picked up at the next activation.
    m_dLastRefresh = StampNow();
    setLabelText(QString());
    ClearRecordingForm();
    FillComboFromNames(*cmbLabels, LabelNames);
    fillListsAtLoad();
    // Without a recording on show, starting a new one is the only thing to do, so all the flags
    // are cleared and New alone is set.
    RecordingTabFlags = RecordingTabFlagSet{};
    RecordingTabFlags.New = true;
    setArrows(false);
    clearTabFlagsAtLoad();
    m_bLoading = 0;
    sizeWindow(kDesignHeight, kDesignWidth, 0.45);
    platform::shell().setBusy(false);
    EnableButtons();
}

void frmTabRecordings::formActivate() {
    RefreshChangedLists();
}

void frmTabRecordings::queryUnload(int& cancel, int) {
    if (!QuerySaveChanges())
        RefuseUnload(cancel);
}

// The recording's entry goes back here and not when the close is agreed: an exit that an
// older window calls off leaves this window showing the recording, and another window
// opened on it then would write to it beside this one.
void frmTabRecordings::formUnload(int&) {
    MarkWindowClosed(tag());
    ReleaseOpenRecording();
}

void frmTabRecordings::RefreshChangedLists() {
    clearStatus();
    try {
        if (TableChangeStamps.Labels > m_dLastRefresh) {
            // Refilling the combo loses its text, so the label is kept aside and put back if it is
            // still listed.
            const QString kept = cmbLabels->text();
            quietly([&] { FillComboFromNames(*cmbLabels, LabelNames); });
            if (!kept.isEmpty()) {
                if (FindInSortedCombo(*cmbLabels, kept, SEARCH_EXACT) < 0) {
                    quietly([this] { setLabelText(QString()); });
                    // The ID list belongs to no label now. A single-recording window compares
                    // against this name to decide whether its changed ID concerns the list.
                    g_sListedLabel.clear();
                    // The claim goes back while the stored key still names the recording; the form
                    // is cleared after that.
                    letRecordingGo();
                    ClearRecordingForm();
                    ResetToBrowseMode(-1, -1);
                    beep();
                    status(QStringLiteral("Label not found"));
                } else {
                    quietly([&] { setLabelText(kept); });
                }
            }
        }
        refreshArtistsAndSelections([this](const QString& artist) {
            return FindInSortedCombo(*cmbArtists, artist, SEARCH_PREFIX) >= 0;
        });
        refreshMovementsInstrumentsMedia();
        if (TableChangeStamps.Recordings > m_dLastRefresh)
            LoadRecordingIDList();
    } catch (const std::exception& e) {
        ShowErrorBox(e);
    }
    // Stamped after an error as well, so a refill that failed is tried again only when its table
    // changes once more, not at every activation.
    m_dLastRefresh = StampNow();
    EnableButtons();
}

// ---- the shown recording ------------------------------------------------------------------

void frmTabRecordings::holdRecording(const QString& label, const QString& id) {
    // Trades the claim on the previous recording for one on the new. The release goes by the
    // stored key, so this must run while m_sStoredLabel and m_sStoredID still name the old
    // recording, which is why LoadRecording calls it before ShowRecordingFields. A refused claim
    // leaves m_bRecordingHeld at 0, and the recording is shown all the same.
    ReleaseOpenRecording();
    m_bRecordingHeld = ClaimOpenRecording(label, id) ? -1 : 0;
}

void frmTabRecordings::ReleaseOpenRecording() {
    // Only an entry this window claimed goes back: with every entry taken it showed its
    // recording without one, and the entry of that key may by now be another window's.
    if (m_bRecordingHeld)
        ::ReleaseOpenRecording(m_sStoredLabel, m_sStoredID);
    m_bRecordingHeld = 0;
}

// The order matters: the release needs the stored key that the next two lines wipe out.
void frmTabRecordings::letRecordingGo() {
    ReleaseOpenRecording();
    m_sStoredLabel.clear();
    m_sStoredID.clear();
}

int16_t frmTabRecordings::LoadRecording(int16_t iCheckOpen) {
    // Answers -1 when the recording exists, 0 when it does not or an error came up, and 1 when
    // another window has it open. Only the browse state shows what was found; in New or Edit state
    // the call tests the key and leaves the form alone.
    platform::BusyPointer busy;
    try {
        setIDText(cmbIDs->text().trimmed());
        const QString label = cmbLabels->text();
        const QString id = cmbIDs->text();
        // The recording this window holds is not another window's.
        const bool own = m_bRecordingHeld && vdb::textEquals(label, m_sStoredLabel) &&
                         vdb::textEquals(id, m_sStoredID);
        if (iCheckOpen == -1 && !own && IsRecordingOpen(label, id)) {
            // The box returns to the recording still on show, so key and fields go on matching
            // after the refusal. Telling the user is left to the caller.
            setIDText(m_sStoredID);
            m_bIDChanged = 0;
            return 1;
        }
        g_tblRecordings.setIndex(QStringLiteral("PrimaryKey"));
        g_tblRecordings.seek(vdb::SeekOp::Equal, {label, id});
        if (g_tblRecordings.noMatch()) {
            m_bIDChanged = 0;
            return 0;
        }
        if (browsing()) {
            RecordingTabFlags.New = RecordingTabFlags.Edit = RecordingTabFlags.Delete =
                RecordingTabFlags.Print = true;
            SelectionsTabFlag = true;
            // Claimed before the fields are filled, while the stored key is still that of the
            // recording being left.
            holdRecording(label, id);
            ShowRecordingFields();
            for (ui::ComboBox* b : {cmbArtists, cmbArtInstruments, cmbArtistRoles})
                b->setText(QString());
            EndRecordingNoteEdit();
            SetArtistIdleState();
        }
        // The ID in the box has been dealt with, so losing the focus later does not load it again.
        m_bIDChanged = 0;
        return -1;
    } catch (const std::exception& e) {
        m_bIDChanged = 0;
        ShowErrorBox(e);
        return 0;
    }
}

// Clears the ID and the tabs but leaves the label alone, so a label just picked survives. The
// stored key and the claim stay too; a caller that gives up the recording calls letRecordingGo
// first.
void frmTabRecordings::ClearRecordingForm() {
    g_sTypeAhead.clear();
    quietly([this] { setIDText(QString()); });
    clearTabs(QString());
    showNoArtists();
    SetRecordingCaption();
}

// Returns the window to browse state. -1 in either argument also puts the artist or note area back
// to idle; other values leave that area as it is.
void frmTabRecordings::ResetToBrowseMode(int16_t iReloadArtists, int16_t iReloadNotes) {
    setRecordingTabFlags(EditorState::Browse);
    if (cmbIDs->count() > 0)
        setArrows(true);
    // An ID in the box stands for a recording on show: without one, Edit, Delete, Print and the
    // selections are switched off.
    const bool key = !cmbIDs->text().isEmpty();
    RecordingTabFlags.Edit = RecordingTabFlags.Delete = RecordingTabFlags.Print = key;
    SelectionsTabFlag = key;
    if (iReloadArtists == -1)
        SetArtistIdleState();
    if (iReloadNotes == -1)
        EndRecordingNoteEdit();
    m_iRecordingTabState = EditorState::Browse;
    // The browse forms: a time of three-digit minutes loses its mask and leading zero (any
    // other keeps both); the amount always loses its mask.
    const QString time = txtTime->text();
    if (BrowseTimeText(time) != time) {
        // The mask goes first, because the shortened text no longer fits it: "012:30" turns into
        // the five characters "12:30".
        txtTime->setMask(QString());
        txtTime->setText(BrowseTimeText(time));
    }
    // Read before the mask is removed, so the amount is the one the masked box held.
    const QString paid = txtPaid->text();
    txtPaid->setMask(QString());
    txtPaid->setText(BrowseAmountText(paid));
}

void frmTabRecordings::showCannotOpen() {
    ShowMessageLines({QStringLiteral("Selected Recording is open in another form."),
                      QStringLiteral("That form must be closed before you can view "),
                      QStringLiteral("this Recording here.")},
                     vbOKOnly, vbCritical, QStringLiteral("Cannot Open Recording"));
}

// ---- choosing a label ---------------------------------------------------------------------

bool frmTabRecordings::ValidateRecordingLabel() {
    // Answers true when the label may be used, either because Labels has it or because it has just
    // been added. Browsing accepts listed labels only; the other states offer to add an unknown
    // one. Either way, checking a label while browsing drops the recording on show, since the key
    // has changed.
    try {
        quietly([this] { setLabelText(cmbLabels->text().trimmed()); });
        const QString label = cmbLabels->text();
        g_tblLabels.setIndex(QStringLiteral("PrimaryKey"));
        g_tblLabels.seek(vdb::SeekOp::Equal, {label});
        const bool found = !g_tblLabels.noMatch();
        if (browsing()) {
            letRecordingGo();
            ClearRecordingForm();
        }
        // Empty when browsing, as the form has just been cleared. In New and Edit state this is
        // the ID the user has entered, which must survive the change of label.
        const QString idKept = cmbIDs->text();
        if (!found) {
            if (browsing())
                return false;
            // Sends the user back to the label box. The cmbLabels gotFocus handler looks for this
            // very status text to keep the earlier label for Esc, so the wording and the order,
            // status before focus, both matter.
            auto invalid = [this] {
                beep();
                status(QStringLiteral("Invalid Label Name"));
                tabRecordings->setTab(0);
                cmbLabels->setFocus();
                return false;
            };
            beep();
            if (ShowMessage(QStringLiteral("No matching Label. Add ") + label +
                                QStringLiteral(" to Labels Table?"),
                            vbYesNo, vbQuestion, QStringLiteral("Varneth")) != vbYes)
                return invalid();
            if (!CheckResources())
                return invalid();
            // Text1 carries the label in and the stored name out, so it is set right before the
            // dialog and read right after it.
            DialogArgs.Text1 = label;
            {
                platform::BusyPointer busy;
                frmLabelModal dialog(window());
                dialog.showModal();
            }
            const QString saved = DialogArgs.Text1;
            if (saved.isEmpty()) {
                beep();
                status(QStringLiteral("Invalid Label Name"));
                return false;
            }
            // The user may have corrected the name in the dialog; the box has to show what was
            // stored, or the following lines would list the wrong label.
            if (!vdb::textEquals(saved, cmbLabels->text())) {
                quietly([&] { setLabelText(saved); });
                g_sTypeAhead = saved;
            }
            // The dialog's save has put the name into LabelNames; the box only lists it.
            if (FindInSortedCombo(*cmbLabels, cmbLabels->text(), SEARCH_EXACT) < 0)
                cmbLabels->addItem(cmbLabels->text());
            // A label just added has no recordings, so the ID list is emptied, while the ID
            // entered for the new recording is put back.
            quietly([&] {
                cmbIDs->clear();
                setIDText(idKept);
            });
            beep();
            // The first stamp tells the other windows to refresh their labels. The second is taken
            // after it, so this window does not find its own change newer than its last refresh.
            TableChangeStamps.Labels = StampNow();
            m_dLastRefresh = StampNow();
            status(QStringLiteral("Label added"));
        } else {
            if (browsing()) {
                RecordingTabFlags.New = true;
                setArrows(true);
            }
            LoadRecordingIDList();
            if (!browsing())
                quietly([&] { setIDText(idKept); });
        }
        m_bLabelChanged = 0;
        // While editing, the stored key must go on naming the recording under edit, since the save
        // seeks by it. In the other states the new label is stored with no ID chosen yet.
        if (m_iRecordingTabState != EditorState::Edit) {
            m_sStoredLabel = cmbLabels->text().trimmed();
            m_sStoredID.clear();
        }
        return true;
    } catch (const std::bad_alloc&) {
        ShowOutOfMemoryBox();
    } catch (const std::exception& e) {
        beep();
        ShowErrorBox(e);
    }
    platform::shell().setBusy(false);
    return false;
}

void frmTabRecordings::LoadRecordingIDList() {
    // Clearing the combo also loses what is typed in it, so the text is kept and put back after
    // the clearing and again after the filling. If the query fails, the box is left with its text
    // and an empty list, not with the IDs of the previous label.
    const QString kept = cmbIDs->text();
    quietly([&] {
        cmbIDs->clear();
        setIDText(kept);
    });
    try {
        vdb::Database db = vdb::Database::open(g_sDbPath, vdb::OpenMode::ReadOnly);
        vdb::Recordset rs = db.openDynaset(
            QStringLiteral("SELECT ID FROM Recordings WHERE Label = ?"), {cmbLabels->text()});
        // The IDs are all collected before the combo is touched, so an error halfway through adds
        // no partial list.
        QStringList ids;
        while (!rs.eof()) {
            ids << rs.field(QStringLiteral("ID")).toString();
            rs.moveNext();
        }
        quietly([&] {
            cmbIDs->addItems(ids);
            setIDText(kept);
        });
        // Set only once the list has been filled. Single-recording windows compare it with their
        // own label when an ID changes and stamp Recordings on a match, which brings this method
        // back at the next activation.
        g_sListedLabel = cmbLabels->text();
    } catch (const std::exception& e) {
        ShowErrorBox(e);
    }
}

void frmTabRecordings::labelKeyPress(int& keyAscii) {
    clearStatus();
    NameBoxRule rule;
    rule.definedSize = recordingsFieldSize("Label");
    // Browsing can only lead to labels that exist, so a key that matches no entry is refused. In
    // New state an unknown label is allowed and is checked on leaving the box.
    rule.refuseUnmatched = browsing();
    NameBoxKeyPress(*cmbLabels, m_labelTypeAhead, rule, keyAscii, m_sLabelAtFocus,
                    [this](const QString& t) { setLabelText(t); });
}

void frmTabRecordings::labelClick() {
    clearStatus();
    if (!ValidateRecordingLabel()) {
        tabRecordings->setTab(0);
        cmbLabels->setFocus();
    }
    // Whether or not the label was accepted, a pick while browsing leaves no recording on show,
    // and the form is reset to match.
    if (browsing()) {
        ClearRecordingForm();
        ResetToBrowseMode(-1, -1);
        // The buttons follow: Delete and the rest must not stay on for the recording the
        // pick has just let go.
        applyTab(0, &RecordingWindow::EnableRecTab);
    }
}

void frmTabRecordings::labelLostFocus() {
    const QString text = cmbLabels->text();
    // The label is checked again only if it was changed, is not empty and differs from the one at
    // focus. A label picked from the list has been through labelClick already, and
    // ValidateRecordingLabel has reset the flag.
    if (!(m_bLabelChanged == -1 && !text.isEmpty() && !vdb::textEquals(text, m_sLabelAtFocus))) {
        // In New state an empty label is simply not filled in yet, so the fields entered so far
        // are kept.
        if (m_iRecordingTabState != EditorState::New && text.isEmpty()) {
            // No label, no recording: the one shown goes with the form.
            if (browsing())
                letRecordingGo();
            ClearRecordingForm();
            quietly([this] { cmbIDs->clear(); });
        }
        return;
    }
    quietly([&] { setLabelText(text.trimmed()); });
    if (!ValidateRecordingLabel()) {
        tabRecordings->setTab(0);
        cmbLabels->setFocus();
        return;
    }
    m_bLabelChanged = 0;
    if (!browsing())
        return;
    // The label is good but no ID has been chosen, so there is no recording for Edit, Delete or
    // Print to work on.
    RecordingTabFlags.Edit = RecordingTabFlags.Delete = RecordingTabFlags.Print = false;
    txtArtLabel->setText(QString());
    txtNotesLabel->setText(QString());
    setArrows(true);
    ArtistTabFlags.Edit = ArtistTabFlags.Save = false;
    EnableRecTab(-1);
}

// ---- choosing an ID -----------------------------------------------------------------------

QString frmTabRecordings::pendingRowRefusal(const QString& notesText) const {
    // An artist row comes first, so with both an artist row and a note pending the user reads
    // about the artist. An empty answer means that the ID may change.
    if (artistRowPending())
        return QStringLiteral("Complete Artist changes before changing ID");
    if (m_iNoteState.editing())
        return notesText;
    return QString();
}

// Answers true when the change of ID was refused, and has by then put the stored ID back, beeped
// and shown the reason. The caller only has to stop, and must not load what was in the box before.
bool frmTabRecordings::refuseChangingID(const QString& notesText) {
    const QString refusal = pendingRowRefusal(notesText);
    if (refusal.isEmpty())
        return false;
    setIDText(m_sStoredID);
    beep();
    status(refusal);
    m_bIDChanged = 0;
    return true;
}

void frmTabRecordings::idKeyPress(int& keyAscii) {
    clearStatus();
    auto refuse = [&] {
        keyAscii = 0;
        beep();
    };
    if (browsing()) {
        // Typed, the words are these; picked from the list they are "Complete ...".
        if (refuseChangingID(QStringLiteral("Cannot Notes changes before changing ID"))) {
            keyAscii = 0;
            return;
        }
        // IDs are listed by label, so without a label there is nothing an ID could match.
        if (cmbLabels->text().isEmpty())
            return refuse();
    }
    NameBoxRule rule;
    rule.definedSize = recordingsFieldSize("ID");
    rule.refuseUnmatched = browsing();
    if (NameBoxKeyPress(*cmbIDs, m_idTypeAhead, rule, keyAscii, m_sIDAtFocus,
                        [this](const QString& t) { setIDText(t); }) == NameBoxAction::Enter) {
        // Enter is used up here. Browsing, it loads the ID in the box; in New or Edit state
        // nothing is loaded.
        keyAscii = 0;
        if (browsing()) {
            loadChosenID();
            return;
        }
        const int found = FindInSortedCombo(*cmbIDs, g_sTypeAhead, SEARCH_PREFIX);
        // The prefix search may stop at a longer ID: typing "12" can find "123". Only a full match
        // selects the text.
        if (found >= 0 && vdb::textEquals(cmbIDs->itemText(found), g_sTypeAhead)) {
            cmbIDs->setSelStart(0);
            cmbIDs->setSelLength(int(cmbIDs->text().size()));
        }
    }
}

void frmTabRecordings::idClick() {
    clearStatus();
    // While editing, an ID can be changed by typing but not by picking, as each listed ID already
    // belongs to a recording. The pick is undone to the ID from the time of focus.
    if (m_iRecordingTabState == EditorState::Edit) {
        setIDText(m_sIDAtFocus);
        beep();
        return;
    }
    if (browsing() && refuseChangingID(QStringLiteral("Complete Notes changes before changing ID")))
        return;
    // In New state a pick only fills the box. Picking the recording already on show does nothing,
    // which spares a reload.
    if (m_iRecordingTabState == EditorState::New || vdb::textEquals(cmbIDs->text(), m_sStoredID))
        return;
    // The ID came from the list, so not finding its recording is reported as serious. An answer of
    // 1 needs nothing here, because loadChosenID has shown its own box.
    if (loadChosenID() == 0) {
        beep();
        ShowMessageLines({QStringLiteral("No matching Recording for this Label/ID. "),
                          QStringLiteral("Serious problems here.")},
                         vbOKOnly, vbExclamation, QStringLiteral("Varneth"));
    }
}

void frmTabRecordings::idLostFocus() {
    if (m_bIDChanged == -1 && browsing() && !vdb::textEquals(cmbIDs->text(), m_sIDAtFocus)) {
        // Only a recording open elsewhere sends the focus back to the ID box; after the other
        // answers the focus moves on as the user wished.
        if (loadChosenID() == 1) {
            tabRecordings->setTab(0);
            cmbIDs->setFocus();
            return;
        }
    }
    m_bIDChanged = 0;
    if (cmbIDs->text() != m_sIDAtFocus)
        m_sIDAtFocus = cmbIDs->text();
}

// The one way to a recording from a key, a pick or a lost focus. It adds to LoadRecording what the
// user has to see, and passes the answer on so the caller can decide about the focus and further
// messages.
int16_t frmTabRecordings::loadChosenID() {
    const int16_t answer = LoadRecording(-1);
    if (answer == -1) {
        // The loaded ID becomes the one to compare with, so idLostFocus does not take it for a
        // change and load it twice.
        m_sIDAtFocus = cmbIDs->text();
        EnableRecTab(-1);
    } else if (answer == 1) {
        showCannotOpen();
        setIDText(m_sStoredID);
    }
    return answer;
}

// A typed ID can leave the list index at -1 although the ID is listed, so its text is looked up as
// well. The answer stays -1 for an empty box or an unlisted ID.
int frmTabRecordings::currentIDPosition() const {
    int pos = cmbIDs->listIndex();
    if (pos < 0 && !cmbIDs->text().isEmpty())
        pos = FindInSortedCombo(*cmbIDs, cmbIDs->text(), SEARCH_EXACT);
    return pos;
}

// The index must lie within the list; the arrow handlers check that before they call.
void frmTabRecordings::moveToID(int index) {
    cmbIDs->setListIndex(index); // raises the combo's click, which loads the recording
}

// ---- deleting -----------------------------------------------------------------------------

void frmTabRecordings::DeleteRecording() {
    platform::BusyPointer busy;
    clearStatus();
    // Trimmed quietly, so tidying the boxes does not mark the label or ID as changed.
    quietly([this] {
        setLabelText(cmbLabels->text().trimmed());
        setIDText(cmbIDs->text().trimmed());
    });
    // The recording deleted is the one shown and held, whatever the ID box holds by now.
    const RecordingKey shown = storedKey();
    auto missing = [this] {
        beep();
        ShowMessageLines({QStringLiteral("Can't find Recording record. "),
                          QStringLiteral("Serious problems here.")},
                         vbOKOnly, vbExclamation, QStringLiteral("Varneth"));
    };
    try {
        // Asked again just before the question, because the recording may have been deleted
        // elsewhere since it was shown.
        if (!showsRecording() || !RecordingExists(shown))
            return missing();
        const RecordingChildCounts counts = CountRecordingChildren(shown);
        // The busy pointer is lifted while the question waits for an answer and comes back for the
        // delete itself.
        platform::shell().setBusy(false);
        const int answer = ShowMessage(RecordingDeleteQuestion(counts), vbYesNo, vbQuestion,
                                       QStringLiteral("Careful!"));
        platform::shell().setBusy(true);
        if (answer != vbYes)
            return;
        const RecordingDeleteResult r = ::DeleteRecording(shown);
        // The recording can also vanish while the question is on the screen, so this outcome gets
        // the same message as the check before it.
        if (r.outcome == RecordingDeleteResult::Outcome::NotFound)
            return missing();
        if (r.outcome == RecordingDeleteResult::Outcome::Failed) {
            // Nothing was deleted: the window goes on showing the recording.
            ShowErrorBox(r.errorNumber, r.description);
            return;
        }
    } catch (const std::exception& e) {
        ShowErrorBox(e);
        return;
    }
    afterRecordingDeleted();
}

void frmTabRecordings::afterRecordingDeleted() {
    // The delete is committed: a failure from here on is shown, and the window still ends
    // in browse state under the same label, showing no recording.
    const QString label = cmbLabels->text();
    // Each step has its own catch, so an error in one is shown and the steps after it still run.
    auto step = [](const std::function<void()>& run) {
        try {
            run();
        } catch (const std::exception& e) {
            ShowErrorBox(e);
        }
    };
    m_dLastRefresh = StampNow();
    step([this] {
        showNoArtists();
        g_tblRecordings.moveLast();
    });
    beep();
    // Done before m_sStoredID is cleared, since the claim is filed under that ID.
    ReleaseOpenRecording();
    m_sStoredLabel = label;
    m_sStoredID.clear();
    step([&] {
        ClearRecordingForm();
        quietly([&] { setLabelText(label); });
        // Reads the IDs again without the deleted one. This has to come before ResetToBrowseMode,
        // which switches the arrows on only if the list has entries.
        LoadRecordingIDList();
    });
    step([this] { ResetToBrowseMode(-1, -1); });
    EnableButtons();
    status(QStringLiteral("Record deleted"));
}
