#pragma once
// The header boxes of a recording window's Recording tab, wired to their entry rules: the
// six fixed lists completing while typing, the title, units (with its spin button) and year
// boxes, and the masked time and amount boxes. Both recording windows attach one of these
// to their boxes; what differs between them (the Control Center's browse state, a few
// texts) comes from the window through Host.

#include <QObject>
#include <QString>
#include <array>
#include <functional>

#include "core/ComboSearch.h"
#include "recordings/RecordingEntryRules.h"
#include "recordings/RecordingHeader.h"

namespace ui {
class ComboBox;
class MaskedEdit;
class SpinButton;
class TextBox;
} // namespace ui

class RecordingHeaderEntry : public QObject {
    Q_OBJECT
public:
    struct Boxes {
        ui::TextBox* txtTitle = nullptr;
        ui::ComboBox* cmbMedia = nullptr;
        ui::TextBox* txtNumUnits = nullptr;
        ui::SpinButton* Spin1 = nullptr;
        ui::MaskedEdit* txtTime = nullptr;
        ui::ComboBox* cmbSPARS = nullptr;
        ui::TextBox* txtYear = nullptr;
        ui::ComboBox* cmbReissue = nullptr;
        ui::ComboBox* cmbOwned = nullptr;
        ui::MaskedEdit* txtPaid = nullptr;
        ui::ComboBox* cmbRateSound = nullptr;
        ui::ComboBox* cmbRatePerf = nullptr;
    };
    struct Host {
        RecordingWindowKind kind = RecordingWindowKind::ControlCenter;
        // The Control Center's Recording tab in browse state: every box refuses typing.
        std::function<bool()> browsing;
        // The window is loading (the Control Center's media box stays empty meanwhile).
        std::function<bool()> loading;
        // Makes the Recording tab current (before the focus goes back to a refused box).
        std::function<void()> showRecordingTab;
    };

    RecordingHeaderEntry(const Boxes& boxes, Host host, QObject* parent = nullptr);

    // The time and amount boxes: their plain texts as a stored recording shows them (no
    // mask), the new recording's texts, and the edit texts an edit begins with. Each mask
    // is set after its text.
    void ShowPlainTimeAndAmount(const QString& time, const QString& amount);
    void SetNewRecordingDefaults();
    void BeginTimeAndAmountEdit();

private:
    enum FixedIndex { Media, SPARS, Owned, Reissue, RateSound, RatePerf, FixedCount };
    struct FixedState {
        ui::ComboBox* box = nullptr;
        FixedListBox kind = FixedListBox::Media;
        QString restore; // the text on focus, or the entry last picked
        ComboTypeAhead typeAhead;
    };

    bool browsing() const;
    void refuse(int& keyAscii);
    void refuseBack(QWidget* box, const QString& text); // tab, focus, then the status
    int columnSize(const char* field) const;
    QStringList entriesOf(const ui::ComboBox& box) const;

    void connectFixedList(FixedState& f);
    void fixedKeyPress(FixedState& f, int& keyAscii);
    void connectTitle();
    void connectNumber(ui::TextBox* box, QString* restore, int maxDigits);
    void numberKeyPress(ui::TextBox* box, const QString& restore, int maxDigits, int& keyAscii);
    void yearLostFocus();
    void spin(bool up);
    void connectMasked(ui::MaskedEdit* box, QString* restore);
    void timeLostFocus();
    void amountKeyPress(int& keyAscii);
    void amountLostFocus();

    Boxes m_boxes;
    Host m_host;
    std::array<FixedState, FixedCount> m_fixed;
    QString m_titleRestore, m_unitsRestore, m_yearRestore, m_timeRestore, m_paidRestore;
};
