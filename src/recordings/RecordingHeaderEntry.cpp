/*
 * Connects a recording window's header boxes to their entry rules once, in the constructor, and
 * from then on works through the boxes' events. Focus stores the text a later restore returns to,
 * keyPress judges a key before it reaches the text, the paste rules judge the pasted text, and
 * leaving the year, time or amount box checks the finished entry. The verdicts come from separate
 * rule functions; the code here turns them into a dropped key, a beep, a status text or a returned
 * focus. Browse state is asked through Host at each event, so a change of it needs no rewiring.
 */
#include "recordings/RecordingHeaderEntry.h"

#include "core/CatalogueTables.h"
#include "core/Conversions.h"
#include "core/Messages.h"
#include "core/NameBoxKeys.h"
#include "core/NameKeys.h"
#include "core/PasteRules.h"
#include "platform/Shell.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/MaskedEdit.h"
#include "platform/ui/SpinButton.h"
#include "platform/ui/TextBox.h"

namespace {

platform::Shell& sh() {
    return platform::shell();
}

void clearStatus() {
    sh().setStatusText(QString());
}

template <class Box> void selectWhole(Box* box) {
    box->setSelStart(0);
    box->setSelLength(int(box->text().size()));
}

} // namespace

RecordingHeaderEntry::RecordingHeaderEntry(const Boxes& boxes, Host host, QObject* parent)
    : QObject(parent), m_boxes(boxes), m_host(std::move(host)) {
    // Each entry is copied into m_fixed before its handlers are connected, because those handlers
    // keep a reference to the element. The array has a fixed size, so its elements never move
    // while this object lives.
    const std::array<std::pair<ui::ComboBox*, FixedListBox>, FixedCount> fixed{{
        {m_boxes.cmbMedia, FixedListBox::Media},
        {m_boxes.cmbSPARS, FixedListBox::SPARS},
        {m_boxes.cmbOwned, FixedListBox::Owned},
        {m_boxes.cmbReissue, FixedListBox::Reissue},
        {m_boxes.cmbRateSound, FixedListBox::RateSound},
        {m_boxes.cmbRatePerf, FixedListBox::RatePerf},
    }};
    for (int i = 0; i < FixedCount; ++i) {
        m_fixed[i].box = fixed[i].first;
        m_fixed[i].kind = fixed[i].second;
        connectFixedList(m_fixed[i]);
    }
    connectTitle();
    connectNumber(m_boxes.txtNumUnits, &m_unitsRestore, kUnitsDigits);
    connectNumber(m_boxes.txtYear, &m_yearRestore, kYearDigits);
    connect(m_boxes.txtYear, &ui::TextBox::lostFocus, this, &RecordingHeaderEntry::yearLostFocus);
    connect(m_boxes.Spin1, &ui::SpinButton::spinUp, this, [this] { spin(true); });
    connect(m_boxes.Spin1, &ui::SpinButton::spinDown, this, [this] { spin(false); });
    connectMasked(m_boxes.txtTime, &m_timeRestore);
    connectMasked(m_boxes.txtPaid, &m_paidRestore);
    connect(m_boxes.txtTime, &ui::MaskedEdit::lostFocus, this,
            &RecordingHeaderEntry::timeLostFocus);
    connect(m_boxes.txtPaid, &ui::MaskedEdit::lostFocus, this,
            &RecordingHeaderEntry::amountLostFocus);
}

bool RecordingHeaderEntry::browsing() const {
    // An empty callback counts as not browsing, so a window without a browse state can leave
    // Host::browsing unset.
    return m_host.browsing && m_host.browsing();
}

void RecordingHeaderEntry::refuse(int& keyAscii) {
    keyAscii = 0;
    sh().beep();
}

// The status text goes last because regaining the focus can clear it: the year box's gotFocus does
// so in the single-recording window. The tab comes first so that the box is on the current tab
// when it takes the focus.
void RecordingHeaderEntry::refuseBack(QWidget* box, const QString& text) {
    if (m_host.showRecordingTab)
        m_host.showRecordingTab();
    box->setFocus();
    sh().setStatusText(text);
}

int RecordingHeaderEntry::columnSize(const char* field) const {
    return g_tblRecordings.fieldSize(QLatin1String(field));
}

// Reads the list anew at each key or paste, so entries put into the box after the constructor ran
// are matched too.
QStringList RecordingHeaderEntry::entriesOf(const ui::ComboBox& box) const {
    QStringList entries;
    entries.reserve(box.count());
    for (int i = 0; i < box.count(); ++i)
        entries << box.itemText(i);
    return entries;
}

// ---- the fixed lists -----------------------------------------------------------------------

void RecordingHeaderEntry::connectFixedList(FixedState& f) {
    ui::ComboBox* box = f.box;
    connect(box, &ui::ComboBox::gotFocus, this, [&f] { f.restore = f.box->text(); });
    connect(box, &ui::ComboBox::keyDown, this, [this, &f](int& keyCode, int) {
        clearStatus();
        if (keyCode != ui::vbKeyDelete) {
            f.typeAhead.keyDown(*f.box);
            return;
        }
        // Set to 0 in both states so that the box never runs its own Delete, which with no
        // selection would take the character after the caret.
        keyCode = 0;
        if (browsing()) {
            sh().beep();
            return;
        }
        // Delete takes the selected text away and nothing else.
        if (f.box->selLength() > 0)
            f.box->setSelText(QString());
    });
    connect(box, &ui::ComboBox::keyPress, this,
            [this, &f](int& keyAscii) { fixedKeyPress(f, keyAscii); });
    connect(box, &ui::ComboBox::change, this, [this, &f] {
        if (f.kind != FixedListBox::Media)
            clearStatus();
        // Text that reaches the Control Center's media box during loading is emptied again. A
        // change raised by that setText finds an empty text, fails this test and goes on to the
        // type-ahead, so the handler doesn't call itself endlessly.
        if (f.kind == FixedListBox::Media && m_host.kind == RecordingWindowKind::ControlCenter &&
            m_host.loading && m_host.loading() && !f.box->text().isEmpty()) {
            f.box->setText(QString());
            return;
        }
        f.typeAhead.change(*f.box);
    });
    connect(box, &ui::ComboBox::click, this, [this, &f] {
        clearStatus();
        if (browsing()) {
            // A pick while browsing is undone at once.
            f.box->setText(f.restore);
            return;
        }
        f.restore = f.box->text();
    });
    box->setPasteRule([this, &f](const QString&, const QString& result) {
        if (browsing()) {
            sh().beep();
            return false;
        }
        if (FixedListPasteAccepted(result, entriesOf(*f.box)))
            return true;
        sh().beep();
        // Just the rule's text is read here, so the column size can be 0. An empty text means
        // there is no message for this list, and the beep stands alone.
        const QString text = FixedListRuleOf(f.kind, m_host.kind, 0).noMatchText;
        if (!text.isEmpty())
            sh().setStatusText(text);
        return false;
    });
}

// Runs before the key is in the text. JudgeFixedListKey chooses from the text, the selection and
// the entries; the cases below carry the choice out on the key, the box and the type-ahead, and a
// completion waits there for the change handler.
void RecordingHeaderEntry::fixedKeyPress(FixedState& f, int& keyAscii) {
    clearStatus();
    if (browsing())
        return refuse(keyAscii);
    int size = 0;
    if (f.kind == FixedListBox::SPARS)
        size = columnSize("SPARS");
    else if (f.kind == FixedListBox::Owned && m_host.kind == RecordingWindowKind::ControlCenter)
        size = columnSize("Owned?");
    const FixedListRule rule = FixedListRuleOf(f.kind, m_host.kind, size);
    const FixedListKey key =
        JudgeFixedListKey(rule, keyAscii, f.box->text(), f.typeAhead.selStart(),
                          f.typeAhead.selLength(), entriesOf(*f.box));
    using Action = FixedListKey::Action;
    switch (key.action) {
    case Action::Restore:
        sh().beep();
        keyAscii = 0;
        f.typeAhead.restore(*f.box, f.restore, [&f](const QString& t) { f.box->setText(t); });
        return;
    case Action::Backspace:
        f.typeAhead.skipNext();
        return;
    case Action::Refuse:
        f.typeAhead.cancel();
        refuse(keyAscii);
        if (!key.status.isEmpty())
            sh().setStatusText(key.status);
        return;
    case Action::RemoveSelection:
        keyAscii = 0;
        f.box->setSelText(QString());
        return;
    case Action::Pass:
        return;
    case Action::Complete:
        f.typeAhead.expect(*f.box, keyAscii, key.completion);
        return;
    }
}

// ---- title, units and year -----------------------------------------------------------------

void RecordingHeaderEntry::connectTitle() {
    ui::TextBox* box = m_boxes.txtTitle;
    connect(box, &ui::TextBox::gotFocus, this, [this, box] {
        m_titleRestore = box->text();
        selectWhole(box);
    });
    connect(box, &ui::TextBox::keyDown, this, [this](int& keyCode, int) {
        clearStatus();
        if (keyCode == ui::vbKeyDelete && browsing()) {
            keyCode = 0;
            sh().beep();
        }
    });
    connect(box, &ui::TextBox::keyPress, this, [this, box](int& keyAscii) {
        clearStatus();
        if (browsing())
            return refuse(keyAscii);
        if (keyAscii == ui::vbKeyReturn)
            box->setSelText(QString());
        NameBoxRule rule;
        rule.definedSize = columnSize("Title");
        // Restore is the one result left to this handler; after any other the key stays as
        // NameEditKeyPress left it.
        if (NameEditKeyPress(*box, rule, keyAscii) == NameBoxAction::Restore) {
            keyAscii = 0;
            box->setText(m_titleRestore);
        }
    });
    // The width and the browse state go in as functions, so they are read when the paste happens
    // and not when the box is wired.
    box->setPasteRule(TextPasteRule(
        kNameRefusedCharacters, [this] { return columnSize("Title"); },
        [this] { return !browsing(); }));
}

void RecordingHeaderEntry::connectNumber(ui::TextBox* box, QString* restore, int maxDigits) {
    // The limit doubles as the mark of the year box: were kUnitsDigits ever equal to kYearDigits,
    // the units box would take on the year box's status handling as well.
    const bool year = maxDigits == kYearDigits;
    connect(box, &ui::TextBox::gotFocus, this, [this, box, restore, year] {
        if (year && m_host.kind == RecordingWindowKind::SingleRecording)
            clearStatus();
        *restore = box->text();
        selectWhole(box);
    });
    connect(box, &ui::TextBox::keyDown, this, [this, year](int& keyCode, int) {
        // The Control Center's year box empties the status only for a key that types.
        if (!year || m_host.kind == RecordingWindowKind::SingleRecording)
            clearStatus();
        if (keyCode == ui::vbKeyDelete && browsing()) {
            keyCode = 0;
            sh().beep();
        }
    });
    connect(box, &ui::TextBox::keyPress, this, [this, box, restore, maxDigits](int& keyAscii) {
        numberKeyPress(box, *restore, maxDigits, keyAscii);
    });
    box->setPasteRule([this, box, maxDigits](const QString& pasted, const QString& result) {
        if (browsing()) {
            sh().beep();
            return false;
        }
        switch (JudgeDigitsPaste(pasted, result, maxDigits)) {
        case DigitKey::Accept:
            return true;
        case DigitKey::NotANumber:
            sh().beep();
            sh().setStatusText(NotANumberText());
            return false;
        case DigitKey::TooLong:
            sh().beep();
            // Only the units box has a text for too many digits; in the year box the beep is the
            // whole answer.
            if (box == m_boxes.txtNumUnits)
                sh().setStatusText(UnitsTooLongText());
            return false;
        }
        return false;
    });
}

void RecordingHeaderEntry::numberKeyPress(ui::TextBox* box, const QString& restore, int maxDigits,
                                          int& keyAscii) {
    clearStatus();
    if (browsing())
        return refuse(keyAscii);
    if (keyAscii == ui::vbKeyEscape) {
        keyAscii = 0;
        box->setText(restore);
        return;
    }
    if (keyAscii == ui::vbKeyBack)
        return;
    // Return removes the selection and still goes on to the judge, which therefore reads the box
    // after the removal: with 125 in the box and the 25 selected, it gets length 1 and selection
    // 0.
    if (keyAscii == ui::vbKeyReturn)
        box->setSelText(QString());
    const bool units = box == m_boxes.txtNumUnits;
    switch (JudgeDigitKey(keyAscii, int(box->text().size()), box->selLength(), maxDigits)) {
    case DigitKey::Accept:
        return;
    case DigitKey::NotANumber:
        refuse(keyAscii);
        refuseBack(box, NotANumberText());
        return;
    case DigitKey::TooLong:
        if (units && keyAscii != ui::vbKeyReturn) {
            refuse(keyAscii);
            refuseBack(box, UnitsTooLongText());
            return;
        }
        return refuse(keyAscii);
    }
}

// An empty year passes, and so does 1900; 1899 brings the message box. The focus goes back after
// the message, and the whole year is then selected so that typing replaces it.
void RecordingHeaderEntry::yearLostFocus() {
    ui::TextBox* box = m_boxes.txtYear;
    if (YearReleasedAccepted(box->text()))
        return;
    sh().beep();
    ShowMessage(YearReleasedMessage(), vbOKOnly, vbNoIcon, QStringLiteral("Error!"));
    if (m_host.showRecordingTab)
        m_host.showRecordingTab();
    box->setFocus();
    selectWhole(box);
}

void RecordingHeaderEntry::spin(bool up) {
    if (browsing()) {
        sh().beep();
        return;
    }
    // A step that SpinUnits refuses leaves the text as it is. m_unitsRestore isn't touched here,
    // so a spin by itself doesn't change what Escape brings back.
    const SpinStep step = SpinUnits(m_boxes.txtNumUnits->text(), up);
    if (!step.moved) {
        sh().beep();
        return;
    }
    m_boxes.txtNumUnits->setText(step.text);
}

// ---- time and amount -----------------------------------------------------------------------

void RecordingHeaderEntry::connectMasked(ui::MaskedEdit* box, QString* restore) {
    const bool time = box == m_boxes.txtTime;
    connect(box, &ui::MaskedEdit::gotFocus, this, [box, restore] {
        *restore = box->text();
        selectWhole(box);
    });
    connect(box, &ui::MaskedEdit::keyDown, this, [this, time](int& keyCode, int) {
        clearStatus();
        if (keyCode == ui::vbKeyDelete && (time || browsing())) {
            keyCode = 0;
            sh().beep();
        }
    });
    connect(box, &ui::MaskedEdit::keyPress, this, [this, box, restore, time](int& keyAscii) {
        clearStatus();
        if (browsing())
            return refuse(keyAscii);
        if (keyAscii == ui::vbKeyBack)
            return;
        if (keyAscii == ui::vbKeyEscape) {
            keyAscii = 0;
            box->setText(*restore);
            return;
        }
        if (keyAscii == ui::vbKeyReturn) {
            // Unlike in the digit boxes, Return ends here: it removes the selection and is never
            // judged as a character.
            keyAscii = 0;
            box->setSelText(QString());
            return;
        }
        if (!time)
            amountKeyPress(keyAscii);
    });
    box->setPasteRule([this, box](const QString& pasted, const QString&) {
        if (browsing()) {
            sh().beep();
            return false;
        }
        // Under a mask the box fits the digits itself; a box too long for its mask takes
        // digits and its separator only.
        if (!box->mask().isEmpty())
            return true;
        // Each character is tested on its own, not the shape of the text: with ":" as the time
        // separator, "12:30" passes and "12.30" is refused at the dot. The finished text is judged
        // on leaving the box.
        const QString sep = box == m_boxes.txtTime ? g_sTimeSep : g_sDecimalSep;
        for (const QChar c : pasted)
            if (!(c >= u'0' && c <= u'9') && !sep.contains(c)) {
                sh().beep();
                return false;
            }
        return true;
    });
    // The time box beeps at a key its mask rejects; the amount box drops it silently.
    if (time)
        connect(box, &ui::MaskedEdit::validationError, this, [] { sh().beep(); });
}

// While browsing there is no entry to judge, so the box can be left with whatever the row shows.
void RecordingHeaderEntry::timeLostFocus() {
    if (browsing())
        return;
    const QString refused = TimeLeaveRefusal(m_boxes.txtTime->text());
    if (refused.isEmpty())
        return;
    sh().beep();
    refuseBack(m_boxes.txtTime, refused);
}

// Called after browsing, Backspace, Escape and Return have been dealt with, so the judge sees only
// the other keys. A wrong character gets a message; one too many gets just the beep.
void RecordingHeaderEntry::amountKeyPress(int& keyAscii) {
    ui::MaskedEdit* box = m_boxes.txtPaid;
    switch (JudgeAmountKey(keyAscii, int(box->text().size()), box->selLength())) {
    case AmountKey::Accept:
        return;
    case AmountKey::Invalid:
        refuse(keyAscii);
        refuseBack(box, InvalidCharacterText());
        return;
    case AmountKey::TooLong:
        return refuse(keyAscii);
    }
}

// Invalid characters are reported in the status line, which refuseBack writes once the focus is
// back. An amount out of range gets a message box instead, so the focus returns after it and the
// text is selected for retyping.
void RecordingHeaderEntry::amountLostFocus() {
    ui::MaskedEdit* box = m_boxes.txtPaid;
    switch (JudgeAmountOnLeaving(box->text())) {
    case AmountLeave::Accepted:
        return;
    case AmountLeave::InvalidCharacters:
        sh().beep();
        refuseBack(box, AmountInvalidText());
        return;
    case AmountLeave::OutOfRange:
        sh().beep();
        ShowMessage(AmountRangeText(), vbOKOnly, vbNoIcon, QStringLiteral("Error!"));
        if (m_host.showRecordingTab)
            m_host.showRecordingTab();
        box->setFocus();
        selectWhole(box);
        return;
    }
}

// ---- texts and masks -----------------------------------------------------------------------

namespace {

void setMasked(ui::MaskedEdit* box, const MaskedText& t) {
    // The mask goes on after the text, so the text is never read through another mask.
    box->setMask(QString());
    box->setText(t.text);
    box->setMask(t.mask);
}

} // namespace

void RecordingHeaderEntry::ShowPlainTimeAndAmount(const QString& time, const QString& amount) {
    setMasked(m_boxes.txtTime, {time, QString()});
    setMasked(m_boxes.txtPaid, {amount, QString()});
}

// Sets five boxes and leaves the rest as they are, so clearing the title, media, SPARS, year and
// ratings is the caller's part.
void RecordingHeaderEntry::SetNewRecordingDefaults() {
    m_boxes.txtNumUnits->setText(QStringLiteral("1"));
    m_boxes.cmbOwned->setText(QStringLiteral("Yes"));
    m_boxes.cmbReissue->setText(QStringLiteral("No"));
    setMasked(m_boxes.txtTime, NewRecordingTime());
    setMasked(m_boxes.txtPaid, NewRecordingAmount());
}

// Builds the edit texts from what the boxes hold at that moment, so the row's plain texts have to
// be shown first.
void RecordingHeaderEntry::BeginTimeAndAmountEdit() {
    setMasked(m_boxes.txtTime, TimeEditText(m_boxes.txtTime->text()));
    setMasked(m_boxes.txtPaid, AmountEditText(m_boxes.txtPaid->text()));
}
