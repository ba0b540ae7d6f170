#pragma once
// The printout of the Views outline: the item and the path as a heading, then every row of
// the outline (folded or not) at a column of five characters per indent, page after page,
// each page ending in "Page n" and a page that starts inside a group reminding of the group.

#include <QString>

#include "platform/Printer.h"
#include "platform/ui/OutlineModel.h"

namespace views {

// Prints the rows as one document. The printer's font name and size are put back at the end,
// the size as a whole number. Printer failures are thrown; the caller drops the document.
void PrintOutline(platform::Printer& p, const QString& item, const QString& path,
                  const ui::OutlineModel& rows);

} // namespace views
