#pragma once
// A list box, sorted (catalogue text order) or not, single-select or simple multi-select
// (each click or the space bar toggles one entry; arrows move the current entry without
// selecting). click() follows every change of the current entry or of the selection made
// by mouse or keyboard, and setListIndex.

#include <QListWidget>
#include <QString>
#include <cstdint>

namespace ui {

class ListBox : public QListWidget {
    Q_OBJECT
public:
    enum Selection { Single, MultiSimple };

    explicit ListBox(QWidget* parent = nullptr, bool sorted = false, Selection selection = Single);

    bool sorted() const { return m_sorted; }
    Selection selectionStyle() const { return m_selection; }

    int addItem(const QString& text, int index = -1); // answers where it went
    // Appends many entries at once; see ComboBox::addItems.
    void addItems(const QStringList& texts);
    void removeItem(int index);
    void clear();
    int count() const { return QListWidget::count(); }
    QString itemText(int index) const; // "" beyond the entries
    std::int32_t itemData(int index) const;
    void setItemData(int index, std::int32_t data);

    int listIndex() const;        // the current entry, -1 when none
    void setListIndex(int index); // raises click
    QString text() const;         // the current entry's text
    bool selected(int index) const;
    void setSelected(int index, bool on);
    int selCount() const;

signals:
    void click();
    void dblClick();
    void keyDown(int& keyCode, int shift);
    void keyPress(int& keyAscii);
    void mouseUp(int button, int shift, int x, int y);
    void gotFocus();
    void lostFocus();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    struct Snapshot {
        int current;
        QList<int> rows;
    };
    Snapshot snapshot() const;
    void clickIfChanged(const Snapshot& before);

    bool m_sorted;
    Selection m_selection;
};

} // namespace ui
