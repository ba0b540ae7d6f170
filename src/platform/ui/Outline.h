#pragma once
// The outline control: shows the rows of an OutlineModel (the control does not own it),
// each indented by its level, a row with sub-rows marked "+" when collapsed and "-" when
// expanded; only rows whose parents are all expanded are listed. It follows every change
// of the model, so the windows work on the model alone.
//
// Events: click when the user makes a row the highlighted one (mouse or arrow keys);
// dblClick; collapse / expand (with the row's index) after the user folded or unfolded a
// row by double-click on it or the "-" / "+" keys; keyDown, keyPress and keyUp with the
// codes of the text boxes (a handler that sets the code to 0 swallows the key);
// mouseDown / mouseUp; gotFocus / lostFocus.

#include <QListWidget>
#include <QVector>

#include "platform/ui/OutlineModel.h"

namespace ui {

class Outline : public QListWidget {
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

private:
    void rebuild();
    void follow(const OutlineModel::Change& change);
    QVector<int> visibleRows() const;
    void showHighlight();
    QString lineText(int row) const;
    void toggle(int row);
    void userChoseLine(int line);

    OutlineModel* m_model = nullptr;
    QVector<int> m_lineRows; // display line -> model row
    int m_quiet = 0;
};

} // namespace ui
