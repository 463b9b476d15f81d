/*
 * Builds the add-to-cart dialog: three number fields filled from the checkout's start entry, a
 * flat or percent discount toggle, and a Form whose check defers to the controller's
 * cartEntryProblem once every field parses. Submitting passes the typed texts to the controller's
 * addToCart. A returned problem is shown and keeps the dialog open, and an empty one accepts the
 * dialog. The controller is held through a QPointer, so a dialog that outlives the checkout
 * neither checks nor adds.
 */
#include "add_to_cart_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/utils/display_text.h"
#include "core/widgets/dialog_text.h"
#include "core/widgets/dialog_title.h"
#include "core/widgets/form.h"
#include "core/widgets/form_field.h"
#include "core/widgets/kit_texts.h"
#include "core/widgets/typed_figure.h"
#include "features/billing/widgets/discount_row.h"

AddToCartDialog::AddToCartDialog(
    QWidget* parent, CheckoutController& controller, const Item& item, const AppLocalizations& texts)
    : QDialog(parent), _controller(&controller), _item(item), _texts(texts)
{
    setObjectName(QStringLiteral("addToCartDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(texts.add() + QLatin1Char(' ') + item.name);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new DialogTitle(texts.add() + QLatin1Char(' ') + item.name, this, DialogTitle::Wraps));
    // The last purchase rate note appears only when the controller returns a rate for this item.
    if (const std::optional<double> last = controller.lastPurchaseRateNote(item)) {
        auto* note = DialogText::line(
            this, texts.lastPurchaseRate() + QStringLiteral(": ") + DisplayText::rupees(*last));
        note->setObjectName(QStringLiteral("lastPurchaseRateNote"));
        layout->addWidget(note);
    }

    // The controller's start entry supplies the text each field opens with.
    const CheckoutController::CartEntry start = controller.startCartEntry(item);
    const QString invalid = KitTexts::text(KitTexts::Word::InvalidNumber, texts.languageCode());
    // The lambda captures by reference, which holds because it is called only inside this
    // constructor.
    const auto number = [&](const char* name, const QString& label, const QString& text) {
        auto* field = new NumberField(QLatin1String(name), label, this);
        field->setText(text);
        field->setAllowNegative(true); // the form's check says what is wrong with a negative
        field->setInvalidText(invalid);
        return field;
    };
    _quantity = number("quantityField", texts.quantityWithUnit(item.unit), start.quantityText);
    _rate = number("rateField", texts.rateWithSymbol(), start.rateText);
    _discount = number("discountField", texts.itemDiscountWithSymbol(QStringLiteral("₹")), start.discountText);
    // Each figure is taken as typed or refused under its field: the quantity to the thousandth,
    // the rate and the discount (in rupees or percent) to the hundredth.
    for (NumberField* field : {_quantity, _rate, _discount}) field->setLanguage(texts.languageCode());
    _quantity->setDecimals(TypedFigure::kQuantityDecimals);
    _rate->setDecimals(TypedFigure::kMoneyDecimals);
    _discount->setDecimals(TypedFigure::kMoneyDecimals);
    layout->addWidget(_quantity);
    layout->addWidget(_rate);
    layout->addLayout(DiscountRow::make(this, _discount, &_flat, &_percent));
    if (controller.keepsBilledPrices()) {
        // A return takes the item back at the rate and discount billed: shown, not offered.
        _rate->lineEdit()->setReadOnly(true);
        _discount->lineEdit()->setReadOnly(true);
        // With the percent button disabled, the discount kind stays flat, as _setKind sets it at
        // the end of the constructor.
        _percent->setEnabled(false);
    }
    _message = DialogText::errorLine(this, "addToCartMessage");
    layout->addWidget(_message);

    QPushButton* cancel = nullptr;
    QPushButton* add = nullptr;
    layout->addLayout(DialogText::buttons(
        this, texts.cancel(), "cancelButton", &cancel, texts.addToCart(), "addToCartButton", &add));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    _form = new Form(this);
    _form->addField(_quantity);
    _form->addField(_rate);
    _form->addField(_discount);
    _form->setMessageLabel(_message);
    _form->setSubmitButton(add);
    _form->setCheck([this] {
        // A figure a field refuses is said under it; the rules across the figures once they stand.
        for (const NumberField* field : {_quantity, _rate, _discount})
            if (!field->error().isEmpty()) return QString();
        // With the controller gone the check passes, and _add then does nothing.
        return _controller ? _controller->cartEntryProblem(_item, entry()) : QString();
    });
    _form->applyTabOrder();
    connect(_form, &Form::submitted, this, &AddToCartDialog::_add);
    connect(_flat, &QPushButton::clicked, this, [this] { _setKind(DiscountType::flat); });
    connect(_percent, &QPushButton::clicked, this, [this] { _setKind(DiscountType::percentage); });
    // This must come after _form exists, because _setKind revalidates it. It also labels the
    // discount in ₹ and checks the flat button.
    _setKind(DiscountType::flat);
    _quantity->lineEdit()->selectAll();
    _quantity->setFocus();
}

AddToCartDialog* AddToCartDialog::open(QWidget* parent, CheckoutController& controller, const Item& item)
{
    auto* dialog
        = new AddToCartDialog(parent ? parent->window() : nullptr, controller, item, controller.scope().l10n());
    // The call is qualified because the static open() hides QDialog::open. The dialog opens window
    // modal and deletes itself on close.
    dialog->QDialog::open();
    return dialog;
}

CheckoutController::CartEntry AddToCartDialog::entry() const
{
    CheckoutController::CartEntry e;
    // The entry carries the raw texts; parsing and checking are left to the controller.
    e.quantityText = _quantity->lineEdit()->text();
    e.rateText = _rate->lineEdit()->text();
    e.discountText = _discount->lineEdit()->text();
    e.discountType = _kind;
    return e;
}

void AddToCartDialog::_setKind(DiscountType kind)
{
    _kind = kind;
    _flat->setChecked(kind == DiscountType::flat);
    _percent->setChecked(kind == DiscountType::percentage);
    _discount->setLabel(
        _texts.itemDiscountWithSymbol(kind == DiscountType::flat ? QStringLiteral("₹") : QStringLiteral("%")));
    // Revalidating is needed because the same text changes meaning with the kind: 15 is ₹15 off
    // each unit when flat, but 15 % off when a percentage.
    _form->revalidate();
}

void AddToCartDialog::_add()
{
    if (!_controller) return;
    // addToCart checks again and can still refuse. Its reason goes to the message line and the
    // dialog stays open.
    const QString problem = _controller->addToCart(_item, entry());
    if (!problem.isEmpty()) {
        _message->setText(problem);
        _message->show();
        return;
    }
    accept();
}
