// The quick party form, pushed full-screen by the checkout's party row: the name, WhatsApp number,
// GSTIN (while the business charges GST), opening balance and credit period of a new customer or
// supplier. SAVE runs the checks and shows each message under its field; a saved party closes the
// screen with the party's row (Party::toMap) as its result. Leaving otherwise returns nothing. The
// rules are AddPartyController's.
#pragma once

#include "core/widgets/screen.h"
#include "features/parties/controllers/add_party_controller.h"

class AppBar;
class Form;
class QLabel;
class QPushButton;
class StateView;
class NumberField;
class TextField;

class AddPartyScreen : public Screen {
    Q_OBJECT
public:
    AddPartyScreen(AppScope& scope, bool isSupplier, QWidget* parent = nullptr);

    AddPartyController& controller() { return _controller; }
    AddPartyValues values() const;

    void retranslate() override;
    // A field differs from what the form opened with.
    bool hasUnsavedWork() const override { return values() != _opened; }

private:
    QWidget* _buildForm(QWidget* parent);
    void _mirror();
    void _submit();

    AddPartyController _controller;
    AppBar* _appBar = nullptr;
    StateView* _state = nullptr;
    Form* _form = nullptr;
    TextField* _name = nullptr;
    TextField* _whatsapp = nullptr;
    QWidget* _gstinBox = nullptr;
    TextField* _gstin = nullptr;
    QLabel* _gstinHelp = nullptr;
    NumberField* _opening = nullptr;
    NumberField* _creditDays = nullptr;
    QLabel* _creditHelp = nullptr;
    QPushButton* _save = nullptr;
    AddPartyValues _opened;
};
