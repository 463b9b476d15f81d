/*
 * Edits the quantity of one cart line in a small modal form filled with its current quantity. The
 * field's validator and Form decide when Update may submit; on submission the raw text goes to
 * CheckoutController::setLineQuantity, and the dialog closes only when that call returns true. The
 * controller is held through a QPointer, so one destroyed while the dialog is open turns
 * submission into a no-op.
 */
#include "quantity_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/utils/money_formatter.h"
#include "core/widgets/dialog_text.h"
#include "core/widgets/dialog_title.h"
#include "core/widgets/form.h"
#include "core/widgets/form_field.h"
#include "core/widgets/kit_texts.h"
#include "core/widgets/typed_figure.h"

QuantityDialog::QuantityDialog(QWidget* parent, CheckoutController& controller, int line, const AppLocalizations& texts)
    : QDialog(parent), _controller(&controller), _line(line)
{
    setObjectName(QStringLiteral("quantityDialog"));
    // Deletes itself on close; open() keeps no other owner.
    setAttribute(Qt::WA_DeleteOnClose);
    const CartItem& entry = controller.cart().at(line);
    setWindowTitle(texts.setQuantityFor(entry.item.name));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new DialogTitle(texts.setQuantityFor(entry.item.name), this, DialogTitle::Wraps));
    _quantity = new NumberField(QStringLiteral("quantityField"), texts.quantityWithUnit(entry.item.unit), this);
    _quantity->setText(MoneyFormatter::quantity(entry.quantity));
    _quantity->setInvalidText(KitTexts::text(KitTexts::Word::InvalidNumber, texts.languageCode()));
    _quantity->setAllowEmpty(false);
    _quantity->setLanguage(texts.languageCode());
    _quantity->setDecimals(TypedFigure::kQuantityDecimals);
    _quantity->setValidator([this] {
        const std::optional<double> q = _quantity->value();
        // A text that does not parse gives no message here; a parsed value not above 0, such as 0,
        // -2 or NaN, is refused with this text.
        return q && !(*q > 0) ? QStringLiteral("Quantity must be more than 0") : QString();
    });
    layout->addWidget(_quantity);
    QPushButton* cancel = nullptr;
    QPushButton* update = nullptr;
    layout->addLayout(
        DialogText::buttons(this, texts.cancel(), "cancelButton", &cancel, texts.update(), "updateButton", &update));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    _form = new Form(this);
    _form->addField(_quantity);
    _form->setSubmitButton(update);
    _form->applyTabOrder();
    connect(_form, &Form::submitted, this, [this] {
        // The text, not the parsed value, goes to the controller, which parses it itself; a false
        // return leaves the dialog open for another try.
        if (_controller && _controller->setLineQuantity(_line, _quantity->lineEdit()->text())) accept();
    });
    _quantity->lineEdit()->selectAll();
    _quantity->setFocus();
}

QuantityDialog* QuantityDialog::open(QWidget* parent, CheckoutController& controller, int line)
{
    // An index outside the cart opens nothing and returns nullptr; the parent's window, not the
    // parent itself, owns the dialog.
    if (line < 0 || line >= controller.cart().size()) return nullptr;
    auto* dialog = new QuantityDialog(parent ? parent->window() : nullptr, controller, line, controller.scope().l10n());
    dialog->QDialog::open();
    return dialog;
}
