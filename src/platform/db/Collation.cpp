#include "platform/db/Collation.h"

#include <sqlite3.h>

#include "platform/db/Value.h"

namespace vdb {
namespace {

inline unsigned char lowerByte(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? c + 32 : c;
}

int collate(void*, int lenA, const void* a, int lenB, const void* b) {
    auto* pa = static_cast<const unsigned char*>(a);
    auto* pb = static_cast<const unsigned char*>(b);
    // The bytes both keys share compare equal whatever they hold, so they are passed over
    // up to the last plain ASCII character among them (after it no accent can reach back):
    // the keys of one accented label or composer, hundreds of thousands of them in a large
    // catalogue, then compare without building strings.
    {
        const int shorter = lenA < lenB ? lenA : lenB;
        int same = 0;
        while (same < shorter && pa[same] == pb[same])
            ++same;
        while (same > 0 && (pa[same - 1] & 0x80))
            --same;
        pa += same;
        pb += same;
        lenA -= same;
        lenB -= same;
        a = pa;
        b = pb;
    }
    // Nearly every name is plain ASCII: compare bytes case-blind without building strings.
    const int n = lenA < lenB ? lenA : lenB;
    for (int i = 0; i < n; ++i) {
        unsigned char x = pa[i], y = pb[i];
        if ((x | y) & 0x80)
            return compareText(QString::fromUtf8(reinterpret_cast<const char*>(a), lenA),
                               QString::fromUtf8(reinterpret_cast<const char*>(b), lenB));
        x = lowerByte(x);
        y = lowerByte(y);
        if (x != y)
            return x < y ? -1 : 1;
    }
    const unsigned char* rest = lenA > n ? pa + n : pb + n;
    const int restLen = (lenA > n ? lenA : lenB) - n;
    for (int i = 0; i < restLen; ++i)
        if (rest[i] & 0x80)
            return compareText(QString::fromUtf8(reinterpret_cast<const char*>(a), lenA),
                               QString::fromUtf8(reinterpret_cast<const char*>(b), lenB));
    return lenA == lenB ? 0 : (lenA < lenB ? -1 : 1);
}

} // namespace

int registerCatalogueCollation(sqlite3* db) {
    return sqlite3_create_collation_v2(db, kCatalogueCollation, SQLITE_UTF8, nullptr, collate,
                                       nullptr);
}

} // namespace vdb
