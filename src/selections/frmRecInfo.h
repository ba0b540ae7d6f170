#pragma once
// "Recording Information": one location, year and venue for every selection of the
// recording. Hands back DialogArgs.Text1 (location), Text2 (year), Text3 (venue) and
// Accepted (-1 OK, 0 Cancel or the close box). Made afresh for each opening, so its boxes
// start empty.

#include <QString>

#include "core/ComboSearch.h"
#include "platform/ui/ModalDialog.h"

namespace ui {
class ComboBox;
class CommandButton;
class TextBox;
} // namespace ui

class frmRecInfo : public ui::ModalDialog {
    Q_OBJECT
public:
    explicit frmRecInfo(QWidget* parent = nullptr);

    ui::TextBox* txtRecLocation = nullptr;
    ui::TextBox* txtRecYear = nullptr;
    ui::ComboBox* cmbVenue = nullptr;
    ui::CommandButton* btnOK = nullptr;
    ui::CommandButton* btnCancel = nullptr;

protected:
    void formLoad() override;

private:
    bool yearAccepted();
    void handBack(int16_t accepted);

    QString m_LocationAtFocus, m_YearAtFocus, m_VenueAtFocus;
    ComboTypeAhead m_venueTypeAhead;
    bool m_refusedOnLeave = false;
};
