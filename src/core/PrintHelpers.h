#pragma once
// The shared pieces of every printout: choosing a font, starting a page, and the notes
// page. They print on platform::printer() unless given a printer.

#include <QString>

namespace platform {
class Printer;
}
namespace ui {
class ComboBox;
class TextBox;
} // namespace ui

// Makes the font the printer's font when the printer has it (name compared without
// regard to case); false, with the font unchanged, when it has not.
bool SetPrinterFont(const QString& fontName);
bool SetPrinterFont(platform::Printer& p, const QString& fontName);

// Opens a page: one empty line, then the current font taken up afresh.
void StartPrinterPage();
void StartPrinterPage(platform::Printer& p);

// Prints one titled note as a document of its own: the heading and the title centred
// and bold on every page, the note word-wrapped beneath, "Page n" footers; puts the
// printer's font name and size back afterwards. A printer failure drops the unfinished
// document (so the next printout starts a document of its own) and is thrown on.
void PrintNotes(const QString& heading, const QString& noteTitle, const QString& notes);
void PrintNotes(platform::Printer& p, const QString& heading, const QString& noteTitle,
                const QString& notes);
// The note-title box's text and the notes box's text.
void PrintNotes(const QString& heading, const ui::ComboBox& cmbTitle, const ui::TextBox& txtNotes);

// The page rules of the notes page, for the printouts that share them.
double PageEndThreshold(double pageHeightTwips); // 0.89 above 13000 twips, else 0.85
int NotesLineWidth(double pageWidthTwips);       // characters per body line
