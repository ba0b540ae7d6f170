#pragma once
// The one judgement of a key typed into a box that holds a name, a title or a key value:
// such a text never holds a backslash, a vertical bar or a double quote, which the
// catalogue uses as path and field separators.

#include <QString>

// The characters a name, title or location box refuses ("Invalid character"); a paste
// is refused when it holds one of them.
inline const QString kNameRefusedCharacters = QStringLiteral("\\|\"");

// True for the characters a name, title or key refuses.
bool IsRefusedNameCharacter(int keyAscii);
// The status text of a refused character.
QString InvalidCharacterText(); // "Invalid character"

// How a name box takes a typed key (KeyPress code), as the one name-box judge answers it for
// a one-line edit (core/NameBoxKeys). Enter is judged like any character once the caller
// has removed the selected text.
enum class NameKey { Accept, Cancel, Invalid, TooLong };
NameKey JudgeNameKey(int keyAscii, int textLength, int selLength, int definedSize);
