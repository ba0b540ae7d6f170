#include "platform/ui/Outline.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/ui/KeyCodes.h"

namespace ui {

namespace {
constexpr int kIndentBlanks = 4;
}

Outline::Outline(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::NoContextMenu);
    setDragEnabled(false);
    setAcceptDrops(false);
    setUniformItemSizes(true);
    connect(this, &QListWidget::currentRowChanged, this, [this](int line) {
        if (m_quiet == 0)
            userChoseLine(line);
    });
}

Outline::~Outline() {
    if (m_model)
        m_model->setObserver({});
}

void Outline::setModel(OutlineModel* model) {
    if (m_model)
        m_model->setObserver({});
    m_model = model;
    if (m_model)
        m_model->setObserver([this](const OutlineModel::Change& change) {
            if (change.kind == OutlineModel::Change::Highlight)
                showHighlight();
            else
                rebuild();
        });
    rebuild();
}

QString Outline::lineText(int row) const {
    const int level = m_model->indent(row);
    QString mark = QStringLiteral("  ");
    if (m_model->hasSubItems(row))
        mark = m_model->expanded(row) ? QStringLiteral("- ") : QStringLiteral("+ ");
    return QString(kIndentBlanks * (level - 1), QLatin1Char(' ')) + mark + m_model->text(row);
}

void Outline::rebuild() {
    ++m_quiet;
    QListWidget::clear();
    m_lineRows.clear();
    if (m_model) {
        for (int row = 0; row < m_model->count(); ++row) {
            if (!m_model->isVisible(row))
                continue;
            m_lineRows.push_back(row);
            addItem(lineText(row));
        }
    }
    --m_quiet;
    showHighlight();
}

void Outline::showHighlight() {
    ++m_quiet;
    const int line = lineOfRow(listIndex());
    setCurrentRow(line);
    if (line < 0)
        clearSelection();
    --m_quiet;
}

int Outline::rowOfLine(int line) const {
    return line >= 0 && line < m_lineRows.size() ? m_lineRows[line] : -1;
}

int Outline::lineOfRow(int row) const {
    return row < 0 ? -1 : int(m_lineRows.indexOf(row));
}

void Outline::setListIndex(int index) {
    if (!m_model)
        return;
    m_model->setListIndex(index);
    emit click();
}

void Outline::userChoseLine(int line) {
    const int row = rowOfLine(line);
    if (!m_model || row < 0)
        return;
    ++m_quiet;
    m_model->setListIndex(row);
    --m_quiet;
    emit click();
}

void Outline::toggle(int row) {
    if (!m_model || row < 0 || !m_model->hasSubItems(row))
        return;
    const bool wasExpanded = m_model->expanded(row);
    m_model->setExpanded(row, !wasExpanded);
    if (wasExpanded)
        emit collapse(row);
    else
        emit expand(row);
}

void Outline::keyPressEvent(QKeyEvent* e) {
    int code = keyCodeOf(e);
    if (code != 0) {
        emit keyDown(code, shiftState(e->modifiers()));
        if (code == 0)
            return;
    }
    int ascii = keyAsciiOf(e);
    if (ascii != 0) {
        emit keyPress(ascii);
        if (ascii == '+' || ascii == '-') {
            const int row = listIndex();
            if (row >= 0 && m_model->expanded(row) == (ascii == '-'))
                toggle(row);
        }
        return;
    }
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab || e->key() == Qt::Key_Escape ||
        e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->ignore();
        return;
    }
    QListWidget::keyPressEvent(e);
}

void Outline::keyReleaseEvent(QKeyEvent* e) {
    int code = keyCodeOf(e);
    if (code != 0 && !e->isAutoRepeat())
        emit keyUp(code, shiftState(e->modifiers()));
    QListWidget::keyReleaseEvent(e);
}

void Outline::mousePressEvent(QMouseEvent* e) {
    QListWidget::mousePressEvent(e);
    emit mouseDown(mouseButtons(e->buttons()), shiftState(e->modifiers()), int(e->position().x()),
                   int(e->position().y()));
}

void Outline::mouseReleaseEvent(QMouseEvent* e) {
    QListWidget::mouseReleaseEvent(e);
    emit mouseUp(mouseButtons(e->button()), shiftState(e->modifiers()), int(e->position().x()),
                 int(e->position().y()));
}

void Outline::mouseDoubleClickEvent(QMouseEvent* e) {
    QListWidget::mouseDoubleClickEvent(e);
    emit dblClick();
    const int line = row(itemAt(e->position().toPoint()));
    toggle(rowOfLine(line));
}

void Outline::focusInEvent(QFocusEvent* e) {
    QListWidget::focusInEvent(e);
    if (raisesFocusEvent(e->reason()))
        emit gotFocus();
}

void Outline::focusOutEvent(QFocusEvent* e) {
    QListWidget::focusOutEvent(e);
    if (raisesFocusEvent(e->reason()))
        emit lostFocus();
}

void Outline::contextMenuEvent(QContextMenuEvent* e) {
    e->ignore();
}

} // namespace ui
