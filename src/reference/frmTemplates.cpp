/*
 * Shows the instrument and role rows of one genre in a grid and lets the user add, change or
 * delete them. m_iState steers the window: Browse walks the genres, the first text in empty
 * instrument and role boxes starts Adding, a click on a grid row starts Edit, and ResetScoreEditor
 * leads back to Browse. m_sShownGenre names the genre whose rows the grid holds; updates and
 * deletes use it as their key, because the genre box may hold other text. Code that fills the
 * boxes itself raises m_iQuiet, which the change and click handlers test before acting.
 */
#include "reference/frmTemplates.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>
#include <array>

#include "core/CatalogueTables.h"
#include "core/ComboSearch.h"
#include "core/ErrorBox.h"
#include "core/NameBoxKeys.h"
#include "core/NameCaches.h"
#include "core/PasteRules.h"
#include "platform/Shell.h"
#include "platform/ui/Frame.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Label.h"
#include "reference/ListEditorForm.h"
#include "reference/ListEditors.h"

namespace {

void ClearStatus() {
    platform::shell().setStatusText(QString());
}
void Status(const QString& text) {
    platform::shell().setStatusText(text);
}
void Beep() {
    platform::shell().beep();
}
bool Blank(const QString& text) {
    return text.trimmed().isEmpty();
}

// Runs f with the window's own text changes kept from the change handlers.
template <typename F> void Quietly(int& quiet, F&& f) {
    // A counter rather than a flag, because calls nest: ResetScoreEditor moves the focus at depth
    // 1, the genre box may then lose focus and CheckTemplateGenre sets text at depth 2. Leaving
    // the inner call must bring back 1, not 0.
    ++quiet;
    try {
        f();
    } catch (...) {
        // Without this step an exception would leave the counter above zero, and the change and
        // click handlers would ignore the user from then on.
        --quiet;
        throw;
    }
    --quiet;
}

} // namespace

// ---- type-ahead ---------------------------------------------------------------------

// ---- the window ---------------------------------------------------------------------

frmTemplates::frmTemplates(QWidget* parent) : ui::MdiForm(parent) {
    setObjectName(QStringLiteral("frmTemplates"));
    setCaption(QStringLiteral("Composition Genre Standard Scores"));

    cmbGenres = new ui::ComboBox(this, ui::ComboBox::DropDownCombo, true);
    cmbGenres->setObjectName(QStringLiteral("cmbGenres"));
    auto* genreCaption = new ui::Label(QStringLiteral("Genre:"), this);
    genreCaption->setBuddy(cmbGenres);

    auto* rowFrame = new ui::Frame(QString(), this);
    cmbInstruments = new ui::ComboBox(rowFrame, ui::ComboBox::DropDownCombo, true);
    cmbInstruments->setObjectName(QStringLiteral("cmbInstruments"));
    cmbRoles = new ui::ComboBox(rowFrame, ui::ComboBox::DropDownCombo, true);
    cmbRoles->setObjectName(QStringLiteral("cmbRoles"));
    auto* rowLayout = new QGridLayout(rowFrame);
    rowLayout->addWidget(new ui::Label(QStringLiteral("Instrument:"), rowFrame), 0, 0);
    rowLayout->addWidget(cmbInstruments, 1, 0);
    rowLayout->addWidget(new ui::Label(QStringLiteral("Role:"), rowFrame), 0, 1);
    rowLayout->addWidget(cmbRoles, 1, 1);
    rowLayout->setColumnStretch(0, 1);
    rowLayout->setColumnStretch(1, 1);

    auto* gridFrame = new ui::Frame(QString(), this);
    grdInstrRole = new ui::DataGrid(gridFrame);
    grdInstrRole->setObjectName(QStringLiteral("grdInstrRole"));
    // The shares add up to 0.95, so the two columns do not claim the full width. setColumnWidths
    // applies the same pair again after each load of the grid; change both places together.
    KeepColumnShares(grdInstrRole, {0.55, 0.4});
    QStyle* st = QApplication::style();
    auto makeArrow = [&](const char* name, QStyle::StandardPixmap pixmap) {
        auto* b = new ui::PictureButton(QString(), st->standardIcon(pixmap), gridFrame);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        return b;
    };
    btnFirst = makeArrow("btnFirst", QStyle::SP_MediaSkipBackward);
    btnPrev = makeArrow("btnPrev", QStyle::SP_MediaSeekBackward);
    btnNext = makeArrow("btnNext", QStyle::SP_MediaSeekForward);
    btnLast = makeArrow("btnLast", QStyle::SP_MediaSkipForward);
    auto* arrows = new QHBoxLayout;
    arrows->addStretch(1);
    for (ui::PictureButton* b : {btnFirst, btnPrev, btnNext, btnLast})
        arrows->addWidget(b);
    arrows->addStretch(1);
    auto* gridLayout = new QVBoxLayout(gridFrame);
    gridLayout->addWidget(grdInstrRole, 1);
    gridLayout->addLayout(arrows);

    auto makeButton = [this](const QString& caption, const char* name) {
        return MakeEditorButton(this, caption, name);
    };
    btnSave = makeButton(QStringLiteral("&Save"), "btnSave");
    btnDelete = makeButton(QStringLiteral("&Delete"), "btnDelete");
    btnCancel = makeButton(QStringLiteral("&Cancel"), "btnCancel");
    btnClose = makeButton(QStringLiteral("Cl&ose"), "btnClose");

    auto* top = new QHBoxLayout;
    top->addWidget(genreCaption);
    top->addWidget(cmbGenres, 1);
    auto* buttons = new QVBoxLayout;
    for (ui::CommandButton* b : {btnSave, btnDelete, btnCancel, btnClose})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto* left = new QVBoxLayout;
    left->addLayout(top);
    left->addWidget(rowFrame);
    left->addWidget(gridFrame, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    // The handlers are connected once all the widgets exist, because they reach across the window:
    // a change in the genre box, for instance, reads the instrument box through refuseGenreChange.
    wireGenreBox();
    wireInstrumentBox();
    wireRoleBox();
    connect(btnFirst, &QToolButton::clicked, this, [this] { onFirstLast(false); });
    connect(btnLast, &QToolButton::clicked, this, [this] { onFirstLast(true); });
    connect(btnPrev, &QToolButton::clicked, this, [this] { onPrevNext(false); });
    connect(btnNext, &QToolButton::clicked, this, [this] { onPrevNext(true); });
    // The click signal is handled without a position, so the last mouse point is kept here for
    // onGridClick to find out what was hit.
    connect(grdInstrRole, &ui::DataGrid::mouseMove, this,
            [this](int, int, int x, int y) { m_lastMouse = QPoint(x, y); });
    connect(grdInstrRole, &ui::DataGrid::mouseUp, this,
            [this](int, int, int x, int y) { m_lastMouse = QPoint(x, y); });
    connect(grdInstrRole, &ui::DataGrid::click, this, &frmTemplates::onGridClick);
    connect(grdInstrRole, &ui::DataGrid::dblClick, this, [this] {
        ClearStatus();
        onGridClick();
    });
    // Delete follows the selection in Browse only. In the other states setState decides about the
    // button, and a selection change must not override that.
    connect(grdInstrRole, &ui::DataGrid::selChange, this, [this] {
        if (m_iState == EditorState::Browse)
            btnDelete->setEnabled(grdInstrRole->selCount() >= 1);
    });
    connect(btnSave, &QPushButton::clicked, this, &frmTemplates::onSave);
    connect(btnDelete, &QPushButton::clicked, this, &frmTemplates::onDelete);
    connect(btnCancel, &QPushButton::clicked, this, &frmTemplates::onCancel);
    connect(btnClose, &QPushButton::clicked, this, [this] { unload(ui::vbFormControlMenu); });

    // A twip is 1/1440 inch, so at 96 dots per inch 15 twips make a pixel and the client area is
    // 480 by 333 pixels.
    setClientSizeTwips(7200, 4995);
}

// Refills the list without losing what the user has typed: clearing the box may take its text
// along, so the text is saved first and put back before the names are added. It all runs quietly,
// so a refill neither starts a row nor marks a name for checking.
void frmTemplates::fillNameCombo(ui::ComboBox& box, const QStringList& names) {
    Quietly(m_iQuiet, [&] {
        const QString kept = box.text();
        box.clear();
        box.setText(kept);
        for (const QString& name : names)
            box.addItem(name);
    });
}

// Stops at the smaller of the count and the list size, so a count larger than the list cannot read
// past its end. It appends without clearing, so a second call would list the roles twice.
void frmTemplates::FillRoleCombo() {
    for (int i = 0; i < g_iRoleCount && i < RoleList.size(); ++i)
        cmbRoles->addItem(RoleList.at(i));
}

// Registers the window, fills the three lists and starts in Browse. A failure while filling is
// shown in an error box, and the steps after the try still run, so loading mode ends and the busy
// pointer is switched off either way.
void frmTemplates::formLoad() {
    ClearStatus();
    setTag(QString::number(RegisterWindow(QStringLiteral("frmTemplates"))));
    // While this is set, the change handlers of the genre and instrument boxes mark no name for
    // checking, so loading cannot lead to a question about adding one.
    m_bLoading = true;
    try {
        fillNameCombo(*cmbGenres, NamesForFill(GenreNames));
        fillNameCombo(*cmbInstruments, NamesForFill(InstrumentNames));
        FillRoleCombo();
        Quietly(m_iQuiet, [this] { cmbRoles->setListIndex(-1); });
        PlaceChildOnMainWindow(*this, 0.02);
        ResetScoreEditor();
    } catch (const std::exception& e) {
        ShowErrorBox(e);
    }
    m_bLoading = false;
    // Taken after the lists are filled. formActivate refills a list only when its table carries a
    // later stamp than this.
    m_lastRefresh = StampNow();
    cmbGenres->setFocus();
    platform::shell().setBusy(false);
}

// Brings the lists up to date when another window has changed genres or instruments since
// m_lastRefresh. The two tables are tested separately, so a change to one leaves the other list
// alone.
void frmTemplates::formActivate() {
    ClearStatus();
    try {
        if (TableChangeStamps.Genres > m_lastRefresh) {
            const QString kept = cmbGenres->text();
            fillNameCombo(*cmbGenres, NamesForFill(GenreNames));
            // A genre that has been renamed or removed elsewhere is no longer found in the fresh
            // list. The box is then emptied, and the grid is loaded for the empty name instead of
            // keeping rows of a vanished genre.
            const bool listed = FindInSortedCombo(*cmbGenres, kept, SEARCH_EXACT) >= 0;
            Quietly(m_iQuiet, [&] { cmbGenres->setText(listed ? kept : QString()); });
            ShowStandardScore();
        }
        if (TableChangeStamps.Instruments > m_lastRefresh) {
            const QString kept = cmbInstruments->text();
            fillNameCombo(*cmbInstruments, NamesForFill(InstrumentNames));
            if (!Blank(kept))
                CheckTemplateInstrument(kept);
            // The check above may have added the name to the list, so the user's text is set once
            // more to be sure it is what the box shows.
            Quietly(m_iQuiet, [&] { cmbInstruments->setText(kept); });
        }
    } catch (const std::exception& e) {
        ShowErrorBox(e);
    }
    m_lastRefresh = StampNow();
}

void frmTemplates::formMouseMove(int, int, int, int) {
    ClearStatus();
}

void frmTemplates::setColumnWidths() {
    ApplyColumnShares(grdInstrRole, {0.55, 0.4});
}

void frmTemplates::setNavigation(bool on) {
    for (ui::PictureButton* b : {btnFirst, btnPrev, btnNext, btnLast})
        b->setEnabled(on);
}

// Loads the grid for the text now in the genre box. Callers must therefore set the box first, as
// onFirstLast and CheckTemplateGenre do.
void frmTemplates::ShowStandardScore() {
    const QString genre = cmbGenres->text();
    grdInstrRole->setSource(g_db, StandardScoreQuery(), {genre});
    // Recorded after the query has been set, so if that throws, the name still tells which genre
    // was loaded last.
    m_sShownGenre = genre;
    // Captions are set only when both columns are there, since a source that yields fewer has no
    // column 1 to name.
    if (grdInstrRole->cols() >= 2) {
        grdInstrRole->setCaption(0, QStringLiteral("Instrument"));
        grdInstrRole->setCaption(1, QStringLiteral("Role"));
    }
    setColumnWidths();
}

// Changes the buttons and arrows only. m_iState is not touched, so the caller has to set it as
// well, as BeginScoreRow and EditScoreRow do.
void frmTemplates::setState(EditorState state) {
    SetScoreRowButtons(StateButtons{nullptr, nullptr, btnSave, btnCancel, btnDelete, btnClose},
                       state);
    setNavigation(state == EditorState::Browse);
}

// Ends any adding or editing and empties the two boxes. The on-entry texts must end up blank,
// because newRowTest starts a row only when both are. The old texts must be blank too, because
// onSave compares the boxes with them while adding.
void frmTemplates::ResetScoreEditor() {
    cmbGenres->setEnabled(true);
    setState(EditorState::Browse);
    grdInstrRole->setEnabled(true);
    Quietly(m_iQuiet, [this] {
        cmbInstruments->setText(QString());
        cmbRoles->setText(QString());
    });
    m_sOldInstrument.clear();
    m_sOldRole.clear();
    m_sInstrOnEntry.clear();
    m_sRoleOnEntry.clear();
    m_iState = EditorState::Browse;
    // Moving the focus here must not wipe the outcome the caller has just reported.
    Quietly(m_iQuiet, [this] { cmbInstruments->setFocus(); });
}

// The grid is disabled for as long as the row is being typed, because a click on it would load
// another row into the boxes or reset them.
void frmTemplates::BeginScoreRow() {
    setState(EditorState::Adding);
    grdInstrRole->setEnabled(false);
    m_iState = EditorState::Adding;
}

void frmTemplates::EditScoreRow() {
    ClearStatus();
    // An empty grid or one without a current row has nothing to copy, so the window stays in the
    // state it was in.
    if (grdInstrRole->rows() == 0 || grdInstrRole->row() < 0)
        return;
    Quietly(m_iQuiet, [this] {
        cmbInstruments->setText(grdInstrRole->text(0));
        cmbRoles->setText(grdInstrRole->text(1));
    });
    setState(EditorState::Edit);
    cmbInstruments->setFocus();
    // The row's own texts count as on entry, so that filling the boxes starts no new row.
    m_sInstrOnEntry = cmbInstruments->text();
    m_sRoleOnEntry = cmbRoles->text();
    grdInstrRole->setEnabled(false);
    m_iState = EditorState::Edit;
    // These two, together with m_sShownGenre, are the key by which UpdateStandardScoreRow finds
    // the row, whatever is typed afterwards. They are also what onSave and ConfirmSaveScoreRow
    // compare with to detect a change.
    m_sOldInstrument = cmbInstruments->text();
    m_sOldRole = cmbRoles->text();
}

// ---- the genre box ------------------------------------------------------------------

void frmTemplates::nameKeyPress(ui::ComboBox& box, ComboTypeAhead& typeAhead,
                                const QString& onEntry, int definedSize, int& keyAscii) {
    // The field's defined size goes along as the limit for the name, and text that the key
    // handling sets comes back through the callback, so it does not look like typing to the change
    // handlers.
    NameBoxKeyPress(box, typeAhead, NameBoxRule{definedSize}, keyAscii, onEntry,
                    [&](const QString& t) { Quietly(m_iQuiet, [&] { box.setText(t); }); });
}

bool frmTemplates::refuseGenreChange() {
    // A row being edited belongs to the genre shown: another genre's grid under it would let
    // Save rewrite, or Delete remove, a row of that other genre, even with the instrument
    // box emptied. A new row may still be given its genre while no instrument is typed.
    if (m_iState == EditorState::Browse ||
        (m_iState == EditorState::Adding && Blank(cmbInstruments->text())))
        return false;
    // Reached in Edit, or in Adding once an instrument is typed. With "Violin" in the instrument
    // box, a new genre is put back to m_sShownGenre; with only a role typed, the function has
    // already returned false and the genre may change. Callers must stop when this returns true.
    Beep();
    Quietly(m_iQuiet, [this] { cmbGenres->setText(m_sShownGenre); });
    Status(QStringLiteral("Cannot change genre while editing instrument"));
    return true;
}

void frmTemplates::wireGenreBox() {
    connect(cmbGenres, &ui::ComboBox::gotFocus, this,
            [this] { m_sGenreOnEntry = cmbGenres->text(); });
    // Delete drops a waiting check. If text remains after the deletion, the change handler sets
    // the flag again.
    connect(cmbGenres, &ui::ComboBox::keyDown, this, [this](int& keyCode, int) {
        m_genreTypeAhead.keyDown(*cmbGenres);
        if (keyCode == ui::vbKeyDelete)
            m_bGenreCheckPending = false;
    });
    connect(cmbGenres, &ui::ComboBox::keyPress, this, [this](int& keyAscii) {
        ClearStatus();
        // Outside Browse a key is swallowed by setting its code to 0. Escape is let through to the
        // common key handling.
        if (keyAscii != ui::vbKeyEscape && m_iState != EditorState::Browse) {
            keyAscii = 0;
            Beep();
            return;
        }
        nameKeyPress(*cmbGenres, m_genreTypeAhead, m_sGenreOnEntry,
                     g_tblGenres.fieldSize(QStringLiteral("Genre")), keyAscii);
    });
    // Pasting bypasses the key handler, so the rule repeats its limits: refused characters, the
    // size of the field, and Browse only.
    cmbGenres->setPasteRule(TextPasteRule(
        kNameRefusedCharacters, [] { return g_tblGenres.fieldSize(QStringLiteral("Genre")); },
        [this] { return m_iState == EditorState::Browse; }));
    connect(cmbGenres, &ui::ComboBox::change, this, [this] {
        if (m_iQuiet > 0 || refuseGenreChange())
            return;
        if (!m_bLoading && !cmbGenres->text().isEmpty())
            m_bGenreCheckPending = true;
        // The type-ahead may complete the text in the box, which would raise this same handler
        // again, hence the quiet call.
        Quietly(m_iQuiet, [this] { m_genreTypeAhead.change(*cmbGenres); });
    });
    connect(cmbGenres, &ui::ComboBox::click, this, &frmTemplates::onGenreClick);
    connect(cmbGenres, &ui::ComboBox::lostFocus, this, [this] {
        if (m_bGenreCheckPending)
            CheckTemplateGenre();
    });
}

void frmTemplates::onGenreClick() {
    ClearStatus();
    if (m_iQuiet > 0 || refuseGenreChange())
        return;
    // The pick is shown at once, but the name is still checked against the table when the box
    // loses the focus, since the list may be older than the table.
    m_bGenreCheckPending = true;
    try {
        ShowStandardScore();
    } catch (const std::exception& e) {
        ShowErrorBox(e);
    }
}

// Runs when the genre box loses the focus with a check pending. A known genre is shown if the
// window is in Browse; an unknown one is either added to the table or taken out of the box again.
void frmTemplates::CheckTemplateGenre() {
    platform::Shell& sh = platform::shell();
    // Cleared first: the focus moves made below must not start a second check.
    m_bGenreCheckPending = false;
    try {
        // Trimmed before the lookup and written back, so that " Sonata " is searched for, added
        // and shown as "Sonata".
        const QString genre = cmbGenres->text().trimmed();
        Quietly(m_iQuiet, [&] { cmbGenres->setText(genre); });
        if (genre.isEmpty())
            return;
        if (!GenreExists(genre)) {
            Beep();
            const int answer = sh.messageBox(QStringLiteral("No matching Genre. Add ") + genre +
                                                 QStringLiteral(" to Genres Table?"),
                                             vbYesNo, vbQuestion, QStringLiteral("Varneth"));
            if (answer == vbYes) {
                AddGenre(genre);
                Quietly(m_iQuiet, [&] { cmbGenres->addItem(genre); });
                Beep();
                Status(QStringLiteral("Genre added"));
                // Stamped after the insert, so that formActivate does not take this window's own
                // addition for a change made elsewhere and refill the list.
                m_lastRefresh = StampNow();
                ShowStandardScore();
            } else {
                Beep();
                Status(QStringLiteral("Invalid Genre"));
                // The refused name must not stay in the box: a row added next would be
                // written under it, a genre the catalogue does not hold, out of the grid's sight.
                Quietly(m_iQuiet, [this] { cmbGenres->setText(m_sShownGenre); });
                ResetScoreEditor();
                cmbGenres->setFocus();
            }
        } else if (m_iState == EditorState::Browse) {
            ShowStandardScore();
            btnSave->setEnabled(false);
            btnCancel->setEnabled(false);
        }
    } catch (const std::exception& e) {
        ShowErrorBox(e);
    }
}

// Reads the first or last genre from the table itself in key order, not from the list, so it does
// not depend on the list being fresh. Any row being typed is dropped, as ResetScoreEditor runs at
// the end whether or not a genre was found.
void frmTemplates::onFirstLast(bool last) {
    m_iState = EditorState::Browse;
    try {
        g_tblGenres.setIndex(QStringLiteral("PrimaryKey"));
        if (g_tblGenres.recordCount() == 0) {
            Beep();
            Status(QStringLiteral("No Genres in database"));
        } else {
            if (last)
                g_tblGenres.moveLast();
            else
                g_tblGenres.moveFirst();
            const QString genre = g_tblGenres.field(QStringLiteral("Genre")).toString();
            Quietly(m_iQuiet, [&] { cmbGenres->setText(genre); });
            ShowStandardScore();
        }
    } catch (const std::exception& e) {
        ShowErrorBox(e);
    }
    ResetScoreEditor();
}

// Steps through the list of the box, not the table. It only moves the list index; showing the rows
// of the new genre is left to the box's click handler.
void frmTemplates::onPrevNext(bool next) {
    const int count = cmbGenres->count();
    int position = cmbGenres->listIndex();
    // Typed text can match an entry without the list index pointing at it, so its position is
    // looked up. Blank text keeps -1, from which Next goes to entry 0 and Previous just beeps.
    if (position < 0 && !Blank(cmbGenres->text()))
        position = FindInSortedCombo(*cmbGenres, cmbGenres->text(), SEARCH_EXACT);
    try {
        if (!next) {
            if (count == 0 || position <= 0) {
                Beep();
                return;
            }
            cmbGenres->setListIndex(position - 1);
        } else {
            // With 5 genres the last position is 4, and 4 > 3 stops the step; from position 3 it
            // goes on to 4.
            if (count == 0 || cmbGenres->listIndex() == count - 1 || position > count - 2) {
                Beep();
                return;
            }
            cmbGenres->setListIndex(position + 1);
        }
    } catch (const vdb::Error& e) {
        // Running off the records counts as reaching an end and is reported as such. Other
        // database errors are passed on to the caller.
        if (e.number() != vdb::ErrNoCurrentRecord)
            throw;
        Beep();
        Status(next ? QStringLiteral("You're at the end")
                    : QStringLiteral("You're at the beginning"));
    }
}

// ---- the instrument and role boxes ----------------------------------------------------

void frmTemplates::newRowTest(ui::ComboBox& box, QString& onEntry) {
    // Starts a new row at the first text typed or picked, if a genre is given and both boxes were
    // blank on entry. Typing "V" stores "V" as the entry text and begins the row; with "Vi" the
    // entry text is no longer blank, so nothing starts again. In Edit the entry texts come from
    // the grid row, which blocks this in the same way.
    if (Blank(box.text()) || Blank(cmbGenres->text()) || !Blank(m_sInstrOnEntry) ||
        !Blank(m_sRoleOnEntry))
        return;
    onEntry = box.text();
    BeginScoreRow();
}

void frmTemplates::wireInstrumentBox() {
    connect(cmbInstruments, &ui::ComboBox::gotFocus, this, [this] {
        // ResetScoreEditor puts the focus here quietly, so that a message such as "Record Saved"
        // stays in the status line.
        if (m_iQuiet == 0)
            ClearStatus();
        m_sInstrOnEntry = cmbInstruments->text();
    });
    connect(cmbInstruments, &ui::ComboBox::keyDown, this,
            [this](int&, int) { m_instrTypeAhead.keyDown(*cmbInstruments); });
    connect(cmbInstruments, &ui::ComboBox::keyPress, this, [this](int& keyAscii) {
        ClearStatus();
        // A row needs a genre to belong to, so without one keys are refused here, and the paste
        // rule below refuses pasting likewise.
        if (Blank(cmbGenres->text())) {
            keyAscii = 0;
            Beep();
            return;
        }
        nameKeyPress(*cmbInstruments, m_instrTypeAhead, m_sInstrOnEntry,
                     g_tblInstruments.fieldSize(QStringLiteral("Name")), keyAscii);
    });
    cmbInstruments->setPasteRule(TextPasteRule(
        kNameRefusedCharacters, [] { return g_tblInstruments.fieldSize(QStringLiteral("Name")); },
        [this] { return !Blank(cmbGenres->text()); }));
    connect(cmbInstruments, &ui::ComboBox::change, this, [this] {
        if (m_iQuiet > 0)
            return;
        if (!m_bLoading && !cmbInstruments->text().isEmpty())
            m_bInstrCheckPending = true;
        Quietly(m_iQuiet, [this] { m_instrTypeAhead.change(*cmbInstruments); });
        newRowTest(*cmbInstruments, m_sInstrOnEntry);
    });
    connect(cmbInstruments, &ui::ComboBox::click, this, [this] {
        ClearStatus();
        if (m_iQuiet > 0)
            return;
        // A pick is checked at once instead of waiting for the focus to leave, and before the new
        // row begins.
        CheckTemplateInstrument(cmbInstruments->text());
        newRowTest(*cmbInstruments, m_sInstrOnEntry);
    });
    connect(cmbInstruments, &ui::ComboBox::lostFocus, this, [this] {
        // The flag is copied and cleared before the check, because its message box can move the
        // focus and bring this handler up again.
        const bool pending = m_bInstrCheckPending;
        m_bInstrCheckPending = false;
        if (!Blank(cmbInstruments->text()) && pending) {
            const QString instrument = cmbInstruments->text().trimmed();
            Quietly(m_iQuiet, [&] { cmbInstruments->setText(instrument); });
            CheckTemplateInstrument(instrument);
        }
    });
}

void frmTemplates::wireRoleBox() {
    connect(cmbRoles, &ui::ComboBox::gotFocus, this, [this] { m_sRoleOnEntry = cmbRoles->text(); });
    connect(cmbRoles, &ui::ComboBox::keyDown, this,
            [this](int&, int) { m_roleTypeAhead.keyDown(*cmbRoles); });
    connect(cmbRoles, &ui::ComboBox::keyPress, this, [this](int& keyAscii) {
        ClearStatus();
        // The length limit comes from the Role field of g_tblWorkScore. Unlike genres and
        // instruments, a role is not looked up, so a text outside the list is accepted.
        nameKeyPress(*cmbRoles, m_roleTypeAhead, m_sRoleOnEntry,
                     g_tblWorkScore.fieldSize(QStringLiteral("Role")), keyAscii);
    });
    cmbRoles->setPasteRule(TextPasteRule(
        kNameRefusedCharacters, [] { return g_tblWorkScore.fieldSize(QStringLiteral("Role")); }));
    connect(cmbRoles, &ui::ComboBox::change, this, [this] {
        if (m_iQuiet > 0)
            return;
        Quietly(m_iQuiet, [this] { m_roleTypeAhead.change(*cmbRoles); });
        newRowTest(*cmbRoles, m_sRoleOnEntry);
    });
    connect(cmbRoles, &ui::ComboBox::click, this, [this] {
        ClearStatus();
        if (m_iQuiet > 0)
            return;
        newRowTest(*cmbRoles, m_sRoleOnEntry);
    });
}

// Offers to add an instrument the table does not know. Blank and known names return without a
// word, and any answer but Yes leaves both the table and the box as they are.
void frmTemplates::CheckTemplateInstrument(const QString& instrument) {
    if (Blank(instrument))
        return;
    try {
        if (InstrumentExists(instrument))
            return;
        Beep();
        const int answer =
            platform::shell().messageBox(QStringLiteral("No matching Instrument. Add ") +
                                             instrument + QStringLiteral(" to Instruments Table?"),
                                         vbYesNo, vbQuestion, QStringLiteral("Varneth"));
        if (answer != vbYes)
            return;
        m_bInstrCheckPending = false;
        AddInstrument(instrument);
        Quietly(m_iQuiet, [&] { cmbInstruments->addItem(instrument); });
        m_lastRefresh = StampNow();
        Beep();
        Status(QStringLiteral("Instrument added"));
    } catch (const std::exception& e) {
        ShowErrorBox(e);
    }
}

// ---- the grid and the buttons ---------------------------------------------------------

void frmTemplates::onGridClick() {
    ClearStatus();
    grdInstrRole->clearSelection();
    // Uses the point stored by the mouse handlers, which must be in the grid's own coordinates.
    const ui::DataGrid::Region region = grdInstrRole->whereIs(m_lastMouse);
    QApplication::processEvents();
    if (region == ui::DataGrid::RegionRow) {
        const int row = grdInstrRole->rowAt(m_lastMouse.x(), m_lastMouse.y());
        if (row >= 0) {
            grdInstrRole->setRow(row);
            grdInstrRole->selectRow(row);
        }
        EditScoreRow();
    } else {
        ResetScoreEditor();
    }
}

namespace {

// The window's words for a save that did not write; true when it did.
bool ReportScoreSave(ScoreSave result, const QString& duplicateText,
                     const std::array<ui::ComboBox*, 3>& boxes) {
    platform::Shell& sh = platform::shell();
    switch (result) {
    case ScoreSave::Saved:
        return true;
    case ScoreSave::BlankGenre:
    case ScoreSave::BlankInstrument:
    case ScoreSave::BlankRole: {
        sh.messageBox(ScoreBlankText(result), vbOKOnly, vbCritical, QStringLiteral("Error!"));
        // The index follows the order in which saveScoreRow passes the boxes: genre 0, instrument
        // 1, role 2. A blank role thus gives 2 and puts the focus in the role box.
        const int which = result == ScoreSave::BlankGenre        ? 0
                          : result == ScoreSave::BlankInstrument ? 1
                                                                 : 2;
        boxes[which]->setFocus();
        return false;
    }
    case ScoreSave::Duplicate:
        Beep();
        sh.messageBox(duplicateText, vbOKOnly, vbCritical, QStringLiteral("Error!"));
        boxes[0]->setFocus();
        return false;
    }
    return false;
}

} // namespace

bool frmTemplates::saveScoreRow(const std::function<ScoreSave()>& save,
                                const QString& duplicateText) {
    try {
        // The write is passed in as a function so that it runs inside this try, and adding and
        // updating share the same reporting. The grid is refreshed only after a successful write.
        if (!ReportScoreSave(save(), duplicateText, {cmbGenres, cmbInstruments, cmbRoles}))
            return false;
        grdInstrRole->refresh();
    } catch (const std::exception& e) {
        Beep();
        ShowErrorBox(e);
        return false;
    }
    Beep();
    return true;
}

bool frmTemplates::AddStandardScoreRow() {
    const bool saved = saveScoreRow(
        [this] {
            // The leading :: calls the free function that writes the row; without it the name
            // would mean this method.
            return ::AddStandardScoreRow(cmbGenres->text(), cmbInstruments->text(),
                                         cmbRoles->text());
        },
        QStringLiteral("Duplicate key for Standard Score record: Save not allowed. ") + g_sLF +
            QStringLiteral("Change Instrument or Role or cancel."));
    if (saved)
        Status(QStringLiteral("Record Saved"));
    return saved;
}

bool frmTemplates::UpdateStandardScoreRow() {
    const bool saved = saveScoreRow(
        [this] {
            // The first three values find the row as it was loaded, the last three are what it
            // becomes. Changing Violin to Viola, for example, searches for Violin and writes
            // Viola.
            return ::UpdateStandardScoreRow(m_sShownGenre, m_sOldInstrument, m_sOldRole,
                                            cmbGenres->text(), cmbInstruments->text(),
                                            cmbRoles->text());
        },
        QStringLiteral("Duplicate key for Standard Score record: Save not allowed. ") + g_sLF +
            QStringLiteral("Change instrument or role so that they ") + g_sLF +
            QStringLiteral("do not match another record."));
    if (saved) {
        Status(QStringLiteral("Changes saved"));
        grdInstrRole->clearSelection();
        ResetScoreEditor();
    }
    return saved;
}

void frmTemplates::onSave() {
    ClearStatus();
    platform::BusyPointer busy;
    // In Adding the old texts are blank, so this catches a row with nothing typed; in Edit it
    // catches a row left as it was. The genre need not be compared, since it cannot be changed
    // during an edit.
    if (vdb::textEquals(cmbInstruments->text(), m_sOldInstrument) &&
        vdb::textEquals(cmbRoles->text(), m_sOldRole)) {
        Beep();
        Status(QStringLiteral("No changes to save"));
        return;
    }
    bool saved = false;
    if (m_iState == EditorState::Edit)
        saved = UpdateStandardScoreRow();
    else if (m_iState == EditorState::Adding)
        saved = AddStandardScoreRow();
    if (saved)
        scoreRowSaved();
}

// Back in Browse, the window has no pending row, so a second Save writes nothing and queryUnload
// lets the window close without asking.
void frmTemplates::scoreRowSaved() {
    m_lastRefresh = StampNow();
    ResetScoreEditor();
}

void frmTemplates::onDelete() {
    try {
        // Both texts are read before the delete and the refresh, while the grid still stands on
        // the row.
        const QString instrument = grdInstrRole->text(0);
        const QString role = grdInstrRole->text(1);
        // The row deleted belongs to the genre the grid shows, whatever the genre box holds.
        DeleteStandardScoreRow(m_sShownGenre, instrument, role);
        m_lastRefresh = StampNow();
        Status(QStringLiteral("Instrument deleted"));
        Beep();
        ResetScoreEditor();
        grdInstrRole->refresh();
    } catch (const std::exception& e) {
        ShowErrorBox(e);
    }
}

void frmTemplates::onCancel() {
    Beep();
    // A new row may have been given another genre before it was cancelled, so the box is set back
    // to match the rows in the grid.
    Quietly(m_iQuiet, [this] { cmbGenres->setText(m_sShownGenre); });
    ResetScoreEditor();
    grdInstrRole->setEnabled(true);
    grdInstrRole->clearSelection();
}

// ---- closing --------------------------------------------------------------------------

bool frmTemplates::ConfirmSaveScoreRow() {
    // A new row counts as unsaved as soon as either box has text, an edited one as soon as either
    // text differs from the loaded one. A row opened by a click and left alone raises no question.
    const bool pending = (m_iState == EditorState::Adding &&
                          (!Blank(cmbInstruments->text()) || !Blank(cmbRoles->text()))) ||
                         (m_iState == EditorState::Edit &&
                          (!vdb::textEquals(cmbInstruments->text(), m_sOldInstrument) ||
                           !vdb::textEquals(cmbRoles->text(), m_sOldRole)));
    return AskSaveBeforeClose(
        pending, QStringLiteral("Do you want to save changes to current record?"), [this] {
            // Returning false when the write fails, for instance on a duplicate, reports that the
            // row is still unsaved, so the user's typing is not lost with the window.
            if (!(m_iState == EditorState::Adding ? AddStandardScoreRow()
                                                  : UpdateStandardScoreRow()))
                return false;
            // Saved as the Save button saves: a close called off after this answer must not
            // find the saved row still pending, to be added a second time.
            scoreRowSaved();
            return true;
        });
}

// In Browse there is nothing to lose and the close goes ahead. Otherwise it is refused unless
// ConfirmSaveScoreRow agrees, whatever the unload mode.
void frmTemplates::queryUnload(int& cancel, int) {
    if (m_iState == EditorState::Browse)
        return;
    if (!ConfirmSaveScoreRow())
        RefuseUnload(cancel);
}

void frmTemplates::formUnload(int&) {
    // The tag holds the number that RegisterWindow gave out in formLoad, so it must not be used
    // for anything else in between.
    MarkWindowClosed(tag());
}
