#pragma once
// The shared pieces of every printout: choosing a font, starting a page, and the notes
// page. They print on platform::printer() unless given a printer.

#include <QString>
#include <functional>

#include "platform/Printer.h"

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

// The printer's font and page orientation as a printout found them, to put back.
struct PrinterLook {
    QString fontName;
    double fontSize = 0;
    bool bold = false;
    bool underline = false;
    platform::PrintOrientation orientation = platform::PrintOrientation::Portrait;

    static PrinterLook of(const platform::Printer& p);
    void restore(platform::Printer& p) const;
};

// Runs one printout. When it fails part way, the unfinished document is dropped (with
// the half-written PDF file, when printing to one) so that nothing half-printed reaches
// the next job, the printer gets back the font and orientation it had before, and the
// standard error box tells why (under the context line, when one is given). Answers true
// when the printout completed.
bool RunGuardedPrintout(platform::Printer& p, const std::function<void()>& printout,
                        const QString& errorContext = QString());
