/*
 * Runs the window that shows and edits one work on three tabs: header and scoring, movements,
 * notes. buildLayout makes the widgets and connectCommonHandlers then wires them, so they must run
 * in that order. Handlers change state fields and button flags, and the Enable methods carry the
 * flags to the buttons of the tab in front. m_sComposer and m_sTitle hold the stored key while the
 * boxes may hold an unsaved one; saves, score queries and the score dialog rely on that
 * difference. isSingle() selects between the two window kinds, which differ mainly in whether
 * browsing refuses input.
 */
#include "compositions/CompositionWindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include "compositions/CompositionSheet.h"
#include "compositions/frmCustomScore.h"
#include "core/CApplication.h"
#include "core/CatalogueTables.h"
#include "core/ChildWindows.h"
#include "core/ErrorBox.h"
#include "core/Messages.h"
#include "core/NameCaches.h"
#include "core/NameKeys.h"
#include "core/PasteRules.h"
#include "core/PrintHelpers.h"
#include "core/Years.h"
#include "platform/Shell.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Label.h"
#include "platform/ui/Twips.h"
#include "reference/ListEditors.h"

namespace {

constexpr int kKeyLength = 13; // the longest key text the key box takes
// Help context numbers, one for each tab; EnableButtons puts the right one on tabWork when the tab
// changes.
constexpr int kHelpWork = 1080;
constexpr int kHelpMovements = 1083;
constexpr int kHelpNotes = 1084;

// The condition is false for every row, so the grid gets no rows but still both columns, and
// LoadScoreGrid can caption columns 0 and 1 as for a filled score.
const QString kScoreNone =
    QStringLiteral("SELECT Instrument, Role FROM GenreStandardScores WHERE 1 = 2");

// Sizes are given in twips, 1440 to the inch: at 96 dots per inch 15 twips make a pixel, so 1212
// by 372 is about 81 by 25 pixels.
ui::CommandButton* makeButton(QWidget* parent, const QString& caption, const char* name) {
    auto* b = new ui::CommandButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setFixedSize(ui::twipsToPixels(1212, 372));
    return b;
}

ui::PictureButton* makeArrow(QWidget* parent, const QString& caption, const char* name) {
    auto* b = new ui::PictureButton(caption, QIcon(), parent);
    b->setObjectName(QLatin1String(name));
    b->setFixedSize(ui::twipsToPixels(492, 372));
    return b;
}

ui::TextBox* makeBox(QWidget* parent, const char* name) {
    auto* b = new ui::TextBox(parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// A box that only repeats the work's composer or title on another tab. Locking stops the typing;
// the beep for a refused key or paste comes from the handlers connected to the grey boxes in
// connectCommonHandlers.
ui::TextBox* makeGreyBox(QWidget* parent, const char* name) {
    ui::TextBox* b = makeBox(parent, name);
    b->setLocked(true);
    b->setStyleSheet(QStringLiteral("background-color: #E0E0E0;"));
    return b;
}

ui::Label* labelFor(QWidget* parent, const QString& text, QWidget* buddy) {
    auto* l = new ui::Label(text, parent);
    l->setBuddy(buddy);
    return l;
}

// The paste rules get this wrapped in a lambda instead of a fixed number, so the limit comes from
// the table's own column and is not repeated here.
int worksFieldSize(const QString& field) {
    return g_tblWorks.fieldSize(field);
}

int movementsFieldSize(const QString& field) {
    return g_tblMovements.fieldSize(field);
}

} // namespace

// Makes no widgets: only the kind and the movement outline are set up here. buildLayout has to run
// before any method that touches a box or button, the destructor included, since it uses
// outMovements.
CompositionWindow::CompositionWindow(WorkWindowKind kind, QWidget* parent)
    : ui::MdiForm(parent), m_kind(kind), m_mvts(kind) {}

CompositionWindow::~CompositionWindow() {
    // The outline control outlives the rows it shows (child widgets go last).
    outMovements->setModel(nullptr);
}

void CompositionWindow::clearStatus() {
    platform::shell().setStatusText(QString());
}

void CompositionWindow::beep() {
    platform::shell().beep();
}

void CompositionWindow::status(const QString& text) {
    platform::shell().setStatusText(text);
}

// Runs write with m_bFilling set, so that the movement boxes' change handlers leave the outline
// alone. The earlier value is put back instead of zero, so a call nested in another keeps the flag
// set until the outer one ends.
void CompositionWindow::setFilling(const std::function<void()>& write) {
    const int16_t was = m_bFilling;
    m_bFilling = -1;
    write();
    m_bFilling = was;
}

// ---- layout ---------------------------------------------------------------------------

void CompositionWindow::buildLayout(QWidget* composerBox, QWidget* titleBox) {
    tabWork = new ui::IndexTab(this);
    tabWork->setObjectName(QStringLiteral("tabWork"));

    // Tab 0: the work.
    Frame3D1 = new ui::Frame(QString(), nullptr);
    Frame3D1->setObjectName(QStringLiteral("Frame3D1"));
    composerBox->setParent(Frame3D1);
    titleBox->setParent(Frame3D1);
    txtSubTitle = makeBox(Frame3D1, "txtSubTitle");
    txtIdentifier = makeBox(Frame3D1, "txtIdentifier");
    cmbKeys = new ui::ComboBox(Frame3D1, ui::ComboBox::DropDownCombo, true);
    cmbKeys->setObjectName(QStringLiteral("cmbKeys"));
    cmbGenres = new ui::ComboBox(Frame3D1, ui::ComboBox::DropDownCombo, true);
    cmbGenres->setObjectName(QStringLiteral("cmbGenres"));
    txtYrStart = makeBox(Frame3D1, "txtYrStart");
    txtYrEnd = makeBox(Frame3D1, "txtYrEnd");
    txtYrPublished = makeBox(Frame3D1, "txtYrPublished");
    Frame3D3 = new ui::Frame(QStringLiteral("Scoring"), Frame3D1);
    Frame3D3->setObjectName(QStringLiteral("Frame3D3"));
    grdScore = new ui::DataGrid(Frame3D3);
    grdScore->setObjectName(QStringLiteral("grdScore"));
    auto* scoreLayout = new QVBoxLayout(Frame3D3);
    scoreLayout->addWidget(grdScore);

    auto* fields = new QGridLayout;
    fields->addWidget(labelFor(Frame3D1, QStringLiteral("Composer:"), composerBox), 0, 0);
    fields->addWidget(composerBox, 0, 1, 1, 3);
    fields->addWidget(labelFor(Frame3D1, QStringLiteral("Title:"), titleBox), 1, 0);
    fields->addWidget(titleBox, 1, 1, 1, 3);
    fields->addWidget(labelFor(Frame3D1, QStringLiteral("Sub-title: "), txtSubTitle), 2, 0);
    fields->addWidget(txtSubTitle, 2, 1, 1, 3);
    fields->addWidget(labelFor(Frame3D1, QStringLiteral("ID:"), txtIdentifier), 3, 0);
    fields->addWidget(txtIdentifier, 3, 1);
    fields->addWidget(labelFor(Frame3D1, QStringLiteral("Key:"), cmbKeys), 3, 2);
    fields->addWidget(cmbKeys, 3, 3);
    fields->addWidget(labelFor(Frame3D1, QStringLiteral("Genre:"), cmbGenres), 4, 0);
    fields->addWidget(cmbGenres, 4, 1, 1, 3);
    auto* years = new QHBoxLayout;
    years->addWidget(labelFor(Frame3D1, QStringLiteral("Year start:"), txtYrStart));
    years->addWidget(txtYrStart);
    years->addWidget(labelFor(Frame3D1, QStringLiteral("End:"), txtYrEnd));
    years->addWidget(txtYrEnd);
    years->addWidget(labelFor(Frame3D1, QStringLiteral("Published:"), txtYrPublished));
    years->addWidget(txtYrPublished);
    fields->addLayout(years, 5, 0, 1, 4);
    fields->addWidget(Frame3D3, 6, 0, 1, 4);
    fields->setRowStretch(6, 1);

    auto* workButtons = new QVBoxLayout;
    // This column is left empty here and kept in m_workButtons. The five buttons made next belong
    // to Frame3D1, but this method puts none of them into a layout.
    m_workButtons = workButtons;
    btnSave = makeButton(Frame3D1, QStringLiteral("&Save"), "btnSave");
    btnCancel = makeButton(Frame3D1, QStringLiteral("C&ancel"), "btnCancel");
    btnClose = makeButton(Frame3D1, QStringLiteral("Cl&ose"), "btnClose");
    btnPrint = makeButton(Frame3D1, QStringLiteral("&Print"), "btnPrint");
    btnCustomScore = makeButton(Frame3D1, QStringLiteral("Sco&re..."), "btnCustomScore");
    auto* workRow = new QHBoxLayout(Frame3D1);
    workRow->addLayout(fields, 1);
    workRow->addLayout(workButtons);
    tabWork->addTab(Frame3D1,
                    isSingle() ? QStringLiteral("&Composition") : QStringLiteral("&Compositions"));

    // Tab 1: the movements.
    Frame3D4 = new ui::Frame(QString(), nullptr);
    Frame3D4->setObjectName(QStringLiteral("Frame3D4"));
    txtMvtComposer = makeGreyBox(Frame3D4, "txtMvtComposer");
    txtMvtTitle = makeGreyBox(Frame3D4, "txtMvtTitle");
    Frame3D2 = new ui::Frame(QString(), Frame3D4);
    Frame3D2->setObjectName(QStringLiteral("Frame3D2"));
    txtMvtDesignator = makeBox(Frame3D2, "txtMvtDesignator");
    txtMvtTitle1 = makeBox(Frame3D2, "txtMvtTitle1");
    txtMvtTitle2 = makeBox(Frame3D2, "txtMvtTitle2");
    btnMvtLeft = makeArrow(Frame3D2, QStringLiteral("<"), "btnMvtLeft");
    btnMvtRight = makeArrow(Frame3D2, QStringLiteral(">"), "btnMvtRight");
    btnMvtNext = makeButton(Frame3D2, QStringLiteral("&Next"), "btnMvtNext");
    btnMvtInsert = makeButton(Frame3D2, QStringLiteral("&Insert"), "btnMvtInsert");
    btnMvtDelete = makeButton(Frame3D2, QStringLiteral("&Delete"), "btnMvtDelete");
    auto* mvtBoxes = new QGridLayout(Frame3D2);
    mvtBoxes->addWidget(labelFor(Frame3D2, QStringLiteral("Mvt:"), txtMvtDesignator), 0, 0);
    // The designator is short (a number, "I", "1a"); the two titles take the width.
    txtMvtDesignator->setFixedWidth(ui::twipsToPixels(isSingle() ? 1092 : 975));
    mvtBoxes->addWidget(txtMvtDesignator, 0, 1);
    mvtBoxes->addWidget(txtMvtTitle1, 0, 2, 1, 4);
    mvtBoxes->addWidget(txtMvtTitle2, 1, 2, 1, 4);
    mvtBoxes->setColumnStretch(2, 1);
    auto* mvtArrows = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{btnMvtLeft, btnMvtRight, btnMvtNext,
                                                      btnMvtInsert, btnMvtDelete})
        mvtArrows->addWidget(w);
    mvtArrows->addStretch();
    mvtBoxes->addLayout(mvtArrows, 2, 0, 1, 6);
    outMovements = new ui::Outline(Frame3D4);
    outMovements->setObjectName(QStringLiteral("outMovements"));
    // The outline control only displays the rows; m_mvts owns them and changes them. The separator
    // set next is the reason why a movement designator may not contain "|".
    outMovements->setModel(&m_mvts.outMovements);
    m_mvts.outMovements.setPathSeparator(QStringLiteral("|"));

    auto* mvtFields = new QGridLayout;
    mvtFields->addWidget(labelFor(Frame3D4, QStringLiteral("Composer: "), txtMvtComposer), 0, 0);
    mvtFields->addWidget(txtMvtComposer, 0, 1);
    mvtFields->addWidget(labelFor(Frame3D4, QStringLiteral("Title:"), txtMvtTitle), 1, 0);
    mvtFields->addWidget(txtMvtTitle, 1, 1);
    mvtFields->addWidget(Frame3D2, 2, 0, 1, 2);
    auto* mvtButtons = new QVBoxLayout;
    // Only the window that is not single has a separate Edit step for movements. In the single
    // window btnMvtEdit stays unset, so every use of it has to test the pointer first.
    if (!isSingle()) {
        btnMvtEdit = makeButton(Frame3D4, QStringLiteral("&Edit"), "btnMvtEdit");
        mvtButtons->addWidget(btnMvtEdit);
    }
    btnMvtSave = makeButton(Frame3D4, QStringLiteral("&Save"), "btnMvtSave");
    btnMvtCancel = makeButton(Frame3D4, QStringLiteral("C&ancel"), "btnMvtCancel");
    btnMvtClose = makeButton(Frame3D4, QStringLiteral("Cl&ose"), "btnMvtClose");
    mvtButtons->addWidget(btnMvtSave);
    mvtButtons->addWidget(btnMvtCancel);
    mvtButtons->addWidget(btnMvtClose);
    mvtButtons->addStretch();
    auto* mvtTop = new QHBoxLayout;
    mvtTop->addLayout(mvtFields, 1);
    mvtTop->addLayout(mvtButtons);
    auto* mvtPage = new QVBoxLayout(Frame3D4);
    mvtPage->addLayout(mvtTop);
    mvtPage->addWidget(outMovements, 1);
    tabWork->addTab(Frame3D4, QStringLiteral("Mo&vements"));

    // Tab 2: the notes.
    Frame3D5 = new ui::Frame(QString(), nullptr);
    Frame3D5->setObjectName(QStringLiteral("Frame3D5"));
    txtNotesComposer = makeGreyBox(Frame3D5, "txtNotesComposer");
    txtNotesWork = makeGreyBox(Frame3D5, "txtNotesWork");
    cmbNoteTitles = new ui::ComboBox(Frame3D5, ui::ComboBox::DropDownCombo, true);
    cmbNoteTitles->setObjectName(QStringLiteral("cmbNoteTitles"));
    txtNotes = new ui::TextBox(Frame3D5, true);
    txtNotes->setObjectName(QStringLiteral("txtNotes"));
    btnNotesNew = makeButton(Frame3D5, QStringLiteral("&New Note"), "btnNotesNew");
    btnNotesEdit = makeButton(Frame3D5, QStringLiteral("&Edit"), "btnNotesEdit");
    btnNotesSave = makeButton(Frame3D5, QStringLiteral("&Save"), "btnNotesSave");
    btnNotesDelete = makeButton(Frame3D5, QStringLiteral("&Delete"), "btnNotesDelete");
    btnNotesCancel = makeButton(Frame3D5, QStringLiteral("C&ancel"), "btnNotesCancel");
    btnNotesClose = makeButton(Frame3D5, QStringLiteral("Cl&ose"), "btnNotesClose");
    btnNotesPrint = makeButton(Frame3D5, QStringLiteral("&Print"), "btnNotesPrint");
    btnNotesFirst = makeArrow(Frame3D5, QStringLiteral("|<"), "btnNotesFirst");
    btnNotesPrev = makeArrow(Frame3D5, QStringLiteral("<"), "btnNotesPrev");
    btnNotesNext = makeArrow(Frame3D5, QStringLiteral(">"), "btnNotesNext");
    btnNotesLast = makeArrow(Frame3D5, QStringLiteral(">|"), "btnNotesLast");
    auto* noteFields = new QGridLayout;
    noteFields->addWidget(
        labelFor(Frame3D5, isSingle() ? QStringLiteral("Composer: ") : QStringLiteral("Composer:"),
                 txtNotesComposer),
        0, 0);
    noteFields->addWidget(txtNotesComposer, 0, 1);
    noteFields->addWidget(labelFor(Frame3D5, QStringLiteral("Title:"), txtNotesWork), 1, 0);
    noteFields->addWidget(txtNotesWork, 1, 1);
    noteFields->addWidget(labelFor(Frame3D5, QStringLiteral("Note Title:"), cmbNoteTitles), 2, 0);
    noteFields->addWidget(cmbNoteTitles, 2, 1);
    noteFields->addWidget(txtNotes, 3, 0, 1, 2);
    noteFields->setRowStretch(3, 1);
    auto* noteArrows = new QHBoxLayout;
    for (QWidget* w :
         std::initializer_list<QWidget*>{btnNotesFirst, btnNotesPrev, btnNotesNext, btnNotesLast})
        noteArrows->addWidget(w);
    noteArrows->addStretch();
    noteFields->addLayout(noteArrows, 4, 0, 1, 2);
    auto* noteButtons = new QVBoxLayout;
    for (QWidget* w :
         std::initializer_list<QWidget*>{btnNotesNew, btnNotesEdit, btnNotesSave, btnNotesDelete,
                                         btnNotesCancel, btnNotesClose, btnNotesPrint})
        noteButtons->addWidget(w);
    noteButtons->addStretch();
    auto* notePage = new QHBoxLayout(Frame3D5);
    notePage->addLayout(noteFields, 1);
    notePage->addLayout(noteButtons);
    tabWork->addTab(Frame3D5, QStringLiteral("No&tes"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabWork);
}

// Connects widgets that buildLayout has made, so it must run after it. Key handlers take the key
// by reference: setting it to 0 swallows the key, and leaving it lets the control type it.
void CompositionWindow::connectCommonHandlers() {
    connect(tabWork, &ui::IndexTab::click, this, [this](int) { EnableButtons(); });
    connect(tabWork, &ui::IndexTab::mouseMove, this, [this] { clearStatus(); });
    connect(tabWork, &ui::IndexTab::gotFocus, this, [this] {
        if (isSingle())
            clearStatus();
        // The tab row passes the focus on to the boxes of a movement edit.
        if (tabWork->tab() == 1 && m_iMvtEdit == EditorState::Edit) {
            if (!isSingle())
                tabWork->setTab(1);
            txtMvtDesignator->setFocus();
        }
    });
    // The three Close buttons unload with the reason that stands for the window's own control
    // menu, so closing by button and closing by that menu arrive with the same reason.
    connect(btnClose, &QPushButton::clicked, this, [this] { unload(ui::vbFormControlMenu); });
    connect(btnMvtClose, &QPushButton::clicked, this, [this] { unload(ui::vbFormControlMenu); });
    connect(btnNotesClose, &QPushButton::clicked, this, [this] { unload(ui::vbFormControlMenu); });

    // Header boxes.
    const struct {
        ui::TextBox* box;
        const char* field;
    } textBoxes[] = {{txtSubTitle, "Sub-title"}, {txtIdentifier, "Identifier"}};
    for (const auto& tb : textBoxes) {
        ui::TextBox* box = tb.box;
        const QString field = QLatin1String(tb.field);
        connect(box, &ui::TextBox::keyPress, this,
                [this, box, field](int& k) { headerTextKeyPress(box, field, k); });
        box->setPasteRule(TextPasteRule(
            kNameRefusedCharacters, [field] { return worksFieldSize(field); },
            [this] { return m_iWorkState != EditorState::Browse; }));
    }
    const struct {
        ui::TextBox* box;
        const char* name;
    } yearBoxes[] = {{txtYrStart, "Compose Start Year"},
                     {txtYrEnd, "Compose Year End"},
                     {txtYrPublished, "Compose Year Published"}};
    for (const auto& yb : yearBoxes) {
        ui::TextBox* box = yb.box;
        const QString name = QLatin1String(yb.name);
        connect(box, &ui::TextBox::keyPress, this, [this, box](int& k) { yearKeyPress(box, k); });
        connect(box, &ui::TextBox::lostFocus, this,
                [this, box, name] { yearLostFocus(box, name); });
        box->setMaxLength(4);
        // isDigit also accepts digits of other scripts, hence the further test against 127. While
        // browsing, the first character of a paste is enough to refuse it, with a beep but without
        // the text about numbers. One bad character refuses the whole paste: "18o4" leaves the box
        // as it was.
        box->setPasteRule([this](const QString& text, const QString&) {
            // Digits only, as typing takes them; the box's length bound does the rest.
            for (QChar c : text)
                if (!c.isDigit() || c.unicode() > 127 || m_iWorkState == EditorState::Browse) {
                    beep();
                    if (m_iWorkState != EditorState::Browse)
                        status(NotANumberText());
                    return false;
                }
            return true;
        });
    }
    // The five boxes share m_sOnFocus, which works because only one has the focus at a time. It
    // holds the text found on entry, which Esc puts back. Selecting everything lets the first
    // typed character replace the old text.
    for (ui::TextBox* box : {txtSubTitle, txtIdentifier, txtYrStart, txtYrEnd, txtYrPublished}) {
        connect(box, &ui::TextBox::gotFocus, this, [this, box] {
            if (isSingle())
                clearStatus();
            m_sOnFocus = box->text();
            box->setSelStart(0);
            box->setSelLength(int(box->text().size()));
        });
        // Delete produces no character, so the refusal in the keyPress handlers never sees it and
        // browsing needs this second barrier. Backspace does arrive as a character and is refused
        // there.
        connect(box, &ui::TextBox::keyDown, this, [this](int& keyCode, int) {
            if (!isSingle() && m_iWorkState == EditorState::Browse && keyCode == ui::vbKeyDelete) {
                keyCode = 0;
                beep();
            }
        });
    }

    // The key combo.
    cmbKeys->setMaxLength(kKeyLength);
    connect(cmbKeys, &ui::ComboBox::gotFocus, this, [this] {
        if (isSingle())
            clearStatus();
        m_sKeyOnFocus = cmbKeys->text();
    });
    connect(cmbKeys, &ui::ComboBox::keyDown, this, [this](int& keyCode, int) {
        if (!isSingle() && m_iWorkState == EditorState::Browse && keyCode == ui::vbKeyDelete) {
            keyCode = 0;
            beep();
            return;
        }
        m_keyTypeAhead.keyDown(*cmbKeys);
    });
    connect(cmbKeys, &ui::ComboBox::keyPress, this, [this](int& k) { keyComboKeyPress(k); });
    // While the single window is loading, text set by the program must not be treated as typing,
    // or the type-ahead would act on it.
    connect(cmbKeys, &ui::ComboBox::change, this, [this] {
        if (isSingle() && m_bLoading)
            return;
        m_keyTypeAhead.change(*cmbKeys);
    });
    // A pick from the list cannot be refused beforehand, so browsing undoes it by putting back the
    // text from when the box got the focus. Otherwise the pick becomes the text that Esc returns
    // to.
    connect(cmbKeys, &ui::ComboBox::click, this, [this] {
        if (!isSingle()) {
            clearStatus();
            if (m_iWorkState == EditorState::Browse) {
                cmbKeys->setText(m_sKeyOnFocus);
                return;
            }
        }
        m_sKeyOnFocus = cmbKeys->text();
    });
    cmbKeys->setPasteRule([this](const QString&, const QString&) {
        if (!isSingle() && m_iWorkState == EditorState::Browse) {
            beep();
            return false;
        }
        return true;
    });

    // The genre combo: typing completes from the genre list; the check on leaving comes
    // with the header save.
    connect(cmbGenres, &ui::ComboBox::gotFocus, this, [this] {
        if (isSingle())
            clearStatus();
        m_sGenreOnFocus = cmbGenres->text();
    });
    connect(cmbGenres, &ui::ComboBox::keyDown, this, [this](int& keyCode, int) {
        if (m_iWorkState == EditorState::Browse && keyCode == ui::vbKeyDelete) {
            keyCode = 0;
            beep();
            return;
        }
        m_genreTypeAhead.keyDown(*cmbGenres);
    });
    // The type-ahead takes part in two events: keyDown sees the key before the text changes, and
    // change completes the text afterwards. Both must be connected for the same combo and the same
    // ComboTypeAhead object.
    connect(cmbGenres, &ui::ComboBox::keyPress, this, [this](int& k) { genreKeyPress(k); });
    connect(cmbGenres, &ui::ComboBox::change, this,
            [this] { m_genreTypeAhead.change(*cmbGenres); });
    connect(cmbGenres, &ui::ComboBox::click, this, &CompositionWindow::genreClick);
    connect(cmbGenres, &ui::ComboBox::lostFocus, this, &CompositionWindow::genreLostFocus);
    cmbGenres->setPasteRule(TextPasteRule(
        kNameRefusedCharacters, [] { return worksFieldSize(QStringLiteral("Genre")); },
        [this] { return m_iWorkState != EditorState::Browse; }));

    // Movements.
    const struct {
        ui::TextBox* box;
        const char* field;
        QString* onFocus;
    } mvtBoxes[] = {{txtMvtDesignator, "Designator", &m_sMvtDesignatorOnFocus},
                    {txtMvtTitle1, "Title1", &m_sMvtTitle1OnFocus},
                    {txtMvtTitle2, "Title2", &m_sMvtTitle2OnFocus}};
    for (const auto& mb : mvtBoxes) {
        ui::TextBox* box = mb.box;
        const QString field = QLatin1String(mb.field);
        QString* onFocus = mb.onFocus;
        // Each keystroke goes straight into the selected outline line, so the outline always shows
        // what will be saved. All three texts are passed because a line is put together from all
        // of them. Text set through setFilling is skipped, since it came from the outline in the
        // first place.
        connect(box, &ui::TextBox::change, this, [this] {
            if (!m_bFilling)
                m_mvts.UpdateMovementLine(txtMvtDesignator->text(), txtMvtTitle1->text(),
                                          txtMvtTitle2->text());
        });
        connect(box, &ui::TextBox::gotFocus, this, [this, box, onFocus] {
            if (isSingle())
                clearStatus();
            *onFocus = box->text();
            box->setSelStart(0);
            box->setSelLength(int(box->text().size()));
        });
        connect(box, &ui::TextBox::keyPress, this,
                [this, box, field](int& k) { mvtBoxKeyPress(box, field, k); });
        connect(box, &ui::TextBox::keyDown, this, [this](int& keyCode, int) {
            if (!isSingle() && m_iMvtEdit == EditorState::Browse && keyCode == ui::vbKeyDelete) {
                keyCode = 0;
                beep();
            }
        });
        // A designator never holds "|" (the outline's separator); in the single window, and
        // in the titles, no name separator either.
        QString refused = QStringLiteral("|");
        if (isSingle() || box != txtMvtDesignator)
            refused = kNameRefusedCharacters;
        box->setPasteRule(TextPasteRule(
            refused, [field] { return movementsFieldSize(field); },
            [this] { return isSingle() || m_iMvtEdit == EditorState::Edit; }));
    }
    // Every way of changing a grey box ends in a beep: typed characters, the Delete key and a
    // paste each need a handler of their own because they arrive as different events.
    for (ui::TextBox* grey : {txtMvtComposer, txtMvtTitle, txtNotesComposer, txtNotesWork}) {
        connect(grey, &ui::TextBox::keyPress, this, [this](int& k) {
            k = 0;
            beep();
        });
        connect(grey, &ui::TextBox::keyDown, this, [this](int& keyCode, int) {
            if (keyCode == ui::vbKeyDelete) {
                keyCode = 0;
                beep();
            }
        });
        connect(grey, &ui::TextBox::gotFocus, this, [this] {
            if (isSingle())
                clearStatus();
        });
        grey->setPasteRule([this](const QString&, const QString&) {
            beep();
            return false;
        });
    }
    connect(outMovements, &ui::Outline::click, this, &CompositionWindow::outMovements_Click);
    connect(outMovements, &ui::Outline::collapse, this,
            [this](int index) { m_mvts.Collapsed(index); });
    // Insert and Delete pressed in the outline do the same as the buttons, but the buttons are
    // disabled outside an edit and the keys are not. The test for an edit does for the keys what
    // the disabled state does for the buttons.
    connect(outMovements, &ui::Outline::keyUp, this, [this](int& keyCode, int) {
        if (m_iMvtEdit != EditorState::Edit)
            return;
        if (keyCode == ui::vbKeyInsert)
            mvtInsert();
        else if (keyCode == ui::vbKeyDelete)
            mvtDelete();
    });
    connect(outMovements, &ui::Outline::gotFocus, this, [this] {
        if (isSingle())
            clearStatus();
    });
    if (btnMvtEdit)
        connect(btnMvtEdit, &QPushButton::clicked, this, &CompositionWindow::btnMvtEdit_Click);
    connect(btnMvtNext, &QAbstractButton::clicked, this, &CompositionWindow::mvtNext);
    connect(btnMvtInsert, &QAbstractButton::clicked, this, &CompositionWindow::mvtInsert);
    connect(btnMvtDelete, &QAbstractButton::clicked, this, &CompositionWindow::mvtDelete);
    connect(btnMvtLeft, &QAbstractButton::clicked, this, &CompositionWindow::mvtLeft);
    connect(btnMvtRight, &QAbstractButton::clicked, this, &CompositionWindow::mvtRight);
    connect(btnMvtCancel, &QAbstractButton::clicked, this, &CompositionWindow::mvtCancel);
    connect(btnMvtSave, &QAbstractButton::clicked, this, &CompositionWindow::mvtSave);
    connectNoteHandlers();
    connect(btnCustomScore, &QAbstractButton::clicked, this,
            &CompositionWindow::btnCustomScore_Click);
    connect(btnPrint, &QAbstractButton::clicked, this, &CompositionWindow::PrintComposition);
    connect(grdScore, &ui::DataGrid::click, this, [this] { clearStatus(); });
    if (isSingle()) {
        for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
                 btnSave, btnCancel, btnClose, btnCustomScore, btnMvtSave, btnMvtCancel,
                 btnMvtClose, btnMvtNext, btnMvtInsert, btnMvtDelete, btnMvtLeft, btnMvtRight,
                 btnNotesEdit, btnNotesSave, btnNotesDelete, btnNotesCancel, btnNotesClose})
            b->installEventFilter(this);
    }
    // This must come after all widgets exist, because findChildren sees only those present now.
    // Buttons that already have the filter are not served twice: Qt moves a filter installed again
    // to the front instead of adding a second one.
    for (QWidget* w : findChildren<QWidget*>())
        if (qobject_cast<ui::TextBox*>(w) || qobject_cast<ui::ComboBox*>(w) ||
            qobject_cast<ui::Outline*>(w) || qobject_cast<QAbstractButton*>(w) ||
            qobject_cast<ui::DataGrid*>(w))
            w->installEventFilter(this);
}

// Lets the window act on a key before the control that has the focus. The key code is offered to
// formKeyDown first, and a code set to 0 ends the event here. Then a key that yields a character
// clears the status text, so a message lasts until the next typing.
bool CompositionWindow::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::FocusIn && isSingle() && qobject_cast<QAbstractButton*>(watched))
        clearStatus();
    // The form sees keys before its controls.
    if (e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        int code = ui::keyCodeOf(ke);
        if (code != 0) {
            formKeyDown(code, ui::shiftState(ke->modifiers()));
            if (code == 0)
                return true;
        }
        const int ascii = ui::keyAsciiOf(ke);
        if (ascii != 0) {
            clearStatus();
            // Ctrl+L and Ctrl+R type nothing on the Movements tab.
            if (tabWork->tab() == 1 && (ascii == 12 || ascii == 18))
                return true;
        }
    }
    return ui::MdiForm::eventFilter(watched, e);
}

// Ctrl+L and Ctrl+R on the Movements tab press the two arrow buttons; 76 and 82 are the codes of L
// and R. Only the Ctrl bit is tested, so Shift held as well makes no difference. A disabled arrow
// leaves the code unchanged.
void CompositionWindow::formKeyDown(int& keyCode, int shift) {
    if (tabWork->tab() != 1 || !(shift & ui::vbCtrlMask))
        return;
    if (keyCode == 76 && btnMvtLeft->isEnabled()) {
        keyCode = 0;
        btnMvtLeft->click();
    } else if (keyCode == 82 && btnMvtRight->isEnabled()) {
        keyCode = 0;
        btnMvtRight->click();
    }
}

void CompositionWindow::formMouseMove(int, int, int, int) {
    if (!isSingle())
        clearStatus();
}

// ---- flags ------------------------------------------------------------------------------

void CompositionWindow::EnableButtons() {
    switch (tabWork->tab()) {
    case 0:
        tabWork->setHelpContextId(kHelpWork);
        EnableWorkTab(-1);
        EnableMvtTab(0);
        EnableNotesTab(0);
        break;
    case 1:
        tabWork->setHelpContextId(kHelpMovements);
        EnableWorkTab(0);
        EnableMvtTab(-1);
        EnableNotesTab(0);
        break;
    case 2:
        tabWork->setHelpContextId(kHelpNotes);
        EnableWorkTab(0);
        EnableMvtTab(0);
        EnableNotesTab(-1);
        break;
    default:
        break;
    }
}

// Browsing leaves Edit and Delete, as it leaves Print and the score, to whether a work is
// shown; an edit keeps Print as it was; a new work has no score to define yet.
void CompositionWindow::setWorkButtons(EditorState state) {
    using B = ButtonIs;
    // The columns of each row follow the order of the flags above: New, Edit, Save, Cancel,
    // Delete. Browsing thus turns New on, turns Save and Cancel off, and keeps Edit and Delete.
    // Only flags change here; the buttons follow when EnableWorkTab runs.
    SetStateFlags(
        StateFlags{&WorkTabFlags.New, &WorkTabFlags.Edit, &WorkTabFlags.Save, &WorkTabFlags.Cancel,
                   &WorkTabFlags.Delete},
        {
            {EditorState::Browse, B::On, B::Kept, B::Off, B::Off, B::Kept, DefaultButton::None},
            {EditorState::Edit, B::Off, B::Off, B::On, B::On, B::Off, DefaultButton::None},
            {EditorState::New, B::Off, B::Off, B::On, B::On, B::Off, DefaultButton::None},
        },
        state);
    if (state == EditorState::Edit) {
        WorkTabFlags.Score = true;
    } else if (state == EditorState::New) {
        WorkTabFlags.Score = false;
        WorkTabFlags.Print = true;
    }
}

// Browsing leaves Edit to whether a work is shown; an edit leaves Save to the window (a new
// work's movements are saved with its header). Next, Insert and the arrows go with the edit.
void CompositionWindow::setMvtButtons(EditorState state) {
    using B = ButtonIs;
    // There is no New button for movements, so its place in the flags is a null pointer and its
    // column says Kept in both rows. An edit also keeps Save, so a caller that wants another value
    // must set it after this call, as btnMvtEdit_Click does.
    SetStateFlags(
        StateFlags{nullptr, &MvtTabFlags.Edit, &MvtTabFlags.Save, &MvtTabFlags.Cancel,
                   &MvtTabFlags.Delete},
        {
            {EditorState::Browse, B::Kept, B::Kept, B::Off, B::Off, B::Off, DefaultButton::None},
            {EditorState::Edit, B::Kept, B::Off, B::Kept, B::On, B::On, DefaultButton::None},
        },
        state);
    const bool editing = state == EditorState::Edit;
    MvtTabFlags.Next = MvtTabFlags.Insert = editing;
    // The arrows have no flag and are switched directly. EnableMvtTab does not touch them, so they
    // keep their state when another tab comes to the front; formKeyDown checks the tab itself for
    // that reason.
    btnMvtLeft->setEnabled(editing);
    btnMvtRight->setEnabled(editing);
}

// Takes -1 for the tab in front and 0 for one behind, and ignores any other value. A button is
// enabled only when both the tab and its flag allow it. Close needs no flag, so the window can be
// closed from this tab in every state.
void CompositionWindow::EnableWorkTab(int16_t iValue) {
    if (iValue != -1 && iValue != 0)
        return;
    const bool on = iValue == -1;
    // The flags for New, Edit and Delete are not applied in this method; the call passes the same
    // value on for the buttons that differ between the two kinds of window.
    enableWorkKeyButtons(iValue);
    btnSave->setEnabled(on && WorkTabFlags.Save);
    btnCancel->setEnabled(on && WorkTabFlags.Cancel);
    btnClose->setEnabled(on);
    // The single window prints whatever its boxes show, so its Print button depends on the tab
    // alone.
    btnPrint->setEnabled(isSingle() ? on : on && WorkTabFlags.Print);
    btnCustomScore->setEnabled(on && WorkTabFlags.Score);
}

// Works like EnableWorkTab with the movement flags. Callers that change those flags, such as
// mvtCancel, mvtSave and btnMvtEdit_Click, call it last so that the buttons show the final state.
void CompositionWindow::EnableMvtTab(int16_t iValue) {
    if (iValue != -1 && iValue != 0)
        return;
    const bool on = iValue == -1;
    btnMvtClose->setEnabled(on);
    if (btnMvtEdit)
        btnMvtEdit->setEnabled(on && MvtTabFlags.Edit);
    btnMvtSave->setEnabled(on && MvtTabFlags.Save);
    btnMvtCancel->setEnabled(on && MvtTabFlags.Cancel);
    btnMvtDelete->setEnabled(on && MvtTabFlags.Delete);
    btnMvtNext->setEnabled(on && MvtTabFlags.Next);
    btnMvtInsert->setEnabled(on && MvtTabFlags.Insert);
}

void CompositionWindow::EnableNotesTab(int16_t iValue) {
    if (iValue != -1 && iValue != 0)
        return;
    const bool on = iValue == -1;
    btnNotesNew->setEnabled(on && NoteTabFlags.New);
    btnNotesEdit->setEnabled(on && NoteTabFlags.Edit);
    btnNotesSave->setEnabled(on && NoteTabFlags.Save);
    btnNotesCancel->setEnabled(on && NoteTabFlags.Cancel);
    btnNotesDelete->setEnabled(on && NoteTabFlags.Delete);
    btnNotesClose->setEnabled(on);
    btnNotesPrint->setEnabled(on && NoteTabFlags.Print);
}

// ---- showing --------------------------------------------------------------------------

void CompositionWindow::SetWorkCaption() {
    const QString composer = composerText();
    const QString title = titleText();
    if (!composer.isEmpty() || !title.isEmpty()) {
        QString c = composer;
        if (!title.isEmpty())
            c += QStringLiteral(" \\ ") + title;
        setCaption(c);
    } else {
        setCaption(isSingle() ? QStringLiteral("New Composition") : QStringLiteral("Compositions"));
    }
}

void CompositionWindow::FillKeyCombo() {
    // g_iKeyListLast is the index of the last entry, not a count, so the test is "up to and
    // including" and -1 adds nothing. The list's size bounds the loop as well, should the index
    // run ahead of it.
    for (int i = 0; i <= g_iKeyListLast && i < KeyList.size(); ++i)
        cmbKeys->addItem(KeyList[i]);
    cmbKeys->fitWidthToEntries(); // "C flat major" whole
}

// Empties the window for a new or unselected work. The composer is cleared only in the single
// window; the other one keeps the composer in its box. The stored key in m_sComposer and m_sTitle
// is not changed here.
void CompositionWindow::ClearWorkFields() {
    if (isSingle())
        setComposerText(QString());
    setTitleText(QString());
    cmbKeys->setText(QString());
    cmbGenres->setText(QString());
    for (ui::TextBox* b : {txtSubTitle, txtIdentifier, txtYrStart, txtYrEnd, txtYrPublished})
        b->setText(QString());
    // Without the filling flag, each cleared box would write its empty text into the outline line
    // still selected from the previous work.
    setFilling([this] {
        for (ui::TextBox* b :
             {txtMvtComposer, txtMvtTitle, txtMvtDesignator, txtMvtTitle1, txtMvtTitle2})
            b->setText(QString());
    });
    txtNotesComposer->setText(QString());
    txtNotesWork->setText(QString());
    cmbNoteTitles->clear();
    txtNotes->setText(QString());
    m_mvts.outMovements.clear();
    // One empty line at the top level stays selected, so that typing in the movement boxes has a
    // line to go to. The printed sheet leaves out the movements when this line is all there is.
    m_mvts.outMovements.addItem(QString(), 1);
    m_mvts.outMovements.setListIndex(0);
    WorkTabFlags.Score = false;
    // Mode 0 empties the grid and also drops a standard score that was chosen but not yet saved.
    LoadScoreGrid(0);
    if (!isSingle()) {
        for (QWidget* b : {btnNotesFirst, btnNotesPrev, btnNotesNext, btnNotesLast})
            b->setEnabled(false);
        SetWorkCaption();
    }
}

namespace {

// Reads from the record g_tblWorks stands on and turns a null column into empty text, so the boxes
// never have to deal with null.
QString fieldText(const char* name) {
    const vdb::Value v = g_tblWorks.field(QLatin1String(name));
    return v.isNull() ? QString() : v.toString();
}

} // namespace

// The table must already stand on the work to show, because nothing here looks it up. Composer and
// title are not filled in, since ShowWork takes them from their own boxes.
void CompositionWindow::ShowStoredHeader() {
    txtSubTitle->setText(fieldText("Sub-title"));
    txtIdentifier->setText(fieldText("Identifier"));
    cmbGenres->setText(fieldText("Genre"));
    cmbKeys->setText(fieldText("Key"));
    txtYrStart->setText(fieldText("ComposeStart"));
    txtYrEnd->setText(fieldText("ComposeEnd"));
    txtYrPublished->setText(fieldText("PublishedYear"));
}

// The order matters. m_sComposer and m_sTitle must be set before LoadScoreGrid(2), whose query
// uses them, and the grey movement boxes before LoadMovements, which reads its key from them. The
// genre is remembered in m_sGenre, which genreClick puts back when a pick is made while browsing.
void CompositionWindow::ShowWork() {
    ShowStoredHeader();
    const QString composer = isSingle() ? composerText() : composerText().trimmed();
    const QString title = isSingle() ? titleText() : titleText().trimmed();
    m_sComposer = composer;
    m_sTitle = title;
    LoadScoreGrid(2);
    txtMvtComposer->setText(composer);
    txtMvtTitle->setText(title);
    LoadMovements();
    txtNotesComposer->setText(composer);
    txtNotesWork->setText(title);
    LoadNoteTitles();
    m_sGenre = isSingle() ? cmbGenres->text() : cmbGenres->text().trimmed();
    if (!isSingle())
        SetWorkCaption();
    showFirstNote();
}

// Mode 0 shows an empty grid, mode 1 the standard score of the genre in the box, and mode 2 the
// rows stored for m_sComposer and m_sTitle. Nothing is written: in mode 1 the rows are merely
// shown and marked in m_ScoreReplaced, and the header save stores them.
void CompositionWindow::LoadScoreGrid(int16_t mode) {
    // Only the genre's standard score is a replacement still to be saved; the work's own
    // rows or an empty grid leave nothing pending (Cancel and every show of a work end here).
    if (mode != 1)
        m_ScoreReplaced = 0;
    try {
        if (mode == 0) {
            grdScore->setSource(g_db, kScoreNone);
        } else if (mode == 1) {
            const QString genre = cmbGenres->text();
            g_tblGenreStandardScores.setIndex(QStringLiteral("PrimaryKey"));
            // The seek stops at the first row not below the genre, which may belong to another
            // one: looking for Mass where there is none can land on Motet. Only the comparison of
            // the Genre column shows whether a standard score exists.
            g_tblGenreStandardScores.seek(vdb::SeekOp::GreaterEqual, {genre});
            const bool hasScore =
                !g_tblGenreStandardScores.noMatch() && g_tblGenreStandardScores.hasCurrent() &&
                vdb::textEquals(g_tblGenreStandardScores.field(QStringLiteral("Genre")).toString(),
                                genre);
            // Replacing a score needs consent, except for a new work in the window that is not
            // single. With neither a standard score nor rows in the grid there is nothing to lose,
            // so no question is asked. Any answer but Yes leaves the grid and the pending mark as
            // they were.
            if (isSingle() || m_iWorkState != EditorState::New) {
                QString question;
                if (hasScore)
                    question = QStringLiteral("Redefine score using Standard Score for ") + genre +
                               QStringLiteral("?");
                else if (grdScore->rows() > 0)
                    question = QStringLiteral("Clear existing score?") + g_sLF +
                               QStringLiteral("(") + genre +
                               QStringLiteral(" has no Standard Score)");
                if (!question.isEmpty() &&
                    ShowMessage(question, vbYesNo, vbNoIcon,
                                g_oApp ? g_oApp->Title() : QString()) != vbYes)
                    return;
            }
            grdScore->setSource(
                g_db,
                QStringLiteral("SELECT Instrument, Role FROM GenreStandardScores WHERE Genre = ?"),
                {genre});
            // Set only after the grid has its new source. If setSource throws, the mark stays as
            // it was and the handler below shows the error.
            m_ScoreReplaced = -1;
        } else if (mode == 2) {
            g_tblWorkScore.setIndex(QStringLiteral("PrimaryKey"));
            if (g_tblWorkScore.bof() && g_tblWorkScore.eof())
                grdScore->setSource(g_db, kScoreNone);
            else
                grdScore->setSource(g_db,
                                    QStringLiteral("SELECT Instrument, Role FROM WorkScore WHERE "
                                                   "Composer = ? AND WorkTitle = ?"),
                                    {m_sComposer, m_sTitle});
        } else {
            return;
        }
        // The captions are set again after every change of source, in all three modes, so column 0
        // must be the instrument and column 1 the role in each of the queries.
        grdScore->setCaption(0, QStringLiteral("Instrument"));
        grdScore->setCaption(1, QStringLiteral("Role"));
    } catch (const std::exception& e) {
        ShowErrorBox(e);
    }
}

// Makes the window three quarters as high as the MDI area, but never lower than its design height.
// With an area of 12000 twips that is 9000; a design height of 10000 would win over it. Without an
// MDI area the design height is used and the window is not moved.
void CompositionWindow::sizeWindow() {
    QMdiSubWindow* sub = subWindow();
    const int width = isSingle() ? 7335 : 7350;
    const int h0 = m_designHeightTwips;
    int t = h0;
    if (sub && sub->mdiArea()) {
        const int H = ui::pixelsToTwips(sub->mdiArea()->height());
        const int W = ui::pixelsToTwips(sub->mdiArea()->width());
        t = int(std::lround(0.75 * H));
        if (h0 > t)
            t = h0;
        setClientSizeTwips(width, t);
        sub->setWindowFlags(sub->windowFlags() & ~Qt::WindowMaximizeButtonHint);
        // The fixed size is taken after the client size is set and is raised to the minimum the
        // contents need, so the user can't resize the window and the layout isn't squeezed.
        sub->setFixedSize(sub->size().expandedTo(sub->minimumSizeHint()));
        const int top = ui::twipsToPixels(int((isSingle() ? 0.007 : 0.005) * H));
        // Places the window at a share of the free width. In the window that is not single, an
        // area 15000 twips wide and a window of 7400 give 0.6 times 7600, or 4560 twips. A window
        // wider than the area would give a negative value, so 0 is the least and the left edge
        // stays visible.
        const int left = ui::twipsToPixels(qMax(
            0, int((isSingle() ? 0.55 : 0.6) * (W - ui::pixelsToTwips(outerWindow()->width())))));
        moveOuter(left, top);
    } else {
        setClientSizeTwips(width, t);
    }
}

// Puts the column's size into the rule before a key is judged. If the table cannot tell it, the
// key is set to 0, so a character is never accepted without a known limit, and the caller answers
// with Refuse.
bool CompositionWindow::readColumnSize(int& keyAscii, const vdb::Recordset& table,
                                       const QString& field, NameBoxRule& rule) {
    try {
        rule.definedSize = table.fieldSize(field);
        return true;
    } catch (const std::exception& e) {
        keyAscii = 0;
        ShowErrorBox(e);
        return false;
    }
}

// Shortcut for callers whose rule differs from the default only in whether text without a match in
// the list is refused; the overload below does the work.
NameBoxAction CompositionWindow::comboNameKey(ui::ComboBox& box, ComboTypeAhead& typeAhead,
                                              const QString& onFocus, const vdb::Recordset& table,
                                              const QString& field, int& keyAscii,
                                              bool refuseUnmatched) {
    NameBoxRule rule;
    rule.refuseUnmatched = refuseUnmatched;
    return comboNameKey(box, typeAhead, onFocus, table, field, keyAscii, rule);
}

// The rule is taken by value because the column size is written into it; the caller's own rule
// stays unchanged. The lambda lets the shared key logic set the combo's text without knowing the
// control.
NameBoxAction CompositionWindow::comboNameKey(ui::ComboBox& box, ComboTypeAhead& typeAhead,
                                              const QString& onFocus, const vdb::Recordset& table,
                                              const QString& field, int& keyAscii,
                                              NameBoxRule rule) {
    if (!readColumnSize(keyAscii, table, field, rule))
        return NameBoxAction::Refuse;
    return NameBoxKeyPress(box, typeAhead, rule, keyAscii, onFocus,
                           [&box](const QString& t) { box.setText(t); });
}

// Plain text boxes have no list, so no type-ahead is involved. Restoring is left to the caller: a
// Restore answer means that it has to put back the text remembered on focus.
NameBoxAction CompositionWindow::textNameKey(const ui::TextBox& box, const vdb::Recordset& table,
                                             const QString& field, int& keyAscii,
                                             NameBoxRule rule) {
    if (!readColumnSize(keyAscii, table, field, rule))
        return NameBoxAction::Refuse;
    return NameEditKeyPress(box, rule, keyAscii);
}

// ---- header entry rules -----------------------------------------------------------------

bool CompositionWindow::refuseInBrowse(int& keyAscii) {
    if (isSingle() || m_iWorkState != EditorState::Browse)
        return false;
    keyAscii = 0;
    beep();
    return true;
}

void CompositionWindow::headerTextKeyPress(ui::TextBox* box, const QString& field, int& keyAscii) {
    clearStatus();
    if (refuseInBrowse(keyAscii))
        return;
    if (keyAscii == ui::vbKeyReturn)
        box->setSelText(QString());
    // Esc puts the text back and goes on to the window.
    if (textNameKey(*box, g_tblWorks, field, keyAscii) == NameBoxAction::Restore)
        box->setText(m_sOnFocus);
}

// Esc and Backspace are dealt with before the digit check, because JudgeYearKey would otherwise be
// asked about characters that are not part of a year.
void CompositionWindow::yearKeyPress(ui::TextBox* box, int& keyAscii) {
    clearStatus();
    if (refuseInBrowse(keyAscii))
        return;
    if (keyAscii == ui::vbKeyEscape) {
        box->setText(m_sOnFocus);
        return;
    }
    if (keyAscii == ui::vbKeyBack)
        return;
    if (keyAscii == ui::vbKeyReturn)
        box->setSelText(QString());
    // The length of the selection goes along because a typed digit replaces it: a box with 1801
    // fully selected is full by its text, yet the next digit would leave just one.
    switch (JudgeYearKey(keyAscii, int(box->text().size()), box->selLength())) {
    case YearKey::Accept:
        return;
    case YearKey::NotANumber:
        keyAscii = 0;
        beep();
        status(NotANumberText());
        tabWork->setTab(0);
        box->setFocus();
        return;
    case YearKey::TooLong:
        keyAscii = 0;
        beep();
        return;
    }
}

// An empty message means that the year is acceptable. Otherwise the message is shown first and the
// focus set afterwards, since the message box takes the focus while it is open. The text is
// selected so that new typing replaces it. The result tells a direct caller whether to go on.
bool CompositionWindow::yearLostFocus(ui::TextBox* box, const QString& boxName) {
    const QString message = YearRangeMessage(boxName, box->text());
    if (message.isEmpty())
        return true;
    beep();
    ShowMessage(message, vbOKOnly, vbNoIcon, QStringLiteral("Error!"));
    tabWork->setTab(0);
    box->setFocus();
    box->setSelStart(0);
    box->setSelLength(int(box->text().size()));
    return false;
}

void CompositionWindow::keyComboKeyPress(int& keyAscii) {
    clearStatus();
    if (refuseInBrowse(keyAscii))
        return;
    // A key is any text: the box refuses no character, and Esc goes on to the window.
    NameBoxRule rule;
    rule.definedSize = kKeyLength;
    rule.refusesCharacters = false;
    rule.escPassesOn = true;
    // Every action but Enter has been completed by the call, so only Enter goes on to the search
    // below.
    if (NameBoxKeyPress(*cmbKeys, m_keyTypeAhead, rule, keyAscii, m_sKeyOnFocus,
                        [this](const QString& t) { cmbKeys->setText(t); }) != NameBoxAction::Enter)
        return;
    if (!isSingle()) {
        const int16_t found = FindInSortedCombo(*cmbKeys, g_sTypeAhead, SEARCH_PREFIX);
        // A prefix search may find a longer entry: "C" can lead to "C flat major". The text is
        // selected only when the entry equals what was typed.
        if (found >= 0 && vdb::textEquals(cmbKeys->itemText(found), g_sTypeAhead)) {
            cmbKeys->setSelStart(0);
            cmbKeys->setSelLength(int(g_sTypeAhead.size()));
        }
    }
}

// A genre that is not in the list may be typed, hence the false at the end of the call.
// genreLostFocus then asks whether to add it.
void CompositionWindow::genreKeyPress(int& keyAscii) {
    clearStatus();
    if (m_iWorkState == EditorState::Browse && !isSingle()) {
        keyAscii = 0;
        beep();
        return;
    }
    comboNameKey(*cmbGenres, m_genreTypeAhead, m_sGenreOnFocus, g_tblWorks, QStringLiteral("Genre"),
                 keyAscii, false);
}

// ---- movements --------------------------------------------------------------------------

MovementSaveFlags& CompositionWindow::mvtFlags() {
    m_mvtSaveFlags.m_iWorkState = static_cast<int16_t>(m_iWorkState);
    m_mvtSaveFlags.m_bQuietSave = m_bQuietSave;
    m_mvtSaveFlags.m_bSaveFailed = m_bSaveFailed;
    m_mvtSaveFlags.m_bMvtDiscarded = m_bMvtDiscarded;
    m_mvtSaveFlags.m_bAskNote = m_bAskNote;
    return m_mvtSaveFlags;
}

// The boxes are filled one after the other, so without the filling flag the first setText would
// write the new designator together with the old titles into the selected line.
void CompositionWindow::showMvtParts(const MovementParts& parts) {
    setFilling([&] {
        txtMvtDesignator->setText(parts.Designator);
        txtMvtTitle1->setText(parts.Title1);
        txtMvtTitle2->setText(parts.Title2);
    });
}

// A new work in the tabbed window has no stored movements, so the outline is asked to start
// without reading any. The boxes are cleared first, so that they do not show parts of the previous
// work if loading fails.
void CompositionWindow::LoadMovements() {
    const bool rows = !(m_kind == WorkWindowKind::Tabbed && m_iWorkState == EditorState::New);
    setFilling([this] {
        txtMvtDesignator->setText(QString());
        txtMvtTitle1->setText(QString());
        txtMvtTitle2->setText(QString());
    });
    showMvtParts(m_mvts.LoadMovements(txtMvtComposer->text(), txtMvtTitle->text(), rows));
}

// In the window that is not single the movement boxes stay empty until Edit is pressed, so a click
// outside an edit only moves the selection in the outline.
void CompositionWindow::outMovements_Click() {
    if (!isSingle() && m_iMvtEdit != EditorState::Edit)
        return;
    showMvtParts(m_mvts.SelectedParts());
}

// Opens the movement edit: first the flags, then the state, then the boxes, and the buttons last.
// m_iMvtEdit has to be set before outMovements_Click is called, since that method does nothing
// outside an edit.
void CompositionWindow::btnMvtEdit_Click() {
    clearStatus();
    setMvtButtons(EditorState::Edit);
    // The movements of a new work are stored together with its header, so their own Save stays off
    // until the header exists.
    MvtTabFlags.Save = m_iWorkState != EditorState::New;
    cmbKeys->setEnabled(true);
    if (!cmbGenres->isEnabled())
        cmbGenres->setEnabled(true);
    m_iMvtEdit = EditorState::Edit;
    for (ui::TextBox* b : {txtMvtDesignator, txtMvtTitle1, txtMvtTitle2})
        b->setEnabled(true);
    if (tabWork->tab() == 1)
        txtMvtDesignator->setFocus();
    // An edit needs a line to write to. If none is selected, mvtNext provides one; otherwise the
    // parts of the selected line go into the boxes.
    if (m_mvts.outMovements.listIndex() < 0)
        mvtNext();
    else
        outMovements_Click();
    EnableMvtTab(-1);
}

// Returns the tab to browsing. Edit becomes available again only if a work is shown. The boxes are
// emptied through showMvtParts, which leaves the text of the selected line alone. The buttons do
// not change until the caller runs EnableMvtTab.
void CompositionWindow::EndMovementEdit() {
    setMvtButtons(EditorState::Browse);
    MvtTabFlags.Edit = !txtMvtComposer->text().isEmpty() && !txtMvtTitle->text().isEmpty();
    m_iMvtEdit = EditorState::Browse;
    showMvtParts({});
}

void CompositionWindow::mvtBoxKeyPress(ui::TextBox* box, const QString& field, int& keyAscii) {
    clearStatus();
    if (!isSingle() && m_iMvtEdit == EditorState::Browse) {
        keyAscii = 0;
        beep();
        return;
    }
    // Each box goes back to its own remembered text on Esc, so the reference must be chosen by box
    // and not taken from a shared field.
    const QString& onFocus = box == txtMvtDesignator ? m_sMvtDesignatorOnFocus
                             : box == txtMvtTitle1   ? m_sMvtTitle1OnFocus
                                                     : m_sMvtTitle2OnFocus;
    if (keyAscii == ui::vbKeyReturn) {
        if (box == txtMvtTitle2)
            setFilling([&] { box->setSelText(QString()); });
        else
            box->setSelText(QString());
    }
    // A designator never holds "|" (the outline's separator); in the single window, and in
    // the titles, no name separator either.
    NameBoxRule rule;
    if (!isSingle() && box == txtMvtDesignator)
        rule.ownCharacters = QLatin1String("|");
    rule.characterStatus = box == txtMvtTitle1 || (isSingle() && box == txtMvtTitle2);
    if (textNameKey(*box, g_tblMovements, field, keyAscii, rule) == NameBoxAction::Restore) {
        // The line follows the restored text, as for the other boxes: a line left with the
        // cancelled text would be saved with it.
        box->setText(onFocus);
    }
}

// m_mvts moves to the next line and returns its parts. The single window brings the tab to the
// front; the other one sets the focus only if the tab is already there, because btnMvtEdit_Click
// can call this with another tab in front.
void CompositionWindow::mvtNext() {
    showMvtParts(m_mvts.Next());
    if (isSingle())
        tabWork->setTab(1);
    if (tabWork->tab() == 1)
        txtMvtDesignator->setFocus();
}

void CompositionWindow::mvtInsert() {
    showMvtParts(m_mvts.Insert());
    tabWork->setTab(1);
    txtMvtDesignator->setFocus();
}

// The parts returned belong to the line selected after the deletion, so the boxes never keep the
// text of the deleted one and cannot write it into its neighbour.
void CompositionWindow::mvtDelete() {
    showMvtParts(m_mvts.Delete());
    EnableMvtTab(-1);
}

// Left and Right return false when the line cannot move, and the beep is then the only sign of it.
// The text of the line does not change, so the boxes need no refresh.
void CompositionWindow::mvtLeft() {
    if (!m_mvts.Left())
        beep();
}

void CompositionWindow::mvtRight() {
    if (!m_mvts.Right())
        beep();
}

void CompositionWindow::mvtCancel() {
    // This must be asked before the outline is restored; afterwards there would be no difference
    // left to find and every cancel would report that nothing had changed.
    const bool changed = m_mvts.MovementsChanged();
    beep();
    showMvtParts(m_mvts.RestoreMovementOutline());
    // The single window has no separate edit to end. In the other one the edit ends if nothing had
    // changed or if the header is only being browsed; while the header is being edited or is new,
    // the movements are put back but remain open for editing.
    if (isSingle()) {
        status(changed ? QStringLiteral("Movement changes undone")
                       : QStringLiteral("No changes to cancel"));
    } else if (!changed) {
        EndMovementEdit();
        status(QStringLiteral("No changes to cancel"));
    } else if (m_iMvtEdit == EditorState::Edit && m_iWorkState == EditorState::Browse) {
        EndMovementEdit();
        status(QStringLiteral("Movement changes cancelled"));
    } else {
        status(QStringLiteral("Movement changes undone"));
    }
    EnableMvtTab(-1);
}

// Saves under the key it is given, so that it works for a header saved just before under a new
// name. "No changes" counts as success. On failure the boxes are left as they are, so the user's
// text stays; outcome may be null for callers that need only yes or no.
bool CompositionWindow::saveMovementsUnder(const QString& composer, const QString& title,
                                           int16_t bCheck, MovementSaveResult* outcome) {
    MovementSaveFlags& flags = mvtFlags();
    const MovementSaveResult r = SaveMovements(m_mvts, flags, composer, title, bCheck);
    m_bSaveFailed = flags.m_bSaveFailed;
    if (outcome)
        *outcome = r;
    if (r == MovementSaveResult::Saved || r == MovementSaveResult::NoChanges) {
        showMvtParts(m_mvts.SelectedParts());
        return true;
    }
    return false;
}

void CompositionWindow::mvtSave() {
    clearStatus();
    platform::BusyPointer busy;
    // The button gives the one beep and, in the Compositions window, its own status text;
    // the save itself stays quiet for this call only, so later saves still beep.
    const int16_t quiet = m_bQuietSave;
    // Set before the save, because mvtFlags copies the value at the start of the call; a later
    // change would have no effect on it.
    m_bQuietSave = -1;
    MovementSaveResult r = MovementSaveResult::Failed;
    const bool ok = saveMovementsUnder(txtMvtComposer->text(), txtMvtTitle->text(), -1, &r);
    m_bQuietSave = quiet;
    if (!isSingle() && r == MovementSaveResult::Saved)
        status(QStringLiteral("Movement changes saved"));
    else if (!isSingle() && r == MovementSaveResult::NoChanges)
        status(QStringLiteral("No changes to save"));
    beep();
    // While the header is still being edited or is new, the movements stay open after their save;
    // only a work that is being browsed returns to browsing here as well.
    if (ok && !isSingle() && m_iWorkState == EditorState::Browse)
        EndMovementEdit();
    EnableMvtTab(-1);
}

// The leading "::" picks the free function of the same name; without it the class's own method
// would be found. Three results are copied back: whether saving failed, whether the changes were
// discarded, and whether the note still has to be asked about.
bool CompositionWindow::ConfirmSaveMovements(int16_t bAsk) {
    MovementSaveFlags& flags = mvtFlags();
    const bool ok =
        ::ConfirmSaveMovements(m_mvts, flags, txtMvtComposer->text(), txtMvtTitle->text(), bAsk);
    m_bSaveFailed = flags.m_bSaveFailed;
    m_bMvtDiscarded = flags.m_bMvtDiscarded;
    m_bAskNote = flags.m_bAskNote;
    return ok;
}

// ---- the header save ------------------------------------------------------------------------

WorkHeaderBoxes CompositionWindow::headerBoxes() const {
    return WorkHeaderBoxes{composerText(),        titleText(),       txtSubTitle->text(),
                           txtIdentifier->text(), cmbGenres->text(), cmbKeys->text(),
                           txtYrStart->text(),    txtYrEnd->text(),  txtYrPublished->text()};
}

// A standard score waiting to be saved is passed in too, since it is a change that no header box
// shows.
bool CompositionWindow::WorkHeaderChanged() const {
    return ::WorkHeaderChanged(g_tblWorks, headerBoxes(), m_ScoreReplaced);
}

// Looks the work up by its stored key. The boxes may already hold a new composer or title that is
// not saved yet, and no record would be found under it.
bool CompositionWindow::seekShownWork() {
    if (SeekStoredWork(WorkKey{m_sComposer, m_sTitle}))
        return true;
    ShowMessage(StoredWorkMissingText(), vbOKOnly, vbCritical, QStringLiteral("Error!"));
    return false;
}

void CompositionWindow::focusHeaderBox(WorkHeaderBox box) {
    // The tab comes first, because a box on a hidden tab can't take the focus.
    tabWork->setTab(0);
    QWidget* target = nullptr;
    switch (box) {
    case WorkHeaderBox::Composer:
    case WorkHeaderBox::Title:
        // The two windows use different controls for composer and title, plain boxes or combos, so
        // these are found by object name. A name that isn't found gives null, and the focus then
        // stays where it is.
        target = box == WorkHeaderBox::Composer
                     ? Frame3D1->findChild<QWidget*>(isSingle() ? QStringLiteral("txtComposer")
                                                                : QStringLiteral("cmbComposers"))
                     : Frame3D1->findChild<QWidget*>(isSingle() ? QStringLiteral("txtTitle")
                                                                : QStringLiteral("cmbTitles"));
        break;
    case WorkHeaderBox::SubTitle:
        target = txtSubTitle;
        break;
    case WorkHeaderBox::Identifier:
        target = txtIdentifier;
        break;
    case WorkHeaderBox::Genre:
        target = cmbGenres;
        break;
    case WorkHeaderBox::Key:
        target = cmbKeys;
        break;
    case WorkHeaderBox::YrStart:
        target = txtYrStart;
        break;
    case WorkHeaderBox::YrEnd:
        target = txtYrEnd;
        break;
    case WorkHeaderBox::YrPublished:
        target = txtYrPublished;
        break;
    }
    if (target)
        target->setFocus();
}

// Collects the boxes and score rows, lets the free function of the same name check and store them,
// and then brings the window into line with the result. Every failure shows its reason and returns
// false before any stored key or flag has changed, so the user can correct the entry and save
// again.
bool CompositionWindow::SaveWorkHeader() {
    WorkSaveInput in;
    in.kind = m_kind;
    in.state = m_iWorkState == EditorState::New ? WorkSaveState::New : WorkSaveState::Edit;
    // The old key goes along with the new box texts. If the composer or title differs between the
    // two, the stored work is renamed rather than a second one created.
    in.stored = WorkKey{m_sComposer, m_sTitle};
    in.boxes = headerBoxes();
    for (int row = 0; row < grdScore->rows(); ++row)
        in.score << WorkScoreRow{grdScore->cellText(row, 0), grdScore->cellText(row, 1)};
    in.scoreReplaced = m_ScoreReplaced;
    const WorkSaveResult r = ::SaveWorkHeader(in);
    // Shows the trimmed texts, so that the boxes hold what was stored or compared. The years are
    // left out and keep the text they have.
    auto putBack = [this](const WorkHeaderBoxes& b) {
        setComposerText(b.Composer);
        setTitleText(b.Title);
        txtSubTitle->setText(b.SubTitle);
        txtIdentifier->setText(b.Identifier);
        cmbGenres->setText(b.Genre);
        cmbKeys->setText(b.Key);
    };
    switch (r.outcome) {
    case WorkSaveResult::Outcome::Refused:
        beep();
        if (r.refusal.StatusOnly)
            status(r.refusal.Text);
        else
            ShowMessage(r.refusal.Text, vbOKOnly, vbCritical, QStringLiteral("Error!"));
        focusHeaderBox(r.refusal.Box);
        return false;
    case WorkSaveResult::Outcome::Duplicate:
        putBack(r.trimmed);
        beep();
        ShowMessage(WorkDuplicateKeyText(m_kind), vbOKOnly, vbCritical, QStringLiteral("Error!"));
        tabWork->setTab(0);
        cmbGenres->setFocus();
        return false;
    case WorkSaveResult::Outcome::Failed:
        putBack(r.trimmed);
        beep();
        ShowErrorBox(r.errorNumber, r.description);
        return false;
    case WorkSaveResult::Outcome::Saved:
        break;
    }
    putBack(r.trimmed);
    // Copied before the two members change below, because headerSaved needs the old key next to
    // the new one.
    const WorkKey before{m_sComposer, m_sTitle};
    m_ScoreReplaced = 0;
    // The key is the committed one from here on: the movements saved next go under it, and
    // the open-works entry and stamps follow it whichever path asked for the save.
    m_sComposer = r.savedKey.Composer;
    m_sTitle = r.savedKey.Title;
    m_sGenre = cmbGenres->text();
    txtMvtComposer->setText(m_sComposer);
    txtMvtTitle->setText(m_sTitle);
    txtNotesComposer->setText(m_sComposer);
    txtNotesWork->setText(m_sTitle);
    // Only a new or renamed work changes the list of works, so an edit of other fields leaves the
    // stamp alone.
    if (r.renamed || in.state == WorkSaveState::New)
        TableChangeStamps.Works = StampNow();
    headerSaved(before, r);
    SetWorkCaption();
    // Taken after the Works stamp above, so the refresh time does not lie before the change made
    // by this very save.
    m_dLastRefresh = StampNow();
    if (!m_bQuietSave)
        beep();
    status(QStringLiteral("Changes saved"));
    return true;
}

// Returns true if the genre exists or has just been added, and false if the user declines or the
// table fails. Errors are shown here, so callers need only the answer. The combo gets the new
// entry after AddGenre, so a failed insert does not leave it in the list.
bool CompositionWindow::CheckGenre(const QString& sGenre) {
    try {
        if (GenreExists(sGenre))
            return true;
        beep();
        if (ShowMessage(GenreAddQuestion(sGenre), vbYesNo, vbQuestion, QStringLiteral("Varneth")) !=
            vbYes)
            return false;
        AddGenre(sGenre);
        cmbGenres->addItem(sGenre);
        beep();
        status(QStringLiteral("Genre added"));
        m_dLastRefresh = StampNow();
        return true;
    } catch (const std::exception& e) {
        ShowErrorBox(e);
        return false;
    }
}

void CompositionWindow::genreClick() {
    if (!isSingle()) {
        clearStatus();
        // Picking the same genre again is no change, and stopping here avoids a second question
        // about replacing the score.
        if (cmbGenres->text() == m_sGenreOnFocus)
            return;
        if (m_iWorkState == EditorState::Browse) {
            cmbGenres->setText(m_sGenre);
            return;
        }
    } else if (cmbGenres->text() == m_sGenreOnFocus) {
        return;
    }
    LoadScoreGrid(1);
    // The loaded genre becomes the remembered one even if the user kept the old score.
    // genreLostFocus then sees no difference and does not ask the same question again when the
    // combo is left.
    m_sGenreOnFocus = cmbGenres->text();
}

// Handles a genre that was typed and not picked, since genreClick has already remembered a picked
// one. While browsing, the old text is put back. Otherwise the text is trimmed, checked against
// the genre table and, if accepted, used to load the standard score. An emptied genre leaves the
// score as it is.
void CompositionWindow::genreLostFocus() {
    if (cmbGenres->text() == m_sGenreOnFocus || (isSingle() && cmbGenres->text().isEmpty()))
        return;
    if (!isSingle() && m_iWorkState == EditorState::Browse) {
        cmbGenres->setText(m_sGenreOnFocus);
        return;
    }
    const QString genre = cmbGenres->text().trimmed();
    if (!genre.isEmpty()) {
        cmbGenres->setText(genre);
        if (CheckGenre(genre))
            LoadScoreGrid(1);
    }
    // Remembered after a "No" as well, so leaving the box again with the same text asks nothing
    // more.
    m_sGenreOnFocus = cmbGenres->text();
}

// ---- the custom score and the sheet ---------------------------------------------------------

void CompositionWindow::btnCustomScore_Click() {
    if (!CheckResources())
        return;
    // The stored key, not the boxes: rows written under a title not saved yet would stay
    // behind as orphans when the rename is cancelled.
    DialogArgs.Text1 = m_sComposer;
    DialogArgs.Text2 = m_sTitle;
    try {
        platform::BusyPointer busy;
        frmCustomScore dialog(window());
        dialog.showModal();
    } catch (const std::bad_alloc&) {
        beep();
        ShowOutOfMemoryBox();
        return;
    } catch (const std::exception& e) {
        beep();
        ShowErrorBox(e);
        return;
    }
    // The dialog works on the stored rows and not on the grid, so they are read again after it
    // closes.
    LoadScoreGrid(2);
    m_ScoreReplaced = 0; // a standard score chosen but not saved is dropped
}

// Copies what the window shows into a CompositionSheet, whether saved or not, and only then starts
// to print. The printout works on this copy and reads no boxes or tables. Outline indents become
// the movement levels, which set the columns on the sheet.
void CompositionWindow::PrintComposition() {
    platform::BusyPointer busy;
    CompositionSheet sheet;
    sheet.composer = composerText();
    sheet.title = titleText();
    sheet.subTitle = txtSubTitle->text();
    sheet.identifier = txtIdentifier->text();
    sheet.key = cmbKeys->text();
    sheet.genre = cmbGenres->text();
    sheet.yrStart = txtYrStart->text();
    sheet.yrEnd = txtYrEnd->text();
    sheet.yrPublished = txtYrPublished->text();
    for (int row = 0; row < grdScore->rows(); ++row)
        sheet.score << CompositionSheet::ScoreRow{grdScore->cellText(row, 0),
                                                  grdScore->cellText(row, 1)};
    const ui::OutlineModel& outline = m_mvts.outMovements;
    for (int i = 0; i < outline.count(); ++i)
        sheet.movements << CompositionSheet::Movement{outline.text(i), outline.indent(i)};
    for (int i = 0; i < cmbNoteTitles->count(); ++i)
        sheet.noteTitles << cmbNoteTitles->itemText(i);
    platform::Printer& p = platform::printer();
    // PrintCompositionSheet throws when the printer fails, so it runs inside the guard, which
    // reports the outcome as a result. The row test keeps an empty grid from being set to row -1.
    if (RunGuardedPrintout(p, [&] { PrintCompositionSheet(p, sheet); }) && grdScore->rows() > 0)
        grdScore->setRow(grdScore->rows() - 1); // the sheet walked the grid to its last row
}
