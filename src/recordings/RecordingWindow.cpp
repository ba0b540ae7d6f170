/*
 * Builds and runs the part of a recording window that the Control Center and the single window
 * share; isSingle() picks between them where they differ. buildLayout makes the controls,
 * connectCommonHandlers then wires them, and ShowRecordingFields fills the tabs from the current
 * Recordings row, using the stored key for the artists, selections and notes. Buttons are driven
 * in two steps: the code sets flags per tab, and EnableButtons or one of the tab methods turns the
 * flags into enabled buttons for the tab in front. On a refresh, table change stamps newer than
 * the last refresh decide which lists are read again.
 */
#include "recordings/RecordingWindow.h"

#include <algorithm>

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidgetItem>
#include <QVBoxLayout>
#include <cmath>

#include "core/CApplication.h"
#include "core/CatalogueTables.h"
#include "core/ErrorBox.h"
#include "core/Messages.h"
#include "core/NameBoxKeys.h"
#include "core/NameCaches.h"
#include "core/NameKeys.h"
#include "core/PasteRules.h"
#include "platform/Shell.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Label.h"
#include "platform/ui/Twips.h"
#include "recordings/RecordingArtistRows.h"
#include "recordings/RecordingHeaderEntry.h"
#include "recordings/RecordingNoteRows.h"

namespace {

// The order of the columns is fixed: the grid code reads artist, instrument, role and Seq by their
// positions 0 to 3.
const QString kArtistsOf =
    QStringLiteral("SELECT ArtistName, Instrument, Role, Seq FROM RecordingArtists WHERE "
                   "Label = ? AND ID = ? ORDER BY Seq");
// The same columns without rows, so the grid keeps its shape when no recording is shown.
const QString kNoArtists =
    QStringLiteral("SELECT ArtistName, Instrument, Role, Seq FROM RecordingArtists WHERE 1 = 2");

// Returns the pointer with its own type, so a control can be made, named and assigned in one
// expression.
template <class W> W* named(W* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
}

ui::CommandButton* button(QWidget* parent, const QString& caption, const char* name) {
    auto* b = named(new ui::CommandButton(caption, parent), name);
    b->setFixedSize(ui::twipsToPixels(1092, 372));
    return b;
}

ui::PictureButton* arrow(QWidget* parent, const QString& caption, const char* name) {
    auto* b = named(new ui::PictureButton(caption, QIcon(), parent), name);
    b->setFixedSize(ui::twipsToPixels(492, 372));
    return b;
}

// The grey boxes show the recording's key and title; nothing is typed into them.
ui::TextBox* greyBox(QWidget* parent, const char* name) {
    auto* b = named(new ui::TextBox(parent), name);
    b->setLocked(true);
    // The colour tells the user at a glance that the box is a copy and not an entry box.
    b->setStyleSheet(QStringLiteral("background-color: #E0E0E0;"));
    // Nothing to type there: Tab passes it by; a click still reaches it for copying.
    b->setFocusPolicy(Qt::ClickFocus);
    return b;
}

ui::Label* captionFor(QWidget* parent, const QString& text, QWidget* buddy) {
    auto* l = new ui::Label(text, parent);
    l->setBuddy(buddy);
    return l;
}

// Asked from the table each time, so the typed title and the pasted one are held to the size the
// column really has.
int notesTitleSize() {
    return g_tblRecordingNotes.fieldSize(QStringLiteral("Title"));
}

} // namespace

// Both heights are in the same unit, and the product is cut to a whole number. With a design
// height of 6000, a main window of 10000 gives 7800, while one of 7000 gives 5460 and the design
// height of 6000 is kept.
int RecordingWindowHeight(int designHeight, int frameHeight) {
    const int t = int(0.78 * frameHeight);
    return t >= designHeight ? t : designHeight;
}

// Only the kind is set here. The controls come with buildLayout, which must run before any method
// that touches them, the destructor included.
RecordingWindow::RecordingWindow(RecordingWindowKind kind, QWidget* parent)
    : ui::MdiForm(parent), m_kind(kind) {}

RecordingWindow::~RecordingWindow() {
    // The outline control outlives the rows it shows (child widgets go last).
    outWorks->setModel(nullptr);
}

void RecordingWindow::clearStatus() {
    platform::shell().setStatusText(QString());
}

void RecordingWindow::beep() {
    platform::shell().beep();
}

void RecordingWindow::status(const QString& text) {
    platform::shell().setStatusText(text);
}

// ---- layout ---------------------------------------------------------------------------

void RecordingWindow::buildLayout(QWidget* labelBox, QWidget* idBox,
                                  const QString& reissueCaption) {
    // The label and ID boxes are made by the caller and moved into the header frame below; the
    // other controls are created here. The tabs are added in the order 0 Recording, 1 Selections,
    // 2 Artists, 3 Notes, and the rest of the class relies on these numbers.
    tabRecordings = named(new ui::IndexTab(this), "tabRecordings");

    // Tab 0: the header.
    Frame3D1 = named(new ui::Frame(QString(), nullptr), "Frame3D1");
    labelBox->setParent(Frame3D1);
    idBox->setParent(Frame3D1);
    txtTitle = named(new ui::TextBox(Frame3D1), "txtTitle");
    cmbMedia = named(new ui::ComboBox(Frame3D1), "cmbMedia");
    txtNumUnits = named(new ui::TextBox(Frame3D1), "txtNumUnits");
    Spin1 = named(new ui::SpinButton(Frame3D1), "Spin1");
    txtTime = named(new ui::MaskedEdit(Frame3D1), "txtTime");
    cmbSPARS = named(new ui::ComboBox(Frame3D1), "cmbSPARS");
    txtYear = named(new ui::TextBox(Frame3D1), "txtYear");
    cmbReissue = named(new ui::ComboBox(Frame3D1), "cmbReissue");
    cmbOwned = named(new ui::ComboBox(Frame3D1), "cmbOwned");
    txtPaid = named(new ui::MaskedEdit(Frame3D1), "txtPaid");
    cmbRateSound = named(new ui::ComboBox(Frame3D1), "cmbRateSound");
    cmbRatePerf = named(new ui::ComboBox(Frame3D1), "cmbRatePerf");
    txtSynopsis = named(new ui::TextBox(Frame3D1, true), "txtSynopsis");
    txtSynopsis->setLocked(true);
    txtSynopsis->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* header = new QGridLayout;
    header->setVerticalSpacing(2);
    auto* key = new QHBoxLayout;
    key->addWidget(labelBox, 3);
    key->addWidget(idBox, 2);
    header->addWidget(captionFor(Frame3D1, QStringLiteral("Label/ID:"), labelBox), 0, 0);
    header->addLayout(key, 0, 1, 1, 5);
    header->addWidget(captionFor(Frame3D1, QStringLiteral("Title:"), txtTitle), 1, 0);
    header->addWidget(txtTitle, 1, 1, 1, 5);
    // No spacing between the units box and its spin button, so the two look like one control.
    auto* units = new QHBoxLayout;
    units->setSpacing(0);
    units->addWidget(txtNumUnits);
    units->addWidget(Spin1);
    // The column given is the caption's; the box goes into the next one. Time at row 2, column 2
    // has its caption in column 2 and its box in column 3.
    const struct {
        const char* text;
        QWidget* box;
        int row, col;
    } fields[] = {{"Medium:", cmbMedia, 2, 0},        {"Time:", txtTime, 2, 2},
                  {"SPARS:", cmbSPARS, 2, 4},         {"# Units:", txtNumUnits, 3, 0},
                  {"Year Released:", txtYear, 3, 2},  {"Owned?", cmbOwned, 3, 4},
                  {"Amt paid:", txtPaid, 4, 2},       {"Sound:", cmbRateSound, 5, 0},
                  {"Performance:", cmbRatePerf, 5, 2}};
    for (const auto& f : fields) {
        header->addWidget(captionFor(Frame3D1, QLatin1String(f.text), f.box), f.row, f.col);
        // The units box already sits in the layout it shares with the spin button, so that layout
        // goes into the cell. Adding the box itself would separate the two.
        if (f.box == txtNumUnits)
            header->addLayout(units, f.row, f.col + 1);
        else
            header->addWidget(f.box, f.row, f.col + 1);
    }
    // Placed apart from the table above because the wording of this caption is the caller's
    // choice.
    header->addWidget(captionFor(Frame3D1, reissueCaption, cmbReissue), 4, 0);
    header->addWidget(cmbReissue, 4, 1);
    header->addWidget(txtSynopsis, 6, 0, 1, 6);
    // Tab goes row by row, as the boxes stand.
    ui::setTabChain({labelBox, idBox, txtTitle, cmbMedia, txtTime, cmbSPARS, txtNumUnits, txtYear,
                     cmbOwned, cmbReissue, txtPaid, cmbRateSound, cmbRatePerf});
    // The synopsis row takes the spare height, and the three box columns share the spare width;
    // captions keep their natural size.
    header->setRowStretch(6, 1);
    header->setColumnStretch(1, 1);
    header->setColumnStretch(3, 1);
    header->setColumnStretch(5, 1);

    // The column of buttons is kept in a member and stays empty in this method: the four buttons
    // made below are not placed in it here.
    m_recButtons = new QVBoxLayout;
    m_recButtons->setSpacing(2);
    btnSave = button(Frame3D1, QStringLiteral("&Save"), "btnSave");
    btnCancel = button(Frame3D1, QStringLiteral("&Cancel"), "btnCancel");
    btnClose = button(Frame3D1, QStringLiteral("Cl&ose"), "btnClose");
    btnPrint = button(Frame3D1, QStringLiteral("&Print"), "btnPrint");
    auto* recRow = new QHBoxLayout;
    recRow->addLayout(header, 1);
    recRow->addLayout(m_recButtons);
    m_recPage = new QVBoxLayout(Frame3D1);
    m_recPage->setContentsMargins(4, 4, 4, 4);
    m_recPage->addLayout(recRow, 1);
    tabRecordings->addTab(Frame3D1, QStringLiteral("&Recording"));

    // Tab 1: the selections.
    Frame3D4 = named(new ui::Frame(QString(), nullptr), "Frame3D4");
    txtWorkLabel = greyBox(Frame3D4, "txtWorkLabel");
    txtWorkID = greyBox(Frame3D4, "txtWorkID");
    txtWorkTitle = greyBox(Frame3D4, "txtWorkTitle");
    fraWorkDetails = named(new ui::Frame(QString(), Frame3D4), "fraWorkDetails");
    txtWorkRecLocation = greyBox(fraWorkDetails, "txtWorkRecLocation");
    txtWorkRecYear = greyBox(fraWorkDetails, "txtWorkRecYear");
    txtWorkVenue = greyBox(fraWorkDetails, "txtWorkVenue");
    auto* details = new QHBoxLayout(fraWorkDetails);
    details->setContentsMargins(4, 2, 4, 2);
    details->addWidget(
        captionFor(fraWorkDetails, QStringLiteral("Recorded at:"), txtWorkRecLocation));
    details->addWidget(txtWorkRecLocation, 3);
    details->addWidget(captionFor(fraWorkDetails, QStringLiteral("Year:"), txtWorkRecYear));
    details->addWidget(txtWorkRecYear, 1);
    details->addWidget(captionFor(fraWorkDetails, QStringLiteral("Venue:"), txtWorkVenue));
    details->addWidget(txtWorkVenue, 1);
    outWorks = named(new ui::Outline(Frame3D4), "outWorks");
    // The outline control shows m_works without owning it, which is why the destructor has to
    // detach the model first.
    outWorks->setModel(&m_works);
    btnWorkSelect = button(
        Frame3D4, isSingle() ? QStringLiteral("&Selections..") : QStringLiteral("&Selections..."),
        "btnWorkSelect");
    btnWorkClose = button(Frame3D4, QStringLiteral("Cl&ose"), "btnWorkClose");
    m_selPage = new QGridLayout(Frame3D4);
    m_selPage->setContentsMargins(4, 4, 4, 4);
    m_selPage->setVerticalSpacing(2);
    // Fills grid rows 0 and 1, so the page's own content starts at row 2.
    copyBoxRows(m_selPage, Frame3D4, txtWorkLabel, txtWorkID, txtWorkTitle);
    m_selPage->addWidget(fraWorkDetails, 2, 0, 1, 3);
    m_selPage->addWidget(outWorks, 3, 0, 1, 3);
    m_selPage->setRowStretch(3, 1);
    auto* selButtons = new QVBoxLayout;
    selButtons->addWidget(btnWorkSelect);
    selButtons->addWidget(btnWorkClose);
    selButtons->addStretch();
    m_selPage->addLayout(selButtons, 0, 3, 4, 1);
    tabRecordings->addTab(Frame3D4, QStringLiteral("Se&lections"));

    // Tab 2: the artists.
    Frame3D2 = named(new ui::Frame(QString(), nullptr), "Frame3D2");
    txtArtLabel = greyBox(Frame3D2, "txtArtLabel");
    txtArtID = greyBox(Frame3D2, "txtArtID");
    txtArtTitle = greyBox(Frame3D2, "txtArtTitle");
    fraArtistRow = named(new ui::Frame(QString(), Frame3D2), "fraArtistRow");
    btnArtNew = button(fraArtistRow, QStringLiteral("&New"), "btnArtNew");
    btnArtEdit = button(fraArtistRow, QStringLiteral("&Edit"), "btnArtEdit");
    btnArtSave = button(fraArtistRow, QStringLiteral("&Save"), "btnArtSave");
    btnArtCancel = button(fraArtistRow, QStringLiteral("&Cancel"), "btnArtCancel");
    btnArtDelete = button(fraArtistRow, QStringLiteral("&Delete"), "btnArtDelete");
    btnArtAssign = button(fraArtistRow, QStringLiteral("Ass&ign..."), "btnArtAssign");
    btnArtReorder = button(fraArtistRow, QStringLiteral("Reorder..."), "btnArtReorder");
    cmbArtists =
        named(new ui::ComboBox(fraArtistRow, ui::ComboBox::DropDownCombo, true), "cmbArtists");
    cmbArtInstruments = named(new ui::ComboBox(fraArtistRow, ui::ComboBox::DropDownCombo, true),
                              "cmbArtInstruments");
    cmbArtistRoles =
        named(new ui::ComboBox(fraArtistRow, ui::ComboBox::DropDownCombo, true), "cmbArtistRoles");
    auto* rowBoxes = new QGridLayout(fraArtistRow);
    rowBoxes->setContentsMargins(4, 2, 4, 2);
    rowBoxes->setVerticalSpacing(2);
    rowBoxes->addWidget(captionFor(fraArtistRow, QStringLiteral("Artist:"), cmbArtists), 0, 0);
    rowBoxes->addWidget(cmbArtists, 0, 1, 1, 3);
    rowBoxes->addWidget(captionFor(fraArtistRow, QStringLiteral("Instr:"), cmbArtInstruments), 1,
                        0);
    rowBoxes->addWidget(cmbArtInstruments, 1, 1);
    rowBoxes->addWidget(captionFor(fraArtistRow, QStringLiteral("Role:"), cmbArtistRoles), 1, 2);
    rowBoxes->addWidget(cmbArtistRoles, 1, 3);
    rowBoxes->setColumnStretch(1, 1);
    rowBoxes->setColumnStretch(3, 1);
    auto* rowButtons = new QHBoxLayout;
    for (QWidget* b : std::initializer_list<QWidget*>{btnArtNew, btnArtEdit, btnArtSave,
                                                      btnArtCancel, btnArtDelete})
        rowButtons->addWidget(b);
    rowButtons->addStretch();
    rowBoxes->addLayout(rowButtons, 2, 0, 1, 4);
    auto* dialogButtons = new QHBoxLayout;
    dialogButtons->addWidget(btnArtAssign);
    dialogButtons->addWidget(btnArtReorder);
    dialogButtons->addStretch();
    rowBoxes->addLayout(dialogButtons, 3, 0, 1, 4);
    grdArtists = named(new ui::DataGrid(Frame3D2), "grdArtists");
    btnArtClose = button(Frame3D2, QStringLiteral("Cl&ose"), "btnArtClose");
    m_artPage = new QGridLayout(Frame3D2);
    m_artPage->setContentsMargins(4, 4, 4, 4);
    m_artPage->setVerticalSpacing(2);
    copyBoxRows(m_artPage, Frame3D2, txtArtLabel, txtArtID, txtArtTitle);
    m_artPage->addWidget(fraArtistRow, 2, 0, 1, 3);
    m_artPage->addWidget(grdArtists, 3, 0, 1, 3);
    m_artPage->setRowStretch(3, 1);
    auto* artClose = new QVBoxLayout;
    artClose->addWidget(btnArtClose);
    artClose->addStretch();
    m_artPage->addLayout(artClose, 0, 3, 4, 1);
    // The entry boxes come before the row buttons in the Tab order, then the grid and Close, which
    // matches the way a row is entered and saved.
    ui::setTabChain({cmbArtists, cmbArtInstruments, cmbArtistRoles, btnArtNew, btnArtEdit,
                     btnArtSave, btnArtCancel, btnArtDelete, btnArtAssign, btnArtReorder,
                     grdArtists, btnArtClose});
    tabRecordings->addTab(Frame3D2, QStringLiteral("&Artists"));

    // Tab 3: the notes.
    Frame3D5 = named(new ui::Frame(QString(), nullptr), "Frame3D5");
    txtNotesLabel = greyBox(Frame3D5, "txtNotesLabel");
    txtNotesID = greyBox(Frame3D5, "txtNotesID");
    txtNotesTitle = greyBox(Frame3D5, "txtNotesTitle");
    cmbNotesTitles =
        named(new ui::ComboBox(Frame3D5, ui::ComboBox::DropDownCombo, true), "cmbNotesTitles");
    txtNotes = named(new ui::TextBox(Frame3D5, true), "txtNotes");
    txtNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    btnNotesNew = button(Frame3D5, QStringLiteral("&New Note"), "btnNotesNew");
    btnNotesEdit = button(Frame3D5, QStringLiteral("&Edit"), "btnNotesEdit");
    btnNotesSave = button(Frame3D5, QStringLiteral("&Save"), "btnNotesSave");
    btnNotesDelete = button(Frame3D5, QStringLiteral("&Delete"), "btnNotesDelete");
    btnNotesCancel = button(Frame3D5, QStringLiteral("&Cancel"), "btnNotesCancel");
    btnNotesClose = button(Frame3D5, QStringLiteral("Cl&ose"), "btnNotesClose");
    btnNotesPrint = button(Frame3D5, QStringLiteral("&Print"), "btnNotesPrint");
    btnNotesFirst = arrow(Frame3D5, QStringLiteral("|<"), "btnNotesFirst");
    btnNotesPrev = arrow(Frame3D5, QStringLiteral("<"), "btnNotesPrev");
    btnNotesNext = arrow(Frame3D5, QStringLiteral(">"), "btnNotesNext");
    btnNotesLast = arrow(Frame3D5, QStringLiteral(">|"), "btnNotesLast");
    auto* notePage = new QGridLayout(Frame3D5);
    notePage->setContentsMargins(4, 4, 4, 4);
    notePage->setVerticalSpacing(2);
    copyBoxRows(notePage, Frame3D5, txtNotesLabel, txtNotesID, txtNotesTitle);
    notePage->addWidget(captionFor(Frame3D5, QStringLiteral("Note Title:"), cmbNotesTitles), 2, 0);
    notePage->addWidget(cmbNotesTitles, 2, 1, 1, 2);
    notePage->addWidget(txtNotes, 3, 0, 1, 3);
    notePage->setRowStretch(3, 1);
    auto* noteArrows = new QHBoxLayout;
    for (QWidget* w :
         std::initializer_list<QWidget*>{btnNotesFirst, btnNotesPrev, btnNotesNext, btnNotesLast})
        noteArrows->addWidget(w);
    noteArrows->addStretch();
    notePage->addLayout(noteArrows, 4, 0, 1, 3);
    auto* noteButtons = new QVBoxLayout;
    noteButtons->setSpacing(2);
    for (QWidget* w :
         std::initializer_list<QWidget*>{btnNotesNew, btnNotesEdit, btnNotesSave, btnNotesDelete,
                                         btnNotesCancel, btnNotesClose, btnNotesPrint})
        noteButtons->addWidget(w);
    noteButtons->addStretch();
    notePage->addLayout(noteButtons, 0, 3, 5, 1);
    tabRecordings->addTab(Frame3D5, QStringLiteral("No&tes"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabRecordings);

    // No button of a recording window is ever the default one.
    for (ui::CommandButton* b : findChildren<ui::CommandButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
}

void RecordingWindow::copyBoxRows(QGridLayout* grid, QWidget* parent, ui::TextBox* label,
                                  ui::TextBox* id, ui::TextBox* title) {
    // The same two rows head the selections, artists and notes tabs. The title spans the label and
    // ID columns, whose widths are shared 3 to 2.
    grid->addWidget(captionFor(parent, QStringLiteral("Label/ID:"), label), 0, 0);
    grid->addWidget(label, 0, 1);
    grid->addWidget(id, 0, 2);
    grid->addWidget(captionFor(parent, QStringLiteral("Title:"), title), 1, 0);
    grid->addWidget(title, 1, 1, 1, 2);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(2, 2);
}

void RecordingWindow::wireCommand(QAbstractButton* b, std::function<void()> command) {
    // Being in m_wired is what lets setButton enable the button. A button connected in another way
    // would stay grey whatever its flag says.
    m_wired.insert(b);
    // The window is the context object, so the connection ends with it and the command cannot run
    // on a destroyed window.
    connect(b, &QAbstractButton::clicked, this, [command = std::move(command)] { command(); });
}

void RecordingWindow::connectCommonHandlers() {
    // Needs the controls of buildLayout. It also creates m_headerEntry, which clearTabs and
    // ShowRecordingFields use without a test, so it must run before either of them.
    connect(tabRecordings, &ui::IndexTab::click, this, [this](int) { tabChanged(); });
    connect(tabRecordings, &ui::IndexTab::mouseMove, this, [this] { clearStatus(); });
    connect(tabRecordings, &ui::IndexTab::gotFocus, this, [this] {
        if (isSingle())
            clearStatus();
    });
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{btnClose, btnWorkClose,
                                                                      btnArtClose, btnNotesClose})
        wireCommand(b, [this] { closeWindow(); });

    // The header boxes and their entry rules; while the Control Center browses they take
    // no keys.
    RecordingHeaderEntry::Boxes boxes;
    boxes.txtTitle = txtTitle;
    boxes.cmbMedia = cmbMedia;
    boxes.txtNumUnits = txtNumUnits;
    boxes.Spin1 = Spin1;
    boxes.txtTime = txtTime;
    boxes.cmbSPARS = cmbSPARS;
    boxes.txtYear = txtYear;
    boxes.cmbReissue = cmbReissue;
    boxes.cmbOwned = cmbOwned;
    boxes.txtPaid = txtPaid;
    boxes.cmbRateSound = cmbRateSound;
    boxes.cmbRatePerf = cmbRatePerf;
    RecordingHeaderEntry::Host host;
    host.kind = m_kind;
    // The host gets questions rather than values: each is asked at the moment it matters, so the
    // entry rules follow the window as it goes from browsing to editing and back.
    host.browsing = [this] { return !headerTakesKeys(); };
    // The flag is a number, not a bool; any value but zero means that the window is loading.
    host.loading = [this] { return m_bLoading != 0; };
    host.showRecordingTab = [this] { tabRecordings->setTab(0); };
    m_headerEntry = new RecordingHeaderEntry(boxes, std::move(host), this);
    // Comes after the header entry object has been created, so the edit commands can already count
    // on it.
    wireEditCommands();

    // Read-only boxes: every key beeps.
    for (ui::TextBox* box : {txtSynopsis, txtWorkLabel, txtWorkID, txtWorkTitle, txtWorkRecLocation,
                             txtWorkRecYear, txtWorkVenue, txtArtLabel, txtArtID, txtArtTitle,
                             txtNotesLabel, txtNotesID, txtNotesTitle}) {
        // The key arrives by reference, and setting it to 0 swallows it.
        connect(box, &ui::TextBox::keyPress, this, [this](int& k) {
            k = 0;
            beep();
        });
        connect(box, &ui::TextBox::gotFocus, this, [this] {
            if (isSingle())
                clearStatus();
        });
    }
    connect(txtArtID, &ui::TextBox::change, this, [this] { clearStatus(); });
    connect(outWorks, &ui::Outline::gotFocus, this, [this] {
        if (isSingle())
            clearStatus();
    });
    connect(outWorks, &ui::Outline::click, this, [this] { ShowSelectionDetails(); });

    // The artists grid and its boxes (their editing comes with the artist rows).
    grdArtists->viewport()->installEventFilter(this);
    connect(grdArtists, &ui::DataGrid::click, this, [this] { grdArtists_Click(); });
    // Goes through the Edit button instead of calling the edit directly, so a double-click does
    // nothing when the button is disabled and otherwise takes the same path as a click.
    connect(grdArtists, &ui::DataGrid::dblClick, this, [this] {
        if (btnArtEdit->isEnabled())
            btnArtEdit->click();
    });
    connect(grdArtists, &ui::DataGrid::keyDown, this, [this](int& keyCode, int) {
        if (keyCode == ui::vbKeyDelete && btnArtDelete->isEnabled()) {
            // The key is swallowed before the click, so the grid does not act on it as well while
            // the row is being deleted.
            keyCode = 0;
            btnArtDelete->click();
        }
    });
    for (ui::ComboBox* box : {cmbArtists, cmbArtInstruments, cmbArtistRoles}) {
        connect(box, &ui::ComboBox::keyDown, this, [this](int&, int) { clearStatus(); });
        connect(box, &ui::ComboBox::keyPress, this, [this](int& k) {
            clearStatus();
            // Without a row in entry there is nothing the text could belong to, so the key is
            // refused. The paste rule below asks the same question, since a paste must not get in
            // where typing cannot.
            if (!artistRowPending()) {
                k = 0;
                beep();
            }
        });
        box->setPasteRule(
            TextPasteRule(kNameRefusedCharacters, {}, [this] { return artistRowPending(); }));
    }

    // The notes: the title list, its box and the arrows.
    m_notes.attach(this, cmbNotesTitles, txtNotes,
                   {btnNotesFirst, btnNotesPrev, btnNotesNext, btnNotesLast},
                   {.ownerShown = [this] { return !m_sStoredLabel.isEmpty(); },
                    .loading = [this] { return m_bLoading != 0; },
                    .load = [this] { return LoadNoteText(); },
                    .titleSize = notesTitleSize,
                    .toNotes = [this] { tabRecordings->setTab(3); }}, // the Notes tab
                   {.selectTextOnFocus = true, .findTypedTitle = true, .printOnNew = !isSingle()});
    // These handlers are connected after m_notes.attach has been given the same two boxes.
    connect(cmbNotesTitles, &ui::ComboBox::keyDown, this, [this](int&, int) { clearStatus(); });
    connect(txtNotes, &ui::TextBox::keyDown, this, [this](int&, int) { clearStatus(); });
    connect(cmbNotesTitles, &ui::ComboBox::keyPress, this, &RecordingWindow::noteTitleKeyPress);
    connect(cmbNotesTitles, &ui::ComboBox::click, this, &RecordingWindow::noteTitleSelected);
    connect(cmbNotesTitles, &ui::ComboBox::lostFocus, this, [this] {
        // Leaving the title may change the note flags. The focus can also be lost by going to
        // another tab, so applyTab checks which tab is in front before it enables anything.
        m_notes.titleLeft();
        applyTab(3, &RecordingWindow::EnableNotesTab);
    });
    {
        // The general rule for characters, length and an available recording; it is copied into
        // the paste rule below, which asks it first and adds its own condition.
        const ui::PasteRule typed = TextPasteRule(kNameRefusedCharacters, notesTitleSize,
                                                  [this] { return !noteCopyBoxesEmpty(); });
        // A pasted title is judged as the typed one: while a note is only shown, it must
        // begin a listed title.
        cmbNotesTitles->setPasteRule([this, typed](const QString& pasted, const QString& result) {
            if (!typed(pasted, result))
                return false;
            // The whole text after the paste is judged, not just the pasted piece. With "Liner
            // notes" as the one listed title, a result of "Lin" passes and "Linx" is refused with
            // a beep. While a note is being entered or changed, a title may be new and this test
            // is skipped.
            if (m_iNoteState == EditorState::Browse && !isNewRecording() &&
                FindInSortedCombo(*cmbNotesTitles, result, SEARCH_PREFIX) < 0) {
                beep();
                return false;
            }
            return true;
        });
    }
    // Last, when the grid, the artist boxes and the header entry are already connected.
    wireArtistCommands();
}

bool RecordingWindow::QuerySaveChanges() {
    // Nothing of a recording can be pending until its header, artist rows and notes are
    // edited in the window.
    g_sMsg.clear();
    m_bQuietSave = 0;
    return true;
}

void RecordingWindow::closeWindow() {
    // A Close button reports itself as a close from the window's control menu, so the unload
    // handling treats both ways alike.
    unload(ui::vbFormControlMenu);
}

void RecordingWindow::formMouseMove(int, int, int, int) {
    if (!isSingle())
        clearStatus();
}

// ---- flags ------------------------------------------------------------------------------

void RecordingWindow::EnableButtons() {
    // A tab number outside 0 to 3 changes nothing; the help topics below are indexed by it.
    const int tab = tabRecordings->tab();
    if (tab < 0 || tab > 3)
        return;
    // The selections dialog works on the shown recording; an ID box naming another one
    // keeps it closed until the recording is shown or saved again.
    if (tab == 1 && !vdb::textEquals(idText(), m_sStoredID))
        SelectionsTabFlag = false;
    // -1 stands for the tab in front and 0 for the others. Buttons on hidden tabs are switched off
    // as well, because the tabs repeat access keys such as those of Save and Close.
    EnableRecTab(tab == 0 ? -1 : 0);
    EnableSelTab(tab == 1 ? -1 : 0);
    EnableArtTab(tab == 2 ? -1 : 0);
    EnableNotesTab(tab == 3 ? -1 : 0);
    // The 0 in first place is a filler: tab 0 has one topic for each kind of window and is handled
    // apart.
    static constexpr int kOtherTopics[] = {0, kHelpSelections, kHelpArtists, kHelpNotes};
    tabRecordings->setHelpContextId(
        tab == 0 ? (isSingle() ? kHelpRecordingSingle : kHelpRecordingCC) : kOtherTopics[tab]);
}

// A flag alone is not enough: a button without a command behind it stays disabled instead of doing
// nothing when pressed.
void RecordingWindow::setButton(QAbstractButton* b, bool on) {
    b->setEnabled(on && isWired(b));
}

void RecordingWindow::EnableRecTab(int16_t iValue) {
    // As in the three tab methods below, -1 applies the flags, 0 switches the buttons off, and any
    // other value leaves them as they are.
    if (iValue != -1 && iValue != 0)
        return;
    const bool on = iValue == -1;
    enableRecKeyButtons(iValue);
    setButton(btnSave, on && RecordingTabFlags.Save);
    setButton(btnCancel, on && RecordingTabFlags.Cancel);
    setButton(btnClose, on);
    // The single window can print whenever this tab is in front; the Control Center waits for its
    // Print flag.
    setButton(btnPrint, on && (isSingle() || RecordingTabFlags.Print));
}

void RecordingWindow::EnableSelTab(int16_t iValue) {
    if (iValue != -1 && iValue != 0)
        return;
    const bool on = iValue == -1;
    setButton(btnWorkClose, on);
    // Needs both the flag and key boxes that still show the stored key, so the dialog cannot open
    // for a key that is only half typed.
    setButton(btnWorkSelect, on && SelectionsTabFlag && keyBoxesShowStoredKey());
}

void RecordingWindow::EnableArtTab(int16_t iValue) {
    if (iValue != -1 && iValue != 0)
        return;
    const bool on = iValue == -1;
    const ArtistTabFlagSet& f = ArtistTabFlags;
    // New, Save, Assign and Reorder also need the key boxes to agree with the stored key. Cancel
    // does not, so a row in entry can still be dropped after the key boxes were changed.
    const bool key = keyBoxesShowStoredKey();
    setButton(btnArtNew, on && f.New && key);
    setButton(btnArtEdit, on && f.Edit);
    setButton(btnArtSave, on && f.Save && key);
    setButton(btnArtCancel, on && f.Cancel);
    setButton(btnArtDelete, on && f.Delete);
    setButton(btnArtAssign, on && f.Assign && key);
    setButton(btnArtReorder, on && f.Reorder && key);
    setButton(btnArtClose, on);
}

void RecordingWindow::EnableNotesTab(int16_t iValue) {
    if (iValue != -1 && iValue != 0)
        return;
    const bool on = iValue == -1;
    const RecordingNoteFlagSet& f = NoteTabFlags;
    // There is no key test here, unlike on the artists tab: the flags alone decide, so whoever
    // sets them has to take the shown recording into account.
    setButton(btnNotesNew, on && f.New);
    setButton(btnNotesEdit, on && f.Edit);
    setButton(btnNotesSave, on && f.Save);
    setButton(btnNotesCancel, on && f.Cancel);
    setButton(btnNotesDelete, on && f.Delete);
    setButton(btnNotesClose, on);
    setButton(btnNotesPrint, on && f.Print);
}

void RecordingWindow::applyTab(int tab, void (RecordingWindow::*enable)(int16_t)) {
    (this->*enable)(tabRecordings->tab() == tab ? -1 : 0);
}

void RecordingWindow::tabChanged() {
    try {
        EnableButtons();
        // The mark is taken away after the rebuild. If the rebuild throws, the mark stays, and the
        // next change of tab tries again.
        if (m_bSynopsisStale) {
            rebuildSynopsis();
            m_bSynopsisStale = 0;
        }
    } catch (const std::exception& e) {
        beep();
        ShowErrorBox(e);
        // The pointer is set back here because an error may have left a busy pointer behind.
        platform::shell().setBusy(false);
    }
}

void RecordingWindow::SetRecordingCaption() {
    const QString label = labelText();
    const QString id = idText();
    // Both halves of the key are needed; a half-filled key keeps the general caption of the
    // window's kind.
    if (!label.isEmpty() && !id.isEmpty())
        setCaption(label + QStringLiteral(" ") + id);
    else
        setCaption(isSingle() ? QStringLiteral("New recording") : QStringLiteral("Recordings"));
}

// The texts are taken just as the boxes show them, spaces included. CheckRecordingHeader and
// SaveRecordingHeader do the trimming, so callers should not expect a trimmed key from here.
RecordingHeader RecordingWindow::headerBoxes() const {
    RecordingHeader h;
    h.Label = labelText();
    h.ID = idText();
    h.Title = txtTitle->text();
    h.Media = cmbMedia->text();
    h.NumUnits = txtNumUnits->text();
    h.Time = txtTime->text();
    h.SPARS = cmbSPARS->text();
    h.Owned = cmbOwned->text();
    h.Paid = txtPaid->text();
    h.Year = txtYear->text();
    h.Reissue = cmbReissue->text();
    h.RateSound = cmbRateSound->text();
    h.RatePerf = cmbRatePerf->text();
    return h;
}

// ---- sizing ---------------------------------------------------------------------------------

void RecordingWindow::sizeWindow(int designHeight, int widthTwips, double leftFactor) {
    QMdiSubWindow* sub = subWindow();
    // Outside an MDI area there is no main window to measure against, so the window gets its
    // design size and is not moved.
    if (!sub || !sub->mdiArea()) {
        setClientSizeTwips(widthTwips, designHeight);
        return;
    }
    sub->setWindowFlags(sub->windowFlags() & ~Qt::WindowMaximizeButtonHint);
    // The design height and 0.78 of the main window's height are the whole window's, caption
    // and border included; the client area is what they leave. The tabs' frames, the
    // synopsis, the outline, the grid and the notes box take the growth through their
    // layouts; the arrows sit below them and move down with it.
    const int mainHeight = ui::pixelsToTwips(sub->mdiArea()->window()->height());
    const int frameWidth = ui::pixelsToTwips(sub->mdiArea()->width());
    const QMargins m = sub->contentsMargins();
    const int chrome = ui::pixelsToTwips(m.top() + m.bottom());
    // For example, with a design height of 8000, a main window of 12000 and borders of 500 twips,
    // the whole window gets 9360 and the client area 8860.
    setClientSizeTwips(widthTwips, RecordingWindowHeight(designHeight, mainHeight) - chrome);
    // The size is fixed from here on, but never below the smallest size at which the layout still
    // fits.
    sub->setFixedSize(sub->size().expandedTo(sub->minimumSizeHint()));
    const int top = ui::twipsToPixels(int(0.001 * mainHeight));
    // Computed after the size is final, since it depends on the window's width. With 15000 twips
    // of frame, a window of 9000 and a factor of 0.5 the left edge is at 3000; a window wider than
    // the frame would give a negative value and starts at 0.
    const int left = ui::twipsToPixels(
        qMax(0, int(leftFactor * (frameWidth - ui::pixelsToTwips(outerWindow()->width())))));
    moveOuter(left, top);
}

// ---- fixed lists ----------------------------------------------------------------------------

void RecordingWindow::FillMediaCombo() {
    cmbMedia->clear();
    try {
        // Reading along the primary key puts the media in sorted order. That order matters:
        // CheckRecordingHeader searches the medium list as a sorted one.
        g_tblRecordingMedia.setIndex(QStringLiteral("PrimaryKey"));
        g_tblRecordingMedia.moveFirst();
        while (!g_tblRecordingMedia.eof()) {
            cmbMedia->addItem(g_tblRecordingMedia.field(QStringLiteral("Media")).toString());
            g_tblRecordingMedia.moveNext();
        }
        cmbMedia->fitWidthToEntries();
    } catch (const std::exception& e) {
        // The list was emptied before the read, so after an error the box holds just the entries
        // added up to then.
        ShowErrorBox(e);
    }
}

void RecordingWindow::FillSparsCombo() {
    // Unlike the media list, the fixed lists are added without clearing first. These fill methods
    // are for one call per window; a second call would double the entries.
    cmbSPARS->addItems(SparsCodes());
}

void RecordingWindow::FillOwnedCombo() {
    cmbOwned->addItems(OwnedTexts());
}

void RecordingWindow::FillRatingCombos() {
    cmbRateSound->addItems(RatingTexts());
    cmbRatePerf->addItems(RatingTexts());
}

void RecordingWindow::FillReissueCombo() {
    cmbReissue->addItems(ReissueTexts());
}

void RecordingWindow::fillListsAtLoad() {
    FillComboFromNames(*cmbArtInstruments, InstrumentNames);
    FillMediaCombo();
    FillSparsCombo();
    FillOwnedCombo();
    FillRatingCombos();
    FillReissueCombo();
    // Each fixed list's box as wide as its longest entry ("Download", "Very Good").
    for (ui::ComboBox* box : {cmbSPARS, cmbReissue, cmbOwned, cmbRateSound, cmbRatePerf})
        box->fitWidthToEntries();
}

void RecordingWindow::clearTabFlagsAtLoad() {
    // Sets flags only; the buttons follow when EnableButtons runs next. The artist boxes and the
    // note arrows have no flags of their own here and are therefore disabled directly.
    SelectionsTabFlag = false;
    ArtistTabFlags = ArtistTabFlagSet{};
    for (ui::ComboBox* b : {cmbArtists, cmbArtInstruments, cmbArtistRoles})
        b->setEnabled(false);
    NoteTabFlags = RecordingNoteFlagSet{};
    for (QWidget* b : {btnNotesFirst, btnNotesNext, btnNotesPrev, btnNotesLast})
        b->setEnabled(false);
}

void RecordingWindow::FillRoleCombo() {
    // Bounded by the count and by the list itself, so a count larger than the list cannot read
    // past its end.
    for (int i = 0; i < g_iRoleCount && i < RoleList.size(); ++i)
        cmbArtistRoles->addItem(RoleList[i]);
}

// ---- showing a recording --------------------------------------------------------------------

void RecordingWindow::clearTabs(const QString& emptyTime) {
    // These boxes lose their text but keep their entries, which are the same for every recording.
    // The note titles further down belong to one recording, so that box is cleared with its
    // entries.
    for (ui::ComboBox* b : {cmbMedia, cmbOwned, cmbSPARS, cmbReissue, cmbRateSound, cmbRatePerf})
        b->setText(QString());
    txtTitle->setText(QString());
    txtNumUnits->setText(QString());
    // The time and amount go through the header entry object instead of straight into the masked
    // boxes; the caller says what an empty time looks like.
    m_headerEntry->ShowPlainTimeAndAmount(emptyTime, QString());
    txtYear->setText(QString());
    m_artistSynopsis = ArtistSynopsis{};
    m_sSelectionSynopsis.clear();
    txtSynopsis->setText(QString());
    for (ui::TextBox* b : {txtWorkLabel, txtWorkID, txtWorkTitle, txtWorkRecLocation,
                           txtWorkRecYear, txtWorkVenue, txtArtLabel, txtArtID, txtArtTitle})
        b->setText(QString());
    for (ui::ComboBox* b : {cmbArtists, cmbArtInstruments, cmbArtistRoles})
        b->setText(QString());
    for (ui::TextBox* b : {txtNotesLabel, txtNotesID, txtNotesTitle})
        b->setText(QString());
    cmbNotesTitles->clear();
    txtNotes->setText(QString());
    m_works.clear();
    // One blank row, selected, stands for an empty outline, so the control still has a current
    // row. This makes count() 1, not 0.
    m_works.addItem(QString(), 1);
    m_works.setListIndex(0);
    for (QWidget* b : {btnNotesFirst, btnNotesNext, btnNotesPrev, btnNotesLast})
        b->setEnabled(false);
    // The row map goes with the rows, or a click on the blank row could show details of the
    // recording shown before.
    m_selections = SelectionsOutline{};
}

void RecordingWindow::ShowRecordingFields() {
    // The stored key first: every tab below reads the recording's rows by it.
    m_sStoredLabel = isSingle() ? labelText() : labelText().trimmed();
    // The key comes from the boxes and not from the table, so they must already show the
    // recording. The Control Center trims it; the single window takes it as it stands.
    m_sStoredID = isSingle() ? idText() : idText().trimmed();
    // Reads the table's current row, which the caller must have placed on the recording named by
    // the key boxes.
    const RecordingHeader h = RecordingBoxTexts(g_tblRecordings);
    txtTitle->setText(h.Title);
    cmbMedia->setText(h.Media);
    txtNumUnits->setText(h.NumUnits);
    m_headerEntry->ShowPlainTimeAndAmount(h.Time, h.Paid);
    cmbOwned->setText(h.Owned);
    cmbSPARS->setText(h.SPARS);
    cmbReissue->setText(h.Reissue);
    txtYear->setText(h.Year);
    cmbRateSound->setText(h.RateSound);
    cmbRatePerf->setText(h.RatePerf);
    txtArtLabel->setText(labelText());
    txtArtID->setText(idText());
    txtArtTitle->setText(txtTitle->text());
    // Must come before LoadSelectionsOutline below: it rebuilds the artist synopsis, whose
    // patterns the outline is built with.
    LoadArtistGrid();
    txtWorkLabel->setText(labelText());
    txtWorkID->setText(idText());
    txtWorkTitle->setText(txtTitle->text());
    LoadSelectionsOutline();
    txtNotesLabel->setText(labelText());
    txtNotesID->setText(idText());
    txtNotesTitle->setText(txtTitle->text());
    LoadNoteTitleList();
    if (!isSingle())
        SetRecordingCaption();
    // Follows both loads, since the synopsis joins the artists with the selections.
    ShowSynopsis();
    // Needs the title list loaded above; picking the first title is what brings a note's text into
    // the box.
    showFirstNote();
}

// ---- Artists tab ----------------------------------------------------------------------------

void RecordingWindow::LoadArtistGrid() {
    try {
        if (showsRecording() && !isNewRecording())
            grdArtists->setSource(g_db, kArtistsOf, {m_sStoredLabel, m_sStoredID});
        else
            grdArtists->setSource(g_db, kNoArtists);
        // The roles are shortened before the synopsis is built, because the synopsis reads the
        // grid through gridArtists, which turns the short forms back.
        showArtistRows();
        BuildArtistSynopsis();
    } catch (const std::exception& e) {
        ShowErrorBox(e);
    }
}

void RecordingWindow::showNoArtists() {
    try {
        // Empties the grid whatever the stored key says. The synopsis is emptied too, so it cannot
        // name artists the grid no longer shows.
        grdArtists->setSource(g_db, kNoArtists);
        showArtistRows();
        m_artistSynopsis = ArtistSynopsis{};
    } catch (const std::exception& e) {
        ShowErrorBox(e);
    }
}

void RecordingWindow::showArtistRows() {
    static const char* const kCaptions[] = {"Artist", "Instrument", "Role"};
    // Limited to the columns that are there, so a grid with fewer than three is captioned as far
    // as it goes.
    for (int c = 0; c < 3 && c < grdArtists->cols(); ++c)
        grdArtists->setCaption(c, QLatin1String(kCaptions[c]));
    // The roles show in their short forms; the stored value stays as it is.
    for (int r = 0; r < grdArtists->rows(); ++r)
        if (QTableWidgetItem* item = grdArtists->item(r, 2); item && !item->text().isEmpty())
            item->setText(RoleShortForm(item->text()));
    setArtistColumnWidths();
}

void RecordingWindow::setArtistColumnWidths() {
    if (grdArtists->cols() < 4)
        return;
    // A pixel short of the cells' width, so rounding never brings a horizontal scroll bar.
    const int width = ui::pixelsToTwips(qMax(0, grdArtists->viewport()->width() - 2));
    // A grid 6000 twips wide is shared out as 3000 for the artist, 1200 for the instrument and
    // 1800 for the role.
    grdArtists->setColumnWidthTwips(0, int(0.5 * width));
    grdArtists->setColumnWidthTwips(1, int(0.2 * width));
    grdArtists->setColumnWidthTwips(2, int(0.3 * width));
    // An instrument or role wider than its share widens its column, the artist column giving
    // up the room while its own names still fit; past that the grid scrolls sideways.
    int widened = 0;
    // With columns of 200, 80 and 120 pixels and an instrument that needs 100, the artist column
    // drops to 180 if its names fit in that. If they need 190 it stops there, and the row becomes
    // 410 wide in a space of 400.
    for (int c = 1; c < 3; ++c) {
        const int need = grdArtists->contentWidth(c);
        if (grdArtists->columnWidth(c) < need) {
            widened += need - grdArtists->columnWidth(c);
            grdArtists->setColumnWidth(c, need);
        }
    }
    grdArtists->setColumnWidth(
        0, std::max(grdArtists->contentWidth(0), grdArtists->columnWidth(0) - widened));
    // Seq has to stay in the grid although it is hidden: gridArtists reads the row's number from
    // this column.
    grdArtists->setColumnWidthTwips(3, 0);
    grdArtists->setColumnHidden(3, true); // Seq identifies the row; it is never shown
}

bool RecordingWindow::eventFilter(QObject* watched, QEvent* e) {
    // The grid gets its width once its tab is shown and as the window grows: the columns
    // keep their shares of it.
    if (watched == grdArtists->viewport() && e->type() == QEvent::Resize)
        setArtistColumnWidths();
    // The event is passed on in every case, so the grid still handles its own resize.
    return ui::MdiForm::eventFilter(watched, e);
}

QList<RecordingArtistRow> RecordingWindow::gridArtists() const {
    QList<RecordingArtistRow> rows;
    // Takes the rows as the grid shows them, without asking the table again. The role is turned
    // back into its stored form, so the result matches what LoadRecordingArtists reads.
    for (int r = 0; r < grdArtists->rows(); ++r) {
        RecordingArtistRow a;
        a.artist = grdArtists->cellText(r, 0);
        a.instrument = grdArtists->cellText(r, 1);
        a.role = RoleFromShortForm(grdArtists->cellText(r, 2));
        // A cell that does not hold a number gives 0.
        a.seq = int16_t(grdArtists->cellText(r, 3).toInt());
        rows << a;
    }
    return rows;
}

void RecordingWindow::setArtistRowFlags(EditorState state) {
    // Idle, New, Edit and Delete follow the key and the grid's selection: the caller's.
    using B = ButtonIs;
    // The values in each line below follow the order of the flags: New, Edit, Save, Cancel,
    // Delete. Kept leaves a flag as it was, so the caller has to set those itself. Edit and New
    // give the same picture: Save and Cancel on, the other three off.
    SetStateFlags(
        StateFlags{&ArtistTabFlags.New, &ArtistTabFlags.Edit, &ArtistTabFlags.Save,
                   &ArtistTabFlags.Cancel, &ArtistTabFlags.Delete},
        {{EditorState::Browse, B::Kept, B::Kept, B::Off, B::Off, B::Kept, DefaultButton::None},
         {EditorState::Edit, B::Off, B::Off, B::On, B::On, B::Off, DefaultButton::None},
         {EditorState::New, B::Off, B::Off, B::On, B::On, B::Off, DefaultButton::None}},
        state);
}

void RecordingWindow::setRecordingTabFlags(EditorState state) {
    // Browsing, Edit and Delete (and Print) follow whether a recording is shown: the caller's.
    using B = ButtonIs;
    // Differs from the artist rows in one place: browsing always switches New on, since a new
    // recording needs neither a shown recording nor a selected row.
    SetStateFlags(
        StateFlags{&RecordingTabFlags.New, &RecordingTabFlags.Edit, &RecordingTabFlags.Save,
                   &RecordingTabFlags.Cancel, &RecordingTabFlags.Delete},
        {{EditorState::Browse, B::On, B::Kept, B::Off, B::Off, B::Kept, DefaultButton::None},
         {EditorState::Edit, B::Off, B::Off, B::On, B::On, B::Off, DefaultButton::None},
         {EditorState::New, B::Off, B::Off, B::On, B::On, B::Off, DefaultButton::None}},
        state);
}

void RecordingWindow::SetArtistIdleState() {
    const int selected = grdArtists->selCount();
    // Switches Save and Cancel off and leaves the other flags, which the lines below then set from
    // the grid and the key.
    setArtistRowFlags(EditorState::Browse);
    // Editing works on exactly one row, while several selected rows can be deleted together.
    ArtistTabFlags.Edit = selected == 1;
    ArtistTabFlags.Delete = selected >= 1;
    ArtistTabFlags.New =
        isSingle() || (!txtArtLabel->text().isEmpty() && !txtArtID->text().isEmpty());
    const bool artists = grdArtists->rows() > 0;
    // Assigning joins artists to selections, so it needs at least one row of both; reordering
    // needs just the artists.
    ArtistTabFlags.Assign = artists && m_works.count() > 0;
    ArtistTabFlags.Reorder = artists;
    grdArtists->setEnabled(true);
    for (ui::ComboBox* b : {cmbArtists, cmbArtInstruments, cmbArtistRoles}) {
        b->setEnabled(false);
        // The single window empties the boxes, while in the Control Center they keep their text,
        // greyed.
        if (isSingle())
            b->setText(QString());
    }
    // The method changes flags and state but does not touch the row buttons; the caller applies
    // the flags with EnableArtTab or EnableButtons.
    m_iArtistRowState = EditorState::Browse;
}

void RecordingWindow::grdArtists_Click() {
    clearStatus();
    // The release of a double-click that began an edit comes after it: the row's buttons
    // stay as the edit set them.
    if (artistRowPending())
        return;
    const int selected = grdArtists->selCount();
    ArtistTabFlags.Edit = selected == 1;
    ArtistTabFlags.Delete = selected >= 1;
    // Called with -1 directly, because a click on the grid means that its tab is in front.
    EnableArtTab(-1);
}

// ---- Selections tab and synopsis --------------------------------------------------------------

void RecordingWindow::BuildArtistSynopsis() {
    if (!showsRecording() || isNewRecording()) {
        // Without a stored recording the old synopsis must go, or its patterns would shape the
        // next outline.
        m_artistSynopsis = ArtistSynopsis{};
        return;
    }
    // While the single window loads, its grid is not filled yet: the same rows come from
    // the table.
    const QList<RecordingArtistRow> artists =
        (isSingle() && m_bLoading) ? LoadRecordingArtists(m_sStoredLabel, m_sStoredID)
                                   : gridArtists();
    // The leading :: selects the free function; without it the name would mean this method, which
    // takes no arguments.
    m_artistSynopsis = ::BuildArtistSynopsis(m_sStoredLabel, m_sStoredID, artists);
}

void RecordingWindow::clearSelectionsOutline() {
    // The shown rows, their row map and the synopsis line describe the same selections, so they
    // are emptied together.
    m_sSelectionSynopsis.clear();
    m_works.clear();
    m_selections = SelectionsOutline{};
}

void RecordingWindow::LoadSelectionsOutline() {
    clearSelectionsOutline();
    try {
        // The table is asked for selections only when a stored recording is shown; otherwise the
        // earlier tests already settle it.
        const bool any = showsRecording() && !isNewRecording() && AnySelectionRows();
        if (!isSingle() && !any) {
            // The Control Center stops here when there are no selections: the outline stays empty
            // and nothing can be assigned. The single window goes on to the flags at the end.
            ArtistTabFlags.Assign = false;
            return;
        }
        if (any) {
            // Uses the patterns of the current artist synopsis, so after a change of artists
            // BuildArtistSynopsis has to run before this method.
            m_selections =
                ::LoadSelectionsOutline(m_sStoredLabel, m_sStoredID, m_artistSynopsis.patterns);
            for (const OutlineRow& row : m_selections.rows) {
                // Each row added opens the one before it: the outline shows whole.
                if (m_works.count() > 0)
                    m_works.expand(m_works.count() - 1);
                m_works.addItem(row.text, row.indent);
            }
            m_sSelectionSynopsis = m_selections.selectionSynopsis;
        }
    } catch (const std::exception& e) {
        // After the error box the method carries on, and the flags below are set from the rows
        // that were added before the failure.
        beep();
        ShowErrorBox(e);
    }
    const bool rows = m_works.count() > 0;
    if (!isSingle()) {
        // In the Control Center a row already in entry keeps New off, even when the outline is
        // loaded again underneath it.
        ArtistTabFlags.New = !artistRowPending();
        ArtistTabFlags.Assign = rows && grdArtists->rows() > 0;
    } else if (!rows) {
        ArtistTabFlags.New = ArtistTabFlags.Assign = false;
    } else {
        ArtistTabFlags.New = true;
        // The artist count of the synopsis is enough on its own, because the grid may still be
        // empty while the single window loads.
        ArtistTabFlags.Assign = m_artistSynopsis.artistCount >= 1 || grdArtists->rows() >= 1;
    }
}

void RecordingWindow::ShowSynopsis() {
    // Joins what BuildArtistSynopsis and LoadSelectionsOutline left behind and reads no table
    // itself, so both must be up to date before the call.
    txtSynopsis->setText(SynopsisText(m_artistSynopsis, m_selections));
}

void RecordingWindow::rebuildSynopsis() {
    // The order is fixed: the outline needs the new patterns, and the text needs the new synopsis
    // and the new outline.
    BuildArtistSynopsis();
    LoadSelectionsOutline();
    ShowSynopsis();
}

void RecordingWindow::ShowSelectionDetails() {
    // Works in two steps, from the clicked row to its selection and from there to the details,
    // since several outline rows can belong to one selection.
    const int selection = SelectionAtRow(m_selections.rowMap, m_works.listIndex());
    const SelectionDetails d = DetailsOfSelection(m_selections.rowMap, selection);
    // Raised while the three boxes are filled, which marks these changes as the window's own; it
    // has to come down again after the last one.
    m_bDetailsQuiet = -1;
    txtWorkRecLocation->setText(d.location);
    txtWorkRecYear->setText(d.year);
    txtWorkVenue->setText(d.venue);
    m_bDetailsQuiet = 0;
}

// ---- Notes tab ------------------------------------------------------------------------------

void RecordingWindow::LoadNoteTitleList() {
    // Cleared before the test below, so no title or text of the recording shown before stays when
    // there is nothing to load.
    cmbNotesTitles->clear();
    txtNotes->setText(QString());
    if (!showsRecording() || isNewRecording())
        return;
    try {
        vdb::Database second = g_db.secondConnection(vdb::OpenMode::ReadOnly);
        // The titles come in no stated order. The list box has to keep them sorted, because the
        // paste rule searches it as a sorted list.
        vdb::Recordset rs = second.openDynaset(
            QStringLiteral("SELECT Title FROM RecordingNotes WHERE Label = ? AND ID = ?"),
            {m_sStoredLabel, m_sStoredID});
        QStringList titles;
        while (!rs.eof()) {
            titles << rs.field(QStringLiteral("Title")).toString();
            rs.moveNext();
        }
        // Added in one go after the last row was read, so a read that fails half way leaves the
        // list empty and not partly filled.
        cmbNotesTitles->addItems(titles);
    } catch (const std::exception& e) {
        ShowErrorBox(e);
    }
}

bool RecordingWindow::LoadNoteText() {
    try {
        QString text;
        // The table is not asked unless a stored recording is shown. A title that is not found
        // empties the text box, so the old text never stands under a new title.
        const bool found = showsRecording() && !isNewRecording() &&
                           FindRecordingNote(storedKey(), cmbNotesTitles->text(), &text);
        txtNotes->setText(found ? text : QString());
        // The result is remembered along with the texts now in the boxes, and the note flags are
        // handed over to be set to match.
        m_notes.remember(found, NoteTabFlags);
        return found;
    } catch (const vdb::Error& e) {
        // The single window passes over "no current record" in silence and just answers false; the
        // Control Center shows it like any other error.
        if (!(isSingle() && e.number() == vdb::ErrNoCurrentRecord))
            ShowErrorBox(e);
    } catch (const std::exception& e) {
        ShowErrorBox(e);
    }
    return false;
}

void RecordingWindow::EndRecordingNoteEdit() {
    // Whether a recording is there is judged by the ID box of the notes tab, not by the stored
    // key.
    m_notes.endEdit(NoteTabFlags, !txtNotesID->text().isEmpty());
}

void RecordingWindow::showFirstNote() {
    const bool notes = cmbNotesTitles->count() > 0;
    for (QWidget* b : {btnNotesFirst, btnNotesNext, btnNotesPrev, btnNotesLast})
        b->setEnabled(notes);
    // The arrows are enabled first for a reason: a disabled button ignores click(), and no note
    // would be shown.
    if (notes)
        btnNotesFirst->click();
}

bool RecordingWindow::noteCopyBoxesEmpty() const {
    // One empty box is enough, since half a key names no recording to keep a note under.
    return txtNotesLabel->text().isEmpty() || txtNotesID->text().isEmpty();
}

void RecordingWindow::noteTitleSelected() {
    clearStatus();
    // The guard is tested first, so while it is up titlePicked is not called at all. The
    // application object may be missing, and an empty title is passed then.
    if (m_bNoteTitleClickGuard || !m_notes.titlePicked(g_oApp ? g_oApp->Title() : QString()))
        return;
    EndRecordingNoteEdit();
    applyTab(3, &RecordingWindow::EnableNotesTab);
}

void RecordingWindow::noteTitleKeyPress(int& keyAscii) {
    // Taken before the key is handled, so the decision below rests on the state in which the key
    // was pressed.
    const bool browsing = m_iNoteState == EditorState::Browse;
    if (m_notes.titleKeyPress(keyAscii, !noteCopyBoxesEmpty(), browsing && !isNewRecording()) ==
            NameBoxAction::Enter &&
        browsing) {
        // Enter on a shown note loads the text for the title and is used up by that. While a note
        // is in entry this branch is not taken, and the key keeps the value titleKeyPress left in
        // it.
        keyAscii = 0;
        LoadNoteText();
        applyTab(3, &RecordingWindow::EnableNotesTab);
    }
}

// ---- activation -----------------------------------------------------------------------------

void RecordingWindow::refreshArtistsAndSelections(
    const std::function<bool(const QString&)>& artistFound) {
    // A changed composer or work alters the outline's texts, so these two count as one reason.
    // m_dLastRefresh is only compared here and in the method below; the caller moves it on after
    // both have run.
    const bool composers =
        TableChangeStamps.Composers > m_dLastRefresh || TableChangeStamps.Works > m_dLastRefresh;
    const bool artists = TableChangeStamps.Artists > m_dLastRefresh;
    if (!composers && !artists)
        return;
    // The box may hold an artist of a row in entry. The text is put aside while the list is filled
    // again and goes back at the end.
    QString kept = cmbArtists->text();
    FillComboFromNames(*cmbArtists, ArtistNames);
    // Kept to see whether the change of artists reached this recording at all; comparing the two
    // texts saves loading the outline again when it did not.
    const QString synopsisBefore = m_artistSynopsis.text;
    LoadArtistGrid();
    const bool noArtists = grdArtists->rows() == 0;
    // Also covers the case where artists changed as well: the outline is loaded in full here, so
    // the comparison in the other branch is not needed.
    if (composers) {
        if (noArtists)
            ArtistTabFlags.Assign = ArtistTabFlags.Reorder = false;
        LoadSelectionsOutline();
        // LoadSelectionsOutline sets the Assign flag again, so the single window's correction has
        // to come after it.
        ShowSynopsis();
        if (isSingle() && (noArtists || m_works.count() == 0))
            ArtistTabFlags.Assign = false;
    } else {
        if (noArtists || m_works.count() == 0)
            ArtistTabFlags.Assign = false;
        if (noArtists)
            ArtistTabFlags.Reorder = false;
        // The outline is built from the artists' patterns, so a different synopsis means that the
        // outline may be out of date too.
        if (m_artistSynopsis.text != synopsisBefore) {
            LoadSelectionsOutline();
            ShowSynopsis();
        }
    }
    // The caller's function decides whether the artist still exists. If not, the row in entry is
    // given up and the boxes go back to idle, because it could no longer be saved under that name.
    if (!kept.isEmpty() && !artistFound(kept)) {
        kept.clear();
        SetArtistIdleState();
        beep();
        status(QStringLiteral("Artist not found"));
    }
    cmbArtists->setText(kept);
    // An instrument and a role mean nothing without their artist, so they are emptied along with
    // the name.
    if (kept.isEmpty()) {
        cmbArtInstruments->setText(QString());
        cmbArtistRoles->setText(QString());
    }
}

void RecordingWindow::refreshMovementsInstrumentsMedia() {
    if (TableChangeStamps.Movements > m_dLastRefresh) {
        // Movement titles appear in the outline and the synopsis alone, so the artist grid is left
        // as it is.
        LoadSelectionsOutline();
        ShowSynopsis();
    }
    if (TableChangeStamps.Instruments > m_dLastRefresh)
        FillComboFromNames(*cmbArtInstruments, InstrumentNames);
    if (TableChangeStamps.RecordingMedia > m_dLastRefresh) {
        // Filling the list clears the box, so the text is kept and put back. A medium that has
        // been deleted meanwhile stays visible too, and CheckRecordingHeader then refuses it at
        // the next save.
        const QString kept = cmbMedia->text();
        FillMediaCombo();
        cmbMedia->setText(kept);
    }
}
