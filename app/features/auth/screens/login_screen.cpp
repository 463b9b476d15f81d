/*
 * Builds the sign-in and sign-up card and keeps it a mirror of LoginController. User edits flow
 * into the controller through textEdited. Every changed or busyChanged signal, show event and
 * retranslate runs _mirror, which copies the controller's mode, field texts, password visibility
 * and busy state back onto the widgets. The button submits through Form to
 * LoginController::submit. The controller answers with confirmWipe, which opens a dialog whose
 * answer returns through answerWipeQuestion, or with leave, which replaces the whole navigator
 * stack. Theme changes restyle the card, the title and the biometric button.
 */
#include "login_screen.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSvgRenderer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "core/widgets/confirm_dialog.h"
#include "core/widgets/form.h"
#include "core/widgets/form_field.h"
#include "core/widgets/kit_texts.h"
#include "core/widgets/navigator.h"
#include "core/widgets/snack_bar.h"
#include "features/auth/widgets/tinted_icon.h"
#include "providers/theme_provider.h"
#include "core/database/pending_kinds.h"

namespace {

// Upper bound for the card's width in resizeEvent; narrower windows shrink the card below it.
constexpr int kCardMaxWidth = 400;
constexpr int kLogoSide = 96;
const QColor kIconGrey(0x64, 0x74, 0x8B);

// Renders the SVG into a pixmap of kLogoSide times ratio physical pixels, then tags it with that
// ratio, so it covers 96 logical pixels but stays sharp; at ratio 2 the backing pixmap is 192 by
// 192. The constructor takes the ratio once, so the bitmap is not rebuilt if the ratio later
// changes.
QPixmap logoPixmap(qreal ratio)
{
    QSvgRenderer renderer(QStringLiteral(":/images/logo.svg"));
    QPixmap pixmap(QSize(kLogoSide, kLogoSide) * ratio);
    // A new QPixmap's contents are undefined, so it is cleared first; otherwise the SVG's
    // transparent areas would show leftover pixels.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

// Puts a grey tinted icon at the field's leading edge as a line-edit action; nothing is connected
// to it, so it is decoration only.
void leadingIcon(TextField* field, const char* icon)
{
    field->lineEdit()->addAction(TintedIcon::make(QLatin1String(icon), kIconGrey), QLineEdit::LeadingPosition);
}

} // namespace

LoginScreen::LoginScreen(AppScope& scope, LoginController::Limits limits, LoginController::Hooks hooks, QWidget* parent)
    : Screen(scope, parent), _controller(scope, limits, std::move(hooks))
{
    setObjectName(QStringLiteral("loginScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("loginScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);

    // Row 1 of the grid holds the card and rows 0 and 2 stretch, which centres the card
    // vertically; when the window is shorter than the card, the resizable scroll area scrolls
    // instead.
    auto* page = new QWidget(scroll);
    page->setObjectName(QStringLiteral("loginPage"));
    auto* column = new QGridLayout(page);
    column->setContentsMargins(32, 32, 32, 32);
    column->setRowStretch(0, 1);
    column->setRowStretch(2, 1);
    scroll->setWidget(page);

    _card = new QFrame(page);
    _card->setObjectName(QStringLiteral("loginCard"));
    column->addWidget(_card, 1, 0, Qt::AlignHCenter);
    auto* card = new QVBoxLayout(_card);
    card->setContentsMargins(32, 32, 32, 32);
    card->setSpacing(16);

    _logo = new QLabel(_card);
    _logo->setObjectName(QStringLiteral("logo"));
    _logo->setPixmap(logoPixmap(devicePixelRatioF()));
    card->addWidget(_logo, 0, Qt::AlignHCenter);
    _title = new QLabel(QStringLiteral("Quillora"), _card);
    _title->setObjectName(QStringLiteral("productName"));
    _title->setTextFormat(Qt::PlainText);
    QFont titleFont = _title->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(28);
    _title->setFont(titleFont);
    card->addWidget(_title, 0, Qt::AlignHCenter);

    // The form is parented to the screen, not the card; it gathers the three fields so that
    // applyTabOrder can chain them.
    _form = new Form(this);
    _name = new TextField(QStringLiteral("nameField"), QString(), _card);
    leadingIcon(_name, "business");
    _email = new TextField(QStringLiteral("emailField"), QString(), _card);
    _email->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    leadingIcon(_email, "email");
    _password = new TextField(QStringLiteral("passwordField"), QString(), _card);
    leadingIcon(_password, "lock");
    // Created with an empty icon; _mirror sets the icon, tooltip and text to match the
    // controller's hidden state.
    _visibility = _password->lineEdit()->addAction(QIcon(), QLineEdit::TrailingPosition);
    _visibility->setObjectName(QStringLiteral("passwordVisibilityAction"));
    // QLineEdit makes its own tool button for the action; this finds that button and gives it an
    // object name apart from the action's.
    for (QToolButton* b : _password->lineEdit()->findChildren<QToolButton*>())
        if (b->defaultAction() == _visibility) b->setObjectName(QStringLiteral("passwordVisibility"));
    connect(_visibility, &QAction::triggered, &_controller, &LoginController::togglePasswordHidden);
    for (TextField* f : {_name, _email, _password}) {
        card->addWidget(f);
        _form->addField(f);
    }
    // textEdited fires only on user edits, not on setText, so _mirror writing the controller's
    // values back into these fields does not feed them into the controller again.
    connect(_name->lineEdit(), &QLineEdit::textEdited, &_controller, &LoginController::setName);
    connect(_email->lineEdit(), &QLineEdit::textEdited, &_controller, &LoginController::setEmail);
    connect(_password->lineEdit(), &QLineEdit::textEdited, &_controller, &LoginController::setPassword);

    _submit = new QPushButton(_card);
    _submit->setObjectName(QStringLiteral("submitButton"));
    _submit->setFixedHeight(50);
    _submit->setDefault(true);
    // The thin indeterminate bar (range 0 to 0) sits centred inside the button; _mirror clears the
    // button text while busy, so only the bar shows.
    auto* submitLayout = new QVBoxLayout(_submit);
    _busy = new QProgressBar(_submit);
    _busy->setObjectName(QStringLiteral("submitSpinner"));
    _busy->setRange(0, 0);
    _busy->setTextVisible(false);
    _busy->setFixedSize(64, 6);
    _busy->hide();
    submitLayout->addWidget(_busy, 0, Qt::AlignCenter);
    card->addWidget(_submit);
    // Not the form's own button: its enabled state follows busy, not the form's checks (it has none).
    connect(_submit, &QPushButton::clicked, _form, &Form::submit);
    connect(_form, &Form::submitted, &_controller, &LoginController::submit);

    _biometric = new QPushButton(_card);
    _biometric->setObjectName(QStringLiteral("biometricButton"));
    _biometric->setIcon(TintedIcon::make(QStringLiteral("fingerprint"), kIconGrey));
    card->addWidget(_biometric);
    connect(_biometric, &QPushButton::clicked, &_controller, &LoginController::biometricLogin);

    _switchMode = new QPushButton(_card);
    _switchMode->setObjectName(QStringLiteral("switchModeButton"));
    _switchMode->setFlat(true);
    // Without this the flat switch button could take over Enter when focused, and the submit
    // button stays the only default.
    _switchMode->setAutoDefault(false);
    card->addWidget(_switchMode, 0, Qt::AlignHCenter);
    connect(_switchMode, &QPushButton::clicked, &_controller, &LoginController::switchMode);
    // Tab order runs through the form fields, then from the password editor to submit, biometric
    // and the mode switch.
    _form->applyTabOrder();
    setTabOrder(_password->editor(), _submit);
    setTabOrder(_submit, _biometric);
    setTabOrder(_biometric, _switchMode);

    showMessagesOf(&_controller);
    // The restore note is a plain note, not a success.
    disconnect(&_controller, &ScreenController::notice, this, nullptr);
    connect(&_controller, &ScreenController::notice, this,
        [this](const QString& text) { SnackBar::show(this, text, SnackBar::Kind::Info); });
    connect(&_controller, &ScreenController::changed, this, &LoginScreen::_mirror);
    connect(&_controller, &ScreenController::busyChanged, this, &LoginScreen::_mirror);
    connect(&_controller, &LoginController::confirmWipe, this, &LoginScreen::_askAboutOtherBills);
    // With no navigator above the screen, the leave request is dropped.
    connect(&_controller, &LoginController::leave, this, [this](const QString& route, const QVariantMap& arguments) {
        Navigator* nav = Navigator::of(this);
        if (nav) nav->replaceAllNamed(route, arguments);
    });
    // Without a theme provider there is no connection, and _applyTheme falls back to
    // AppTheme::forMode(false).
    if (scope.theme) connect(scope.theme, &ThemeProvider::changed, this, &LoginScreen::_applyTheme);
    _applyTheme();
    setDefaultFocus(_email);
    retranslate();
}

void LoginScreen::showEvent(QShowEvent* event)
{
    Screen::showEvent(event);
    _mirror(); // the biometric switch may have changed while the screen was away
}

void LoginScreen::resizeEvent(QResizeEvent* event)
{
    Screen::resizeEvent(event);
    // As wide as the window allows, up to the card's limit, inside the outer margin of 32.
    _card->setFixedWidth(std::max(0, std::min(kCardMaxWidth, width() - 64)));
}

// Only the fixed labels are set here; the labels that depend on mode and state are left to
// _mirror.
void LoginScreen::retranslate()
{
    const AppLocalizations t = l10n();
    _name->setLabel(t.businessOrYourName());
    _email->setLabel(t.email());
    _password->setLabel(t.password());
    _biometric->setText(t.loginWithBiometrics());
    _mirror();
}

void LoginScreen::_applyTheme()
{
    const AppTheme theme = scope().theme ? scope().themeProvider().themeData() : AppTheme::forMode(false);
    theme.decorateCard(_card);
    _title->setStyleSheet(QStringLiteral("color: %1;").arg(theme.secondary().name()));
    _biometric->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid %1; }"
                                             "QPushButton:disabled { color: gray; border-color: gray; }")
                                  .arg(theme.primary().name()));
}

// Rebuilds the whole visible state from the controller. It is safe to call at any time, and it is
// called on every controller change.
void LoginScreen::_mirror()
{
    const AppLocalizations t = l10n();
    const bool signUp = _controller.isSignUp();
    const bool busy = _controller.isBusy();
    _name->setVisible(signUp);
    // Each setText is guarded by a comparison, because setText moves the cursor to the end;
    // without the guard, every keystroke echoed back would jump the caret.
    if (_name->lineEdit()->text() != _controller.name()) _name->lineEdit()->setText(_controller.name());
    if (_email->lineEdit()->text() != _controller.email()) _email->lineEdit()->setText(_controller.email());
    if (_password->lineEdit()->text() != _controller.password()) _password->lineEdit()->setText(_controller.password());

    const bool hidden = _controller.isPasswordHidden();
    _password->lineEdit()->setEchoMode(hidden ? QLineEdit::Password : QLineEdit::Normal);
    // While the password is hidden the icon is the open eye and the tooltip offers to show it; the
    // action's text copies the tooltip.
    _visibility->setIcon(TintedIcon::make(QLatin1String(hidden ? "eye" : "eye_off"), kIconGrey));
    _visibility->setToolTip(hidden ? t.showPassword() : t.hidePassword());
    _visibility->setText(_visibility->toolTip());

    _submit->setEnabled(!busy);
    _submit->setText(busy ? QString() : (signUp ? t.signUp() : t.login()));
    _busy->setVisible(busy);
    // Sign-in only, when the switch is on, per the controller; the button stays visible but is
    // disabled while busy.
    _biometric->setVisible(_controller.offersBiometric());
    _biometric->setEnabled(!busy);
    _switchMode->setText(signUp ? t.alreadyHaveAccount() : t.needWorkspaceSignUp());
}

// The dialog is told the count from PendingKinds::countOr over the database and the controller's
// number. The user's choice goes back to the controller, and a dialog that fails is answered as
// not deleting.
void LoginScreen::_askAboutOtherBills(int changes)
{
    onSettled(
        ConfirmDialog::askAboutLoss(this, PendingKinds::countOr(scope().db(), changes), l10n().languageCode()), this,
        [this](bool deleteThem) { _controller.answerWipeQuestion(deleteThem); },
        [this](const AppError&) { _controller.answerWipeQuestion(false); });
}
