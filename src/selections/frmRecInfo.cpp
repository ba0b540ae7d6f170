#include "selections/frmRecInfo.h"

#include <QTimer>

#include "core/Messages.h"
#include "core/SharedState.h"
#include "platform/Shell.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "selections/SelectionInfoBoxes.h"
#include "selections/frmSumTimes.h"

frmRecInfo::frmRecInfo(QWidget* parent) : ui::ModalDialog(parent) {
    setObjectName(QStringLiteral("frmRecInfo"));
    setCaption(QStringLiteral("Recording Information"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setClientSizeTwips(6390, 1995);
    setFixedSize(size());
    auto* frame = new ui::Frame(QString(), this);
    frame->setGeometry(ui::twipsRect(45, 0, 6330, 1215));
    txtRecLocation = new ui::TextBox(frame);
    txtRecLocation->setObjectName(QStringLiteral("txtRecLocation"));
    txtRecLocation->setGeometry(ui::twipsRect(1320, 240, 4572, 288));
    txtRecYear = new ui::TextBox(frame);
    txtRecYear->setObjectName(QStringLiteral("txtRecYear"));
    txtRecYear->setGeometry(ui::twipsRect(1320, 720, 612, 288));
    cmbVenue = new ui::ComboBox(frame, ui::ComboBox::DropDownCombo, false);
    cmbVenue->setObjectName(QStringLiteral("cmbVenue"));
    cmbVenue->setGeometry(ui::twipsRect(3000, 720, 1452, 315));
    auto label = [frame](const QString& text, QWidget* buddy, int left, int top, int width) {
        auto* l = new ui::Label(text, frame);
        l->setBuddy(buddy);
        l->setGeometry(ui::twipsRect(left, top + 30, width, 255));
    };
    label(QStringLiteral("Recorded at:"), txtRecLocation, 120, 240, 1180);
    label(QStringLiteral("Year:"), txtRecYear, 720, 720, 580);
    label(QStringLiteral("Venue:"), cmbVenue, 2280, 720, 700);
    btnOK = new ui::CommandButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(ui::twipsRect(1920, 1440, 1095, 375));
    btnOK->setDefaultButton(true);
    btnCancel = new ui::CommandButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(ui::twipsRect(3480, 1440, 1095, 375));

    txtRecLocation->setPasteRule(LocationPasteRule({}));
    txtRecYear->setPasteRule(YearPasteRule({}));
    cmbVenue->setPasteRule(VenuePasteRule(*cmbVenue, {}));
    auto clearStatus = [] { platform::shell().setStatusText(QString()); };
    connect(txtRecLocation, &ui::TextBox::gotFocus, this, [this, clearStatus] {
        clearStatus();
        m_LocationAtFocus = txtRecLocation->text();
        txtRecLocation->selectAllText();
    });
    connect(txtRecYear, &ui::TextBox::gotFocus, this, [this, clearStatus] {
        clearStatus();
        m_YearAtFocus = txtRecYear->text();
        txtRecYear->selectAllText();
    });
    connect(cmbVenue, &ui::ComboBox::gotFocus, this, [this, clearStatus] {
        clearStatus();
        m_VenueAtFocus = cmbVenue->text();
    });
    // Enter goes straight on to OK, the default button, which checks the year: the boxes'
    // length rule would refuse it from a complete year or location, and deleting a selected
    // text first would hand back an emptied box.
    connect(txtRecLocation, &ui::TextBox::keyPress, this, [this](int& k) {
        if (k != ui::vbKeyReturn)
            LocationKeyPress(*txtRecLocation, k, m_LocationAtFocus, false);
    });
    connect(txtRecYear, &ui::TextBox::keyPress, this, [this](int& k) {
        if (k != ui::vbKeyReturn)
            YearKeyPress(*txtRecYear, k, m_YearAtFocus, false);
    });
    connect(txtRecYear, &ui::TextBox::lostFocus, this, [this] {
        // A click on OK that moved the focus out of a refused year has had its answer: the
        // click itself must not ask again.
        if (!yearAccepted()) {
            m_refusedOnLeave = true;
            QTimer::singleShot(0, this, [this] { m_refusedOnLeave = false; });
        }
    });
    connect(cmbVenue, &ui::ComboBox::keyDown, this,
            [this](int&, int) { m_venueTypeAhead.keyDown(*cmbVenue); });
    connect(cmbVenue, &ui::ComboBox::keyPress, this, [this, clearStatus](int& k) {
        clearStatus();
        VenueKeyPress(*cmbVenue, m_venueTypeAhead, k, m_VenueAtFocus);
    });
    connect(cmbVenue, &ui::ComboBox::change, this, [this, clearStatus] {
        clearStatus();
        m_venueTypeAhead.change(*cmbVenue);
    });
    // OK checks the year itself: it is the default button, so Enter reaches it without the
    // year box ever losing the focus, and a year out of range would reach every selection.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (!m_refusedOnLeave && yearAccepted())
            handBack(-1);
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { handBack(0); });
}

void frmRecInfo::formLoad() {
    platform::shell().setStatusText(QString());
    DialogArgs.Accepted = 0; // the close box cancels
    FillVenueList(*cmbVenue);
    CentreOnMainWindow(*this);
    platform::shell().setBusy(false);
}

bool frmRecInfo::yearAccepted() {
    const QString message = RecordingYearMessage(txtRecYear->text());
    if (message.isEmpty())
        return true;
    platform::shell().beep();
    ShowMessage(message, vbOKOnly, vbNoIcon, QStringLiteral("Error!"));
    g_sMsg.clear();
    txtRecYear->setFocus();
    txtRecYear->selectAllText();
    return false;
}

void frmRecInfo::handBack(int16_t accepted) {
    DialogArgs.Text1 = txtRecLocation->text();
    DialogArgs.Text2 = txtRecYear->text();
    DialogArgs.Text3 = cmbVenue->text();
    DialogArgs.Accepted = accepted;
    unload();
}
