// The checkout's despatch and compliance details: a tile, collapsed at first, with a lorry, the
// title "Despatch & Compliance Details" and the line "E-Way Bill, IRN, Shipping Details"; opened,
// the e-way bill number and the acknowledgement number each with a date button, the IRN, transport
// and packing details two by two, and the ship-to address under its own heading. Every field writes
// its text as typed into CheckoutController::despatch(); mirror() shows the controller's values
// again (a stored bill loaded for an edit or a return). The texts are not trimmed; the counts
// (cases, pkgs: whole) and the weights are number fields, checked like every other: validate()
// shows each refusal at its field, opening the section, before the bill may go on to payment.
#pragma once

#include <QIcon>
#include <QList>
#include <QWidget>

#include "features/billing/controllers/despatch_details.h"

class CheckoutController;
class FormField;
class NumberField;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class DespatchSection : public QWidget {
    Q_OBJECT
public:
    DespatchSection(CheckoutController& controller, QWidget* parent = nullptr);

    bool isExpanded() const;
    void setExpanded(bool expanded);

    void retranslate();
    // Runs the check of every number field; on a refusal the section opens and the first field
    // refused takes the focus. True when none is refused.
    bool validate();
    // Shows the controller's values where a field differs (what the user is typing is never
    // touched, as it is already the controller's).
    void mirror();

private:
    struct TextBinding {
        QLineEdit* edit;
        QString DespatchDetails::*value;
    };
    enum class Figure { Text, Count, Weight };

    FormField* _text(QWidget* parent, const char* objectName, QString DespatchDetails::*value, Figure figure = Figure::Text);
    QPushButton* _dateButton(QWidget* parent, const char* objectName);
    void _pickDate(bool eway);
    void _showChevron();

    CheckoutController& _controller;
    QToolButton* _toggle = nullptr;
    QLabel* _title = nullptr;
    QLabel* _subtitle = nullptr;
    QLabel* _chevron = nullptr;
    QIcon _chevronIcon;
    bool _expanded = false;
    QWidget* _body = nullptr;
    QList<TextBinding> _texts;
    QList<NumberField*> _figures;
    QPushButton* _ewayDate = nullptr;
    QPushButton* _ackDate = nullptr;
    QLabel* _shipHeading = nullptr;
    QPlainTextEdit* _shipAddress = nullptr;
};
