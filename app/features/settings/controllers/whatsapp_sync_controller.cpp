#include "whatsapp_sync_controller.h"

#include "core/async/guarded.h"
#include "services/companion_client.h"
#include "services/link_status_poller.h"

const QString WhatsAppSyncController::kEmptyPhoneText = QStringLiteral("Please enter your WhatsApp phone number");
const QString WhatsAppSyncController::kNoPairingCodeText = QStringLiteral("Failed to generate pairing code. Please try again.");
const QString WhatsAppSyncController::kUnlinkText =
    QStringLiteral("To unlink, open WhatsApp > Settings > Linked Devices on your phone and log out this device.");

namespace {
const QString kWhatsApp = QStringLiteral("whatsapp");
const QString kQrCode = QStringLiteral("qrCode");
const QString kEmail = QStringLiteral("email");
const QString kError = QStringLiteral("error");

// The text under key when it is one (the service hands over only texts under these keys).
QString textOf(const QVariantMap& map, const QString& key)
{
    const QVariant value = map.value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}
} // namespace

WhatsAppSyncController::WhatsAppSyncController(AppScope& scope, Timing timing, QObject* parent)
    : ScreenController(scope, parent),
      _client(std::make_unique<CompanionClient>(CompanionClient::setupFrom(scope.installation(), scope.services()))),
      _service(std::make_unique<HeadlessNotificationService>(*_client, timing.limits)),
      _poller(std::make_unique<LinkStatusPoller>(*_service, timing.pollInterval))
{
    connect(_poller.get(), &LinkStatusPoller::statusArrived, this, &WhatsAppSyncController::_applyStatus);
}

// The poller goes first (it stops asking), then the client (its requests are aborted unanswered).
WhatsAppSyncController::~WhatsAppSyncController()
{
    _poller.reset();
    _client.reset();
}

void WhatsAppSyncController::start()
{
    _poller->start();
}

void WhatsAppSyncController::stop()
{
    _poller->stop();
}

bool WhatsAppSyncController::isPolling() const
{
    return _poller->isRunning();
}

bool WhatsAppSyncController::isLinked() const
{
    return textOf(_status, kWhatsApp) == QLatin1String("ready");
}

std::optional<QString> WhatsAppSyncController::qrCode() const
{
    // An empty text has nothing to draw: the screen goes on waiting for a code.
    const QString text = textOf(_status, kQrCode);
    if (text.isEmpty()) return std::nullopt;
    return text;
}

bool WhatsAppSyncController::isEmailConfigured() const
{
    return textOf(_status, kEmail) == QLatin1String("configured");
}

QString WhatsAppSyncController::statusError() const
{
    if (!_status.contains(kError)) return {};
    const QString text = _status.value(kError).toString();
    return text.isEmpty() ? QStringLiteral("unknown error") : text;
}

void WhatsAppSyncController::_applyStatus(const QVariantMap& status)
{
    const QString before = statusError();
    _status = status;
    _hasStatus = true;
    // A failure is logged when it begins or changes, not at every poll while it lasts.
    if (const QString error = statusError(); !error.isEmpty() && error != before)
        qWarning().noquote() << QStringLiteral("WhatsApp link status failed: ") + error;
    emit changed();
}

void WhatsAppSyncController::requestPairingCode(const QString& phone)
{
    const QString number = phone.trimmed();
    if (number.isEmpty()) {
        emit failed(kEmptyPhoneText);
        return;
    }
    ++_pairingRequests;
    emit changed();
    onSettled(
        _service->requestPairingCode(number), this,
        [this](const std::optional<QString>& code) {
            --_pairingRequests;
            _pairingCode = code;
            emit changed();
            if (!code) emit failed(kNoPairingCodeText);
        },
        [this](const AppError&) {
            // The service never fails towards its caller; a request cut short (the client going
            // away) counts as no code.
            --_pairingRequests;
            emit changed();
        });
}
