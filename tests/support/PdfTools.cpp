/*
 * Runs a poppler program as a child process and returns its standard output as text, which the
 * page count and the text readers then work on. A failed run is reported to the current test and
 * gives an empty text, so callers carry on with nothing to match or strip.
 */
#include "support/PdfTools.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>

namespace vtest {

QString RunPopplerTool(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    // waitForFinished is also false when the program could not start, so this covers a missing
    // tool, a run over 60 seconds, a crash and a non-zero exit code.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << tool.toStdString() << " did not run: install poppler-utils";
        return QString();
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

int PdfPages(const QString& file) {
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                          .match(RunPopplerTool(QStringLiteral("pdfinfo"), {file}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString PdfPageText(const QString& file, int page) {
    // The same number as first and last page limits the output to that page; the closing "-" sends
    // it to standard output.
    return RunPopplerTool(QStringLiteral("pdftotext"),
                          {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                           QStringLiteral("-l"), QString::number(page), file, QStringLiteral("-")});
}

QString PdfDrawnText(const QString& file) {
    QString text = RunPopplerTool(QStringLiteral("pdftotext"),
                                  {QStringLiteral("-raw"), file, QStringLiteral("-")});
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

} // namespace vtest
