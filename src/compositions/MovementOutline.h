#pragma once
// A work's movements as the composition windows edit them: an indented outline of movement
// lines and, beside it, the movements as loaded or last saved, each knowing the line number
// its line has now. That number is what the save carries into the recorded movement times,
// so every operation that adds or removes lines keeps it up to date.
//
// Window-free: the windows put the answered box texts into their three movement boxes (with
// their filling flag set) and beep where an operation answers false.

#include <QList>
#include <QString>
#include <cstdint>

#include "platform/ui/OutlineModel.h"

// Which of the two composition windows the outline belongs to; where they differ, the tabbed
// window is the one that edits movements only while movement editing is on.
enum class WorkWindowKind { Tabbed, Single };

struct SavedMovement {
    int16_t Sequence = 0; // its place 1..n as loaded, which is its stored Sequence
    int16_t Level = 0;
    QString Designator;
    QString Title1;
    QString Title2;
    int16_t NewSequence = 0; // the line number its line has now; 0 once deleted
};

// The three texts of the movement boxes.
struct MovementParts {
    QString Designator;
    QString Title1;
    QString Title2;
    bool isBlank() const { return Designator.isEmpty() && Title1.isEmpty() && Title2.isEmpty(); }
};

// Designator, two blanks, Title1, and " \ " Title2 when Title2 is not empty; untrimmed.
QString FormatMovementLine(const QString& designator, const QString& title1, const QString& title2);
// The parts of one line's own text: the designator ends at the first two blanks in a row, the
// first title at the first backslash after them; each part trimmed of blanks.
MovementParts ParseMovementText(const QString& lineText);
// Blanks removed from both ends (other white space is kept, as the stored texts keep it).
QString TrimBlanks(const QString& text);

class MovementOutline {
public:
    explicit MovementOutline(WorkWindowKind kind);

    WorkWindowKind kind() const { return m_kind; }

    ui::OutlineModel outMovements;          // the line number of row i is i + 1
    QList<SavedMovement> m_aSavedMovements; // in Sequence order
    SavedMovement m_tParsedMovement;        // the last parse
    int16_t m_iSavedMovementCount() const { return int16_t(m_aSavedMovements.size()); }

    // Parses line index into m_tParsedMovement. Past the end or on an empty line the three texts
    // are "" and Level stays as it was.
    void ParseMovementLine(int index);
    bool IsBlankLine(int index) const;

    // Fills the outline and the saved list from the Movements rows of the work, from Sequence 1
    // on while the key matches (letter case ignored); one "" line when none is loaded. With
    // loadRows false (a new work) only that line is left. Answers the box texts: line 0's
    // parts in the single window, empty texts in the tabbed one. An engine error beeps and
    // shows the standard box; the lines read so far stay.
    MovementParts LoadMovements(const QString& composer, const QString& title,
                                bool loadRows = true);
    // Rebuilds the outline from the saved list and resets every NewSequence; answers line 0's
    // parts for the boxes.
    MovementParts RestoreMovementOutline();
    // The selected line rewritten from the three boxes.
    void UpdateMovementLine(const QString& designator, const QString& title1,
                            const QString& title2);
    // The box texts for the selected line: its parts, or empty texts for a blank line or none.
    MovementParts SelectedParts();

    // Each answers the box texts afterwards.
    MovementParts Next();
    MovementParts Insert();
    MovementParts Delete();
    // False: refused (the caller beeps), nothing changed.
    [[nodiscard]] bool Left();
    [[nodiscard]] bool Right();
    // The user collapsed a line: it and every line under it are expanded again.
    void Collapsed(int index);

    // True when the non-blank lines differ from the saved list (every entry, deleted ones
    // included) in number, level or text; letter case ignored.
    bool MovementsChanged() const;

private:
    // Appends or inserts a line, expanded so the outline stays fully open.
    int addLine(const QString& text, int level, int index = -1);
    void addEmptyLineIfNone();

    WorkWindowKind m_kind;
};
