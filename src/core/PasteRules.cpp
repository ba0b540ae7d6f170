/*
 * Builds the closure that judges a paste: whether the box takes text, then the pasted characters,
 * then the length of the result.
 */
#include "core/PasteRules.h"

#include "core/ErrorBox.h"
#include "platform/Shell.h"

ui::PasteRule TextPasteRule(const QString& refused, std::function<int()> size,
                            std::function<bool()> takes) {
    // The closure owns its copies of the arguments, so it can outlive the call that made it.
    return [refused, size = std::move(size), takes = std::move(takes)](const QString& pasted,
                                                                       const QString& result) {
        auto& sh = platform::shell();
        if (takes && !takes()) {
            sh.beep();
            return false;
        }
        for (QChar c : pasted)
            if (refused.contains(c)) {
                sh.setStatusText(InvalidCharacterText());
                sh.beep();
                return false;
            }
        int limit = 0;
        try {
            // Asked only once the characters have passed; an exception here refuses the paste
            // instead of leaving the closure.
            limit = size ? size() : 0;
        } catch (const std::exception& e) {
            ShowErrorBox(e);
            return false;
        }
        if (limit > 0 && result.size() > limit) {
            sh.beep();
            return false;
        }
        return true;
    };
}
