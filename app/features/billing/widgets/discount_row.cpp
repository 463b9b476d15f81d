/*
 * Lays out a discount amount field with its "₹" and "%" toggles, stretching the field and aligning
 * the toggles to its bottom. The row only builds and styles the buttons; which one is checked is
 * managed by whoever receives them through the two out-parameters.
 */
#include "discount_row.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace {

QPushButton* toggle(QWidget* parent, const char* objectName, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(objectName));
    button->setCheckable(true);
    button->setAutoDefault(false);
    // 44 px keeps the one-character buttons wide enough to hit.
    button->setMinimumWidth(44);
    button->setFlat(true);
    // Checked shows filled, unchecked flat; using the button as context ends the connection with
    // the button.
    QObject::connect(button, &QPushButton::toggled, button, [button](bool on) { button->setFlat(!on); });
    return button;
}

} // namespace

QHBoxLayout* DiscountRow::make(QWidget* parent, QWidget* field, QPushButton** flat, QPushButton** percent)
{
    auto* row = new QHBoxLayout;
    row->addWidget(field, 1);
    *flat = toggle(parent, "discountFlatButton", QStringLiteral("₹"));
    *percent = toggle(parent, "discountPercentButton", QStringLiteral("%"));
    row->addWidget(*flat, 0, Qt::AlignBottom);
    row->addWidget(*percent, 0, Qt::AlignBottom);
    return row;
}
