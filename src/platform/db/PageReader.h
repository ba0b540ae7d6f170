#pragma once
// Reads the b-trees of a database file page by page, straight from its bytes, for the
// repair: a damaged page is stepped over instead of ending the read, and pages that no
// readable page points to any more are still found. Nothing in the file is executed.

#include <QByteArray>
#include <QList>
#include <QSet>
#include <functional>
#include <vector>

#include "platform/db/Value.h"

namespace vdb::detail {

// One record as stored: its values in record order, and the rowid of a rowid table's row.
struct StoredRecord {
    qint64 rowid = 0;
    std::vector<Value> values;
};

enum class PageKind { Unreadable, TableInterior, TableLeaf, IndexInterior, IndexLeaf };

class PageReader {
public:
    // False when the bytes are not a database file whose page size can be told. The bytes
    // (a mapping of the file, as a catalogue can be large) must outlive the reader.
    bool load(const uchar* data, qint64 size);
    int pageCount() const { return m_pageCount; }

    PageKind kind(int page) const;
    // Walks the b-tree rooted at page, in key order, handing every readable record to
    // sink; marks each page it reaches as seen. Answers false when a page of the tree
    // could not be read (the records of the readable pages were all handed on).
    bool walk(int root, const std::function<void(const StoredRecord&)>& sink);
    // The records of one page alone (a leaf, or an index interior page), for a page no
    // tree reaches; false when the page cannot be read.
    bool pageRecords(int page, std::vector<StoredRecord>& out);
    // Marks the free pages of the file as seen: they hold deleted rows, never to come back.
    void markFreePages();
    bool seen(int page) const { return m_seen.contains(page); }
    // What the reads since the last call could not read: cells of pages whose header was
    // still readable (a number that is known), and pages not readable at all (whose rows
    // cannot be counted).
    void takeLosses(int& cells, int& pages) {
        cells = m_lostCells;
        pages = m_lostPages;
        m_lostCells = m_lostPages = 0;
    }

private:
    const uchar* page(int n) const;
    int headerOffset(int n) const { return n == 1 ? 100 : 0; }
    bool readPayload(int pageNo, const uchar* cell, qint64 payloadSize, bool tableLeaf,
                     QByteArray& payload) const;
    bool decodeRecord(const QByteArray& payload, std::vector<Value>& values) const;
    bool walkPage(int n, int depth, const std::function<void(const StoredRecord&)>& sink);

    const uchar* m_data = nullptr;
    qint64 m_size = 0;
    int m_pageSize = 0;
    int m_usable = 0;
    int m_pageCount = 0;
    QSet<int> m_seen;
    int m_lostCells = 0;
    int m_lostPages = 0;
};

} // namespace vdb::detail
