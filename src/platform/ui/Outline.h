#pragma once
// The outline control: shows the rows of an OutlineModel (the control does not own it),
// each indented by its level, a row with sub-rows marked "+" when collapsed and "-" when
// expanded; only rows whose parents are all expanded are listed. It follows every change
// of the model, so the windows work on the model alone.
//
// The lines are a view over the model, not copies of it: a line's text is made when it is
// drawn, so a long outline costs one number per shown row, and unfolding one group touches
// only that group's lines, whatever the length of the outline.
//
// Events: click when the user makes a row the highlighted one (mouse or arrow keys);
// dblClick; collapse / expand (with the row's index) after the user folded or unfolded a
// row by a click on its "+" / "-" marker, a double-click on it or the "-" / "+" keys (a
// double-click that its handler used, by takeDoubleClick(), does not also fold the row); keyDown,
// keyPress and keyUp with the codes of the text boxes (a handler that sets the code to 0 swallows
// the key); mouseDown / mouseUp; gotFocus / lostFocus.

#include <QListView>
#include <QVector>
#include <vector>

#include "platform/ui/OutlineModel.h"

class QFontMetricsF;

namespace ui {

class OutlineLines;

class Outline : public QListView {
    Q_OBJECT
public:
    explicit Outline(QWidget* parent = nullptr);
    ~Outline() override;

    // The rows to show; nullptr shows none. The control becomes the model's observer.
    void setModel(OutlineModel* model);
    OutlineModel* model() const { return m_model; }

    int listIndex() const { return m_model ? m_model->listIndex() : -1; }
    void setListIndex(int index); // raises click
    int listCount() const { return m_model ? m_model->count() : 0; }

    // The lines shown: how many, the text of one as drawn, the current one (-1 none).
    int count() const { return int(m_lineRows.size()); }
    QString lineText(int line) const;
    int currentLine() const;
    // Makes a line current as the user's pick does (raises click).
    void setCurrentLine(int line);
    // Where a line is drawn, in the viewport's coordinates (empty for no such line).
    QRect lineRect(int line) const;

    // Where a line's "+" / "-" marker is drawn (empty when the line has none).
    QRect markerRect(int line) const;
    // Called by a dblClick handler that acted on the row (opened it): the row stays folded
    // as it was.
    void takeDoubleClick() { m_doubleClickTaken = true; }
    // The model row shown on a display line, and back (-1 when not shown).
    int rowOfLine(int line) const;
    int lineOfRow(int row) const;

signals:
    void click();
    void dblClick();
    void collapse(int index);
    void expand(int index);
    void keyDown(int& keyCode, int shift);
    void keyPress(int& keyAscii);
    void keyUp(int& keyCode, int shift);
    void mouseDown(int button, int shift, int x, int y);
    void mouseUp(int button, int shift, int x, int y);
    void gotFocus();
    void lostFocus();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    friend class OutlineLines;
    friend class OutlineItems;
    void rebuild();
    void follow(const OutlineModel::Change& change);
    QVector<int> visibleRows() const;
    // The rows first..last that show when the rows above first do not hide them.
    QVector<int> shownRowsIn(int first, int last) const;
    // The rows below row (its sub-rows) that show when row is expanded and shown.
    QVector<int> shownSubRows(int row) const;
    void showHighlight();
    QString textOfRow(int row) const;
    void redrawRows(std::initializer_list<int> rows);
    void toggle(int row);
    void userChoseLine(int line);
    // The first line whose row is at or after row.
    int firstLineFrom(int row) const;
    void insertLines(int line, const QVector<int>& rows);
    void removeLines(int first, int count);
    // The widest row's width, measuring every row when none is measured yet.
    int widest();
    // Keeps a measured m_widest up to date with rows first..last; true when it grew.
    bool measureRows(int first, int last);
    // The row's line in pixels (indent, marker and text): as drawn, or a pixel or two more where
    // the font kerns a pair of its letters closer.
    int rowWidth(int row, const QFontMetricsF& fm);
    qreal advance(char16_t c, const QFontMetricsF& fm);

    OutlineModel* m_model = nullptr;
    OutlineLines* m_lines = nullptr;
    QVector<int> m_lineRows; // display line -> model row, ascending
    int m_quiet = 0;
    bool m_doubleClickTaken = false;
    // The widest row's text in pixels, indent and marker included: the lines all take one line's
    // size, so its width is what the sideways scroll bar reaches. -1: not measured since the rows
    // were refilled or the font changed.
    int m_widest = -1;
    // The advances of the characters below U+0300 in the control's font (negative: not read
    // yet), emptied when the font changes.
    std::vector<float> m_advances;
};

} // namespace ui
