/*
 * Runs one window that edits any of several simple name lists, with the differences between lists
 * held in a traits record and a few tests on the list kind. The window moves between Browse, Edit
 * and New: setState switches the buttons for the state, and the save, cancel and delete paths
 * return to Browse through SetListEditorIdleState. The text being edited is remembered in
 * m_sSavedText, which serves as the old key when saving and as the measure of unsaved changes when
 * closing. Change stamps compared with m_lastRefresh tell the window on activation whether its
 * list must be read again. The free functions at the top and SetEditAreaButtons do not depend on
 * this form's members.
 */
#include "reference/ListEditorForm.h"

#include <QGridLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>
#include <utility>

#include "core/ErrorBox.h"
#include "core/NameBoxKeys.h"
#include "core/PasteRules.h"
#include "platform/Shell.h"
#include "platform/ui/KeyCodes.h"

void PlaceChildOnMainWindow(ui::MdiForm& form, double topShare) {
    QMdiSubWindow* sub = form.subWindow();
    if (!sub || !sub->mdiArea())
        return;
    // The layout is made for this one size.
    form.fixOuterSize(sub->size().expandedTo(sub->sizeHint()));
    // Placed within the frame's client area, where the child windows live.
    const QWidget* client = sub->mdiArea();
    const int top = int(client->height() * topShare);
    // A client 1000 wide and a form 400 wide give 300; a form wider than the client would give a
    // negative left, so it is held at 0.
    const int left = qMax(0, (client->width() - form.outerWindow()->width()) / 2);
    form.moveOuter(left, top);
}

namespace {

// Reapplies the shares each time the watched viewport is resized. The grid is its QObject parent,
// so the keeper is destroyed with the grid and m_grid does not outlive it.
class ColumnShareKeeper : public QObject {
public:
    ColumnShareKeeper(ui::DataGrid* grid, QList<double> shares)
        : QObject(grid), m_grid(grid), m_shares(std::move(shares)) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Resize)
            ApplyColumnShares(m_grid, m_shares);
        // The base filter returns false, so the viewport still receives the resize and lays itself
        // out.
        return QObject::eventFilter(watched, e);
    }

private:
    ui::DataGrid* m_grid;
    QList<double> m_shares;
};

} // namespace

void ApplyColumnShares(ui::DataGrid* grid, const QList<double>& shares) {
    const int width = grid->viewport()->width();
    for (int c = 0; c < shares.size() && c < grid->cols(); ++c)
        grid->setColumnWidth(c, int(width * shares[c]));
}

// Call once per grid, since each call adds another filter. The shares are also applied at once,
// because the filter acts only on a later resize.
void KeepColumnShares(ui::DataGrid* grid, const QList<double>& shares) {
    grid->viewport()->installEventFilter(new ColumnShareKeeper(grid, shares));
    ApplyColumnShares(grid, shares);
}

// The form owns the button. Moving the mouse over it clears the status text, as moving over the
// form itself does.
ui::CommandButton* MakeEditorButton(QWidget* form, const QString& caption, const char* name) {
    auto* b = new ui::CommandButton(caption, form);
    b->setObjectName(QString::fromLatin1(name));
    QObject::connect(b, &ui::CommandButton::mouseMove, form,
                     [] { platform::shell().setStatusText(QString()); });
    return b;
}

// Edits the key in place: a keyAscii of 0 means the key has been used up. On Return, selected text
// is removed before the name rule sees the box; a Restore answer swallows the key and runs the
// caller's cancel.
void FilterNameKey(ui::TextBox& box, int& keyAscii, int definedSize,
                   const std::function<void()>& cancel) {
    if (keyAscii == ui::vbKeyReturn && box.selLength() > 0)
        box.setSelText(QString());
    NameBoxRule rule;
    rule.definedSize = definedSize;
    if (NameEditKeyPress(box, rule, keyAscii) == NameBoxAction::Restore) {
        keyAscii = 0;
        cancel();
    }
}

// Builds the controls and connections only; the list stays empty until formLoad fills it. Object
// names and captions come from the traits, so they differ from one list kind to another.
ListEditorForm::ListEditorForm(ListKind kind, QWidget* parent)
    : ui::MdiForm(parent), m_kind(kind), m_traits(ListTraits(kind)) {
    setObjectName(m_traits.formKey);
    setCaption(m_traits.caption);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(8.25);
    f.setBold(true);
    setFont(f);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(pal);

    Frame3D1 = new ui::Frame(QStringLiteral("Edit area"), this);
    Frame3D1->setObjectName(QStringLiteral("Frame3D1"));
    txtEntry = new ui::TextBox(Frame3D1);
    txtEntry->setObjectName(m_traits.editName);
    auto* editLayout = new QVBoxLayout(Frame3D1);
    editLayout->addWidget(txtEntry);

    Frame3D2 = new ui::Frame(m_traits.listFrameCaption, this);
    Frame3D2->setObjectName(QStringLiteral("Frame3D2"));
    lstEntries = new ui::ListBox(Frame3D2, true, ui::ListBox::MultiSimple);
    lstEntries->setObjectName(m_traits.listName);
    auto* listLayout = new QVBoxLayout(Frame3D2);
    listLayout->addWidget(lstEntries);

    auto makeButton = [this](const QString& caption, const char* name) {
        return MakeEditorButton(this, caption, name);
    };
    btnNew = makeButton(QStringLiteral("&New"), "btnNew");
    btnEdit = makeButton(QStringLiteral("&Edit"), "btnEdit");
    btnSave = makeButton(QStringLiteral("&Save"), "btnSave");
    btnDelete = makeButton(QStringLiteral("&Delete"), "btnDelete");
    btnCancel = makeButton(QStringLiteral("&Cancel"), "btnCancel");
    btnClose = makeButton(QStringLiteral("Cl&ose"), "btnClose");

    auto* grid = new QGridLayout(this);
    grid->addWidget(Frame3D1, 0, 0);
    // The list frame spans rows 1 to 7 beside the buttons, which take rows 0 to 5. The stretch on
    // row 6 absorbs spare height, so the buttons stay together at the top.
    grid->addWidget(Frame3D2, 1, 0, 7, 1);
    int row = 0;
    for (ui::CommandButton* b : {btnNew, btnEdit, btnSave, btnDelete, btnCancel, btnClose})
        grid->addWidget(b, row++, 1);
    grid->setRowStretch(6, 1);

    connect(btnNew, &QPushButton::clicked, this, &ListEditorForm::onNew);
    connect(btnEdit, &QPushButton::clicked, this, &ListEditorForm::onEdit);
    connect(btnSave, &QPushButton::clicked, this, [this] { SaveListEntry(); });
    connect(btnDelete, &QPushButton::clicked, this, &ListEditorForm::DeleteListEntries);
    connect(btnCancel, &QPushButton::clicked, this, &ListEditorForm::onCancel);
    connect(btnClose, &QPushButton::clicked, this, [this] { unload(ui::vbFormControlMenu); });
    connect(txtEntry, &ui::TextBox::keyPress, this, &ListEditorForm::onEntryKeyPress);
    // The field size is read inside the callback, when the rule asks for it, not once at
    // construction.
    txtEntry->setPasteRule(TextPasteRule(kNameRefusedCharacters, [this] {
        return ListTable(m_kind).fieldSize(m_traits.keyColumn);
    }));
    connect(lstEntries, &ui::ListBox::click, this, &ListEditorForm::onListClick);
    connect(lstEntries, &ui::ListBox::mouseUp, this, [this] { UpdateListEditorButtons(); });
    connect(lstEntries, &ui::ListBox::dblClick, this,
            [this] { BeginListEntryEdit(lstEntries->listIndex()); });
    connect(lstEntries, &ui::ListBox::keyDown, this, &ListEditorForm::onListKeyDown);

    setClientSizeTwips(m_traits.designWidth, m_traits.designHeight);
}

void ListEditorForm::clearStatusIfTold() {
    if (m_traits.clearsStatus)
        platform::shell().setStatusText(QString());
}

// Clearing the list also loses its selection, and the buttons are not adjusted here.
void ListEditorForm::fillList() {
    lstEntries->clear();
    for (const QString& name : ListEntryNames(m_kind))
        lstEntries->addItem(name);
}

void ListEditorForm::formLoad() {
    platform::shell().setStatusText(QString());
    if (m_kind == ListKind::Media)
        Frame3D1->setCaption(QStringLiteral("Edit area"));
    // The number from RegisterWindow is kept in the tag, and formUnload hands it back to
    // MarkWindowClosed.
    setTag(QString::number(RegisterWindow(m_traits.formKey)));
    try {
        fillList();
        m_lastRefresh = StampNow();
        SetListEditorIdleState();
        PlaceChildOnMainWindow(*this, m_traits.topShare);
    } catch (const std::exception& e) {
        ShowErrorBox(e);
    }
    // Outside the try block, so the busy pointer is also ended when filling the list fails.
    platform::shell().setBusy(false);
}

// Refills only when the list's stamp is newer than this window's last refresh, then looks for the
// row matching the entry box.
void ListEditorForm::formActivate() {
    platform::shell().setStatusText(QString());
    try {
        if (ListStamp(m_kind) > m_lastRefresh) {
            fillList();
            const QString text = txtEntry->text();
            for (int i = 0; i < lstEntries->count(); ++i) {
                if (vdb::textEquals(lstEntries->itemText(i), text)) {
                    // NoUpdate moves the current row without selecting it, so after a refill no
                    // entry counts as selected.
                    lstEntries->setCurrentRow(i, QItemSelectionModel::NoUpdate);
                    break;
                }
            }
        }
        if (m_kind == ListKind::Genres && platform::shell().isBusy())
            platform::shell().setBusy(false);
        m_lastRefresh = StampNow();
    } catch (const std::exception& e) {
        ShowErrorBox(e);
    }
}

void ListEditorForm::formMouseMove(int, int, int, int) {
    platform::shell().setStatusText(QString());
}

// Ends an edit or a new entry and discards its text. The Browse state turns Edit and Delete off
// without looking at the list, so a caller that keeps a selection must follow with
// UpdateListEditorButtons.
void ListEditorForm::SetListEditorIdleState() {
    txtEntry->setText(QString());
    txtEntry->setEnabled(false);
    setState(EditorState::Browse);
    lstEntries->setEnabled(true);
    m_sSavedText.clear();
    if (m_kind != ListKind::Genres)
        Frame3D1->setCaption(QStringLiteral("Edit area"));
}

// Edit needs exactly one selected entry, Delete at least one: with three selected, Edit is off and
// Delete on.
void ListEditorForm::UpdateListEditorButtons() {
    const int selected = lstEntries->selCount();
    txtEntry->setEnabled(false);
    btnEdit->setEnabled(selected == 1);
    btnDelete->setEnabled(selected >= 1);
}

// The list is disabled for the length of the edit, so the selection cannot be changed by the user
// under it.
void ListEditorForm::BeginListEntryEdit(int index) {
    // A double-click on an empty list, or Edit with nothing selected, begins nothing.
    if (index < 0 || index >= lstEntries->count())
        return;
    setState(EditorState::Edit);
    lstEntries->setEnabled(false);
    // Qt gives no focus to a disabled widget, so this must come before setFocus.
    txtEntry->setEnabled(true);
    txtEntry->setText(lstEntries->itemText(index));
    // Read back from the box, so that later comparisons start from exactly what the box showed.
    m_sSavedText = txtEntry->text();
    txtEntry->setFocus();
    txtEntry->selectAllText();
}

void ListEditorForm::onEdit() {
    clearStatusIfTold();
    if (m_kind == ListKind::Instruments)
        Frame3D1->setCaption(QStringLiteral("Edit area"));
    // If several rows are selected, the topmost one is edited.
    for (int i = 0; i < lstEntries->count(); ++i) {
        if (lstEntries->selected(i)) {
            BeginListEntryEdit(i);
            return;
        }
    }
    btnEdit->setEnabled(false); // nothing selected (after a refill): nothing to edit
}

void ListEditorForm::onNew() {
    clearStatusIfTold();
    if (!m_traits.newFrameCaption.isEmpty())
        Frame3D1->setCaption(m_traits.newFrameCaption);
    txtEntry->setEnabled(true);
    txtEntry->setText(QString());
    // A new entry has no old name.
    m_sSavedText.clear();
    txtEntry->setFocus();
    setState(EditorState::New);
    lstEntries->setEnabled(false);
}

void ListEditorForm::onCancel() {
    platform::shell().beep();
    if (m_traits.reportsCancel)
        platform::shell().setStatusText(QStringLiteral("Changes cancelled"));
    // The selection survived the edit, so the buttons are worked out from it after the idle state
    // has switched them off.
    SetListEditorIdleState();
    UpdateListEditorButtons();
}

void ListEditorForm::onEntryKeyPress(int& keyAscii) {
    clearStatusIfTold();
    FilterNameKey(*txtEntry, keyAscii, ListTable(m_kind).fieldSize(m_traits.keyColumn),
                  [this] { onCancel(); });
}

void ListEditorForm::onListClick() {
    if (m_traits.clickEnablesEdit)
        btnEdit->setEnabled(true);
}

// The key obeys the button's state, so it cannot delete while the button is off. Zeroing keyCode
// marks the key as used before the questions appear.
void ListEditorForm::onListKeyDown(int& keyCode, int) {
    if (keyCode == ui::vbKeyDelete && btnDelete->isEnabled()) {
        keyCode = 0;
        DeleteListEntries();
    }
}

// The editor state and the text are left alone, so the user can still correct the name or cancel.
void ListEditorForm::showFailedSaveButtons() {
    btnCancel->setEnabled(true);
    btnDelete->setEnabled(false);
    btnNew->setEnabled(false);
    btnSave->setEnabled(m_traits.keepsSaveAfterFailure);
}

// Returns true only when the save went through; ConfirmSaveListEntry relies on this to keep the
// window open otherwise. Names are trimmed, so " Jazz " is stored as "Jazz" and a text of blanks
// is refused. A duplicate comes back as a result, while other failures arrive as exceptions.
bool ListEditorForm::SaveListEntry() {
    platform::Shell& sh = platform::shell();
    platform::BusyPointer busy;
    if (txtEntry->text().trimmed().isEmpty()) {
        // The busy pointer is ended before the box waits for an answer.
        sh.setBusy(false);
        sh.messageBox(m_traits.blankMessage, vbOKOnly, vbCritical, QStringLiteral("Error!"));
        txtEntry->setFocus();
        return false;
    }
    try {
        ListSave result;
        const QString name = txtEntry->text().trimmed();
        if (m_iEditorState == EditorState::New) {
            txtEntry->setText(name);
            result = SaveNewListEntry(m_kind, name);
            if (result == ListSave::Saved)
                lstEntries->addItem(name);
        } else {
            if (!m_traits.editWarning.isEmpty()) {
                const int answer = sh.messageBox(m_traits.editWarning + g_sLF + g_sLF +
                                                     QStringLiteral("Continue with Save?"),
                                                 vbYesNo, vbQuestion, QStringLiteral("Careful!"));
                if (answer == vbNo) {
                    sh.setBusy(false);
                    if (m_kind == ListKind::Genres)
                        lstEntries->setEnabled(true);
                    return false;
                }
            }
            txtEntry->setText(name);
            result = SaveListEntryEdit(m_kind, m_sSavedText, name);
            // The entry is no longer stored under its old name. The editor stays in Edit with the
            // typed text.
            if (result == ListSave::OldMissing) {
                sh.setBusy(false);
                sh.messageBox(ListOldMissingText(false));
                return false;
            }
            if (result == ListSave::Saved) {
                // The old row is found by exact text, which works because m_sSavedText came from
                // the list. It is replaced by a new row, not changed in place.
                for (int i = 0; i < lstEntries->count(); ++i) {
                    if (lstEntries->itemText(i) == m_sSavedText) {
                        lstEntries->removeItem(i);
                        break;
                    }
                }
                lstEntries->addItem(name);
            }
        }
        if (result == ListSave::Duplicate) {
            sh.beep();
            sh.messageBox(ListDuplicateText(m_kind), vbOKOnly, vbCritical,
                          QStringLiteral("Error!"));
            txtEntry->setFocus();
            showFailedSaveButtons();
            return false;
        }
    } catch (const std::exception& e) {
        sh.beep();
        ShowErrorBox(e);
        showFailedSaveButtons();
        return false;
    }
    // Clears m_sSavedText, so it must follow the row replacement above.
    SetListEditorIdleState();
    // Taken after the save, so a stamp the save has set is not newer and formActivate does not
    // refill for this window's own change.
    m_lastRefresh = StampNow();
    sh.beep();
    sh.setStatusText(QStringLiteral("Changes saved"));
    if (m_traits.focusNewAfterSave)
        btnNew->setFocus();
    return true;
}

// Deletes the selected entries one at a time and stops at the first that is missing or fails;
// those before it stay deleted.
void ListEditorForm::DeleteListEntries() {
    platform::Shell& sh = platform::shell();
    clearStatusIfTold();
    // Collected from the bottom up, because each removal shifts the rows below it: rows 2, 5 and 7
    // go as 7, 5, 2, and the indexes still to come stay right.
    QList<int> selected;
    for (int i = lstEntries->count() - 1; i >= 0; --i)
        if (lstEntries->selected(i))
            selected.append(i);
    try {
        // Media asks nothing here. For genres the question also needs the number of score rows; an
        // error while counting ends the call before anything is deleted.
        if (m_kind != ListKind::Media) {
            int scoreRows = 0;
            if (m_kind == ListKind::Genres) {
                QStringList genres;
                for (int i : selected)
                    genres.append(lstEntries->itemText(i));
                scoreRows = CountStandardScoreRows(genres);
            }
            if (sh.messageBox(ListDeleteQuestion(m_kind, scoreRows), vbYesNo, vbQuestion,
                              QStringLiteral("Careful!")) == vbNo)
                return;
        }
    } catch (const std::exception& e) {
        ShowErrorBox(e);
        return;
    }
    // Also blocks the Delete key, which tests this button, while the loop runs.
    btnDelete->setEnabled(false);
    int deleted = 0;
    auto markChanged = [&] {
        // Entries already gone must reach the other windows even when the delete ends early.
        if (deleted > 0)
            ListStamp(m_kind) = StampNow();
    };
    for (int i : selected) {
        try {
            if (!DeleteListEntry(m_kind, lstEntries->itemText(i))) {
                markChanged();
                sh.messageBox(ListOldMissingText(true));
                return;
            }
        } catch (const std::exception& e) {
            markChanged();
            ShowErrorBox(e);
            return;
        }
        // The row goes only after its delete succeeded, so a delete that ends early leaves the
        // remaining entries in view.
        lstEntries->removeItem(i);
        ++deleted;
    }
    sh.beep();
    ListStamp(m_kind) = StampNow();
    // Set after the list's own stamp, so the next activation sees nothing newer and skips the
    // refill.
    m_lastRefresh = StampNow();
    if (m_kind == ListKind::Genres)
        sh.messageBox(ListDeleteOutcome(m_kind, deleted));
    else
        sh.setStatusText(ListDeleteOutcome(m_kind, deleted));
    SetListEditorIdleState();
}

// Genres asks whenever Save is enabled, even if the text is unchanged. The other lists ask in Edit
// only if textEquals finds a difference, and in New for any text at all: two blanks bring the
// question, and saving them is then refused.
bool ListEditorForm::ConfirmSaveListEntry() {
    bool ask;
    if (m_kind == ListKind::Genres)
        ask = btnSave->isEnabled();
    else
        ask = (m_iEditorState == EditorState::Edit &&
               !vdb::textEquals(txtEntry->text(), m_sSavedText)) ||
              (m_iEditorState == EditorState::New && !txtEntry->text().isEmpty());
    // A refused or failed save keeps the window and its text.
    return AskSaveBeforeClose(
        ask, ListCloseQuestion(m_kind, m_iEditorState), [this] { return SaveListEntry(); },
        m_traits.closeTitle);
}

// Sets the whole button row from one table of the three states. Only Edit's setting in New varies
// between callers, through editInNew.
void SetEditAreaButtons(const StateButtons& buttons, EditorState state, ButtonIs editInNew) {
    using B = ButtonIs;
    SetStateButtons(
        buttons,
        {
            {EditorState::Browse, B::On, B::Off, B::Off, B::Off, B::Off, DefaultButton::New},
            {EditorState::Edit, B::Off, B::Off, B::On, B::On, B::Off, DefaultButton::Save},
            {EditorState::New, B::Off, editInNew, B::On, B::On, B::Off, DefaultButton::Save},
        },
        state);
}

// New leaves Edit as the selection had it.
void ListEditorForm::setState(EditorState state) {
    SetEditAreaButtons(StateButtons{btnNew, btnEdit, btnSave, btnCancel, btnDelete, btnClose},
                       state, ButtonIs::Kept);
    m_iEditorState = state;
}

// A false answer from the save question refuses the unload, so the window and its text remain.
void ListEditorForm::queryUnload(int& cancel, int) {
    if (!ConfirmSaveListEntry())
        RefuseUnload(cancel);
}

void ListEditorForm::formUnload(int&) {
    MarkWindowClosed(tag());
}
