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

// What one walk of a b-tree met: how many records it handed on, and what it could not read,
// for counting what the tree held before it was damaged.
struct TreeAccount {
    struct LostPage {
        int page = 0;  // 0: a child whose page number could not be read
        int depth = 0; // below the root
    };
    long records = 0;  // handed on
    int lostCells = 0; // cells of readable pages that could not be read
    std::vector<LostPage> lostPages;
    int leafDepth = -1; // where the readable leaves lie (every leaf of a b-tree is as deep)
    // The readable pages and the records they held, leaves and interior pages apart: the
    // pages of one tree are filled alike, which lets a lost page's records be estimated.
    int leaves = 0, interiors = 0;
    long leafCells = 0, interiorCells = 0;
    // The same by depth, for the pages the walk reached.
    std::vector<int> pagesAt;
    std::vector<long> cellsAt;
    bool whole() const { return lostCells == 0 && lostPages.empty(); }
    void tally(int depth, long cells) {
        if (pagesAt.size() <= size_t(depth)) {
            pagesAt.resize(size_t(depth) + 1);
            cellsAt.resize(size_t(depth) + 1);
        }
        ++pagesAt[size_t(depth)];
        cellsAt[size_t(depth)] += cells;
    }
};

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
    // What the last walk met.
    const TreeAccount& lastWalk() const { return m_account; }
    // The records of one page alone (a leaf, or an index interior page), for a page no
    // tree reaches; false when the page cannot be read.
    bool pageRecords(int page, std::vector<StoredRecord>& out);
    // Marks the free pages of the file as seen: they hold deleted rows, never to come back.
    void markFreePages();
    bool seen(int page) const { return m_seen.contains(page); }
    // How many of the pages a walk reached lie beyond the end of the file.
    int seenBeyondEnd() const;
    // How many pages the file had when it was last written whole, as its header tells it;
    // 0 when the header cannot be trusted (the first page lost, or written by a program
    // that does not keep the count).
    int headerPageCount() const { return m_headerPageCount; }
    // The most cells a page of the given kind can hold, for records of the given number of
    // values: every cell takes its pointer, its sizes and a byte per value at least.
    int maxCells(PageKind kind, int values) const;

private:
    const uchar* page(int n) const;
    int headerOffset(int n) const { return n == 1 ? 100 : 0; }
    bool readPayload(int pageNo, const uchar* cell, qint64 payloadSize, bool tableLeaf,
                     QByteArray& payload);
    bool decodeRecord(const QByteArray& payload, std::vector<Value>& values) const;
    bool walkPage(int n, int depth, const std::function<void(const StoredRecord&)>& sink);

    const uchar* m_data = nullptr;
    qint64 m_size = 0;
    int m_pageSize = 0;
    int m_usable = 0;
    int m_pageCount = 0;
    int m_headerPageCount = 0;
    QSet<int> m_seen;
    TreeAccount m_account;
};

} // namespace vdb::detail
