/*
 * Builds the business set-up form once in the constructor, with fixed English texts. Afterwards,
 * _mirror keeps only the GST-dependent fields, the logo, the category chips and the finish button
 * in line with the controller. Pressing finish asks the form to submit; its submitted signal
 * passes values() to the controller's save. The controller's done signal reaches _leave, which
 * either closes the screen or replaces the navigation stack with the home screen.
 */
#include "business_setup_screen.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/widgets/app_bar.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/form.h"
#include "core/widgets/form_field.h"
#include "core/widgets/navigator.h"
#include "core/widgets/settings_page.h"
#include "core/widgets/toggle_switch.h"
#include "features/business/controllers/business_form_checks.h"
#include "features/business/widgets/business_fields.h"
#include "features/business/widgets/industry_section.h"
#include "features/business/widgets/picture_box.h"

BusinessSetupScreen::BusinessSetupScreen(AppScope& scope, BusinessSetupController::Arguments arguments, QWidget* parent)
    : Screen(scope, parent), _controller(scope, std::move(arguments))
{
    using namespace BusinessFields;
    setObjectName(QStringLiteral("businessSetupScreen"));
    showMessagesOf(&_controller);
    // This flag picks the bar title and the heading, and later decides in _leave how the screen is
    // left.
    const bool adding = _controller.isAddingBusiness();
    _appBar = startPage(adding ? QStringLiteral("Add New Business") : QStringLiteral("Welcome to Quillora"));
    QVBoxLayout* layout = page();

    QVBoxLayout* column = nullptr;
    QScrollArea* scroll = SettingsPage::scrollingColumn(this, 640, QMargins(24, 24, 24, 32), &column);
    QWidget* body = column->parentWidget();
    layout->addWidget(scroll, 1);

    _logo = new PictureBox(QStringLiteral("logoPicture"), PictureBox::Shape::Circle, body);
    _logo->setToolTip(QStringLiteral("Select Logo"));
    column->addWidget(_logo, 0, Qt::AlignHCenter);
    connect(_logo, &QAbstractButton::clicked, &_controller, &BusinessSetupController::pickLogo);
    column->addSpacing(8);

    QLabel* title = heading(body, "setupHeading", 1.4);
    title->setText(adding ? QStringLiteral("Register your other business") : QStringLiteral("Let's set up your first business"));
    column->addWidget(title);
    QLabel* intro = note(body, "setupIntro");
    intro->setText(QStringLiteral("Please provide business details to get started. These will appear on your invoices."));
    column->addWidget(intro);
    column->addSpacing(8);

    _form = new Form(this);
    _name = new TextField(QStringLiteral("businessNameField"), QStringLiteral("Business Name"), body);
    _name->setValidator([this] { return BusinessFormChecks::required(_name->lineEdit()->text()); });
    FormField* addressField = textArea(QStringLiteral("addressField"), QStringLiteral("Full Address"), 3, body, &_address);
    addressField->setValidator([this] { return BusinessFormChecks::required(_address->toPlainText()); });
    _phone = new TextField(QStringLiteral("phoneField"), QStringLiteral("Phone Number"), body);
    _phone->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    _phone->setValidator([this] { return BusinessFormChecks::required(_phone->lineEdit()->text()); });
    _email = new TextField(QStringLiteral("emailField"), QStringLiteral("Email Address"), body);
    _email->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    // The casts give the braced list a single element type, FormField*, so a std::initializer_list
    // can be deduced. The order here is the form's field order.
    for (FormField* f : {static_cast<FormField*>(_name), addressField, static_cast<FormField*>(_phone),
             static_cast<FormField*>(_email)}) {
        column->addWidget(f);
        _form->addField(f);
    }

    QLabel* gstTitle = nullptr;
    QLabel* gstSubtitle = nullptr;
    column->addWidget(switchRow(QStringLiteral("gstSwitch"), body, &gstTitle, &gstSubtitle, &_gst));
    gstTitle->setText(QStringLiteral("Enable GST Billing"));
    gstSubtitle->setText(QStringLiteral("Show HSN, Tax Rate, and GST reports"));
    connect(_gst, &QAbstractButton::toggled, &_controller, &BusinessSetupController::setGstEnabled);

    _gstin = new TextField(QStringLiteral("gstinField"), QStringLiteral("GSTIN / Tax ID"), body);
    gstinEntry(_gstin);
    // With GST off the GSTIN is never checked. With GST on, it is checked against the state
    // selected at that moment.
    _gstin->setValidator([this] {
        if (!_controller.isGstEnabled()) return QString();
        return BusinessFormChecks::gstin(_gstin->lineEdit()->text(), BusinessFields::chosenState(_state));
    });
    _state = stateBox(body);
    _state->setPlaceholderText(QStringLiteral("State / UT"));
    _stateField = new FormField(QStringLiteral("stateField"), QStringLiteral("State / UT"), _state, body);
    // A state is required only while GST is on; otherwise the field always passes.
    _stateField->setValidator([this] {
        return _controller.isGstEnabled() ? BusinessFormChecks::state(chosenState(_state)) : QString();
    });
    // A new selection is reported as an edit of the state field, the way typing does for the text
    // fields.
    connect(_state, &QComboBox::currentIndexChanged, _stateField, &FormField::edited);
    // A new state rechecks a non-empty GSTIN, since the GSTIN is validated against the state.
    recheckGstinWithState(_state, _gstin);
    for (FormField* f : {static_cast<FormField*>(_gstin), _stateField}) {
        column->addWidget(f);
        _form->addField(f);
    }
    column->addSpacing(8);

    _industry = new IndustrySection(body);
    _industry->setTexts(QStringLiteral("Business Industry"), QStringLiteral("Product Categories"),
        QStringLiteral("Select categories you sell."));
    column->addWidget(_industry);
    connect(_industry, &IndustrySection::industryChosen, &_controller, &BusinessSetupController::chooseIndustry);
    connect(_industry, &IndustrySection::categoryToggled, &_controller, &BusinessSetupController::setCategoryChosen);
    column->addSpacing(16);

    _finish = new QPushButton(body);
    _finish->setObjectName(QStringLiteral("finishSetupButton"));
    _finish->setMinimumHeight(48);
    _finish->setAutoDefault(false);
    _finish->setIcon(AppIcons::icon(AppIcons::Name::Check, Qt::white));
    column->addWidget(_finish);
    column->addStretch(1);
    connect(_finish, &QPushButton::clicked, _form, &Form::submit);
    connect(_form, &Form::submitted, this, [this] { _controller.save(values()); });
    _form->applyTabOrder();
    // The industry box is not a form field, so it is linked by hand after the state editor.
    setTabOrder(_stateField->editor(), _industry->industryBox());

    _name->setText(_controller.initialName());
    _email->setText(_controller.initialEmail());
    {
        const QSignalBlocker quiet(_gst);
        _gst->setChecked(_controller.isGstEnabled());
    }
    // Connected after the initial values are set, so those settings do not trigger a mirror before
    // retranslate runs one.
    connect(&_controller, &ScreenController::changed, this, &BusinessSetupScreen::_mirror);
    connect(&_controller, &BusinessSetupController::done, this, &BusinessSetupScreen::_leave);
    setDefaultFocus(_name->lineEdit());
    retranslate();
}

// All texts here are fixed, so retranslating only re-mirrors the state-driven parts.
void BusinessSetupScreen::retranslate()
{
    _mirror();
}

// Logo, GST flag and categories are missing from the snapshot because the controller already holds
// them. state is empty when no state is selected.
BusinessSetupValues BusinessSetupScreen::values() const
{
    BusinessSetupValues v;
    v.name = _name->lineEdit()->text();
    v.address = _address->toPlainText();
    v.phone = _phone->lineEdit()->text();
    v.email = _email->lineEdit()->text();
    v.gstin = _gstin->lineEdit()->text();
    v.state = BusinessFields::chosenState(_state);
    return v;
}

void BusinessSetupScreen::_mirror()
{
    const bool gst = _controller.isGstEnabled();
    _gstin->setVisible(gst);
    _stateField->setVisible(gst);
    // Errors on hidden fields are cleared, so they are not shown stale when GST is switched back
    // on.
    if (!gst) {
        _gstin->setError({});
        _stateField->setError({});
    }
    _logo->setPath(_controller.logoPath());
    _industry->mirror(_controller.categories());
    // While saving, the button is disabled and reads "Syncing...", so it cannot start a second
    // submit.
    const bool saving = _controller.isSaving();
    _finish->setEnabled(!saving);
    _finish->setText(BusinessFields::buttonText(saving ? QStringLiteral("Syncing...") : QStringLiteral("Finish Setup & Dashboard")));
}

void BusinessSetupScreen::_leave(bool isAddingBusiness)
{
    // When adding a further business, finish returns to the screen that opened this one.
    if (isAddingBusiness) {
        finish();
        return;
    }
    // For the first business, the stack is replaced by the home screen, leaving nothing to go back
    // to.
    act("Show the home screen", [&] { scope().nav().replaceAllNamed(QStringLiteral("HomeScreen")); });
}
