/*
 * Shows the catalogue as a list of items beside an outline, and lets the user open, remove or
 * print the outline's rows. Choosing a category fills the item list and the path box; once an item
 * is selected, BuildView has the engine build the rows and copies out its level names and
 * recording map. Those two and m_outline must describe the same rows, since opening a row relies
 * on all of them. The QuickView buttons replay a stored category and path through the handlers the
 * boxes use, or store the current pair while Record is down.
 */
#include "views/frmViews.h"

#include <QEvent>
#include <QLabel>
#include <QMetaObject>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <new>

#include "compositions/frmTabWorksSingle.h"
#include "core/CatalogueTables.h"
#include "core/ChildWindows.h"
#include "core/ErrorBox.h"
#include "core/NameBoxKeys.h"
#include "core/NameCaches.h"
#include "core/PrintHelpers.h"
#include "core/SharedState.h"
#include "core/Startup.h"
#include "core/VrelMainForm.h"
#include "platform/Printer.h"
#include "platform/Shell.h"
#include "platform/db/Value.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Frame.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Panel3D.h"
#include "platform/ui/PictureButton.h"
#include "platform/ui/ToggleButton.h"
#include "platform/ui/Twips.h"
#include "recordings/frmTabRecSingle.h"
#include "reference/frmArtistModal.h"
#include "reference/frmComposerModal.h"
#include "views/OutlinePrintout.h"
#include "views/ViewPairs.h"
#include "views/ViewsOpen.h"

namespace {

// The categories, the name cache each lists and the path each presets.
struct CategoryRow {
    // Has to agree with a name FillCategoryCombo offers, or choosing that entry fills neither the
    // list nor the path box.
    const char* name;
    NameCache* names;
    // Written into the path box when the category loads; BuildView later reads the path from the
    // box, not from here.
    const char* defaultPath;
};

// Searched by name, so the order here need not follow the order of the category box.
const CategoryRow kCategories[] = {
    {"Artist", &ArtistNames, "Composer-Work-Recording"},
    {"Composer", &ComposerNames, "Work"},
    {"Genre", &GenreNames, "Composer-Work"},
    {"Instrument", &InstrumentNames, "Artist-Recording-Composer-Work"},
    {"Label", &LabelNames, "Recording-Artist-Composer-Work"},
};

// The pictures of the picture-only buttons: a glyph drawn on a clear square.
QIcon glyphIcon(const QString& glyph, const QColor& colour, bool disc = false) {
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    if (disc) {
        p.setBrush(colour);
        p.setPen(Qt::NoPen);
        // Twelve pixels across with four left on each side centres the disc in the 20-pixel
        // square.
        p.drawEllipse(QRectF(4, 4, 12, 12));
    } else {
        QFont f = p.font();
        f.setBold(true);
        f.setPixelSize(15);
        p.setFont(f);
        p.setPen(colour);
        p.drawText(pm.rect(), Qt::AlignCenter, glyph);
    }
    return QIcon(pm);
}

// Takes twips relative to the parent widget; twipsRect converts them to the pixels setGeometry
// works in.
void place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(ui::twipsRect(left, top, width, height));
}

// A caption at least as wide as its text in the window's font, which may be wider than the
// design's; the box beside it moves right as far as that needs.
void fitCaption(QLabel* caption, QWidget* box) {
    const int need = std::max(caption->sizeHint().width(),
                              caption->fontMetrics().horizontalAdvance(caption->text()));
    if (need <= caption->width())
        return;
    caption->resize(need, caption->height());
    // A caption at x 16 that needs 70 pixels, with an average character 7 wide, sets the limit at
    // 16 + 70 + 3 = 89. A box at 80 moves to 89 and keeps its width; one at 95 stays where it is.
    const int left = caption->x() + need + caption->fontMetrics().averageCharWidth() / 2;
    if (box->x() < left)
        box->move(left, box->y());
}

} // namespace

// The handlers are connected once every control exists, so filling the controls during
// construction runs none of them. Data waits for formLoad.
frmViews::frmViews(QWidget* parent) : ui::MdiForm(parent) {
    setObjectName(QStringLiteral("frmViews"));
    buildControls();
    connectHandlers();
}

frmViews::~frmViews() {
    // The outline control observes the outline rows, which go before it.
    outView2->setModel(nullptr);
}

void frmViews::buildControls() {
    // The design's small bold font: at the default size the captions would not fit their
    // places beside the boxes.
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSizeF(8.25);
    setFont(bold);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xE0));
    setPalette(pal);

    Frame3D1 = new ui::Frame(QString(), this);
    Frame3D1->setObjectName(QStringLiteral("Frame3D1"));
    // Without tracking, Qt sends move events only while a mouse button is held; eventFilter needs
    // them all to clear the status line when the pointer passes over the frame.
    Frame3D1->setMouseTracking(true);
    Frame3D1->installEventFilter(this);
    Panel3D1 = new ui::Panel3D(QString(), this);
    Panel3D1->setObjectName(QStringLiteral("Panel3D1"));

    btnRecord = new ui::ToggleButton(glyphIcon(QString(), Qt::red, true), Panel3D1);
    btnRecord->setObjectName(QStringLiteral("btnRecord"));
    for (int n = 1; n <= 5; ++n) {
        // Indexed by the number on the button, 1 to 5, which is also the slot number in
        // QuickViewPaths.
        btnView[size_t(n)] =
            new ui::PictureButton(QString(), glyphIcon(QString::number(n), Qt::darkBlue), Panel3D1);
        btnView[size_t(n)]->setObjectName(QStringLiteral("btnView%1").arg(n));
        btnView[size_t(n)]->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    lblCounts = new QLabel(Panel3D1);
    lblCounts->setObjectName(QStringLiteral("lblCounts"));
    lblCounts->setWordWrap(true);
    btnClose = new ui::CommandButton(QStringLiteral("Close"), Panel3D1);
    btnClose->setObjectName(QStringLiteral("btnClose"));

    Label1 = new ui::Label(QStringLiteral("List View:"), Frame3D1);
    cmbView1 = new ui::ComboBox(Frame3D1, ui::ComboBox::DropDownCombo, true);
    cmbView1->setObjectName(QStringLiteral("cmbView1"));
    lstView1 = new ui::ListBox(Frame3D1, true);
    lstView1->setObjectName(QStringLiteral("lstView1"));
    btnPlus =
        new ui::PictureButton(QString(), glyphIcon(QStringLiteral("+"), Qt::darkGreen), Frame3D1);
    btnPlus->setObjectName(QStringLiteral("btnPlus"));
    btnPlus->setToolButtonStyle(Qt::ToolButtonIconOnly);
    btnMinus = new ui::PictureButton(QString(), glyphIcon(QStringLiteral("\u2212"), Qt::darkRed),
                                     Frame3D1);
    btnMinus->setObjectName(QStringLiteral("btnMinus"));
    btnMinus->setToolButtonStyle(Qt::ToolButtonIconOnly);
    Label2 = new ui::Label(QStringLiteral("Outline View:"), Frame3D1);
    cmbView2 = new ui::ComboBox(Frame3D1, ui::ComboBox::DropDownCombo, true);
    cmbView2->setObjectName(QStringLiteral("cmbView2"));
    outView2 = new ui::Outline(Frame3D1);
    outView2->setObjectName(QStringLiteral("outView2"));
    // The control shows m_outline's own model, so row changes made there need no copying into the
    // control. The destructor has to undo this link.
    outView2->setModel(&m_outline.model());
    // The ampersands give this row of buttons separate access keys: O, P, V and E.
    btnOpen = new ui::CommandButton(QStringLiteral("&Open..."), Frame3D1);
    btnOpen->setObjectName(QStringLiteral("btnOpen"));
    btnPrint = new ui::CommandButton(QStringLiteral("&Print"), Frame3D1);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    btnRemove = new ui::CommandButton(QStringLiteral("Remo&ve"), Frame3D1);
    btnRemove->setObjectName(QStringLiteral("btnRemove"));
    btnRefresh = new ui::CommandButton(QStringLiteral("R&efresh"), Frame3D1);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    btnMore = new ui::CommandButton(QStringLiteral("More"), Frame3D1);
    btnMore->setObjectName(QStringLiteral("btnMore"));

    setClientSizeTwips(kDesignWidth, kDesignHeight);
    // A first layout at the design size; formLoad repeats it once the main window's size is known.
    LayoutViewsWindow(0, 0);
    setTabOrder(cmbView1, lstView1);
    setTabOrder(lstView1, cmbView2);
    setTabOrder(cmbView2, outView2);
}

// dw and dh are the twips the window has beyond its design size; negative values count as 0, so
// nothing shrinks below the design. Extra height goes to the list and the outline and pushes the
// lower buttons down: with dh 600 the list is 3735 + 600 = 4335 high and Open sits at 4800. Extra
// width goes to the outline, while the list keeps its width.
void frmViews::LayoutViewsWindow(int dw, int dh) {
    dw = std::max(dw, 0);
    dh = std::max(dh, 0);
    place(Panel3D1, 0, 0, 9255 + dw, 735);
    place(btnRecord, 240, 80, 375, 375);
    // The buttons start at 840, 1440, 2040, 2640 and 3240; each is 495 wide, which leaves a gap of
    // 105.
    for (int n = 1; n <= 5; ++n)
        place(btnView[size_t(n)], 840 + 600 * (n - 1), 80, 495, 375);
    place(lblCounts, 4200, 120, 3735, 495);
    place(btnClose, 7920, 90, 1092, 372);
    // The frame starts under the strip's lower edge; the strip stays in front of it.
    place(Frame3D1, 0, 480, 9255 + dw, 4695 + dh);
    place(Label1, 240, 240, 855, 255);
    place(cmbView1, 1200, 240, 2055, 315);
    place(lstView1, 240, 720, 3735, 3735 + dh);
    place(btnPlus, 3480, 200, 495, 450);
    // Plus and Minus share one place: only one of them is ever visible.
    place(btnMinus, 3480, 200, 495, 450);
    place(Label2, 4200, 240, 1212, 252);
    place(cmbView2, 5400, 240, 3612, 315);
    place(outView2, 4200, 720, 4815 + dw, 3375 + dh);
    place(btnOpen, 4200, 4200 + dh, 975, 330);
    place(btnPrint, 5475, 4200 + dh, 975, 330);
    place(btnRemove, 6765, 4200 + dh, 975, 330);
    place(btnRefresh, 8040, 4200 + dh, 975, 330);
    // More lies over the outline's lower right corner, its bottom level with the outline's at 4095
    // + dh. It was created after outView2, so it is stacked in front.
    place(btnMore, 7800 + dw, 3720 + dh, 975, 375);
    // Has to follow the place calls, which put caption and box back at their design positions; a
    // repeated layout therefore does not add up earlier shifts.
    fitCaption(Label1, cmbView1);
    fitCaption(Label2, cmbView2);
    Panel3D1->raise();
}

void frmViews::connectHandlers() {
    connectBox(cmbView1, m_category, &frmViews::acceptCategory);
    connectBox(cmbView2, m_path, &frmViews::acceptPath);
    connect(cmbView1, &ui::ComboBox::click, this, &frmViews::categoryClick);
    connect(cmbView2, &ui::ComboBox::click, this, [this] { pathClick(false); });
    connect(lstView1, &ui::ListBox::click, this, &frmViews::itemClick);
    for (int n = 1; n <= 5; ++n) {
        // n is captured by value, so each button keeps its own number after the loop has moved on.
        connect(btnView[size_t(n)], &QToolButton::clicked, this, [this, n] { quickViewClick(n); });
        // The path is read when the pointer moves, not when the handler is connected, so a newly
        // recorded path shows at once.
        connect(btnView[size_t(n)], &ui::PictureButton::mouseMove, this, [n](int, int, int, int) {
            platform::shell().setStatusText(QStringLiteral("QuickView%1: ").arg(n) +
                                            QuickViewPaths.Path[size_t(n)]);
        });
    }
    connect(btnRecord, &ui::PictureButton::mouseMove, this, [](int, int, int, int) {
        platform::shell().setStatusText(
            QStringLiteral("Record: Used to assign views to QuickView buttons"));
    });
    connect(Panel3D1, &ui::Panel3D::mouseMove, this, [this](int, int, int, int) { clearStatus(); });
    connect(btnPlus, &QToolButton::clicked, this, [this] { expandAll(true); });
    connect(btnMinus, &QToolButton::clicked, this, [this] { expandAll(false); });
    connect(outView2, &ui::Outline::click, this, &frmViews::outlineClick);
    connect(outView2, &ui::Outline::dblClick, this, [this] {
        // With Open disabled the double-click is not taken, and the outline deals with it in its
        // own way.
        if (!btnOpen->isEnabled())
            return;
        // Opened, the row keeps its group folded as it was.
        outView2->takeDoubleClick();
        openClick();
    });
    connect(outView2, &ui::Outline::expand, this, &frmViews::outlineExpand);
    connect(outView2, &ui::Outline::collapse, this, &frmViews::outlineCollapse);
    connect(btnOpen, &QPushButton::clicked, this, &frmViews::openClick);
    connect(btnPrint, &QPushButton::clicked, this, &frmViews::printClick);
    connect(btnRemove, &QPushButton::clicked, this, &frmViews::removeClick);
    connect(btnRefresh, &QPushButton::clicked, this, [this] { BuildView(false); });
    connect(btnMore, &QPushButton::clicked, this, [this] {
        hideButton(btnMore);
        // true asks for the continuation of a partial view. If that is partial too, BuildView
        // shows More again.
        pathClick(true);
    });
    connect(btnClose, &QPushButton::clicked, this, [this] { unload(); });
}

// Gives a name box its shared behaviour: type-ahead while typing, and judgement of the text on
// Enter or when focus leaves. accepted is the member to run when a changed text is taken. state is
// captured by reference and used by every later event, so pass a member of the form, not a local
// variable.
void frmViews::connectBox(ui::ComboBox* box, BoxState& state, void (frmViews::*accepted)()) {
    // The text at entry is what leaveBox compares with and what a refused entry falls back to.
    connect(box, &ui::ComboBox::gotFocus, this, [box, &state] { state.remembered = box->text(); });
    connect(box, &ui::ComboBox::keyDown, this, [this, box, &state](int&, int) {
        clearStatus();
        releaseRecord();
        state.typeAhead.keyDown(*box);
    });
    connect(box, &ui::ComboBox::keyPress, this, [this, box, &state, accepted](int& keyAscii) {
        clearStatus();
        // A key that no entry begins with is typed all the same; leaving the box judges.
        NameBoxRule rule;
        rule.refusesCharacters = false;
        if (NameBoxKeyPress(*box, state.typeAhead, rule, keyAscii, state.remembered,
                            [this, box, &state](const QString& t) { setBoxText(box, state, t); }) ==
            NameBoxAction::Enter) {
            keyAscii = 0;
            // Enter accepts the text without moving the focus, hence false; the box then has its
            // whole text selected. The later loss of focus finds the text equal to the remembered
            // one and does not load a second time.
            leaveBox(box, state, accepted, false);
            box->setSelStart(0);
            box->setSelLength(int(box->text().size()));
        }
    });
    connect(box, &ui::ComboBox::change, this, [box, &state] { state.typeAhead.change(*box); });
    connect(box, &ui::ComboBox::lostFocus, this,
            [this, box, &state, accepted] { leaveBox(box, state, accepted, true); });
}

void frmViews::setBoxText(ui::ComboBox* box, BoxState& state, const QString& text) {
    // The type-ahead is cancelled before the text is set, because the change handler passes
    // changes of the box to it and a text set by code is not something to complete.
    state.typeAhead.cancel();
    box->setText(text);
}

// Judges the text of a box. An empty or unchanged text is left alone and runs nothing. Otherwise
// the trimmed text must be the beginning of some entry: if it is, it becomes the remembered text
// and accepted runs; if not, the remembered text returns with a beep. focusLeaving is true only
// when called from lostFocus, the one case where the focus must be fetched back.
void frmViews::leaveBox(ui::ComboBox* box, BoxState& state, void (frmViews::*accepted)(),
                        bool focusLeaving) {
    const QString text = box->text();
    if (text.isEmpty() || vdb::textEquals(text, state.remembered))
        return;
    const QString typed = text.trimmed();
    if (FindInSortedCombo(*box, typed, SEARCH_PREFIX) < 0) {
        setBoxText(box, state, state.remembered);
        platform::shell().beep();
        // The focus is on its way elsewhere; it comes back once it has arrived.
        if (focusLeaving)
            QMetaObject::invokeMethod(
                box, [box] { box->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
        return;
    }
    // A prefix is taken as typed, so an incomplete name leaves the lists or the outline empty.
    if (typed != text)
        setBoxText(box, state, typed);
    // Set before accepted runs, so the handler and any later focus change already see this text as
    // the current one.
    state.remembered = typed;
    (this->*accepted)();
}

// Leaves out the rest of categoryClick: leaveBox has already updated the remembered text, and the
// key handlers have cleared the status line and released Record.
void frmViews::acceptCategory() {
    LoadViewCategory();
}

void frmViews::acceptPath() {
    rebuildAsPathClick(false);
}

void frmViews::clearStatus() {
    platform::shell().setStatusText(QString());
}

void frmViews::status(const QString& text) {
    platform::shell().setStatusText(text);
}

// Record stays armed only until the user turns to something else: a key in a box, or a click on a
// category, item, path or outline row, lets it go, so a later QuickView click replays instead of
// overwriting its slot.
void frmViews::releaseRecord() {
    btnRecord->setValue(false);
}

void frmViews::hideButton(QWidget* button) {
    button->setEnabled(false);
    button->setVisible(false);
}

void frmViews::showButton(QWidget* button) {
    button->setEnabled(true);
    button->setVisible(true);
}

void frmViews::setPrintAndRefresh(bool on) {
    btnPrint->setEnabled(on);
    btnRefresh->setEnabled(on);
}

// The recording map is keyed by row number, so it must go whenever the rows do; a leftover entry
// would point at a row of the next view.
void frmViews::emptyOutline() {
    m_outline.clear();
    m_map.clear();
}

// Prepares the window in a fixed order: registration, size and layout, then all buttons off and
// the lists empty, and last the first QuickView. The view has to come last because it fills what
// the earlier steps clear.
void frmViews::formLoad() {
    platform::Shell& sh = platform::shell();
    try {
        clearStatus();
        m_bExpandingAll = false;
        // The tag keeps the number RegisterWindow answered; formUnload hands it to
        // MarkWindowClosed, so nothing else may overwrite it.
        setTag(QString::number(RegisterWindow(QStringLiteral("frmViews"))));
        setCaption(QStringLiteral("Views"));
        lblCounts->clear();
        m_outline.model().setListIndex(-1);
        int dw = 0;
        int dh = 0;
        if (VrelMainForm* main = MainForm()) {
            // The main window's outer size, its frame included: the same at start-up, before
            // the window manager has framed it, as at any later opening.
            const QRect outer = main->frameGeometry();
            // With a main window 12000 twips wide, 0.9 of it is 10800, and dw is what remains
            // after kDesignWidth. For a small main window dw is negative; the clamp below and the
            // one in LayoutViewsWindow then keep the design size.
            dw = qRound(0.9 * ui::pixelsToTwips(outer.width())) - kDesignWidth;
            dh = qRound(0.8 * ui::pixelsToTwips(outer.height())) - kDesignHeight;
        }
        setClientSizeTwips(kDesignWidth + std::max(dw, 0), kDesignHeight + std::max(dh, 0));
        // Laid out once for this size: the window neither stretches nor maximises.
        fixOuterSize(outerWindow()->size());
        moveOuter(0, 0);
        LayoutViewsWindow(dw, dh);
        sh.setBusy(false);
        hideButton(btnMore);
        hideButton(btnPlus);
        hideButton(btnMinus);
        btnOpen->setEnabled(false);
        btnRemove->setEnabled(false);
        m_map.clear();
        FillCategoryCombo();
        emptyOutline();
        btnRemove->setEnabled(false);
        setPrintAndRefresh(false);
        // Opens with the first QuickView as if its button had been clicked; an empty slot leaves
        // the boxes as they are.
        quickViewClick(1);
    } catch (const vdb::Error& e) {
        // A missing current record gets a beep instead of an error box; every other database error
        // is shown.
        if (e.number() == vdb::ErrNoCurrentRecord)
            sh.beep();
        else
            ShowErrorBox(e);
    } catch (const std::exception& e) {
        ShowErrorBox(e);
    }
}

void frmViews::formActivate() {
    clearStatus();
    platform::shell().setBusy(false);
    (void)CheckResources();
}

void frmViews::formUnload(int&) {
    MarkWindowClosed(tag());
}

void frmViews::formMouseMove(int, int, int, int) {
    clearStatus();
}

// Only watches the frame's mouse moves: the event always goes on to the base class and is not
// swallowed here.
bool frmViews::eventFilter(QObject* watched, QEvent* e) {
    if (watched == Frame3D1 && e->type() == QEvent::MouseMove)
        clearStatus();
    return ui::MdiForm::eventFilter(watched, e);
}

void frmViews::FillCategoryCombo() {
    for (const char* c : {"Artist", "Genre", "Composer", "Instrument", "Label"})
        cmbView1->addItem(QString::fromLatin1(c));
}

// Fills the item list, offers the paths that AllViewPairs lists for the category and presets the
// default one. A text that is no full category name matches no row, so the list and path box stay
// as the caller cleared them.
void frmViews::SetUpCategory(const QString& category) {
    for (const CategoryRow& row : kCategories) {
        const QString name = QString::fromLatin1(row.name);
        if (!vdb::textEquals(category, name))
            continue;
        FillListFromNames(*lstView1, *row.names);
        cmbView2->clear();
        QStringList paths;
        for (const views::ViewPair& pair : views::AllViewPairs())
            if (vdb::textEquals(pair.category, name))
                paths << pair.path;
        cmbView2->addItems(paths);
        setBoxText(cmbView2, m_path, QString::fromLatin1(row.defaultPath));
        return;
    }
}

// Everything that depended on the old category is cleared before the new one is read, so an error
// halfway leaves an empty window rather than items of one category beside rows of another. No view
// is built here; the outline waits for an item.
void frmViews::LoadViewCategory() {
    platform::BusyPointer busy;
    try {
        lstView1->clear();
        emptyOutline();
        hideButton(btnMore);
        hideButton(btnPlus);
        hideButton(btnMinus);
        btnOpen->setEnabled(false);
        btnRemove->setEnabled(false);
        setPrintAndRefresh(false);
        m_countsText.clear();
        lblCounts->clear();
        cmbView2->clear();
        SetUpCategory(cmbView1->text());
        // Esc in the path box brings back the path the category preset.
        m_path.remembered = cmbView2->text();
    } catch (const std::exception& e) {
        ShowErrorBox(e);
    }
}

void frmViews::categoryClick() {
    clearStatus();
    // Remembered before loading, so that leaving the box afterwards finds the text unchanged and
    // does not load the category again.
    m_category.remembered = cmbView1->text();
    releaseRecord();
    LoadViewCategory();
}

void frmViews::pathClick(bool more) {
    clearStatus();
    m_path.remembered = cmbView2->text();
    releaseRecord();
    rebuildAsPathClick(more);
}

// Without a selected item there is nothing to build, so the outline is emptied and every button
// that acts on it is turned off. Both a click in the path box and a typed path come through here.
void frmViews::rebuildAsPathClick(bool more) {
    if (lstView1->listIndex() < 0) {
        btnOpen->setEnabled(false);
        btnRemove->setEnabled(false);
        emptyOutline();
        hideButton(btnMore);
        setPrintAndRefresh(false);
        hideButton(btnPlus);
        hideButton(btnMinus);
        return;
    }
    BuildView(more);
}

void frmViews::itemClick() {
    clearStatus();
    releaseRecord();
    btnOpen->setEnabled(false);
    btnRemove->setEnabled(false);
    BuildView(false);
}

void frmViews::RecordQuickView(int slot) {
    if (slot < 1 || slot > 5)
        return;
    // Stored as category, backslash, path, for example Composer\Work. The selected item is not
    // part of it.
    QuickViewPaths.Path[size_t(slot)] = cmbView1->text() + u'\\' + cmbView2->text();
}

// Does one of two things. With Record down it stores the current pair in the slot, releases Record
// and marks the paths as changed; otherwise it replays the slot. A slot without a backslash holds
// no usable pair and is ignored.
void frmViews::quickViewClick(int slot) {
    if (btnRecord->value()) {
        RecordQuickView(slot);
        releaseRecord();
        QuickViewPaths.Changed = -1;
        return;
    }
    const QString stored = QuickViewPaths.Path[size_t(slot)];
    const qsizetype cut = stored.indexOf(u'\\');
    if (cut < 0)
        return;
    // The category must be loaded before the path is set, because loading clears the path box and
    // presets a default that the stored path then replaces. With Composer\Work the cut is at 8:
    // left(8) is Composer and mid(9) is Work.
    setBoxText(cmbView1, m_category, stored.left(cut));
    categoryClick();
    setBoxText(cmbView2, m_path, stored.mid(cut + 1));
    pathClick(false);
}

// Rebuilds the outline from the three texts on the form, or continues a partial view when more is
// true. Buttons, counts and map are reset first, as they describe the old rows. The earlier state
// of Print and Refresh is kept aside, so a run that stops or fails can put it back.
void frmViews::BuildView(bool more) {
    platform::Shell& sh = platform::shell();
    platform::BusyPointer busy;
    const bool printWas = btnPrint->isEnabled();
    const bool refreshWas = btnRefresh->isEnabled();
    hideButton(btnMore);
    hideButton(btnPlus);
    hideButton(btnMinus);
    btnOpen->setEnabled(false);
    btnRemove->setEnabled(false);
    lblCounts->clear();
    m_countsText.clear();
    m_map.clear();

    views::ViewBuildResult result;
    ui::OutlineModel& rows = m_outline.model();
    try {
        // The control redraws once, when the rows are all in.
        ui::OutlineModel::Batch batch(rows);
        result =
            m_engine.BuildView(g_db, cmbView1->text(), lstView1->text(), cmbView2->text(), more);
    } catch (const std::exception& e) {
        // An exception is turned into the Failed outcome, so it is reported by the same branch as
        // a failure the engine returns. The batch has already ended with the try block, before any
        // error box opens.
        result.outcome = views::ViewBuildOutcome::Failed;
        result.errorNumber = ErrorNumberOf(e);
        result.errorDescription = ErrorDescriptionOf(e);
    }
    rows.setListIndex(-1);
    // Levels and map are fetched for every outcome, ahead of the switch, since two of its branches
    // return early and the outline may still hold rows that can be selected.
    m_levels = m_engine.ViewLevels();
    m_map = m_engine.recordingRowMap();

    switch (result.outcome) {
    // Ends without beep or message; More, Plus, Minus and the counts stay cleared, and only Print
    // and Refresh return to their earlier state.
    case views::ViewBuildOutcome::StoppedQuietly:
        setPrintAndRefresh(false);
        btnPrint->setEnabled(printWas);
        btnRefresh->setEnabled(refreshWas);
        return;
    case views::ViewBuildOutcome::Failed:
        sh.beep();
        sh.setBusy(false);
        ShowErrorBox(result.errorNumber, result.errorDescription);
        btnPrint->setEnabled(printWas);
        btnRefresh->setEnabled(refreshWas);
        return;
    case views::ViewBuildOutcome::Partial:
        showButton(btnMore);
        sh.beep();
        status(QStringLiteral("Click on More to see additional information for this view"));
        break;
    case views::ViewBuildOutcome::Complete:
        // Only a complete view shows its counts. For a partial one m_countsText is still empty
        // from above, and the label stays blank.
        m_countsText = m_engine.countsText();
        break;
    }
    lblCounts->setText(m_countsText);
    btnOpen->setEnabled(false);
    btnRemove->setEnabled(false);
    setPrintAndRefresh(false);
    if (m_outline.count() == 0)
        return;
    setPrintAndRefresh(true);
    // One row at indent 2 proves that some group has something to unfold, so the search stops
    // there. A view with top-level rows alone gets neither Plus nor Minus.
    for (int row = 0; row < m_outline.count(); ++row)
        if (m_outline.indent(row) == 2) {
            showButton(btnPlus);
            break;
        }
}

// Shows Plus when all groups are folded and Minus when all are open. The two arguments carry what
// the caller already knows from the fold just made. Outlines above kExpandButtonsRowLimit are not
// scanned, and their buttons stay as they are.
void frmViews::UpdateExpandButtons(bool collapsedKnown, bool expandedKnown) {
    const ui::OutlineModel& rows = m_outline.model();
    if (rows.count() > kExpandButtonsRowLimit)
        return;
    bool collapsed = collapsedKnown;
    bool expanded = expandedKnown;
    for (int row = 0; row < rows.count(); ++row) {
        if (rows.indent(row) != 1 || !rows.hasSubItems(row))
            continue;
        (rows.expanded(row) ? expanded : collapsed) = true;
        // Mixed groups leave the buttons untouched. Folding one of three open groups arrives with
        // collapsed true, meets an open group and stops here; folding the last one finds no open
        // group and brings Plus back.
        if (collapsed && expanded)
            return;
    }
    if (!collapsed && expanded) {
        hideButton(btnPlus);
        showButton(btnMinus);
    } else if (collapsed && !expanded) {
        showButton(btnPlus);
        hideButton(btnMinus);
    }
}

void frmViews::expandAll(bool expand) {
    // Closing groups hides rows, the selected one among them: as with a single fold, Remove
    // waits for the next pick.
    if (!expand)
        btnRemove->setEnabled(false);
    // While this is set, the expand and collapse handlers skip UpdateExpandButtons; otherwise each
    // group's signal could start a scan of all rows. The buttons are set directly below, as the
    // result is known.
    m_bExpandingAll = true;
    m_outline.model().setAllExpanded(expand, 1);
    if (expand) {
        hideButton(btnPlus);
        showButton(btnMinus);
    } else {
        showButton(btnPlus);
        hideButton(btnMinus);
    }
    m_bExpandingAll = false;
}

void frmViews::outlineExpand(int row) {
    // Plus and Minus speak for the top-level groups only, so a fold deeper down does not affect
    // them.
    if (m_outline.indent(row) == 1 && !m_bExpandingAll)
        UpdateExpandButtons(false, true);
}

void frmViews::outlineCollapse(int row) {
    // Applies to a fold at any indent, since it may hide the selected row; the next click on a row
    // enables Remove again through followSelectedRow.
    btnRemove->setEnabled(false);
    if (m_outline.indent(row) == 1 && !m_bExpandingAll)
        UpdateExpandButtons(true, false);
}

void frmViews::outlineClick() {
    clearStatus();
    releaseRecord();
    followSelectedRow();
}

void frmViews::followSelectedRow() {
    const int row = m_outline.model().listIndex();
    btnRemove->setEnabled(row >= 0);
    // The row test comes first, so the indent is not asked for when nothing is selected. Remove
    // accepts any row; Open also needs a level that stands for something to open.
    btnOpen->setEnabled(row >= 0 &&
                        views::OpenOffered(m_levels, cmbView2->text(), m_outline.indent(row)));
}

void frmViews::openClick() {
    platform::Shell& sh = platform::shell();
    releaseRecord();
    WorkOpenRequest.Mode = 1;
    const int row = m_outline.model().listIndex();
    if (row < 0)
        return;
    try {
        // Rewrites m_levels in place, so it has to run before ResolveOpen reads them. The levels
        // are worked out afresh from the selected row on each open.
        views::LabelFixUp(m_levels, cmbView1->text(), cmbView2->text(), m_outline, row);
        const views::OpenTarget target =
            views::ResolveOpen(m_levels, lstView1->text(), m_outline, m_map, row);
        switch (target.kind) {
        case views::OpenKind::Artist:
        case views::OpenKind::Composer: {
            DialogArgs.Text1 = target.key1;
            DialogArgs.Text2 = QStringLiteral("Edit");
            // Checked before the pointer turns busy, so a refusal leaves the pointer as it was and
            // opens no dialog.
            if (!CheckResources())
                return;
            sh.setBusy(true);
            // The dialog's answer changes nothing here: the outline shows what it showed.
            if (target.kind == views::OpenKind::Artist) {
                frmArtistModal dialog(window());
                dialog.showModal();
            } else {
                frmComposerModal dialog(window());
                dialog.showModal();
            }
            break;
        }
        case views::OpenKind::Work:
            OpenCompositionWindow(target.key1, target.key2);
            break;
        case views::OpenKind::Recording:
            RecordingOpenRequest.Mode = 1;
            OpenRecordingWindow(target.key1, target.key2);
            break;
        case views::OpenKind::Nothing:
            break;
        }
    } catch (const std::bad_alloc&) {
        // Caught ahead of std::exception, from which bad_alloc derives; in the other order this
        // branch would never be reached.
        sh.beep();
        ShowOutOfMemoryBox();
        sh.setBusy(false);
    } catch (const std::exception& e) {
        sh.beep();
        ShowErrorBox(e);
        sh.setBusy(false);
    }
}

// Takes the selected row and its sub-rows out of the outline and the recording map; nothing in the
// database is touched here. The keys need no adjusting, because their index moves with each row.
void frmViews::removeClick() {
    ui::OutlineModel& rows = m_outline.model();
    const int row = rows.listIndex();
    if (row < 0)
        return;
    // gone counts the row and its sub-rows. Removing row 4 with two sub-rows gives 3, and what was
    // row 7 is now row 4, so the map must shift by the same amount.
    const int gone = m_outline.model().removeItem(row);
    // Open must still find the recording each remaining row shows.
    m_map.RowsRemoved(row, gone);
    // The selection may now be another row or none, so Remove and Open are judged again.
    followSelectedRow();
}

void frmViews::printClick() {
    platform::BusyPointer busy;
    platform::Printer& p = platform::printer();
    // Works on the model as it stands, so rows taken out with Remove are not in the printout.
    RunGuardedPrintout(
        p, [&] { views::PrintOutline(p, lstView1->text(), cmbView2->text(), m_outline.model()); });
}

// Uses the same name that formLoad passes to RegisterWindow.
void RegisterViewsWindows() {
    registerWindowClass<frmViews>("frmViews");
}
