/*
 * Runs the tabbed window for browsing and editing works: choosing a composer fills the title
 * combo, and choosing a title opens the stored work through OpenWork. m_iWorkState (Browse, New or
 * Edit) decides what nearly every handler does with the same key or click. m_sComposer and
 * m_sTitle keep the key of the work shown, apart from what the two boxes hold, so a refused or
 * cancelled change can be put back. m_bWorkHeld records whether this window has claimed that key
 * in the register of open works, and the claim has to be released before the key changes. Flags of
 * type int16_t use -1 for true and 0 for false.
 */
#include "compositions/frmTabWorks.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "compositions/WorkDelete.h"
#include "core/CatalogueTables.h"
#include "core/ChildWindows.h"
#include "core/ErrorBox.h"
#include "core/Messages.h"
#include "core/NameCaches.h"
#include "core/NameKeys.h"
#include "core/PasteRules.h"
#include "platform/Shell.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Twips.h"
#include "reference/frmComposerModal.h"

namespace {

ui::PictureButton* makeNavArrow(QWidget* parent, const QString& caption, const char* name) {
    auto* b = new ui::PictureButton(caption, QIcon(), parent);
    b->setObjectName(QLatin1String(name));
    b->setFixedSize(ui::twipsToPixels(492, 372));
    return b;
}

ui::CommandButton* makeWorkButton(QWidget* parent, const QString& caption, const char* name) {
    auto* b = new ui::CommandButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setFixedSize(ui::twipsToPixels(1212, 372));
    return b;
}

} // namespace

// Both combos must exist before buildLayout, which takes them. The buttons come after it, and the
// order of the lists below is the order in which they enter the layout.
frmTabWorks::frmTabWorks(QWidget* parent) : CompositionWindow(WorkWindowKind::Tabbed, parent) {
    setObjectName(QStringLiteral("frmTabWorks"));
    setCaption(QStringLiteral("Compositions"));
    m_designHeightTwips = 5325;
    cmbComposers = new ui::ComboBox(this, ui::ComboBox::DropDownCombo, true);
    cmbComposers->setObjectName(QStringLiteral("cmbComposers"));
    cmbTitles = new ui::ComboBox(this, ui::ComboBox::DropDownCombo, true);
    cmbTitles->setObjectName(QStringLiteral("cmbTitles"));
    buildLayout(cmbComposers, cmbTitles);

    btnNew = makeWorkButton(Frame3D1, QStringLiteral("&New"), "btnNew");
    btnEdit = makeWorkButton(Frame3D1, QStringLiteral("&Edit"), "btnEdit");
    btnDelete = makeWorkButton(Frame3D1, QStringLiteral("&Delete"), "btnDelete");
    for (QWidget* b : std::initializer_list<QWidget*>{
             btnNew, btnEdit, btnSave, btnDelete, btnCancel, btnClose, btnPrint, btnCustomScore})
        m_workButtons->addWidget(b);
    m_workButtons->addStretch();
    btnFirst = makeNavArrow(Frame3D1, QStringLiteral("|<"), "btnFirst");
    btnPrev = makeNavArrow(Frame3D1, QStringLiteral("<"), "btnPrev");
    btnNext = makeNavArrow(Frame3D1, QStringLiteral(">"), "btnNext");
    btnLast = makeNavArrow(Frame3D1, QStringLiteral(">|"), "btnLast");
    auto* arrows = new QHBoxLayout;
    for (QWidget* b : std::initializer_list<QWidget*>{btnFirst, btnPrev, btnNext, btnLast})
        arrows->addWidget(b);
    arrows->addStretch();
    m_workButtons->addLayout(arrows);

    connectCommonHandlers();
    connect(btnNew, &QPushButton::clicked, this, &frmTabWorks::onNew);
    connect(btnEdit, &QPushButton::clicked, this, &frmTabWorks::onEdit);
    connect(btnCancel, &QPushButton::clicked, this, &frmTabWorks::onCancel);
    connect(btnSave, &QPushButton::clicked, this, &frmTabWorks::onSave);
    connect(btnDelete, &QPushButton::clicked, this, &frmTabWorks::onDelete);
    // The arrows don't open a work themselves. They move the combo's list index, and the click
    // this raises goes through titleClick like a pick with the mouse.
    connect(btnFirst, &QAbstractButton::clicked, this, [this] {
        if (cmbTitles->count() == 0)
            beep();
        else
            moveToTitle(0);
    });
    connect(btnLast, &QAbstractButton::clicked, this, [this] {
        if (cmbTitles->count() == 0)
            beep();
        else
            moveToTitle(cmbTitles->count() - 1);
    });
    connect(btnPrev, &QAbstractButton::clicked, this, [this] {
        const int pos = currentTitlePosition();
        // A position of 0 is the first title and a negative one means that no listed title is
        // current, so neither has a predecessor. From position 3 the window moves to 2.
        if (cmbTitles->count() == 0 || pos <= 0)
            beep();
        else
            moveToTitle(pos - 1);
    });
    connect(btnNext, &QAbstractButton::clicked, this, [this] {
        const int count = cmbTitles->count();
        // Standing on the last entry ends here, without the search by text that
        // currentTitlePosition may need.
        if (count == 0 || cmbTitles->listIndex() == count - 1) {
            beep();
            return;
        }
        const int pos = currentTitlePosition();
        // Tested again because the position may come from typed text while the list index is -1.
        // With 5 titles, position 3 moves to 4 and position 4 beeps. With no current title the
        // position is -1, so Next goes to the first one.
        if (pos <= count - 2)
            moveToTitle(pos + 1);
        else
            beep();
    });

    // The composer combo.
    connect(cmbComposers, &ui::ComboBox::gotFocus, this, [this] {
        m_sComposerOnFocus = cmbComposers->text();
        cmbTitles->setSelLength(0);
    });
    connect(cmbComposers, &ui::ComboBox::keyDown, this, [this](int& keyCode, int) {
        m_composerTypeAhead.keyDown(*cmbComposers);
        // Up and Down count as a change of composer just where the list has room to move: with 10
        // entries, Down on index 9 leaves the flag alone. composerLostFocus looks up the composer
        // when it finds the flag at -1.
        if (keyCode == ui::vbKeyDelete)
            m_bComposerChanged = 0;
        else if ((keyCode == ui::vbKeyUp && cmbComposers->listIndex() > 0) ||
                 (keyCode == ui::vbKeyDown &&
                  cmbComposers->listIndex() < cmbComposers->count() - 1))
            m_bComposerChanged = -1;
    });
    connect(cmbComposers, &ui::ComboBox::keyPress, this, &frmTabWorks::composerKeyPress);
    connect(cmbComposers, &ui::ComboBox::change, this, [this] {
        clearStatus();
        // Text set while the form loads is not the user's doing, and an emptied box names no
        // composer to look up, so neither marks a change.
        if (!m_bLoading && !cmbComposers->text().isEmpty())
            m_bComposerChanged = -1;
        m_composerTypeAhead.change(*cmbComposers);
    });
    connect(cmbComposers, &ui::ComboBox::keyUp, this, [this](int& keyCode, int) {
        // The composer of the work being edited cannot be deleted away.
        if (keyCode == ui::vbKeyDelete && m_iWorkState == EditorState::Edit)
            cmbComposers->setText(m_sComposer);
    });
    connect(cmbComposers, &ui::ComboBox::click, this, &frmTabWorks::composerClick);
    connect(cmbComposers, &ui::ComboBox::lostFocus, this, &frmTabWorks::composerLostFocus);
    // Pasting follows three conditions: the refused characters, the size of the table's Composer
    // field, and a state other than Browse. Size and state come from functions, so they are taken
    // from the table and the window instead of being fixed here.
    cmbComposers->setPasteRule(TextPasteRule(
        kNameRefusedCharacters, [] { return g_tblWorks.fieldSize(QStringLiteral("Composer")); },
        [this] { return m_iWorkState != EditorState::Browse; }));

    // The title combo.
    connect(cmbTitles, &ui::ComboBox::gotFocus, this, [this] {
        // The text on entry is the yardstick for titleClick and titleLostFocus: a title equal to
        // it is not opened again.
        m_sTitleOnFocus = cmbTitles->text().trimmed();
        cmbTitles->setSelStart(0);
        cmbTitles->setSelLength(int(cmbTitles->text().size()));
    });
    connect(cmbTitles, &ui::ComboBox::keyDown, this, [this](int& keyCode, int) {
        m_titleTypeAhead.keyDown(*cmbTitles);
        if (keyCode == ui::vbKeyDelete) {
            // Cleared before the selection is removed, so that a change event raised by the
            // removal can still set the flag when text is left in the box.
            m_bTitleChanged = 0;
            cmbTitles->setSelText(QString());
        }
    });
    connect(cmbTitles, &ui::ComboBox::keyPress, this, &frmTabWorks::titleKeyPress);
    connect(cmbTitles, &ui::ComboBox::change, this, [this] {
        if (!m_bLoading && !cmbTitles->text().isEmpty())
            m_bTitleChanged = -1;
        m_titleTypeAhead.change(*cmbTitles);
    });
    connect(cmbTitles, &ui::ComboBox::click, this, &frmTabWorks::titleClick);
    connect(cmbTitles, &ui::ComboBox::lostFocus, this, &frmTabWorks::titleLostFocus);
    // A title pasted while browsing would name a work without opening it.
    cmbTitles->setPasteRule(TextPasteRule(
        kNameRefusedCharacters, [] { return g_tblWorks.fieldSize(QStringLiteral("Title")); },
        [this] { return m_iWorkState != EditorState::Browse; }));
}

// Titles set by code go through here. The type-ahead is cancelled first because the new text may
// raise the change handler, which passes the box on to the type-ahead.
void frmTabWorks::setTitleText(const QString& text) {
    m_titleTypeAhead.cancel();
    cmbTitles->setText(text);
}

// A value of -1 lets each button follow its own flag; any other value disables all three. With -1
// and just the New flag set, New alone can be pressed.
void frmTabWorks::enableWorkKeyButtons(int16_t iValue) {
    const bool on = iValue == -1;
    btnNew->setEnabled(on && WorkTabFlags.New);
    btnEdit->setEnabled(on && WorkTabFlags.Edit);
    btnDelete->setEnabled(on && WorkTabFlags.Delete);
}

void frmTabWorks::setArrows(bool on) {
    for (QWidget* b : std::initializer_list<QWidget*>{btnFirst, btnPrev, btnNext, btnLast})
        b->setEnabled(on);
}

// ---- life cycle ---------------------------------------------------------------------------

void frmTabWorks::formLoad() {
    clearStatus();
    // The number from the window register is kept in the tag, where formUnload finds it to mark
    // the window closed.
    setTag(QString::number(RegisterWindow(QStringLiteral("frmTabWorks"))));
    m_bFilling = 0;
    m_bSaveFailed = 0;
    m_ScoreReplaced = 0;
    // Set while the combos are filled, so their change handlers don't take the filling for typing
    // by the user. It must be cleared again before the user gets the window.
    m_bLoading = -1;
    // Taken before the lists are read: a change made to the tables during loading is then newer
    // than the stamp, and the next activation picks it up.
    m_dLastRefresh = StampNow();
    FillComboFromNames(*cmbComposers, ComposerNames);
    FillKeyCombo();
    FillComboFromNames(*cmbGenres, GenreNames);
    WorkTabFlags = WorkTabFlagSet{};
    // With no work shown yet, New is the one work command that makes sense; the others wait for
    // OpenWork or ResetTabStates.
    WorkTabFlags.New = true;
    setArrows(false);
    MvtTabFlags = MvtTabFlagSet{};
    btnMvtLeft->setEnabled(false);
    btnMvtRight->setEnabled(false);
    btnMvtNext->setEnabled(false);
    NoteTabFlags = NoteTabFlagSet{};
    for (QWidget* b : {btnNotesFirst, btnNotesPrev, btnNotesNext, btnNotesLast})
        b->setEnabled(false);
    // The movement list starts with a single blank entry, selected, so it has a current entry
    // before any work is open.
    m_mvts.outMovements.clear();
    m_mvts.outMovements.addItem(QString(), 1);
    m_mvts.outMovements.setListIndex(0);
    LoadScoreGrid(0);
    m_bLoading = 0;
    sizeWindow();
    EnableButtons();
    platform::shell().setBusy(false);
}

void frmTabWorks::formActivate() {
    clearStatus();
    try {
        // Each list is read again only if its table changed after this window's last refresh. A
        // window that comes to the front with nothing changed does no reading.
        if (TableChangeStamps.Composers > m_dLastRefresh) {
            // The text is saved before the refill and goes back only if the refreshed list still
            // has that composer.
            const QString kept = cmbComposers->text();
            FillComboFromNames(*cmbComposers, ComposerNames);
            if (!kept.isEmpty()) {
                if (FindInSortedCombo(*cmbComposers, kept, SEARCH_EXACT) < 0) {
                    cmbComposers->setText(QString());
                    // Called with the composer box already empty, so the title list no longer
                    // shows the vanished composer's works.
                    LoadWorkTitles();
                    ClearWorkFields();
                    ResetTabStates(-1, -1);
                    beep();
                    status(QStringLiteral("Composer not found"));
                    // Must come before the two keys are cleared, since the release uses them to
                    // name the claim.
                    releaseWork();
                    m_sComposer.clear();
                    m_sTitle.clear();
                } else {
                    cmbComposers->setText(kept);
                }
            }
        }
        if (TableChangeStamps.Genres > m_dLastRefresh)
            FillComboFromNames(*cmbGenres, GenreNames);
        if (TableChangeStamps.Works > m_dLastRefresh) {
            const QString kept = cmbTitles->text();
            LoadWorkTitles();
            // The title shown is put back even if the reloaded list no longer holds it, because
            // the work's fields are still on display.
            setTitleText(kept);
        }
    } catch (const std::exception& e) {
        ShowErrorBox(e);
    }
    // Also reached after a failed refresh, so the same error box does not return at each
    // activation until a table changes again.
    m_dLastRefresh = StampNow();
}

void frmTabWorks::queryUnload(int& cancel, int) {
    if (!ConfirmCloseWork())
        RefuseUnload(cancel);
}

void frmTabWorks::formUnload(int&) {
    MarkWindowClosed(tag());
    // Without this, the register would go on listing the work as open after the window has gone,
    // and other windows would be refused it.
    releaseWork();
}

// Names the claim by m_sComposer and m_sTitle, so callers have to call it before they change
// either. Calling it with nothing held does no harm, as the flag is tested first.
void frmTabWorks::releaseWork() {
    // Only an entry this window claimed is released: after a refused open or a vanished
    // composer the key it keeps may be another window's work.
    if (m_bWorkHeld)
        ReleaseOpenWork(m_sComposer, m_sTitle);
    m_bWorkHeld = 0;
}

// The old claim goes first, because m_bWorkHeld can stand for one claim only. If the new claim is
// not granted the flag stays 0, and a later release then leaves the other holder's entry alone.
void frmTabWorks::holdWork(const QString& composer, const QString& title) {
    releaseWork();
    m_bWorkHeld = ClaimOpenWork(composer, title) ? -1 : 0;
}

// Takes the work back to Browse. An argument of -1 also ends the movement or note edit, while 0
// leaves that edit open, which the save paths use when a step failed: (-1, 0) ends the movements
// and keeps the note being edited.
void frmTabWorks::ResetTabStates(int16_t bEndMvtEdit, int16_t bEndNoteEdit) {
    setWorkButtons(EditorState::Browse);
    // Edit, Delete, Print and Score need a title to act on. Set after setWorkButtons, so these
    // values are the ones that stand.
    const bool titled = !cmbTitles->text().isEmpty();
    WorkTabFlags.Edit = WorkTabFlags.Delete = WorkTabFlags.Print = WorkTabFlags.Score = titled;
    MvtTabFlags.Edit = titled;
    // The arrows are switched on here but not off: without a title they stay as the caller left
    // them.
    if (titled)
        setArrows(true);
    if (bEndMvtEdit == -1)
        EndMovementEdit();
    if (bEndNoteEdit == -1)
        EndNoteEdit();
    // Changed last, so EndMovementEdit and EndNoteEdit above still run under the state that is
    // ending.
    m_iWorkState = EditorState::Browse;
}

// ---- choosing a work --------------------------------------------------------------------

void frmTabWorks::LoadWorkTitles() {
    try {
        vdb::Database db = vdb::Database::open(g_sDbPath, vdb::OpenMode::ReadOnly);
        // Read forward once (a composer may have thousands of works) and handed to the
        // sorted box whole: they come in the key's order, which is the box's, so the box
        // takes them in one pass instead of searching a place for each.
        vdb::Query rows =
            db.prepareQuery(QStringLiteral("SELECT Title FROM Works WHERE Composer = ?"));
        // The composer comes from the box and not from m_sComposer, so the box must hold the
        // wanted name before the call. Bound as a parameter, a name with an apostrophe needs no
        // escaping.
        rows.run({cmbComposers->text()});
        QStringList titles;
        while (rows.next())
            titles << rows.text(0);
        // The old list is dropped only once all rows are read. If reading fails, the handler
        // empties the box, so titles of another composer don't stay under the new name.
        cmbTitles->clear();
        cmbTitles->addItems(titles);
    } catch (const std::exception& e) {
        cmbTitles->clear();
        ShowErrorBox(e);
    }
}

// Returns -1 if the composer can be used and 0 if not. An unknown name is simply refused while
// browsing, but during New or Edit the user may add it to the composers table. Each successful
// path leaves a title list that fits the composer, and clears the change flag.
int16_t frmTabWorks::CheckComposer() {
    try {
        const QString composer = cmbComposers->text().trimmed();
        g_tblComposers.setIndex(QStringLiteral("PrimaryKey"));
        g_tblComposers.seek(vdb::SeekOp::Equal, {composer});
        const bool found = !g_tblComposers.noMatch();
        // Choosing a composer while browsing leaves the work shown, so its claim and key go, in
        // that order. During New or Edit the key stays, because Cancel and the saves still need
        // it.
        if (m_iWorkState == EditorState::Browse) {
            releaseWork();
            m_sComposer.clear();
            m_sTitle.clear();
        }
        if (!found && m_iWorkState == EditorState::Browse)
            return 0;
        // Shared ending for a refused name: it brings the first tab forward and puts the focus
        // back in the composer box, where the name can be corrected.
        auto invalid = [this] {
            beep();
            status(QStringLiteral("Invalid Composer Name"));
            tabWork->setTab(0);
            cmbComposers->setFocus();
            return int16_t(0);
        };
        if (!found) {
            beep();
            if (ShowMessage(QStringLiteral("No matching Composer. Add ") + composer +
                                QStringLiteral(" to Composers Table?"),
                            vbYesNo, vbQuestion, QStringLiteral("Varneth")) != vbYes)
                return invalid();
            if (!CheckResources())
                return invalid();
            // DialogArgs carries values both ways: the name goes in through Text1, and the name
            // actually saved comes back in it. An empty Text1 afterwards means that nothing was
            // saved.
            DialogArgs.Text1 = composer;
            DialogArgs.Text2 = QStringLiteral("New");
            {
                platform::BusyPointer busy;
                frmComposerModal dialog(window());
                dialog.showModal();
            }
            const QString saved = DialogArgs.Text1;
            if (saved.isEmpty())
                return invalid();
            // The user may have changed the name in the dialog. The box and the shared type-ahead
            // text then take the saved one, so the work is not stored under the first spelling.
            if (!vdb::textEquals(saved, cmbComposers->text())) {
                cmbComposers->setText(saved);
                g_sTypeAhead = saved;
            }
            // The dialog leaves a new composer to its caller: the box lists it and the
            // shared name list takes it, so every other window's composer box offers it.
            AddComposerName(*cmbComposers, saved);
            // A composer just added has no works, so the list is emptied. The title already typed
            // for this work is read first and put back afterwards.
            const QString title = cmbTitles->text().trimmed();
            cmbTitles->clear();
            if (m_iWorkState != EditorState::Browse)
                setTitleText(title);
            beep();
            status(QStringLiteral("Composer added"));
        } else if (m_iWorkState != EditorState::Browse) {
            const QString title = cmbTitles->text();
            LoadWorkTitles();
            setTitleText(title);
        } else {
            WorkTabFlags.New = true;
            LoadWorkTitles();
            setArrows(true);
        }
        // Forgets the title on entry, so the next pick counts as new even if the text is the same.
        // If two composers each have a "Requiem", going from one to the other must still open the
        // second work.
        if (m_iWorkState != EditorState::Edit)
            m_sTitleOnFocus.clear();
        m_bComposerChanged = 0;
        return -1;
    } catch (const std::exception& e) {
        beep();
        ShowErrorBox(e);
        platform::shell().setBusy(false);
        return 0;
    }
}

void frmTabWorks::composerKeyPress(int& keyAscii) {
    clearStatus();
    comboNameKey(*cmbComposers, m_composerTypeAhead, m_sComposerOnFocus, g_tblWorks,
                 QStringLiteral("Composer"), keyAscii, m_iWorkState == EditorState::Browse);
}

void frmTabWorks::composerClick() {
    clearStatus();
    // While browsing, the old work's fields are cleared before the new composer is checked, and
    // the buttons are reset after the title list is reloaded. During New or Edit the fields hold
    // the user's entries, so just the composer is checked.
    if (m_iWorkState == EditorState::Browse) {
        ClearWorkFields();
        CheckComposer();
        ResetTabStates(-1, -1);
    } else {
        CheckComposer();
    }
    EnableWorkTab(-1);
}

void frmTabWorks::composerLostFocus() {
    const QString trimmed = cmbComposers->text().trimmed();
    // The lookup runs only for a name marked as changed, so tabbing through the box costs no table
    // access and does not disturb the work shown.
    if (!trimmed.isEmpty() && m_bComposerChanged == -1) {
        cmbComposers->setText(trimmed);
        if (m_iWorkState == EditorState::Browse)
            ClearWorkFields();
        // A refused name keeps the user in the box. The early return leaves m_bComposerChanged as
        // it is, so leaving the box again can repeat the check.
        if (CheckComposer() != -1) {
            tabWork->setTab(0);
            cmbComposers->setFocus();
            return;
        }
        m_bComposerChanged = 0;
        // The titles are loaded but no work is chosen yet: the arrows may move into the list,
        // while the commands that need a work stay off.
        if (m_iWorkState == EditorState::Browse) {
            WorkTabFlags.Edit = WorkTabFlags.Delete = WorkTabFlags.Print = WorkTabFlags.Score =
                false;
            setArrows(true);
            MvtTabFlags.Edit = MvtTabFlags.Save = MvtTabFlags.Cancel = false;
        }
    } else if (trimmed.isEmpty() && m_iWorkState == EditorState::Browse) {
        ClearWorkFields();
        cmbTitles->clear();
    }
    // A composer entered for a new work names the window from now on, not the one before.
    SetWorkCaption();
    EnableWorkTab(-1);
}

// Returns -1 if the work is shown, 1 if another window has it open, and 0 if it was not found or
// an error was reported. A bCheckOpen of -1 asks the register first; a nonzero bForce reads the
// work again even if its key is already shown.
int16_t frmTabWorks::OpenWork(int16_t bCheckOpen, int16_t bForce) {
    try {
        const QString composer = cmbComposers->text().trimmed();
        const QString title = cmbTitles->text().trimmed();
        cmbComposers->setText(composer);
        setTitleText(title);
        // The same key means the work is on display, so reading it again would only cost time.
        // Cancel forces its way past this, because it needs the stored values back over the edited
        // fields.
        if (bForce == 0 && vdb::textEquals(composer, m_sComposer) &&
            vdb::textEquals(title, m_sTitle))
            return -1;
        // Refused before anything on display is touched: the title returns to the work still
        // shown, and clearing the flag keeps titleLostFocus from trying the refused title again.
        if (bCheckOpen == -1 && IsWorkOpen(composer, title)) {
            setTitleText(m_sTitle);
            m_bTitleChanged = 0;
            return 1;
        }
        g_tblWorks.setIndex(QStringLiteral("PrimaryKey"));
        g_tblWorks.seek(vdb::SeekOp::Equal, {composer, title});
        if (g_tblWorks.noMatch()) {
            NoteTabFlags.New = false;
            return 0;
        }
        WorkTabFlags.Edit = WorkTabFlags.New = WorkTabFlags.Delete = WorkTabFlags.Print =
            WorkTabFlags.Score = true;
        // Runs before ShowWork, while m_sComposer and m_sTitle still name the previous work, whose
        // claim holdWork has to release.
        holdWork(composer, title);
        ShowWork();
        EndNoteEdit();
        EndMovementEdit();
        m_bTitleChanged = 0;
        return -1;
    } catch (const std::exception& e) {
        ShowErrorBox(e);
        return 0;
    }
}

void frmTabWorks::showOpenRefusal(const QString& title) {
    ShowMessageLines({QStringLiteral("Selected Composition is open in another form."),
                      QStringLiteral("That form must be closed before you can view "),
                      QStringLiteral("this Composition here.")},
                     vbOKOnly, vbCritical, title);
}

void frmTabWorks::showNoMatchingWork() {
    ShowMessageLines({QStringLiteral("No matching Work for this Composer. "),
                      QStringLiteral("Serious problems here.")},
                     vbOKOnly, vbExclamation, QStringLiteral("Varneth"));
}

void frmTabWorks::titleKeyPress(int& keyAscii) {
    clearStatus();
    // Zeroing keyAscii swallows the key, so the restored title is not altered by the character
    // that was just typed.
    auto refuse = [&](const QString& text) {
        keyAscii = 0;
        setTitleText(m_sTitle);
        beep();
        status(text);
        m_bTitleChanged = 0;
    };
    if (m_iWorkState == EditorState::Browse && m_iMvtEdit == EditorState::Edit)
        return refuse(QStringLiteral("Complete Mvt changes before changing Title"));
    if (m_iWorkState == EditorState::Browse && m_iNoteState.editing())
        return refuse(QStringLiteral("Cannot Notes changes before changing Title"));
    const bool browsing = m_iWorkState == EditorState::Browse;
    // While browsing, a title must match a stored work, as it can only be used to open one. During
    // New or Edit the box takes free text, because the title may be a new one.
    NameBoxRule rule;
    rule.refuseUnmatched = browsing;
    if (cmbComposers->text().isEmpty() && browsing)
        rule.refusal = QLatin1String("Cannot have Composition Title without Composer");
    // The helper handles typing in all states. Only Enter while browsing goes on to open the work.
    if (comboNameKey(*cmbTitles, m_titleTypeAhead, m_sTitleOnFocus, g_tblWorks,
                     QStringLiteral("Title"), keyAscii, rule) != NameBoxAction::Enter ||
        !browsing)
        return;
    keyAscii = 0;
    const int16_t answer = openUnderBusyPointer();
    if (answer == -1) {
        // Moves the yardstick to the opened title, so leaving the box afterwards does not open the
        // same work a second time.
        m_sTitleOnFocus = cmbTitles->text().trimmed();
    } else if (answer == 1) {
        showOpenRefusal(QStringLiteral("Open Error"));
        setTitleText(m_sTitle);
    }
    // The prefix search may stop at a longer title, so the entry is compared in full as well. With
    // "Mass" typed and "Mass in C" found, nothing is selected; on a full match the whole text is
    // selected and the next key replaces it.
    const int16_t found = FindInSortedCombo(*cmbTitles, g_sTypeAhead, SEARCH_PREFIX);
    if (found >= 0 && vdb::textEquals(cmbTitles->itemText(found), g_sTypeAhead)) {
        cmbTitles->setSelStart(0);
        cmbTitles->setSelLength(int(cmbTitles->text().size()));
    }
    EnableWorkTab(-1); // the buttons follow the work shown, as after a pick from the list
}

void frmTabWorks::titleClick() {
    clearStatus();
    // During Edit the list cannot be used to switch works. The pick is undone to the text the box
    // had on entry, and a new title has to be typed.
    if (m_iWorkState == EditorState::Edit) {
        setTitleText(m_sTitleOnFocus);
        beep();
        return;
    }
    if (m_iWorkState == EditorState::Browse) {
        auto refuse = [this](const QString& text) {
            setTitleText(m_sTitle);
            beep();
            status(text);
            m_bTitleChanged = 0;
        };
        // An open movement edit blocks the pick only if something in it was changed; an untouched
        // one is simply ended when OpenWork shows the next work.
        if (m_iMvtEdit == EditorState::Edit && m_mvts.MovementsChanged())
            return refuse(QStringLiteral("Complete Mvt changes before changing Title"));
        if (m_iNoteState.editing())
            return refuse(QStringLiteral("Complete Notes changes before changing Title"));
    }
    // For a new work a pick only supplies the title text, so nothing is opened.
    if (m_iWorkState != EditorState::New &&
        !vdb::textEquals(cmbTitles->text().trimmed(), m_sTitleOnFocus)) {
        const int16_t answer = openUnderBusyPointer();
        if (answer == -1) {
            m_sTitleOnFocus = cmbTitles->text().trimmed();
        } else if (answer == 1) {
            showOpenRefusal(QStringLiteral("Cannot Open Work"));
            setTitleText(m_sTitle);
        } else {
            beep();
            showNoMatchingWork();
        }
    }
    EnableWorkTab(-1);
}

void frmTabWorks::titleLostFocus() {
    const QString trimmed = cmbTitles->text().trimmed();
    // Opens a title that was typed but not confirmed with Enter. All three conditions are needed:
    // an unchanged or already opened title must not be read again, and outside Browse the text is
    // part of the work being entered.
    if (m_iWorkState == EditorState::Browse && m_bTitleChanged == -1 &&
        !vdb::textEquals(trimmed, m_sTitleOnFocus)) {
        setTitleText(trimmed);
        const int16_t answer = openUnderBusyPointer();
        if (answer == 1) {
            showOpenRefusal(QStringLiteral("Cannot Open Work"));
            tabWork->setTab(0);
            cmbTitles->setFocus();
            setTitleText(m_sTitle);
            return;
        }
    }
    m_bTitleChanged = 0;
    // Read again from the box, because OpenWork may have trimmed the title or put back the old
    // one.
    const QString now = cmbTitles->text().trimmed();
    if (!vdb::textEquals(now, m_sTitleOnFocus)) {
        // The first title given to a work starts its movement edit. Example: after New the box is
        // empty on entry, "Sonata" is typed and the focus moves on, so the movements can be
        // entered at once.
        if (m_iWorkState != EditorState::Browse && m_iMvtEdit == EditorState::Browse &&
            m_sTitleOnFocus.isEmpty())
            btnMvtEdit_Click();
        m_sTitleOnFocus = now;
    }
    EnableWorkTab(-1);
}

// The busy pointer lives just as long as the open itself, so it is gone before a caller shows a
// message box.
int16_t frmTabWorks::openUnderBusyPointer() {
    platform::BusyPointer busy;
    return OpenWork(-1, 0);
}

int frmTabWorks::currentTitlePosition() const {
    // A title that was typed has no list index, so it is looked up by its text. The result stays
    // negative if the box is empty or the title is not in the list.
    int pos = cmbTitles->listIndex();
    if (pos < 0 && !cmbTitles->text().isEmpty())
        pos = FindInSortedCombo(*cmbTitles, cmbTitles->text(), SEARCH_EXACT);
    return pos;
}

void frmTabWorks::moveToTitle(int index) {
    cmbTitles->setListIndex(index); // raises the combo's click, which opens the work
}

// ---- New, Edit, Cancel ----------------------------------------------------------------------

void frmTabWorks::onNew() {
    clearStatus();
    // Must come before the key is overwritten below, or the claim on the work shown until now
    // could no longer be named.
    releaseWork();
    // Keeps what the boxes held, so that Cancel can return to this work. No claim goes with this
    // key until the new work is saved or the old one is opened again.
    m_sComposer = cmbComposers->text().trimmed();
    m_sTitle = cmbTitles->text().trimmed();
    m_iWorkState = EditorState::New;
    m_iMvtEdit = EditorState::Browse;
    m_iNoteState = EditorState::Browse;
    for (ui::TextBox* b : {txtMvtDesignator, txtMvtTitle1, txtMvtTitle2})
        b->setEnabled(false);
    ClearWorkFields();
    setWorkButtons(EditorState::New);
    setArrows(false);
    setMvtButtons(EditorState::Browse);
    MvtTabFlags.Edit = false; // nothing stored to edit yet
    // Notes belong to a stored work, so all note commands are off until there is one.
    NoteTabFlags = NoteTabFlagSet{};
    for (QWidget* b : {btnNotesFirst, btnNotesPrev, btnNotesNext, btnNotesLast})
        b->setEnabled(false);
    cmbComposers->setEnabled(true);
    cmbKeys->setEnabled(true);
    cmbGenres->setEnabled(true);
    LoadMovements();
    LoadScoreGrid(0);
    tabWork->setTab(0);
    cmbComposers->setFocus();
    SetWorkCaption();
    EnableWorkTab(-1);
}

void frmTabWorks::onEdit() {
    clearStatus();
    setWorkButtons(EditorState::Edit);
    setArrows(false);
    m_iWorkState = EditorState::Edit;
    // A note on display goes into edit together with the work; with no note title shown, the note
    // state stays at Browse.
    if (m_iNoteState == EditorState::Browse && !cmbNoteTitles->text().isEmpty())
        m_iNoteState = EditorState::Edit;
    btnMvtEdit_Click(); // the movements are edited with the work
    tabWork->setTab(0);
    EnableWorkTab(-1);
    cmbTitles->setFocus();
}

void frmTabWorks::onCancel() {
    beep();
    // Done while the state is still New or Edit: in Browse, CheckComposer would clear m_sComposer
    // and m_sTitle, which the rest of this method needs. The call also reloads the titles of the
    // restored composer.
    if (!m_sComposer.isEmpty() && !vdb::textEquals(cmbComposers->text(), m_sComposer)) {
        cmbComposers->setText(m_sComposer);
        CheckComposer();
    }
    setTitleText(m_sTitle);
    if (!m_sTitle.isEmpty()) {
        const bool wasNew = m_iWorkState == EditorState::New;
        m_iWorkState = EditorState::Browse;
        int16_t answer = 0;
        {
            platform::BusyPointer busy;
            // New gave up its claim in onNew, so another window may have opened the work since and
            // the register is asked. An Edit returns to the work it was already on and skips that
            // question. The second -1 forces the stored values to be read over the changes.
            answer = OpenWork(wasNew ? -1 : 0, -1);
            if (answer == 1)
                ClearWorkFields();
        }
        if (answer == 0) {
            beep();
            showNoMatchingWork();
            return;
        }
    } else {
        // With no title to return to, there is no stored work to show again, so the fields are
        // just emptied.
        ClearWorkFields();
    }
    ResetTabStates(-1, -1);
    status(QStringLiteral("All changes cancelled"));
    EnableWorkTab(-1);
}

// ---- Save and Delete ------------------------------------------------------------------------

void frmTabWorks::onSave() {
    clearStatus();
    platform::BusyPointer busy;
    // Stays set for the whole run. Each return below goes through endRun, so a later save does not
    // find the flag still on.
    m_bQuietSave = -1;
    m_bSaveFailed = 0;
    const auto endRun = [this] { m_bQuietSave = 0; };
    bool headerSaved = false;
    bool movementsSaved = false;
    // An existing work is found again first, and its header is written only if it differs; a new
    // work's header is always written, as its movements need the key.
    if (m_iWorkState == EditorState::Edit) {
        if (!seekShownWork())
            return endRun();
        if (WorkHeaderChanged()) {
            if (!SaveWorkHeader())
                return endRun();
            headerSaved = true;
        }
    } else if (m_iWorkState == EditorState::New) {
        if (!SaveWorkHeader())
            return endRun();
        headerSaved = true;
    }
    if (m_iMvtEdit == EditorState::Edit) {
        // The movements go under the key the header save has just committed.
        const bool changed = m_mvts.MovementsChanged();
        if (!saveMovementsUnder(txtMvtComposer->text(), txtMvtTitle->text(), -1) ||
            m_bSaveFailed == -1) {
            // The movement and note edits stay open, so the user's entries are still there to be
            // corrected and saved again.
            ResetTabStates(0, 0);
            return endRun();
        }
        movementsSaved = changed;
    }
    bool noteStep = false;
    if (m_iWorkState == EditorState::Edit && m_iNoteState.editing() && noteChanged()) {
        noteStep = true;
        if (!ConfirmSaveNote(0)) {
            ResetTabStates(-1, 0);
            return endRun();
        }
    }
    // Nothing was written in any of the three steps. The edits end all the same, as after a
    // successful save.
    if (!noteStep && !headerSaved && !movementsSaved) {
        beep();
        ResetTabStates(-1, -1);
        status(QStringLiteral("No changes to save"));
        EnableWorkTab(-1);
        return endRun();
    }
    if (headerSaved) {
        beep();
        status(QStringLiteral("Works changes saved"));
    } else {
        // The note save reports through the status panel.
        const bool noteSaved =
            platform::shell().statusText() == QStringLiteral("Notes changes saved");
        if (movementsSaved || noteSaved) {
            beep();
            // Three cases: movements alone, movements with notes, notes alone. A saved header has
            // its own message above, whatever was saved along with it.
            status(!noteSaved       ? QStringLiteral("Movements changes saved")
                   : movementsSaved ? QStringLiteral("Mvts and Notes changes saved")
                                    : QStringLiteral("Notes changes saved"));
            m_bTitleChanged = 0;
        }
    }
    // Marks this window as up to date, so its own save does not make the next activation reload
    // the lists.
    m_dLastRefresh = StampNow();
    ResetTabStates(-1, -1);
    EnableWorkTab(-1);
    endRun();
}

// Brings the title list, the claim and the texts remembered on focus into line with the key just
// stored. It needs the key from before the save to find the old list entry and to rename the
// claim.
void frmTabWorks::headerSaved(const WorkKey& before, const WorkSaveResult& result) {
    const QString title = result.savedKey.Title;
    if (m_iWorkState == EditorState::New) {
        cmbTitles->addItem(title);
        // A new work holds no claim to rename, because onNew released the old one, so it is
        // claimed directly here.
        m_bWorkHeld = ClaimOpenWork(result.savedKey.Composer, title) ? -1 : 0;
    } else if (result.renamed) {
        // The old title is removed only if the composer stayed the same. After a change from one
        // composer to another the list already shows the second one's works, and removing the old
        // title there could drop a work of the same name.
        if (vdb::textEquals(before.Composer, result.savedKey.Composer)) {
            const int16_t old = FindInSortedCombo(*cmbTitles, before.Title, SEARCH_EXACT);
            if (old >= 0)
                cmbTitles->removeItem(old);
        }
        cmbTitles->addItem(title);
        // A held claim is renamed in place, so the work stays registered throughout. If there was
        // none, the new key is claimed.
        if (m_bWorkHeld)
            RenameOpenWork(before.Composer, before.Title, result.savedKey.Composer, title);
        else
            m_bWorkHeld = ClaimOpenWork(result.savedKey.Composer, title) ? -1 : 0;
    }
    setTitleText(title);
    m_sComposerOnFocus = cmbComposers->text().trimmed();
    m_sTitleOnFocus = title;
    m_sKeyOnFocus = cmbKeys->text().trimmed();
    m_sGenreOnFocus = cmbGenres->text().trimmed();
}

void frmTabWorks::onDelete() {
    clearStatus();
    cmbComposers->setText(cmbComposers->text().trimmed());
    setTitleText(cmbTitles->text().trimmed());
    // The shown work is the stored key's, whatever the boxes hold by now.
    const WorkKey work{m_sComposer, m_sTitle};
    bool deleted = false;
    try {
        bool found = SeekStoredWork(work);
        if (found) {
            // The rows are counted first so that the question can tell the user what the deletion
            // would take with it.
            const WorkDeleteCounts counts = CountWorkRows(work);
            if (ShowMessage(WorkDeleteQuestion(counts), vbYesNo, vbQuestion,
                            QStringLiteral("Careful!")) != vbYes)
                return;
            platform::BusyPointer busy;
            const WorkDeleteResult r = DeleteStoredWork(work);
            if (r.outcome == WorkDeleteResult::Outcome::Failed) {
                // Nothing was deleted: the window stays as it was.
                ShowErrorBox(r.errorNumber, r.description);
                return;
            }
            // An outcome that is neither Failed nor Deleted means the work had gone by the time of
            // the deletion. It then gets the same message as a work not found by the seek above.
            found = r.outcome == WorkDeleteResult::Outcome::Deleted;
            if (found) {
                releaseWork();
                m_dLastRefresh = StampNow();
                beep();
                deleted = true;
            }
        }
        if (!found) {
            beep();
            ShowMessage(WorkDeleteMissingText(), vbOKOnly, vbExclamation,
                        QStringLiteral("Varneth"));
            // A missing work is treated like a deleted one from here on: its claim is released,
            // and the window below is emptied and its title list reloaded.
            releaseWork();
        }
    } catch (const std::exception& e) {
        ShowErrorBox(e);
        return;
    }
    m_dLastRefresh = StampNow();
    const QString composer = cmbComposers->text();
    ClearWorkFields();
    // The composer is put back before LoadWorkTitles, which takes the name from the box. The
    // window then shows that composer's remaining works with none chosen.
    cmbComposers->setText(composer);
    m_sComposer = composer;
    m_sTitle.clear();
    LoadWorkTitles();
    ResetTabStates(-1, -1);
    EnableWorkTab(-1);
    // Told last: putting the composer back empties the status panel.
    if (deleted)
        status(QStringLiteral("Record deleted"));
}

// ---- closing ---------------------------------------------------------------------------------

bool frmTabWorks::ConfirmCloseWork() {
    try {
        m_bSaveFailed = 0;
        // At -1 the note still has to be asked about. The first question asked through the lambda
        // below sets it to 0, so one answer covers header, movements and notes.
        m_bAskNote = -1;
        m_bQuietSave = 0;
        m_bMvtDiscarded = 0;
        g_sMsg = QStringLiteral("Do you want to save changes to ") + cmbTitles->text() +
                 QStringLiteral("?");
        // Kept as a copy because g_sMsg is shared and may hold another text by the time the
        // movements are asked about.
        const QString question = g_sMsg;
        // Yes runs save; the window stays when it fails, as on Cancel.
        auto ask = [&](const std::function<bool()>& save) {
            m_bAskNote = 0;
            return AskSaveBeforeClose(true, question, save);
        };
        auto done = [this] {
            g_sMsg.clear();
            m_bQuietSave = 0;
            return true;
        };
        // A new work with either box filled in is worth asking about. One with both empty is
        // passed over without this question.
        if (m_iWorkState == EditorState::New &&
            (!cmbComposers->text().isEmpty() || !cmbTitles->text().isEmpty())) {
            const bool mayClose = ask([this] {
                if (!SaveWorkHeader())
                    return false;
                m_bQuietSave = -1;
                if (!ConfirmSaveMovements(0)) {
                    ResetTabStates(0, 0);
                    return false;
                }
                // Stored: the window shows the new work as its Save leaves it, so a close
                // called off after this answer does not offer the work for adding again.
                m_dLastRefresh = StampNow();
                ResetTabStates(-1, -1);
                EnableWorkTab(-1);
                return true;
            });
            return mayClose && done();
        }
        bool toMovements = m_iMvtEdit == EditorState::Edit;
        if (m_iWorkState == EditorState::Edit) {
            g_tblWorks.setIndex(QStringLiteral("PrimaryKey"));
            g_tblWorks.seek(vdb::SeekOp::Equal, {m_sComposer, m_sTitle});
            if (WorkHeaderChanged()) {
                // One Yes saves the header, then the movements, then the note. The header goes
                // first because the movements are stored under its key; a step that fails keeps
                // the window open.
                const bool mayClose = ask([this] {
                    m_bQuietSave = -1;
                    if (!SaveWorkHeader())
                        return false;
                    if (!ConfirmSaveMovements(0)) {
                        ResetTabStates(0, 0);
                        return false;
                    }
                    if (m_iNoteState.editing() && !ConfirmSaveNote(0)) {
                        ResetTabStates(-1, 0);
                        return false;
                    }
                    return true;
                });
                return mayClose && done();
            }
            // An unchanged header says nothing about the movements, so they are still checked.
            toMovements = true;
        }
        if (toMovements) {
            g_sMsg = question;
            // Here -1 lets the movement save put the question itself. The calls above pass 0,
            // because the user has already answered Yes by then.
            const bool ok = ConfirmSaveMovements(-1);
            // The user chose to drop the changes, so the window closes without a further question
            // about the note.
            if (m_bMvtDiscarded == -1)
                return done();
            if (!ok) {
                ResetTabStates(0, 0);
                return false;
            }
            // If the question has been asked already, the note is saved quietly under that answer;
            // otherwise ConfirmSaveNote still asks for itself.
            m_bQuietSave = m_bAskNote == 0 ? -1 : 0;
        }
        if (m_iNoteState.editing() && !ConfirmSaveNote(m_bAskNote)) {
            ResetTabStates(-1, 0);
            return false;
        }
        return done();
    } catch (const std::exception& e) {
        // The window's way out when its work is gone.
        ShowErrorBox(e);
        return true;
    }
}
