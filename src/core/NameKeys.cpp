/*
 * The plain name-key judgement is a thin layer over JudgeNameEditKey, run with a default rule that
 * carries only the size.
 */
#include "core/NameKeys.h"

#include "core/NameBoxKeys.h"

bool IsRefusedNameCharacter(int keyAscii) {
    // The range test comes first because QChar holds 16 bits.
    return keyAscii > 0 && keyAscii <= 0xFFFF && kNameRefusedCharacters.contains(QChar(keyAscii));
}

QString InvalidCharacterText() {
    return QStringLiteral("Invalid character");
}

NameKey JudgeNameKey(int keyAscii, int textLength, int selLength, int definedSize) {
    NameBoxRule rule;
    rule.definedSize = definedSize;
    const NameBoxKey key = JudgeNameEditKey(rule, keyAscii, textLength, selLength);
    switch (key.action) {
    case NameBoxAction::Restore:
        return NameKey::Cancel;
    case NameBoxAction::Refuse:
        // Under the default rule only a refused character carries a status text, so an empty one
        // means the size test refused.
        return key.status.isEmpty() ? NameKey::TooLong : NameKey::Invalid;
    default:
        return NameKey::Accept;
    }
}
