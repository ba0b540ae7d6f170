#pragma once
// Field values of the catalogue: Null kept apart from the empty text, 16/32-bit integers,
// currency as exact fixed point, text and memo.

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <exception>
#include <optional>
#include <variant>

namespace vdb {

// Engine error numbers the windows tell apart, and the layer's own.
enum ErrorNumber : int {
    ErrFileNotFound = 53, // file operations (backup, compaction)
    ErrObjectNotSet = 91, // a handle that was never opened
    ErrInvalidArgument = 5,
    ErrUpdateWithoutEdit = 3020,
    ErrNoCurrentRecord = 3021,
    ErrDuplicateKey = 3022,
    ErrFileMissing = 3024, // database file not found
    ErrReadOnly = 3027,
    ErrTransaction = 3034,  // commit/rollback without begin, nested begin
    ErrNotADatabase = 3049, // corrupt or not a database
    ErrNullKey = 3058,      // empty or Null key field
    ErrTableNotFound = 3078,
    ErrIndexNotFound = 3015,
    ErrRecordDeleted = 3167, // the current row was deleted through another handle
    ErrFieldTooSmall = 3163, // text longer than its defined size
    ErrFileInUse = 3196,
    ErrDiskFull = 3026,         // the disk has no room for the change
    ErrChangedElsewhere = 3197, // another program replaced the file since it was opened
    ErrItemNotFound = 3265,     // unknown field name
    ErrRequired = 3314,         // Null in a required field
    ErrOverflow = 3349,         // number out of range for its field
    ErrTypeConversion = 3421,   // a value that cannot be stored in its field's kind
    ErrEngine = 3000,           // any other SQLite failure
};

class Error : public std::exception {
public:
    Error(int number, QString description);
    int number() const { return m_number; }
    const QString& description() const { return m_description; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    int m_number;
    QString m_description;
    QByteArray m_what;
};

enum class FieldType { Integer16, Integer32, Currency, Text, Memo, Double };

// Money as an exact count of ten-thousandths (four decimal places, like the stored type).
class Currency {
public:
    constexpr Currency() = default;
    static constexpr Currency fromUnits(std::int64_t tenThousandths) {
        return Currency(tenThousandths);
    }
    static Currency fromCents(std::int64_t cents) { return Currency(cents * 100); }
    // "12.50" with the given decimal separator; std::nullopt when not a number.
    static std::optional<Currency> parse(QStringView text, QChar decimalSeparator = u'.');
    constexpr std::int64_t units() const { return m_units; }
    // With two decimals (rounded half away from zero) and the given separator.
    QString toString(QChar decimalSeparator = u'.', int decimals = 2) const;
    auto operator<=>(const Currency&) const = default;

private:
    constexpr explicit Currency(std::int64_t u) : m_units(u) {}
    std::int64_t m_units = 0;
};

class Value {
public:
    Value() = default; // Null
    Value(int v) : m_v(std::int64_t(v)) {}
    Value(long v) : m_v(std::int64_t(v)) {}
    Value(long long v) : m_v(std::int64_t(v)) {}
    Value(double v) : m_v(v) {}
    Value(Currency v) : m_v(v) {}
    Value(const QString& v) : m_v(v) {}
    Value(QString&& v) : m_v(std::move(v)) {}
    Value(const char* v) : m_v(QString::fromUtf8(v)) {}
    static Value null() { return Value(); }

    bool isNull() const { return std::holds_alternative<std::monostate>(m_v); }
    bool isText() const { return std::holds_alternative<QString>(m_v); }
    bool isInteger() const { return std::holds_alternative<std::int64_t>(m_v); }
    bool isCurrency() const { return std::holds_alternative<Currency>(m_v); }
    bool isDouble() const { return std::holds_alternative<double>(m_v); }

    // Conversions treat Null as "" or 0, as every reader of the catalogue does. The text of
    // a value about to go (a field just read) is handed over rather than shared.
    QString toString() const&;
    QString toString() &&;
    std::int64_t toInt() const;
    Currency toCurrency() const;
    double toDouble() const;

    bool operator==(const Value& o) const; // Null == Null; texts compared exactly

private:
    std::variant<std::monostate, std::int64_t, double, Currency, QString> m_v;
};

// The catalogue's one text comparison: blind to letter case and to accents, so that two
// names differing only in those are one key (the stored text keeps its accents as typed);
// deterministic (never the user's locale). It is the database collation, the sort of sorted lists
// and the comparison of every search, so bisection and index order always agree.
int compareText(QStringView a, QStringView b);
inline bool textEquals(QStringView a, QStringView b) {
    return compareText(a, b) == 0;
}
// True when text begins with prefix under the same comparison.
bool textStartsWith(QStringView text, QStringView prefix);

} // namespace vdb
