/*
 * Edits record labels one row at a time: the grid lists the Labels table, and New or Edit moves
 * the work to two text boxes while the grid is disabled. The editor state (Browse, New or Edit)
 * decides which save runs and whether closing asks first. Both saves pass through finishLabelSave,
 * which reports the outcome and reloads the grid; after a success labelSaved returns to Browse.
 * The texts kept by onEdit identify the old row and are the base for spotting changes. On
 * activation the grid is reloaded if the Labels change stamp is newer than the window's own.
 */
#include "reference/frmLabels.h"

#include "core/EditorStates.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>

#include "core/CatalogueTables.h"
#include "core/ErrorBox.h"
#include "core/PasteRules.h"
#include "platform/Shell.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Label.h"
#include "reference/LabelCascades.h"
#include "reference/ListEditorForm.h"
#include "reference/ListEditors.h"

namespace {

const QString kEditCaption = QStringLiteral("Edit area - Label / Record company");
// Shares of the label and record company columns, applied again after each bind. They add up to
// 0.95, not 1.
const QList<double> kColumnShares{0.55, 0.40};
const QString kNewCaption = QStringLiteral("New Label / Record company");

void ClearStatus() {
    platform::shell().setStatusText(QString());
}

} // namespace

frmLabels::frmLabels(QWidget* parent) : ui::MdiForm(parent) {
    setObjectName(QStringLiteral("frmLabels"));
    setCaption(QStringLiteral("Labels"));

    Frame3D2 = new ui::Frame(kEditCaption, this);
    Frame3D2->setObjectName(QStringLiteral("Frame3D2"));
    txtLabel = new ui::TextBox(Frame3D2);
    txtLabel->setObjectName(QStringLiteral("txtLabel"));
    txtRecordCo = new ui::TextBox(Frame3D2);
    txtRecordCo->setObjectName(QStringLiteral("txtRecordCo"));
    auto* labelCaption = new ui::Label(QStringLiteral("&Label:"), Frame3D2);
    labelCaption->setBuddy(txtLabel);
    auto* recordCoCaption = new ui::Label(QStringLiteral("&Record company:"), Frame3D2);
    recordCoCaption->setBuddy(txtRecordCo);
    auto* frameLayout = new QGridLayout(Frame3D2);
    frameLayout->addWidget(labelCaption, 0, 0);
    frameLayout->addWidget(txtLabel, 0, 1);
    frameLayout->addWidget(recordCoCaption, 1, 0);
    frameLayout->addWidget(txtRecordCo, 1, 1);

    grdLabelRecCo = new ui::DataGrid(this);
    grdLabelRecCo->setObjectName(QStringLiteral("grdLabelRecCo"));
    KeepColumnShares(grdLabelRecCo, kColumnShares);

    auto makeButton = [this](const QString& caption, const char* name) {
        return MakeEditorButton(this, caption, name);
    };
    btnNew = makeButton(QStringLiteral("&New"), "btnNew");
    btnEdit = makeButton(QStringLiteral("&Edit"), "btnEdit");
    btnSave = makeButton(QStringLiteral("&Save"), "btnSave");
    btnDelete = makeButton(QStringLiteral("&Delete"), "btnDelete");
    btnCancel = makeButton(QStringLiteral("&Cancel"), "btnCancel");
    btnClose = makeButton(QStringLiteral("Cl&ose"), "btnClose");
    btnNew->setDefaultButton(true);
    // Matches Browse before formLoad has run: with no row loaded, only New and Close can be used.
    for (ui::CommandButton* b : {btnEdit, btnSave, btnDelete, btnCancel})
        b->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    for (ui::CommandButton* b : {btnNew, btnEdit, btnSave, btnDelete, btnCancel, btnClose})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame3D2);
    layout->addWidget(grdLabelRecCo, 1);
    layout->addLayout(buttons);

    connect(btnNew, &QPushButton::clicked, this, &frmLabels::onNew);
    connect(btnEdit, &QPushButton::clicked, this, &frmLabels::onEdit);
    connect(btnSave, &QPushButton::clicked, this, &frmLabels::onSave);
    connect(btnDelete, &QPushButton::clicked, this, &frmLabels::DeleteLabel);
    connect(btnCancel, &QPushButton::clicked, this, &frmLabels::onCancel);
    connect(btnClose, &QPushButton::clicked, this, [this] { unload(ui::vbFormControlMenu); });
    connect(txtLabel, &ui::TextBox::keyPress, this, [this](int& keyAscii) {
        onBoxKeyPress(txtLabel, QStringLiteral("LabelName"), keyAscii);
    });
    connect(txtRecordCo, &ui::TextBox::keyPress, this, [this](int& keyAscii) {
        onBoxKeyPress(txtRecordCo, QStringLiteral("RecordCo"), keyAscii);
    });
    // The field size is looked up when the rule asks for it, not here, so building the window does
    // not depend on g_tblLabels being open.
    txtLabel->setPasteRule(TextPasteRule(
        kNameRefusedCharacters, [] { return g_tblLabels.fieldSize(QStringLiteral("LabelName")); }));
    txtRecordCo->setPasteRule(TextPasteRule(
        kNameRefusedCharacters, [] { return g_tblLabels.fieldSize(QStringLiteral("RecordCo")); }));
    connect(grdLabelRecCo, &ui::DataGrid::click, this, [] { ClearStatus(); });
    connect(grdLabelRecCo, &ui::DataGrid::dblClick, this, [this] {
        ClearStatus();
        onEdit();
    });
    connect(grdLabelRecCo, &ui::DataGrid::keyDown, this, [this](int& keyCode, int) {
        // The Delete key works only while the Delete button does, so both obey the same state.
        // Zeroing keyCode keeps the grid from acting on the key as well.
        if (keyCode == ui::vbKeyDelete && btnDelete->isEnabled()) {
            keyCode = 0;
            DeleteLabel();
        }
    });
    connect(grdLabelRecCo, &ui::DataGrid::selChange, this, [this] {
        // In New and Edit the state alone sets the buttons. A save reloads the grid before leaving
        // that state, so a selection change raised by the reload cannot turn Edit or Delete on.
        if (m_iEditorState == EditorState::Browse)
            UpdateLabelButtons();
    });

    setClientSizeTwips(6945, 4185);
}

void frmLabels::setColumnWidths() {
    ApplyColumnShares(grdLabelRecCo, kColumnShares);
}

void frmLabels::BindLabelGrid() {
    // Column order matters: onEdit and DeleteLabel read column 0 as the label, and onEdit reads
    // column 1 as the record company, so the table must keep these two first and in this order.
    grdLabelRecCo->setSource(g_db, QStringLiteral("SELECT * FROM Labels"));
    grdLabelRecCo->setCaption(0, QStringLiteral("Label"));
    grdLabelRecCo->setCaption(1, QStringLiteral("Record company"));
    // Comes last so that the widths go to the columns of the source just set.
    setColumnWidths();
}

void frmLabels::formLoad() {
    ClearStatus();
    // The number from RegisterWindow is kept as the tag, which formUnload hands to
    // MarkWindowClosed, so the tag must not be used for anything else.
    setTag(QString::number(RegisterWindow(QStringLiteral("frmLabels"))));
    platform::BusyPointer busy;
    try {
        BindLabelGrid();
        m_lastRefresh = StampNow();
        SetLabelIdleState();
        PlaceChildOnMainWindow(*this, 0.005);
    } catch (const std::exception& e) {
        ShowErrorBox(e);
    }
}

void frmLabels::formActivate() {
    ClearStatus();
    try {
        // A change stamped after the last refresh binds the grid again; an earlier or equal stamp
        // leaves it alone.
        if (TableChangeStamps.Labels > m_lastRefresh)
            BindLabelGrid();
    } catch (const std::exception& e) {
        ShowErrorBox(e);
    }
    m_lastRefresh = StampNow();
}

// The common way back to Browse after loading, cancelling, saving or deleting. It empties the
// saved texts, so it may run only after SaveLabelChanges has used them to identify the old row.
void frmLabels::SetLabelIdleState() {
    Frame3D2->setCaption(kEditCaption);
    txtLabel->setText(QString());
    txtRecordCo->setText(QString());
    txtLabel->setEnabled(false);
    txtRecordCo->setEnabled(false);
    grdLabelRecCo->setEnabled(true);
    m_sSavedLabel.clear();
    m_sSavedRecordCo.clear();
    setState(EditorState::Browse);
}

void frmLabels::setState(EditorState state) {
    SetEditAreaButtons(StateButtons{btnNew, btnEdit, btnSave, btnCancel, btnDelete, btnClose},
                       state, ButtonIs::Off);
    m_iEditorState = state;
}

void frmLabels::UpdateLabelButtons() {
    const int selected = grdLabelRecCo->selCount();
    // The boxes hold one record, so Edit needs exactly one selected row: with 0 or 2 selected it
    // goes off.
    btnEdit->setEnabled(selected == 1);
    btnDelete->setEnabled(selected >= 1);
}

// The boxes are enabled before setFocus because a disabled widget cannot take the focus. The grid
// is disabled last, once the focus has left it, so the current row cannot be changed by the user
// while the boxes show it.
void frmLabels::setEditingState(EditorState state) {
    txtLabel->setEnabled(true);
    txtRecordCo->setEnabled(true);
    setState(state);
    txtLabel->setFocus();
    grdLabelRecCo->setEnabled(false);
}

void frmLabels::onNew() {
    Frame3D2->setCaption(kNewCaption);
    txtLabel->setText(QString());
    txtRecordCo->setText(QString());
    setEditingState(EditorState::New);
}

void frmLabels::onEdit() {
    ClearStatus();
    // A double-click also ends up here, so an empty grid or one without a current row is turned
    // away before the boxes or the state change.
    if (grdLabelRecCo->rows() == 0 || grdLabelRecCo->row() < 0)
        return;
    Frame3D2->setCaption(kEditCaption);
    txtLabel->setText(grdLabelRecCo->text(0));
    txtRecordCo->setText(grdLabelRecCo->text(1));
    setEditingState(EditorState::Edit);
    // Read back from the boxes, so later comparisons start from exactly what they showed.
    // m_sSavedLabel keeps naming the old row even after the user has typed a new label.
    m_sSavedLabel = txtLabel->text();
    m_sSavedRecordCo = txtRecordCo->text();
}

void frmLabels::onCancel() {
    platform::shell().beep();
    SetLabelIdleState();
    platform::shell().setStatusText(QStringLiteral("Changes cancelled"));
    // SetLabelIdleState takes no account of the grid's selection, so Edit and Delete are worked
    // out again from the rows still selected.
    UpdateLabelButtons();
    grdLabelRecCo->setEnabled(true);
    btnNew->setDefaultButton(true);
}

void frmLabels::onBoxKeyPress(ui::TextBox* box, const QString& field, int& keyAscii) {
    ClearStatus();
    // The length limit is the table's own field size. onCancel is handed over so that leaving the
    // edit from the keyboard ends it just as the Cancel button does.
    FilterNameKey(*box, keyAscii, g_tblLabels.fieldSize(field), [this] { onCancel(); });
}

namespace {

// The window's own words for what a save answered; true when saved.
bool ReportLabelSave(LabelSave result, ui::TextBox* txtLabel, const QString& duplicateStart) {
    platform::Shell& sh = platform::shell();
    switch (result) {
    case LabelSave::Saved:
        return true;
    case LabelSave::Blank:
        sh.messageBox(QStringLiteral("Label cannot be blank!"), vbOKOnly, vbCritical,
                      QStringLiteral("Error!"));
        txtLabel->setFocus();
        return false;
    // Not an error, so there is no message box; the false still keeps the editor in its present
    // state.
    case LabelSave::NoChanges:
        sh.beep();
        sh.setStatusText(QStringLiteral("No changes to save"));
        return false;
    case LabelSave::Duplicate:
        sh.beep();
        sh.messageBox(duplicateStart + g_sLF + QStringLiteral("Change Label Name or cancel."),
                      vbOKOnly, vbCritical, QStringLiteral("Error!"));
        txtLabel->setFocus();
        return false;
    }
    return false;
}

} // namespace

bool frmLabels::finishLabelSave(const std::function<LabelSave()>& save,
                                const QString& duplicateStart, const QString& savedStatus) {
    // Reset first: if the save throws, ConfirmSaveLabel must not find a NoChanges left by an
    // earlier attempt and let the window close.
    m_lastResult = LabelSave::Blank;
    try {
        m_lastResult = save();
        if (!ReportLabelSave(m_lastResult, txtLabel, duplicateStart))
            return false;
        BindLabelGrid();
    } catch (const std::exception& e) {
        platform::shell().beep();
        ShowErrorBox(e);
        return false;
    }
    platform::shell().beep();
    platform::shell().setStatusText(savedStatus);
    return true;
}

bool frmLabels::AddLabel() {
    // The leading :: reaches the free function; inside the class the plain name means this method,
    // which takes no arguments.
    return finishLabelSave([this] { return ::AddLabel(txtLabel->text(), txtRecordCo->text()); },
                           QStringLiteral("Duplicate Label Name: Save not allowed. "),
                           QStringLiteral("Label Saved"));
}

bool frmLabels::SaveLabelChanges() {
    return finishLabelSave(
        [this] { return ::SaveLabelChanges(m_sSavedLabel, txtLabel->text(), txtRecordCo->text()); },
        QStringLiteral("Duplicate Label name: Save not allowed. "),
        QStringLiteral("Changes saved"));
}

void frmLabels::onSave() {
    ClearStatus();
    platform::BusyPointer busy;
    try {
        // Read before the save, because after a successful add the table is no longer empty and
        // labelSaved could not tell how it had been.
        const bool handleEmpty = g_tblLabels.bof() && g_tblLabels.eof();
        bool saved = false;
        if (m_iEditorState == EditorState::Edit)
            saved = SaveLabelChanges();
        else if (m_iEditorState == EditorState::New)
            saved = AddLabel();
        if (saved) {
            labelSaved(handleEmpty);
        } else {
            // Still editing: Enter must answer Save again, as the state table has it.
            btnSave->setDefaultButton(true);
        }
    } catch (const std::exception& e) {
        // Errors of the save itself are caught in finishLabelSave and come back as false. This
        // handles those raised around it, turning Save, Delete and New off and leaving Cancel as
        // the way out.
        platform::shell().beep();
        ShowErrorBox(e);
        btnCancel->setEnabled(true);
        btnSave->setEnabled(false);
        btnDelete->setEnabled(false);
        btnNew->setEnabled(false);
    }
}

void frmLabels::DeleteLabel() {
    platform::Shell& sh = platform::shell();
    if (grdLabelRecCo->row() >= 0) {
        const QString label = grdLabelRecCo->text(0);
        try {
            // Counted first because the question is built from the number; if counting throws,
            // nothing is asked and nothing is deleted.
            const int count = CountLabelRecordings(label);
            g_iAnswer = int16_t(sh.messageBox(LabelDeleteQuestion(label, count), vbYesNo,
                                              vbQuestion, QStringLiteral("Careful!")));
            if (g_iAnswer == vbYes) {
                ::DeleteLabel(label);
                m_lastRefresh = StampNow();
            }
        } catch (const std::exception& e) {
            ShowErrorBox(e);
        }
    }
    // Runs whatever the answer or outcome, so a declined or failed delete also ends in Browse with
    // a newly read grid.
    SetLabelIdleState();
    try {
        BindLabelGrid();
    } catch (const std::exception& e) {
        ShowErrorBox(e);
    }
}

bool frmLabels::ConfirmSaveLabel() {
    // New asks as soon as either box holds a character, even a blank. Edit trims the label first:
    // with "Alpha" saved, " Alpha " is no change but "Alpha2" is.
    const bool pending = (m_iEditorState == EditorState::New &&
                          (!txtLabel->text().isEmpty() || !txtRecordCo->text().isEmpty())) ||
                         (m_iEditorState == EditorState::Edit &&
                          (txtLabel->text().trimmed() != m_sSavedLabel ||
                           !vdb::textEquals(txtRecordCo->text(), m_sSavedRecordCo)));
    return AskSaveBeforeClose(
        pending, QStringLiteral("Do you want to save changes to current record?"), [this] {
            // A save that is refused or fails keeps the window open with what was typed.
            const bool handleEmpty = g_tblLabels.bof() && g_tblLabels.eof();
            const bool adding = m_iEditorState == EditorState::New;
            if (adding ? AddLabel() : SaveLabelChanges()) {
                // Saved as the Save button saves: a close called off after this answer
                // must not find the saved label still pending, to be added a second time.
                labelSaved(handleEmpty);
                return true;
            }
            // Only blanks around an unchanged text: nothing is lost by closing.
            return !adding && m_lastResult == LabelSave::NoChanges;
        });
}

void frmLabels::labelSaved(bool handleWasEmpty) {
    // Moves the window's stamp past its own save, so formActivate need not reload a grid that
    // finishLabelSave has just bound.
    m_lastRefresh = StampNow();
    SetLabelIdleState();
    if (handleWasEmpty)
        g_tblLabels.moveLast();
    btnNew->setDefaultButton(true);
}

void frmLabels::queryUnload(int& cancel, int) {
    if (!ConfirmSaveLabel())
        RefuseUnload(cancel);
}

void frmLabels::formUnload(int&) {
    MarkWindowClosed(tag());
}
