/*
 * Builds and shows the About box. The constructor lays out the frame, the program panels, the
 * count label and the OK button at fixed sizes; formLoad then does what depends on the moment of
 * showing, which is the position over the main window, the current recording count and the
 * centring of the controls.
 */
#include "core/frmAbout.h"

#include <QFont>
#include <QFontMetrics>

#include "core/SharedState.h"
#include "core/Startup.h"
#include "core/VrelMainForm.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel3D.h"
#include "platform/ui/Twips.h"

QString RecordingCountText(int32_t count) {
    return QStringLiteral("Database contains ") + QString::number(count) +
           QStringLiteral(" recordings");
}

frmAbout::frmAbout(QWidget* parent) : ui::ModalDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setModal(false);
    setCaption(QStringLiteral("About Varneth"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setClientSizeTwips(6060, 5970);
    // Pins the size set just above. The frame takes its rectangle from the dialog further down, so
    // the size has to be settled first.
    setFixedSize(size());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);
    setAutoFillBackground(true);

    fraMain = new ui::Frame(QString(), this);
    fraMain->setGeometry(rect());
    panels = MakeProgramPanels(fraMain);

    lblCount = new ui::Label(QString(), fraMain);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    QFont f(QStringLiteral("Times New Roman"));
    f.setStyleHint(QFont::Serif);
    f.setPointSizeF(9);
    f.setBold(true);
    lblCount->setFont(f);
    lblCount->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblCount->setGeometry(ui::twipsRect(0, 2640, 2655, 285));

    btnOkay = new ui::CommandButton(QStringLiteral("&OK"), fraMain);
    btnOkay->setObjectName(QStringLiteral("btnOkay"));
    btnOkay->setGeometry(ui::twipsRect(0, 4920, 1455, 495));
    // One button serves as both default and cancel button, so Enter and Esc both close the box.
    btnOkay->setDefaultButton(true);
    btnOkay->setCancelButton(true);
    connect(btnOkay, &QPushButton::clicked, this, [this] { unload(); });
}

void frmAbout::formLoad() {
    if (VrelMainForm* main = MainForm()) {
        // Centred across the main window, but with 40% of the spare height above the box: a main
        // window 1000 high and a box 400 high put it 240 below the top edge. Without a main window
        // the box is not moved here.
        const QRect m = main->frameGeometry();
        move(m.x() + (m.width() - width()) / 2, m.y() + int(0.4 * (m.height() - height())));
    }
    lblCount->setCaption(RecordingCountText(RecordingCount));
    // A font wider than the one the box was drawn for must not cut the count off.
    const int needed = QFontMetrics(lblCount->font()).horizontalAdvance(lblCount->text()) + 4;
    if (needed > lblCount->width())
        lblCount->resize(needed, lblCount->height());
    // Centring comes after the count label has its text and final width; done earlier, a widened
    // label would sit off centre.
    for (QWidget* w : {static_cast<QWidget*>(btnOkay), static_cast<QWidget*>(panels.lblName),
                       static_cast<QWidget*>(lblCount), static_cast<QWidget*>(panels.name),
                       static_cast<QWidget*>(panels.description)})
        CentreInFrame(fraMain, w);
    ShowProgramName(panels.lblName);
}
