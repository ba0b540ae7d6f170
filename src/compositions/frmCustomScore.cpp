/*
 * Runs the dialog that edits one work's WorkScore rows. Loading fills both combo boxes and the
 * grid; then either typing or picking in the boxes begins a new entry, or a grid click loads a
 * stored row, and m_iEntryState decides whether saving adds or rewrites. The saved pair holds the
 * key of the loaded row, the on-focus pair tells whether an entry has begun, and m_iQuiet mutes
 * the change and click handlers while the dialog sets texts itself. A successful write or delete
 * stamps TableChangeStamps.WorkScore and returns to an empty entry.
 */
#include "compositions/frmCustomScore.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "compositions/WorkScoreRows.h"
#include "core/CatalogueTables.h"
#include "core/ErrorBox.h"
#include "core/Messages.h"
#include "core/NameBoxKeys.h"
#include "core/NameCaches.h"
#include "core/NameKeys.h"
#include "core/PasteRules.h"
#include "core/SharedState.h"
#include "platform/Shell.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Label.h"
#include "platform/ui/Twips.h"
#include "reference/ListEditors.h"

namespace {

// A twip is 1/1440 inch, so at 96 dpi the client area is 477 by 318 pixels.
constexpr int kDesignWidthTwips = 7155;
constexpr int kDesignHeightTwips = 4770;

// The column order matters: EditScoreEntry and onDelete read the instrument from column 0 and the
// role from column 1. The two placeholders take the composer, then the title.
const QString kEntriesSql =
    QStringLiteral("SELECT Instrument, Role FROM WorkScore WHERE Composer = ? AND WorkTitle = ?");

void stopBox(const QString& text) {
    ShowMessage(text, vbOKOnly, vbCritical, QStringLiteral("Error!"));
}

// The length limit comes from the table's own definition, so the boxes follow the stored field
// instead of a number repeated here.
int fieldSizeOf(const vdb::Recordset& table, const char* field) {
    return table.fieldSize(QLatin1String(field));
}

} // namespace

frmCustomScore::frmCustomScore(QWidget* parent) : ui::ModalDialog(parent) {
    setObjectName(QStringLiteral("frmCustomScore"));
    setCaption(QStringLiteral("Custom Score"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    Frame1 = new ui::Frame(QStringLiteral("Current composition"), this);
    Frame2 = new ui::Frame(QStringLiteral("Edit area"), this);
    Frame3 = new ui::Frame(QStringLiteral("Custom score for the current composition"), this);
    txtComposer = new ui::TextBox(Frame1);
    txtTitle = new ui::TextBox(Frame1);
    for (ui::TextBox* b : {txtComposer, txtTitle}) {
        b->setLocked(true);
        b->setStyleSheet(QStringLiteral("background-color: #C0C0C0;"));
        b->setMinimumWidth(ui::twipsToPixels(3975));
        // Shown, never typed in: the dialog opens in the instrument box and Tab passes
        // these by; a click still reaches them.
        b->setFocusPolicy(Qt::ClickFocus);
    }
    cmbInstruments = new ui::ComboBox(Frame2, ui::ComboBox::DropDownCombo, true);
    cmbRoles = new ui::ComboBox(Frame2, ui::ComboBox::DropDownCombo, true);
    cmbInstruments->setMinimumWidth(ui::twipsToPixels(2772));
    cmbRoles->setMinimumWidth(ui::twipsToPixels(2052));
    grdInstrRole = new ui::DataGrid(Frame3);
    btnSave = new ui::CommandButton(QStringLiteral("&Save"), this);
    btnDelete = new ui::CommandButton(QStringLiteral("&Delete"), this);
    btnCancel = new ui::CommandButton(QStringLiteral("&Cancel"), this);
    btnClose = new ui::CommandButton(QStringLiteral("Cl&ose"), this);
    const std::pair<QWidget*, const char*> names[] = {
        {Frame1, "Frame1"},       {Frame2, "Frame2"},
        {Frame3, "Frame3"},       {txtComposer, "txtComposer"},
        {txtTitle, "txtTitle"},   {cmbInstruments, "cmbInstruments"},
        {cmbRoles, "cmbRoles"},   {grdInstrRole, "grdInstrRole"},
        {btnSave, "btnSave"},     {btnDelete, "btnDelete"},
        {btnCancel, "btnCancel"}, {btnClose, "btnClose"}};
    for (const auto& [w, name] : names)
        w->setObjectName(QLatin1String(name));

    auto* current = new QGridLayout(Frame1);
    current->addWidget(new ui::Label(QStringLiteral("Composer:"), Frame1), 0, 0);
    current->addWidget(txtComposer, 0, 1);
    current->addWidget(new ui::Label(QStringLiteral("Title:"), Frame1), 1, 0);
    current->addWidget(txtTitle, 1, 1);
    auto* edit = new QGridLayout(Frame2);
    edit->addWidget(new ui::Label(QStringLiteral("Instrument:"), Frame2), 0, 0);
    edit->addWidget(new ui::Label(QStringLiteral("Role:"), Frame2), 0, 1);
    edit->addWidget(cmbInstruments, 1, 0);
    edit->addWidget(cmbRoles, 1, 1);
    auto* gridBox = new QVBoxLayout(Frame3);
    gridBox->addWidget(grdInstrRole);
    grdInstrRole->setMinimumSize(ui::twipsToPixels(5055, 2535));
    auto* frames = new QVBoxLayout;
    frames->addWidget(Frame1);
    frames->addWidget(Frame2);
    frames->addWidget(Frame3, 1);
    auto* buttons = new QVBoxLayout;
    for (ui::CommandButton* b : {btnSave, btnDelete, btnCancel, btnClose}) {
        b->setFixedSize(ui::twipsToPixels(1095, 375));
        buttons->addWidget(b);
    }
    buttons->addStretch();
    auto* top = new QHBoxLayout(this);
    top->addLayout(frames, 1);
    top->addLayout(buttons);

    // The read-only boxes swallow every key.
    for (ui::TextBox* b : {txtComposer, txtTitle}) {
        connect(b, &ui::TextBox::keyPress, this, [this](int& k) {
            k = 0;
            beep();
        });
        // Delete produces no character and so has to be stopped at key-down; other keys without a
        // character, such as the arrows, pass.
        connect(b, &ui::TextBox::keyDown, this, [this](int& keyCode, int) {
            if (keyCode == ui::vbKeyDelete) {
                keyCode = 0;
                beep();
            }
        });
        b->setPasteRule([this](const QString&, const QString&) {
            beep();
            return false;
        });
    }

    connect(cmbInstruments, &ui::ComboBox::gotFocus, this, [this] {
        // The dialog's own move of the focus after a save or a delete keeps its outcome text.
        if (m_iQuiet == 0)
            clearStatus();
        // Recorded even when the dialog moves the focus itself, since the change and click
        // handlers read this text to tell whether an entry has begun.
        m_sInstrumentOnFocus = cmbInstruments->text();
    });
    connect(cmbRoles, &ui::ComboBox::gotFocus, this, [this] { m_sRoleOnFocus = cmbRoles->text(); });
    // The instrument box is bounded by Instruments.Name, the role box by WorkScore.Role.
    const struct {
        ui::ComboBox* box;
        ComboTypeAhead* typeAhead;
        const QString* onFocus;
        const vdb::Recordset* table;
        const char* field;
    } boxes[] = {
        {cmbInstruments, &m_instrumentTypeAhead, &m_sInstrumentOnFocus, &g_tblInstruments, "Name"},
        {cmbRoles, &m_roleTypeAhead, &m_sRoleOnFocus, &g_tblWorkScore, "Role"}};
    for (const auto& b : boxes) {
        // The pointers are copied out because the boxes array ends with the constructor while the
        // lambdas live on. What they point to is a member or a global, never an array element.
        ui::ComboBox* box = b.box;
        ComboTypeAhead* typeAhead = b.typeAhead;
        const QString* onFocus = b.onFocus;
        const vdb::Recordset* table = b.table;
        const char* field = b.field;
        connect(box, &ui::ComboBox::keyDown, this,
                [box, typeAhead](int&, int) { typeAhead->keyDown(*box); });
        connect(box, &ui::ComboBox::keyPress, this,
                [this, box, typeAhead, onFocus, table, field](int& k) {
                    // The size is read at each key press. If the table can't be read, the key is
                    // dropped and the error shown, so no text goes in unmeasured.
                    int size = 0;
                    try {
                        size = fieldSizeOf(*table, field);
                    } catch (const std::exception& e) {
                        k = 0;
                        ShowErrorBox(e);
                        return;
                    }
                    comboKeyPress(*box, *typeAhead, *onFocus, size, k);
                });
        box->setPasteRule(TextPasteRule(kNameRefusedCharacters,
                                        [table, field] { return fieldSizeOf(*table, field); }));
    }
    connect(cmbInstruments, &ui::ComboBox::change, this, &frmCustomScore::instrumentChange);
    connect(cmbInstruments, &ui::ComboBox::click, this, &frmCustomScore::instrumentClick);
    connect(cmbRoles, &ui::ComboBox::change, this, &frmCustomScore::roleChange);
    connect(cmbRoles, &ui::ComboBox::click, this, &frmCustomScore::roleClick);

    connect(grdInstrRole, &ui::DataGrid::click, this, &frmCustomScore::onGridClick);
    connect(grdInstrRole, &ui::DataGrid::dblClick, this, [this] {
        clearStatus();
        EditScoreEntry();
    });
    connect(btnSave, &QAbstractButton::clicked, this, &frmCustomScore::onSave);
    connect(btnDelete, &QAbstractButton::clicked, this, &frmCustomScore::onDelete);
    connect(btnCancel, &QAbstractButton::clicked, this, &frmCustomScore::onCancel);
    connect(btnClose, &QAbstractButton::clicked, this, &frmCustomScore::onClose);

    setClientSizeTwips(kDesignWidthTwips, kDesignHeightTwips);
}

void frmCustomScore::status(const QString& text) {
    platform::shell().setStatusText(text);
}

void frmCustomScore::clearStatus() {
    platform::shell().setStatusText(QString());
}

void frmCustomScore::beep() {
    platform::shell().beep();
}

// ---- load ---------------------------------------------------------------------------------

void frmCustomScore::formLoad() {
    // The order counts: the work's key must be in the text boxes before LoadScoreEntries queries
    // by it, and the grid needs its columns before setColumnWidths can size them.
    clearStatus();
    // The registration number is kept in the tag, where formUnload finds it to mark this same
    // window closed.
    setTag(QString::number(RegisterWindow(QStringLiteral("frmCustomScore"))));
    m_bLoading = -1;
    m_bClearOnReset = -1;
    // Filling the lists may change the boxes' texts; without the quiet count that would look like
    // the start of an entry.
    ++m_iQuiet;
    txtComposer->setText(DialogArgs.Text1);
    txtTitle->setText(DialogArgs.Text2);
    FillComboFromNames(*cmbInstruments, InstrumentNames);
    FillRoleCombo();
    cmbRoles->setListIndex(-1);
    --m_iQuiet;
    LoadScoreEntries();
    // Runs with m_bLoading still set, so it clears the boxes and sets the buttons but leaves the
    // focus alone.
    ResetScoreEntry();
    setColumnWidths();
    m_bLoading = 0;
    // Centred across the owner but placed above the middle: with an owner 1000 pixels high and a
    // dialog of 400, the top lies 0.35 * 600 = 210 pixels down.
    const QRect frame = ownerFrame();
    const QSize size = this->size();
    move(frame.left() + (frame.width() - size.width()) / 2,
         frame.top() + int(0.35 * (frame.height() - size.height())));
    platform::shell().setBusy(false);
}

void frmCustomScore::formUnload(int&) {
    MarkWindowClosed(tag());
}

// Bounded by both the count and the list's real length, so a count larger than the list can't read
// past its end.
void frmCustomScore::FillRoleCombo() {
    for (int i = 0; i < g_iRoleCount && i < RoleList.size(); ++i)
        cmbRoles->addItem(RoleList.at(i));
}

// Shares out the visible width: of 5000 twips the instrument gets 2750 and the role 1750, leaving
// a tenth free. Does nothing while the grid has fewer than two columns, as after a failed load.
void frmCustomScore::setColumnWidths() {
    const int width = ui::pixelsToTwips(grdInstrRole->viewport()->width());
    if (grdInstrRole->cols() >= 2) {
        grdInstrRole->setColumnWidthTwips(0, int(0.55 * width));
        grdInstrRole->setColumnWidthTwips(1, int(0.35 * width));
    }
}

// Queries by the texts of the two locked boxes. A failure is shown and goes no further, so the
// dialog still opens.
void frmCustomScore::LoadScoreEntries() {
    try {
        grdInstrRole->setSource(g_db, kEntriesSql, {txtComposer->text(), txtTitle->text()});
        grdInstrRole->setCaption(0, QStringLiteral("Instrument"));
        grdInstrRole->setCaption(1, QStringLiteral("Role"));
    } catch (const std::exception& e) {
        ShowErrorBox(e);
    }
}

// ---- the entry states -----------------------------------------------------------------------

// An entry not yet begun shows the buttons of Browse; the dialog keeps no state of its own
// for it, as Save (off then) would add a row either way.
void frmCustomScore::setButtons(EditorState shown) {
    // The two null slots stand for buttons this dialog doesn't have.
    SetScoreRowButtons(StateButtons{nullptr, nullptr, btnSave, btnCancel, btnDelete, btnClose},
                       shown);
}

// Returns to the new-entry state. With m_bClearOnReset at -1 both boxes are emptied; with 0 their
// texts stay, which the click handlers use to turn a picked item into the start of an entry.
void frmCustomScore::ResetScoreEntry() {
    if (m_bClearOnReset == -1) {
        ++m_iQuiet;
        cmbInstruments->setText(QString());
        cmbRoles->setText(QString());
        --m_iQuiet;
        // Both on-focus texts must be blank again, or the change handlers would take the next
        // typed character for part of an entry already begun.
        m_sInstrumentOnFocus.clear();
        m_sRoleOnFocus.clear();
        setButtons(EditorState::Browse);
    } else {
        setButtons(kNewEntry);
    }
    if (!m_bLoading) {
        ++m_iQuiet;
        cmbInstruments->setFocus();
        --m_iQuiet;
    }
    grdInstrRole->setEnabled(true);
    // With no row loaded the saved pair is blank, so onSave finds nothing to save while both boxes
    // are empty.
    m_sSavedInstrument.clear();
    m_sSavedRole.clear();
    m_iEntryState = kNewEntry;
}

// Loads the grid's current row for rewriting; with no rows or no current row the state stays as it
// was.
void frmCustomScore::EditScoreEntry() {
    clearStatus();
    if (grdInstrRole->rows() == 0 || grdInstrRole->row() < 0)
        return;
    ++m_iQuiet;
    cmbInstruments->setText(grdInstrRole->text(0));
    cmbRoles->setText(grdInstrRole->text(1));
    --m_iQuiet;
    setButtons(kEditEntry);
    cmbInstruments->setFocus();
    // The grid is off while a row is loaded, so another row can't be clicked in its place and the
    // current row onDelete reads remains the loaded one.
    grdInstrRole->setEnabled(false);
    m_iEntryState = kEditEntry;
    // These texts are the key by which UpdateWorkScoreRow finds the row, however the boxes are
    // changed afterwards.
    m_sSavedInstrument = cmbInstruments->text();
    m_sSavedRole = cmbRoles->text();
    m_sInstrumentOnFocus = m_sSavedInstrument; // what the focus there would keep
    m_bInstrumentTyped = 0;                    // a stored row's instrument needs no check
}

void frmCustomScore::onGridClick() {
    clearStatus();
    const int row = grdInstrRole->row();
    // Clearing first leaves just the clicked row highlighted.
    grdInstrRole->clearSelection();
    if (row >= 0)
        grdInstrRole->selectRow(row);
    EditScoreEntry();
}

// ---- typing and picking -------------------------------------------------------------------

void frmCustomScore::comboKeyPress(ui::ComboBox& box, ComboTypeAhead& typeAhead,
                                   const QString& onFocus, int definedSize, int& keyAscii) {
    clearStatus();
    // An instrument or a role outside the lists may be typed: the text stands as typed.
    NameBoxKeyPress(box, typeAhead, NameBoxRule{definedSize}, keyAscii, onFocus,
                    [&box](const QString& t) { box.setText(t); });
}

void frmCustomScore::instrumentChange() {
    if (m_iQuiet > 0)
        return;
    // Type-ahead runs before the text is read, so the tests below see whatever it left in the box.
    m_instrumentTypeAhead.change(*cmbInstruments);
    const QString text = cmbInstruments->text();
    if (!text.trimmed().isEmpty() && !m_bLoading)
        m_bInstrumentTyped = -1;
    // Only the first text of an entry passes here. Typing "V" with both on-focus texts blank
    // stores "V" and switches the buttons; at "Vi" the stored text is no longer blank, so the step
    // is skipped.
    if (m_iEntryState == kNewEntry && !text.trimmed().isEmpty() &&
        m_sInstrumentOnFocus.trimmed().isEmpty() && m_sRoleOnFocus.trimmed().isEmpty()) {
        m_sInstrumentOnFocus = text;
        setButtons(kNewEntry);
        grdInstrRole->setEnabled(false);
    }
}

void frmCustomScore::roleChange() {
    if (m_iQuiet > 0)
        return;
    m_roleTypeAhead.change(*cmbRoles);
    const QString text = cmbRoles->text();
    if (!text.trimmed().isEmpty() && m_sInstrumentOnFocus.trimmed().isEmpty() &&
        m_sRoleOnFocus.trimmed().isEmpty()) {
        m_sRoleOnFocus = text;
        setButtons(kNewEntry); // the grid stays on: a role alone picks no row
    }
}

// A picked item is checked at once, where typed text waits for the save. If no entry had begun,
// the pick begins one.
void frmCustomScore::instrumentClick() {
    clearStatus();
    if (m_iQuiet > 0)
        return;
    const QString text = cmbInstruments->text();
    CheckInstrument(text);
    if (!text.trimmed().isEmpty() && m_sInstrumentOnFocus.trimmed().isEmpty() &&
        m_sRoleOnFocus.trimmed().isEmpty()) {
        m_sInstrumentOnFocus = text;
        // Lowered for this one call, so the reset keeps the picked text, and raised again at once
        // because later resets must empty the boxes.
        m_bClearOnReset = 0;
        ResetScoreEntry();
        m_bClearOnReset = -1;
    }
}

void frmCustomScore::roleClick() {
    clearStatus();
    if (m_iQuiet > 0)
        return;
    const QString text = cmbRoles->text();
    if (!text.trimmed().isEmpty() && m_sInstrumentOnFocus.trimmed().isEmpty() &&
        m_sRoleOnFocus.trimmed().isEmpty()) {
        m_sRoleOnFocus = text;
        m_bClearOnReset = 0;
        ResetScoreEntry();
        m_bClearOnReset = -1;
    }
}

// Offers to add an unlisted instrument. It returns nothing: a blank or known name, a No and a
// failure all just end it, and the caller carries on.
void frmCustomScore::CheckInstrument(const QString& name) {
    try {
        if (name.trimmed().isEmpty() || InstrumentExists(name))
            return;
        beep();
        if (ShowMessage(QStringLiteral("No matching Instrument. Add ") + name +
                            QStringLiteral(" to Instruments Table?"),
                        vbYesNo, vbQuestion, QStringLiteral("Varneth")) != vbYes)
            return;
        m_bInstrumentTyped = 0;
        AddInstrument(name); // the row, InstrumentNames and the instruments stamp
        // The box's text is kept and put back around the list change. Done quietly, so
        // instrumentChange doesn't mark the instrument as typed again and cause a second question.
        ++m_iQuiet;
        const QString kept = cmbInstruments->text();
        cmbInstruments->addItem(name);
        cmbInstruments->setText(kept);
        --m_iQuiet;
        beep();
        status(QStringLiteral("Instrument added"));
    } catch (const std::exception& e) {
        ShowErrorBox(e);
    }
}

// ---- writing --------------------------------------------------------------------------------

bool frmCustomScore::writeEntry(bool update) {
    // The trimmed texts are what gets checked and stored, so a box holding only spaces counts as
    // blank. Setting them quietly keeps the trim from passing as typing.
    ++m_iQuiet;
    cmbInstruments->setText(cmbInstruments->text().trimmed());
    cmbRoles->setText(cmbRoles->text().trimmed());
    --m_iQuiet;
    const QString instrument = cmbInstruments->text();
    const QString role = cmbRoles->text();
    if (instrument.isEmpty()) {
        stopBox(update ? QStringLiteral("Instruments cannot be blank!")
                       : QStringLiteral("Instrument cannot be blank!"));
        cmbInstruments->setFocus();
        return false;
    }
    if (role.isEmpty()) {
        stopBox(QStringLiteral("Role cannot be blank!"));
        cmbRoles->setFocus();
        return false;
    }
    // Set by instrumentChange for any non-blank text and cleared when a row is loaded, so a row
    // whose role alone changes brings no question about its instrument.
    if (m_bInstrumentTyped) {
        // Whatever the answer, the row is written with the instrument as typed.
        CheckInstrument(instrument);
        m_bInstrumentTyped = 0;
    }
    try {
        if (update)
            UpdateWorkScoreRow(txtComposer->text(), txtTitle->text(), m_sSavedInstrument,
                               m_sSavedRole, instrument, role);
        else
            AddWorkScoreRow(txtComposer->text(), txtTitle->text(), instrument, role);
    } catch (const std::exception& e) {
        beep();
        // The work already has this instrument and role together. The focus goes back to the
        // instrument, and the entry state stays, so a second save tries the same kind of write.
        if (ErrorNumberOf(e) == vdb::ErrDuplicateKey) {
            stopBox(QStringLiteral("Duplicate key for Score record: Save not allowed. ") + g_sLF +
                    QStringLiteral("Change Instrument or Role or cancel."));
            cmbInstruments->setFocus();
        } else {
            ShowErrorBox(e);
        }
        return false;
    }
    // The row is already stored here, so a failed refresh is shown but doesn't turn the result
    // into a failure.
    try {
        grdInstrRole->refresh();
    } catch (const std::exception& e) {
        ShowErrorBox(e);
    }
    beep();
    status(update ? QStringLiteral("Changes saved") : QStringLiteral("Record Saved"));
    return true;
}

bool frmCustomScore::AddScoreEntry() {
    return writeEntry(false);
}

bool frmCustomScore::UpdateScoreEntry() {
    return writeEntry(true);
}

// Only a loaded row is rewritten; any other state adds.
bool frmCustomScore::saveEntry() {
    return m_iEntryState == kEditEntry ? UpdateScoreEntry() : AddScoreEntry();
}

void frmCustomScore::onSave() {
    platform::BusyPointer busy;
    clearStatus();
    // For a new entry the saved pair is blank, so two empty boxes end here with "No changes to
    // save" and never reach the blank checks in writeEntry.
    if (vdb::textEquals(cmbInstruments->text(), m_sSavedInstrument) &&
        vdb::textEquals(cmbRoles->text(), m_sSavedRole)) {
        beep();
        status(QStringLiteral("No changes to save"));
        return;
    }
    // The stamp and the reset follow only a stored row; after a refusal the typed texts remain.
    if (saveEntry()) {
        TableChangeStamps.WorkScore = StampNow();
        ResetScoreEntry();
    }
}

// Deletes by the grid's current row, not by the boxes, so texts changed since loading have no
// effect on which row goes.
void frmCustomScore::onDelete() {
    clearStatus();
    try {
        DeleteWorkScoreRow(txtComposer->text(), txtTitle->text(), grdInstrRole->text(0),
                           grdInstrRole->text(1));
    } catch (const std::exception& e) {
        ShowErrorBox(e);
        return;
    }
    TableChangeStamps.WorkScore = StampNow();
    status(QStringLiteral("Instrument deleted"));
    beep();
    // The entry is emptied before the grid is read again, so the boxes no longer hold the deleted
    // row even if the refresh fails.
    ResetScoreEntry();
    try {
        grdInstrRole->refresh();
    } catch (const std::exception& e) {
        ShowErrorBox(e);
    }
}

// Drops the entry without asking and removes the highlight, so no row looks picked while the state
// is a new entry.
void frmCustomScore::onCancel() {
    beep();
    ResetScoreEntry();
    grdInstrRole->setEnabled(true);
    grdInstrRole->clearSelection();
}

// For a new entry any non-blank box counts. For a loaded row the boxes must differ from its saved
// pair, so opening a row and closing at once leaves nothing pending.
bool frmCustomScore::entryPending() const {
    if (m_iEntryState == kNewEntry)
        return !cmbInstruments->text().trimmed().isEmpty() || !cmbRoles->text().trimmed().isEmpty();
    return !vdb::textEquals(cmbInstruments->text(), m_sSavedInstrument) ||
           !vdb::textEquals(cmbRoles->text(), m_sSavedRole);
}

void frmCustomScore::onClose() {
    const bool mayClose = AskSaveBeforeClose(
        entryPending(), QStringLiteral("Do you want to save changes to current record?"), [this] {
            // A refused or failed save answers false, and no stamp is set. The entry isn't reset
            // after a good save, unlike in onSave.
            if (!saveEntry())
                return false;
            TableChangeStamps.WorkScore = StampNow();
            return true;
        });
    if (mayClose)
        unload();
}
