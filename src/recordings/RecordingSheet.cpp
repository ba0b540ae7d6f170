/*
 * Turns one recording into a printed sheet. The content travels as a plain RecordingSheet value,
 * filled by a window or read by key in LoadRecordingSheet; PrintRecording takes it through the
 * guarded printout to PrintRecordingSheet, where a SheetPrinter lays it out in a single pass. The
 * printer itself holds the current position, page and font, so the blocks must run in their fixed
 * order and a page check comes before a row, not after it.
 */
#include "recordings/RecordingSheet.h"

#include "core/CatalogueTables.h"
#include "core/Conversions.h"
#include "core/PrintHelpers.h"
#include "platform/Shell.h"

#include <algorithm>

namespace {

constexpr int kBlockHeadingColumn = 20;

// A box that reads as nothing but its mask characters, zeros and the separator holds no
// value worth printing: the untouched mask ("###:##", "##:##", "####.##"), a zero typed in
// full ("000:00", "0000.00") or any mix of the two.
bool NoValue(const QString& box, const QString& separator) {
    // With ":" as separator, "000:00" and "###:##" run the loop to its end and count as no value,
    // while "000:05" stops at the 5. An empty box never enters the loop and has no value either.
    for (const QChar c : box) {
        if (c != u'#' && c != u'0' && c != u' ' && QString(c) != separator)
            return false;
    }
    return true;
}

QString WithoutLeadingZeros(const QString& box, const QString& separator) {
    // "012:30" becomes "12:30"; "0000.50" first stops at the separator, then steps back one zero
    // and gives "0.50".
    qsizetype i = 0;
    while (i < box.size() && box[i] == u'0')
        ++i;
    // "000:05" is five seconds: keep a digit before the separator, never ":05".
    if (i > 0 && (i == box.size() || box.mid(i).startsWith(separator)))
        --i;
    return box.mid(i);
}

QString Tidied(const QString& box, const QString& separator, qsizetype padAt) {
    // This test comes first, or an all-zero time would print as "0:00" instead of nothing. After
    // the trim exactly one length is padded: "12:30" has five characters and becomes " 12:30", in
    // line with "123:45".
    if (NoValue(box, separator))
        return {};
    QString text = WithoutLeadingZeros(box, separator);
    if (text.size() == padAt)
        text.prepend(u' ');
    return text;
}

class SheetPrinter {
public:
    SheetPrinter(platform::Printer& p, const RecordingSheet& sheet)
        : m_p(p), m_sheet(sheet),
          m_heading(sheet.header.Label + QStringLiteral(" ") + sheet.header.ID),
          m_title(sheet.header.Title), m_ratio(PageEndThreshold(p.pageHeight())) {}

    void print() {
        StartPrinterPage(m_p);
        SetPrinterFont(m_p, QStringLiteral("Arial"));
        m_p.setFontSize(10);
        m_p.setFontBold(true);
        centred(m_heading);
        centred(m_title);
        m_p.setFontBold(false);
        lineFeed();
        headerBlock();
        artistsBlock();
        selectionsBlock();
        noteTitlesBlock();
        end();
    }

private:
    enum class Block { Artists, Selections, NoteTitles };

    // The line-feed line of the layout: a line of its own with nothing on it.
    void lineFeed() { m_p.printLine(); }
    // A text wider than the page starts at its left edge: centred, a long title would
    // begin off the paper and only its middle would print.
    void centred(const QString& text) {
        // The factor 0.9 sets the text a little left of the true centre: on a page 1000 wide a
        // text of 400 starts at 270, not 300. A text of 1200 would give -90 and starts at 0.
        m_p.setCurrentX(std::max(0.0, (m_p.pageWidth() - m_p.textWidth(text)) / 2 * 0.9));
        m_p.printLine(text);
    }
    void field(int column, const QString& text) {
        if (!text.isEmpty())
            m_p.printField(column, text);
    }
    void blockHeading(const QString& text) {
        m_p.setFontBold(true);
        m_p.printField(kBlockHeadingColumn, text);
        m_p.printLine();
        m_p.setFontBold(false);
    }
    bool pageFull() const {
        // The height is tested first, so a printer that reports none causes no division by zero
        // and its page never counts as full.
        return m_p.pageHeight() > 0 && m_p.currentY() / m_p.pageHeight() > m_ratio;
    }
    void footer() {
        lineFeed();
        // The number is read from the printer, so the footer must be printed before newPage moves
        // on.
        centred(QStringLiteral("Page ") + QString::number(m_p.page()));
    }

    void headerBlock() {
        const RecordingHeader& h = m_sheet.header;
        m_p.setFontUnderline(true);
        const std::pair<int, const char*> captions[] = {
            {21, "Medium"}, {32, "Units"}, {40, "Time"}, {48, "SPARS"}, {58, "Year"},
            {66, "Re?"},    {73, "Own"},   {82, "Paid"}, {92, "Sound"}, {104, "Performance"}};
        for (const auto& [column, caption] : captions)
            m_p.printField(column, QLatin1String(caption));
        m_p.printLine();
        m_p.setFontUnderline(false);
        field(21, h.Media);
        field(34, h.NumUnits);
        field(39, SheetTimeText(h.Time));
        field(49, h.SPARS);
        field(58, h.Year);
        field(66, h.Reissue);
        field(74, h.Owned);
        field(82, SheetAmountText(h.Paid));
        field(92, h.RateSound);
        field(104, h.RatePerf);
        m_p.printLine();
    }

    void artistsBlock() {
        if (m_sheet.artists.isEmpty())
            return;
        lineFeed();
        blockHeading(QStringLiteral("ARTISTS"));
        m_p.printLine(QString());
        m_p.setFontUnderline(true);
        m_p.printField(22, QStringLiteral("Artist"));
        m_p.printField(64, QStringLiteral("Instrument"));
        m_p.printField(85, QStringLiteral("Role"));
        m_p.printLine();
        m_p.setFontUnderline(false);
        m_p.printLine(QString());
        for (const ArtistRowFields& a : m_sheet.artists) {
            pageCheck(Block::Artists, QStringLiteral("ARTISTS (Continued)"));
            field(22, a.artist);
            field(64, a.instrument);
            field(85, a.role);
            m_p.printLine();
        }
    }

    void selectionsBlock() {
        const QList<OutlineRow>& rows = m_sheet.selections;
        // A lone blank row, such as clearTabs leaves in a window's outline, counts as no
        // selections and prints no heading.
        if (rows.isEmpty() || (rows.size() == 1 && rows.front().text.isEmpty()))
            return;
        m_p.printLine(QString());
        lineFeed();
        blockHeading(QStringLiteral("SELECTIONS"));
        for (const OutlineRow& row : rows) {
            pageCheck(Block::Selections, QStringLiteral(" SELECTIONS (Continued)"));
            if (row.indent == 1)
                m_p.printLine(QString());
            // Indent 1 prints at column 22, indent 2 at 27 and indent 3 at 32.
            field(5 * row.indent + 17, row.text);
            m_p.printLine();
        }
    }

    void noteTitlesBlock() {
        if (m_sheet.noteTitles.isEmpty())
            return;
        // Checked before the heading and without a continuation text, so a break here gives a
        // fresh page on which the block opens with its plain heading, not a continued one.
        pageCheck(Block::NoteTitles, QString());
        lineFeed();
        blockHeading(QStringLiteral("NOTE TITLES"));
        m_p.printLine(QString());
        for (const QString& title : m_sheet.noteTitles) {
            pageCheck(Block::NoteTitles, QStringLiteral("NOTE TITLES (Continued)"));
            field(22, title);
            m_p.printLine();
        }
    }

    void pageCheck(Block block, const QString& continuation) {
        if (!pageFull())
            return;
        footer();
        m_p.newPage();
        StartPrinterPage(m_p);
        const bool bold = block == Block::Artists;
        m_p.setFontBold(bold);
        centred(m_heading);
        centred(m_title);
        m_p.setFontBold(false);
        lineFeed();
        if (!continuation.isEmpty()) {
            // The smaller size is for the continued heading alone; it must go back to 10 or the
            // rows that follow would shrink with it.
            m_p.setFontSize(9);
            blockHeading(continuation);
            m_p.setFontSize(10);
            lineFeed();
        }
    }

    // A longer sheet ends its last page with the number too, even when the last row filled
    // that page.
    void end() {
        if (m_p.page() > 1) {
            double lastY = -1;
            // Feeds blank lines until the page counts as full, which brings the number to the
            // foot. The loop also ends when a line feed no longer moves the position down, or it
            // could run for ever; lastY starts at -1 to let the first pass in.
            while (!pageFull() && m_p.currentY() > lastY) {
                lastY = m_p.currentY();
                lineFeed();
            }
            footer();
        }
        m_p.endDoc();
    }

    platform::Printer& m_p;
    const RecordingSheet& m_sheet;
    const QString m_heading;
    const QString m_title;
    const double m_ratio;
};

} // namespace

QString SheetTimeText(const QString& timeBox) {
    return Tidied(timeBox, g_sTimeSep, 5);
}

QString SheetAmountText(const QString& amountBox) {
    return Tidied(amountBox, g_sDecimalSep, 4);
}

RecordingSheet LoadRecordingSheet(const QString& label, const QString& id) {
    RecordingSheet sheet;
    vdb::Recordset& rec = g_tblRecordings;
    // Moves the shared Recordings table: its index and current row may differ afterwards. When the
    // key is not found, the sheet carries the key alone.
    rec.setIndex(QStringLiteral("PrimaryKey"));
    rec.seek(vdb::SeekOp::Equal, {label, id});
    if (rec.noMatch()) {
        sheet.header.Label = label;
        sheet.header.ID = id;
        return sheet;
    }
    sheet.header = RecordingBoxTexts(rec);
    const QList<RecordingArtistRow> artists = LoadRecordingArtists(label, id);
    for (const RecordingArtistRow& a : artists)
        sheet.artists.append({a.artist, a.instrument, RoleShortForm(a.role)});
    // The synopsis is built before the outline because the outline needs its patterns.
    const ArtistSynopsis synopsis = BuildArtistSynopsis(label, id, artists);
    sheet.selections = LoadSelectionsOutline(label, id, synopsis.patterns).rows;
    vdb::Recordset notes = RecordingRowsQuery(
        QStringLiteral("SELECT Title FROM RecordingNotes WHERE Label = ? AND ID = ? ORDER BY "
                       "Title"),
        label, id);
    for (; !notes.eof(); notes.moveNext())
        sheet.noteTitles.append(notes.field(QStringLiteral("Title")).toString());
    return sheet;
}

void PrintRecordingSheet(platform::Printer& p, const RecordingSheet& sheet) {
    const QString savedName = p.fontName();
    const double savedSize = p.fontSize();
    SheetPrinter(p, sheet).print();
    p.setFontName(savedName);
    p.setFontSize(savedSize);
}

bool PrintRecording(platform::Printer& p, const RecordingSheet& sheet) {
    platform::BusyPointer busy;
    return RunGuardedPrintout(p, [&] {
        // Beeps and passes the error on, so RunGuardedPrintout still sees the failure.
        try {
            PrintRecordingSheet(p, sheet);
        } catch (...) {
            platform::shell().beep();
            throw;
        }
    });
}
