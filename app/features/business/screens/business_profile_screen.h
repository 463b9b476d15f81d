// "Business Profile": the settings page of the business active when it opens. While it loads or
// saves it shows only a progress indicator. Logo, company details, GST switch and GSTIN, state,
// the tax-inclusive switch (locked for an existing business), bank and UPI details, terms, the
// signature or stamp, the industry with its chips; for an owner only, "Save & Continue" and the
// account management: wiping the device's data and deleting the account, each asked twice, the
// second time with Cancel in focus. The rules are BusinessProfileController's.
#pragma once

#include "core/widgets/screen.h"
#include "features/business/controllers/business_profile_controller.h"

class AppBar;
class Form;
class FormField;
class IndustrySection;
class LinkTile;
class PictureBox;
class QComboBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class TextField;
class ToggleSwitch;

class BusinessProfileScreen : public Screen {
    Q_OBJECT
public:
    explicit BusinessProfileScreen(AppScope& scope, QWidget* parent = nullptr);

    BusinessProfileController& controller() { return _controller; }
    BusinessProfileValues values() const;
    void retranslate() override;

    // The two-step confirmations of the account management.
    void confirmWipeData();
    void confirmDeleteAccount();

private:
    void _build();
    void _fill(const BusinessProfileValues& values);
    void _mirror();
    void _askTwice(const QString& title1, const QString& text1, const QString& yes1, const QString& title2,
        const QString& text2, const QString& yes2, void (BusinessProfileController::*action)());

    BusinessProfileController _controller;
    QStackedWidget* _pages = nullptr;
    AppBar* _appBar = nullptr;
    PictureBox* _logo = nullptr;
    QPushButton* _changeLogo = nullptr;
    QLabel* _companyHeading = nullptr;
    QLabel* _companyNote = nullptr;
    Form* _form = nullptr;
    TextField* _name = nullptr;
    FormField* _addressField = nullptr;
    QPlainTextEdit* _address = nullptr;
    TextField* _phone = nullptr;
    TextField* _email = nullptr;
    QLabel* _gstTitle = nullptr;
    QLabel* _gstSubtitle = nullptr;
    ToggleSwitch* _gst = nullptr;
    TextField* _gstin = nullptr;
    QComboBox* _state = nullptr;
    FormField* _stateField = nullptr;
    QFrame* _taxBox = nullptr;
    QLabel* _taxIcon = nullptr;
    QLabel* _taxTitle = nullptr;
    QLabel* _taxSubtitle = nullptr;
    ToggleSwitch* _taxInclusive = nullptr;
    QLabel* _bankHeading = nullptr;
    QLabel* _bankNote = nullptr;
    TextField* _accountName = nullptr;
    TextField* _accountNo = nullptr;
    TextField* _ifsc = nullptr;
    TextField* _branch = nullptr;
    TextField* _bankName = nullptr;
    TextField* _upi = nullptr;
    FormField* _termsField = nullptr;
    QPlainTextEdit* _terms = nullptr;
    QLabel* _signatureHeading = nullptr;
    QLabel* _signatureNote = nullptr;
    PictureBox* _signature = nullptr;
    QPushButton* _changeSignature = nullptr;
    IndustrySection* _industry = nullptr;
    QWidget* _ownerPart = nullptr;
    QPushButton* _save = nullptr;
    QLabel* _managementHeading = nullptr;
    LinkTile* _wipe = nullptr;
    LinkTile* _delete = nullptr;
};
