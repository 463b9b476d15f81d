/*
 * Builds the two dialogs that end a checkout save: one after a bill is saved, whose print, share
 * and send actions call the CheckoutController, and one after a save failed. Each dialog is
 * created by its static open method, parented to the caller's top-level window, fitted to that
 * window by DialogFit, and deletes itself once closed. The saved dialog follows the controller's
 * changed signal: while a document is being prepared it shows a busy ring and disables its action
 * buttons. DONE accepts the dialog and then emits done. The controller is held through a QPointer,
 * so each action checks it before calling.
 */
#include "bill_saved_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/widgets/app_icons.h"
#include "core/widgets/busy_ring.h"
#include "core/widgets/dialog_fit.h"
#include "core/widgets/dialog_text.h"
#include "core/widgets/dialog_title.h"
#include "providers/app_theme.h"

namespace {

// A green disc with a white tick.
class CheckMark : public QWidget {
public:
    // The drawing below assumes this fixed 64 by 64 size: the tick's points are absolute pixels
    // inside that box, so any other size would leave the tick off centre.
    explicit CheckMark(QWidget* parent) : QWidget(parent) { setFixedSize(64, 64); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2E, 0x7D, 0x32));
        // The disc is inset 2 pixels on every side, so its antialiased edge stays inside the
        // widget and is not clipped.
        p.drawEllipse(rect().adjusted(2, 2, -2, -2));
        p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({{18, 33}, {28, 43}, {46, 23}}));
    }
};

QPushButton* actionButton(QWidget* parent, const char* objectName, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(objectName));
    // With autoDefault off, no action button becomes the dialog's default when it takes focus, so
    // pressing Enter triggers none of them.
    button->setAutoDefault(false);
    return button;
}

// A filled action with its glyph before the text, in the colour of the text on the primary colour.
QPushButton* actionButton(QWidget* parent, const char* objectName, const QString& text, AppIcons::Name icon)
{
    QPushButton* button = actionButton(parent, objectName, text);
    // The glyph colour comes from AppTheme::forMode(false), a fixed argument, not from this
    // dialog's palette.
    button->setIcon(AppIcons::icon(icon, AppTheme::forMode(false).onPrimary()));
    button->setIconSize(QSize(20, 20));
    return button;
}

} // namespace

BillSavedDialog::BillSavedDialog(QWidget* parent, CheckoutController& controller, const AppLocalizations& texts)
    : QDialog(parent), _controller(&controller)
{
    setObjectName(QStringLiteral("billSavedDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Bill Successfully Saved!"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->addWidget(new CheckMark(this), 0, Qt::AlignHCenter);
    auto* title = new DialogTitle(QStringLiteral("Bill Successfully Saved!"), this, DialogTitle::Wraps);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    // With no saved bill, the line reads "Bill No: " followed by nothing.
    const QString number = controller.savedBill() ? controller.savedBill()->bill.billNumber : QString();
    auto* numberLine = DialogText::line(this, QStringLiteral("Bill No: ") + number);
    numberLine->setObjectName(QStringLiteral("savedBillNumber"));
    numberLine->setAlignment(Qt::AlignCenter);
    layout->addWidget(numberLine);
    // Kept in _notSent so that showNotSent can fill it in and show it later, under the bill
    // number.
    _notSent = DialogText::errorLine(this, "autoSendFailure");
    _notSent->setAlignment(Qt::AlignCenter);
    layout->addWidget(_notSent);

    // Thermal print takes a full-width row of its own. A4 print and share sit side by side below
    // it with equal stretch, and send takes the next full row.
    if (controller.canPrint()) {
        auto* thermal
            = actionButton(this, "thermalPrintButton", QStringLiteral("THERMAL PRINT (POS)"), AppIcons::Name::Receipt);
        // Each action goes through the QPointer: if the controller is destroyed while the dialog
        // is still open, the click does nothing.
        connect(thermal, &QPushButton::clicked, this, [this] {
            if (_controller) _controller->printThermal();
        });
        layout->addWidget(thermal);
    }
    auto* row = new QHBoxLayout;
    if (controller.canPrint()) {
        auto* a4 = actionButton(this, "a4PrintButton", QStringLiteral("A4 Print"), AppIcons::Name::Print);
        connect(a4, &QPushButton::clicked, this, [this] {
            if (_controller) _controller->printA4();
        });
        row->addWidget(a4, 1);
    }
    if (controller.canDeliver()) {
        auto* share = actionButton(this, "shareBillButton", QStringLiteral("WhatsApp"), AppIcons::Name::Share);
        connect(share, &QPushButton::clicked, this, [this] {
            if (_controller) _controller->shareBill();
        });
        row->addWidget(share, 1);
    }
    // The row is added even when both of its buttons were left out, in which case it stays empty.
    layout->addLayout(row);
    if (controller.canDeliver()) {
        auto* send = actionButton(this, "sendBillButton", QStringLiteral("SEND VIA WHATSAPP/EMAIL"));
        connect(send, &QPushButton::clicked, this, [this] {
            if (_controller) _controller->sendBill();
        });
        layout->addWidget(send);
    }
    // While a document of the bill is built for print, share or send: a turning ring, and the
    // actions wait for it (DONE stays: the action runs to its end without the dialog).
    auto* preparing = new BusyRing(palette().color(QPalette::Highlight), 24, 2.5, this);
    preparing->setObjectName(QStringLiteral("preparingDocument"));
    layout->addWidget(preparing, 0, Qt::AlignHCenter);
    // mirror looks up the action buttons by object name, so a button that canPrint or canDeliver
    // left out is not found and is skipped. DONE is not in the list and stays enabled while the
    // ring turns. With the controller gone, busy is false and every button is enabled.
    const auto mirror = [this, preparing] {
        const bool busy = _controller && _controller->isPreparingDocument();
        preparing->setVisible(busy);
        for (const char* name : {"thermalPrintButton", "a4PrintButton", "shareBillButton", "sendBillButton"})
            if (auto* button = findChild<QPushButton*>(QLatin1String(name))) button->setEnabled(!busy);
    };
    // The dialog is the connection's context, so the connection ends when the dialog is deleted.
    connect(&controller, &ScreenController::changed, this, mirror);
    // Runs once now, because the controller may already be preparing a document before any changed
    // signal arrives.
    mirror();
    auto* done = actionButton(this, "doneButton", texts.done());
    done->setFlat(true);
    connect(done, &QPushButton::clicked, this, [this] {
        // accept hides the dialog before done is emitted, so whatever runs on done, such as the
        // checkout finishing, finds the dialog already shut.
        accept();
        emit this->done();
    });
    layout->addWidget(done);
    DialogFit::toWindow(this, parent);
}

void BillSavedDialog::showNotSent(const QString& message)
{
    _notSent->setText(message);
    _notSent->show();
    // The message can make the dialog taller, so it is fitted to the window again.
    DialogFit::toWindow(this, parentWidget());
}

BillSavedDialog* BillSavedDialog::open(QWidget* parent, CheckoutController& controller)
{
    // The dialog is parented to the caller's top-level window rather than to the calling widget;
    // with no parent it has none.
    auto* dialog = new BillSavedDialog(parent ? parent->window() : nullptr, controller, controller.scope().l10n());
    // Qualified because this class's static open hides QDialog::open. The base call shows the
    // dialog window-modal and returns at once.
    dialog->QDialog::open();
    return dialog;
}

SaveFailedDialog::SaveFailedDialog(
    QWidget* parent, const QString& error, const AppLocalizations& texts, bool saysItself)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("saveFailedDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(texts.saveFailed());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new DialogTitle(texts.saveFailed(), this, DialogTitle::Wraps));
    // saysItself chooses between the error text as given and the same text wrapped in the
    // business-profile advice.
    auto* message = DialogText::line(this, saysItself ? error : texts.errorBusinessProfileSetup(error));
    message->setObjectName(QStringLiteral("saveFailedMessage"));
    layout->addWidget(message);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* done = actionButton(this, "saveFailedDoneButton", texts.done().toUpper());
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(done);
    layout->addLayout(row);
    DialogFit::toWindow(this, parent);
}

SaveFailedDialog* SaveFailedDialog::open(
    QWidget* parent, const QString& error, const AppLocalizations& texts, bool saysItself)
{
    auto* dialog = new SaveFailedDialog(parent ? parent->window() : nullptr, error, texts, saysItself);
    dialog->QDialog::open();
    return dialog;
}
