/*
 * Decides what the header boxes do with a key, a paste or the loss of focus, and builds the texts
 * and masks for editing times and amounts. The functions keep no state: they work from their
 * arguments and the shared separator and mask strings, and hand back a verdict for the window to
 * act on. For a fixed list, FixedListRuleOf first turns the box and window kind into a rule, which
 * JudgeFixedListKey then applies to each key through the shared name-box logic. Amounts and times
 * are checked in full only on leaving the box, since the key tests look at single characters and
 * lengths.
 */
#include "recordings/RecordingEntryRules.h"

#include "core/Conversions.h"
#include "core/NameBoxKeys.h"
#include "platform/ui/KeyCodes.h"

namespace {

// The largest number of units the column holds (16 bits).
constexpr int64_t kMostUnits = 32767;

bool isDigit(int keyAscii) {
    return keyAscii >= '0' && keyAscii <= '9';
}

// With a one-character separator the result is digits + 3 characters long, so 3 gives "###.##",
// which is 6.
QString emptyAmountMask(int digits) {
    return QString(digits, u'#') + g_sDecimalSep + QStringLiteral("##");
}

} // namespace

QString ThreeDigitTimeMask() {
    return QStringLiteral("###") + g_sSecondsMask;
}

QString FourDigitTimeMask() {
    return QStringLiteral("####") + g_sSecondsMask;
}

QString AmountMask() {
    return QStringLiteral("####") + g_sFractionMask;
}

// This is how the unfilled box reads, so it has the bare separator, without the backslash the mask
// carries. TimeLeaveRefusal compares against it.
QString EmptyThreeDigitTime() {
    return QStringLiteral("###") + g_sTimeSep + QStringLiteral("##");
}

MaskedText NewRecordingTime() {
    return {QStringLiteral("000") + g_sZeroSeconds, ThreeDigitTimeMask()};
}

MaskedText NewRecordingAmount() {
    return {QStringLiteral("0000") + g_sZeroFraction, AmountMask()};
}

MaskedText TimeEditText(const QString& shown) {
    QString text = shown;
    if (text.isEmpty())
        text = QStringLiteral("000") + g_sZeroSeconds;
    else if (text.size() == 4)
        text.prepend(QStringLiteral("00"));
    else if (text.size() == 5)
        text.prepend(u'0');
    // The padding above decides which mask fits: "5:30" has become "005:30" and "12:30" has become
    // "012:30", both 6 characters, while "1234:30" already has 7.
    if (text.size() == 6)
        return {text, ThreeDigitTimeMask()};
    if (text.size() == 7)
        return {text, FourDigitTimeMask()};
    return {text, QString()};
}

MaskedText AmountEditText(const QString& shown) {
    QString text = shown;
    if (text.isEmpty())
        return NewRecordingAmount();
    // Pad to four digits before the separator, unless the text is an unfilled mask of its
    // own length (which padding with zeros would turn into an amount).
    const int size = int(text.size());
    // "5.00" has 4 characters, so 7 - 4 = 3 zeros give "0005.00"; "12.50" gets two and becomes
    // "0012.50". An unfilled "###.##" is left alone.
    if (size >= 3 && size <= 6 && text != emptyAmountMask(size - 3))
        text.prepend(QString(7 - size, u'0'));
    if (text.size() > 7)
        return {text, QString()};
    return {text, AmountMask()};
}

// ---- fixed lists ---------------------------------------------------------------------------

FixedListRule FixedListRuleOf(FixedListBox box, RecordingWindowKind kind, int definedSize) {
    FixedListRule rule;
    switch (box) {
    case FixedListBox::Media:
        rule.refuseAt = 11; // refused once the text is longer than 10 characters
        rule.noMatchText = QStringLiteral("Only valid Media allowed");
        rule.sorted = true;
        break;
    case FixedListBox::SPARS:
        rule.refuseAt = definedSize;
        rule.noMatchText = QStringLiteral("Only valid SPARS codes allowed");
        break;
    case FixedListBox::Owned:
        // Only the Control Center limits the length here, and it sets no status text, so an
        // unmatched key there is refused without a message. Other windows have the message but no
        // limit.
        if (kind == RecordingWindowKind::ControlCenter) {
            rule.refuseAt = definedSize;
            rule.enterRemovesSelection = true;
        } else {
            rule.noMatchText = QStringLiteral("Only valid Owned? codes allowed");
        }
        break;
    case FixedListBox::Reissue:
        rule.noMatchText = QStringLiteral("Only valid Reissue codes allowed");
        break;
    case FixedListBox::RateSound:
    case FixedListBox::RatePerf:
        rule.noMatchText = QStringLiteral("Only valid Ratings allowed");
        break;
    }
    return rule;
}

FixedListKey JudgeFixedListKey(const FixedListRule& rule, int keyAscii, const QString& text,
                               int16_t selStart, int16_t selLength, const QStringList& entries) {
    using Action = FixedListKey::Action;
    // A fixed list takes only its own entries: no character is refused as such, a key no
    // entry begins with is.
    NameBoxRule nameRule;
    nameRule.definedSize = rule.refuseAt;
    nameRule.refuseUnmatched = true;
    nameRule.refusesCharacters = false;
    const NameBoxKey judged = JudgeNameBoxKey(
        nameRule, keyAscii, text, selStart, selLength,
        [&](const QString& typed) {
            // The bisecting search relies on the entries being in order, so sorted may be set only
            // for a list that is; an unordered list could hide an entry that is there.
            return int(rule.sorted ? FindInSortedList(entries, typed, SEARCH_PREFIX)
                                   : FindInList(entries, typed, SEARCH_PREFIX));
        },
        [&](int i) { return entries[i]; });
    FixedListKey key;
    switch (judged.action) {
    case NameBoxAction::Restore:
        key.action = Action::Restore;
        break;
    case NameBoxAction::Backspace:
        key.action = Action::Backspace;
        break;
    case NameBoxAction::Refuse:
        key.action = Action::Refuse;
        // An empty typed text marks the other refusal, the one for length, which leaves the status
        // empty.
        if (!judged.completion.typed.isEmpty()) // a key no entry begins with
            key.status = rule.noMatchText;
        break;
    case NameBoxAction::Enter:
        key.action = rule.enterRemovesSelection ? Action::RemoveSelection : Action::Pass;
        break;
    case NameBoxAction::Complete:
    case NameBoxAction::Pass:
        // Both verdicts hand over a completion. For "Y" completed to "Yes" the selection starts at
        // 1, behind the typed letter, and covers "es".
        key.action = Action::Complete;
        key.completion = judged.completion;
        // The untyped tail of the entry stands selected, so the next key replaces it.
        if (key.completion.selLength > 0)
            key.completion.selStart = int16_t(key.completion.typed.size());
        break;
    }
    return key;
}

// Searches without bisection, so it works for sorted and unsorted lists alike.
bool FixedListPasteAccepted(const QString& result, const QStringList& entries) {
    return FindInList(entries, result, SEARCH_EXACT) >= 0;
}

// ---- number boxes --------------------------------------------------------------------------

DigitKey JudgeDigitKey(int keyAscii, int textLength, int selLength, int maxDigits) {
    if (keyAscii != ui::vbKeyReturn && !isDigit(keyAscii))
        return DigitKey::NotANumber;
    // The selection counts as already gone: a full year box of 4 characters with 1 selected holds
    // 3, and 3 < 4 lets the digit in.
    return textLength - selLength < maxDigits ? DigitKey::Accept : DigitKey::TooLong;
}

// The digit test looks at the pasted text, the length test at the whole box afterwards: "12"
// pasted over the "85" of "1985" gives "1912", which fits 4 digits.
DigitKey JudgeDigitsPaste(const QString& pasted, const QString& result, int maxDigits) {
    for (const QChar c : pasted)
        if (!isDigit(c.unicode()))
            return DigitKey::NotANumber;
    return result.size() <= maxDigits ? DigitKey::Accept : DigitKey::TooLong;
}

QString UnitsTooLongText() {
    return QStringLiteral("Units must be < 1000");
}

SpinStep SpinUnits(const QString& boxText, bool up) {
    const int64_t number = BoxNumber(boxText);
    if (up ? number >= kMostUnits : number <= 0)
        return {boxText, false};
    // The upper bound matters only on the way down from a number already too large: 40000 becomes
    // 32767, not 39999.
    return {QString::number(std::min(kMostUnits, up ? number + 1 : number - 1)), true};
}

// ---- amount and time -----------------------------------------------------------------------

AmountKey JudgeAmountKey(int keyAscii, int textLength, int selLength) {
    if (!isDigit(keyAscii) && keyAscii != '$' && keyAscii != '.')
        return AmountKey::Invalid;
    // A filled "0000.00" is exactly 7 characters, so the test must be > 7 for a full masked box to
    // go on taking keys with nothing selected.
    return textLength - selLength > 7 ? AmountKey::TooLong : AmountKey::Accept;
}

AmountLeave JudgeAmountOnLeaving(const QString& text) {
    if (text.trimmed().isEmpty())
        return AmountLeave::Accepted;
    // An unfilled mask comes back as zero and passes the range test, while a partly filled one
    // such as "12##.##" has no value and is refused.
    const std::optional<vdb::Currency> amount = PaidBoxAmount(text);
    if (!amount)
        return AmountLeave::InvalidCharacters;
    // The limit is given in cents, 3000000 being 30000.00. Both ends are allowed, so 30000.00
    // passes and 30000.01 does not.
    if (*amount < vdb::Currency() || *amount > vdb::Currency::fromCents(3000000))
        return AmountLeave::OutOfRange;
    return AmountLeave::Accepted;
}

QString AmountInvalidText() {
    return QStringLiteral("Amount Paid has invalid characters");
}

QString AmountRangeText() {
    return QStringLiteral("Amount paid must be between 0 and 30000") + g_sZeroFraction;
}

QString TimeLeaveRefusal(const QString& text) {
    if (text.isEmpty() || text == EmptyThreeDigitTime())
        return QString();
    const QString invalid = QStringLiteral("Time has invalid characters");
    // This has to come before the seconds test: "005:3#" ends in "3#", which BoxNumber reads as 3,
    // and that would pass as valid seconds.
    if (text.contains(u'#'))
        return invalid;
    // Tested before the conversion so that "012:75" is answered with its own text for the seconds
    // rather than the one for invalid characters.
    if (BoxNumber(text.right(2)) >= 60)
        return QStringLiteral("Time is invalid");
    // An unmasked box (a stored time too long for the four-digit mask) may be typed into
    // freely; whatever does not read as a time is refused like an unfilled position.
    if (TimeTextToSeconds(text) == -1)
        return invalid;
    return QString();
}
