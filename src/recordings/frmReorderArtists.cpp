/*
 * Shows one recording's artists as a list and lets the user shift the highlighted one before
 * saving the new order. The opener must fill DialogArgs before the dialog is shown, because
 * formLoad copies the label and ID from there once. From then on m_order holds the working order:
 * the arrow buttons change it in memory, showLines repaints the list from it, and the tables are
 * written only by Save. Cancel therefore has nothing to undo.
 */
#include "recordings/frmReorderArtists.h"

#include <QStyle>

#include "core/ErrorBox.h"
#include "core/SharedState.h"
#include "platform/Shell.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Frame.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/PictureButton.h"
#include "platform/ui/Twips.h"

frmReorderArtists::frmReorderArtists(QWidget* parent) : ui::ModalDialog(parent) {
    setObjectName(QStringLiteral("frmReorderArtists"));
    setCaption(QStringLiteral("Reorder Recording Artists"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setClientSizeTwips(7200, 4080);
    setFixedSize(size());

    fraArtists =
        new ui::Frame(QStringLiteral("Highlight an artist and use the arrow buttons"), this);
    fraArtists->setObjectName(QStringLiteral("fraArtists"));
    fraArtists->setGeometry(ui::twipsRect(120, 60, 6960, 3300));
    lstArtists = new ui::ListBox(fraArtists);
    lstArtists->setObjectName(QStringLiteral("lstArtists"));
    lstArtists->setGeometry(ui::twipsRect(120, 300, 6000, 2880));
    btnUp = new ui::PictureButton(QString(), style()->standardIcon(QStyle::SP_ArrowUp), fraArtists);
    btnUp->setObjectName(QStringLiteral("btnUp"));
    btnUp->setGeometry(ui::twipsRect(6240, 900, 600, 600));
    btnDown =
        new ui::PictureButton(QString(), style()->standardIcon(QStyle::SP_ArrowDown), fraArtists);
    btnDown->setObjectName(QStringLiteral("btnDown"));
    btnDown->setGeometry(ui::twipsRect(6240, 1800, 600, 600));

    btnSave = new ui::CommandButton(QStringLiteral("&Save"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->setGeometry(ui::twipsRect(1800, 3510, 1215, 435));
    btnCancel = new ui::CommandButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(ui::twipsRect(4200, 3510, 1215, 435));
    btnCancel->setCancelButton(true);

    connect(btnUp, &QToolButton::clicked, this, [this] { move(true); });
    connect(btnDown, &QToolButton::clicked, this, [this] { move(false); });
    connect(btnSave, &QPushButton::clicked, this, [this] { SaveArtistOrder(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { unload(); });
}

void frmReorderArtists::formLoad() {
    // The key is copied into members, so a later use of the shared DialogArgs cannot change which
    // recording Save writes to.
    m_label = DialogArgs.Text1;
    m_id = DialogArgs.Text2;
    try {
        LoadArtistOrder();
    } catch (const std::exception& e) {
        platform::shell().beep();
        ShowErrorBox(e);
    }
    const QRect frame = ownerFrame();
    // The private move(bool) hides QWidget::move, so the base class has to be named here. In an
    // owner frame 1000 wide, a dialog 480 wide starts int(0.49 * 520) = 254 to the right of the
    // frame's left edge.
    QWidget::move(frame.left() + int(0.49 * (frame.width() - width())),
                  frame.top() + int(0.11 * frame.height()));
}

void frmReorderArtists::LoadArtistOrder() {
    m_order = ::LoadArtistOrder(m_label, m_id);
    showLines();
}

void frmReorderArtists::showLines() {
    lstArtists->clear();
    for (const QString& line : m_order.lines)
        lstArtists->addItem(line);
}

void frmReorderArtists::move(bool up) {
    // Only a highlighted line moves; the list's cursor alone is no choice.
    const int line = lstArtists->listIndex();
    // The tests run left to right, so an index of -1 never reaches selected() or m_order. A false
    // from moveUp or moveDown ends in the same beep as no highlight.
    const bool moved = line >= 0 && lstArtists->selected(line) &&
                       (up ? m_order.moveUp(line) : m_order.moveDown(line));
    if (!moved) {
        platform::shell().beep();
        return;
    }
    const int other = up ? line - 1 : line + 1;
    showLines();
    lstArtists->setListIndex(other); // the moved artist stays highlighted
}

void frmReorderArtists::SaveArtistOrder() {
    {
        platform::BusyPointer busy;
        try {
            ::SaveArtistOrder(m_label, m_id, m_order);
        } catch (const std::exception& e) {
            // Rolled back: neither table keeps a temporary number, and the user's order
            // stays on the list for another try.
            platform::shell().beep();
            ShowErrorBox(e);
            return;
        }
    }
    // Reached only when the save did not throw, since the catch returns; the opener can take -1 as
    // proof of a saved order.
    g_iAnswer = -1;
    platform::shell().beep();
    platform::shell().setStatusText(QStringLiteral("New artist order saved"));
    unload();
}
