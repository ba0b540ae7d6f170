#pragma once
// A combo box with the events of the catalogue's windows: an editable drop-down (a text
// part over a list) or a drop-down list (a pick from the list only), sorted or not.
//
// The text part raises keyDown/keyPress/keyUp exactly as a TextBox does (swallow with 0,
// replace with another character). change() is raised by typing and by setText, never by
// a pick; click() by a pick from the list (mouse or arrow keys) and by setListIndex, never
// by typing. listIndex() is -1 once the user types. Pastes and cuts go through paste() and
// cut() under the box's paste rule, as in TextBox. A sorted box keeps its entries in the
// catalogue's text order (vdb::compareText). Qt's completion and insertion are off.

#include <QComboBox>
#include <QString>
#include <cstdint>

#include "platform/ui/EditKeys.h"

namespace ui {

// The texts in catalogue text order (vdb::compareText), equal texts keeping their order; a
// list already in that order, as the name caches load, costs one pass.
QStringList InCatalogueOrder(QStringList texts);

class ComboLineEdit;

class ComboBox : public QComboBox, private detail::EditSurface {
    Q_OBJECT
public:
    enum Style { DropDownCombo, DropDownList };

    explicit ComboBox(QWidget* parent = nullptr, Style style = DropDownCombo, bool sorted = false);

    Style style() const { return m_style; }
    bool sorted() const { return m_sorted; }
    void setSorted(bool sorted); // sorts the entries already there

    // Entries. addItem answers the index the entry went to (its sorted place, or the end;
    // index -1 means the end of an unsorted box).
    int addItem(const QString& text, int index = -1);
    // Appends many entries at once, into their sorted places in a sorted box: an empty box
    // takes a list already in catalogue order in one pass, without a search per entry.
    void addItems(const QStringList& texts);
    void removeItem(int index);
    void clear(); // the entries and the text part
    int count() const { return QComboBox::count(); }
    QString itemText(int index) const; // "" beyond the entries
    std::int32_t itemData(int index) const;
    void setItemData(int index, std::int32_t data);

    int listIndex() const; // -1: no entry chosen (the user typed)
    // Chooses an entry and raises click; -1 chooses none (and empties the text), silently.
    void setListIndex(int index);

    QString text() const;
    void setText(const QString& text); // raises change; chooses an equal entry when listed
    int selStart() const;
    void setSelStart(int start);
    int selLength() const;
    void setSelLength(int length);
    QString selText() const;
    void setSelText(const QString& text);

    int maxLength() const { return m_maxLength; } // typed characters only; 0: no limit
    void setMaxLength(int length) { m_maxLength = length; }
    bool locked() const { return m_locked; }
    void setLocked(bool locked) { m_locked = locked; }

    void dropDown(); // opens the list
    void cut();
    void copy() const;
    bool paste();
    // A fixed list's box kept at least as wide as its longest entry shows in it, arrow and
    // frame beside; called after the list is filled.
    void fitWidthToEntries();
    bool pasteText(const QString& text);
    void setPasteRule(PasteRule rule) { m_pasteRule = std::move(rule); }

signals:
    void keyDown(int& keyCode, int shift);
    void keyPress(int& keyAscii);
    void keyUp(int& keyCode, int shift);
    void change();
    void click();
    void dblClick();
    void gotFocus();
    void lostFocus();

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    friend class ComboLineEdit;
    void handleKeyPress(QKeyEvent* e);
    void handleKeyRelease(QKeyEvent* e);
    void handleCommit(const QString& text);
    bool typeCharacter(int keyAscii);
    void replaceSelection(const QString& text);
    void onEditTextChanged();
    void onActivated(int index);
    void chooseQuietly(int index); // the list's current entry without any event
    int sortedPlace(const QString& text) const;
    int firstEqualEntry(const QString& text) const; // -1 when none is equal

    QString editText() const override { return text(); }
    int editTextLength() const override { return int(text().size()); }
    int editSelStart() const override { return selStart(); }
    int editSelLength() const override { return selLength(); }
    void editSelect(int start, int length) override;
    void editReplace(const QString& text) override { replaceSelection(text); }
    void editCopy() const override { copy(); }
    void editCut() override { cut(); }
    void editPaste() override { paste(); }
    bool editMultiLine() const override { return false; }
    bool editLocked() const override { return m_locked; }
    int editMaxLength() const override { return m_maxLength; }

    Style m_style;
    bool m_sorted;
    bool m_locked = false;
    int m_maxLength = 0;
    PasteRule m_pasteRule;
    int m_ownEdit = 0;    // text changes made by this class itself
    int m_lastIndex = -1; // the list's current entry as last seen
    bool m_inBaseKey = false;
    QKeyEvent* m_routed = nullptr;
    ComboLineEdit* m_edit = nullptr;
};

} // namespace ui
