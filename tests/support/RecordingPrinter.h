#pragma once
// A printer for tests with simple fixed measures: every printed piece is recorded with
// its document, page, position and font. Installs itself while it lives.

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/Printer.h"

class RecordingPrinter : public platform::Printer {
public:
    struct Item {
        int document = 0; // 0 for the first document
        int page = 1;
        double x = 0;
        double y = 0;
        QString fontName;
        double fontSize = 0;
        bool bold = false;
        bool underline = false;
        QString text;
    };

    explicit RecordingPrinter(double pageWidth = 11520, double pageHeight = 15000);
    ~RecordingPrinter() override;

    // The measures: a character is fontSize * 10 twips wide (bold one tenth wider), a
    // line fontSize * 24 twips high.
    static double charWidth(double size, bool bold) { return size * 10 * (bold ? 1.1 : 1.0); }
    static double lineHeightOf(double size) { return size * 24; }

    const QList<Item>& items() const { return m_items; }
    QStringList texts() const; // every non-empty text, in order
    QList<Item> onPage(int page, int document = 0) const;
    int pagesOf(int document = 0) const; // pages the document reached
    int documentsEnded() const { return m_ended; }
    int documentsAborted() const { return m_aborted; }
    void setFontNames(const QStringList& names) { m_fontNames = names; }
    // From now on, the first output on this page (or starting it) throws the printer
    // error, as a printer that fails part way through a job; 0 clears it.
    void failOnPage(int page) { m_failPage = page; }
    // The column a text at x in this size starts (1 at the left edge).
    static int columnOf(double x, double size) { return int(x / charWidth(size, false) + 1.5); }

    QStringList fontNames() const override { return m_fontNames; }
    QString fontName() const override { return m_fontName; }
    void setFontName(const QString& name) override { m_fontName = name; }
    double fontSize() const override { return m_fontSize; }
    void setFontSize(double points) override { m_fontSize = points; }
    bool fontBold() const override { return m_bold; }
    void setFontBold(bool on) override { m_bold = on; }
    bool fontUnderline() const override { return m_underline; }
    void setFontUnderline(bool on) override { m_underline = on; }
    platform::PrintOrientation orientation() const override { return m_orientation; }
    void setOrientation(platform::PrintOrientation o) override;
    double pageWidth() const override { return m_width; }
    double pageHeight() const override { return m_height; }
    double currentX() const override { return m_x; }
    void setCurrentX(double twips) override { m_x = twips; }
    double currentY() const override { return m_y; }
    void setCurrentY(double twips) override { m_y = twips; }
    double textWidth(const QString& text) const override;
    double textHeight(const QString& text) const override;
    void printLine(const QString& text) override;
    void printText(const QString& text) override;
    void printAtColumn(int column, const QString& text) override;
    void printField(int column, const QString& text) override;
    int page() const override { return m_page; }
    void newPage() override;
    void endDoc() override;
    void abort() override;

private:
    void record(const QString& text);
    void nextLine();
    void startNextDocument(); // after an ended or aborted one: page 1, top left
    void failHere() const;

    QStringList m_fontNames{QStringLiteral("Arial"), QStringLiteral("Courier New"),
                            QStringLiteral("Times New Roman")};
    QString m_fontName = QStringLiteral("Courier New");
    double m_fontSize = 10;
    bool m_bold = false;
    bool m_underline = false;
    platform::PrintOrientation m_orientation = platform::PrintOrientation::Portrait;
    double m_width;
    double m_height;
    double m_x = 0;
    double m_y = 0;
    int m_page = 1;
    int m_document = 0;
    int m_ended = 0;
    int m_aborted = 0;
    int m_failPage = 0;
    QList<Item> m_items;
};
