#include "reference/frmNotes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "core/CatalogueTables.h"
#include "core/ComboSearch.h"
#include "core/EditorStates.h"
#include "core/ErrorBox.h"
#include "core/Messages.h"
#include "core/NameBoxKeys.h"
#include "core/NameKeys.h"
#include "core/PasteRules.h"
#include "core/PrintHelpers.h"
#include "core/SharedState.h"
#include "platform/Shell.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Label.h"
#include "platform/ui/Twips.h"

namespace {

constexpr int kDesignWidthTwips = 7725;
constexpr int kDesignHeightTwips = 5250;
constexpr int kArtistHelpTopic = 1026;
constexpr int kComposerHelpTopic = 1077;

platform::Shell& sh() {
    return platform::shell();
}

void stopBox(const QString& text, const QString& title = QStringLiteral("Error!")) {
    ShowMessage(text, vbOKOnly, vbCritical, title);
}

QString noMatchOnEditText() {
    return QStringLiteral("Serious problems here. ") + g_sLF +
           QStringLiteral("NoMatch when seeking Notes record changed by edit.'");
}

bool sameIgnoringCase(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The first entry equal to text (letter case ignored), by a scan over the entries.
int findEntry(const ui::ComboBox& box, const QString& text) {
    for (int i = 0; i < box.count(); ++i)
        if (vdb::textEquals(box.itemText(i), text))
            return i;
    return -1;
}

} // namespace

frmNotes::frmNotes(QWidget* parent) : ui::ModalDialog(parent) {
    setObjectName(QStringLiteral("frmNotes"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    Frame3D1 = new ui::Frame(QString(), this);
    txtName = new ui::TextBox(Frame3D1);
    cmbNoteTitles = new ui::ComboBox(Frame3D1, ui::ComboBox::DropDownCombo, true);
    txtNotes = new ui::TextBox(Frame3D1, true);
    QStyle* st = style();
    btnFirst =
        new ui::PictureButton(QString(), st->standardIcon(QStyle::SP_MediaSkipBackward), Frame3D1);
    btnPrev =
        new ui::PictureButton(QString(), st->standardIcon(QStyle::SP_MediaSeekBackward), Frame3D1);
    btnNext =
        new ui::PictureButton(QString(), st->standardIcon(QStyle::SP_MediaSeekForward), Frame3D1);
    btnLast =
        new ui::PictureButton(QString(), st->standardIcon(QStyle::SP_MediaSkipForward), Frame3D1);
    btnNew = new ui::CommandButton(QStringLiteral("&New"), this);
    btnEdit = new ui::CommandButton(QStringLiteral("&Edit"), this);
    btnSave = new ui::CommandButton(QStringLiteral("&Save"), this);
    btnDelete = new ui::CommandButton(QStringLiteral("&Delete"), this);
    btnCancel = new ui::CommandButton(QStringLiteral("&Cancel"), this);
    btnClose = new ui::CommandButton(QStringLiteral("Cl&ose"), this);
    btnPrint = new ui::CommandButton(QStringLiteral("&Print"), this);

    const std::pair<QWidget*, const char*> names[] = {
        {Frame3D1, "Frame3D1"},   {txtName, "txtName"},   {cmbNoteTitles, "cmbNoteTitles"},
        {txtNotes, "txtNotes"},   {btnFirst, "btnFirst"}, {btnPrev, "btnPrev"},
        {btnNext, "btnNext"},     {btnLast, "btnLast"},   {btnNew, "btnNew"},
        {btnEdit, "btnEdit"},     {btnSave, "btnSave"},   {btnDelete, "btnDelete"},
        {btnCancel, "btnCancel"}, {btnClose, "btnClose"}, {btnPrint, "btnPrint"}};
    for (const auto& [w, name] : names)
        w->setObjectName(QLatin1String(name));

    auto* fields = new QGridLayout(Frame3D1);
    auto* nameLabel = new ui::Label(QStringLiteral("Name:"), Frame3D1);
    auto* titleLabel = new ui::Label(QStringLiteral("Title:"), Frame3D1);
    fields->addWidget(nameLabel, 0, 0);
    fields->addWidget(txtName, 0, 1);
    fields->addWidget(titleLabel, 1, 0);
    fields->addWidget(cmbNoteTitles, 1, 1);
    fields->addWidget(txtNotes, 2, 0, 1, 2);
    auto* nav = new QHBoxLayout;
    for (QWidget* b : {static_cast<QWidget*>(btnFirst), static_cast<QWidget*>(btnPrev),
                       static_cast<QWidget*>(btnNext), static_cast<QWidget*>(btnLast)})
        nav->addWidget(b);
    nav->addStretch();
    fields->addLayout(nav, 3, 0, 1, 2);
    fields->setRowStretch(2, 1);

    auto* buttons = new QVBoxLayout;
    for (QWidget* b : {btnNew, btnEdit, btnSave, btnDelete, btnCancel, btnClose})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btnPrint);
    auto* top = new QHBoxLayout(this);
    top->addWidget(Frame3D1, 1);
    top->addLayout(buttons);

    txtName->setLocked(true);
    txtName->setStyleSheet(QStringLiteral("background-color: #C0C0C0;"));

    connect(cmbNoteTitles, &ui::ComboBox::click, this, &frmNotes::onTitleClick);
    connect(cmbNoteTitles, &ui::ComboBox::keyDown, this, &frmNotes::onTitleKeyDown);
    connect(cmbNoteTitles, &ui::ComboBox::keyPress, this, &frmNotes::onTitleKeyPress);
    cmbNoteTitles->setPasteRule(TextPasteRule(
        kNameRefusedCharacters,
        [this] { return NotesTable(m_kind).fieldSize(QStringLiteral("Title")); },
        [this] { return !txtName->text().isEmpty(); }));
    connect(cmbNoteTitles, &ui::ComboBox::change, this, &frmNotes::onTitleChange);
    connect(cmbNoteTitles, &ui::ComboBox::gotFocus, this, &frmNotes::onTitleGotFocus);
    connect(cmbNoteTitles, &ui::ComboBox::lostFocus, this, &frmNotes::onTitleLostFocus);
    connect(txtNotes, &ui::TextBox::gotFocus, this, [this] {
        sh().setStatusText(QString());
        m_sTextAtFocus = txtNotes->text();
    });
    connect(txtNotes, &ui::TextBox::keyDown, this, &frmNotes::onNotesKeyDown);
    connect(txtNotes, &ui::TextBox::keyPress, this, &frmNotes::onNotesKeyPress);
    txtNotes->setPasteRule(
        TextPasteRule(QString(), {}, [this] { return m_iEditorState != EditorState::Browse; }));
    connect(txtName, &ui::TextBox::keyDown, this, [](int& keyCode, int) {
        if (keyCode == ui::vbKeyDelete) {
            keyCode = 0;
            sh().beep();
        }
    });
    connect(txtName, &ui::TextBox::keyPress, this, [](int& keyAscii) {
        keyAscii = 0;
        sh().beep();
    });
    connect(btnFirst, &QAbstractButton::clicked, this, &frmNotes::onFirst);
    connect(btnPrev, &QAbstractButton::clicked, this, &frmNotes::onPrev);
    connect(btnNext, &QAbstractButton::clicked, this, &frmNotes::onNext);
    connect(btnLast, &QAbstractButton::clicked, this, &frmNotes::onLast);
    connect(btnNew, &QAbstractButton::clicked, this, &frmNotes::onNew);
    connect(btnEdit, &QAbstractButton::clicked, this, &frmNotes::onEdit);
    connect(btnSave, &QAbstractButton::clicked, this, [this] {
        sh().setStatusText(QString());
        SavePersonNote();
    });
    connect(btnDelete, &QAbstractButton::clicked, this, [this] {
        sh().setStatusText(QString());
        DeletePersonNote();
    });
    connect(btnCancel, &QAbstractButton::clicked, this, &frmNotes::onCancel);
    connect(btnClose, &QAbstractButton::clicked, this, [this] { unload(); });
    // Esc closes the dialog as Close does (the boxes keep Esc for their own undo).
    btnClose->setCancelButton(true);
    connect(btnPrint, &QAbstractButton::clicked, this, &frmNotes::onPrint);

    setClientSizeTwips(kDesignWidthTwips, kDesignHeightTwips);
}

void frmNotes::formLoad() {
    sh().setStatusText(QString());
    m_bLoading = true;
    m_kind = DialogArgs.NotesOwner == 1 ? NotesOwnerKind::Composer : NotesOwnerKind::Artist;
    if (m_kind == NotesOwnerKind::Artist) {
        setCaption(QStringLiteral("Artist Notes"));
        m_helpTopic = kArtistHelpTopic;
        m_iWindowIndex = RegisterWindow(QStringLiteral("frmArtistNotes"));
    } else {
        setCaption(QStringLiteral("Composer Notes"));
        m_helpTopic = kComposerHelpTopic;
        m_iWindowIndex = RegisterWindow(QStringLiteral("frmComposerNotes"));
    }
    setTag(QString::number(m_iWindowIndex));
    txtName->setText(DialogArgs.Text1);
    LoadPersonNoteTitles();
    SetNotesIdleState();
    placeDialog();
    // The owner's name is read-only: the user starts in the title box.
    cmbNoteTitles->setFocus();
    sh().setBusy(false);
    m_bLoading = false;
}

void frmNotes::placeDialog() {
    // Three quarters of the main window's height when that is more than the design, so a
    // long note shows more lines; the layout gives the gain to the note box.
    const QRect frame = ownerFrame();
    const QSize design = ui::twipsToPixels(kDesignWidthTwips, kDesignHeightTwips);
    const int height = std::max(design.height(), int(frame.height() * 0.75));
    setFixedSize(design.width(), height);
    move(frame.left() + (frame.width() - design.width()) / 2,
         frame.top() + int(frame.height() * 0.1));
}

void frmNotes::LoadPersonNoteTitles() {
    m_bSuppressPick = true;
    cmbNoteTitles->clear();
    m_bSuppressPick = false;
    txtNotes->setText(QString());
    try {
        for (const QString& title : PersonNoteTitles(m_kind, txtName->text()))
            cmbNoteTitles->addItem(title);
    } catch (const std::exception& e) {
        ShowErrorBox(e);
    }
}

bool frmNotes::LoadNote() {
    QString text;
    bool found = false;
    try {
        found = FindPersonNote(m_kind, txtName->text(), cmbNoteTitles->text(), &text);
    } catch (const std::exception& e) {
        ShowErrorBox(e);
        return false;
    }
    txtNotes->setText(found ? text : QString());
    btnDelete->setEnabled(found);
    btnEdit->setEnabled(found);
    btnPrint->setEnabled(found);
    if (found) {
        m_sSavedTitle = cmbNoteTitles->text();
        m_sSavedText = txtNotes->text();
    }
    return found;
}

// The dialog has no default button; Edit, Delete and Print follow the title shown.
void frmNotes::setState(EditorState state) {
    using B = ButtonIs;
    m_iEditorState = state;
    SetStateButtons(
        StateButtons{btnNew, btnEdit, btnSave, btnCancel, btnDelete, btnClose},
        {
            {EditorState::Browse, B::On, B::Kept, B::Off, B::Off, B::Kept, DefaultButton::None},
            {EditorState::Edit, B::Off, B::Off, B::On, B::On, B::Off, DefaultButton::None},
            {EditorState::New, B::Off, B::Off, B::On, B::On, B::Off, DefaultButton::None},
        },
        state);
}

void frmNotes::SetNotesIdleState() {
    setState(EditorState::Browse);
    const bool titled = !cmbNoteTitles->text().isEmpty();
    btnEdit->setEnabled(titled);
    btnDelete->setEnabled(titled);
    btnPrint->setEnabled(titled);
}

void frmNotes::setTitleQuietly(const QString& title) {
    m_bSuppressPick = true;
    cmbNoteTitles->setText(title);
    m_bSuppressPick = false;
}

// ---- the title list -------------------------------------------------------------------

void frmNotes::onTitleClick() {
    sh().setStatusText(QString());
    if (m_bSuppressPick)
        return;
    if (m_iEditorState != EditorState::Browse) {
        setTitleQuietly(m_sTitleAtFocus);
        sh().beep();
        sh().setStatusText(QStringLiteral("Complete Notes changes before changing Title"));
        return;
    }
    txtNotes->setText(QString());
    if (!LoadNote())
        stopBox(QStringLiteral("Serious problems. ") + g_sLF +
                    QStringLiteral("Did not find Note when we should have!"),
                QString());
    m_sSavedText = txtNotes->text();
}

void frmNotes::onTitleKeyDown(int& keyCode, int) {
    m_titleTypeAhead.keyDown(*cmbNoteTitles);
    if (keyCode == ui::vbKeyDelete)
        m_bTitleTyped = false;
}

void frmNotes::onTitleKeyPress(int& keyAscii) {
    sh().setStatusText(QString());
    if (txtName->text().isEmpty()) {
        keyAscii = 0;
        sh().beep();
        return;
    }
    NameBoxRule rule;
    try {
        rule.definedSize = NotesTable(m_kind).fieldSize(QStringLiteral("Title"));
    } catch (const std::exception& e) {
        ShowErrorBox(e);
        keyAscii = 0;
        sh().beep();
        return;
    }
    if (NameBoxKeyPress(*cmbNoteTitles, m_titleTypeAhead, rule, keyAscii, m_sTitleAtFocus,
                        [this](const QString& t) { setTitleQuietly(t); }) == NameBoxAction::Enter) {
        if (m_iEditorState == EditorState::Browse)
            LoadNote();
        keyAscii = 0;
    }
}

void frmNotes::onTitleChange() {
    if (!m_bLoading && !txtName->text().isEmpty())
        m_bTitleTyped = true;
    m_titleTypeAhead.change(*cmbNoteTitles);
}

void frmNotes::onTitleGotFocus() {
    sh().setStatusText(QString());
    m_sTitleAtFocus = cmbNoteTitles->text();
}

void frmNotes::onTitleLostFocus() {
    if (m_bTitleTyped && m_iEditorState == EditorState::Browse)
        LoadNote();
    m_sTitleAtFocus = cmbNoteTitles->text();
    m_bTitleTyped = false;
}

// ---- the note box ---------------------------------------------------------------------

void frmNotes::onNotesKeyDown(int& keyCode, int) {
    if (m_iEditorState == EditorState::Browse && keyCode == ui::vbKeyDelete) {
        keyCode = 0;
        sh().beep();
    }
}

void frmNotes::onNotesKeyPress(int& keyAscii) {
    if (m_iEditorState == EditorState::Browse) {
        keyAscii = 0;
        sh().beep();
        return;
    }
    if (keyAscii == ui::vbKeyEscape) {
        txtNotes->setText(m_sTextAtFocus);
        keyAscii = 0;
    } else if (keyAscii == ui::vbKeyReturn) {
        txtNotes->setSelText(QString());
    }
}

// ---- navigation -----------------------------------------------------------------------

int frmNotes::currentTitleIndex() const {
    int index = cmbNoteTitles->listIndex();
    if (index < 0 && !cmbNoteTitles->text().isEmpty())
        index = FindInSortedEntries(
            cmbNoteTitles->count(), [this](int i) { return cmbNoteTitles->itemText(i); },
            cmbNoteTitles->text(), SEARCH_EXACT);
    return index;
}

void frmNotes::selectTitle(int index) {
    cmbNoteTitles->setListIndex(index); // acts as a pick from the list
}

void frmNotes::onFirst() {
    if (cmbNoteTitles->count() == 0)
        sh().beep();
    else
        selectTitle(0);
}

void frmNotes::onLast() {
    if (cmbNoteTitles->count() == 0)
        sh().beep();
    else
        selectTitle(cmbNoteTitles->count() - 1);
}

void frmNotes::onPrev() {
    const int index = cmbNoteTitles->count() == 0 ? -1 : currentTitleIndex();
    if (index <= 0)
        sh().beep();
    else
        selectTitle(index - 1);
}

void frmNotes::onNext() {
    const int last = cmbNoteTitles->count() - 1;
    if (last >= 0 && cmbNoteTitles->listIndex() < last) {
        const int index = currentTitleIndex();
        if (index + 1 <= last) {
            selectTitle(index + 1);
            return;
        }
    }
    sh().beep();
}

// ---- commands -------------------------------------------------------------------------

void frmNotes::onNew() {
    sh().setStatusText(QString());
    m_iEditorState = EditorState::New;
    setTitleQuietly(QString());
    txtNotes->setText(QString());
    cmbNoteTitles->setFocus();
    setState(EditorState::New);
    btnPrint->setEnabled(true);
}

void frmNotes::onEdit() {
    sh().setStatusText(QString());
    m_iEditorState = EditorState::Edit;
    txtNotes->setFocus();
    setState(EditorState::Edit);
}

void frmNotes::onCancel() {
    sh().beep();
    setTitleQuietly(m_sSavedTitle);
    txtNotes->setText(m_sSavedText);
    SetNotesIdleState();
    sh().setStatusText(QStringLiteral("Note changes cancelled"));
}

void frmNotes::onPrint() {
    try {
        PrintNotes(txtName->text(), cmbNoteTitles->text(), txtNotes->text());
    } catch (const std::exception& e) {
        ShowErrorBox(e);
    }
}

bool frmNotes::SavePersonNote() {
    sh().setStatusText(QString());
    sh().setBusy(true);
    const QString title = cmbNoteTitles->text();
    const QString text = txtNotes->text();
    if (title.trimmed().isEmpty()) {
        sh().setBusy(false);
        stopBox(QStringLiteral("Notes Title cannot be spaces!"));
        cmbNoteTitles->setFocus();
        return false;
    }
    if (text.trimmed().isEmpty()) {
        sh().setBusy(false);
        stopBox(QStringLiteral("Notes cannot be spaces!"));
        txtNotes->setFocus();
        return false;
    }
    const QString stored = title.trimmed();
    try {
        if (m_iEditorState == EditorState::New) {
            AddPersonNote(m_kind, txtName->text(), title, text);
            cmbNoteTitles->addItem(stored);
        } else if (m_iEditorState == EditorState::Edit) {
            if (sameIgnoringCase(title, m_sSavedTitle) && sameIgnoringCase(text, m_sSavedText)) {
                sh().beep();
                sh().setStatusText(QStringLiteral("No changes to save"));
                sh().setBusy(false);
                return false;
            }
            if (!RewritePersonNote(m_kind, txtName->text(), m_sSavedTitle, title, text)) {
                sh().setBusy(false);
                stopBox(noMatchOnEditText());
                return false;
            }
            if (!sameIgnoringCase(stored, m_sSavedTitle)) {
                const int old = findEntry(*cmbNoteTitles, m_sSavedTitle);
                m_bSuppressPick = true;
                if (old >= 0)
                    cmbNoteTitles->removeItem(old);
                cmbNoteTitles->addItem(stored);
                m_bSuppressPick = false;
            }
        } else {
            sh().setBusy(false);
            return false;
        }
    } catch (const std::exception& e) {
        ShowErrorBox(e);
        sh().setBusy(false);
        return false;
    }
    // The box, the list and the saved title hold the title as it was stored, so a later
    // edit or delete seeks the row by its own key.
    setTitleQuietly(stored);
    m_sSavedTitle = stored;
    m_sSavedText = txtNotes->text();
    sh().beep();
    sh().setStatusText(QStringLiteral("Notes changes saved"));
    SetNotesIdleState();
    sh().setBusy(false);
    return true;
}

void frmNotes::DeletePersonNote() {
    try {
        if (!::DeletePersonNote(m_kind, txtName->text(), m_sSavedTitle)) {
            stopBox(noMatchOnEditText());
            return;
        }
    } catch (const std::exception& e) {
        ShowErrorBox(e);
        return;
    }
    const QString kept = cmbNoteTitles->text();
    m_bSuppressPick = true;
    const int index = findEntry(*cmbNoteTitles, kept);
    if (index >= 0) {
        cmbNoteTitles->setListIndex(index);
        cmbNoteTitles->removeItem(index);
    }
    cmbNoteTitles->setText(QString());
    txtNotes->setText(QString());
    m_bSuppressPick = false;
    // The deleted note is nothing Cancel can put back.
    m_sSavedTitle.clear();
    m_sSavedText.clear();
    btnEdit->setEnabled(false);
    btnDelete->setEnabled(false);
    btnPrint->setEnabled(false);
    sh().beep();
    sh().setStatusText(QStringLiteral("Notes deleted"));
}

bool frmNotes::ConfirmSavePersonNote() {
    const QString title = cmbNoteTitles->text();
    const QString text = txtNotes->text();
    const bool ask =
        (m_iEditorState == EditorState::New && !title.isEmpty() && !text.isEmpty()) ||
        (m_iEditorState == EditorState::Edit &&
         (!sameIgnoringCase(title, m_sSavedTitle) || !sameIgnoringCase(text, m_sSavedText)));
    return AskSaveBeforeClose(ask, QStringLiteral("Do you want to save changes?"), [this] {
        sh().setStatusText(QString());
        return SavePersonNote(); // a refused or failed save keeps the note on screen
    });
}

void frmNotes::queryUnload(int& cancel, int) {
    if (!ConfirmSavePersonNote())
        cancel = 1;
}

void frmNotes::formUnload(int&) {
    MarkWindowClosed(m_iWindowIndex);
}

void frmNotes::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1) {
        sh().help(m_helpTopic);
        return;
    }
    ui::ModalDialog::keyPressEvent(e);
}
