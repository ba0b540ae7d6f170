/*
 * Runs the editor window for one person record, a composer or an artist; m_kind picks the
 * recordset, name cache, change stamp and captions. The name box is both key and navigator: a
 * pick, a typed name or a navigation step leads to FindPersonRecord, which in browse state fills
 * the boxes and takes the snapshot that Cancel restores and Save compares with. m_iState governs
 * the buttons and whether a name may load a record. Key, paste and exit handlers gather the box
 * contents, pass them to rule functions and apply the answer. Save writes the row first; list,
 * cache and stamp follow.
 */
#include "reference/PersonEditorBase.h"

#include "reference/PersonPanel.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <algorithm>

#include "core/CatalogueTables.h"
#include "core/ChildWindows.h"
#include "core/ComboSearch.h"
#include "core/ErrorBox.h"
#include "core/Messages.h"
#include "core/NameCaches.h"
#include "platform/Shell.h"
#include "platform/db/Database.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Frame.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Label.h"
#include "platform/ui/PictureButton.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "reference/PersonDelete.h"
#include "reference/PersonRename.h"
#include "reference/frmNotes.h"

namespace {

platform::Shell& sh() {
    return platform::shell();
}

// Takes the year from the shell's clock at each call, so a window left open over New Year checks
// dates against the new year.
int CurrentYear() {
    return sh().now().date().year();
}

// The text sits 45 twips below the given row: y = 60 puts the label's top at 105.
ui::Label* PlaceLabel(QWidget* parent, const QString& caption, int x, int y, int w) {
    auto* l = new ui::Label(caption, parent);
    l->setGeometry(ui::twipsRect(x, y + 45, w, 255));
    return l;
}

} // namespace

// m_traits has to be set before buildControls, which reads the name label from it. No data is
// loaded here; that waits for formLoad.
PersonEditorBase::PersonEditorBase(PersonKind kind, QWidget* parent)
    : ui::MdiForm(parent), m_kind(kind), m_traits(TraitsOf(kind)) {
    setCaption(m_traits.caption);
    buildControls();
}

// ---- layout ---------------------------------------------------------------------------

void PersonEditorBase::buildControls() {
    const int width = m_kind == PersonKind::Composer ? 7470 : 7335;
    setClientSizeTwips(width, 4650);
    // A first size in twips; it is set again below once the panel has told how much height its
    // rows need.
    setFixedSize(ui::twipsToPixels(width, 4650));
    // A fixed window: it can be minimised and closed, never maximised.
    setWindowFlags(Qt::Widget | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    PlaceLabel(this, m_traits.nameLabel, 120, 60, 3000);
    m_cmbName = new ui::ComboBox(this, ui::ComboBox::DropDownCombo, true);
    m_cmbName->setObjectName(m_kind == PersonKind::Composer ? QStringLiteral("cmbComposer")
                                                            : QStringLiteral("cmbArtistName"));
    m_cmbName->setGeometry(ui::twipsRect(120, 330, 5640, 315));

    // The eleven boxes below the name, as the add and edit dialogs show them.
    m_panel = new PersonPanel(m_cmbName, this);
    // Its rows take the height their boxes need, however the fonts size them; the record
    // buttons sit below it and the window grows by what the rows took beyond their twips.
    const QRect area = ui::twipsRect(60, 700, 5760, 3140);
    // If the rows need 20 pixels more than the area offers, extra is 20, and the panel, the
    // navigation buttons and the window's height all take it. Rows that need less give 0, so the
    // window never shrinks below its twips.
    const int extra = std::max(0, m_panel->sizeHint().height() - area.height());
    m_panel->setGeometry(area.adjusted(0, 0, 0, extra));
    setFixedSize(ui::twipsToPixels(width, 4650) + QSize(0, extra));
    // Starts at pfShortName because the name lives in the combo box, not in the panel.
    // m_txt[pfName] is not set here, so the box_ handlers must not be called for pfName.
    for (int f = pfShortName; f < PersonFieldCount; ++f)
        m_txt[f] = m_panel->box(PersonField(f));
    txtShortName = m_txt[pfShortName];
    txtNationality = m_txt[pfNationality];
    txtBornMo = m_txt[pfBornMo];
    txtBornDay = m_txt[pfBornDay];
    txtBornYr = m_txt[pfBornYr];
    txtBornCity = m_txt[pfBornCity];
    txtBornState = m_txt[pfBornState];
    txtBornCountry = m_txt[pfBornCountry];
    txtDiedMo = m_txt[pfDiedMo];
    txtDiedDay = m_txt[pfDiedDay];
    txtDiedYr = m_txt[pfDiedYr];

    QStyle* st = style();
    // Without focus of their own these buttons leave it in the name box when clicked, so a
    // half-typed name is not looked up first; Previous and Next find their starting point through
    // currentNamePosition.
    auto makeNav = [this, extra](const char* name, const QIcon& icon, int x) {
        auto* b = new ui::PictureButton(QString(), icon, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(ui::twipsRect(x, 3960, 600, 480).translated(0, extra));
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    btnFirst = makeNav("btnFirst", st->standardIcon(QStyle::SP_MediaSkipBackward), 1860);
    btnPrev = makeNav("btnPrev", st->standardIcon(QStyle::SP_MediaSeekBackward), 2520);
    btnNext = makeNav("btnNext", st->standardIcon(QStyle::SP_MediaSeekForward), 3180);
    btnLast = makeNav("btnLast", st->standardIcon(QStyle::SP_MediaSkipForward), 3840);

    int y = 330;
    // y is captured by reference and moves down 480 twips per button: New at 330, Edit at 810, on
    // to Close at 2730. That leaves y at 3210, and the extra 240 sets Notes apart at 3450.
    auto makeButton = [this, &y](const char* name, const QString& caption) {
        auto* b = new ui::CommandButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(ui::twipsRect(6000, y, 1215, 390));
        y += 480;
        return b;
    };
    btnNew = makeButton("btnNew", QStringLiteral("&New"));
    btnEdit = makeButton("btnEdit", QStringLiteral("&Edit"));
    btnSave = makeButton("btnSave", QStringLiteral("&Save"));
    btnDelete = makeButton("btnDelete", QStringLiteral("&Delete"));
    btnCancel = makeButton("btnCancel", QStringLiteral("&Cancel"));
    btnClose = makeButton("btnClose", QStringLiteral("Cl&ose"));
    y += 240;
    btnNotes = makeButton("btnNotes", QStringLiteral("No&tes..."));

    // Tab order is a chain in which each call links a box to the one before it. Nationality comes
    // after the dates and places, and the buttons follow in their order from top to bottom.
    setTabOrder(m_cmbName, txtShortName);
    QWidget* prev = txtShortName;
    for (QWidget* w : std::initializer_list<QWidget*>{
             txtBornMo, txtBornDay, txtBornYr, txtBornCity, txtBornState, txtBornCountry, txtDiedMo,
             txtDiedDay, txtDiedYr, txtNationality, btnNew, btnEdit, btnSave, btnDelete, btnCancel,
             btnClose, btnNotes}) {
        setTabOrder(prev, w);
        prev = w;
    }

    connect(m_cmbName, &ui::ComboBox::gotFocus, this, [this] { cmbName_GotFocus(); });
    connect(m_cmbName, &ui::ComboBox::keyDown, this,
            [this](int& k, int s) { cmbName_KeyDown(k, s); });
    connect(m_cmbName, &ui::ComboBox::keyPress, this, [this](int& k) { cmbName_KeyPress(k); });
    m_cmbName->setPasteRule(
        [this](const QString& pasted, const QString&) { return cmbName_Paste(pasted); });
    connect(m_cmbName, &ui::ComboBox::change, this, [this] { cmbName_Change(); });
    connect(m_cmbName, &ui::ComboBox::click, this, [this] { cmbName_Click(); });
    connect(m_cmbName, &ui::ComboBox::lostFocus, this, [this] { cmbName_LostFocus(); });
    for (int f = pfShortName; f < PersonFieldCount; ++f)
        wireBox(PersonField(f));

    connect(btnFirst, &QAbstractButton::clicked, this, [this] { btnFirst_Click(); });
    connect(btnPrev, &QAbstractButton::clicked, this, [this] { btnPrev_Click(); });
    connect(btnNext, &QAbstractButton::clicked, this, [this] { btnNext_Click(); });
    connect(btnLast, &QAbstractButton::clicked, this, [this] { btnLast_Click(); });
    connect(btnNew, &QAbstractButton::clicked, this, [this] { btnNew_Click(); });
    connect(btnEdit, &QAbstractButton::clicked, this, [this] { btnEdit_Click(); });
    connect(btnSave, &QAbstractButton::clicked, this, [this] { SavePersonRecord(); });
    connect(btnCancel, &QAbstractButton::clicked, this, [this] { btnCancel_Click(); });
    connect(btnDelete, &QAbstractButton::clicked, this, [this] { btnDelete_Click(); });
    connect(btnClose, &QAbstractButton::clicked, this, [this] { unload(ui::vbFormCode); });
    connect(btnNotes, &QAbstractButton::clicked, this, [this] { btnNotes_Click(); });
    for (ui::CommandButton* b : {btnEdit, btnSave, btnDelete, btnCancel, btnClose})
        connect(b, &ui::CommandButton::mouseMove, this,
                [this](int, int, int, int) { clearStatus(); });
    // In the artist editor, moving the mouse over New leaves the status text standing.
    if (m_kind == PersonKind::Composer)
        connect(btnNew, &ui::CommandButton::mouseMove, this,
                [this](int, int, int, int) { clearStatus(); });
}

// Connects one panel box to the handlers shared by all of them. The field is captured by value, so
// each box keeps its own index, and key codes go by reference so that a handler can change or zero
// them.
void PersonEditorBase::wireBox(PersonField f) {
    ui::TextBox* t = m_txt[f];
    connect(t, &ui::TextBox::gotFocus, this, [this, f] { box_GotFocus(f); });
    connect(t, &ui::TextBox::keyDown, this, [this, f](int& k, int s) { box_KeyDown(f, k, s); });
    connect(t, &ui::TextBox::keyPress, this, [this, f](int& k) { box_KeyPress(f, k); });
    t->setPasteRule(
        [this, f](const QString& pasted, const QString&) { return box_Paste(f, pasted); });
    connect(t, &ui::TextBox::lostFocus, this, [this, f] { box_LostFocus(f); });
}

// ---- shared state bound to the kind -----------------------------------------------------

vdb::Recordset& PersonEditorBase::table() const {
    // A shared global recordset, not a copy: its current row can be moved by other users of the
    // table, so a read has to follow the lookup directly.
    return m_kind == PersonKind::Composer ? g_tblComposers : g_tblArtists;
}

NameCache& PersonEditorBase::cache() const {
    return m_kind == PersonKind::Composer ? ComposerNames : ArtistNames;
}

// Returned by reference because SavePersonRecord assigns to it to announce a changed name list.
TableStamp& PersonEditorBase::stamp() const {
    return m_kind == PersonKind::Composer ? TableChangeStamps.Composers : TableChangeStamps.Artists;
}

void PersonEditorBase::fillNames() {
    FillComboFromNames(*m_cmbName, cache());
}

void PersonEditorBase::addName(const QString& name) {
    if (m_kind == PersonKind::Composer)
        AddComposerName(*m_cmbName, name);
    else
        AddArtistName(*m_cmbName, name);
}

void PersonEditorBase::removeName(const QString& name) {
    if (m_kind == PersonKind::Composer)
        RemoveComposerName(*m_cmbName, name);
    else
        RemoveArtistName(*m_cmbName, name);
}

// Asks the table and may throw; both callers catch that, show the error box and refuse the key or
// paste.
int PersonEditorBase::columnSize(PersonField f) const {
    return table().fieldSize(PersonColumn(m_kind, f));
}

void PersonEditorBase::clearStatus() {
    sh().setStatusText(QString());
}

// ---- life cycle --------------------------------------------------------------------------

void PersonEditorBase::formLoad() {
    try {
        // The tag keeps the number the window was registered under; formUnload gives it back to
        // MarkWindowClosed.
        setTag(QString::number(RegisterWindow(m_traits.windowKey)));
        // While this is set, filling the name box does not count as typing and
        // SetPersonBrowseState does not take the focus. Every way out of this method has to reset
        // it, or typed names would never be looked up.
        m_bLoading = true;
        fillNames();
        ClearPersonFields();
        if (QMdiSubWindow* sub = subWindow()) {
            // Inside an MDI area the frame belongs to the subwindow, so the form's title bar flags
            // are carried over to it; Qt::SubWindow keeps it a child of the area.
            sub->setWindowFlags(windowFlags() | Qt::SubWindow);
            if (QMdiArea* area = sub->mdiArea()) {
                // Centred across and one hundredth down: an area 1000 wide and 1000 high puts a
                // 600 wide window at 200, 10. An area narrower than the window gives 0 rather than
                // a negative position.
                const int top = int(area->height() * 0.01);
                moveOuter(qMax(0, (area->width() - sub->width()) / 2), top);
            }
        }
        // Comes after the list is filled and the boxes are cleared, since it judges the buttons by
        // the list's count and the name box's text.
        SetPersonBrowseState();
        m_bLoading = false;
        sh().setBusy(false);
        m_lastRefresh = StampNow();
    } catch (const std::bad_alloc&) {
        m_bLoading = false;
        sh().beep();
        ShowOutOfMemoryBox();
    } catch (const std::exception& e) {
        m_bLoading = false;
        ShowErrorBox(e);
    }
}

void PersonEditorBase::formActivate() {
    try {
        // A stamp later than the last fill means the names were changed elsewhere, so the list is
        // read again. A save from this window moves m_lastRefresh up after the stamp and so causes
        // no reload here.
        if (stamp() > m_lastRefresh) {
            fillNames();
            m_lastRefresh = StampNow();
        }
    } catch (const std::exception& e) {
        ShowErrorBox(e);
    }
}

// The close is refused when ConfirmSavePerson returns false, which happens when the question is
// cancelled or the save it led to did not succeed.
void PersonEditorBase::queryUnload(int& cancel, int /*unloadMode*/) {
    if (!ConfirmSavePerson())
        RefuseUnload(cancel);
}

void PersonEditorBase::formUnload(int& /*cancel*/) {
    MarkWindowClosed(tag());
}

// ---- states ------------------------------------------------------------------------------

void PersonEditorBase::setNavigation(bool on) {
    for (QWidget* b : std::initializer_list<QWidget*>{btnFirst, btnPrev, btnNext, btnLast})
        b->setEnabled(on);
}

// Browse leaves Edit, Delete and Notes to the record shown; a delete that runs changes no
// button until it ends.
void PersonEditorBase::setState(EditorState state) {
    using B = ButtonIs;
    // The five values of a row stand for New, Edit, Save, Cancel and Delete, in that order,
    // followed by the default button. Deleting has no row because no button changes for it.
    SetStateButtons(
        StateButtons{btnNew, btnEdit, btnSave, btnCancel, btnDelete, btnClose},
        {
            {EditorState::Browse, B::On, B::Kept, B::Off, B::Off, B::Kept, DefaultButton::New},
            {EditorState::Edit, B::Off, B::Off, B::On, B::On, B::Off, DefaultButton::Save},
            {EditorState::New, B::Off, B::Off, B::On, B::On, B::Off, DefaultButton::Save},
        },
        state);
    // This method turns navigation and Notes off but never on again. The way back to browsing is
    // therefore SetPersonBrowseState, not setState(Browse) alone.
    if (state == EditorState::Edit || state == EditorState::New) {
        setNavigation(false);
        btnNotes->setEnabled(false);
    }
    m_iState = state;
}

// Returns the window to browsing and derives the record buttons from what it holds. Callers must
// have filled or cleared the name box and updated the list before, because both are read here.
void PersonEditorBase::SetPersonBrowseState() {
    setState(EditorState::Browse);
    if (!m_bLoading)
        m_cmbName->setFocus();
    // Text in the name box stands for a record on show: with names in the list but an empty box,
    // navigation is on while Edit, Delete and Notes stay off.
    const bool shown = !m_cmbName->text().isEmpty();
    if (m_cmbName->count() == 0) {
        btnDelete->setEnabled(false);
        btnEdit->setEnabled(false);
        setNavigation(false);
        btnNotes->setEnabled(false);
    } else {
        setNavigation(true);
        btnEdit->setEnabled(shown);
        btnDelete->setEnabled(shown);
        btnNotes->setEnabled(shown);
    }
}

// ---- record procedures on the boxes -----------------------------------------------------

PersonFields PersonEditorBase::boxTexts() const {
    PersonFields f;
    f[pfName] = m_cmbName->text();
    for (int i = pfShortName; i < PersonFieldCount; ++i)
        f[i] = m_txt[i]->text();
    return f;
}

// The counterpart of boxTexts: an empty PersonFields clears the form and the snapshot restores it.
// It overwrites whatever has been typed, so the caller decides whether that may be lost.
void PersonEditorBase::setBoxTexts(const PersonFields& fields) {
    m_cmbName->setText(fields[pfName]);
    for (int i = pfShortName; i < PersonFieldCount; ++i)
        m_txt[i]->setText(fields[i]);
}

// Shows the recordset's current row, so the lookup must have placed it there first. The snapshot
// is taken from the filled boxes, so later comparisons set box text against box text.
void PersonEditorBase::ShowPersonFields() {
    setBoxTexts(ReadPersonFields(table(), m_kind));
    SnapshotPersonFields();
    m_sNameEntryText = m_cmbName->text();
}

void PersonEditorBase::SnapshotPersonFields() {
    // The :: reaches the free function of the same name, which the member function hides.
    m_snapshot = ::SnapshotPersonFields(boxTexts(), m_kind);
}

bool PersonEditorBase::PersonFieldsChanged() const {
    return ::PersonFieldsChanged(boxTexts(), m_snapshot);
}

void PersonEditorBase::RestorePersonFields() {
    setBoxTexts(m_snapshot);
}

void PersonEditorBase::ClearPersonFields() {
    setBoxTexts(PersonFields{});
}

// Looks up the text of the name box. While browsing, a hit fills the boxes and enables the record
// buttons; in another state the boxes may hold edits, so the hit is reported and nothing is
// overwritten. An exception is shown and reported as not found.
bool PersonEditorBase::FindPersonRecord() {
    bool found = false;
    try {
        found = ::FindPersonRecord(table(), m_cmbName->text());
        if (found && m_iState == EditorState::Browse) {
            btnEdit->setEnabled(true);
            btnDelete->setEnabled(true);
            btnNotes->setEnabled(true);
            ShowPersonFields();
        }
        // Reset after the boxes are filled, so that a change raised by filling them does not leave
        // the name marked as typed and looked up again.
        m_bNameTyped = false;
    } catch (const std::exception& e) {
        ShowErrorBox(e);
        return false;
    }
    return found;
}

// ---- the name box -----------------------------------------------------------------------

void PersonEditorBase::cmbName_GotFocus() {
    clearStatus();
    m_sNameEntryText = m_cmbName->text();
}

void PersonEditorBase::cmbName_KeyDown(int& keyCode, int /*shift*/) {
    // Runs before the box acts on the key, so the text and selection that nameKeyInput later reads
    // are those from before the key.
    m_nameTypeAhead.keyDown(*m_cmbName);
    // Cleared ahead of the deletion itself. If text remains, cmbName_Change sets the flag again;
    // if the box ends up empty, it stays off and leaving the box looks nothing up.
    if (keyCode == ui::vbKeyDelete)
        m_bNameTyped = false;
}

// Gives the position to step from: the selected entry or, for a typed name with no entry selected,
// its exact match. With an empty box and index -1 it returns -1, so Next goes to entry 0 and
// Previous beeps.
int PersonEditorBase::currentNamePosition() const {
    int pos = m_cmbName->listIndex();
    if (pos < 0 && !m_cmbName->text().isEmpty())
        pos = FindInSortedCombo(*m_cmbName, m_cmbName->text(), SEARCH_EXACT);
    return pos;
}

// Gathers what the name rules need. Text and selection come from the type-ahead's record, not from
// the box; cmbName_Paste replaces the selection afterwards. False means the error box has been
// shown and the input must be dropped.
bool PersonEditorBase::nameKeyInput(int code, NameKeyInput& in) {
    in.code = code;
    in.browse = m_iState == EditorState::Browse;
    in.text = m_nameTypeAhead.typedText(*m_cmbName);
    in.selStart = m_nameTypeAhead.selStart();
    in.selLength = m_nameTypeAhead.selLength();
    in.entryText = m_sNameEntryText;
    try {
        in.columnSize = columnSize(pfName);
    } catch (const std::exception& e) {
        ShowErrorBox(e);
        return false;
    }
    // The rules see the list through these two callbacks. They capture this, so they are valid no
    // longer than the form itself.
    in.entryAt = [this](int i) { return m_cmbName->itemText(i); };
    in.findPrefix = [this](const QString& t) {
        return int(FindInSortedCombo(*m_cmbName, t, SEARCH_PREFIX));
    };
    return true;
}

void PersonEditorBase::applyNameKeyResult(const NameKeyResult& r, int& keyAscii) {
    // Cancelling comes before the two steps below; the other way round, it would wipe out a
    // completion that the same result has just asked for.
    if (r.clearPending)
        m_nameTypeAhead.cancel();
    if (r.skipCompletion)
        m_nameTypeAhead.skipNext();
    if (r.completionPending)
        m_nameTypeAhead.expect(*m_cmbName, keyAscii, r.completion);
    if (r.beep)
        sh().beep();
    if (r.setStatus)
        sh().setStatusText(r.status);
    // The text goes in before the selection, whose length is that of the new text. Selecting all
    // has no effect when the text is unchanged.
    if (r.textChanged) {
        m_cmbName->setText(r.text);
        if (r.selectAll) {
            m_cmbName->setSelStart(0);
            m_cmbName->setSelLength(int(r.text.size()));
        }
    }
}

void PersonEditorBase::cmbName_KeyPress(int& keyAscii) {
    clearStatus();
    // While browsing, Enter on a typed name shows that person, as leaving the box does;
    // passed on, it would press New and blank the form.
    if (keyAscii == ui::vbKeyReturn && m_iState == EditorState::Browse && m_bNameTyped &&
        !m_cmbName->text().isEmpty()) {
        keyAscii = 0;
        // Called directly, so the focus stays in the box. It leaves m_bNameTyped off, and a real
        // loss of focus afterwards does not repeat the lookup or its question.
        cmbName_LostFocus();
        return;
    }
    NameKeyInput in;
    if (!nameKeyInput(keyAscii, in)) {
        keyAscii = 0;
        return;
    }
    const NameKeyResult r = NameBoxKeyPress(in);
    // Set before the result is applied, because a pending completion is registered with the code
    // the box will receive.
    keyAscii = r.code;
    applyNameKeyResult(r, keyAscii);
}

bool PersonEditorBase::cmbName_Paste(const QString& pasted) {
    clearStatus();
    NameKeyInput in;
    if (!nameKeyInput(0, in))
        return false;
    // A paste replaces the selection as it stands, not the one remembered at a key.
    in.selStart = m_cmbName->selStart();
    in.selLength = m_cmbName->selLength();
    const NameKeyResult r = NameBoxPaste(in, pasted);
    // A paste has no key, but the shared method wants one to pass on; whatever completion it sets
    // up with it is cancelled in the next step.
    int noKey = 0;
    applyNameKeyResult(r, noKey);
    m_nameTypeAhead.cancel();
    return r.code != 0;
}

void PersonEditorBase::cmbName_Change() {
    clearStatus();
    // Remembers the last text entered in the box, which cmbName_Click puts back when an entry is
    // picked while editing.
    m_sNameText = m_cmbName->text();
    if (!m_bLoading && !m_sNameText.isEmpty())
        m_bNameTyped = true;
    m_nameTypeAhead.change(*m_cmbName);
}

void PersonEditorBase::cmbName_Click() {
    clearStatus();
    // When an artist is deleted, the name leaves the list while the state is still Deleting; a
    // click raised by that must not start a lookup of its own.
    if (m_iState == EditorState::Deleting)
        return;
    if (m_iState != EditorState::Browse) {
        // A pick would put the edited boxes under another person's name; keep the name.
        m_cmbName->setText(m_sNameText);
        sh().beep();
        return;
    }
    m_cmbName->setText(m_cmbName->text());
    FindPersonRecord();
    SetPersonBrowseState();
}

void PersonEditorBase::cmbName_LostFocus() {
    // Looks up only a name typed while browsing and not looked up yet. m_bReportingExit covers the
    // focus changes that box_LostFocus causes itself while it reports a failed check.
    if (m_iState != EditorState::Browse || !m_bNameTyped || m_cmbName->text().isEmpty() ||
        m_bReportingExit)
        return;
    if (FindPersonRecord()) {
        btnEdit->setEnabled(true);
        btnDelete->setEnabled(true);
        btnNew->setEnabled(true);
        btnNew->setDefaultButton(true);
        btnNotes->setEnabled(true);
    } else {
        sh().beep();
        const int answer = ShowMessage(QStringLiteral("No matching ") + m_traits.noun +
                                           QStringLiteral(" Name. Create new record?"),
                                       vbYesNo, vbQuestion, QStringLiteral("Varneth"));
        if (answer == vbYes) {
            // Kept aside because btnNew_Click empties the name box along with the others; the user
            // then goes on with the name already typed.
            const QString typed = m_cmbName->text();
            btnNew_Click();
            m_cmbName->setText(typed);
            m_bNameTyped = false;
            return;
        }
        // After No, the boxes may still show the person found before the unknown name was typed,
        // so everything is cleared, the name included.
        ClearPersonFields();
        btnCancel->setEnabled(false);
        btnNew->setEnabled(true);
        btnNew->setDefaultButton(true);
        btnSave->setEnabled(false);
        btnEdit->setEnabled(false);
        btnNotes->setEnabled(false);
        btnDelete->setEnabled(false);
        if (m_cmbName->count() == 0)
            setNavigation(false);
        m_cmbName->setFocus();
    }
    m_bNameTyped = false;
}

// ---- the eleven boxes -------------------------------------------------------------------

void PersonEditorBase::box_GotFocus(PersonField f) {
    // The focus sent back by a failed check keeps the report on screen and the entry text.
    if (m_bReportingExit)
        return;
    clearStatus();
    ui::TextBox* t = m_txt[f];
    // The text on entry is handed to the key rules by boxKeyInput as entryText. It is taken anew
    // each time the box gains the focus, except during an exit report.
    m_entryText[f] = t->text();
    t->selectAllText();
}

void PersonEditorBase::box_KeyDown(PersonField f, int& keyCode, int /*shift*/) {
    const PersonKeyDownResult r =
        PersonKeyDown(f, PersonWindowKind::Editor, m_iState == EditorState::Browse, keyCode);
    if (r.swallow)
        keyCode = 0;
    if (r.beep)
        sh().beep();
}

bool PersonEditorBase::boxKeyInput(PersonField f, int code, PersonKeyInput& in) {
    ui::TextBox* t = m_txt[f];
    in.code = code;
    in.box = f;
    in.window = PersonWindowKind::Editor;
    in.browse = m_iState == EditorState::Browse;
    in.text = t->text();
    in.selStart = t->selStart();
    in.selLength = t->selLength();
    in.entryText = m_entryText[f];
    try {
        // Only text and state boxes have their column size read. The other kinds do not touch the
        // table here and keep the default in columnSize.
        if (BoxKindOf(f) == PersonBoxKind::Text || BoxKindOf(f) == PersonBoxKind::State)
            in.columnSize = columnSize(f);
    } catch (const std::exception& e) {
        ShowErrorBox(e);
        return false;
    }
    return true;
}

void PersonEditorBase::applyBoxKeyResult(PersonField f, const PersonKeyResult& r) {
    ui::TextBox* t = m_txt[f];
    if (r.clearStatus)
        clearStatus();
    if (r.textChanged) {
        // The text goes in first, then the caret: setting the text afterwards would not keep the
        // position the rule chose.
        t->setText(r.text);
        t->setSelStart(r.selStart);
    }
    if (r.beep)
        sh().beep();
    if (r.setStatus)
        sh().setStatusText(r.status);
    // Comes last because the message waits for an answer; by then the box and the status bar
    // already show the result.
    if (!r.message.isEmpty()) {
        ShowMessage(r.message, vbOKOnly, vbExclamation, platform::programTitle());
    }
}

void PersonEditorBase::box_KeyPress(PersonField f, int& keyAscii) {
    // Enter answers the default button; the box never sees it.
    if (keyAscii == ui::vbKeyReturn) {
        // The code is left as it is, so Enter goes on to the default button: Save while editing or
        // adding, New while browsing.
        clearStatus();
        return;
    }
    PersonKeyInput in;
    if (!boxKeyInput(f, keyAscii, in)) {
        keyAscii = 0;
        return;
    }
    const PersonKeyResult r = PersonKeyChar(in);
    applyBoxKeyResult(f, r);
    keyAscii = r.code;
}

bool PersonEditorBase::box_Paste(PersonField f, const QString& pasted) {
    PersonKeyInput in;
    if (!boxKeyInput(f, 0, in))
        return false;
    const PersonKeyResult r = PersonPasteCheck(in, pasted);
    applyBoxKeyResult(f, r);
    // Code 0 means the paste is refused, the same answer as when the box's input could not be
    // gathered.
    return r.code != 0;
}

void PersonEditorBase::box_LostFocus(PersonField f) {
    if (m_bReportingExit)
        return;
    const PersonCheck c = PersonFieldExitCheck(f, boxTexts(), CurrentYear());
    if (c.ok)
        return;
    // Reporting and sending the focus back raise focus events of their own. Going from day to year
    // with a bad day, the year box gains the focus and loses it at once; without the flag its own
    // exit check would run in the middle of this report.
    m_bReportingExit = true;
    ReportPersonCheck(c);
    ui::TextBox* t = m_txt[f];
    t->setFocus();
    if (c.selectAll)
        t->selectAllText();
    m_bReportingExit = false;
}

// ---- commands ------------------------------------------------------------------------------

void PersonEditorBase::btnFirst_Click() {
    if (m_cmbName->count() == 0)
        sh().beep();
    else
        m_cmbName->setListIndex(0);
}

void PersonEditorBase::btnLast_Click() {
    if (m_cmbName->count() == 0)
        sh().beep();
    else
        m_cmbName->setListIndex(m_cmbName->count() - 1);
}

void PersonEditorBase::btnPrev_Click() {
    const int pos = currentNamePosition();
    // A position of 0 is the first name and a negative one means no position; neither has a name
    // before it.
    if (m_cmbName->count() == 0 || pos <= 0)
        sh().beep();
    else
        m_cmbName->setListIndex(pos - 1);
}

void PersonEditorBase::btnNext_Click() {
    const int count = m_cmbName->count();
    if (count == 0 || m_cmbName->listIndex() == count - 1) {
        sh().beep();
        return;
    }
    const int pos = currentNamePosition();
    // Catches a typed name that matches the last entry without being selected. With 5 names,
    // position 3 moves to 4, while position 4 is above 3 and beeps.
    if (pos <= count - 2)
        m_cmbName->setListIndex(pos + 1);
    else
        sh().beep();
}

void PersonEditorBase::btnNew_Click() {
    clearStatus();
    // The state changes before the boxes are cleared, so that events raised by the clearing are
    // not handled as browsing. setState then sets the buttons to match.
    m_iState = EditorState::New;
    ClearPersonFields();
    setState(EditorState::New);
    m_cmbName->setFocus();
}

// Takes no snapshot: the one made when the record was shown or last saved is what Cancel restores
// and what a rename is measured against.
void PersonEditorBase::btnEdit_Click() {
    clearStatus();
    setState(EditorState::Edit);
    m_cmbName->setFocus();
}

void PersonEditorBase::btnCancel_Click() {
    // Dropped first, so that a completion still waiting is not applied to the text put back below.
    m_nameTypeAhead.cancel();
    // In New the snapshot still belongs to the person shown before, so the boxes are emptied
    // instead of restored.
    if (m_iState == EditorState::New)
        ClearPersonFields();
    else
        RestorePersonFields();
    m_bNameTyped = false;
    SetPersonBrowseState();
    sh().beep();
    // Written after the return to browse state, because the name box clears the status bar when it
    // gains the focus.
    sh().setStatusText(QStringLiteral("Changes cancelled"));
}

// After a failed save Cancel is the only way on.
void PersonEditorBase::showFailedSaveButtons() {
    // m_iState is left at Edit or New, so Cancel still knows whether to restore the snapshot or
    // clear the boxes.
    btnCancel->setEnabled(true);
    for (QWidget* b :
         std::initializer_list<QWidget*>{btnDelete, btnEdit, btnSave, btnNew, btnNotes})
        b->setEnabled(false);
}

// Trims, checks and writes the record, then brings the list, cache and stamp into line. True means
// the row is committed and the window is browsing again; after false the state is unchanged and
// the boxes keep their text for another try or for Cancel.
bool PersonEditorBase::SavePersonRecord() {
    clearStatus();
    platform::BusyPointer busy;
    // Trimmed in the box itself before the texts are gathered, so a stray space at either end is
    // neither stored nor taken for a rename.
    m_cmbName->setText(m_cmbName->text().trimmed());
    PersonFields boxes = boxTexts();
    const PersonCheck check = ValidatePersonRecord(m_kind, boxes, m_snapshot, CurrentYear());
    if (!check.ok) {
        ReportPersonCheck(check);
        // The check names the box to return to: pfName is the combo box, higher values are panel
        // boxes, and a lower value moves no focus.
        if (check.focus == pfName)
            m_cmbName->setFocus();
        else if (check.focus > pfName) {
            m_txt[check.focus]->setFocus();
            if (check.selectAll)
                m_txt[check.focus]->selectAllText();
        }
        return false;
    }
    // When editing, this is the name the row was shown or last saved under. In New it may be the
    // previous person's name, but rename is then false and the save mode says New.
    const QString oldName = m_snapshot[pfName];
    const QString newName = boxes[pfName];
    const bool editing = m_iState == EditorState::Edit;
    // Any change of spelling, one of case or accents alone included, is carried everywhere.
    const bool rename = editing && oldName != newName;
    try {
        SavePersonRow(m_kind, editing ? PersonSaveMode::Edit : PersonSaveMode::New, oldName, boxes,
                      rename);
    } catch (const vdb::Error& e) {
        sh().beep();
        if (e.number() == vdb::ErrDuplicateKey) {
            ShowMessage(QStringLiteral("Duplicate key: Save not allowed. ") + g_sLF +
                            m_traits.duplicateHint,
                        vbOKOnly, vbCritical, QStringLiteral("Error!"));
            // A duplicate leaves the buttons as they are, so the name can be corrected and saved
            // again. Other failures allow nothing but Cancel.
            m_cmbName->setFocus();
            return false;
        }
        ShowErrorBox(e);
        showFailedSaveButtons();
        return false;
    } catch (const std::exception& e) {
        sh().beep();
        ShowErrorBox(e);
        showFailedSaveButtons();
        return false;
    }
    // Committed: only now do the list, the cache and the stamp follow.
    if (rename) {
        // The old name goes first: when only the case differs, as from "Abc" to "ABC", a removal
        // that ignores case could otherwise take the new entry out. An edit that keeps the name
        // skips both branches, as the list does not change.
        removeName(oldName);
        addName(newName);
        m_cmbName->setText(newName);
        stamp() = StampNow();
    } else if (!editing) {
        addName(newName);
        m_cmbName->setText(newName);
        stamp() = StampNow();
    }
    // Taken after the stamp, so formActivate does not see this window's own save as a change made
    // elsewhere.
    m_lastRefresh = StampNow();
    SetPersonBrowseState();
    sh().beep();
    sh().setStatusText(QStringLiteral("Changes saved"));
    // The saved texts become the new base, so a further edit is compared with them and Cancel goes
    // back to them.
    SnapshotPersonFields();
    m_sNameEntryText = m_cmbName->text();
    return true;
}

bool PersonEditorBase::ConfirmSavePerson() {
    try {
        // A new record is worth the question once it has a name, an edited one when a box differs
        // from the snapshot. Browsing and deleting never ask.
        const bool ask = (m_iState == EditorState::New && !m_cmbName->text().isEmpty()) ||
                         (m_iState == EditorState::Edit && PersonFieldsChanged());
        // A refused or failed save keeps the window open.
        return AskSaveBeforeClose(ask,
                                  QStringLiteral("Do you want to save changes to ") +
                                      m_cmbName->text() + QStringLiteral("?"),
                                  [this] { return SavePersonRecord(); });
    } catch (const std::exception& e) {
        ShowErrorBox(e);
        // True lets the close go on, so an error while asking does not hold the window open.
        return true;
    }
}

void PersonEditorBase::btnDelete_Click() {
    PersonDeleteHooks hooks;
    // Copied before the delete and captured by value, since the deleted hook clears the name box
    // and the name is needed to take it off the list.
    const QString name = m_cmbName->text();
    if (m_kind == PersonKind::Artist)
        hooks.deleting = [this] { m_iState = EditorState::Deleting; };
    // Runs once the delete is committed. The name leaves the list before the boxes are cleared and
    // the state is set: after the last person is gone the count is 0, and SetPersonBrowseState
    // turns navigation off.
    hooks.deleted = [this, name] {
        m_lastRefresh = StampNow();
        removeName(name);
        ClearPersonFields();
        SetPersonBrowseState();
    };
    const PersonDeleteOutcome outcome =
        m_kind == PersonKind::Composer ? DeleteComposer(name, hooks) : DeleteArtist(name, hooks);
    // Needed when an artist's delete began and then failed: the deleted hook has not run, and the
    // window would stay in Deleting, where clicks on the name list are ignored. A composer's
    // delete does not enter that state.
    if (outcome != PersonDeleteOutcome::Deleted && m_iState == EditorState::Deleting)
        SetPersonBrowseState();
}

void PersonEditorBase::btnNotes_Click() {
    if (!CheckResources())
        return;
    try {
        sh().setBusy(true);
        // The dialog's constructor takes only a parent, so the kind of owner and the name travel
        // in the shared DialogArgs and are set before it is built.
        DialogArgs.NotesOwner = int16_t(m_traits.notesOwner);
        DialogArgs.Text1 = m_cmbName->text();
        frmNotes notes(this);
        notes.showModal();
    } catch (const std::bad_alloc&) {
        ShowOutOfMemoryBox();
    } catch (const std::exception& e) {
        ShowErrorBox(e);
    }
    // Reached after a normal close and after either handler, so the busy state does not outlast
    // the dialog.
    sh().setBusy(false);
}
