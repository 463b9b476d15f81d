/*
 * Builds the business profile settings page as a two-page stack: a busy indicator and a scrolling
 * column of fields. It fills the text fields once from the controller's loaded values, and from
 * then on follows the controller through _mirror on every changed signal. Switches, picture picks
 * and industry choices go straight to controller setters. Text fields reach the controller only
 * when Form::submit emits submitted, which passes values() to save. The controller's saved, wiped,
 * confirmLoss and accountDeleted signals drive navigation and the unsaved-changes dialog. Wipe and
 * delete both go through _askTwice, which calls the controller action only after two accepted
 * dialogs.
 */
#include "business_profile_screen.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/widgets/app_bar.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/confirm_dialog.h"
#include "core/widgets/kit_texts.h"
#include "core/widgets/form.h"
#include "core/widgets/form_field.h"
#include "core/widgets/link_tile.h"
#include "core/widgets/navigator.h"
#include "core/widgets/settings_colors.h"
#include "core/widgets/settings_page.h"
#include "core/widgets/themed_icon.h"
#include "core/widgets/toggle_switch.h"
#include "features/business/controllers/business_form_checks.h"
#include "features/business/widgets/business_fields.h"
#include "features/business/widgets/industry_section.h"
#include "features/business/widgets/picture_box.h"
#include "core/database/pending_kinds.h"

namespace {
const QString kTerms = QStringLiteral("Terms & Conditions");
const QString kTermsHint
    = QStringLiteral("1. Goods once sold will not be taken back.\n2. Interest @ 18% p.a. will be charged...");

// Makes a flat button with auto-default turned off, named by objectName so it can be found and
// styled; the caller sets its text later.
QPushButton* textButton(const char* objectName, QWidget* parent)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QLatin1String(objectName));
    b->setFlat(true);
    b->setAutoDefault(false);
    return b;
}
} // namespace

// The order matters: _build creates every widget that _fill, retranslate and _mirror touch, and
// _fill reads loadedValues right after load().
BusinessProfileScreen::BusinessProfileScreen(AppScope& scope, QWidget* parent) : Screen(scope, parent), _controller(scope)
{
    setObjectName(QStringLiteral("businessProfileScreen"));
    showMessagesOf(&_controller);
    _build();
    _controller.load();
    // This is the only place the text fields get the stored values; _mirror never rewrites them,
    // so edits in progress survive later changed signals.
    _fill(_controller.loadedValues());
    // Connected after _fill, so the state chosen by _fill does not trigger a GSTIN recheck; later
    // state changes do.
    BusinessFields::recheckGstinWithState(_state, _gstin);
    connect(&_controller, &ScreenController::changed, this, &BusinessProfileScreen::_mirror);
    connect(&_controller, &BusinessProfileController::saved, this, [this] { finish(); });
    // Replacing the whole navigation stack leaves no way back to this profile once the local data
    // is gone.
    connect(&_controller, &BusinessProfileController::wiped, this,
        [this] { act("Show the home screen", [&] { this->scope().nav().replaceAllNamed(QStringLiteral("HomeScreen")); }); });
    // The dialog's count comes from PendingKinds::countOr over the database, given the
    // controller's own change count. The user's choice goes back as the discard flag, and a failed
    // dialog is answered as not discarding.
    connect(&_controller, &BusinessProfileController::confirmLoss, this, [this](int changes) {
        onSettled(
            ConfirmDialog::askAboutLoss(this, PendingKinds::countOr(this->scope().db(), changes), l10n().languageCode()), this,
            [this](bool discard) { _controller.answerLossQuestion(discard); },
            [this](const AppError&) { _controller.answerLossQuestion(false); });
    });
    // After deletion the stack is replaced by the sign-in screen, so nothing reachable still
    // refers to the deleted account.
    connect(&_controller, &BusinessProfileController::accountDeleted, this,
        [this] { act("Show the sign-in screen", [&] { this->scope().nav().replaceAllNamed(QStringLiteral("LoginScreen")); }); });
    setDefaultFocus(_name->lineEdit());
    // retranslate ends with _mirror, so the stack shows the right page and the switches match the
    // controller before the first paint.
    retranslate();
}

void BusinessProfileScreen::_build()
{
    using namespace BusinessFields;
    // Zero margins let the page stack fill the whole screen.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _pages = new QStackedWidget(this);
    outer->addWidget(_pages);

    // The loading page must be added first: _mirror selects index 0 while the controller is
    // loading and index 1 otherwise.
    auto* loading = new QWidget(_pages);
    auto* loadingLayout = new QVBoxLayout(loading);
    auto* spinner = new QProgressBar(loading);
    spinner->setObjectName(QStringLiteral("profileProgress"));
    // A range of 0 to 0 turns the progress bar into an indeterminate busy indicator.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(160, 6);
    loadingLayout->addWidget(spinner, 0, Qt::AlignCenter);
    _pages->addWidget(loading);

    auto* editing = new QWidget(_pages);
    // The title is left empty here; retranslate sets it in the current language.
    _appBar = startPage(QString(), editing);
    QVBoxLayout* layout = page();
    QVBoxLayout* column = nullptr;
    // scrollingColumn returns the scroll area and hands back, through its out-parameter, the
    // column layout for the fields. The widget that owns that column becomes the parent of every
    // field.
    QScrollArea* scroll = SettingsPage::scrollingColumn(editing, 720, QMargins(24, 24, 24, 32), &column);
    QWidget* body = column->parentWidget();
    layout->addWidget(scroll, 1);
    _pages->addWidget(editing);

    _logo = new PictureBox(QStringLiteral("logoPicture"), PictureBox::Shape::Circle, body);
    column->addWidget(_logo, 0, Qt::AlignHCenter);
    _changeLogo = textButton("changeLogoButton", body);
    column->addWidget(_changeLogo, 0, Qt::AlignHCenter);
    // The picture and the change button both start the same logo pick; the result comes back
    // through the controller and _mirror.
    connect(_logo, &QAbstractButton::clicked, &_controller, &BusinessProfileController::pickLogo);
    connect(_changeLogo, &QPushButton::clicked, &_controller, &BusinessProfileController::pickLogo);

    _companyHeading = heading(body, "companyHeading", 1.3);
    column->addWidget(_companyHeading);
    _companyNote = note(body, "companyNote");
    column->addWidget(_companyNote);

    _form = new Form(this);
    // Every field added this way appears in the column and is registered with the form, so it
    // takes part in submit and in applyTabOrder.
    auto addField = [&](FormField* f) {
        column->addWidget(f);
        _form->addField(f);
    };
    _name = new TextField(QStringLiteral("businessNameField"), QString(), body);
    // The validator fetches l10n() when it runs, so its error text follows the language at check
    // time rather than at build time.
    _name->setValidator([this] { return BusinessFormChecks::required(_name->lineEdit()->text(), l10n().requiredField()); });
    addField(_name);
    _addressField = textArea(QStringLiteral("addressField"), QString(), 3, body, &_address);
    _addressField->setValidator(
        [this] { return BusinessFormChecks::required(_address->toPlainText(), l10n().requiredField()); });
    addField(_addressField);
    _phone = new TextField(QStringLiteral("phoneField"), QString(), body);
    _phone->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    _phone->setValidator([this] { return BusinessFormChecks::required(_phone->lineEdit()->text(), l10n().requiredField()); });
    addField(_phone);
    _email = new TextField(QStringLiteral("emailField"), QString(), body);
    _email->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    addField(_email);

    column->addWidget(switchRow(QStringLiteral("gstSwitch"), body, &_gstTitle, &_gstSubtitle, &_gst));
    // The toggle goes straight to the controller; its changed signal then brings _mirror to show
    // or hide the GSTIN field.
    connect(_gst, &QAbstractButton::toggled, &_controller, &BusinessProfileController::setGstEnabled);
    _gstin = new TextField(QStringLiteral("gstinField"), QString(), body);
    gstinEntry(_gstin);
    // With GST off the GSTIN always passes, whatever text is left in it. With GST on, it is
    // checked against the state chosen at that moment.
    _gstin->setValidator([this] {
        if (!_controller.isGstEnabled()) return QString();
        return BusinessFormChecks::gstin(_gstin->lineEdit()->text(), BusinessFields::chosenState(_state));
    });
    addField(_gstin);
    _state = stateBox(body);
    _stateField = new FormField(QStringLiteral("stateField"), QString(), _state, body);
    addField(_stateField);

    // The object name is the selector of the style sheet that _mirror sets, which limits the tint
    // to this frame and not its children.
    _taxBox = new QFrame(body);
    _taxBox->setObjectName(QStringLiteral("taxModeBox"));
    auto* taxLayout = new QHBoxLayout(_taxBox);
    taxLayout->setContentsMargins(14, 10, 14, 10);
    _taxIcon = new QLabel(_taxBox);
    _taxIcon->setObjectName(QStringLiteral("taxModeIcon"));
    taxLayout->addWidget(_taxIcon, 0, Qt::AlignVCenter);
    auto* taxTexts = new QVBoxLayout;
    _taxTitle = new QLabel(_taxBox);
    _taxTitle->setObjectName(QStringLiteral("taxModeTitle"));
    // Plain text keeps a translated title from being read as rich text.
    _taxTitle->setTextFormat(Qt::PlainText);
    _taxTitle->setWordWrap(true);
    QFont bold = _taxTitle->font();
    bold.setBold(true);
    _taxTitle->setFont(bold);
    _taxSubtitle = new QLabel(_taxBox);
    _taxSubtitle->setObjectName(QStringLiteral("taxModeSubtitle"));
    _taxSubtitle->setTextFormat(Qt::PlainText);
    _taxSubtitle->setWordWrap(true);
    taxTexts->addWidget(_taxTitle);
    taxTexts->addWidget(_taxSubtitle);
    taxLayout->addLayout(taxTexts, 1);
    _taxInclusive = new ToggleSwitch(QStringLiteral("taxInclusiveSwitch"), _taxBox);
    taxLayout->addWidget(_taxInclusive, 0, Qt::AlignVCenter);
    column->addWidget(_taxBox);
    connect(_taxInclusive, &QAbstractButton::toggled, &_controller, &BusinessProfileController::setPricesIncludeTax);
    column->addSpacing(8);

    _bankHeading = heading(body, "bankHeading", 1.15);
    column->addWidget(_bankHeading);
    _bankNote = note(body, "bankNote");
    column->addWidget(_bankNote);
    _accountName = new TextField(QStringLiteral("accountNameField"), QString(), body);
    addField(_accountName);
    _accountNo = new TextField(QStringLiteral("accountNoField"), QString(), body);
    _accountNo->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
    addField(_accountNo);
    _ifsc = new TextField(QStringLiteral("ifscField"), QString(), body);
    _ifsc->lineEdit()->setInputMethodHints(Qt::ImhUppercaseOnly);
    // textEdited fires only for user edits, not for setText, so the rewrite below does not loop.
    // The cursor is restored because setText moves it to the end. Example: typing "s" at position
    // 3 of "SBI" gives "SBIs", which becomes "SBIS" with the cursor still at 4.
    connect(_ifsc->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text == text.toUpper()) return;
        const int cursor = _ifsc->lineEdit()->cursorPosition();
        _ifsc->lineEdit()->setText(text.toUpper());
        _ifsc->lineEdit()->setCursorPosition(cursor);
    });
    _branch = new TextField(QStringLiteral("branchField"), QString(), body);
    // IFSC and branch share one row with equal stretch, so they cannot go through addField, which
    // would stack them in the column.
    auto* bankRow = new QHBoxLayout;
    bankRow->addWidget(_ifsc, 1, Qt::AlignTop);
    bankRow->addWidget(_branch, 1, Qt::AlignTop);
    column->addLayout(bankRow);
    // They are registered here, between account number and bank name, matching their place on the
    // page.
    _form->addField(_ifsc);
    _form->addField(_branch);
    _bankName = new TextField(QStringLiteral("bankNameField"), QString(), body);
    addField(_bankName);
    _upi = new TextField(QStringLiteral("upiField"), QString(), body);
    _upi->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    addField(_upi);
    // The label is the fixed kTerms text rather than a localized one, and retranslate does not
    // change it.
    _termsField = textArea(QStringLiteral("termsField"), kTerms, 5, body, &_terms);
    _terms->setPlaceholderText(kTermsHint);
    addField(_termsField);
    column->addSpacing(8);

    _signatureHeading = heading(body, "signatureHeading", 1.15);
    column->addWidget(_signatureHeading);
    _signatureNote = note(body, "signatureNote");
    column->addWidget(_signatureNote);
    _signature = new PictureBox(QStringLiteral("signaturePicture"), PictureBox::Shape::Box, body);
    column->addWidget(_signature);
    _changeSignature = textButton("changeSignatureButton", body);
    column->addWidget(_changeSignature, 0, Qt::AlignHCenter);
    connect(_signature, &QAbstractButton::clicked, &_controller, &BusinessProfileController::pickSignature);
    connect(_changeSignature, &QPushButton::clicked, &_controller, &BusinessProfileController::pickSignature);
    column->addSpacing(8);

    _industry = new IndustrySection(body);
    column->addWidget(_industry);
    connect(_industry, &IndustrySection::industryChosen, &_controller, &BusinessProfileController::chooseIndustry);
    connect(_industry, &IndustrySection::categoryToggled, &_controller, &BusinessProfileController::setCategoryChosen);
    column->addSpacing(16);

    // The save button lives inside the owner-only block, so a non-owner gets neither saving nor
    // account management once _mirror hides it.
    _ownerPart = new QWidget(body);
    auto* owner = new QVBoxLayout(_ownerPart);
    owner->setContentsMargins(0, 0, 0, 0);
    owner->setSpacing(12);
    _save = new QPushButton(_ownerPart);
    _save->setObjectName(QStringLiteral("saveProfileButton"));
    _save->setMinimumHeight(48);
    _save->setAutoDefault(false);
    owner->addWidget(_save);
    auto* divider = new QFrame(_ownerPart);
    divider->setFrameShape(QFrame::HLine);
    divider->setObjectName(QStringLiteral("managementDivider"));
    owner->addSpacing(12);
    owner->addWidget(divider);
    _managementHeading = heading(_ownerPart, "managementHeading", 1.15);
    owner->addWidget(_managementHeading);
    _wipe = new LinkTile(AppIcons::Name::Delete, SettingsColors::red, AppIcons::Name::ChevronRight, _ownerPart);
    _wipe->setObjectName(QStringLiteral("wipeDataTile"));
    owner->addWidget(_wipe);
    _delete = new LinkTile(AppIcons::Name::DeleteForever, SettingsColors::red, AppIcons::Name::ChevronRight, _ownerPart);
    _delete->setObjectName(QStringLiteral("deleteAccountTile"));
    owner->addWidget(_delete);
    column->addWidget(_ownerPart);
    column->addStretch(1);

    // The button only asks the form to submit; Form decides whether submitted fires, and only
    // submitted passes values() to the controller.
    connect(_save, &QPushButton::clicked, _form, &Form::submit);
    connect(_form, &Form::submitted, this, [this] { _controller.save(values()); });
    connect(_wipe, &QAbstractButton::clicked, this, &BusinessProfileScreen::confirmWipeData);
    connect(_delete, &QAbstractButton::clicked, this, &BusinessProfileScreen::confirmDeleteAccount);
    // This runs after every field is registered, so the tab order covers them all in registration
    // order.
    _form->applyTabOrder();
}

// Only text fields and the state box are written here. Switches, pictures and categories come from
// the controller through _mirror. A state name missing from the list leaves the box with no
// selection.
void BusinessProfileScreen::_fill(const BusinessProfileValues& v)
{
    _name->setText(v.name);
    _address->setPlainText(v.address);
    _phone->setText(v.phone);
    _email->setText(v.email);
    _gstin->setText(v.gstin);
    BusinessFields::chooseState(_state, v.state);
    _accountName->setText(v.accountName);
    _accountNo->setText(v.accountNo);
    _ifsc->setText(v.ifsc);
    _branch->setText(v.branch);
    _bankName->setText(v.bankName);
    _upi->setText(v.upiId);
    _terms->setPlainText(v.terms);
}

// The snapshot holds only what the widgets show: switches, pictures and categories stay with the
// controller. state is empty when nothing is selected in the box.
BusinessProfileValues BusinessProfileScreen::values() const
{
    BusinessProfileValues v;
    v.name = _name->lineEdit()->text();
    v.address = _address->toPlainText();
    v.phone = _phone->lineEdit()->text();
    v.email = _email->lineEdit()->text();
    v.gstin = _gstin->lineEdit()->text();
    v.state = BusinessFields::chosenState(_state);
    v.accountName = _accountName->lineEdit()->text();
    v.accountNo = _accountNo->lineEdit()->text();
    v.ifsc = _ifsc->lineEdit()->text();
    v.branch = _branch->lineEdit()->text();
    v.bankName = _bankName->lineEdit()->text();
    v.upiId = _upi->lineEdit()->text();
    v.terms = _terms->toPlainText();
    return v;
}

void BusinessProfileScreen::retranslate()
{
    const AppLocalizations t = l10n();
    _appBar->setTitle(t.businessProfile());
    // buttonText doubles each ampersand so it shows as written instead of marking a keyboard
    // mnemonic.
    _changeLogo->setText(BusinessFields::buttonText(t.changeLogo()));
    _logo->setToolTip(t.changeLogo());
    _companyHeading->setText(t.companyDetails());
    _companyNote->setText(t.appearanceInvoiceDesc());
    _name->setLabel(t.businessName());
    _addressField->setLabel(t.fullAddress());
    _phone->setLabel(t.phoneNumber());
    _email->setLabel(t.email());
    _gstTitle->setText(t.enableGstBilling());
    _gstSubtitle->setText(t.gstBillingDesc());
    _gstin->setLabel(t.gstinTaxId());
    _stateField->setLabel(t.businessStateUt());
    _state->setPlaceholderText(t.businessStateUt());
    _taxTitle->setText(t.pricesIncludeTax());
    _bankHeading->setText(t.bankDetailsForPayments());
    _bankNote->setText(t.printedOnSaleBillsDesc());
    _accountName->setLabel(t.accountHolderName());
    _accountNo->setLabel(t.bankAccountNumber());
    _ifsc->setLabel(t.ifscCode());
    _branch->setLabel(t.branchName());
    _bankName->setLabel(t.bankName());
    _upi->setLabel(t.upiId());
    _signatureHeading->setText(t.digitalSignatureStamp());
    _signatureNote->setText(t.displayedOnBillsDesc());
    _signature->setPlaceholderText(t.uploadSignatureStamp());
    _changeSignature->setText(BusinessFields::buttonText(t.changeSignature()));
    _industry->setTexts(t.businessIndustry(), t.productCategories(), t.selectCategoriesSellDesc());
    _save->setText(BusinessFields::buttonText(t.saveAndContinue()));
    _managementHeading->setText(t.accountManagement());
    _wipe->setTitle(t.wipeLocalDataTitleHeader());
    _wipe->setSubtitle(t.wipeLocalDataDescFooter());
    _delete->setTitle(t.permanentlyDeleteAccountTitleHeader());
    _delete->setSubtitle(t.permanentlyDeleteAccountDescFooter());
    // The tax subtitle is absent above because its text depends on whether the tax mode is
    // editable, which _mirror decides.
    _mirror();
}

void BusinessProfileScreen::_mirror()
{
    const AppLocalizations t = l10n();
    _pages->setCurrentIndex(_controller.isLoading() ? 0 : 1);
    _logo->setPath(_controller.logoPath());
    // The picture stays clickable either way; the separate change button appears only once a logo
    // path exists.
    _changeLogo->setVisible(_controller.logoPath().has_value());
    _signature->setPath(_controller.signaturePath());
    _changeSignature->setVisible(_controller.signaturePath().has_value());
    {
        // The blockers stop setChecked from emitting toggled back into the controller's setters
        // while the switches are synced to it. They are released at the end of the block.
        const QSignalBlocker quietGst(_gst);
        _gst->setChecked(_controller.isGstEnabled());
        const QSignalBlocker quietTax(_taxInclusive);
        _taxInclusive->setChecked(_controller.pricesIncludeTax());
    }
    _gstin->setVisible(_controller.isGstEnabled());
    // A hidden GSTIN loses its error, so an old message does not reappear when GST is switched on
    // again.
    if (!_controller.isGstEnabled()) _gstin->setError({});
    // One flag drives the switch's enabled state, the subtitle text and the blue or grey tint of
    // the whole box.
    const bool editable = _controller.isTaxModeEditable();
    _taxInclusive->setEnabled(editable);
    _taxSubtitle->setText(editable ? t.taxInclusiveOnDesc() : t.taxInclusiveLockedDesc());
    const QColor tint = editable ? SettingsColors::blue() : SettingsColors::grey();
    // The background and border use faint forms of the same tint, at 0.10 and 0.35, written as
    // ARGB hex.
    _taxBox->setStyleSheet(QStringLiteral("QFrame#taxModeBox { background-color: %1; border: 1px solid %2; border-radius: 10px; }")
                               .arg(SettingsColors::faint(tint, 0.10).name(QColor::HexArgb),
                                   SettingsColors::faint(tint, 0.35).name(QColor::HexArgb)));
    _taxIcon->setPixmap(AppIcons::icon(AppIcons::Name::Summary, tint).pixmap(24, 24));
    _industry->mirror(_controller.categories());
    _ownerPart->setVisible(_controller.isOwner());
    // The red heading colour is set again on every mirror, not only when the page is built.
    _managementHeading->setStyleSheet(QStringLiteral("color: %1;").arg(SettingsColors::red().name()));
}

void BusinessProfileScreen::confirmWipeData()
{
    const AppLocalizations t = l10n();
    // The controller action is passed as a member pointer; _askTwice calls it only after both
    // dialogs are accepted.
    _askTwice(t.wipeDataTitle(), t.wipeDataDesc(), t.wipeData(), t.finalConfirmation(), t.wipeDataFinalDesc(), t.yesWipe(),
        &BusinessProfileController::wipeLocalData);
}

void BusinessProfileScreen::confirmDeleteAccount()
{
    // When the controller forbids deletion, the click does nothing and no dialog opens.
    if (!_controller.mayDeleteAccount()) return;
    const AppLocalizations t = l10n();
    // The cloud copy goes with the account: what the device holds and the cloud does not is lost
    // too, and the last question says how much.
    QString last = t.deleteAccountFinalDesc();
    // The extra line appears only when the controller reports pending changes. Its count goes
    // through PendingKinds::countOr with that number as the fallback.
    if (const int pending = _controller.pendingChanges(); pending > 0)
        last += QLatin1Char('\n')
            + KitTexts::counted(KitTexts::Word::DeletionDiscards, PendingKinds::countOr(scope().db(), pending), t.languageCode());
    _askTwice(t.deleteAccountPermanentlyTitle(), t.deleteAccountPermanentlyDesc(), t.deletePermanently(),
        t.finalSecurityCheck(), last, t.yesDeleteForever(), &BusinessProfileController::deleteAccount);
}

void BusinessProfileScreen::_askTwice(const QString& title1, const QString& text1, const QString& yes1,
    const QString& title2, const QString& text2, const QString& yes2, void (BusinessProfileController::*action)())
{
    // A non-owner gets no dialog at all, even if this method is called directly.
    if (!_controller.isOwner()) return;
    const QString cancel = l10n().cancel();
    // The lambdas capture the texts by value because they run after this method has returned.
    onSettled(
        ConfirmDialog::ask(this, title1, text1, yes1, cancel, true), this,
        [this, title2, text2, yes2, cancel, action](bool first) {
            // Declining the first dialog ends here, and the second is never shown.
            if (!first) return;
            // The second dialog opens with Cancel in focus, so pressing Enter by reflex does not
            // confirm.
            onSettled(
                ConfirmDialog::ask(this, title2, text2, yes2, cancel, true, ConfirmDialog::Focus::Cancel), this,
                [this, action](bool second) {
                    // A failed dialog, in either step, runs nothing, just like a refusal.
                    if (second) (_controller.*action)();
                },
                [](const AppError&) {});
        },
        [](const AppError&) {});
}
