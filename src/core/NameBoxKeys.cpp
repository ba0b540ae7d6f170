/*
 * Judging a key is kept apart from acting on it. JudgeNameEditKey decides from the rule, the key
 * code and the lengths alone; JudgeNameBoxKey starts from that answer and runs the completion only
 * when it is Pass and a prefix search was given. NameBoxKeyPress and NameEditKeyPress feed these
 * judges from a live box and carry out the answer, setting keyAscii to 0 to swallow a key.
 * JudgeNameBoxPaste puts a whole pasted text through character, size and match tests of its own.
 */
#include "core/NameBoxKeys.h"

#include <algorithm>

#include "core/SharedState.h"
#include "platform/Shell.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/TextBox.h"

// The order of the tests decides the outcome: Esc (unless escAfterSize), Backspace, a refused
// character or standing refusal, the size, then Esc again, Enter and the rest. A non-empty
// rule.refusal switches off the first two tests, so Esc and Backspace are then refused as well.
NameBoxKey JudgeNameEditKey(const NameBoxRule& rule, int keyAscii, int textLength, int selLength) {
    NameBoxKey key;
    const bool esc = keyAscii == ui::vbKeyEscape;
    const bool refused =
        rule.refusesCharacters &&
        (rule.ownCharacters.isEmpty()
             ? IsRefusedNameCharacter(keyAscii)
             : keyAscii > 0 && keyAscii <= 0xFFFF && rule.ownCharacters.contains(QChar(keyAscii)));
    if (esc && !rule.escAfterSize && rule.refusal.isEmpty()) {
        key.action = NameBoxAction::Restore;
        return key;
    }
    if (keyAscii == ui::vbKeyBack && rule.refusal.isEmpty()) {
        key.action = NameBoxAction::Backspace;
        return key;
    }
    if (refused || !rule.refusal.isEmpty()) {
        key.action = NameBoxAction::Refuse;
        // A refused character takes precedence over the standing refusal, so the status is its own
        // text, or stays empty when characterStatus is off.
        if (!refused)
            key.status = rule.refusal;
        else if (rule.characterStatus)
            key.status = InvalidCharacterText();
        return key;
    }
    // The text once the key replaced the selection must stay within the box's size.
    if (rule.definedSize > 0 && textLength - selLength >= rule.definedSize) {
        // With definedSize 10 and 10 characters in the box, a key is refused when nothing is
        // selected (10 - 0 >= 10) but taken when one character is (9). Enter comes through this
        // test too, as does Esc under escAfterSize.
        key.action = NameBoxAction::Refuse;
        return key;
    }
    key.action = esc                           ? NameBoxAction::Restore
                 : keyAscii == ui::vbKeyReturn ? NameBoxAction::Enter
                                               : NameBoxAction::Pass;
    return key;
}

NameBoxKey JudgeNameBoxKey(const NameBoxRule& rule, int keyAscii, const QString& text, int selStart,
                           int selLength, const std::function<int(const QString&)>& findPrefix,
                           const EntryAt& entryAt) {
    NameBoxKey key = JudgeNameEditKey(rule, keyAscii, int(text.size()), selLength);
    if (key.action != NameBoxAction::Pass || !findPrefix)
        return key;
    key.completion = CompleteTypedKey(int16_t(keyAscii), text, int16_t(selStart),
                                      int16_t(selLength), findPrefix, entryAt);
    // A refused unmatched key keeps its completion, because NameBoxKeyPress still reads the typed
    // text from it.
    key.action = !key.completion.found && rule.refuseUnmatched ? NameBoxAction::Refuse
                                                               : NameBoxAction::Complete;
    return key;
}

namespace {

// A refused key: swallowed, its status text shown, a beep.
void refuseKey(const NameBoxKey& key, int& keyAscii) {
    platform::Shell& sh = platform::shell();
    keyAscii = 0;
    if (!key.status.isEmpty())
        sh.setStatusText(key.status);
    sh.beep();
}

} // namespace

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
        if (!rule.escPassesOn)
            keyAscii = 0;
        if (rule.escBeeps)
            sh.beep();
        typeAhead.restore(box, onEntry, setText);
        break;
    case NameBoxAction::Backspace:
        typeAhead.skipNext();
        break;
    case NameBoxAction::Refuse:
        // A key refused before the completion step carries a default completion, so g_sTypeAhead
        // is then left as it is.
        typeAhead.cancel();
        if (!key.completion.typed.isEmpty())
            g_sTypeAhead = key.completion.typed; // an unmatched key, as the buffer saw it
        refuseKey(key, keyAscii);
        break;
    case NameBoxAction::Enter:
    case NameBoxAction::Pass:
        break;
    case NameBoxAction::Complete:
        typeAhead.expect(box, keyAscii, key.completion);
        break;
    }
    return key.action;
}

NameBoxAction NameEditKeyPress(const ui::TextBox& box, const NameBoxRule& rule, int& keyAscii) {
    const NameBoxKey key =
        JudgeNameEditKey(rule, keyAscii, int(box.text().size()), box.selLength());
    if (key.action == NameBoxAction::Refuse)
        refuseKey(key, keyAscii);
    return key.action;
}

NameBoxKey JudgeNameBoxPaste(const NameBoxRule& rule, const QString& text, int selStart,
                             int selLength, const QString& pasted,
                             const std::function<int(const QString&)>& findPrefix) {
    NameBoxKey key;
    key.action = NameBoxAction::Refuse;
    if (rule.refusesCharacters && std::any_of(pasted.begin(), pasted.end(), [](QChar c) {
            return IsRefusedNameCharacter(c.unicode());
        })) {
        key.status = InvalidCharacterText();
        return key;
    }
    // The paste replaces the selection: "abcdef" with selStart 2 and selLength 3, given "XY",
    // becomes "abXYf", and it is these 5 characters that the size test counts.
    const QString result = text.left(selStart) + pasted + text.mid(selStart + selLength);
    if (rule.definedSize > 0 && result.size() > rule.definedSize)
        return key;
    // An empty result passes even where unmatched text is refused; a non-empty one is refused when
    // there is no search to match it.
    if (rule.refuseUnmatched && !result.isEmpty() && (!findPrefix || findPrefix(result) < 0))
        return key;
    key.action = NameBoxAction::Pass;
    return key;
}
