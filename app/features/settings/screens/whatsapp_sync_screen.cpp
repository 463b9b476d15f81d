/*
 * Builds the WhatsApp linking screen's widgets once, then sets their state from the controller
 * each time it reports a change. The constructor stacks a chat icon, the heading and subheading,
 * the success card, the two linking options and the e-mail card in a centred scrolling column, and
 * wraps that column in a StateView. The builders leave the changing parts empty or hidden and keep
 * pointers to them in members; _mirror is where visibility, texts and colours follow the
 * controller. Button clicks and the phone field's submit go straight to the controller, which
 * answers through its changed signal.
 */
#include "whatsapp_sync_screen.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <functional>

#include "core/widgets/app_bar.h"
#include "core/widgets/app_icons.h"
#include "core/widgets/form_field.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/qr_code_view.h"
#include "core/widgets/settings_colors.h"
#include "core/widgets/settings_page.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/state_view.h"

namespace {

// The side handed to QrCodeView for the QR image.
constexpr int kQrSide = 200;

// An application icon in a colour picked at paint time (so it follows the theme and the state).
class IconMark : public QWidget {
public:
    // The colour is a function, not a value, so each paint asks for it again; a later update() is
    // enough to recolour the icon.
    IconMark(AppIcons::Name name, std::function<QColor()> color, int side, QWidget* parent)
        : QWidget(parent), _name(name), _color(std::move(color))
    {
        // Square and fixed, so layouts never stretch the icon.
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        AppIcons::paint(p, rect(), _name, _color());
    }

private:
    AppIcons::Name _name;
    std::function<QColor()> _color;
};

// Wraps plainLabel and sets its first text; centred by default, unlike SettingsPage::label, which
// defaults to left alignment.
QLabel* label(QWidget* parent, const char* objectName, const QString& text, Qt::Alignment alignment = Qt::AlignCenter)
{
    QLabel* l = plainLabel(parent, objectName, alignment);
    l->setText(text);
    return l;
}

// Replaces the label's whole style sheet, so a later call overrides the earlier colour instead of
// adding to it.
void setColour(QLabel* label, const QColor& colour)
{
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
}

// Multiplies the current point size: 1.5 on a 10 pt font gives 15 pt. A factor of 1.0 only sets
// the weight.
void scaleFont(QLabel* label, double factor, bool bold)
{
    QFont f = label->font();
    f.setPointSizeF(f.pointSizeF() * factor);
    f.setBold(bold);
    label->setFont(f);
}

// The "card" property is a dynamic property that a style sheet can match.
QFrame* card(QWidget* parent, const char* objectName)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(objectName));
    frame->setProperty("card", true);
    return frame;
}

} // namespace

// The order matters: the widgets are built, changed is connected and _mirror has run before start,
// so no controller answer reaches a half-built screen or goes unseen.
WhatsAppSyncScreen::WhatsAppSyncScreen(AppScope& scope, WhatsAppSyncController::Timing timing, QWidget* parent)
    : Screen(scope, parent), _controller(scope, timing)
{
    setObjectName(QStringLiteral("whatsAppSyncScreen"));
    showMessagesOf(&_controller);
    _appBar = startPage();
    QVBoxLayout* layout = page();

    QVBoxLayout* column = nullptr;
    // At most 560 px wide; `column` receives the layout of the centred body widget.
    QScrollArea* scroll = SettingsPage::scrollingColumn(this, 560, QMargins(20, 24, 20, 24), &column);
    scroll->setObjectName(QStringLiteral("whatsAppSyncScroll"));
    // The column layout is installed on the body, so its parent widget is the body that every
    // child below must be created under.
    QWidget* body = column->parentWidget();
    // SettingsColors::green is passed uncalled, so the icon picks up the colour at each paint.
    auto* chat = new IconMark(AppIcons::Name::Chat, SettingsColors::green, 80, body);
    chat->setObjectName(QStringLiteral("chatIcon"));
    column->addWidget(chat, 0, Qt::AlignHCenter);
    _heading = label(body, "linkHeading", QString());
    scaleFont(_heading, 1.5, true);
    column->addWidget(_heading);
    _subheading = label(body, "linkSubheading", QString());
    setColour(_subheading, SettingsColors::grey());
    column->addWidget(_subheading);
    column->addSpacing(16);
    // Both the success card and the options are added; _mirror shows exactly one of them,
    // depending on isLinked.
    _successCard = _buildSuccessCard(body);
    column->addWidget(_successCard);
    _syncOptions = _buildSyncOptions(body);
    column->addWidget(_syncOptions);
    column->addSpacing(8);
    column->addWidget(_buildEmailStatus(body));
    column->addStretch(1);

    // The StateView holds the scroll area and switches between a loading indicator and this
    // content.
    _state = new StateView(scroll, this);
    layout->addWidget(_state, 1);

    connect(&_controller, &ScreenController::changed, this, &WhatsAppSyncScreen::_mirror);
    setDefaultFocus(_phone->lineEdit());
    // Sets the title and runs _mirror once, so the loading state shows until the first status
    // arrives.
    retranslate();
    _controller.start();
}

QWidget* WhatsAppSyncScreen::_buildSectionHeader(QWidget* parent, const char* objectName, const QString& text)
{
    QLabel* heading = label(parent, objectName, text, Qt::AlignLeft | Qt::AlignVCenter);
    scaleFont(heading, 1.15, true);
    return heading;
}

// A card with a tick, the active status and an unlink button; pressing the button only shows the
// controller's kUnlinkText as an info snack bar.
QFrame* WhatsAppSyncScreen::_buildSuccessCard(QWidget* parent)
{
    QFrame* frame = card(parent, "successCard");
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(10);
    auto* tick = new IconMark(AppIcons::Name::Check, SettingsColors::green, 56, frame);
    tick->setObjectName(QStringLiteral("successTick"));
    layout->addWidget(tick, 0, Qt::AlignHCenter);
    QLabel* active = label(frame, "activeStatus", QStringLiteral("Status: ACTIVE"));
    scaleFont(active, 1.2, true);
    setColour(active, SettingsColors::green());
    layout->addWidget(active);
    layout->addWidget(label(frame, "autoSendNote", QStringLiteral("You can now enable \"Auto-Send\" in the checkout screen.")));
    auto* unlink = new QPushButton(QStringLiteral("Logout / Unlink Account"), frame);
    unlink->setObjectName(QStringLiteral("unlinkButton"));
    unlink->setProperty("destructive", true);
    connect(unlink, &QPushButton::clicked, this,
            [this] { SnackBar::show(this, WhatsAppSyncController::kUnlinkText, SnackBar::Kind::Info); });
    layout->addWidget(unlink);
    return frame;
}

QWidget* WhatsAppSyncScreen::_buildSyncOptions(QWidget* parent)
{
    auto* options = new QWidget(parent);
    options->setObjectName(QStringLiteral("syncOptions"));
    auto* layout = new QVBoxLayout(options);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);

    layout->addWidget(_buildSectionHeader(options, "pairingHeader", QStringLiteral("Option 1: Pairing Code (Easiest)")));
    // The phone number is passed to requestPairingCode exactly as typed; nothing here trims or
    // checks it.
    _phone = new TextField(QStringLiteral("phoneField"), QStringLiteral("Your WhatsApp Number (with country code)"), options);
    _phone->lineEdit()->setPlaceholderText(QStringLiteral("e.g. 919876543210"));
    // A hint for on-screen keyboards; it does not filter what is typed.
    _phone->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    layout->addWidget(_phone);
    _getCode = new QPushButton(QStringLiteral("Get Pairing Code"), options);
    _getCode->setObjectName(QStringLiteral("getPairingCodeButton"));
    // Inside a dialog, this keeps Enter in the phone field from also clicking the button, which
    // together with the submitted connection would request the code twice.
    _getCode->setAutoDefault(false);
    connect(_getCode, &QPushButton::clicked, this, [this] { _controller.requestPairingCode(_phone->lineEdit()->text()); });
    connect(_phone, &FormField::submitted, this, [this] { _controller.requestPairingCode(_phone->lineEdit()->text()); });
    layout->addWidget(_getCode);
    _codeProgress = new QProgressBar(options);
    _codeProgress->setObjectName(QStringLiteral("pairingProgress"));
    // A range of 0..0 makes the bar a busy indicator with no percentage; _mirror shows it only
    // while isRequestingCode is true.
    _codeProgress->setRange(0, 0);
    _codeProgress->setTextVisible(false);
    _codeProgress->setFixedHeight(4);
    _codeProgress->hide();
    layout->addWidget(_codeProgress);

    // Stays hidden until the controller holds a pairing code.
    _codeBox = card(options, "pairingCodeBox");
    auto* box = new QVBoxLayout(_codeBox);
    box->setContentsMargins(16, 16, 16, 16);
    box->setSpacing(8);
    box->addWidget(label(_codeBox, "pairingCodeLead", QStringLiteral("Enter this code in WhatsApp:")));
    _code = label(_codeBox, "pairingCode", QString());
    QFont big = _code->font();
    big.setPointSizeF(big.pointSizeF() * 2.2);
    big.setBold(true);
    // 6 px between characters keeps each character of the code easy to read and type.
    big.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    _code->setFont(big);
    // Selectable so the code can be copied.
    _code->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setColour(_code, SettingsColors::green());
    box->addWidget(_code);
    QLabel* how = label(_codeBox, "pairingCodeHowTo",
                        QStringLiteral("Go to WhatsApp > Settings > Linked Devices > Link a Device > Link with phone number instead"));
    setColour(how, SettingsColors::grey());
    box->addWidget(how);
    _codeBox->hide();
    layout->addWidget(_codeBox);

    // Its colour is read once, here, unlike the IconMarks, which ask for theirs at each paint.
    auto* divider = new QFrame(options);
    divider->setObjectName(QStringLiteral("optionsDivider"));
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background-color: %1;").arg(SettingsColors::divider().name()));
    layout->addSpacing(4);
    layout->addWidget(divider);
    layout->addSpacing(4);

    layout->addWidget(_buildSectionHeader(options, "qrHeader", QStringLiteral("Option 2: QR Code")));
    // Shown while the controller has no QR code; _mirror swaps it for _qrBlock once one arrives.
    _qrWaiting = label(options, "qrWaiting", QStringLiteral("Waiting for QR code from server..."));
    setColour(_qrWaiting, SettingsColors::grey());
    layout->addWidget(_qrWaiting);
    _qrBlock = new QWidget(options);
    _qrBlock->setObjectName(QStringLiteral("qrBlock"));
    auto* qr = new QVBoxLayout(_qrBlock);
    qr->setContentsMargins(0, 0, 0, 0);
    qr->setSpacing(8);
    _qr = new QrCodeView(kQrSide, _qrBlock);
    _qr->setObjectName(QStringLiteral("qrCode"));
    qr->addWidget(_qr, 0, Qt::AlignHCenter);
    qr->addWidget(label(_qrBlock, "qrHint", QStringLiteral("Scan this with WhatsApp QR Scanner")));
    _qrBlock->hide();
    layout->addWidget(_qrBlock);
    return options;
}

QFrame* WhatsAppSyncScreen::_buildEmailStatus(QWidget* parent)
{
    QFrame* frame = card(parent, "emailCard");
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(14);
    // The lambda reads isEmailConfigured at each paint: blue when configured, grey otherwise.
    _mailIcon = new IconMark(
        AppIcons::Name::Envelope, [this] { return _controller.isEmailConfigured() ? SettingsColors::blue() : SettingsColors::grey(); },
        32, frame);
    _mailIcon->setObjectName(QStringLiteral("mailIcon"));
    row->addWidget(_mailIcon, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    QLabel* title = label(frame, "emailTitle", QStringLiteral("Email Integration"), Qt::AlignLeft | Qt::AlignVCenter);
    scaleFont(title, 1.0, true);
    texts->addWidget(title);
    _emailStatus = label(frame, "emailStatus", QString(), Qt::AlignLeft | Qt::AlignVCenter);
    texts->addWidget(_emailStatus);
    row->addLayout(texts, 1);
    // Shown only while e-mail is not configured; no wrapping keeps it on one line at the trailing
    // edge.
    _emailNote = label(frame, "emailNote", QStringLiteral("Update .env"), Qt::AlignRight | Qt::AlignVCenter);
    _emailNote->setWordWrap(false);
    scaleFont(_emailNote, 0.85, false);
    setColour(_emailNote, SettingsColors::grey());
    row->addWidget(_emailNote, 0, Qt::AlignVCenter);
    return frame;
}

// Only the title is set here. Every other text is an English literal that _mirror sets from the
// controller's state, so a language change needs nothing more.
void WhatsAppSyncScreen::retranslate()
{
    _appBar->setTitle(QStringLiteral("WhatsApp Sync"));
    _mirror();
}

// Example: once linked, the success card replaces the options, but the code, QR and e-mail widgets
// are still updated while hidden, so they are current if the link drops.
void WhatsAppSyncScreen::_mirror()
{
    // Before the first answer: the title bar and a progress indicator only.
    if (!_controller.hasStatus()) {
        _state->showLoading(QString());
        return;
    }
    // Once a status exists, the content stays in view, even during later polls.
    _state->showContent();
    const bool linked = _controller.isLinked();
    _heading->setText(linked ? QStringLiteral("WhatsApp Linked!") : QStringLiteral("Link your WhatsApp"));
    _subheading->setText(linked ? QStringLiteral("Your account is ready to send bills automatically.")
                                : QStringLiteral("Link your account to send bills directly from the backend without opening the app."));
    _successCard->setVisible(linked);
    _syncOptions->setVisible(!linked);

    _codeProgress->setVisible(_controller.isRequestingCode());
    const std::optional<QString>& code = _controller.pairingCode();
    // value_or clears a code that is no longer held instead of leaving the old one on screen.
    _code->setText(code.value_or(QString()));
    _codeBox->setVisible(code.has_value());

    const std::optional<QString> qr = _controller.qrCode();
    _qrWaiting->setVisible(!qr);
    _qrBlock->setVisible(qr.has_value());
    // With no QR code, the view is given empty text while the waiting label shows.
    _qr->setText(qr.value_or(QString()));

    const bool email = _controller.isEmailConfigured();
    _emailStatus->setText(email ? QStringLiteral("Status: Configured") : QStringLiteral("Status: Not Configured"));
    // The colour replaces the label's style sheet each time, so a change between configured and
    // not configured also changes the colour.
    setColour(_emailStatus, email ? SettingsColors::green() : SettingsColors::red());
    _emailNote->setVisible(!email);
    // Nothing else repaints the mail icon when the status changes; update() makes its colour
    // lambda run again.
    _mailIcon->update();
}
