// The discount of the checkout's dialogs (a line's, the bill's): the amount field with its "₹"
// (flat) and "%" (percentage) toggles beside it. The chosen toggle is filled, the other plain.
#pragma once

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace DiscountRow {
QHBoxLayout* make(QWidget* parent, QWidget* field, QPushButton** flat, QPushButton** percent);
}
