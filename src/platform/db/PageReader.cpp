#include "platform/db/PageReader.h"

#include <algorithm>
#include <cstring>

namespace vdb::detail {
namespace {

constexpr int kMaxDepth = 20; // a b-tree of a catalogue is never nearly this deep

quint32 be32(const uchar* p) {
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}
quint16 be16(const uchar* p) {
    return quint16((p[0] << 8) | p[1]);
}

// A variable-length integer as the file stores it; 0 bytes read when it runs past end.
int readVarint(const uchar* p, const uchar* end, qint64& out) {
    quint64 v = 0;
    for (int i = 0; i < 9; ++i) {
        if (p + i >= end)
            return 0;
        if (i == 8) {
            v = (v << 8) | p[i];
            out = qint64(v);
            return 9;
        }
        v = (v << 7) | (p[i] & 0x7f);
        if (!(p[i] & 0x80)) {
            out = qint64(v);
            return i + 1;
        }
    }
    return 0;
}

qint64 signedBigEndian(const uchar* p, int n) {
    qint64 v = (p[0] & 0x80) ? -1 : 0;
    for (int i = 0; i < n; ++i)
        v = (v << 8) | p[i];
    return v;
}

} // namespace

bool PageReader::load(const uchar* data, qint64 length) {
    m_data = data;
    m_size = length;
    m_seen.clear();
    m_account = {};
    m_headerPageCount = 0;
    static const char kMagic[] = "SQLite format 3";
    int size = 4096;
    int reserved = 0;
    if (m_size >= 100 && std::memcmp(m_data, kMagic, 16) == 0) {
        const uchar* h = m_data;
        size = be16(h + 16) == 1 ? 65536 : be16(h + 16);
        reserved = h[20];
        if (size < 512 || size > 65536 || (size & (size - 1)) || h[56] > 1)
            return false; // a size no database has, or text not in UTF-8
        // The count is kept only by writers that also stamp it with the change counter.
        if (be32(h + 92) == be32(h + 24))
            m_headerPageCount = int(std::min<quint32>(be32(h + 28), 0x7fffffff));
    }
    // Without a readable header the default page size is tried: the pages still tell
    // whether they are b-tree pages. A file cut short mid-page keeps its whole pages; the
    // part of the last one is read as lost.
    if (m_size < size)
        return false;
    m_size -= m_size % size;
    m_pageSize = size;
    m_usable = size - reserved;
    m_pageCount = int(m_size / size);
    return m_usable >= 480;
}

const uchar* PageReader::page(int n) const {
    if (n < 1 || n > m_pageCount)
        return nullptr;
    return m_data + qsizetype(n - 1) * m_pageSize;
}

PageKind PageReader::kind(int n) const {
    const uchar* p = page(n);
    if (!p)
        return PageKind::Unreadable;
    const uchar* h = p + headerOffset(n);
    PageKind k;
    switch (h[0]) {
    case 0x02:
        k = PageKind::IndexInterior;
        break;
    case 0x05:
        k = PageKind::TableInterior;
        break;
    case 0x0a:
        k = PageKind::IndexLeaf;
        break;
    case 0x0d:
        k = PageKind::TableLeaf;
        break;
    default:
        return PageKind::Unreadable;
    }
    const bool interior = k == PageKind::IndexInterior || k == PageKind::TableInterior;
    const int headerSize = interior ? 12 : 8;
    const int cells = be16(h + 3);
    const int contentStart = be16(h + 5) == 0 ? 65536 : be16(h + 5);
    const int arrayEnd = headerOffset(n) + headerSize + 2 * cells;
    if (arrayEnd > m_usable || (cells > 0 && contentStart < arrayEnd) || contentStart > 65536)
        return PageKind::Unreadable;
    // A right-most child beyond a cut end is a lost child of a readable page; beyond what
    // the file ever held, the page is not one of its b-tree pages.
    if (interior && be32(h + 8) > quint32(std::max(m_pageCount, m_headerPageCount)))
        return PageKind::Unreadable;
    return k;
}

bool PageReader::readPayload(int pageNo, const uchar* cell, qint64 payloadSize, bool tableLeaf,
                             QByteArray& payload) {
    const uchar* base = page(pageNo);
    const uchar* end = base + m_usable;
    const qint64 u = m_usable;
    const qint64 maxLocal = tableLeaf ? u - 35 : ((u - 12) * 64 / 255) - 23;
    const qint64 minLocal = ((u - 12) * 32 / 255) - 23;
    if (payloadSize < 0 || payloadSize > m_size + u)
        return false;
    qint64 local = payloadSize;
    if (payloadSize > maxLocal) {
        const qint64 k = minLocal + ((payloadSize - minLocal) % (u - 4));
        local = k <= maxLocal ? k : minLocal;
    }
    if (cell + local > end)
        return false;
    payload = QByteArray(reinterpret_cast<const char*>(cell), qsizetype(local));
    if (local == payloadSize)
        return true;
    if (cell + local + 4 > end)
        return false;
    quint32 next = be32(cell + local);
    QSet<quint32> chain;
    while (payload.size() < payloadSize) {
        const uchar* ov = page(int(next));
        if (!ov || next == 0 || chain.contains(next))
            return false; // a lost or looping overflow page: the row cannot be read whole
        chain.insert(next);
        m_seen.insert(int(next)); // an overflow page holds no row of its own
        const qint64 take = std::min<qint64>(u - 4, payloadSize - payload.size());
        payload.append(reinterpret_cast<const char*>(ov + 4), qsizetype(take));
        next = be32(ov);
    }
    return true;
}

bool PageReader::decodeRecord(const QByteArray& payload, std::vector<Value>& values) const {
    const uchar* p = reinterpret_cast<const uchar*>(payload.constData());
    const uchar* end = p + payload.size();
    qint64 headerSize = 0;
    int n = readVarint(p, end, headerSize);
    if (!n || headerSize < n || headerSize > payload.size())
        return false;
    const uchar* type = p + n;
    const uchar* body = p + headerSize;
    values.clear();
    while (type < p + headerSize) {
        qint64 t = 0;
        const int m = readVarint(type, p + headerSize, t);
        if (!m)
            return false;
        type += m;
        int len = 0;
        switch (t) {
        case 0:
        case 8:
        case 9:
            break;
        case 1:
        case 2:
        case 3:
        case 4:
            len = int(t);
            break;
        case 5:
            len = 6;
            break;
        case 6:
        case 7:
            len = 8;
            break;
        case 10:
        case 11:
            return false;
        default:
            if (t < 12 || t > 2 * qint64(payload.size()) + 13)
                return false;
            len = int((t - 12) / 2);
            break;
        }
        if (body + len > end)
            return false;
        switch (t) {
        case 0:
            values.emplace_back();
            break;
        case 8:
            values.emplace_back(0LL);
            break;
        case 9:
            values.emplace_back(1LL);
            break;
        case 7: {
            const quint64 bits = (quint64(be32(body)) << 32) | be32(body + 4);
            double d;
            std::memcpy(&d, &bits, sizeof d);
            values.emplace_back(d);
            break;
        }
        default:
            if (t <= 6) {
                values.emplace_back(static_cast<long long>(signedBigEndian(body, len)));
            } else if (t % 2) {
                values.emplace_back(QString::fromUtf8(reinterpret_cast<const char*>(body), len));
            } else {
                return false; // the catalogue stores no blobs: this is not one of its rows
            }
            break;
        }
        body += len;
    }
    return true;
}

bool PageReader::pageRecords(int n, std::vector<StoredRecord>& out) {
    const PageKind k = kind(n);
    if (k == PageKind::Unreadable || k == PageKind::TableInterior)
        return false;
    const uchar* p = page(n);
    const uchar* h = p + headerOffset(n);
    const bool interior = k == PageKind::IndexInterior;
    const uchar* cellArray = h + (interior ? 12 : 8);
    const int cells = be16(h + 3);
    const uchar* end = p + m_usable;
    bool whole = true;
    for (int i = 0; i < cells; ++i) {
        const int off = be16(cellArray + 2 * i);
        if (off < headerOffset(n) + 8 || off >= m_usable) {
            whole = false;
            ++m_account.lostCells;
            continue;
        }
        const uchar* c = p + off + (interior ? 4 : 0);
        qint64 payloadSize = 0;
        int used = readVarint(c, end, payloadSize);
        if (!used) {
            whole = false;
            ++m_account.lostCells;
            continue;
        }
        c += used;
        StoredRecord rec;
        if (k == PageKind::TableLeaf) {
            used = readVarint(c, end, rec.rowid);
            if (!used) {
                whole = false;
                ++m_account.lostCells;
                continue;
            }
            c += used;
        }
        QByteArray payload;
        if (!readPayload(n, c, payloadSize, k == PageKind::TableLeaf, payload) ||
            !decodeRecord(payload, rec.values)) {
            whole = false;
            ++m_account.lostCells;
            continue;
        }
        out.push_back(std::move(rec));
    }
    return whole;
}

bool PageReader::walkPage(int n, int depth, const std::function<void(const StoredRecord&)>& sink) {
    if (depth > kMaxDepth || m_seen.contains(n)) {
        // A page met twice, or a tree deeper than any, is a pointer the damage garbled.
        m_account.lostPages.push_back({0, depth});
        return false;
    }
    m_seen.insert(n);
    const PageKind k = kind(n);
    if (k == PageKind::Unreadable) {
        m_account.lostPages.push_back({n, depth});
        return false;
    }
    auto hand = [&](const StoredRecord& r) {
        ++m_account.records;
        sink(r);
    };
    if (k == PageKind::TableLeaf || k == PageKind::IndexLeaf) {
        std::vector<StoredRecord> records;
        const int lostBefore = m_account.lostCells;
        const bool whole = pageRecords(n, records);
        for (const StoredRecord& r : records)
            hand(r);
        m_account.leafDepth = depth;
        const long cells = long(records.size()) + (m_account.lostCells - lostBefore);
        ++m_account.leaves;
        m_account.leafCells += cells;
        m_account.tally(depth, cells);
        return whole;
    }
    // Interior: each cell's left child, then (an index's) the cell's own record, and the
    // right-most child last, so records come in key order.
    const uchar* p = page(n);
    const uchar* h = p + headerOffset(n);
    const int cells = be16(h + 3);
    std::vector<StoredRecord> own;
    bool whole = true;
    if (k == PageKind::IndexInterior) {
        const int lostBefore = m_account.lostCells;
        whole = pageRecords(n, own);
        const long ownCells = long(own.size()) + (m_account.lostCells - lostBefore);
        ++m_account.interiors;
        m_account.interiorCells += ownCells;
        m_account.tally(depth, ownCells);
    }
    size_t nextOwn = 0;
    for (int i = 0; i < cells; ++i) {
        const int off = be16(h + 12 + 2 * i);
        if (off < headerOffset(n) + 12 || off + 4 > m_usable) {
            whole = false;
            m_account.lostPages.push_back({0, depth + 1}); // the child is not known
            continue;
        }
        const int child = int(be32(p + off));
        whole = walkPage(child, depth + 1, sink) && whole;
        if (nextOwn < own.size())
            hand(own[nextOwn++]);
    }
    for (; nextOwn < own.size(); ++nextOwn)
        hand(own[nextOwn]);
    return walkPage(int(be32(h + 8)), depth + 1, sink) && whole;
}

bool PageReader::walk(int root, const std::function<void(const StoredRecord&)>& sink) {
    m_account = {};
    return walkPage(root, 0, sink);
}

int PageReader::seenBeyondEnd() const {
    return int(std::count_if(m_seen.begin(), m_seen.end(),
                             [&](int n) { return n > m_pageCount && n <= m_headerPageCount; }));
}

int PageReader::maxCells(PageKind k, int values) const {
    // A record: its header's length, a type per value, and bodies that may all be empty.
    const int record = 1 + values;
    int cell = 1 + record; // the payload's length first
    int header = 8;
    switch (k) {
    case PageKind::TableLeaf:
        cell += 1; // the rowid
        break;
    case PageKind::IndexInterior:
        cell += 4; // the left child
        header = 12;
        break;
    case PageKind::IndexLeaf:
        break;
    default:
        return 0; // a table's interior page holds keys, never rows
    }
    // The engine never makes a cell shorter than four bytes.
    return (m_usable - header) / (std::max(cell, 4) + 2);
}

void PageReader::markFreePages() {
    if (m_pageCount < 1)
        return;
    const uchar* h = page(1);
    if (std::memcmp(h, "SQLite format 3", 16) != 0)
        return;
    quint32 trunk = be32(h + 32);
    QSet<quint32> trunks;
    while (trunk != 0 && int(trunk) <= m_pageCount && !trunks.contains(trunk)) {
        trunks.insert(trunk);
        m_seen.insert(int(trunk));
        const uchar* t = page(int(trunk));
        const quint32 leaves = be32(t + 4);
        for (quint32 i = 0; i < leaves && 8 + 4 * i + 4 <= quint32(m_usable); ++i) {
            const quint32 leaf = be32(t + 8 + 4 * i);
            if (leaf >= 1 && int(leaf) <= m_pageCount)
                m_seen.insert(int(leaf));
        }
        trunk = be32(t);
    }
}

} // namespace vdb::detail
