#include "compositions/MovementOutline.h"

#include <algorithm>

#include "core/CatalogueTables.h"
#include "core/ErrorBox.h"
#include "platform/Shell.h"
#include "platform/db/Value.h"

QString TrimBlanks(const QString& text) {
    qsizetype from = 0, to = text.size();
    while (from < to && text.at(from) == u' ')
        ++from;
    while (to > from && text.at(to - 1) == u' ')
        --to;
    return text.mid(from, to - from);
}

QString FormatMovementLine(const QString& designator, const QString& title1,
                           const QString& title2) {
    QString line = designator + QStringLiteral("  ") + title1;
    if (!title2.isEmpty())
        line += QStringLiteral(" \\ ") + title2;
    return line;
}

MovementParts ParseMovementText(const QString& lineText) {
    MovementParts p;
    if (lineText.isEmpty())
        return p;
    const qsizetype run = lineText.indexOf(QStringLiteral("  "));
    if (run < 0) { // not a line this editor wrote: all of it is the designator
        p.Designator = TrimBlanks(lineText);
        return p;
    }
    p.Designator = TrimBlanks(lineText.left(run));
    // The backslash is looked for only after the two blanks, so one in the designator is text.
    const qsizetype slash = lineText.indexOf(u'\\', run + 2);
    if (slash < 0) {
        p.Title1 = TrimBlanks(lineText.mid(run + 2));
    } else {
        p.Title1 = TrimBlanks(lineText.mid(run + 2, slash - run - 2));
        p.Title2 = TrimBlanks(lineText.mid(slash + 1));
    }
    return p;
}

MovementOutline::MovementOutline(WorkWindowKind kind) : m_kind(kind) {
    outMovements.setPathSeparator(QStringLiteral("|"));
}

int MovementOutline::addLine(const QString& text, int level, int index) {
    const int at = outMovements.addItem(text, level, index);
    outMovements.expand(at);
    return at;
}

void MovementOutline::addEmptyLineIfNone() {
    if (outMovements.count() > 0)
        return;
    addLine(QString(), 1);
    m_tParsedMovement.Designator.clear();
    m_tParsedMovement.Title1.clear();
    m_tParsedMovement.Title2.clear();
}

void MovementOutline::ParseMovementLine(int index) {
    m_tParsedMovement.Sequence = int16_t(index + 1);
    // The line's own text comes from its row: a path cut at the separator would give another
    // line's text whenever a level skips one or a text holds the separator.
    const QString own = outMovements.text(index);
    const MovementParts p = ParseMovementText(own);
    m_tParsedMovement.Designator = p.Designator;
    m_tParsedMovement.Title1 = p.Title1;
    m_tParsedMovement.Title2 = p.Title2;
    if (index >= 0 && index < outMovements.count() && !own.isEmpty())
        m_tParsedMovement.Level = int16_t(outMovements.indent(index));
}

bool MovementOutline::IsBlankLine(int index) const {
    return ParseMovementText(outMovements.text(index)).isBlank();
}

MovementParts MovementOutline::SelectedParts() {
    const int sel = outMovements.listIndex();
    if (sel < 0)
        return {};
    ParseMovementLine(sel);
    return {m_tParsedMovement.Designator, m_tParsedMovement.Title1, m_tParsedMovement.Title2};
}

MovementParts MovementOutline::LoadMovements(const QString& composer, const QString& title,
                                             bool loadRows) {
    m_aSavedMovements.clear();
    try {
        // The outline control is redone once for the whole work, not once per line (and
        // before an error box, which leaves it on the lines read so far).
        ui::OutlineModel::Batch batch(outMovements);
        outMovements.clear();
        if (loadRows && !title.isEmpty()) {
            // The rows from Sequence 1 on, in key order, as a walk of the key from a seek on
            // (composer, title, 1) meets them; one statement of our own reads them as it goes
            // and leaves the shared handle where others put it. An empty table gives no row.
            vdb::Query rows = g_db.prepareQuery(
                QStringLiteral("SELECT Sequence, Level, Designator, Title1, Title2 FROM Movements "
                               "WHERE Composer = ? AND WorkTitle = ? AND Sequence >= 1 "
                               "ORDER BY Sequence"));
            rows.run({composer, title});
            // Without a row numbered 1 the work loads no movements.
            bool first = true;
            while (rows.next()) {
                if (first && rows.integer(0) != 1)
                    break;
                first = false;
                SavedMovement m;
                m.Level = int16_t(rows.integer(1));
                m.Designator = rows.text(2);
                m.Title1 = rows.text(3);
                m.Title2 = rows.text(4);
                addLine(FormatMovementLine(m.Designator, m.Title1, m.Title2), m.Level);
                m.Sequence = m.NewSequence = int16_t(m_aSavedMovements.size() + 1);
                m_aSavedMovements.append(m);
            }
        }
    } catch (const vdb::Error& e) {
        platform::shell().beep();
        ShowErrorBox(e);
    }
    addEmptyLineIfNone();
    outMovements.setListIndex(0);
    outMovements.setIndent(0, 1);
    if (m_kind == WorkWindowKind::Tabbed)
        return {};
    return SelectedParts();
}

MovementParts MovementOutline::RestoreMovementOutline() {
    ui::OutlineModel::Batch batch(outMovements);
    outMovements.clear();
    for (SavedMovement& m : m_aSavedMovements) {
        addLine(FormatMovementLine(m.Designator, m.Title1, m.Title2), m.Level);
        m.NewSequence = m.Sequence;
    }
    addEmptyLineIfNone();
    outMovements.setListIndex(0);
    outMovements.setIndent(0, 1);
    return SelectedParts();
}

void MovementOutline::UpdateMovementLine(const QString& designator, const QString& title1,
                                         const QString& title2) {
    const int sel = outMovements.listIndex();
    if (sel < 0)
        return;
    outMovements.setText(sel, FormatMovementLine(designator, title1, title2));
    if (sel > 0)
        outMovements.expand(sel - 1);
}

MovementParts MovementOutline::Next() {
    const int sel = outMovements.listIndex();
    const int last = outMovements.count() - 1;
    if (sel == last) { // the last line, or nothing selected in an empty outline
        const int level = sel >= 0 ? outMovements.indent(sel) : 1;
        outMovements.setListIndex(addLine(QString(), level));
        return {};
    }
    outMovements.setListIndex(sel + 1);
    return SelectedParts();
}

MovementParts MovementOutline::Insert() {
    int at = outMovements.listIndex();
    if (at < 0) // nothing selected: the new line goes to the end
        at = outMovements.count();
    const int level = at > 0 ? outMovements.indent(at - 1) : 1;
    addLine(QString(), level, at);
    const int number = at + 1;
    for (SavedMovement& m : m_aSavedMovements)
        if (m.NewSequence >= number)
            ++m.NewSequence;
    outMovements.setListIndex(at);
    return {};
}

MovementParts MovementOutline::Delete() {
    const int sel = outMovements.listIndex();
    if (sel < 0)
        return SelectedParts();
    const int d = sel + 1;
    const int e = outMovements.lastSubItem(sel) + 1;
    for (SavedMovement& m : m_aSavedMovements) {
        if (m.NewSequence >= d && m.NewSequence <= e)
            m.NewSequence = 0;
        else if (m.NewSequence > e)
            m.NewSequence = int16_t(m.NewSequence - (e - d + 1));
    }
    outMovements.removeItem(sel);
    addEmptyLineIfNone();
    outMovements.setListIndex(std::min(sel, outMovements.count() - 1));
    return SelectedParts();
}

bool MovementOutline::Left() {
    const int sel = outMovements.listIndex();
    if (sel < 0 || outMovements.indent(sel) <= 1)
        return false;
    // A line with sub-lines takes its whole group one level up, from the bottom, so no line
    // is ever more than one level deeper than the line above it.
    const int last = outMovements.lastSubItem(sel);
    for (int i = last; i >= sel; --i)
        outMovements.setIndent(i, outMovements.indent(i) - 1);
    if (last > sel)
        outMovements.expand(sel);
    return true;
}

bool MovementOutline::Right() {
    const int sel = outMovements.listIndex();
    if (sel < 1 || outMovements.indent(sel - 1) < outMovements.indent(sel))
        return false;
    outMovements.setIndent(sel, outMovements.indent(sel) + 1);
    if (outMovements.indent(sel - 1) < outMovements.indent(sel))
        outMovements.expand(sel - 1);
    return true;
}

void MovementOutline::Collapsed(int index) {
    outMovements.expand(index);
    const int last = outMovements.lastSubItem(index);
    for (int i = index + 1; i <= last; ++i)
        outMovements.expand(i);
}

bool MovementOutline::MovementsChanged() const {
    int k = 0;
    for (int i = 0; i < outMovements.count(); ++i) {
        const MovementParts p = ParseMovementText(outMovements.text(i));
        if (p.isBlank())
            continue;
        if (k >= m_aSavedMovements.size())
            return true;
        const SavedMovement& m = m_aSavedMovements.at(k++);
        if (m.Level != outMovements.indent(i) || !vdb::textEquals(p.Designator, m.Designator) ||
            !vdb::textEquals(p.Title1, m.Title1) || !vdb::textEquals(p.Title2, m.Title2))
            return true;
    }
    return k != m_aSavedMovements.size();
}
