#pragma once
// The recording sheet: one recording on paper as a window shows it, unsaved changes
// included. A centred heading, the header fields in two lines of columns, the artists, the
// selections outline and the note titles, with page checks before every row, headings
// repeated on each new page and "Page n" at the foot of every page of a longer sheet.

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/Printer.h"
#include "recordings/RecordingArtistRows.h"
#include "recordings/RecordingHeader.h"
#include "recordings/SelectionsOutline.h"

// What the sheet prints, as the window's boxes hold it: the header texts (rating, owned
// and reissue boxes as their words; time and amount as the masked boxes read), the artist
// rows as the grid shows them (the role in its short form), the outline rows with their
// indent (1 at the top) and the note titles in list order.
struct RecordingSheet {
    RecordingHeader header;
    QList<ArtistRowFields> artists;
    QList<OutlineRow> selections;
    QStringList noteTitles;
};

// The same from the catalogue, for a recording by its stored key: what a window shows right
// after loading it.
RecordingSheet LoadRecordingSheet(const QString& label, const QString& id);

// The time and amount as the sheet prints them: nothing for an empty box, for either empty
// mask and for a zero value; otherwise the leading zeros go (the one before the separator
// stays) and a value of five (time) or four (amount) characters gets one blank in front,
// so the separators line up under each other.
QString SheetTimeText(const QString& timeBox);
QString SheetAmountText(const QString& amountBox);

// Prints the sheet as one document and puts the printer's font name and size back.
void PrintRecordingSheet(platform::Printer& p, const RecordingSheet& sheet);

// The Print button's printout under the busy pointer. When the printer fails part way the
// unfinished document is dropped (a half-written PDF with it), the printer's font is put
// back, and a beep and the standard error box say why; false then.
bool PrintRecording(platform::Printer& p, const RecordingSheet& sheet);
