#include "platform/db/Value.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace vdb {

Error::Error(int number, QString description)
    : m_number(number), m_description(std::move(description)),
      m_what(QStringLiteral("%1: %2").arg(number).arg(m_description).toUtf8()) {}

// ---- Currency ---------------------------------------------------------------------------

namespace {
std::int64_t roundedDivide(std::int64_t value, std::int64_t divisor) {
    // Half away from zero, as money is rounded for display.
    std::int64_t q = value / divisor;
    std::int64_t r = value % divisor;
    if (std::llabs(r) * 2 >= divisor)
        q += (value < 0) ? -1 : 1;
    return q;
}
} // namespace

std::optional<Currency> Currency::parse(QStringView text, QChar decimalSeparator) {
    QStringView t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool negative = false;
    qsizetype i = 0;
    if (t[0] == u'-' || t[0] == u'+') {
        negative = t[0] == u'-';
        ++i;
    }
    std::int64_t whole = 0;
    int digits = 0;
    for (; i < t.size() && t[i].isDigit(); ++i, ++digits) {
        whole = whole * 10 + t[i].digitValue();
        if (whole > 900000000000000LL)
            return std::nullopt;
    }
    std::int64_t fraction = 0; // in hundred-thousandths, one digit beyond ours for rounding
    if (i < t.size() && t[i] == decimalSeparator) {
        ++i;
        int place = 0;
        for (; i < t.size() && t[i].isDigit(); ++i, ++digits, ++place) {
            if (place < 5)
                fraction = fraction * 10 + t[i].digitValue();
        }
        for (; place < 5; ++place)
            fraction *= 10;
    }
    if (i != t.size() || digits == 0)
        return std::nullopt;
    std::int64_t units = whole * 10000 + (fraction + 5) / 10;
    return Currency(negative ? -units : units);
}

QString Currency::toString(QChar decimalSeparator, int decimals) const {
    decimals = std::clamp(decimals, 0, 4);
    std::int64_t scale = 1;
    for (int i = decimals; i < 4; ++i)
        scale *= 10;
    std::int64_t v = roundedDivide(m_units, scale);
    bool negative = v < 0;
    std::int64_t a = negative ? -v : v;
    std::int64_t div = 1;
    for (int i = 0; i < decimals; ++i)
        div *= 10;
    QString s = QString::number(a / div);
    if (decimals > 0)
        s += decimalSeparator + QStringLiteral("%1").arg(a % div, decimals, 10, QChar(u'0'));
    return negative ? QStringLiteral("-") + s : s;
}

// ---- Value ------------------------------------------------------------------------------

QString Value::toString() && {
    if (auto p = std::get_if<QString>(&m_v))
        return std::move(*p);
    return std::as_const(*this).toString();
}

QString Value::toString() const& {
    if (auto p = std::get_if<QString>(&m_v))
        return *p;
    if (auto p = std::get_if<std::int64_t>(&m_v))
        return QString::number(*p);
    if (auto p = std::get_if<double>(&m_v))
        return QString::number(*p, 'g', 15);
    if (auto p = std::get_if<Currency>(&m_v)) {
        QString s = p->toString(u'.', 4);
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
        return s;
    }
    return QString();
}

std::int64_t Value::toInt() const {
    if (auto p = std::get_if<std::int64_t>(&m_v))
        return *p;
    if (auto p = std::get_if<double>(&m_v))
        return std::llround(*p);
    if (auto p = std::get_if<Currency>(&m_v))
        return roundedDivide(p->units(), 10000);
    if (auto p = std::get_if<QString>(&m_v)) {
        bool ok = false;
        std::int64_t v = p->trimmed().toLongLong(&ok);
        if (ok)
            return v;
        double d = p->trimmed().toDouble(&ok);
        return ok ? std::llround(d) : 0;
    }
    return 0;
}

Currency Value::toCurrency() const {
    if (auto p = std::get_if<Currency>(&m_v))
        return *p;
    if (auto p = std::get_if<std::int64_t>(&m_v))
        return Currency::fromUnits(*p * 10000);
    if (auto p = std::get_if<double>(&m_v))
        return Currency::fromUnits(std::llround(*p * 10000.0));
    if (auto p = std::get_if<QString>(&m_v))
        return Currency::parse(*p).value_or(Currency());
    return Currency();
}

double Value::toDouble() const {
    if (auto p = std::get_if<double>(&m_v))
        return *p;
    if (auto p = std::get_if<std::int64_t>(&m_v))
        return double(*p);
    if (auto p = std::get_if<Currency>(&m_v))
        return double(p->units()) / 10000.0;
    if (auto p = std::get_if<QString>(&m_v))
        return p->trimmed().toDouble();
    return 0.0;
}

bool Value::operator==(const Value& o) const {
    if (m_v.index() == o.m_v.index())
        return m_v == o.m_v;
    if (isNull() || o.isNull() || isText() || o.isText())
        return false;
    if (isCurrency() || o.isCurrency())
        return toCurrency() == o.toCurrency();
    return toDouble() == o.toDouble();
}

// ---- Text comparison --------------------------------------------------------------------

namespace {
bool isAscii(QStringView s) {
    for (QChar c : s)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

inline char16_t asciiLower(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

// Case folded and decomposed: differs between two texts only where accents or letters do.
QString foldedForm(QStringView s) {
    return s.toString().normalized(QString::NormalizationForm_D).toCaseFolded();
}

// The folded form without its accents: the letters alone.
QString baseForm(const QString& folded) {
    QString out;
    out.reserve(folded.size());
    for (QChar c : folded) {
        auto cat = c.category();
        if (cat != QChar::Mark_NonSpacing && cat != QChar::Mark_SpacingCombining &&
            cat != QChar::Mark_Enclosing)
            out.append(c);
    }
    return out;
}

int sign(int v) {
    return (v > 0) - (v < 0);
}

// The Latin letters of names and titles, accented ones included, come below this.
constexpr char16_t kLatinEnd = 0x250;

// What each character below kLatinEnd contributes to a comparison: its folded form without
// accents, made by the general rule from the character alone. No such character decomposes
// into anything that could combine with its neighbours, so a text of them compares as the
// string of these pieces, and the comparison below orders exactly as the general rule does
// without building either whole form (an accented name is compared thousands of times in a
// rename, a sort or a search).
const std::array<QString, kLatinEnd>& latinPieces() {
    static const std::array<QString, kLatinEnd> pieces = [] {
        std::array<QString, kLatinEnd> p;
        for (char16_t c = 0; c < kLatinEnd; ++c)
            p[c] = baseForm(foldedForm(QStringView(&c, 1)));
        return p;
    }();
    return pieces;
}

bool isLatin(QStringView s) {
    for (QChar c : s)
        if (c.unicode() >= kLatinEnd)
            return false;
    return true;
}

int compareLatin(QStringView a, QStringView b) {
    const auto& pieces = latinPieces();
    qsizetype ia = 0, ib = 0;
    QStringView pa, pb; // what is left of the current character's piece on each side
    for (;;) {
        while (pa.isEmpty() && ia < a.size())
            pa = pieces[a[ia++].unicode()];
        while (pb.isEmpty() && ib < b.size())
            pb = pieces[b[ib++].unicode()];
        if (pa.isEmpty() || pb.isEmpty())
            return pa.isEmpty() ? (pb.isEmpty() ? 0 : -1) : 1;
        if (pa.front() != pb.front())
            return pa.front() < pb.front() ? -1 : 1;
        pa = pa.sliced(1);
        pb = pb.sliced(1);
    }
}
} // namespace

int compareText(QStringView a, QStringView b) {
    if (isAscii(a) && isAscii(b)) {
        const qsizetype n = std::min(a.size(), b.size());
        for (qsizetype i = 0; i < n; ++i) {
            char16_t x = asciiLower(a[i].unicode());
            char16_t y = asciiLower(b[i].unicode());
            if (x != y)
                return x < y ? -1 : 1;
        }
        return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
    }
    // Letters alone decide: "dvorak, antonin" is the key of "Dvořák, Antonín", so the
    // unique indexes, Seek, the duplicate tests and the completion all judge one name alike.
    if (isLatin(a) && isLatin(b))
        return compareLatin(a, b);
    return sign(QStringView(baseForm(foldedForm(a))).compare(QStringView(baseForm(foldedForm(b)))));
}

bool textStartsWith(QStringView text, QStringView prefix) {
    if (isAscii(text) && isAscii(prefix)) {
        if (prefix.size() > text.size())
            return false;
        for (qsizetype i = 0; i < prefix.size(); ++i)
            if (asciiLower(text[i].unicode()) != asciiLower(prefix[i].unicode()))
                return false;
        return true;
    }
    // Accents are ignored here so that every entry beginning with the typed letters stands
    // together in a list sorted by compareText.
    return baseForm(foldedForm(text)).startsWith(baseForm(foldedForm(prefix)));
}

} // namespace vdb
