#include "selections/frmSumTimes.h"

#include <algorithm>

#include "core/SharedState.h"
#include "platform/Shell.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Frame.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/Twips.h"

void CentreOnMainWindow(ui::ModalDialog& dlg) {
    const QRect frame = dlg.ownerFrame();
    QWidget* owner = dlg.parentWidget();
    // The selections dialog owns these; they centre on the main window behind it.
    while (owner && owner->parentWidget())
        owner = owner->parentWidget();
    const QRect main = owner ? owner->geometry() : frame;
    dlg.move(main.left() + (main.width() - dlg.width()) / 2,
             main.top() + (main.height() - dlg.height()) / 2);
}

frmSumTimes::frmSumTimes(QWidget* parent) : ui::ModalDialog(parent) {
    setObjectName(QStringLiteral("frmSumTimes"));
    setCaption(QStringLiteral("Summarize Recording Times"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setClientSizeTwips(4560, 2970);
    setFixedSize(size());
    auto* frame = new ui::Frame(QStringLiteral("Summarize ..."), this);
    frame->setGeometry(ui::twipsRect(120, 120, 4335, 2055));
    struct Option {
        const char* caption;
        int top, width;
    };
    const Option options[4] = {{"TOTAL and SELECTION times", 360, 3132},
                               {"TOTAL time from selections", 720, 3132},
                               {"SELECTION times from movements", 1080, 3492},
                               {"CURRENT SELECTION time from movements", 1440, 4095}};
    for (int i = 0; i < 4; ++i) {
        Option3D1[i] = new ui::OptionButton(QLatin1String(options[i].caption), frame);
        Option3D1[i]->setObjectName(QStringLiteral("Option3D1_%1").arg(i));
        Option3D1[i]->setGeometry(ui::twipsRect(120, options[i].top, options[i].width, 255));
    }
    // The captions are measured in the font in use: the frame, the dialog and the options
    // widen to show them whole where the font is wider than the one designed for.
    int extra = 0;
    for (ui::OptionButton* o : Option3D1)
        extra = std::max(extra, o->sizeHint().width() - o->width());
    if (extra > 0) {
        for (ui::OptionButton* o : Option3D1)
            o->resize(o->width() + extra, o->height());
        frame->resize(frame->width() + extra, frame->height());
        setFixedSize(width() + extra, height());
    }
    Option3D1[0]->setValue(true);
    btnSum = new ui::CommandButton(QStringLiteral("&Sum Now!"), this);
    btnSum->setObjectName(QStringLiteral("btnSum"));
    btnSum->setGeometry(ui::twipsRect(480, 2400, 1455, 375));
    btnSum->setDefaultButton(true);
    btnCancel = new ui::CommandButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(ui::twipsRect(2520, 2400, 1455, 375));
    btnCancel->setCancelButton(true);
    connect(btnSum, &QPushButton::clicked, this, [this] { btnSum_Click(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        DialogArgs.Text3.clear();
        unload();
    });
}

// Until Sum Now! the answer is Cancel, so the close box cancels too.
void frmSumTimes::formLoad() {
    DialogArgs.Text3.clear();
    CentreOnMainWindow(*this);
}

// The busy pointer stays on until the sums are done.
void frmSumTimes::btnSum_Click() {
    platform::shell().setBusy(true);
    for (int i = 0; i < 4; ++i)
        if (Option3D1[i]->value()) {
            DialogArgs.Text3 = QString::number(i);
            break;
        }
    unload();
}
