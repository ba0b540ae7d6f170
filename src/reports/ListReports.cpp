/*
 * Turns catalogue rows into printed reports: statistics, titles, recordings lists, recordings by
 * rating, artists and composers. A public function that takes a printer wraps its work in
 * RunGuardedPrintout, opens a query and runs a print routine over its rows. That routine fills a
 * ReportLayout, calls BeginReport, tests for the page end ahead of each row and closes with
 * EndReport; the statistics skip the page test and close with EndReportDocument. Running counts
 * live in the shared g_lPrintCount, which has to be zeroed before rows are read. The landscape
 * lists must turn the printer before BeginReport measures the page.
 */
#include "reports/ListReports.h"

#include <QStringList>
#include <array>
#include <memory>

#include "core/CatalogueTables.h"
#include "core/Conversions.h"
#include "core/PrintHelpers.h"
#include "core/SharedState.h"
#include "platform/Intl.h"
#include "platform/db/Collation.h"
#include "reports/ReportPages.h"

namespace {

// Where a report's rows come from, one at a time: a statement on a second connection, so
// the shared table handles stay where their last users left them.
class ReportRows {
public:
    // Virtual because callers own the rows through a pointer to this base; deleting them must also
    // release the connection held by QueryRows.
    virtual ~ReportRows() = default;
    // Moves to the next row and returns false when there are no more. It has to be called once
    // before the first field is read.
    virtual bool next() = 0;
    // Fields are numbered from 0 in the order of the SELECT list, here and in the readers below.
    virtual bool isNull(int field) const = 0;
    virtual QString text(int field) const = 0;
    virtual int64_t integer(int field) const = 0;
    virtual vdb::Currency currency(int field) const = 0;
};

// The statement is prepared and run in the constructor, so a query the engine refuses stops the
// report before BeginReport starts a page.
class QueryRows : public ReportRows {
public:
    QueryRows(const QString& sql, const QList<vdb::Value>& params)
        : m_db(g_db.secondConnection(vdb::OpenMode::ReadOnly)), m_q(m_db.prepareQuery(sql)) {
        m_q.run(params);
    }
    bool next() override { return m_q.next(); }
    bool isNull(int f) const override { return m_q.isNull(f); }
    QString text(int f) const override { return m_q.text(f); }
    int64_t integer(int f) const override { return m_q.integer(f); }
    // Amounts are stored as ten-thousandths.
    vdb::Currency currency(int f) const override {
        return vdb::Currency::fromUnits(m_q.integer(f));
    }

private:
    // Must stay declared ahead of m_q: members are built in this order and destroyed in reverse,
    // so the query is prepared on an open database and goes away before it.
    vdb::Database m_db; // released with the rows
    vdb::Query m_q;
};

// Goes into ORDER BY as it stands. Label comes first, which lets printList treat equal
// neighbouring labels as one group.
const QString kRecordingKey = QStringLiteral("Label, ID"); // the PrimaryKey's fields

// The quotes are needed for names such as Owned? and Reissue?, whose question mark SQL would
// otherwise read as a parameter.
QString quotedList(const QStringList& fields) {
    QStringList q;
    for (const QString& f : fields)
        q.append(QLatin1Char('"') + f + QLatin1Char('"'));
    return q.join(QStringLiteral(", "));
}

// A whole table in its PrimaryKey order. The key fields sort with the catalogue's collation,
// as the table's own index does; one statement reads the rows as they lie, where a cursor
// on the index would copy each batch of rows before handing it out.
std::unique_ptr<ReportRows> tableRows(const QString& table, const QStringList& fields,
                                      const QString& primaryKey) {
    return std::make_unique<QueryRows>(QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY %3")
                                           .arg(quotedList(fields), table, primaryKey),
                                       QList<vdb::Value>{});
}

// The owned condition of the filtered reports: one bound code per checked box, Y, N, W.
std::unique_ptr<ReportRows> ownedRows(const QStringList& fields, int16_t owned, int16_t notOwned,
                                      int16_t wanted) {
    // Tests and codes grow together, one of each per checked box. With owned and wanted checked,
    // the condition is "Owned?" = ?1 OR "Owned?" = ?2, and the codes are Y and W.
    QStringList tests;
    QList<vdb::Value> codes;
    const std::pair<int16_t, const char*> boxes[] = {{owned, "Y"}, {notOwned, "N"}, {wanted, "W"}};
    for (const auto& [checked, code] : boxes) {
        if (!checked)
            continue;
        // Appended before the test is written, so that codes.size() is already the 1-based number
        // of this parameter.
        codes.append(QString::fromLatin1(code));
        tests.append(QStringLiteral("\"Owned?\" = ?%1").arg(codes.size()));
    }
    // With no box checked the condition is empty and the engine refuses the statement;
    // the dialog does not let that happen.
    const QString sql =
        QStringLiteral("SELECT %1 FROM Recordings WHERE %2 ORDER BY %3")
            .arg(quotedList(fields), tests.join(QStringLiteral(" OR ")), kRecordingKey);
    return std::make_unique<QueryRows>(sql, codes);
}

// The row above has already ended its line, so the line feed here leaves a blank line before the
// count.
void printCountLine(platform::Printer& p, int column, const QString& text) {
    p.printLine();
    p.printAtColumn(column, text);
}

QString totalRecordings(int32_t count) {
    return QString::number(count) + QStringLiteral(" Total Recordings");
}

// ---- Recording statistics ----

void printStatistics(platform::Printer& p) {
    // A recording saved without a medium holds Null or an empty text, as the window that saved
    // it wrote it: both are one "(none)" row. The expression keeps the column's collation, so
    // media that differ only in case or accents still make one row.
    const QString media =
        QStringLiteral("NULLIF(Media, '') COLLATE ") + QString::fromUtf8(vdb::kCatalogueCollation);
    // The same media expression fills all three places, so the rows are selected, grouped and
    // sorted by one value.
    QueryRows rows(QStringLiteral("SELECT %1 AS Media, COUNT(*) AS RecCnt, SUM(Price) AS "
                                  "TotalValue FROM Recordings GROUP BY %1 ORDER BY %1")
                       .arg(media),
                   {});
    ReportLayout layout;
    layout.title = QStringLiteral("Varneth: Recording Statistics");
    layout.fontSize = 12;
    layout.statistics = true;
    layout.captions = {{10, QStringLiteral("Media")},
                       {30, QStringLiteral("Recordings")},
                       {51, QStringLiteral("Price")}};
    BeginReport(p, layout);

    // The exact sum of the amounts: a float total loses cents at catalogue scale.
    vdb::Currency total;
    // Stays false for an empty table, which then prints the heading with no TOTAL line.
    bool any = false;
    while (rows.next()) {
        any = true;
        // Counts are right-aligned by starting at 40 less their length: 7 starts at column 39 and
        // 1234 at column 36, both ending in column 39.
        const QString count = QString::number(rows.integer(1));
        const vdb::Currency value = rows.currency(2); // a Null sum is 0
        QString plain = value.toString(u'.', 4);
        // Trims the decimals only. The test for a dot stops the loop once the fraction is gone, so
        // 100.0000 becomes 100 and not 1.
        while (plain.contains(u'.') && (plain.endsWith(u'0') || plain.endsWith(u'.')))
            plain.chop(1);
        const int length = int(plain.size());
        // The start column follows the length of the trimmed text, not of the printed one. 12.5
        // has length 4, so w is 3 and the amount starts at 52; 1234.5 has length 6, so w is 5 and
        // it starts at 50.
        const int w = length < 4 ? 3 : (length <= 6 ? length - 1 : length);
        PrintReportFields(p, {{10, rows.isNull(0) ? QStringLiteral("(none)") : rows.text(0)},
                              {40 - int(count.size()), count},
                              {55 - w, ReportAmountText(value)}});
        // Adds whole ten-thousandths: 12.50 and 0.99 are 125000 and 9900 units, giving 134900,
        // which is 13.49.
        total = vdb::Currency::fromUnits(total.units() + value.units());
    }
    if (any) {
        p.printLine();
        p.printLine();
        // This count is the shared RecordingCount, not a sum of the rows above; only the amount is
        // added up in the loop.
        const QString count = QString::number(RecordingCount);
        PrintReportFields(p, {{10, QStringLiteral("TOTAL")},
                              {40 - int(count.size()), count},
                              {48, ReportAmountText(total)}});
    }
    // Ends the document directly, with no padding and no page number at the foot.
    EndReportDocument(p);
}

// ---- Recording titles ----

const QStringList kTitleFields{QStringLiteral("Label"), QStringLiteral("ID"),
                               QStringLiteral("Title"), QStringLiteral("Media")};

// Works on whichever rows it is given, so the full and the filtered report share it. The rows must
// select kTitleFields in that order, since fields are read by position.
void printTitles(platform::Printer& p, ReportRows& rows) {
    // The counter is shared with the other reports and may still hold the last one's count.
    g_lPrintCount = 0;
    ReportLayout layout;
    layout.title = QStringLiteral("Varneth: Recording Titles Report");
    layout.fontSize = 10;
    layout.captions = {{10, QStringLiteral("Label")},
                       {42, QStringLiteral("ID")},
                       {58, QStringLiteral("Medium")},
                       {68, QStringLiteral("Title")}};
    BeginReport(p, layout);
    while (rows.next()) {
        ++g_lPrintCount;
        if (PageEndReached(p))
            BreakReportPage(p);
        // The medium is field 3 but prints before the title, field 2, which takes the last column
        // and so has nothing to its right to run into.
        PrintReportFields(
            p, {{10, rows.text(0)}, {42, rows.text(1)}, {58, rows.text(3)}, {68, rows.text(2)}});
    }
    printCountLine(p, 20, totalRecordings(g_lPrintCount));
    EndReport(p);
}

// ---- Recordings list ----

const QStringList kListFields{
    QStringLiteral("Label"),          QStringLiteral("ID"),       QStringLiteral("Title"),
    QStringLiteral("Media"),          QStringLiteral("NumUnits"), QStringLiteral("TotalTime"),
    QStringLiteral("Year"),           QStringLiteral("SPARS"),    QStringLiteral("Owned?"),
    QStringLiteral("Reissue?"),       QStringLiteral("Price"),    QStringLiteral("RateSound"),
    QStringLiteral("RatePerformance")};
// Positions in kListFields. The two must keep the same order, because these values are used as
// field numbers of the query.
enum ListField {
    fLabel,
    fId,
    fTitle,
    fMedia,
    fUnits,
    fTime,
    fYear,
    fSpars,
    fOwned,
    fReissue,
    fPrice,
    fSound,
    fPerformance
};

// Builds every column but the label, which printList writes itself when it changes. Numbers shift
// their start to keep a fixed right edge: 5 units start at 112, 12 at 111 and 120 at 110. A price
// of 9.99 starts at 153 and 12.50 at 152.
std::array<ReportField, 12> recordingLine(const ReportRows& r) {
    const int64_t units = r.integer(fUnits);
    const int64_t seconds = r.integer(fTime);
    // A time, year, rating or price of 0 or Null becomes an empty text, which PrintReportFields
    // leaves out, so its computed column does not matter.
    const QString time = seconds > 0 ? SecondsToTimeText(int32_t(seconds)) : QString();
    const QString price = ReportPriceText(r.currency(fPrice));
    const int64_t year = r.integer(fYear);
    const int64_t sound = r.integer(fSound);
    const int64_t performance = r.integer(fPerformance);
    const int priceLength = int(price.size());
    // The cuts keep neighbours apart: 15 characters from column 14 end before the title at 30, and
    // 63 from there end before the media at 100.
    return {{{14, r.text(fId).left(15)},
             {30, r.text(fTitle).left(63)},
             {100, r.text(fMedia)},
             {units < 10 ? 112 : (units < 100 ? 111 : 110), QString::number(units)},
             {time.size() == 6 ? 116 : (time.size() == 5 ? 117 : 118), time},
             {125, year > 0 ? QString::number(year) : QString()},
             {134, r.text(fSpars)},
             {142, r.text(fOwned)},
             {147, r.text(fReissue)},
             {priceLength == 4 ? 153 : (priceLength == 5 ? 152 : (priceLength == 6 ? 151 : 150)),
              price},
             {160, sound > 0 ? RatingName(int16_t(sound)) : QString()},
             {173, performance > 0 ? RatingName(int16_t(performance)) : QString()}}};
}

// Prints each label once, above its recordings, and repeats it as continued when a page break
// splits the group. The caller must zero g_lPrintCount and turn the printer to landscape first;
// neither is done here.
void printList(platform::Printer& p, ReportRows& rows, const QString& title) {
    ReportLayout layout;
    layout.title = title;
    layout.fontSize = 9;
    // Tells BeginReport to keep the note that the printer was turned, so that EndReport can turn
    // it back.
    layout.landscape = true;
    layout.captions = {{10, QStringLiteral("Label/ID(s)")}, {30, QStringLiteral("Title")},
                       {100, QStringLiteral("Media")},      {112, QStringLiteral("#")},
                       {118, QStringLiteral("Time")},       {125, QStringLiteral("Year")},
                       {131, QStringLiteral("SPARS")},      {140, QStringLiteral("Own")},
                       {146, QStringLiteral("Re")},         {153, QStringLiteral("Price")},
                       {160, QStringLiteral("Sound")},      {173, QStringLiteral("Performance")}};
    BeginReport(p, layout);
    QString currentLabel;
    // Needed because currentLabel starts empty: without it, a first row with an empty label would
    // count as a repeat.
    bool first = true;
    while (rows.next()) {
        ++g_lPrintCount;
        const QString label = rows.text(fLabel);
        // Decided before the page break, because the continuation needs it. A label that starts on
        // the new page gets its normal line below, not a continued one. Case is ignored, so labels
        // differing only in case stay in one group.
        const bool sameLabel = !first && label.compare(currentLabel, Qt::CaseInsensitive) == 0;
        if (PageEndReached(p))
            BreakReportPage(p, [&] {
                if (sameLabel)
                    p.printAtColumn(10, label + QStringLiteral(" (continued)"));
            });
        if (!sameLabel) {
            p.printAtColumn(10, label);
            currentLabel = label;
            first = false;
        }
        PrintReportFields(p, recordingLine(rows));
    }
    printCountLine(p, 20, totalRecordings(g_lPrintCount));
    EndReport(p);
}

// Names the checked boxes in a fixed order: owned and wanted give "Varneth Recordings List: Owned,
// Wanted".
QString filteredListTitle(int16_t owned, int16_t notOwned, int16_t wanted) {
    QStringList words;
    if (owned)
        words.append(QStringLiteral("Owned"));
    if (notOwned)
        words.append(QStringLiteral("NotOwned"));
    if (wanted)
        words.append(QStringLiteral("Wanted"));
    QString title = QStringLiteral("Varneth Recordings List:");
    if (!words.isEmpty())
        title += QLatin1Char(' ') + words.join(QStringLiteral(", "));
    return title;
}

// ---- Recordings by rating ----

struct RatingReport {
    const char* title;
    // This rating selects the rows, sorts them and heads the groups. Both field names are put into
    // the SQL text, so they must be column names of Recordings.
    const char* groupField;
    // The second rating, printed beside each title and left blank when it is 0 or Null.
    const char* otherField;
    const char* otherCaption;
};
const RatingReport kBySound{"Varneth: Recordings by Sound Rating", "RateSound", "RatePerformance",
                            "Performance"};
const RatingReport kByPerformance{"Varneth: Recordings by Performance Rating", "RatePerformance",
                                  "RateSound", "Sound"};

// The singular is used for exactly one; an empty report therefore ends with "0 Total Recordings".
QString groupCountLine(int32_t count) {
    return QString::number(count) +
           (count == 1 ? QStringLiteral(" Total Recording") : QStringLiteral(" Total Recordings"));
}

// Walks the ratings from high to low and closes a group when the rating changes. For ratings 5, 5,
// 3 it prints the heading of 5, two rows, "2 Total Recordings", the heading of 3, one row and "1
// Total Recording". Here g_lPrintCount counts one group, not the whole report.
void printByRating(platform::Printer& p, const RatingReport& r) {
    g_lPrintCount = 0;
    // 0 means no group is open yet. It cannot clash with a real rating, since the query takes only
    // those above 0.
    int16_t currentGroup = 0;
    const QString group = QString::fromLatin1(r.groupField);
    const QString other = QString::fromLatin1(r.otherField);
    QueryRows rows(QStringLiteral("SELECT Label, ID, Title, %1, %2 FROM Recordings WHERE %1 > 0 "
                                  "ORDER BY %1 DESC, Label, ID")
                       .arg(group, other),
                   {});
    ReportLayout layout;
    layout.title = QString::fromLatin1(r.title);
    layout.fontSize = 10;
    layout.captions = {{10, QStringLiteral("Label/ID")},
                       {47, QStringLiteral("Title")},
                       {112, QString::fromLatin1(r.otherCaption)}};
    BeginReport(p, layout);
    while (rows.next()) {
        const auto rating = int16_t(rows.integer(3));
        if (PageEndReached(p))
            BreakReportPage(p, [&] {
                // When the break falls between two groups there is nothing to continue; the old
                // group's total and the new heading follow below.
                if (rating != currentGroup)
                    return;
                p.setFontSize(9);
                p.printLine();
                p.setFontBold(true);
                p.printAtColumn(9, RatingName(currentGroup) + QStringLiteral(" (Continued)"));
                p.setFontBold(false);
                // Must go back to the layout's font size, or the rest of the page would print
                // smaller.
                p.setFontSize(10);
                p.printLine();
            });
        if (rating != currentGroup) {
            if (currentGroup > 0)
                printCountLine(p, 47, groupCountLine(g_lPrintCount));
            p.printLine();
            currentGroup = rating;
            p.setFontBold(true);
            p.printAtColumn(9, RatingName(currentGroup));
            p.printLine();
            p.setFontBold(false);
            // Reset after the old group's total is printed and before this row is counted, so the
            // row belongs to the new group.
            g_lPrintCount = 0;
        }
        ++g_lPrintCount;
        const int64_t otherRating = rows.integer(4);
        PrintReportFields(p,
                          {{10, rows.text(0) + QLatin1Char(' ') + rows.text(1)},
                           {47, rows.text(2)},
                           {112, otherRating > 0 ? RatingName(int16_t(otherRating)) : QString()}});
    }
    // No change of rating follows the last group, so its total is printed after the loop.
    printCountLine(p, 47, groupCountLine(g_lPrintCount));
    EndReport(p);
}

// ---- Artists and composers ----

enum PersonField {
    // Positions in the field list that printPersons selects; pName stands for whichever name
    // column it was given. Reordering one means reordering the other.
    pName,
    pCity,
    pState,
    pCountry,
    pNationality,
    pBornMo,
    pBornDay,
    pBornYr,
    pDiedMo,
    pDiedDay,
    pDiedYr
};

// Serves both person tables, which share their columns apart from the name. That name column is
// also the sort key.
void printPersons(platform::Printer& p, const QString& table, const QString& nameField,
                  const QString& title) {
    const std::unique_ptr<ReportRows> found =
        tableRows(table,
                  {nameField, QStringLiteral("BornCity"), QStringLiteral("BornState"),
                   QStringLiteral("BornCountry"), QStringLiteral("Nationality"),
                   QStringLiteral("BornMo"), QStringLiteral("BornDay"), QStringLiteral("BornYr"),
                   QStringLiteral("DiedMo"), QStringLiteral("DiedDay"), QStringLiteral("DiedYr")},
                  QLatin1Char('"') + nameField + QLatin1Char('"'));
    ReportRows& rows = *found;
    ReportLayout layout;
    layout.title = title;
    layout.fontSize = 10;
    layout.persons = true;
    layout.captions = {{5, QStringLiteral("Name")},
                       {50, QStringLiteral("Birth Place")},
                       {81, QStringLiteral("Born")},
                       {95, QStringLiteral("Died")},
                       {109, QStringLiteral("Nationality")}};
    BeginReport(p, layout);
    while (rows.next()) {
        if (PageEndReached(p))
            BreakReportPage(p);
        QStringList place;
        // Skips the missing parts so that no stray comma prints: a city and a country without a
        // state give "City, Country".
        for (int f : {pCity, pState, pCountry})
            if (!rows.text(f).isEmpty())
                place.append(rows.text(f));
        PrintReportFields(p, {{5, rows.text(pName)},
                              {50, place.join(QStringLiteral(", "))},
                              {81, ReportPersonDate(rows.integer(pBornMo), rows.integer(pBornDay),
                                                    rows.integer(pBornYr))},
                              {95, ReportPersonDate(rows.integer(pDiedMo), rows.integer(pDiedDay),
                                                    rows.integer(pDiedYr))},
                              {109, rows.text(pNationality)}});
    }
    EndReport(p);
}

} // namespace

// Takes the sign off first, so that grouping counts digits only, and puts it back at the end.
QString ReportAmountText(const vdb::Currency& amount) {
    const QString plain = amount.toString(u'.', 2);
    const bool negative = plain.startsWith(u'-');
    const QString digits = plain.mid(negative ? 1 : 0);
    const qsizetype dot = digits.indexOf(u'.');
    QString whole = digits.left(dot);
    const QString group = platform::intl().groupSeparator();
    // Inserts from the right, so the positions still to come do not move: 1234567 becomes 1234,567
    // at position 4, then 1,234,567 at position 1. The test i > 0 keeps a separator from leading,
    // as in 123.
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, group);
    return (negative ? QStringLiteral("-") : QString()) + whole + g_sDecimalSep +
           digits.mid(dot + 1);
}

QString ReportPriceText(const vdb::Currency& price) {
    // Covers a Null price too, which reads as 0, and a negative one.
    if (price.units() <= 0)
        return QString();
    // The amount as plain text, with no trailing zeros, then made up to two decimals.
    QString text = price.toString(u'.', 4);
    // 15.0000 shrinks to 15 and is made up to 15.00; 12.5000 shrinks to 12.5 and becomes 12.50;
    // 9.9950 keeps its third decimal as 9.995.
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    const qsizetype dot = text.indexOf(u'.');
    if (dot < 0)
        text += QStringLiteral(".00");
    else if (text.size() - dot - 1 == 1)
        text += QLatin1Char('0');
    // Replaced last, because the steps above look for a plain dot.
    return text.replace(u'.', g_sDecimalSep);
}

// Month 3, day 21, year 1685 gives 3/21/1685; without the day it gives 3//1685. Without a month
// the day is dropped too and only the year prints.
QString ReportPersonDate(int64_t month, int64_t day, int64_t year) {
    QString text;
    // A day not given (Null, read as 0) prints nothing between its slashes, as the month and
    // year not given print nothing.
    if (month > 0)
        text = QString::number(month) + QLatin1Char('/') +
               (day > 0 ? QString::number(day) : QString()) + QLatin1Char('/');
    if (year > 0)
        text += QString::number(year);
    return text;
}

void PrintRecordingStats(platform::Printer& p) {
    RunGuardedPrintout(
        p, [&] { printStatistics(p); }, QStringLiteral("Count Error"));
}

void PrintRecordingTitles(platform::Printer& p) {
    RunGuardedPrintout(p, [&] {
        // The rows are a temporary that lives until the whole call ends, so the reference stays
        // valid throughout printTitles.
        printTitles(p, *tableRows(QStringLiteral("Recordings"), kTitleFields, kRecordingKey));
    });
}

void PrintRecordingTitlesFiltered(platform::Printer& p, int16_t owned, int16_t notOwned,
                                  int16_t wanted) {
    RunGuardedPrintout(p, [&] {
        // Opened inside the guarded body, so a failing query is handled like a failing print. Any
        // non-zero argument counts as a checked box.
        auto rows = ownedRows(kTitleFields, owned, notOwned, wanted);
        printTitles(p, *rows);
    });
}

void PrintAllRecordings(platform::Printer& p) {
    RunGuardedPrintout(p, [&] {
        g_lPrintCount = 0;
        // Has to come before printList, whose BeginReport takes the page-end limit from the height
        // of the page as it is then turned.
        TurnReportToLandscape(p);
        printList(p, *tableRows(QStringLiteral("Recordings"), kListFields, kRecordingKey),
                  QStringLiteral("Varneth: List of All Recordings"));
    });
}

void PrintRecordingsListFiltered(platform::Printer& p, int16_t owned, int16_t notOwned,
                                 int16_t wanted) {
    RunGuardedPrintout(p, [&] {
        g_lPrintCount = 0;
        TurnReportToLandscape(p);
        auto rows = ownedRows(kListFields, owned, notOwned, wanted);
        printList(p, *rows, filteredListTitle(owned, notOwned, wanted));
    });
}

void PrintRecordingsBySound(platform::Printer& p) {
    RunGuardedPrintout(p, [&] { printByRating(p, kBySound); });
}

void PrintRecordingsByPerformance(platform::Printer& p) {
    RunGuardedPrintout(p, [&] { printByRating(p, kByPerformance); });
}

void PrintArtistsList(platform::Printer& p) {
    RunGuardedPrintout(p, [&] {
        // ArtistName is both the printed name and the sort order; the composers' report differs
        // only in table, name column and title.
        printPersons(p, QStringLiteral("Artists"), QStringLiteral("ArtistName"),
                     QStringLiteral("Varneth: Artists List"));
    });
}

void PrintComposersList(platform::Printer& p) {
    RunGuardedPrintout(p, [&] {
        printPersons(p, QStringLiteral("Composers"), QStringLiteral("ComposerName"),
                     QStringLiteral("Varneth: Composers List"));
    });
}

// The forms without a printer only pass on platform::printer(), so changes to a report belong in
// the overloads above.
void PrintRecordingStats() {
    PrintRecordingStats(platform::printer());
}
void PrintRecordingTitles() {
    PrintRecordingTitles(platform::printer());
}
void PrintRecordingTitlesFiltered(int16_t owned, int16_t notOwned, int16_t wanted) {
    PrintRecordingTitlesFiltered(platform::printer(), owned, notOwned, wanted);
}
void PrintAllRecordings() {
    PrintAllRecordings(platform::printer());
}
void PrintRecordingsListFiltered(int16_t owned, int16_t notOwned, int16_t wanted) {
    PrintRecordingsListFiltered(platform::printer(), owned, notOwned, wanted);
}
void PrintRecordingsBySound() {
    PrintRecordingsBySound(platform::printer());
}
void PrintRecordingsByPerformance() {
    PrintRecordingsByPerformance(platform::printer());
}
void PrintArtistsList() {
    PrintArtistsList(platform::printer());
}
void PrintComposersList() {
    PrintComposersList(platform::printer());
}
