#include "selections/frmRecSelections.h"

#include <QEvent>
#include <QKeyEvent>
#include <QStyle>
#include <cmath>

#include "core/CatalogueTables.h"
#include "core/ChildWindows.h"
#include "core/Conversions.h"
#include "core/ErrorBox.h"
#include "core/Messages.h"
#include "core/NameBoxKeys.h"
#include "core/NameCaches.h"
#include "core/SharedState.h"
#include "platform/Shell.h"
#include "platform/db/Database.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Frame.h"
#include "platform/ui/IndexTab.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Label.h"
#include "platform/ui/MaskedEdit.h"
#include "platform/ui/Outline.h"
#include "platform/ui/PictureButton.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "selections/SelectionInfoBoxes.h"
#include "selections/frmRecInfo.h"
#include "selections/frmSumTimes.h"

namespace {

constexpr int kDesignWidth = 9180;
constexpr int kDesignHeight = 5970;
// The design places controls from the tab control's top; a page starts below its tabs.
constexpr int kPageTop = 360;

RowRef RefOf(const ui::OutlineModel& outline, int row) {
    if (const RowRef* ref = std::any_cast<RowRef>(&outline.key(row)))
        return *ref;
    return {};
}

QRect place(int left, int top, int width, int height) {
    return ui::twipsRect(left, top - kPageTop, width, height);
}

// A box the program alone fills: its keys are refused, its background grey.
ui::TextBox* greyBox(QWidget* parent) {
    auto* b = new ui::TextBox(parent);
    b->setLocked(true);
    b->setStyleSheet(QStringLiteral("background-color: #E0E0E0;"));
    // Nothing to type there: Tab passes it by; a click still reaches it for copying.
    b->setFocusPolicy(Qt::ClickFocus);
    return b;
}

// A control at its place in twips inside its frame, with its caption to its left from
// captionLeft when it has one.
template <class W>
W* at(W* w, const char* name, int left, int top, int width, int height,
      const QString& caption = QString(), int captionLeft = 0) {
    w->setObjectName(QLatin1String(name));
    w->setGeometry(ui::twipsRect(left, top, width, height));
    if (!caption.isEmpty()) {
        auto* l = new ui::Label(caption, w->parentWidget());
        l->setBuddy(w);
        l->setGeometry(ui::twipsRect(captionLeft, top + 30, left - captionLeft - 20, 255));
    }
    return w;
}

ui::CommandButton* button(QWidget* parent, const char* name, const QString& caption, QRect r) {
    auto* b = new ui::CommandButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(r);
    return b;
}

QString SecondsMask(int minuteDigits) {
    return QString(minuteDigits, u'#') + g_sSecondsMask;
}

void SetMaskAndText(ui::MaskedEdit& box, const QString& mask, const QString& text) {
    box.setMask(mask);
    box.setText(text);
}

} // namespace

frmRecSelections::frmRecSelections(QWidget* parent) : ui::ModalDialog(parent) {
    setObjectName(QStringLiteral("frmRecSelections"));
    setCaption(QStringLiteral("Recording Selections"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setClientSizeTwips(kDesignWidth, kDesignHeight);

    tabRecSel = new ui::IndexTab(this);
    tabRecSel->setObjectName(QStringLiteral("tabRecSel"));
    tabRecSel->setGeometry(rect());
    auto* page0 = new QWidget;
    auto* page1 = new QWidget;
    tabRecSel->addTab(page0, QStringLiteral("Se&lections"));
    tabRecSel->addTab(page1, QStringLiteral("Selection &Information"));
    buildFirstTab(page0);
    buildInfoTab(page1);
    connectFirstTab();
    connectInfoTab();
    connect(tabRecSel, &ui::IndexTab::click, this, [this](int) { EnableButtons(); });
}

frmRecSelections::~frmRecSelections() {
    // The outline controls go with the window's children, after the models they show.
    for (ui::Outline* o : {outWorks, outSel1, outSel2})
        o->setModel(nullptr);
}

void frmRecSelections::buildFirstTab(QWidget* page) {
    auto* fraCurrent = new ui::Frame(QStringLiteral("Current recording"), page);
    fraCurrent->setGeometry(place(120, 360, 9015, 615));
    txtLabel1 = at(greyBox(fraCurrent), "txtLabel1", 120, 240, 8772, 288);

    fraSelectFrom = new ui::Frame(QStringLiteral("Select from..."), page);
    fraSelectFrom->setGeometry(place(120, 960, 4725, 4335));
    cmbComposers = at(new ui::ComboBox(fraSelectFrom, ui::ComboBox::DropDownCombo, true),
                      "cmbComposers", 1200, 240, 3372, 315, QStringLiteral("Composer:"), 120);
    cmbGenres = at(new ui::ComboBox(fraSelectFrom, ui::ComboBox::DropDownCombo, true), "cmbGenres",
                   1200, 600, 3372, 315, QStringLiteral("Genre:"), 120);
    outWorks = new ui::Outline(fraSelectFrom);
    outWorks->setObjectName(QStringLiteral("outWorks"));
    outWorks->setGeometry(ui::twipsRect(120, 1080, 4455, 3135));
    outWorks->setModel(&m_model.outWorks);

    fraRecordingSelections = new ui::Frame(QStringLiteral("Recording selections"), page);
    fraRecordingSelections->setGeometry(place(4830, 960, 4335, 4335));
    btnSelect = new ui::PictureButton(QString(), style()->standardIcon(QStyle::SP_ArrowRight),
                                      fraRecordingSelections);
    btnSelect->setObjectName(QStringLiteral("btnSelect"));
    btnSelect->setToolTip(QStringLiteral("Select"));
    btnSelect->setGeometry(ui::twipsRect(120, 1080, 375, 375));
    btnRemove = new ui::PictureButton(QString(), style()->standardIcon(QStyle::SP_ArrowLeft),
                                      fraRecordingSelections);
    btnRemove->setObjectName(QStringLiteral("btnRemove"));
    btnRemove->setToolTip(QStringLiteral("Remove"));
    btnRemove->setGeometry(ui::twipsRect(120, 1560, 372, 372));
    outSel1 = new ui::Outline(fraRecordingSelections);
    outSel1->setObjectName(QStringLiteral("outSel1"));
    outSel1->setGeometry(ui::twipsRect(600, 360, 3612, 3852));
    outSel1->setModel(&m_model.outSel1);

    // The buttons stand 900 twips left of their design places, so that the check box's
    // caption shows whole in the font in use.
    btnSave = button(page, "btnSave", QStringLiteral("&Save"), place(1410, 5400, 1212, 372));
    btnCancel = button(page, "btnCancel", QStringLiteral("&Cancel"), place(2850, 5400, 1212, 372));
    btnClose = button(page, "btnClose", QStringLiteral("Cl&ose"), place(4260, 5400, 1212, 372));
    chkCopyLevels = new ui::CheckBox(QStringLiteral("Copy all 'parent' movements"), page);
    chkCopyLevels->setObjectName(QStringLiteral("chkCopyLevels"));
    chkCopyLevels->setGeometry(place(5580, 5340, 3555, 372));
}

void frmRecSelections::buildInfoTab(QWidget* page) {
    auto* fraCurrent = new ui::Frame(QStringLiteral("Current recording"), page);
    fraCurrent->setGeometry(place(60, 420, 9135, 615));
    txtLabel2 = at(greyBox(fraCurrent), "txtLabel2", 360, 240, 6972, 288);
    txtTotalTime = at(new ui::MaskedEdit(fraCurrent), "txtTotalTime", 8040, 240, 900, 288,
                      QStringLiteral("Time:"), 7440);
    txtTotalTime->setDisplayOnly(true);

    auto* fraSel = new ui::Frame(QStringLiteral("Current selection information"), page);
    fraSel->setGeometry(place(60, 1020, 7815, 1455));
    txtComposer =
        at(greyBox(fraSel), "txtComposer", 1320, 240, 2412, 288, QStringLiteral("Selection:"), 120);
    txtWorkTitle = at(greyBox(fraSel), "txtWorkTitle", 3960, 240, 3732, 288);
    txtRecLocation = at(new ui::TextBox(fraSel), "txtRecLocation", 1320, 600, 6372, 288,
                        QStringLiteral("Location:"), 120);
    txtRecYear = at(new ui::TextBox(fraSel), "txtRecYear", 1320, 960, 735, 288,
                    QStringLiteral("Year:"), 120);
    cmbVenue = at(new ui::ComboBox(fraSel, ui::ComboBox::DropDownCombo, false), "cmbVenue", 3960,
                  960, 1575, 315, QStringLiteral("Venue:"), 3120);
    txtSelTime = at(new ui::MaskedEdit(fraSel), "txtSelTime", 6840, 960, 855, 288,
                    QStringLiteral("Time:"), 6180);

    auto* fraMvt = new ui::Frame(QStringLiteral("Current movement information"), page);
    fraMvt->setGeometry(place(30, 2340, 7815, 615));
    txtMvtTitle =
        at(greyBox(fraMvt), "txtMvtTitle", 1320, 240, 4815, 285, QStringLiteral("Movement:"), 120);
    txtMvtTime = at(new ui::MaskedEdit(fraMvt), "txtMvtTime", 6840, 240, 855, 285,
                    QStringLiteral("Time:"), 6180);

    fraHighlight = new ui::Frame(
        QStringLiteral("Highlight a row below to edit a selection or movement"), page);
    fraHighlight->setGeometry(place(60, 3060, 7815, 2895));
    outSel2 = new ui::Outline(fraHighlight);
    outSel2->setObjectName(QStringLiteral("outSel2"));
    outSel2->setGeometry(ui::twipsRect(480, 360, 6732, 2412));
    outSel2->setModel(&m_model.outSel2);

    btnSave2 = button(page, "btnSave2", QStringLiteral("&Save"), place(7950, 1020, 1212, 372));
    btnCancel2 =
        button(page, "btnCancel2", QStringLiteral("&Cancel"), place(7950, 1500, 1212, 372));
    btnClose2 = button(page, "btnClose2", QStringLiteral("Cl&ose"), place(7950, 1980, 1212, 372));
    btnDefOnce =
        button(page, "btnDefOnce", QStringLiteral("&Rec Info..."), place(7950, 2700, 1212, 372));
    btnSumTime =
        button(page, "btnSumTime", QStringLiteral("Su&m Times.."), place(7950, 3180, 1212, 372));

    // Tab order down the boxes as the user fills them.
    setTabOrder(txtRecLocation, txtRecYear);
    setTabOrder(txtRecYear, cmbVenue);
    setTabOrder(cmbVenue, txtSelTime);
    setTabOrder(txtSelTime, txtMvtTime);
    setTabOrder(txtMvtTime, outSel2);
}

void frmRecSelections::clearStatus() {
    platform::shell().setStatusText(QString());
}

// The buttons have no focus event of their own; a focus filter clears the status panel for
// them as for the boxes.
bool frmRecSelections::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::FocusIn)
        clearStatus();
    return ui::ModalDialog::eventFilter(watched, e);
}

// F1 opens the help topic of the current tab.
void frmRecSelections::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1 && e->modifiers() == Qt::NoModifier) {
        platform::shell().help(tabRecSel->helpContextId());
        return;
    }
    ui::ModalDialog::keyPressEvent(e);
}

// ---- load, size, buttons, close ---------------------------------------------------------

void frmRecSelections::formLoad() {
    platform::shell().setBusy(true);
    const QString line = DialogArgs.Text1 + u' ' + DialogArgs.Text2 + u' ' + DialogArgs.Text3;
    txtLabel1->setText(line);
    txtLabel2->setText(line);
    try {
        FillComboFromNames(*cmbComposers, ComposerNames);
        FillComboFromNames(*cmbGenres, GenreNames);
    } catch (const std::exception& e) {
        ShowErrorBox(e);
    }
    cmbGenres->addItem(QStringLiteral("All"));
    cmbGenres->setText(QStringLiteral("All"));
    m_model.GenreText = QStringLiteral("All");
    // A load that fails has shown its box; the dialog closes before it is ever shown.
    if (!m_model.Open()) {
        m_loadFailed = true;
        platform::shell().setBusy(false);
        unload();
        return;
    }
    m_TimeTyped = false;
    afterInfoOutlineBuilt();
    FillVenueList(*cmbVenue);
    showTotal();
    btnSelect->setEnabled(false);
    btnRemove->setEnabled(false);
    setOutlineTabStops();
    SizeAndPlace();
    m_SelTabSaveFlag = m_SelTabCancelFlag = true;
    m_InfoTabRecInfoFlag = m_InfoTabSumFlag = true;
    EnableButtons();
    platform::shell().setBusy(false);
}

void frmRecSelections::SizeAndPlace() {
    const QRect frame = ownerFrame();
    const int mainHeight = ui::pixelsToTwips(frame.height());
    const int mainWidth = ui::pixelsToTwips(frame.width());
    const int m = int(std::nearbyint(0.8 * mainHeight)); // halves to even
    const int height = m < kDesignHeight ? kDesignHeight : m;
    const int g = height - kDesignHeight;
    setClientSizeTwips(kDesignWidth, height);
    setFixedSize(size());
    tabRecSel->setGeometry(rect());
    move(frame.left() + ui::twipsToPixels((mainWidth - kDesignWidth) / 2),
         frame.top() + ui::twipsToPixels((mainHeight - height) / 2));
    const int gp = ui::twipsToPixels(g);
    for (QWidget* w : std::initializer_list<QWidget*>{btnSave, btnCancel, btnClose, chkCopyLevels})
        w->move(w->x(), w->y() + gp);
    for (QWidget* w : std::initializer_list<QWidget*>{outWorks, outSel1, outSel2, fraSelectFrom,
                                                      fraRecordingSelections, fraHighlight})
        w->resize(w->width(), w->height() + gp);
}

void frmRecSelections::EnableButtons() {
    switch (tabRecSel->tab()) {
    case 0:
        tabRecSel->setHelpContextId(1214);
        EnableSelTab(-1);
        EnableInfoTab(0);
        break;
    case 1:
        tabRecSel->setHelpContextId(1280);
        EnableSelTab(0);
        EnableInfoTab(-1);
        break;
    default:
        break;
    }
}

void frmRecSelections::EnableSelTab(int iValue) {
    if (iValue == -1) {
        btnClose->setEnabled(true);
        btnSave->setEnabled(m_SelTabSaveFlag);
        btnCancel->setEnabled(m_SelTabCancelFlag);
    } else if (iValue == 0) {
        for (ui::CommandButton* b : {btnClose, btnSave, btnCancel})
            b->setEnabled(false);
    }
}

void frmRecSelections::EnableInfoTab(int iValue) {
    if (iValue == -1) {
        btnSave2->setEnabled(m_InfoTabSaveFlag);
        btnClose2->setEnabled(true);
        btnCancel2->setEnabled(m_InfoTabCancelFlag);
        btnDefOnce->setEnabled(m_InfoTabRecInfoFlag);
        btnSumTime->setEnabled(m_InfoTabSumFlag);
    } else if (iValue == 0) {
        for (ui::CommandButton* b : {btnSave2, btnClose2, btnCancel2, btnDefOnce, btnSumTime})
            b->setEnabled(false);
    }
}

void frmRecSelections::setOutlineTabStops() {
    outSel1->setFocusPolicy(m_model.outSel1.count() > 0 ? Qt::StrongFocus : Qt::ClickFocus);
    outWorks->setFocusPolicy(m_model.outWorks.count() > 0 ? Qt::StrongFocus : Qt::ClickFocus);
}

void frmRecSelections::showTotal() {
    txtTotalTime->setText(m_model.EditedTotalTime != 0 ? SecondsToTimeText(m_model.EditedTotalTime)
                                                       : QString());
}

// What every rebuild of the information outline leaves: no row current, the boxes empty, the
// tab's buttons following whether there are rows.
void frmRecSelections::afterInfoOutlineBuilt() {
    const bool rows = m_model.outSel2.count() > 0;
    m_InfoTabSaveFlag = m_InfoTabCancelFlag = m_InfoTabRecInfoFlag = rows;
    m_TimeTyped = false;
    clearInfoBoxes();
    m_PendingRowShow = false;
}

void frmRecSelections::clearInfoBoxes() {
    txtRecLocation->setText(QString());
    txtRecYear->setText(QString());
    setVenueText(QString());
    SetMaskAndText(*txtSelTime, QString(), QString());
    SetMaskAndText(*txtMvtTime, QString(), QString());
    m_CurrentSelection = m_CurrentMovement = -1;
    m_CurrentSelectionSeq = m_CurrentMovementSeq = 0;
}

// The box being left takes its value first: a close by the window's close box moves no focus,
// and a time typed there would otherwise be lost without a question.
void frmRecSelections::queryUnload(int& cancel, int) {
    if (m_loadFailed)
        return;
    if (m_InfoFocus == 1 || m_InfoFocus == 2) {
        // Only this check may hold the close back: a failure left over from an earlier check
        // is the next arrow key's to clear.
        const bool earlier = m_InfoValidationFailed;
        m_InfoValidationFailed = false;
        LeaveFocusedInfoField();
        const bool failed = m_InfoValidationFailed;
        m_InfoValidationFailed = earlier || failed;
        if (failed) {
            cancel = 1;
            return;
        }
    }
    if (!m_model.ConfirmUnsavedChanges())
        cancel = 1;
}

void frmRecSelections::formUnload(int&) {
    if (!m_loadFailed)
        m_model.Unload();
    platform::shell().setBusy(false);
}

// ---- first tab ----------------------------------------------------------------------------

void frmRecSelections::connectFirstTab() {
    for (ui::TextBox* b : {txtLabel1, txtLabel2, txtComposer, txtWorkTitle, txtMvtTitle}) {
        connect(b, &ui::TextBox::keyPress, this, [](int& k) { refusedOffRow(k, false); });
        connect(b, &ui::TextBox::gotFocus, this, [this] { clearStatus(); });
    }
    for (QWidget* b :
         std::initializer_list<QWidget*>{btnSave, btnCancel, btnClose, btnSelect, btnRemove,
                                         btnSave2, btnCancel2, btnClose2, btnDefOnce, btnSumTime})
        b->installEventFilter(this);

    struct Browser {
        ui::ComboBox* box;
        ComboTypeAhead* typeAhead;
        QString SelectionsModel::*loaded;
        const char* field;
    };
    for (const Browser& b :
         {Browser{cmbComposers, &m_composerTypeAhead, &SelectionsModel::LoadedComposer, "Composer"},
          Browser{cmbGenres, &m_genreTypeAhead, &SelectionsModel::LoadedGenre, "Genre"}}) {
        ui::ComboBox* box = b.box;
        ComboTypeAhead* ta = b.typeAhead;
        const auto loaded = b.loaded;
        const QString field = QLatin1String(b.field);
        connect(box, &ui::ComboBox::gotFocus, this, [this] { clearStatus(); });
        connect(box, &ui::ComboBox::keyDown, this, [ta, box](int&, int) { ta->keyDown(*box); });
        connect(box, &ui::ComboBox::keyPress, this, [this, box, ta, loaded, field](int& k) {
            browserKeyPress(*box, *ta, m_model.*loaded, field, k);
        });
        connect(box, &ui::ComboBox::change, this, [this, box, ta] {
            clearStatus();
            ta->change(*box);
        });
        connect(box, &ui::ComboBox::click, this, [this, box] { browserChosen(*box); });
        connect(box, &ui::ComboBox::lostFocus, this, [this, box] { browserLostFocus(*box); });
        box->setPasteRule([box, field](const QString&, const QString& result) {
            // As typing: only a text that begins a listed name, within the column's size.
            int size = 0;
            try {
                size = g_tblWorks.fieldSize(field);
            } catch (const std::exception& e) {
                ShowErrorBox(e);
                return false;
            }
            if ((size > 0 && result.size() > size) ||
                (!result.isEmpty() && FindInSortedCombo(*box, result, SEARCH_PREFIX) < 0)) {
                platform::shell().beep();
                return false;
            }
            return true;
        });
    }

    connect(outWorks, &ui::Outline::click, this, [this] { btnSelect->setEnabled(true); });
    connect(outWorks, &ui::Outline::dblClick, this, [this] { btnSelect_Click(); });
    connect(outWorks, &ui::Outline::gotFocus, this, [this] { clearStatus(); });
    connect(btnSelect, &QToolButton::clicked, this, [this] { btnSelect_Click(); });
    connect(btnRemove, &QToolButton::clicked, this, [this] { btnRemove_Click(); });

    connect(outSel1, &ui::Outline::click, this, [this] { outSel1_Click(); });
    connect(outSel1, &ui::Outline::dblClick, this, [this] { btnRemove_Click(); });
    connect(outSel1, &ui::Outline::collapse, this, [this](int) {
        const int r = m_model.outSel1.listIndex();
        if (r >= 0 && !m_model.outSel1.isVisible(r))
            btnRemove->setEnabled(false);
    });
    connect(outSel1, &ui::Outline::expand, this, [this](int) {
        const int r = m_model.outSel1.listIndex();
        if (r >= 0 && m_model.outSel1.isVisible(r))
            btnRemove->setEnabled(true);
    });
    connect(outSel1, &ui::Outline::mouseUp, this, [this](int, int, int, int) {
        btnRemove->setEnabled(m_model.outSel1.listIndex() >= 0);
    });
    connect(outSel1, &ui::Outline::gotFocus, this, [this] { clearStatus(); });

    connect(chkCopyLevels, &ui::CheckBox::click, this,
            [this] { m_model.CopyLevels = chkCopyLevels->isChecked(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSave_Click(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancel_Click(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { unload(); });
}

void frmRecSelections::browserKeyPress(ui::ComboBox& box, ComboTypeAhead& typeAhead,
                                       const QString& loaded, const QString& field, int& keyAscii) {
    clearStatus();
    NameBoxRule rule;
    rule.refuseUnmatched = true; // the browser only finds what is listed
    rule.refusesCharacters = false;
    try {
        rule.definedSize = g_tblWorks.fieldSize(field);
    } catch (const std::exception& e) {
        keyAscii = 0;
        ShowErrorBox(e);
        return;
    }
    if (NameBoxKeyPress(box, typeAhead, rule, keyAscii, loaded,
                        [&box](const QString& t) { box.setText(t); }) == NameBoxAction::Enter) {
        keyAscii = 0;
        LoadWorksOutline();
    }
}

void frmRecSelections::browserChosen(ui::ComboBox& box) {
    clearStatus();
    LoadWorksOutline();
    (&box == cmbComposers ? m_model.LoadedComposer : m_model.LoadedGenre) = box.text();
}

void frmRecSelections::browserLostFocus(ui::ComboBox& box) {
    const QString& loaded = &box == cmbComposers ? m_model.LoadedComposer : m_model.LoadedGenre;
    if (!vdb::textEquals(box.text(), loaded))
        LoadWorksOutline();
}

void frmRecSelections::LoadWorksOutline() {
    m_model.ComposerText = cmbComposers->text();
    m_model.GenreText = cmbGenres->text();
    btnSelect->setEnabled(false);
    m_model.LoadWorksOutline();
    setOutlineTabStops();
}

void frmRecSelections::btnSelect_Click() {
    if (m_model.outWorks.listIndex() < 0)
        return;
    m_model.InsertSelection();
    setOutlineTabStops();
}

void frmRecSelections::btnRemove_Click() {
    m_model.RemoveSelection();
    btnRemove->setEnabled(m_model.outSel1.listIndex() >= 0);
    setOutlineTabStops();
}

// A second click on the row last clicked takes the highlight away, so that the next Select
// appends at the end.
void frmRecSelections::outSel1_Click() {
    clearStatus();
    const int r = m_model.outSel1.listIndex();
    if (r == m_LastClickedRow) {
        m_model.outSel1.setListIndex(-1);
        m_LastClickedRow = -1;
        btnRemove->setEnabled(false);
    } else {
        btnRemove->setEnabled(true);
        m_LastClickedRow = r;
    }
}

void frmRecSelections::btnSave_Click() {
    const int builds = m_model.InfoOutlineBuilds;
    m_model.SaveSelectionStructure();
    if (m_model.InfoOutlineBuilds != builds)
        afterInfoOutlineBuilt();
    EnableSelTab(-1);
}

// The reload drops the information tab's edits with the records, so its outline is rebuilt
// too: it would otherwise still show the dropped times as if they were pending.
void frmRecSelections::btnCancel_Click() {
    m_model.LoadSelections();
    m_model.BuildInfoOutline();
    afterInfoOutlineBuilt();
    setOutlineTabStops();
    EnableSelTab(-1);
}

// ---- information tab ----------------------------------------------------------------------

void frmRecSelections::connectInfoTab() {
    txtRecLocation->setPasteRule(LocationPasteRule([this] { return editableRow(); }));
    txtRecYear->setPasteRule(YearPasteRule([this] { return editableRow(); }));
    cmbVenue->setPasteRule(VenuePasteRule(*cmbVenue, [this] { return editableRow(); }));

    connect(outSel2, &ui::Outline::click, this, [this] { outSel2_Click(); });
    connect(outSel2, &ui::Outline::gotFocus, this, [this] { outSel2_GotFocus(); });
    connect(outSel2, &ui::Outline::lostFocus, this, [this] { m_InfoFocus = 0; });
    connect(outSel2, &ui::Outline::collapse, this, [this](int row) { outSel2_Collapse(row); });
    connect(outSel2, &ui::Outline::keyDown, this, [this](int& code, int) {
        m_RowAtKeyDown = m_model.outSel2.listIndex();
        if (code == ui::vbKeyUp || code == ui::vbKeyDown)
            ArrowKeyThing(code);
    });
    connect(outSel2, &ui::Outline::keyUp, this, [this](int& code, int) {
        if (m_model.outSel2.listIndex() != m_RowAtKeyDown &&
            (code == ui::vbKeyUp || code == ui::vbKeyDown || code == ui::vbKeyLeft ||
             code == ui::vbKeyRight))
            ShowRowInfo();
    });

    for (ui::MaskedEdit* box : {txtSelTime, txtMvtTime}) {
        const bool sel = box == txtSelTime;
        connect(box, &ui::TextBox::gotFocus, this, [this, box, sel] {
            infoGotFocus(sel ? "txtSelTime" : "txtMvtTime", m_TimeTextAtFocus, box->text(), true,
                         1);
            box->selectAllText();
        });
        connect(box, &ui::TextBox::keyDown, this, [this, sel](int& code, int) {
            clearStatus();
            if (code == ui::vbKeyDelete) {
                if (sel)
                    m_TimeTextAtFocus.clear();
                m_TimeTyped = true;
            } else if (code == ui::vbKeyUp || code == ui::vbKeyDown) {
                ArrowKeyThing(code);
            }
        });
        connect(box, &ui::TextBox::keyPress, this, [this, box](int& k) { timeKeyPress(box, k); });
        connect(box, &ui::TextBox::change, this, [this, box] { timeChange(box); });
        connect(box, &ui::MaskedEdit::validationError, this, [](const QString& offered, int pos) {
            if (pos >= 0 && pos < offered.size() && offered.at(pos) == u'#')
                platform::shell().beep();
        });
        connect(box, &ui::TextBox::lostFocus, this, [this, box] { timeLostFocus(box); });
        box->setPasteRule([this, box](const QString&, const QString&) {
            if (box == txtMvtTime ? movementRow() : editableRow()) {
                m_TimeTyped = true;
                return true;
            }
            platform::shell().beep();
            return false;
        });
    }

    connect(txtRecYear, &ui::TextBox::gotFocus, this, [this] {
        infoGotFocus("txtRecYear", m_YearAtFocus, txtRecYear->text(), true, 1);
        txtRecYear->selectAllText();
    });
    connect(txtRecLocation, &ui::TextBox::gotFocus, this, [this] {
        infoGotFocus("txtRecLocation", m_LocationAtFocus, txtRecLocation->text(), false, 1);
        txtRecLocation->selectAllText();
    });
    connect(cmbVenue, &ui::ComboBox::gotFocus, this,
            [this] { infoGotFocus("cmbVenue", m_VenueAtFocus, cmbVenue->text(), false, 2); });
    for (ui::TextBox* b : {txtRecYear, txtRecLocation})
        connect(b, &ui::TextBox::keyDown, this, [this](int&, int) { clearStatus(); });
    connect(cmbVenue, &ui::ComboBox::keyDown, this,
            [this](int&, int) { m_venueTypeAhead.keyDown(*cmbVenue); });
    connect(txtRecYear, &ui::TextBox::keyPress, this, [this](int& k) {
        if (refusedOffRow(k, editableRow()))
            return;
        YearKeyPress(*txtRecYear, k, m_YearAtFocus, true);
    });
    connect(txtRecLocation, &ui::TextBox::keyPress, this, [this](int& k) {
        if (refusedOffRow(k, editableRow()))
            return;
        LocationKeyPress(*txtRecLocation, k, m_LocationAtFocus, true);
    });
    connect(cmbVenue, &ui::ComboBox::keyPress, this, [this](int& k) {
        clearStatus();
        if (refusedOffRow(k, editableRow()))
            return;
        VenueKeyPress(*cmbVenue, m_venueTypeAhead, k, m_VenueAtFocus);
    });
    connect(cmbVenue, &ui::ComboBox::change, this, [this] {
        if (m_FillingVenue)
            return;
        clearStatus();
        m_venueTypeAhead.change(*cmbVenue);
    });
    connect(cmbVenue, &ui::ComboBox::click, this, [this] {
        clearStatus();
        if (!editableRow()) {
            cmbVenue->setText(QString());
            platform::shell().beep();
        }
    });
    connect(txtRecYear, &ui::TextBox::lostFocus, this, [this] { yearLostFocus(); });
    connect(txtRecLocation, &ui::TextBox::lostFocus, this, [this] { locationLostFocus(); });
    connect(cmbVenue, &ui::ComboBox::lostFocus, this, [this] { venueLostFocus(); });
    connect(txtTotalTime, &ui::TextBox::keyPress, this, [](int& k) { k = 0; });

    connect(btnSave2, &QPushButton::clicked, this, [this] { btnSave2_Click(); });
    connect(btnCancel2, &QPushButton::clicked, this, [this] { btnCancel2_Click(); });
    connect(btnClose2, &QPushButton::clicked, this, [this] { unload(); });
    connect(btnSumTime, &QPushButton::clicked, this, [this] { RunTimeSums(); });
    connect(btnDefOnce, &QPushButton::clicked, this, [this] { ApplyRecInfoToAll(); });
}

// While no row, or a composer row, is shown the boxes take no key.
bool frmRecSelections::refusedOffRow(int& keyAscii, bool editable) {
    if (editable)
        return false;
    if (keyAscii != 0) {
        keyAscii = 0;
        platform::shell().beep();
    }
    return true;
}

// The dialog's own filling of the venue is no typing: it must not empty the status panel,
// which may just have told the outcome of a save.
void frmRecSelections::setVenueText(const QString& text) {
    m_FillingVenue = true;
    cmbVenue->setText(text);
    m_FillingVenue = false;
}

bool frmRecSelections::editableRow() const {
    const int r = m_model.outSel2.listIndex();
    return r >= 0 && m_model.outSel2.indent(r) > 1;
}

bool frmRecSelections::movementRow() const {
    const int r = m_model.outSel2.listIndex();
    return r >= 0 && m_model.outSel2.indent(r) > 2;
}

void frmRecSelections::ShowRowTitles() {
    txtComposer->setText(QString());
    txtWorkTitle->setText(QString());
    txtMvtTitle->setText(QString());
    const ui::OutlineModel& o = m_model.outSel2;
    const int r = o.listIndex();
    if (r < 0)
        return;
    int composer = r;
    while (composer > 0 && o.indent(composer) > 1)
        composer = o.parent(composer) >= 0 ? o.parent(composer) : composer - 1;
    txtComposer->setText(o.text(composer));
    if (o.indent(r) == 1)
        return;
    int work = r;
    while (work > 0 && o.indent(work) != 2)
        --work;
    txtWorkTitle->setText(SelectionsModel::WithoutTimeSuffix(o.text(work)));
    if (o.indent(r) > 2)
        txtMvtTitle->setText(SelectionsModel::WithoutTimeSuffix(o.text(r)));
}

void frmRecSelections::ShowRowInfo() {
    ShowRowTitles();
    m_TimeTyped = false;
    const ui::OutlineModel& o = m_model.outSel2;
    const int r = o.listIndex();
    if (r < 0)
        return;
    const int indent = o.indent(r);
    if (indent == 1) {
        clearInfoBoxes();
        return;
    }
    if (indent == 2) {
        const int s = RefOf(o, r).selection;
        if (s == m_CurrentSelection && m_CurrentMovement < 0)
            return;
        m_CurrentMovement = -1;
        m_CurrentSelectionSeq = m_CurrentMovementSeq = 0;
        SetMaskAndText(*txtMvtTime, QString(), QString());
        showSelection(s);
        return;
    }
    const int m = RefOf(o, r).movement;
    if (m < 0 || m == m_CurrentMovement)
        return;
    m_CurrentMovement = m;
    const MovementTimeState& mv = m_model.MovementTimeStates[size_t(m)];
    txtMvtTime->setMask(QString());
    QString text = QStringLiteral("##") + g_sTimeSep + QStringLiteral("##");
    if (mv.CurTime > 0) {
        text = SecondsToTimeText(mv.CurTime);
        if (text.size() == 4)
            text.prepend(u'0');
    }
    txtMvtTime->setText(text);
    txtMvtTime->setMask(SecondsMask(2));
    m_CurrentMovementSeq = mv.StoredRecMvtSeq;
    // The movement's own selection: the work row it stands under.
    int work = r;
    while (work > 0 && o.indent(work) != 2)
        --work;
    const int s = RefOf(o, work).selection;
    if (s == m_CurrentSelection && m_CurrentSelectionSeq == mv.StoredWorkSeq)
        return;
    showSelection(s);
}

void frmRecSelections::showSelection(int s) {
    m_CurrentSelection = s;
    if (s < 0)
        return;
    const SelectionState& st = m_model.SelectionStates[size_t(s)];
    m_CurrentSelectionSeq = st.StoredWorkSeq;
    txtRecLocation->setText(st.CurLocation);
    txtRecYear->setText(st.CurYear != 0 ? QString::number(st.CurYear) : QString());
    setVenueText(st.CurVenue > 0 ? VenueName(st.CurVenue) : QString());
    ShowSelectionTime(st.CurTime);
}

// Minutes padded to the width the recording needs: three digits, four for two or more units
// (or a selection of 1000 minutes or more); a text past four digits goes without a mask.
void frmRecSelections::ShowSelectionTime(int32_t seconds) {
    m_TimeTyped = false;
    txtSelTime->setMask(QString());
    QString text = seconds > 0 ? SecondsToTimeText(seconds) : QString();
    if (text.isEmpty()) {
        txtSelTime->setText(QString());
        txtSelTime->setMask(SecondsMask(3));
        return;
    }
    const int w = DialogArgs.NumUnits < 2 ? 6 : 7;
    while (text.size() < w)
        text.prepend(u'0');
    txtSelTime->setText(text);
    if (text.size() == 6)
        txtSelTime->setMask(SecondsMask(3));
    else if (text.size() == 7)
        txtSelTime->setMask(SecondsMask(4));
}

// A box remembers its text on entry for Esc and for the test on leaving, except when a failed
// check sent the focus back: then the text from before the faulty edit stays remembered.
void frmRecSelections::infoGotFocus(const char* name, QString& atFocus, const QString& text,
                                    bool honoursSkip, int infoFocus) {
    clearStatus();
    m_FocusedInfoField = QLatin1String(name);
    if (honoursSkip && m_SkipFocusSave)
        m_SkipFocusSave = false;
    else
        atFocus = text;
    m_InfoFocus = infoFocus;
}

void frmRecSelections::timeKeyPress(ui::MaskedEdit* box, int& keyAscii) {
    if (refusedOffRow(keyAscii, box == txtMvtTime ? movementRow() : editableRow()))
        return;
    m_TimeTyped = true;
    switch (keyAscii) {
    case ui::vbKeyBack:
        return;
    case ui::vbKeyEscape:
        keyAscii = 0;
        if (!m_TimeTextAtFocus.isEmpty()) {
            box->setText(m_TimeTextAtFocus);
        } else if (box == txtSelTime) {
            SetMaskAndText(*box, QString(), QString());
            box->setMask(SecondsMask(3));
        } else {
            box->setText(QStringLiteral("##") + g_sTimeSep + QStringLiteral("##"));
        }
        box->selectAllText();
        return;
    case ui::vbKeyReturn:
        keyAscii = 0;
        box->setSelText(QString());
        return;
    default:
        break;
    }
    // A time shown without a mask (10000 minutes or more) still takes only digits and the
    // separator; under a mask the mask itself refuses anything else.
    if (box->mask().isEmpty() && !(keyAscii >= '0' && keyAscii <= '9') &&
        QString(QChar(char16_t(keyAscii))) != g_sTimeSep) {
        keyAscii = 0;
        platform::shell().beep();
    }
}

// The row's time suffix follows every key, "#" positions included, so the outline shows what
// the box holds.
void frmRecSelections::timeChange(ui::MaskedEdit* box) {
    ui::OutlineModel& o = m_model.outSel2;
    if (o.listIndex() < 0)
        return;
    if (box == txtSelTime && m_CurrentSelection < 0)
        return;
    if (!m_TimeTyped) {
        m_TimeTextAtFocus = box->text();
        return;
    }
    int row = o.listIndex();
    if (box == txtSelTime) {
        row = m_model.SelectionStates[size_t(m_CurrentSelection)].Sel2Row;
    } else if (o.indent(row) <= 2) {
        return;
    }
    if (row < 0 || row >= o.count())
        return;
    QString text = SelectionsModel::WithoutTimeSuffix(o.text(row));
    if (!box->isBlank())
        text += QStringLiteral(" (") + box->text() + u')';
    o.setText(row, text);
    if (row > 0)
        o.expand(row - 1);
}

// Faulty: a half-filled time, tens of seconds of 6 or more, or a text that reads as no time
// at all (one typed without a mask).
bool frmRecSelections::timeFaulty(ui::MaskedEdit* box, bool selection, QString& status) const {
    if (box->isBlank())
        return false;
    const QString t = box->text();
    const QString invalidCharacters = selection
                                          ? QStringLiteral("Selection Time has invalid characters")
                                          : QStringLiteral("Movement Time has invalid characters");
    if (t.contains(u'#') || TimeTextToSeconds(t) < 0) {
        status = invalidCharacters;
        return true;
    }
    if (t.size() >= 2 && t.at(t.size() - 2) >= u'6') {
        status = selection ? QStringLiteral("Selection Time is invalid") : invalidCharacters;
        return true;
    }
    return false;
}

// The flags go first: the focus coming back raises the box's GotFocus at once, which must
// keep the text remembered from before the faulty edit.
void frmRecSelections::sendBack(QWidget* box) {
    m_SkipFocusSave = true;
    m_InfoValidationFailed = true;
    tabRecSel->setTab(1);
    box->setFocus();
}

// The value goes into the record shown only when the text changed since the box got the
// focus or was filled; a faulty text stays in the box, the record keeping its value.
void frmRecSelections::timeLostFocus(ui::MaskedEdit* box) {
    m_InfoFocus = 0;
    const bool selection = box == txtSelTime;
    QString status;
    if (timeFaulty(box, selection, status)) {
        platform::shell().beep();
        sendBack(box);
        platform::shell().setStatusText(status);
        return;
    }
    const QString t = box->text();
    int32_t* target = nullptr;
    if (selection && m_CurrentSelection >= 0)
        target = &m_model.SelectionStates[size_t(m_CurrentSelection)].CurTime;
    else if (!selection && m_CurrentMovement >= 0)
        target = &m_model.MovementTimeStates[size_t(m_CurrentMovement)].CurTime;
    if (target && t.compare(m_TimeTextAtFocus, Qt::CaseInsensitive) != 0)
        *target = box->isBlank() ? 0 : TimeTextToSeconds(t);
}

void frmRecSelections::yearLostFocus() {
    m_InfoFocus = 0;
    const QString message = RecordingYearMessage(txtRecYear->text());
    if (!message.isEmpty()) {
        platform::shell().beep();
        ShowMessage(message, vbOKOnly, vbNoIcon, QStringLiteral("Error!"));
        g_sMsg.clear();
        sendBack(txtRecYear);
        txtRecYear->selectAllText();
        return;
    }
    if (txtRecYear->text().compare(m_YearAtFocus, Qt::CaseInsensitive) != 0 &&
        m_CurrentSelection >= 0)
        m_model.SelectionStates[size_t(m_CurrentSelection)].CurYear =
            RecordingYearValue(txtRecYear->text());
}

void frmRecSelections::locationLostFocus() {
    m_InfoFocus = 0;
    if (m_CurrentSelection >= 0 &&
        txtRecLocation->text().compare(m_LocationAtFocus, Qt::CaseInsensitive) != 0)
        m_model.SelectionStates[size_t(m_CurrentSelection)].CurLocation =
            txtRecLocation->text().trimmed();
}

void frmRecSelections::venueLostFocus() {
    m_InfoFocus = 0;
    if (m_CurrentSelection >= 0 &&
        cmbVenue->text().compare(m_VenueAtFocus, Qt::CaseInsensitive) != 0)
        m_model.SelectionStates[size_t(m_CurrentSelection)].CurVenue = VenueCode(cmbVenue->text());
}

void frmRecSelections::LeaveFocusedInfoField() {
    const QString f = m_FocusedInfoField.toLower();
    if (f == QLatin1String("cmbvenue"))
        venueLostFocus();
    else if (f == QLatin1String("txtreclocation"))
        locationLostFocus();
    else if (f == QLatin1String("txtrecyear"))
        yearLostFocus();
    else if (f == QLatin1String("txtseltime"))
        timeLostFocus(txtSelTime);
    else if (f == QLatin1String("txtmvttime"))
        timeLostFocus(txtMvtTime);
}

// A click while a box still has the focus waits until the box's LostFocus has stored its
// value into the row that was current: the edit never lands in the newly clicked row.
void frmRecSelections::outSel2_Click() {
    if (m_InfoFocus == 1 || m_InfoFocus == 2)
        m_PendingRowShow = true;
    else
        ShowRowInfo();
}

void frmRecSelections::outSel2_GotFocus() {
    clearStatus();
    if (m_PendingRowShow) {
        ShowRowInfo();
        m_PendingRowShow = false;
    }
    m_InfoFocus = 3;
}

// The information outline always shows every row.
void frmRecSelections::outSel2_Collapse(int row) {
    ui::OutlineModel& o = m_model.outSel2;
    o.expand(row);
    for (int r = row + 1; r < o.count() && o.indent(r) > o.indent(row); ++r)
        o.expand(r);
}

void frmRecSelections::ArrowKeyThing(int& KeyCode) {
    if (KeyCode != ui::vbKeyUp && KeyCode != ui::vbKeyDown)
        return;
    ui::OutlineModel& o = m_model.outSel2;
    const int r = o.listIndex();
    const bool up = KeyCode == ui::vbKeyUp;
    KeyCode = 0; // the key is used up here: the controls must not move on their own
    LeaveFocusedInfoField();
    if (m_InfoValidationFailed) {
        o.setListIndex(r);
        m_InfoValidationFailed = false;
        return;
    }
    int row = o.listIndex();
    if (up) {
        if (row < 2)
            return;
        --row;
        if (o.indent(row) == 1)
            --row;
    } else {
        if (row < 0 || row >= o.count() - 1)
            return;
        row += o.indent(row + 1) == 1 ? 2 : 1;
        if (row >= o.count())
            return;
    }
    o.setListIndex(row);
    ShowRowInfo();
    if (o.indent(row) == 2) {
        if (!txtRecLocation->text().isEmpty())
            txtSelTime->setFocus();
        else
            txtRecLocation->setFocus();
    } else {
        txtMvtTime->setFocus();
        txtMvtTime->selectAllText();
    }
}

void frmRecSelections::btnSave2_Click() {
    m_model.SaveSelectionInfo();
    EnableInfoTab(-1);
}

void frmRecSelections::btnCancel2_Click() {
    m_TimeTyped = false;
    m_model.RevertInfoEdits();
    showTotal();
    const int r = m_model.outSel2.listIndex();
    clearInfoBoxes();
    if (r >= 0)
        ShowRowInfo();
    EnableInfoTab(-1);
}

void frmRecSelections::RunTimeSums() {
    if (!CheckResources())
        return;
    {
        frmSumTimes dlg(this);
        dlg.showModal();
    }
    const int32_t total = m_model.EditedTotalTime;
    const int32_t shown =
        m_CurrentSelection >= 0 ? m_model.SelectionStates[size_t(m_CurrentSelection)].CurTime : 0;
    m_model.RunTimeSums(DialogArgs.Text3);
    if (m_model.EditedTotalTime != total)
        showTotal();
    if (m_CurrentSelection >= 0 &&
        m_model.SelectionStates[size_t(m_CurrentSelection)].CurTime != shown)
        ShowSelectionTime(m_model.SelectionStates[size_t(m_CurrentSelection)].CurTime);
    platform::shell().setBusy(false);
}

void frmRecSelections::ApplyRecInfoToAll() {
    if (!CheckResources())
        return;
    try {
        platform::shell().setBusy(true);
        frmRecInfo dlg(this);
        dlg.showModal();
    } catch (const std::exception& e) {
        ShowErrorBox(e);
        g_sMsg.clear();
        platform::shell().setBusy(false);
        return;
    }
    if (DialogArgs.Accepted != -1)
        return;
    m_model.ApplyRecInfoToAll();
    if (m_CurrentSelection >= 0) {
        txtRecLocation->setText(DialogArgs.Text1);
        txtRecYear->setText(DialogArgs.Text2);
        setVenueText(DialogArgs.Text3);
    }
}
