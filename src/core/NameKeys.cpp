#include "core/NameKeys.h"

bool IsRefusedNameCharacter(int keyAscii) {
    return keyAscii > 0 && keyAscii <= 0xFFFF && kNameRefusedCharacters.contains(QChar(keyAscii));
}

QString InvalidCharacterText() {
    return QStringLiteral("Invalid character");
}

NameKey JudgeNameKey(int keyAscii, int textLength, int selLength, int definedSize) {
    if (keyAscii == 8)
        return NameKey::Accept;
    if (keyAscii == 27)
        return NameKey::Cancel;
    if (IsRefusedNameCharacter(keyAscii))
        return NameKey::Invalid;
    // The text after the key replaces the selection must stay within the column's size.
    if (definedSize - 1 >= textLength - selLength)
        return NameKey::Accept;
    return NameKey::TooLong;
}
