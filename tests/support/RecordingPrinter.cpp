/*
 * Keeps a print position and stores each output piece there with the font in force, then moves the
 * position by the fixed measures. All pieces pass through record, which also raises the scripted
 * printer error; newPage raises it as well, for a page that is only begun. Ending or aborting a
 * job moves on to the next document number, while the recorded pieces of earlier documents stay.
 */
#include "support/RecordingPrinter.h"

#include "platform/db/Value.h"

#include <algorithm>
#include <utility>

RecordingPrinter::RecordingPrinter(double pageWidth, double pageHeight)
    : m_width(pageWidth), m_height(pageHeight) {
    platform::setPrinter(this);
}

RecordingPrinter::~RecordingPrinter() {
    platform::setPrinter(nullptr);
}

QStringList RecordingPrinter::texts() const {
    QStringList out;
    for (const Item& i : m_items)
        if (!i.text.isEmpty())
            out.append(i.text);
    return out;
}

QList<RecordingPrinter::Item> RecordingPrinter::onPage(int page, int document) const {
    QList<Item> out;
    for (const Item& i : m_items)
        if (i.page == page && i.document == document)
            out.append(i);
    return out;
}

int RecordingPrinter::pagesOf(int document) const {
    // The highest page that holds a piece, even one with empty text; a document without pieces
    // gives 0.
    int pages = 0;
    for (const Item& i : m_items)
        if (i.document == document)
            pages = std::max(pages, i.page);
    return pages;
}

void RecordingPrinter::setOrientation(platform::PrintOrientation o) {
    // Only a real change swaps the sides: 11520 by 15000 becomes 15000 by 11520, and asking for
    // the same orientation again leaves it so.
    if (o != m_orientation)
        std::swap(m_width, m_height);
    m_orientation = o;
}

double RecordingPrinter::textWidth(const QString& text) const {
    return text.size() * charWidth(m_fontSize, m_bold);
}

double RecordingPrinter::textHeight(const QString& text) const {
    return (text.count(u'\n') + 1) * lineHeightOf(m_fontSize);
}

void RecordingPrinter::failHere() const {
    if (m_failPage > 0 && m_page == m_failPage)
        throw vdb::Error(482, QStringLiteral("Printer error"));
}

void RecordingPrinter::record(const QString& text) {
    // Checked before the append, so the piece that fails is not among the items.
    failHere();
    m_items.append(
        Item{m_document, m_page, m_x, m_y, m_fontName, m_fontSize, m_bold, m_underline, text});
}

void RecordingPrinter::nextLine() {
    m_x = 0;
    m_y += lineHeightOf(m_fontSize);
}

void RecordingPrinter::printLine(const QString& text) {
    record(text);
    nextLine();
}

void RecordingPrinter::printText(const QString& text) {
    record(text);
    m_x += textWidth(text);
}

void RecordingPrinter::printAtColumn(int column, const QString& text) {
    // Columns count from 1, and lower ones are held at the left edge. In plain 10 point, column 5
    // starts at 4 * 100 = 400 twips.
    m_x = std::max(0, column - 1) * charWidth(m_fontSize, m_bold);
    record(text);
    nextLine();
}

void RecordingPrinter::printField(int column, const QString& text) {
    const double x = std::max(0, column - 1) * charWidth(m_fontSize, m_bold);
    // A field never starts left of the current position on the same line. After 12 plain
    // characters in 10 point, x is 1200: column 13 fits exactly there, column 5 (400) drops to the
    // next line.
    if (m_x > x)
        nextLine();
    m_x = x;
    record(text);
    m_x += textWidth(text);
}

void RecordingPrinter::newPage() {
    // Counted before the check, so failOnPage(2) throws as page 2 begins, with page() already 2.
    ++m_page;
    m_x = 0;
    m_y = 0;
    failHere();
}

void RecordingPrinter::endDoc() {
    ++m_ended;
    startNextDocument();
}

void RecordingPrinter::abort() {
    ++m_aborted;
    startNextDocument();
}

void RecordingPrinter::startNextDocument() {
    // Font, orientation and the failing page carry over into the next document.
    ++m_document;
    m_page = 1;
    m_x = 0;
    m_y = 0;
}
