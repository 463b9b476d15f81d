/*
 * Shows the dialog that finalizes a bill: currency and exchange rate, the running figures, the
 * global discount with its flat or percent toggle, auto-send, the final total, and then either the
 * amount paid now with its mode or a panel of what was already paid. Each edit goes into a local
 * copy of the PaymentDraft or into the controller, and _redraw asks the controller for fresh
 * figures and rewrites every line. Confirming validates the visible fields, then refuses figures
 * too large for the bill, then asks for an admin PIN when the discount needs approval, and only
 * then saves. However the dialog closes, the draft goes back to the controller.
 */
#include "payment_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include "admin_approval_dialog.h"
#include "core/services/calculator_service.h"
#include "core/utils/money_formatter.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/dialog_fit.h"
#include "core/widgets/dialog_text.h"
#include "core/widgets/dialog_title.h"
#include "core/widgets/form_field.h"
#include "core/widgets/kit_texts.h"
#include "core/widgets/typed_figure.h"
#include "features/billing/widgets/discount_row.h"
#include "providers/theme_provider.h"

namespace {

QString rupees(double amount, int decimals = 2)
{
    // Prefixes the rupee sign; two decimals unless the caller asks otherwise.
    return QStringLiteral("₹") + MoneyFormatter::format(amount, decimals);
}

// A framed warning in the error colour: a lock beside the text.
QFrame* lockedWarning(QWidget* parent, const char* objectName, const QString& text, const QColor& errorColor)
{
    auto* box = new QFrame(parent);
    box->setObjectName(QLatin1String(objectName));
    QColor fill = errorColor;
    // The fill is the error colour at 12% opacity, a pale tint behind a border in the full colour.
    fill.setAlphaF(0.12f);
    // The ID selector keeps border and fill on this frame alone; QLabel is itself a QFrame, so a
    // plain QFrame selector would frame the labels inside too.
    box->setStyleSheet(QStringLiteral("QFrame#%1 { border: 1px solid %2; border-radius: 8px; background-color: %3; }")
                           .arg(QLatin1String(objectName), errorColor.name(), fill.name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(8);
    auto* icon = new QLabel(box);
    // The pixmap is taken at the frame's device pixel ratio so the 20×20 lock stays sharp on
    // high-density screens.
    icon->setPixmap(AppIcons::icon(AppIcons::Name::Lock, errorColor).pixmap(QSize(20, 20), box->devicePixelRatioF()));
    icon->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
    row->addWidget(icon, 0, Qt::AlignTop);
    QLabel* label = DialogText::line(box, text);
    label->setProperty("role", "error");
    label->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
    row->addWidget(label, 1);
    return box;
}

// Green for what is settled, red for what is owed (the theme's error colour).
void showSettled(QLabel* label, bool settled)
{
    if (!settled) {
        // The green set by an earlier settled state is cleared so the error role's styling can
        // show.
        label->setStyleSheet(QString());
        label->setProperty("role", "error");
    } else {
        label->setProperty("role", QVariant());
        // A window colour with lightness under 128 (of 255) counts as dark, and gets the lighter
        // green so it still reads.
        const bool dark = label->palette().color(QPalette::Window).lightness() < 128;
        label->setStyleSheet(dark ? QStringLiteral("color: #81C784;") : QStringLiteral("color: #2E7D32;"));
    }
    // Qt style sheets do not re-evaluate a changed dynamic property by themselves; unpolish and
    // polish make the new role take effect.
    label->style()->unpolish(label);
    label->style()->polish(label);
}

} // namespace

PaymentDialog::PaymentDialog(QWidget* parent, CheckoutController& controller,
    const CheckoutController::PaymentDraft& draft, const AppLocalizations& texts)
    : QDialog(parent), _controller(&controller), _draft(draft), _texts(texts)
{
    setObjectName(QStringLiteral("paymentDialog"));
    // The dialog deletes itself once closed, so whoever opened it never deletes it.
    setAttribute(Qt::WA_DeleteOnClose);
    const QString title = controller.isPurchase() ? texts.finalizePurchase() : texts.finalizeSale();
    setWindowTitle(title);
    auto* outer = new QVBoxLayout(this);
    QVBoxLayout* layout = DialogText::scrollingColumn(this, outer);
    // A spacing of -1 makes the layout use the style's default spacing.
    layout->setSpacing(-1);
    QWidget* body = layout->parentWidget();
    layout->addWidget(new DialogTitle(title, body, DialogTitle::Wraps));

    const QString invalid = KitTexts::text(KitTexts::Word::InvalidNumber, texts.languageCode());
    auto* currencyRow = new QHBoxLayout;
    auto* currencyBox = new QVBoxLayout;
    auto* currencyLabel = DialogText::line(body, texts.currency());
    _currency = new QComboBox(body);
    _currency->setObjectName(QStringLiteral("currencyCombo"));
    _currency->addItems(CheckoutController::currencies());
    // The combo box is not editable, so a code missing from the list leaves the first currency
    // chosen.
    _currency->setCurrentText(controller.currencyCode());
    currencyLabel->setBuddy(_currency);
    currencyBox->addWidget(currencyLabel);
    currencyBox->addWidget(_currency);
    currencyRow->addLayout(currencyBox, 1);
    _rate = new NumberField(QStringLiteral("exchangeRateField"), texts.exchangeRate(), body);
    _rate->setText(controller.exchangeRateText());
    _rate->setInvalidText(invalid);
    currencyRow->addWidget(_rate, 1);
    layout->addLayout(currencyRow);

    // Each figure line starts empty and named, in the order added; _redraw fills in the text.
    const auto line = [&](const char* name) {
        QLabel* label = DialogText::line(body, QString());
        label->setObjectName(QLatin1String(name));
        layout->addWidget(label);
        return label;
    };
    _gross = line("grossLine");
    _discountLine = line("discountLine");
    _net = line("netLine");
    _net->setProperty("headline", true);
    _gst = line("gstLine");
    _split = line("gstSplitLine");
    _igst = line("igstLine");
    _foreign = line("foreignLine");

    _discount = new NumberField(QStringLiteral("discountField"), QString(), body);
    _discount->setText(draft.discountText);
    _discount->setInvalidText(invalid);
    _discount->setLanguage(texts.languageCode());
    _discount->setDecimals(TypedFigure::kMoneyDecimals); // rupees to the paisa, a percentage to the hundredth
    // DiscountRow::make fills _flat and _percent through the out-pointers; the connects and
    // _setKind below depend on them, so this must come first.
    layout->addLayout(DiscountRow::make(body, _discount, &_flat, &_percent));
    _approval = lockedWarning(body, "approvalWarning",
        QStringLiteral("Max Discount Policy: Admin Approval Required."),
        AppTheme::forMode(controller.scope().theme && controller.scope().theme->isDarkMode()).errorColor());
    layout->addWidget(_approval);

    _autoSend = new QCheckBox(QStringLiteral("Auto-Send Bill"), body);
    _autoSend->setObjectName(QStringLiteral("autoSendCheck"));
    _autoSend->setChecked(controller.autoSend());
    layout->addWidget(_autoSend);
    _autoSendNote = line("autoSendNote");
    _autoSendNote->setText(QStringLiteral("Send PDF via WhatsApp/Email headlessly"));
    // Without a delivery there is nothing to send.
    _autoSend->setVisible(controller.canDeliver());
    _autoSendNote->setVisible(controller.canDeliver());

    _final = line("finalTotalLine");
    QFont big = _final->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    _final->setFont(big);
    _foreignFinal = line("foreignFinalLine");
    // A final total too large to hold to the paisa is refused here, beside it.
    _totalRefusal = DialogText::errorLine(body, "finalTotalRefusal");
    _totalRefusal->setWordWrap(true);
    layout->addWidget(_totalRefusal);

    // A bill that takes payment asks for the amount and mode now; otherwise only what was paid
    // before and what remains are shown.
    if (controller.takesPayment()) {
        _amount = new MoneyField(QStringLiteral("amountField"),
            controller.isPurchase() ? QStringLiteral("Amount Paid Now (₹)") : QStringLiteral("Amount Received Now (₹)"),
            body);
        _amount->setText(draft.amountText);
        _amount->setInvalidText(invalid);
        _amount->setLanguage(texts.languageCode());
        layout->addWidget(_amount);
        _modeLabel = DialogText::line(body, QStringLiteral("Payment Mode"));
        _mode = new QComboBox(body);
        _mode->setObjectName(QStringLiteral("paymentModeCombo"));
        _mode->addItems(CheckoutController::paymentModes());
        _mode->setCurrentText(draft.paymentMode);
        _modeLabel->setBuddy(_mode);
        layout->addWidget(_modeLabel);
        layout->addWidget(_mode);
        _remaining = line("remainingLine");
        // textEdited fires only on user typing, never on setText, so amountTyped marks amounts the
        // user entered, not those filled in to follow the total.
        connect(_amount->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
            _draft.amountText = text;
            _draft.amountTyped = true;
            _redraw();
        });
        connect(
            _mode, &QComboBox::currentTextChanged, this, [this](const QString& mode) { _draft.paymentMode = mode; });
    } else {
        _paidPanel = new QWidget(body);
        _paidPanel->setObjectName(QStringLiteral("paidPanel"));
        auto* panel = new QVBoxLayout(_paidPanel);
        panel->setContentsMargins(0, 4, 0, 4);
        _alreadyPaid = DialogText::line(_paidPanel, QString());
        _alreadyPaid->setObjectName(QStringLiteral("alreadyPaidLine"));
        _paidRemaining = DialogText::line(_paidPanel, QString());
        _paidRemaining->setObjectName(QStringLiteral("paidRemainingLine"));
        auto* divider = new QFrame(_paidPanel);
        divider->setFrameShape(QFrame::HLine);
        auto* note = DialogText::line(_paidPanel,
            QStringLiteral("Edit Mode: Existing payments are preserved. To add a new "
                           "payment, use the Transactions menu."));
        note->setObjectName(QStringLiteral("paidNote"));
        QFont small = note->font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        note->setFont(small);
        panel->addWidget(_alreadyPaid);
        panel->addWidget(divider);
        panel->addWidget(_paidRemaining);
        panel->addWidget(note);
        layout->addWidget(_paidPanel);
    }
    layout->addStretch(1);

    QPushButton* cancel = nullptr;
    QPushButton* confirm = nullptr;
    // The helper creates both buttons and returns them through the pointers, which must be set
    // before the two connects below.
    outer->addLayout(DialogText::buttons(
        this, texts.cancel(), "cancelButton", &cancel, texts.confirm(), "confirmPaymentButton", &confirm));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirm, &QPushButton::clicked, this, &PaymentDialog::_confirm);

    // Each use checks _controller, as it can become null while the dialog is open.
    connect(_currency, &QComboBox::currentTextChanged, this, [this](const QString& code) {
        if (!_controller) return;
        _controller->setCurrencyCode(code);
        // The rate field is refilled from the controller after the currency changes, so it shows
        // that currency's rate rather than the old text.
        _rate->setText(_controller->exchangeRateText());
        _redraw();
    });
    connect(_rate->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        // The rate goes to the controller, not the draft, and the figures then use it.
        if (_controller) _controller->setExchangeRateText(text);
        _redraw();
    });
    connect(_discount->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        _draft.discountText = text;
        _discountEdited();
    });
    // Either toggle, pressed again or not, works the figures out again; an amount received the
    // user has not typed follows the total.
    connect(_flat, &QPushButton::clicked, this, [this] {
        _setKind(DiscountType::flat);
        _discountEdited();
    });
    connect(_percent, &QPushButton::clicked, this, [this] {
        _setKind(DiscountType::percentage);
        _discountEdited();
    });
    connect(_autoSend, &QCheckBox::toggled, this, [this](bool on) {
        if (_controller) _controller->setAutoSend(on);
    });
    // The toggles and the discount label are set to the draft's kind before the first redraw, so
    // they match the opening figures.
    _setKind(_draft.discountType);
    _redraw();
    // However the dialog closes, what the user set in it comes back at its next opening; a saved
    // bill drops it.
    connect(this, &QDialog::finished, this, [this] {
        if (_controller) _controller->keepPayment(_draft);
    });
    DialogFit::toWindow(this, parent, findChild<QScrollArea*>());
    _discount->setFocus();
}

PaymentDialog* PaymentDialog::open(
    QWidget* parent, CheckoutController& controller, const CheckoutController::PaymentDraft& draft)
{
    // Parenting to the top-level window places the dialog over the whole window rather than the
    // inner widget; the qualified QDialog::open() shows it window-modal and returns at once,
    // because this static open hides the inherited one.
    auto* dialog = new PaymentDialog(parent ? parent->window() : nullptr, controller, draft, controller.scope().l10n());
    dialog->QDialog::open();
    return dialog;
}

void PaymentDialog::_setKind(DiscountType kind)
{
    _draft.discountType = kind;
    _flat->setChecked(kind == DiscountType::flat);
    _percent->setChecked(kind == DiscountType::percentage);
    // The discount field's label carries the unit, "(₹)" for flat and "(%)" for percentage.
    _discount->setLabel(
        _texts.globalDiscount() + (kind == DiscountType::flat ? QStringLiteral(" (₹)") : QStringLiteral(" (%)")));
}

void PaymentDialog::_discountEdited()
{
    if (!_controller) return;
    // The controller works the draft over for the new discount and may change its amount text; the
    // amount field is then given that text to follow.
    _controller->discountChanged(_draft);
    if (_amount) _amount->follow(_draft.amountText);
    _redraw();
}

void PaymentDialog::_redraw()
{
    if (!_controller) return;
    const CheckoutController& c = *_controller;
    // Figures are never cached here; each redraw computes them from the current draft and
    // controller state.
    const BillFigures f = c.figures(_draft);
    // Any currency other than INR counts as foreign, and only then are the rate field and both
    // foreign-total lines shown.
    const bool foreign = c.currencyCode() != QLatin1String("INR");
    _rate->setVisible(foreign);
    _gross->setText(_texts.grossItemsTotal() + QStringLiteral(": ") + rupees(f.itemsTotal));
    const double value = _draft.discountValue();
    // A zero discount hides the discount line altogether.
    _discountLine->setVisible(value > 0);
    if (_draft.discountType == DiscountType::percentage)
        _discountLine->setText(
            _texts.globalDiscount() + QStringLiteral(" (%): ") + MoneyFormatter::shortest(value) + QStringLiteral("%"));
    else
        _discountLine->setText(_texts.globalDiscount() + QStringLiteral(" (₹): ") + MoneyFormatter::format(value));
    _net->setText(_texts.netPayable() + QStringLiteral(": ") + rupees(f.net));
    _gst->setVisible(f.gstShown);
    _gst->setText(_texts.totalGst() + QStringLiteral(": ") + rupees(f.gst.totalTax));
    // The CGST/SGST line shows only when CGST is above zero, and the IGST line only when IGST is,
    // within shown GST.
    _split->setVisible(f.gstShown && f.gst.cgst > 0);
    _split->setText(QStringLiteral("CGST: ") + rupees(f.gst.cgst) + QStringLiteral(" | SGST: ") + rupees(f.gst.sgst));
    _igst->setVisible(f.gstShown && f.gst.igst > 0);
    _igst->setText(QStringLiteral("IGST: ") + rupees(f.gst.igst));
    const QString foreignTotal = CalculatorService::formatWithCurrency(c.currencyCode(), f.foreignTotal);
    _foreign->setVisible(foreign);
    _foreign->setText(_texts.foreignTotal() + QStringLiteral(": ") + foreignTotal);
    _approval->setVisible(f.needsApproval());
    _final->setText(QStringLiteral("FINAL TOTAL: ") + rupees(f.total));
    // The refusal is only hidden here, once the total is back within limit; only _refuse shows it.
    if (f.withinLimit) _totalRefusal->hide();
    _foreignFinal->setVisible(foreign);
    _foreignFinal->setText(QStringLiteral("Foreign Total: ") + foreignTotal);
    const double pending = c.pendingAfter(_draft);
    if (_remaining) {
        _remaining->setText(_texts.remainingBalance() + QStringLiteral(": ") + rupees(pending));
        // Zero or less pending reads as settled: a 1,000 total with 1,000 received leaves 0 and
        // turns green.
        showSettled(_remaining, pending <= 0);
    }
    if (_paidPanel) {
        _alreadyPaid->setText(QStringLiteral("Already Paid: ") + rupees(c.alreadyPaid()));
        _paidRemaining->setText(QStringLiteral("Remaining: ") + rupees(pending));
        showSettled(_paidRemaining, pending <= 0);
    }
}

void PaymentDialog::_confirm()
{
    if (!_controller) return;
    // Every figure shows its own refusal; the first one refused takes the focus.
    NumberField* refused = nullptr;
    // _amount is null when no payment is taken, and the rate is hidden for INR, so both can be
    // skipped; validate runs before the !refused test, so every visible field shows its own error
    // even after one has already failed.
    for (NumberField* field : {static_cast<NumberField*>(_discount), static_cast<NumberField*>(_amount), _rate}) {
        if (field && field->isVisibleTo(this) && !field->validate() && !refused) refused = field;
    }
    if (refused) {
        refused->setFocus();
        return;
    }
    // A figure the bill cannot hold is refused with the dialog open at it, as typed.
    if (const std::optional<CheckoutController::TooLarge> tooLarge = _controller->tooLargeFigure(_draft)) {
        _refuse(*tooLarge);
        return;
    }
    // Without the approval rule there is no PIN, and the bill is saved at once.
    if (!_controller->figures(_draft).needsApproval()) {
        _save(std::nullopt);
        return;
    }
    // The PIN dialog opens over this one, which stays open until the PIN is right.
    QPointer<PaymentDialog> self(this);
    AdminApprovalDialog::open(this, *_controller, [self](const QString& pin) {
        if (self) self->_save(pin);
    });
}

void PaymentDialog::_refuse(const CheckoutController::TooLarge& tooLarge)
{
    // The amount refusal needs the amount field; without it, the message lands beside the final
    // total instead.
    if (tooLarge.figure == CheckoutController::TooLarge::Figure::Amount && _amount) {
        _amount->setError(tooLarge.message);
        _amount->setFocus();
        return;
    }
    // The total follows the cart and the discount: the discount is the figure to change here.
    _totalRefusal->setText(tooLarge.message);
    _totalRefusal->show();
    _discount->setFocus();
}

void PaymentDialog::_save(const std::optional<QString>& pin)
{
    // The controller and draft are copied before accept(): accept emits finished, which hands the
    // draft back through keepPayment, and saveBill runs after that on the copies, so nothing of
    // the dialog is read once it has closed.
    QPointer<CheckoutController> controller = _controller;
    const CheckoutController::PaymentDraft draft = _draft;
    accept();
    if (controller) controller->saveBill(draft, pin);
}
