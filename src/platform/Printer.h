#pragma once
// The printer as every printout sees it: measures in twips (1440 per inch), a print
// position that moves down line by line, the current font, pages and the document.
// A document begins with the first output and ends with endDoc() (or abort()).

#include <QString>
#include <QStringList>
#include <memory>

class QPrinter;
class QPainter;

namespace platform {

enum class PrintOrientation { Portrait = 1, Landscape = 2 };

class Printer {
public:
    virtual ~Printer();

    virtual QStringList fontNames() const = 0; // the installed fonts, in order
    virtual QString fontName() const = 0;
    virtual void setFontName(const QString& name) = 0;
    virtual double fontSize() const = 0; // points
    virtual void setFontSize(double points) = 0;
    virtual bool fontBold() const = 0;
    virtual void setFontBold(bool on) = 0;
    virtual bool fontUnderline() const = 0;
    virtual void setFontUnderline(bool on) = 0;

    virtual PrintOrientation orientation() const = 0;
    virtual void setOrientation(PrintOrientation o) = 0;
    virtual double pageWidth() const = 0;  // printable width, twips
    virtual double pageHeight() const = 0; // printable height, twips

    virtual double currentX() const = 0;
    virtual void setCurrentX(double twips) = 0;
    virtual double currentY() const = 0;
    virtual void setCurrentY(double twips) = 0;

    virtual double textWidth(const QString& text) const = 0;  // in the current font
    virtual double textHeight(const QString& text) const = 0; // one line, with leading

    // Prints text at the position; then the position goes to the left edge of the next line.
    virtual void printLine(const QString& text = QString()) = 0;
    // Prints text at the position and leaves the position after it, on the same line.
    virtual void printText(const QString& text) = 0;
    // Prints text from a column (columns as wide as an average character of running text
    // in the current font, column 1 at the left edge), then goes to the next line. Any
    // text that would run past the right edge goes on, on the lines below, from where it
    // started.
    virtual void printAtColumn(int column, const QString& text) = 0;
    // Prints text from a column and leaves the line open after it, so the next field of
    // the line follows; printLine() ends the line. A column the line has already passed
    // is taken on the next line, so a long field never overprints the one after it.
    virtual void printField(int column, const QString& text) = 0;

    virtual int page() const = 0; // the current page, from 1
    virtual void newPage() = 0;
    virtual void endDoc() = 0;
    virtual void abort() = 0; // drops the document being printed
};

// Prints through QPrinter and QPainter: to the system printer, or to a PDF file.
class QtPrinter : public Printer {
public:
    QtPrinter();                                    // the system's default printer
    explicit QtPrinter(const QString& pdfFilePath); // a PDF file
    ~QtPrinter() override;

    QStringList fontNames() const override;
    QString fontName() const override;
    void setFontName(const QString& name) override;
    double fontSize() const override;
    void setFontSize(double points) override;
    bool fontBold() const override;
    void setFontBold(bool on) override;
    bool fontUnderline() const override;
    void setFontUnderline(bool on) override;
    PrintOrientation orientation() const override;
    void setOrientation(PrintOrientation o) override;
    double pageWidth() const override;
    double pageHeight() const override;
    double currentX() const override;
    void setCurrentX(double twips) override;
    double currentY() const override;
    void setCurrentY(double twips) override;
    double textWidth(const QString& text) const override;
    double textHeight(const QString& text) const override;
    void printLine(const QString& text) override;
    void printText(const QString& text) override;
    void printAtColumn(int column, const QString& text) override;
    void printField(int column, const QString& text) override;
    int page() const override;
    void newPage() override;
    void endDoc() override;
    void abort() override;

    // The printer setup dialog works on this.
    QPrinter& qprinter();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

Printer& printer();
// Installs a printer (not owned); nullptr puts the system printer back.
void setPrinter(Printer* p);

} // namespace platform
