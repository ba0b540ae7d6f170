#pragma once
// The composition sheet: a work as a composition window shows it, saved or not, printed as
// a centred heading, an information line and the scoring, movements and note titles, page
// after page with the heading repeated and "Page n" at the foot of a sheet of several pages.

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/Printer.h"

struct CompositionSheet {
    QString composer, title, subTitle, identifier;
    QString key, genre, yrStart, yrEnd, yrPublished;
    struct ScoreRow {
        QString instrument, role;
    };
    QList<ScoreRow> score; // the score grid's rows as shown
    struct Movement {
        QString text;
        int level = 1; // 1 the top
    };
    QList<Movement> movements; // the outline's items
    QStringList noteTitles;    // the Notes tab's list, in list order
};

// The title, then a blank and the quoted sub-title, then ", " and the identifier.
QString CompositionTitleLine(const CompositionSheet& s);
// Key, genre, years of composition and publication, each part led by its own separator
// (four blanks before every part but the key, also at the start of the line); "" for none.
QString CompositionInfoLine(const CompositionSheet& s);

// Prints the sheet as one document and ends it; the printer's font name and size are put
// back afterwards. A printer failure is thrown (the caller's guard drops the document).
void PrintCompositionSheet(platform::Printer& p, const CompositionSheet& s);
