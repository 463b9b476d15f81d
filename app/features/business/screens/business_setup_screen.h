// The business set-up: "Welcome to Quillora" for the first business of an account (the only screen,
// no way back) or "Add New Business" from the business list (with a back button). Logo, contact
// details, the GST switch with GSTIN and state, the industry with its category chips, and
// "Finish Setup & Dashboard", which reads "Syncing..." and is disabled while the save runs. Its
// texts read as written in every language. The rules are BusinessSetupController's.
#pragma once

#include "core/widgets/screen.h"
#include "features/business/controllers/business_setup_controller.h"

class AppBar;
class Form;
class FormField;
class IndustrySection;
class PictureBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TextField;
class ToggleSwitch;

class BusinessSetupScreen : public Screen {
    Q_OBJECT
public:
    BusinessSetupScreen(AppScope& scope, BusinessSetupController::Arguments arguments, QWidget* parent = nullptr);

    BusinessSetupController& controller() { return _controller; }
    BusinessSetupValues values() const;
    void retranslate() override;

private:
    void _mirror();
    void _leave(bool isAddingBusiness);

    BusinessSetupController _controller;
    AppBar* _appBar = nullptr;
    PictureBox* _logo = nullptr;
    Form* _form = nullptr;
    TextField* _name = nullptr;
    QPlainTextEdit* _address = nullptr;
    TextField* _phone = nullptr;
    TextField* _email = nullptr;
    ToggleSwitch* _gst = nullptr;
    TextField* _gstin = nullptr;
    QComboBox* _state = nullptr;
    FormField* _stateField = nullptr;
    IndustrySection* _industry = nullptr;
    QPushButton* _finish = nullptr;
};
