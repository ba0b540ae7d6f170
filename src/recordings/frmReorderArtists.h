#pragma once
// The dialog that puts a recording's artists in a new order: the artists listed as they
// stand, the highlighted one moved up or down by the arrow buttons, and Save renumbering
// them in both artist tables at once.
//
// Reads DialogArgs.Text1 and Text2 (the recording's stored label and ID); g_iAnswer is -1
// after a save, so the opener reloads its grid and synopsis.

#include "platform/ui/ModalDialog.h"
#include "recordings/ArtistOrder.h"

namespace ui {
class CommandButton;
class Frame;
class ListBox;
class PictureButton;
} // namespace ui

class frmReorderArtists : public ui::ModalDialog {
    Q_OBJECT
public:
    explicit frmReorderArtists(QWidget* parent = nullptr);

    ui::Frame* fraArtists = nullptr;
    ui::ListBox* lstArtists = nullptr;
    ui::PictureButton* btnUp = nullptr;
    ui::PictureButton* btnDown = nullptr;
    ui::CommandButton* btnSave = nullptr;
    ui::CommandButton* btnCancel = nullptr;

    const ArtistOrder& order() const { return m_order; }

protected:
    void formLoad() override;

private:
    void LoadArtistOrder();
    void move(bool up);
    void SaveArtistOrder();
    void showLines();

    QString m_label;
    QString m_id;
    ArtistOrder m_order;
};
