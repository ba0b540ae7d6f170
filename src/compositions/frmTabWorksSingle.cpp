/*
 * Runs a composition window tied to one stored work, from opening to release.
 * OpenCompositionWindow hands a description of this window kind to the shared opener, and formLoad
 * takes its slot and key from the request globals, shows the work and switches to editing. After
 * that m_sComposer and m_sTitle hold the key the window goes back to, while the text boxes hold
 * what the user sees and edits. m_bWorkHeld tells whether the window still has its entry among the
 * open works, and so whether that entry must be renamed or released.
 */
#include "compositions/frmTabWorksSingle.h"

#include <QVBoxLayout>

#include "core/CApplication.h"
#include "core/CatalogueTables.h"
#include "core/ChildWindows.h"
#include "core/ErrorBox.h"
#include "core/Messages.h"
#include "core/NameCaches.h"
#include "core/NameKeys.h"
#include "core/PasteRules.h"
#include "core/SingleItemWindows.h"
#include "platform/Shell.h"
#include "platform/ui/KeyCodes.h"

frmTabWorksSingle::frmTabWorksSingle(QWidget* parent)
    : CompositionWindow(WorkWindowKind::Single, parent) {
    setObjectName(QStringLiteral("frmTabWorksSingle"));
    setCaption(QStringLiteral("New Composition"));
    m_designHeightTwips = 5250;
    txtComposer = new ui::TextBox(this);
    txtComposer->setObjectName(QStringLiteral("txtComposer"));
    // The user cannot change the composer here: the box is locked, and the handlers below refuse
    // Delete, typed characters and pasting with a beep. Only code sets this text.
    txtComposer->setLocked(true);
    txtTitle = new ui::TextBox(this);
    txtTitle->setObjectName(QStringLiteral("txtTitle"));
    buildLayout(txtComposer, txtTitle);
    for (QWidget* b :
         std::initializer_list<QWidget*>{btnSave, btnCancel, btnClose, btnPrint, btnCustomScore})
        m_workButtons->addWidget(b);
    m_workButtons->addStretch();
    connectCommonHandlers();

    connect(txtComposer, &ui::TextBox::gotFocus, this, [this] {
        clearStatus();
        txtComposer->selectAllText();
    });
    connect(txtComposer, &ui::TextBox::keyDown, this, [this](int& keyCode, int) {
        if (keyCode == ui::vbKeyDelete) {
            keyCode = 0;
            beep();
        }
    });
    connect(txtComposer, &ui::TextBox::keyPress, this, [this](int& k) {
        clearStatus();
        k = 0;
        beep();
    });
    connect(txtComposer, &ui::TextBox::lostFocus, this, [this] { SetWorkCaption(); });
    txtComposer->setPasteRule([this](const QString&, const QString&) {
        beep();
        return false;
    });
    connect(txtTitle, &ui::TextBox::gotFocus, this, [this] {
        clearStatus();
        // This copy serves twice: titleKeyPress puts it back when the key asks for a restore, and
        // titleLostFocus compares with it to see whether the title was changed.
        m_sTitleOnFocus = txtTitle->text();
        txtTitle->selectAllText();
    });
    connect(txtTitle, &ui::TextBox::keyPress, this, &frmTabWorksSingle::titleKeyPress);
    connect(txtTitle, &ui::TextBox::lostFocus, this, &frmTabWorksSingle::titleLostFocus);
    // The field size is passed as a lambda, so the rule can ask the table for it when needed
    // instead of depending on a number fixed in the constructor.
    txtTitle->setPasteRule(TextPasteRule(
        kNameRefusedCharacters, [] { return g_tblWorks.fieldSize(QStringLiteral("Title")); }));
    connect(btnCancel, &QPushButton::clicked, this, &frmTabWorksSingle::onCancel);
    connect(btnSave, &QPushButton::clicked, this, &frmTabWorksSingle::onSave);
}

// Fills the boxes from WorkOpenRequest before calling OpenWork, because OpenWork takes its key
// from the boxes and has no parameters.
void frmTabWorksSingle::formLoad() {
    clearStatus();
    try {
        m_iSlot = g_iWorkWindowSlot;
        // The tag keeps the number given by RegisterWindow. formUnload reads it back to find the
        // slot to free, so nothing else may overwrite it.
        setTag(QString::number(RegisterWindow(QStringLiteral("frmTabWorksSingle") +
                                              QString::number(g_iWorkWindowSlot))));
        m_bFilling = 0;
        m_ScoreReplaced = 0;
        m_bSaveFailed = 0;
        m_bLoading = -1;
        FillKeyCombo();
        FillComboFromNames(*cmbGenres, GenreNames);
        txtComposer->setText(WorkOpenRequest.Key1);
        txtTitle->setText(WorkOpenRequest.Key2);
        // On a miss the claim is released under the requested key and m_bWorkHeld stays 0, so
        // formUnload does not release it a second time. m_sTitle is still empty then, which lets
        // ConfirmCloseWork close the window without a question.
        if (OpenWork() == 0) {
            WorkTabFlags.Score = false;
            txtTitle->setText(QString());
            m_bWorkHeld = 0;
            beep();
            status(QStringLiteral("Composition not found"));
            ReleaseOpenWork(WorkOpenRequest.Key1, WorkOpenRequest.Key2);
            m_bLoading = 0;
        } else {
            m_bWorkHeld = -1;
            // formActivate compares the table change stamps with this time, so only later changes
            // to composers or genres make it look again.
            m_dLastRefresh = StampNow();
            SetWorkCaption();
            EnterEditState();
            EndNoteEdit();
            m_bLoading = 0;
        }
        sizeWindow();
        EnableButtons();
    } catch (const std::exception& e) {
        m_bLoading = 0;
        ShowErrorBox(e);
    }
    platform::shell().setBusy(false);
}

// Looks the work up by the trimmed title and the composer box. m_sTitle is taken over only after a
// match, so a failed lookup leaves the earlier key in place.
int16_t frmTabWorksSingle::OpenWork() {
    txtTitle->setText(txtTitle->text().trimmed());
    g_tblWorks.setIndex(QStringLiteral("PrimaryKey"));
    g_tblWorks.seek(vdb::SeekOp::Equal, {txtComposer->text(), txtTitle->text()});
    if (g_tblWorks.noMatch())
        return 0;
    WorkTabFlags.Score = true;
    m_sTitle = txtTitle->text();
    ShowWork();
    return -1;
}

void frmTabWorksSingle::EnterEditState() {
    // Always editing; the window has no New, Edit or Delete of the work, nor Edit of the
    // movements, so their flags stay unread.
    setWorkButtons(EditorState::Edit);
    setMvtButtons(EditorState::Edit);
    MvtTabFlags.Save = true;
    for (QWidget* b : std::initializer_list<QWidget*>{txtMvtDesignator, txtMvtTitle1, txtMvtTitle2,
                                                      cmbKeys, cmbGenres})
        b->setEnabled(true);
    // Clears what an earlier state left in the note flags before setting the two that matter here.
    // Print depends on a note title being present, so the note list must be filled first.
    NoteTabFlags = NoteTabFlagSet{};
    NoteTabFlags.New = true;
    NoteTabFlags.Print = !cmbNoteTitles->text().isEmpty();
    m_iWorkState = EditorState::Edit;
    m_iMvtEdit = EditorState::Edit;
}

// Catches up with changes made since m_dLastRefresh. If the composer's row has gone, the work
// fields are emptied and the open-work entry is given up, though the window itself stays open.
void frmTabWorksSingle::formActivate() {
    clearStatus();
    try {
        if (TableChangeStamps.Composers > m_dLastRefresh && !txtComposer->text().isEmpty()) {
            g_tblComposers.setIndex(QStringLiteral("PrimaryKey"));
            g_tblComposers.seek(vdb::SeekOp::Equal, {txtComposer->text()});
            if (g_tblComposers.noMatch()) {
                txtComposer->setText(QString());
                ClearWorkFields();
                beep();
                status(QStringLiteral("Composer not found"));
                // The entry is released under the member key, since the composer box has just been
                // emptied.
                if (m_bWorkHeld)
                    ReleaseOpenWork(m_sComposer, m_sTitle);
                m_bWorkHeld = 0;
            }
        }
        if (TableChangeStamps.Genres > m_dLastRefresh)
            FillComboFromNames(*cmbGenres, GenreNames);
    } catch (const std::exception& e) {
        ShowErrorBox(e);
    }
    m_dLastRefresh = StampNow();
}

void frmTabWorksSingle::titleKeyPress(int& keyAscii) {
    clearStatus();
    // Any answer other than Restore ends here, with keyAscii as textNameKey left it. Restore
    // swallows the key and brings back the title from when the box got the focus.
    if (textNameKey(*txtTitle, g_tblWorks, QStringLiteral("Title"), keyAscii) !=
        NameBoxAction::Restore)
        return;
    keyAscii = 0;
    beep();
    txtTitle->setText(m_sTitleOnFocus);
    txtTitle->selectAllText();
}

void frmTabWorksSingle::titleLostFocus() {
    if (vdb::textEquals(txtTitle->text(), m_sTitleOnFocus))
        return;
    txtTitle->setText(txtTitle->text().trimmed());
    SetWorkCaption();
    NoteTabFlags.New = true;
    // Compared again after trimming: if "Sonata" became " Sonata", the text is equal once more and
    // the movement buttons are left alone.
    if (!vdb::textEquals(txtTitle->text(), m_sTitleOnFocus)) {
        MvtTabFlags.Save = false;
        MvtTabFlags.Cancel = MvtTabFlags.Next = MvtTabFlags.Insert = MvtTabFlags.Delete = true;
        btnMvtLeft->setEnabled(true);
        btnMvtRight->setEnabled(true);
        btnMvtNext->setEnabled(true);
        m_sTitleOnFocus = txtTitle->text();
    }
}

// Puts the member key back into the boxes first, because OpenWork searches by them. Reloading the
// stored work then replaces the edits; with no title there is nothing to reload, so the fields are
// cleared and the composer is written back to the three tabs.
void frmTabWorksSingle::onCancel() {
    beep();
    txtComposer->setText(m_sComposer);
    txtTitle->setText(m_sTitle);
    try {
        if (!m_sTitle.isEmpty()) {
            int16_t answer = 0;
            {
                // The inner block ends the busy pointer before the message box below can wait for
                // the user.
                platform::BusyPointer busy;
                answer = OpenWork();
            }
            if (answer == 0) {
                beep();
                ShowMessageLines({QStringLiteral("No matching Work for this Composer. "),
                                  QStringLiteral("Serious problems here.")},
                                 vbOKOnly, vbExclamation, QStringLiteral("Varneth"));
                return;
            }
        } else {
            ClearWorkFields();
            txtComposer->setText(m_sComposer);
            txtMvtComposer->setText(m_sComposer);
            txtNotesComposer->setText(m_sComposer);
        }
        EndNoteEdit();
        MvtTabFlags.Save = true;
        status(QStringLiteral("All changes cancelled"));
        SetWorkCaption();
        EnableWorkTab(-1);
    } catch (const std::exception& e) {
        ShowErrorBox(e);
    }
}

// Saves in a fixed order: header, movements, then the note being edited. A header or movement step
// that reports failure ends the run, and what was saved before it stays saved. The returns go
// through endRun, which lowers m_bQuietSave and enables the tab again.
void frmTabWorksSingle::onSave() {
    clearStatus();
    platform::BusyPointer busy;
    m_bSaveFailed = 0;
    m_bQuietSave = -1;
    const auto endRun = [this] {
        m_bQuietSave = 0;
        EnableWorkTab(-1);
    };
    try {
        if (!seekShownWork())
            return endRun();
    } catch (const std::exception& e) {
        ShowErrorBox(e);
        return endRun();
    }
    bool headerSaved = false;
    if (WorkHeaderChanged()) {
        if (!SaveWorkHeader())
            return endRun();
        headerSaved = true;
    }
    // Asked before the save, because the answer is still needed afterwards to choose the status
    // text.
    const bool changed = m_mvts.MovementsChanged();
    if (!saveMovementsUnder(txtMvtComposer->text(), txtMvtTitle->text(), -1) || m_bSaveFailed == -1)
        return endRun();
    if (m_iNoteState.editing()) {
        SaveWorkNote(); // says "No changes to save" itself for an unchanged note
    } else if (!headerSaved && !changed) {
        beep();
        status(QStringLiteral("No changes to save"));
        return endRun();
    }
    m_dLastRefresh = StampNow();
    // One message covers the run, and the header comes first: with header and movements both
    // changed, the user reads "Works changes saved".
    if (headerSaved) {
        beep();
        status(QStringLiteral("Works changes saved"));
    } else if (changed) {
        beep();
        status(QStringLiteral("Changes saved"));
    } else if (platform::shell().statusText() == QStringLiteral("Notes changes saved")) {
        // When only a note was saved, the status text is the sole sign of it here, so this
        // comparison must match the wording of that message exactly.
        beep();
    }
    endRun();
}

// Moves the open-work entry to the new key after a rename, so that it keeps matching the work this
// window shows. The focus copy is renewed too, or titleLostFocus would take the saved title for a
// fresh change.
void frmTabWorksSingle::headerSaved(const WorkKey& before, const WorkSaveResult& result) {
    if (result.renamed && m_bWorkHeld)
        RenameOpenWork(before.Composer, before.Title, result.savedKey.Composer,
                       result.savedKey.Title);
    m_sTitleOnFocus = txtTitle->text();
}

// Answers whether the window may close. A changed header leads to one question for the whole work;
// otherwise the movements and the note are confirmed separately. After an exception the answer is
// true, so the close goes on.
bool frmTabWorksSingle::ConfirmCloseWork() {
    if (txtComposer->text().isEmpty() && txtTitle->text().isEmpty())
        return true;
    // A work not found at the load was never shown: nothing can have changed, and there is
    // no stored row to compare the boxes with.
    if (m_sTitle.isEmpty())
        return true;
    try {
        m_bSaveFailed = 0;
        m_bAskNote = -1;
        m_bQuietSave = 0;
        m_bMvtDiscarded = 0;
        const QString question = QStringLiteral("Do you want to save changes to ") +
                                 txtTitle->text() + QStringLiteral("?");
        g_sMsg = question;
        auto done = [this] {
            g_sMsg.clear();
            m_bQuietSave = 0;
            return true;
        };
        g_tblWorks.setIndex(QStringLiteral("PrimaryKey"));
        g_tblWorks.seek(vdb::SeekOp::Equal, {m_sComposer, m_sTitle});
        if (WorkHeaderChanged()) {
            m_bAskNote = 0;
            // The callback saves header, movements and note in that order, passing 0 where the
            // path below passes -1 or m_bAskNote. The first failure returns false and keeps the
            // window open.
            const bool mayClose = AskSaveBeforeClose(true, question, [this] {
                m_bQuietSave = -1;
                if (!SaveWorkHeader() || !ConfirmSaveMovements(0))
                    return false;
                if (m_iNoteState.editing() && !ConfirmSaveNote(0))
                    return false;
                return true;
            });
            return mayClose && done();
        }
        g_sMsg = question;
        const bool ok = ConfirmSaveMovements(-1);
        // Tested before ok, so discarding the movement changes closes the window without going on
        // to the note.
        if (m_bMvtDiscarded == -1)
            return done();
        if (!ok)
            return false;
        if (m_iNoteState.editing() && !ConfirmSaveNote(m_bAskNote))
            return false;
        return done();
    } catch (const std::exception& e) {
        ShowErrorBox(e);
        return true;
    }
}

void frmTabWorksSingle::queryUnload(int& cancel, int) {
    if (!ConfirmCloseWork())
        RefuseUnload(cancel);
}

// Gives back what the window took at opening: the open-work entry, its place in the count, its
// registration and its slot. The slot number is checked against each array's range before it is
// used as an index.
void frmTabWorksSingle::formUnload(int&) {
    if (m_bWorkHeld)
        ReleaseOpenWork(m_sComposer, m_sTitle);
    m_bWorkHeld = 0;
    --g_iWorkWindowCount;
    const int16_t index = tag().toShort();
    MarkWindowClosed(tag());
    const int16_t n = WindowSlotFromKey(index, QStringLiteral("frmTabWorksSingle"));
    if (n >= 1 && n <= 10)
        WorkWindowInstances[size_t(n)] = nullptr;
    if (n >= 1 && n <= 5)
        WorkWindowSlots[size_t(n)] = 0;
}

frmTabWorksSingle* OpenCompositionWindow(const QString& composer, const QString& title) {
    // Everything the shared opener needs to know about works: counters, slot arrays, request,
    // table, refusal texts and claim functions. The limit text shows one less than g_iWorkSlots,
    // so 6 slots would read as 5 windows.
    const SingleItemKind works{
        "frmTabWorksSingle",
        g_iWorkSlots,
        g_iWorkWindowCount,
        WorkWindowSlots,
        g_iWorkWindowSlot,
        WorkWindowInstances,
        WorkOpenRequest,
        g_tblWorks,
        {QStringLiteral("Can only open ") + QString::number(g_iWorkSlots - 1) +
             QStringLiteral(" Compositions from the Views Form at a time. "),
         QStringLiteral("Either close another Composition window or select "),
         QStringLiteral("the Composition Form from either the Forms menu or toolbar.")},
        {QStringLiteral("There is already a window open for this work."),
         QStringLiteral("You are not allowed to open more than one window"),
         QStringLiteral("for the same work.")},
        {QStringLiteral("Work with this Composer/Title not found."),
         QStringLiteral("Click on the Refresh Button and try again.")},
        IsWorkOpen,
        ClaimOpenWork,
        ReleaseOpenWork,
    };
    return qobject_cast<frmTabWorksSingle*>(OpenSingleItemWindow(works, composer, title));
}
