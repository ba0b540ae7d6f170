#pragma once
// A catalogue with recordings and persons in it, a test printer, and the printed pages
// read back as lines of "column:text" pieces.

#include <QDate>
#include <QStringList>

#include "support/OpenCatalogueFixture.h"
#include "support/PrintedPages.h"
#include "support/RecordingPrinter.h"

namespace vtest {

class ReportsFixture : public OpenCatalogueFixture {
protected:
    void recording(const QString& label, const QString& id, Row more = {}) {
        more.insert(more.begin(), {{"Label", label}, {"ID", id}});
        insert(QStringLiteral("Recordings"), more);
    }
    // Recordings A-001 .. under one label, titled "Title n".
    void recordings(const QString& label, int count, Row more = {}) {
        for (int n = 1; n <= count; ++n) {
            Row row = more;
            row.push_back({"Title", QStringLiteral("Title %1").arg(n)});
            recording(label, QStringLiteral("%1").arg(n, 3, 10, QChar(u'0')), row);
        }
    }

    RecordingPrinter printer;
};

} // namespace vtest
