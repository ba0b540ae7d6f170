/*
 * Decides which keys and pastes the location, year and venue boxes take. A key handler lets a key
 * through by leaving keyAscii alone and swallows it by setting it to 0; a paste rule answers true
 * or false for the text and for what the box would then hold. The caller supplies the text on
 * entry that Esc brings back.
 */
#include "selections/SelectionInfoBoxes.h"

#include "core/CatalogueTables.h"
#include "core/ComboSearch.h"
#include "core/ErrorBox.h"
#include "core/NameBoxKeys.h"
#include "core/NameKeys.h"
#include "core/PasteRules.h"
#include "core/Years.h"
#include "platform/Shell.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/TextBox.h"

namespace {

// A key code of 0 tells the box that there is nothing left to insert.
void Refuse(int& keyAscii) {
    keyAscii = 0;
    platform::shell().beep();
}

// Asked of the table at each use; the lookup may throw, which LocationKeyPress catches.
int LocationSize() {
    return g_tblRecordingSelections.fieldSize(QStringLiteral("Location"));
}

// Backspace passes; Esc puts the text on entry back. True when the key was one of these.
bool BackOrEsc(ui::TextBox& box, int& keyAscii, const QString& atFocus, bool selectOnEsc) {
    if (keyAscii == ui::vbKeyBack)
        return true;
    if (keyAscii != ui::vbKeyEscape)
        return false;
    // Cleared so that Esc goes no further once the text is back.
    keyAscii = 0;
    box.setText(atFocus);
    if (selectOnEsc)
        box.selectAllText();
    return true;
}

} // namespace

QString RecordingYearMessage(const QString& text) {
    return YearRangeMessage(QStringLiteral("Recording Year"), text, 1900);
}

// Expects a text that RecordingYearMessage has accepted. Blanks around it are dropped, so " 1987 "
// gives 1987; a text that is no number gives 0.
int16_t RecordingYearValue(const QString& text) {
    return int16_t(text.trimmed().toInt());
}

void FillVenueList(ui::ComboBox& cmbVenue) {
    for (const char* venue : {"Broadcast", "Live", "Other", "Studio"})
        cmbVenue.addItem(QLatin1String(venue));
}

void LocationKeyPress(ui::TextBox& box, int& keyAscii, const QString& atFocus, bool selectOnEsc) {
    if (keyAscii == ui::vbKeyReturn)
        box.setSelText(QString()); // then on to the window (its default button), as any box
    NameBoxRule rule;
    try {
        rule.definedSize = LocationSize();
    } catch (const std::exception& e) {
        // Without a known size the key cannot be judged, so it is dropped and the error shown.
        keyAscii = 0;
        ShowErrorBox(e);
        return;
    }
    // NameEditKeyPress judges the key; only when it answers Restore is the text on entry put back
    // here.
    if (NameEditKeyPress(box, rule, keyAscii) == NameBoxAction::Restore)
        BackOrEsc(box, keyAscii, atFocus, selectOnEsc);
}

void YearKeyPress(ui::TextBox& box, int& keyAscii, const QString& atFocus, bool selectOnEsc) {
    // Comes first so that Backspace and Esc are not judged as characters of a year.
    if (BackOrEsc(box, keyAscii, atFocus, selectOnEsc))
        return;
    if (keyAscii == ui::vbKeyReturn)
        box.setSelText(QString());
    // The selection's length goes along because a typed digit replaces the selected text. After
    // Enter the selection is already deleted, so both lengths are the new ones.
    switch (JudgeYearKey(keyAscii, int(box.text().size()), box.selLength())) {
    case YearKey::Accept:
        break;
    case YearKey::NotANumber:
        Refuse(keyAscii);
        platform::shell().setStatusText(NotANumberText());
        return;
    case YearKey::TooLong:
        Refuse(keyAscii);
        return;
    }
}

void VenueKeyPress(ui::ComboBox& box, ComboTypeAhead& typeAhead, int& keyAscii,
                   const QString& atFocus) {
    // Only the listed venues are taken; Enter goes on to the window's default button.
    NameBoxRule rule;
    // A character that leads to none of the listed names is refused anyway, so no separate
    // character check is asked for.
    rule.refuseUnmatched = true;
    rule.refusesCharacters = false;
    NameBoxKeyPress(box, typeAhead, rule, keyAscii, atFocus,
                    [&box](const QString& t) { box.setText(t); });
}

ui::PasteRule LocationPasteRule(std::function<bool()> takes) {
    // The size is handed over as a function, not as a number read when the rule is made.
    return TextPasteRule(kNameRefusedCharacters, LocationSize, std::move(takes));
}

ui::PasteRule YearPasteRule(std::function<bool()> takes) {
    // The pasted text must be digits, while the length is measured on the result, since a paste
    // may replace selected text. Pasting "1987" into "19" with nothing selected would give 6
    // characters and is refused with a beep alone; "19a" also gets the message.
    return [takes = std::move(takes)](const QString& pasted, const QString& result) {
        auto& sh = platform::shell();
        if (takes && !takes()) {
            sh.beep();
            return false;
        }
        for (QChar c : pasted)
            if (c < u'0' || c > u'9') {
                sh.beep();
                sh.setStatusText(NotANumberText());
                return false;
            }
        if (result.size() > 4) {
            sh.beep();
            return false;
        }
        return true;
    };
}

// Only a text that begins one of the four names, as typing allows.
ui::PasteRule VenuePasteRule(const ui::ComboBox& box, std::function<bool()> takes) {
    // The box is held by reference and must outlive the rule. "St" is taken as the start of
    // "Studio", and an empty result is allowed; the search needs the sorted order that
    // FillVenueList gives.
    return [&box, takes = std::move(takes)](const QString&, const QString& result) {
        if ((takes && !takes()) ||
            (!result.isEmpty() && FindInSortedCombo(box, result, SEARCH_PREFIX) < 0)) {
            platform::shell().beep();
            return false;
        }
        return true;
    };
}
