/*
 * Builds the borderless splash window and the name, description and version panels that other
 * forms can put in a frame of their own. The constructor sizes the window, fills it with a frame
 * and has the panels made inside it. Loading then places the window on the screen, centres the
 * panels, writes the title and version, and starts a timer whose first tick unloads the form. The
 * display time is one static value shared by all splash objects.
 */
#include "core/frmSplash.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include "core/CApplication.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Label.h"
#include "platform/ui/Line.h"
#include "platform/ui/Panel3D.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Twips.h"

namespace {

int s_displayMillis = 3000;

QFont timesFont(double points) {
    QFont f(QStringLiteral("Times New Roman"));
    f.setStyleHint(QFont::Serif);
    f.setPointSizeF(points);
    f.setBold(true);
    return f;
}

// The named font may be missing and its stand-in wider: the caption must still fit.
QFont fittedFont(QFont font, const QString& text, int width) {
    // Goes down a point at a time and stops at 6 even if the text is still too wide; a font sized
    // in pixels reports -1 points and comes back unchanged.
    while (font.pointSizeF() > 6 && QFontMetrics(font).horizontalAdvance(text) > width)
        font.setPointSizeF(font.pointSizeF() - 1);
    return font;
}

void setLightGrey(QWidget* w) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

} // namespace

// The frame becomes the parent and owner of each widget; the struct holds plain pointers that die
// with it. The frame must have its final width already, since the line is sized from it.
ProgramPanels MakeProgramPanels(QWidget* frame) {
    ProgramPanels p;
    p.name = new ui::Panel3D(QStringLiteral("Varneth32"), frame);
    p.name->setObjectName(QStringLiteral("pnlName"));
    p.name->setAlignment(Qt::AlignCenter);
    p.name->setBevel(ui::Panel3D::Raised);
    p.name->setGeometry(ui::twipsRect(0, 240, 3990, 915));
    // The geometry has to be set first: the fitting reads the panel's width, less 16 pixels.
    p.name->setFont(fittedFont(timesFont(39), p.name->caption(), p.name->width() - 16));

    const QString description = QStringLiteral("A catalogue of classical recordings");
    p.description = new ui::Panel3D(description, frame);
    p.description->setObjectName(QStringLiteral("pnlDescription"));
    p.description->setAlignment(Qt::AlignCenter);
    p.description->setBevel(ui::Panel3D::Inset);
    p.description->setGeometry(ui::twipsRect(0, 1320, 3690, 375));
    p.description->setFont(
        fittedFont(p.description->font(), description, p.description->width() - 16));

    p.line = new ui::Line(Qt::Horizontal, frame);
    p.line->setGeometry(ui::twipsRect(240, 1860, 0, 30));
    p.line->resize(frame->width() - 2 * ui::twipsToPixels(240), p.line->height());

    p.lblName = new ui::Label(QString(), frame);
    p.lblName->setObjectName(QStringLiteral("lblName"));
    p.lblName->setFont(timesFont(9));
    // The label is made as wide as the text it gets, so that centring it before the text
    // is set (the label then sizes itself and keeps its left edge) leaves it centred.
    p.lblName->setGeometry(ui::twipsRect(0, 2100, 3450, 285));
    p.lblName->resize(QFontMetrics(p.lblName->font()).horizontalAdvance(ProgramNameText()) + 2,
                      p.lblName->height());
    return p;
}

void CentreInFrame(QWidget* frame, QWidget* control) {
    // A control wider than the frame gets a negative left and sticks out on both sides.
    control->move((frame->width() - control->width()) / 2, control->y());
}

QString ProgramNameText() {
    const QString title = g_oApp ? g_oApp->Title() : CApplication().Title();
    const QString version = g_oApp ? g_oApp->Version() : CApplication().Version();
    return title + QStringLiteral(" ") + version;
}

void ShowProgramName(ui::Label* lblName) {
    lblName->setCaption(ProgramNameText());
    const int left = lblName->x();
    lblName->adjustSize();
    lblName->move(left, lblName->y());
}

frmSplash::frmSplash(QWidget* parent) : ui::ModalDialog(parent) {
    setObjectName(QStringLiteral("frmSplash"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // The object deletes itself on closing, so it must be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setClientSizeTwips(5880, 3465);
    setFixedSize(size());
    setLightGrey(this);
    fraMain = new ui::Frame(QString(), this);
    fraMain->setGeometry(rect());
    panels = MakeProgramPanels(fraMain);
    Timer1 = new ui::Timer(this, s_displayMillis, false);
    connect(Timer1, &ui::Timer::timer, this, [this] {
        // Stopped first, so that no further tick can unload the form again.
        Timer1->setEnabled(false);
        unload();
    });
}

void frmSplash::setDisplayMillis(int ms) {
    s_displayMillis = ms;
}
int frmSplash::displayMillis() {
    return s_displayMillis;
}

void frmSplash::formLoad() {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        // Sits above the middle: with 1080 pixels of screen and a 231 pixel form, the top is
        // int(0.4 * 849) = 339, not 424.
        move(s.x() + (s.width() - width()) / 2, s.y() + int(0.4 * (s.height() - height())));
    }
    CentreInFrame(fraMain, panels.name);
    CentreInFrame(fraMain, panels.description);
    CentreInFrame(fraMain, panels.lblName);
    ShowProgramName(panels.lblName);
    // Set again here so that a time changed since construction still counts.
    Timer1->setInterval(s_displayMillis);
    Timer1->setEnabled(true);
}
