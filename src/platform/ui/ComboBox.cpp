#include "platform/ui/ComboBox.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWheelEvent>
#include <algorithm>

#include "platform/db/Value.h"
#include "platform/ui/EditKeys.h"

namespace ui {

// The text part: every key, composed character and mouse paste goes through the box's
// own rules; Qt's context menu, drag and drop and selection paste stay out.
class ComboLineEdit : public QLineEdit {
public:
    explicit ComboLineEdit(ComboBox* box) : QLineEdit(box), m_box(box) {
        setContextMenuPolicy(Qt::NoContextMenu);
        setDragEnabled(false);
        setAcceptDrops(false);
        detail::hideSelectionOutOfFocus(*this);
    }
    void baseKeyPress(QKeyEvent* e) { QLineEdit::keyPressEvent(e); }

protected:
    bool event(QEvent* e) override {
        return detail::judgeShortcutOverride(e) || QLineEdit::event(e);
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (m_box->m_inBaseKey) {
            QLineEdit::keyPressEvent(e);
            return;
        }
        m_box->handleKeyPress(e);
        if (!e->isAccepted())
            m_box->m_routed = e; // propagates to the box next: it must not run twice
    }
    void keyReleaseEvent(QKeyEvent* e) override { m_box->handleKeyRelease(e); }
    void inputMethodEvent(QInputMethodEvent* e) override {
        m_box->handleCommit(e->commitString());
        e->accept();
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::MiddleButton)
            return e->accept();
        QLineEdit::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::MiddleButton)
            return e->accept();
        QLineEdit::mouseReleaseEvent(e);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        QLineEdit::mouseDoubleClickEvent(e);
        if (e->button() == Qt::LeftButton)
            emit m_box->dblClick();
    }
    void contextMenuEvent(QContextMenuEvent* e) override { e->accept(); }

private:
    ComboBox* m_box;
};

namespace {

struct Quiet {
    explicit Quiet(int& n) : m_n(n) { ++m_n; }
    ~Quiet() { --m_n; }
    int& m_n;
};

} // namespace

ComboBox::ComboBox(QWidget* parent, Style style, bool sorted)
    : QComboBox(parent), m_style(style), m_sorted(sorted) {
    setInsertPolicy(QComboBox::NoInsert);
    setContextMenuPolicy(Qt::NoContextMenu);
    setMaxVisibleItems(10);
    if (style == DropDownCombo) {
        setEditable(true);
        m_edit = new ComboLineEdit(this);
        setLineEdit(m_edit);
        setCompleter(nullptr);
        setInsertPolicy(QComboBox::NoInsert);
        // Leaving the box must not choose a list entry that matches the typed text.
        QObject::disconnect(m_edit, SIGNAL(editingFinished()), this, nullptr);
        QObject::disconnect(m_edit, SIGNAL(returnPressed()), this, nullptr);
        connect(m_edit, &QLineEdit::textChanged, this, [this] { onEditTextChanged(); });
    }
    connect(this, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
        const bool byUser = m_ownEdit == 0 && index != m_lastIndex;
        m_lastIndex = index;
        if (byUser && index >= 0)
            emit click();
    });
    view()->installEventFilter(this);
    QComboBox::setCurrentIndex(-1);
    m_lastIndex = -1;
}

// With the list open, typing still goes to the text part through the key events; the
// list keeps the keys that move in it, pick (Enter) or close it (Esc).
bool ComboBox::eventFilter(QObject* watched, QEvent* e) {
    if (m_edit && watched == view() && e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        switch (ke->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_F4:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            break;
        default:
            if (ke->modifiers() & Qt::AltModifier)
                break;
            handleKeyPress(ke);
            return true;
        }
    }
    return QComboBox::eventFilter(watched, e);
}

void ComboBox::wheelEvent(QWheelEvent* e) {
    e->ignore(); // the wheel scrolls the window, it never chooses another entry
}

int ComboBox::sortedPlace(const QString& text) const {
    int lo = 0, hi = QComboBox::count();
    while (lo < hi) { // the first entry that sorts after text
        const int mid = (lo + hi) / 2;
        if (vdb::compareText(QComboBox::itemText(mid), text) <= 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

int ComboBox::firstEqualEntry(const QString& text) const {
    const int n = QComboBox::count();
    if (m_sorted) {
        // Equal entries stand together in a sorted box: the first entry not before the text
        // is the first equal one, if any is. A box of thousands of titles is bisected, not
        // compared entry by entry each time a title is shown.
        int lo = 0, hi = n;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (vdb::compareText(QComboBox::itemText(mid), text) < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo < n && vdb::textEquals(QComboBox::itemText(lo), text) ? lo : -1;
    }
    for (int i = 0; i < n; ++i)
        if (vdb::textEquals(QComboBox::itemText(i), text))
            return i;
    return -1;
}

void ComboBox::chooseQuietly(int index) {
    Quiet q(m_ownEdit);
    QComboBox::setCurrentIndex(index);
    m_lastIndex = QComboBox::currentIndex();
}

QStringList InCatalogueOrder(QStringList texts) {
    auto before = [](const QString& a, const QString& b) { return vdb::compareText(a, b) < 0; };
    if (!std::is_sorted(texts.begin(), texts.end(), before))
        std::stable_sort(texts.begin(), texts.end(), before);
    return texts;
}

void ComboBox::addItems(const QStringList& texts) {
    if (texts.isEmpty())
        return;
    if (QComboBox::count() > 0) {
        for (const QString& t : texts)
            addItem(t);
        return;
    }
    Quiet q(m_ownEdit);
    const QString shown = this->text();
    QComboBox::addItems(m_sorted ? InCatalogueOrder(texts) : texts);
    // As with addItem: an addition never chooses an entry.
    if (QComboBox::currentIndex() != -1) {
        QComboBox::setCurrentIndex(-1);
        if (m_edit && m_edit->text() != shown)
            m_edit->setText(shown);
    }
    m_lastIndex = QComboBox::currentIndex();
}

int ComboBox::addItem(const QString& text, int index) {
    Quiet q(m_ownEdit);
    const int before = QComboBox::currentIndex();
    const QString shown = this->text();
    int at = m_sorted ? sortedPlace(text) : index;
    if (at < 0 || at > QComboBox::count())
        at = QComboBox::count();
    QComboBox::insertItem(at, text);
    setItemData(at, 0);
    // Qt makes the first entry of an empty box current; here an addition never chooses.
    const int expected = before < 0 ? -1 : (at <= before ? before + 1 : before);
    if (QComboBox::currentIndex() != expected) {
        QComboBox::setCurrentIndex(expected);
        if (m_edit && m_edit->text() != shown)
            m_edit->setText(shown);
    }
    m_lastIndex = QComboBox::currentIndex();
    return at;
}

void ComboBox::removeItem(int index) {
    if (index < 0 || index >= QComboBox::count())
        return;
    Quiet q(m_ownEdit);
    const int before = QComboBox::currentIndex();
    const QString shown = text();
    QComboBox::removeItem(index);
    int expected = before;
    if (before == index)
        expected = -1;
    else if (before > index)
        expected = before - 1;
    if (QComboBox::currentIndex() != expected)
        QComboBox::setCurrentIndex(expected);
    if (m_edit && m_edit->text() != shown)
        m_edit->setText(shown); // the text part keeps what it showed
    m_lastIndex = QComboBox::currentIndex();
}

// Clearing empties the list and the text part alike; no event is raised.
void ComboBox::clear() {
    Quiet q(m_ownEdit);
    QComboBox::clear();
    QComboBox::setCurrentIndex(-1);
    if (m_edit)
        m_edit->clear();
    m_lastIndex = -1;
}

void ComboBox::setSorted(bool sorted) {
    if (m_sorted == sorted)
        return;
    m_sorted = sorted;
    if (!sorted)
        return;
    Quiet q(m_ownEdit);
    QList<std::pair<QString, std::int32_t>> items;
    for (int i = 0; i < QComboBox::count(); ++i)
        items.append({QComboBox::itemText(i), itemData(i)});
    const QString current = QComboBox::currentIndex() >= 0 ? text() : QString();
    const int was = QComboBox::currentIndex();
    const QString shown = text();
    QComboBox::clear();
    for (const auto& [t, d] : items)
        setItemData(addItem(t), d);
    int now = -1;
    if (was >= 0)
        now = QComboBox::findText(current, Qt::MatchExactly);
    QComboBox::setCurrentIndex(now);
    if (m_edit && m_edit->text() != shown)
        m_edit->setText(shown);
    m_lastIndex = QComboBox::currentIndex();
}

QString ComboBox::itemText(int index) const {
    if (index < 0 || index >= QComboBox::count())
        return QString();
    return QComboBox::itemText(index);
}

std::int32_t ComboBox::itemData(int index) const {
    if (index < 0 || index >= QComboBox::count())
        return 0;
    return std::int32_t(QComboBox::itemData(index, Qt::UserRole).toInt());
}

void ComboBox::setItemData(int index, std::int32_t data) {
    if (index >= 0 && index < QComboBox::count())
        QComboBox::setItemData(index, int(data), Qt::UserRole);
}

int ComboBox::listIndex() const {
    return QComboBox::currentIndex();
}

void ComboBox::setListIndex(int index) {
    if (index < -1 || index >= QComboBox::count())
        return;
    chooseQuietly(index);
    if (m_edit && index >= 0)
        m_edit->setCursorPosition(0);
    if (index >= 0)
        emit click();
}

QString ComboBox::text() const {
    return m_edit ? m_edit->text() : currentText();
}

void ComboBox::setText(const QString& text) {
    const int match = firstEqualEntry(text);
    if (!m_edit) { // a drop-down list shows only its entries
        if (match != QComboBox::currentIndex())
            setListIndex(match);
        return;
    }
    {
        Quiet q(m_ownEdit);
        QComboBox::setCurrentIndex(match);
        m_lastIndex = match;
        // The text part is laid out again only for a text it does not show already (most
        // often the chosen entry put it there, or the box is shown again on one name).
        if (m_edit->text() != text)
            m_edit->setText(text);
        m_edit->setCursorPosition(0);
    }
    emit change();
}

int ComboBox::selStart() const {
    if (!m_edit)
        return 0;
    return m_edit->hasSelectedText() ? m_edit->selectionStart() : m_edit->cursorPosition();
}

int ComboBox::selLength() const {
    return m_edit && m_edit->hasSelectedText() ? int(m_edit->selectedText().size()) : 0;
}

void ComboBox::setSelStart(int start) {
    if (m_edit)
        m_edit->setCursorPosition(std::clamp(start, 0, int(m_edit->text().size())));
}

void ComboBox::setSelLength(int length) {
    if (!m_edit)
        return;
    const int start = selStart();
    const int len = std::clamp(length, 0, int(m_edit->text().size()) - start);
    if (len == 0)
        m_edit->setCursorPosition(start);
    else
        m_edit->setSelection(start, len);
}

QString ComboBox::selText() const {
    return m_edit ? m_edit->selectedText() : QString();
}

void ComboBox::replaceSelection(const QString& text) {
    if (!m_edit)
        return;
    const QString before = m_edit->text();
    {
        Quiet q(m_ownEdit);
        m_edit->insert(text); // replaces the selection, caret after it
    }
    if (m_edit->text() != before) {
        if (QComboBox::currentIndex() != -1) {
            // Typing leaves the list: no entry is chosen, the text and caret stay.
            Quiet q(m_ownEdit);
            const QString t = m_edit->text();
            const int caret = m_edit->cursorPosition();
            {
                QSignalBlocker block(m_edit);
                QComboBox::setCurrentIndex(-1);
                m_edit->setText(t);
                m_edit->setCursorPosition(caret);
            }
            m_lastIndex = -1;
        }
        emit change();
    }
}

void ComboBox::setSelText(const QString& text) {
    replaceSelection(detail::fitToLine(text, false));
}

void ComboBox::onEditTextChanged() {
    if (m_ownEdit > 0)
        return;
    if (QComboBox::currentIndex() != m_lastIndex)
        return; // a pick from the list sets the text: that is a click, not a change
    // Any other change of the text part counts as typing.
    if (QComboBox::currentIndex() != -1) {
        Quiet q(m_ownEdit);
        const QString t = m_edit->text();
        QSignalBlocker block(m_edit);
        QComboBox::setCurrentIndex(-1);
        m_edit->setText(t);
        m_lastIndex = -1;
    }
    emit change();
}

void ComboBox::dropDown() {
    showPopup();
}

void ComboBox::copy() const {
    QApplication::clipboard()->setText(selText());
}

void ComboBox::cut() {
    copy();
    if (selLength() > 0 && detail::pasteAccepted(*this, QString(), m_pasteRule))
        replaceSelection(QString());
}

void ComboBox::fitWidthToEntries() {
    const QFontMetrics fm(m_edit && lineEdit() ? lineEdit()->font() : font());
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, fm.horizontalAdvance(itemText(i)));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QSize box = QWidget::style()->sizeFromContents(QStyle::CT_ComboBox, &option,
                                                         QSize(widest, fm.height()), this);
    // The edit box's own margins and a character's room, so the text never scrolls.
    int margins = fm.averageCharWidth();
    if (m_edit && lineEdit()) {
        const QMargins m = lineEdit()->textMargins();
        margins += m.left() + m.right() + 4;
    }
    setMinimumWidth(box.width() + margins);
}

bool ComboBox::paste() {
    return pasteText(QApplication::clipboard()->text());
}

bool ComboBox::pasteText(const QString& text) {
    if (!m_edit)
        return false; // a drop-down list takes only its own entries
    const QString fitted = detail::pastedText(text, false);
    if (!detail::pasteAccepted(*this, fitted, m_pasteRule))
        return false;
    replaceSelection(fitted);
    return true;
}

bool ComboBox::typeCharacter(int keyAscii) {
    if (!m_edit) {
        if (keyAscii == 13 || keyAscii == 27)
            return false;
        if (keyAscii >= 32) { // a drop-down list finds the entry the character begins
            const QString ch = QString(QChar(char16_t(keyAscii)));
            const int from = QComboBox::currentIndex();
            const int n = QComboBox::count();
            for (int k = 1; k <= n; ++k) {
                const int i = (from + k + n) % n;
                if (vdb::textStartsWith(QComboBox::itemText(i), ch)) {
                    if (i != from)
                        setListIndex(i);
                    break;
                }
            }
        }
        return true;
    }
    return detail::typeCharacter(*this, keyAscii);
}

void ComboBox::editSelect(int start, int length) {
    if (!m_edit)
        return;
    if (length <= 0)
        m_edit->setCursorPosition(start);
    else
        m_edit->setSelection(start, length);
}

void ComboBox::handleKeyPress(QKeyEvent* e) {
    const detail::KeyRoute route = detail::routeKey(
        e, [this](int& code, int shift) { emit keyDown(code, shift); },
        [this](int& ascii) { emit keyPress(ascii); },
        [this](int ascii) { return typeCharacter(ascii); });
    if (route == detail::KeyRoute::Done)
        return e->accept();
    if (route == detail::KeyRoute::Window)
        return e->ignore();
    const int key = e->key();
    const bool alt = e->modifiers() & Qt::AltModifier;
    if (key == Qt::Key_Delete) {
        if (m_edit)
            detail::deleteForward(*this);
        return e->accept();
    }
    if (m_edit && !alt &&
        (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home ||
         key == Qt::Key_End)) {
        m_inBaseKey = true;
        m_edit->baseKeyPress(e);
        m_inBaseKey = false;
        return;
    }
    if (detail::isMovementKey(key) || key == Qt::Key_F4) {
        // Stepping through the list chooses entries (click), as a pick does.
        m_inBaseKey = true;
        QComboBox::keyPressEvent(e);
        m_inBaseKey = false;
        e->accept();
        return;
    }
    e->ignore();
}

void ComboBox::handleKeyRelease(QKeyEvent* e) {
    detail::routeKeyRelease(e, [this](int& code, int shift) { emit keyUp(code, shift); });
}

void ComboBox::handleCommit(const QString& text) {
    detail::typeComposed(
        text, [this](int& ascii) { emit keyPress(ascii); },
        [this](int ascii) { typeCharacter(ascii); });
}

bool ComboBox::event(QEvent* e) {
    return detail::judgeShortcutOverride(e) || QComboBox::event(e);
}

void ComboBox::keyPressEvent(QKeyEvent* e) {
    if (m_routed == e) { // already judged by the text part
        m_routed = nullptr;
        return e->ignore();
    }
    m_routed = nullptr;
    handleKeyPress(e);
}

void ComboBox::keyReleaseEvent(QKeyEvent* e) {
    handleKeyRelease(e);
}

void ComboBox::focusInEvent(QFocusEvent* e) {
    QComboBox::focusInEvent(e);
    if (raisesFocusEvent(e->reason()))
        emit gotFocus();
}

void ComboBox::focusOutEvent(QFocusEvent* e) {
    QComboBox::focusOutEvent(e);
    if (raisesFocusEvent(e->reason()))
        emit lostFocus();
}

void ComboBox::contextMenuEvent(QContextMenuEvent* e) {
    e->accept();
}

void ComboBox::mouseDoubleClickEvent(QMouseEvent* e) {
    QComboBox::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton)
        emit dblClick();
}

} // namespace ui
