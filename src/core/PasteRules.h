#pragma once
// The paste rules the catalogue's boxes share. A paste is judged whole, as the box's key
// rule judges one typed character: a refused character refuses the paste with the key
// rule's words, a text past the column's defined size with a beep, so that nothing of a
// refused paste reaches the box (and no save later meets an over-long or invalid text).

#include <QString>
#include <functional>

#include "core/NameKeys.h"
#include "platform/ui/EditKeys.h"

// refused: the characters the box refuses. size: the defined size of the box's column,
// asked at each paste (0: no limit; a failure to read it shows the standard error box and
// refuses). takes: whether the box takes text at all just now (browse state, no owner);
// empty means always; when it answers false the paste is refused with a beep.
ui::PasteRule TextPasteRule(const QString& refused, std::function<int()> size,
                            std::function<bool()> takes = {});
