#include "recordings/RecordingHeader.h"

#include <array>

#include "core/Conversions.h"
#include "core/SharedState.h"
#include "platform/Shell.h"

using vdb::Value;

namespace {

const QString kLabel = QStringLiteral("Label");
const QString kID = QStringLiteral("ID");
const QString kTitle = QStringLiteral("Title");
const QString kMedia = QStringLiteral("Media");
const QString kNumUnits = QStringLiteral("NumUnits");
const QString kTotalTime = QStringLiteral("TotalTime");
const QString kSPARS = QStringLiteral("SPARS");
const QString kOwned = QStringLiteral("Owned?");
const QString kPrice = QStringLiteral("Price");
const QString kYear = QStringLiteral("Year");
const QString kReissue = QStringLiteral("Reissue?");
const QString kRateSound = QStringLiteral("RateSound");
const QString kRatePerformance = QStringLiteral("RatePerformance");

QChar decimalSeparator() {
    return g_sDecimalSep.isEmpty() ? QChar(u'.') : g_sDecimalSep.at(0);
}

bool blank(const Value& stored) {
    return stored.isNull() || stored.toString().isEmpty();
}

// A text column against its box: a stored Null never differs here, an equal text in
// another letter case neither; then the column counts as changed when exactly one side is
// blank.
bool textChanged(const QString& boxText, const Value& stored, const QString& blankBoxText) {
    if (!stored.isNull() && !vdb::textEquals(boxText, stored.toString()))
        return true;
    return blankBoxText.trimmed().isEmpty() != blank(stored);
}

// A number column against the box's number; a stored Null never differs.
bool numberChanged(int64_t boxNumber, const Value& stored) {
    return !stored.isNull() && boxNumber != stored.toInt();
}

// The stored one-letter codes of the Owned and Reissue boxes and the words the boxes show;
// Reissue knows the first two.
struct CodeWord {
    const char* code;
    const char* word;
};
constexpr std::array<CodeWord, 3> kOwnedWords{{{"Y", "Yes"}, {"N", "No"}, {"W", "Want"}}};
constexpr std::size_t kReissueWords = 2;

// The box word of a stored code, letter case ignored; "" for any other value.
QString wordOf(const Value& stored, std::size_t words) {
    for (std::size_t i = 0; i < words; ++i)
        if (vdb::textEquals(stored.toString(), QString::fromLatin1(kOwnedWords[i].code)))
            return QString::fromLatin1(kOwnedWords[i].word);
    return QString();
}

// The stored code of a box word, letter case ignored; "" for any other text.
QString codeOf(const QString& boxText, std::size_t words) {
    for (std::size_t i = 0; i < words; ++i)
        if (vdb::textEquals(boxText, QString::fromLatin1(kOwnedWords[i].word)))
            return QString::fromLatin1(kOwnedWords[i].code);
    return QString();
}

bool isEmptyAmountMask(const QString& text) {
    const QString tail = g_sDecimalSep + QStringLiteral("##");
    return text == QStringLiteral("###") + tail || text == QStringLiteral("####") + tail;
}

} // namespace

const QStringList& SparsCodes() {
    static const QStringList codes{"AAD", "ADA", "ADD", "AAA", "DAA", "DAD", "DDA",
                                   "DDD", "A?A", "A?D", "D?A", "??A", "??D", "???"};
    return codes;
}

const QStringList& OwnedTexts() {
    static const QStringList texts{"Yes", "No", "Want"};
    return texts;
}

const QStringList& ReissueTexts() {
    static const QStringList texts{"Yes", "No"};
    return texts;
}

QStringList RatingTexts() {
    QStringList texts;
    for (int16_t code = 1; code <= 5; ++code)
        texts << RatingName(code);
    return texts;
}

QString PaidBoxText(const vdb::Currency& amount) {
    // The shortest text of the exact amount, then brought to at least two decimals.
    const QChar sep = decimalSeparator();
    QString text = amount.toString(sep, 4);
    while (text.endsWith(u'0') && text.contains(sep))
        text.chop(1);
    if (text.endsWith(sep))
        text.chop(1);
    const qsizetype at = text.indexOf(sep);
    if (at < 0)
        return text + g_sZeroFraction;
    if (text.size() - at - 1 == 1)
        return text + QStringLiteral("0");
    return text;
}

RecordingHeader RecordingBoxTexts(const vdb::Recordset& row) {
    RecordingHeader h;
    h.Label = row.field(kLabel).toString();
    h.ID = row.field(kID).toString();
    h.Title = row.field(kTitle).toString();
    h.Media = row.field(kMedia).toString();
    h.NumUnits = row.field(kNumUnits).isNull() ? QString() : row.field(kNumUnits).toString();
    const int64_t seconds = row.field(kTotalTime).toInt();
    if (seconds > 0)
        h.Time = SecondsToTimeText(int32_t(seconds));
    const vdb::Currency price = row.field(kPrice).toCurrency();
    if (price > vdb::Currency())
        h.Paid = PaidBoxText(price);
    h.Owned = wordOf(row.field(kOwned), kOwnedWords.size());
    h.SPARS = row.field(kSPARS).toString();
    h.Reissue = wordOf(row.field(kReissue), kReissueWords);
    h.Year = row.field(kYear).isNull() ? QString() : row.field(kYear).toString();
    const int64_t sound = row.field(kRateSound).toInt();
    const int64_t performance = row.field(kRatePerformance).toInt();
    h.RateSound = sound > 0 ? RatingName(int16_t(sound)) : QString();
    h.RatePerf = performance > 0 ? RatingName(int16_t(performance)) : QString();
    return h;
}

bool HoldsInvalidCharacter(const QString& text) {
    for (const QChar c : text) {
        if (c == u'\\' || c == u'|' || c == u'"' || c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

QString OwnedBoxCode(const QString& ownedBoxText) {
    return codeOf(ownedBoxText, kOwnedWords.size());
}

int64_t BoxNumber(const QString& text) {
    int64_t value = 0;
    int digits = 0;
    for (const QChar c : text.trimmed()) {
        if (c < u'0' || c > u'9' || digits == 12)
            break;
        value = value * 10 + (c.unicode() - u'0');
        ++digits;
    }
    return value;
}

std::optional<vdb::Currency> PaidBoxAmount(const QString& text) {
    if (text.isEmpty() || isEmptyAmountMask(text))
        return vdb::Currency();
    // An unfilled position left in a typed amount is no amount.
    if (text.contains(u'#'))
        return std::nullopt;
    return vdb::Currency::parse(text.trimmed(), decimalSeparator());
}

bool RecordingHeaderChanged(const RecordingHeader& b, const vdb::Recordset& row) {
    // The label is one of the Labels list, whose spelling the save takes; the ID is the
    // recording's own, so a correction of its case or accents alone is a change.
    if (!vdb::textEquals(b.Label.trimmed(), row.field(kLabel).toString()))
        return true;
    if (b.ID.trimmed() != row.field(kID).toString())
        return true;
    if (textChanged(b.Title.trimmed(), row.field(kTitle), b.Title))
        return true;
    if (textChanged(b.Media.trimmed(), row.field(kMedia), b.Media))
        return true;
    if (numberChanged(BoxNumber(b.NumUnits), row.field(kNumUnits)))
        return true;
    if (numberChanged(TimeTextToSeconds(b.Time.trimmed()), row.field(kTotalTime)))
        return true;
    if (textChanged(OwnedBoxCode(b.Owned), row.field(kOwned), b.Owned))
        return true;
    if (textChanged(b.SPARS.trimmed(), row.field(kSPARS), b.SPARS))
        return true;
    if (textChanged(b.Reissue.trimmed().left(1), row.field(kReissue), b.Reissue))
        return true;

    const Value price = row.field(kPrice);
    const std::optional<vdb::Currency> paid = PaidBoxAmount(b.Paid);
    if (!paid)
        return true;
    if (!price.isNull() && *paid != price.toCurrency())
        return true;
    // A Null price against any amount text is a change, so the save writes the 0 the column
    // should hold. A stored 0 against the empty box is none: the write stores 0 for it.
    if (price.isNull() && !b.Paid.isEmpty())
        return true;

    const Value year = row.field(kYear);
    const int64_t boxYear = b.Year.trimmed().isEmpty() ? 0 : BoxNumber(b.Year);
    if (numberChanged(boxYear, year) || (boxYear > 0 && year.isNull()))
        return true;

    if (numberChanged(RatingCode(b.RateSound.trimmed()), row.field(kRateSound)))
        return true;
    return numberChanged(RatingCode(b.RatePerf.trimmed()), row.field(kRatePerformance));
}

void WriteRecordingFields(vdb::Recordset& row, const RecordingHeader& b) {
    const QString year = b.Year.trimmed();
    row.setField(kLabel, b.Label.trimmed());
    row.setField(kID, b.ID.trimmed());
    row.setField(kTitle, b.Title.trimmed());
    row.setField(kMedia, b.Media.trimmed());
    row.setField(kNumUnits, b.NumUnits.isEmpty() ? Value(0) : Value(qint64(BoxNumber(b.NumUnits))));
    row.setField(kTotalTime, Value(qint64(TimeTextToSeconds(b.Time.trimmed()))));
    row.setField(kSPARS, b.SPARS);
    row.setField(kPrice, PaidBoxAmount(b.Paid).value_or(vdb::Currency()));
    row.setField(kOwned, OwnedBoxCode(b.Owned));
    row.setField(kYear, year.isEmpty() ? Value() : Value(qint64(BoxNumber(year))));
    row.setField(kReissue, codeOf(b.Reissue, kReissueWords));
    row.setField(kRateSound, Value(int(RatingCode(b.RateSound))));
    row.setField(kRatePerformance, Value(int(RatingCode(b.RatePerf))));
}

YearReleasedRange YearReleasedBounds() {
    YearReleasedRange range;
    range.Last = int16_t(platform::shell().now().date().year() + 1);
    return range;
}

QString YearReleasedMessage() {
    return QStringLiteral("Year Released must be between 1900 and ") +
           QString::number(YearReleasedBounds().Last);
}

bool YearReleasedAccepted(const QString& yearBoxText) {
    if (yearBoxText.trimmed().isEmpty())
        return true;
    const YearReleasedRange range = YearReleasedBounds();
    const int64_t year = BoxNumber(yearBoxText);
    return year >= range.First && year <= range.Last;
}
