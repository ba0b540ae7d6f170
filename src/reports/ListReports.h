#pragma once
// The nine list reports of the catalogue. Each prints one document on the printer (the
// installed one unless given), reads its rows one at a time and traps its own errors:
// a failure drops the document, puts the printer back as it was and shows the standard
// box.

#include <QString>
#include <cstdint>

#include "platform/Printer.h"
#include "platform/db/Value.h"

void PrintRecordingStats();
void PrintRecordingTitles();
void PrintRecordingTitlesFiltered(int16_t owned, int16_t notOwned, int16_t wanted);
void PrintAllRecordings();
void PrintRecordingsListFiltered(int16_t owned, int16_t notOwned, int16_t wanted);
void PrintRecordingsBySound();
void PrintRecordingsByPerformance();
void PrintArtistsList();
void PrintComposersList();

void PrintRecordingStats(platform::Printer& p);
void PrintRecordingTitles(platform::Printer& p);
void PrintRecordingTitlesFiltered(platform::Printer& p, int16_t owned, int16_t notOwned,
                                  int16_t wanted);
void PrintAllRecordings(platform::Printer& p);
void PrintRecordingsListFiltered(platform::Printer& p, int16_t owned, int16_t notOwned,
                                 int16_t wanted);
void PrintRecordingsBySound(platform::Printer& p);
void PrintRecordingsByPerformance(platform::Printer& p);
void PrintArtistsList(platform::Printer& p);
void PrintComposersList(platform::Printer& p);

// The texts some columns print, for the benchmarks that make them through plain SQL.
QString ReportAmountText(const vdb::Currency& amount); // "###,##0.00", system separators
QString ReportPriceText(const vdb::Currency& price);   // the list's price column; "" for 0
QString ReportPersonDate(int64_t month, int64_t day, int64_t year);
