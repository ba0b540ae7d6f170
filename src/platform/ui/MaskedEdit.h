#pragma once
// A text box for times and amounts typed into a fixed pattern of digits.
//
// The mask is a pattern of positions: "#" takes one digit, "\" makes the character after it a
// literal (the time or decimal separator: "###\:##"), any other character is a literal too.
// The prompt character is "#": a digit position that holds no digit reads as "#" in text(), so
// an empty box under "###\:##" reads "###:##" (blankText()) and a half-typed one "01#:##".
// (Qt's own input masks use "#" for a digit-or-sign and have no settable prompt that shows in
// the text, so the pattern is kept here instead.)
//
// Mask and text may be set in either order:
// - setMask on an empty box shows the blank text; on a text that reads as the mask (as long as
//   the mask, a digit or "#" in each digit position, each literal in its place) keeps the
//   text; any other text stays as it is and the mask is not taken, so mask() answers "".
// - setText under a mask: "" shows the blank text; a text that reads as the mask is shown; any
//   other text (one too long for the mask, say 10000 minutes) is shown as it is and the mask
//   is dropped, so a value never disappears because its pattern is too small.
// - setMask("") keeps the text as it reads and lets the box take any text again, as a TextBox.
//
// Under a mask typing overwrites: a digit goes into the next digit position at or after the
// caret (a typed literal steps over its own place), the caret then skips the literals after
// it. Backspace, Delete, cut and Enter's setSelText("") turn the digits they cover back into
// "#"; the length never changes. A key the mask refuses (a non-digit, or a digit past the
// last position) changes nothing and raises validationError with the text as it would have
// read had the key not been typed (a selection cleared to "#") and the 0-based position the
// key was to go to (text().size() past the end); the window decides whether that beeps. A
// paste is typed character by character but taken whole or not at all: a paste that does not
// fit is refused with a beep, as any box refuses a paste, without validationError.
//
// All key events (keyDown, keyPress, change, focus, click) are TextBox's and come first: a
// handler that swallows or replaces a key does so before the mask sees it.
//
// setDisplayOnly(true) makes a box that the program fills and the user only reads (a total
// kept elsewhere): it still takes the focus and raises its key events, but no key, paste or
// cut changes it, and it has the grey background of the windows' display-only boxes.

#include <QString>
#include <QVector>

#include "platform/ui/TextBox.h"

namespace ui {

class MaskedEdit : public TextBox {
    Q_OBJECT
public:
    explicit MaskedEdit(QWidget* parent = nullptr);

    QString mask() const { return m_mask; }
    void setMask(const QString& mask);
    void setText(const QString& text) override;

    // The text of an empty box under the current mask; "" without a mask.
    QString blankText() const;
    // Whether the text reads as no value: "" or the blank text of the current mask.
    bool isBlank() const;
    // Whether text reads as mask (same length, digit or "#" in each digit position, each
    // literal in place); for owners that test a text before they set it.
    static bool fitsMask(const QString& mask, const QString& text);
    static QString blankTextOf(const QString& mask);

    bool isDisplayOnly() const { return m_displayOnly; }
    void setDisplayOnly(bool displayOnly);

    bool pasteText(const QString& text) override;

signals:
    // A key the mask refused: the text as it would have read without it, and the position
    // (0-based) it was to go to.
    void validationError(const QString& offeredText, int position);

protected:
    bool replaceSelection(const QString& text) override;

private:
    struct Slot {
        bool digit;
        QChar literal;
    };
    static QVector<Slot> parse(const QString& mask);
    static bool fits(const QVector<Slot>& pattern, const QString& text);
    static QString blankOf(const QVector<Slot>& pattern);
    void applyMask(const QString& mask, QVector<Slot> pattern);
    void showMasked(const QString& text, int caret);

    QString m_mask;
    QVector<Slot> m_slots; // empty: no mask
    bool m_pasting = false;
    bool m_displayOnly = false;
};

} // namespace ui
