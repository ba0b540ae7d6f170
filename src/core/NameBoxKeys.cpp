#include "core/NameBoxKeys.h"

#include "core/SharedState.h"
#include "platform/Shell.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/KeyCodes.h"

NameBoxKey JudgeNameBoxKey(const NameBoxRule& rule, int keyAscii, const QString& text, int selStart,
                           int selLength, const std::function<int(const QString&)>& findPrefix,
                           const EntryAt& entryAt) {
    NameBoxKey key;
    if (keyAscii == ui::vbKeyEscape) {
        key.action = NameBoxAction::Restore;
        return key;
    }
    if (keyAscii == ui::vbKeyBack) {
        key.action = NameBoxAction::Backspace;
        return key;
    }
    if (rule.refusesCharacters && IsRefusedNameCharacter(keyAscii)) {
        key.action = NameBoxAction::Refuse;
        key.status = InvalidCharacterText();
        return key;
    }
    // The text once the key replaced the selection must stay within the box's size.
    if (rule.definedSize > 0 && text.size() - selLength >= rule.definedSize) {
        key.action = NameBoxAction::Refuse;
        return key;
    }
    if (keyAscii == ui::vbKeyReturn) {
        key.action = NameBoxAction::Enter;
        return key;
    }
    key.completion = CompleteTypedKey(int16_t(keyAscii), text, int16_t(selStart),
                                      int16_t(selLength), findPrefix, entryAt);
    key.action = !key.completion.found && rule.refuseUnmatched ? NameBoxAction::Refuse
                                                               : NameBoxAction::Complete;
    return key;
}

NameBoxAction NameBoxKeyPress(ui::ComboBox& box, ComboTypeAhead& typeAhead, const NameBoxRule& rule,
                              int& keyAscii, const QString& onEntry,
                              const std::function<void(const QString&)>& setText) {
    platform::Shell& sh = platform::shell();
    const NameBoxKey key = JudgeNameBoxKey(
        rule, keyAscii, typeAhead.typedText(box), typeAhead.selStart(), typeAhead.selLength(),
        [&box](const QString& t) { return int(FindInSortedCombo(box, t, SEARCH_PREFIX)); },
        [&box](int i) { return box.itemText(i); });
    switch (key.action) {
    case NameBoxAction::Restore:
        keyAscii = 0;
        if (rule.escBeeps)
            sh.beep();
        typeAhead.restore(box, onEntry, setText);
        break;
    case NameBoxAction::Backspace:
        typeAhead.skipNext();
        break;
    case NameBoxAction::Refuse:
        keyAscii = 0;
        typeAhead.cancel();
        if (!key.completion.typed.isEmpty())
            g_sTypeAhead = key.completion.typed; // an unmatched key, as the buffer saw it
        if (!key.status.isEmpty())
            sh.setStatusText(key.status);
        sh.beep();
        break;
    case NameBoxAction::Enter:
        break;
    case NameBoxAction::Complete:
        typeAhead.expect(box, keyAscii, key.completion);
        break;
    }
    return key.action;
}
