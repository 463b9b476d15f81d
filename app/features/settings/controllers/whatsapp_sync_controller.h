// The rules of the WhatsApp linking screen: the companion server's link status, asked at once and
// then every 5 s while the screen is open, and the pairing code for a phone number.
//
// Status: before the first answer there is none (the screen shows only a progress indicator);
// afterwards it is the last answer of HeadlessNotificationService::checkStatus. WhatsApp counts
// as linked when "whatsapp" is "ready", e-mail as configured when "email" is "configured"; the
// QR text is "qrCode" when present. An answer that reports a failure (the server unreachable, a
// time limit passed, a reply of the wrong shape) holds only "error": not linked, no QR code, not
// configured, and its text is kept in statusError(). An empty QR text counts as none. Polling
// goes on whatever the answer.
//
// At most one status request waits at a time (LinkStatusPoller): a tick while the previous
// request is still out sends nothing, and the status request has its own time limit (10 s), so a
// hanging server never gathers a pile of requests. When the controller goes away (the screen
// closes) its requests are aborted and nothing that arrives later is applied.
//
// Pairing: the trimmed phone number ("Please enter your WhatsApp phone number" when empty, and
// nothing is sent) goes to the server; its code replaces any code held before, and no code
// ("Failed to generate pairing code. Please try again.") clears it. Requests may overlap; each
// answer is applied as it arrives.
#pragma once

#include <QString>
#include <QVariantMap>

#include <chrono>
#include <memory>
#include <optional>

#include "core/screen_controller.h"
#include "services/headless_notification_service.h"

class CompanionClient;
class LinkStatusPoller;

// How often the status is asked and the time limits of the requests (shorter in tests).
struct WhatsAppSyncTiming {
    std::chrono::milliseconds pollInterval{5000};
    HeadlessNotificationService::TimeLimits limits{};
};

class WhatsAppSyncController : public ScreenController {
    Q_OBJECT
public:
    static const QString kEmptyPhoneText;   // "Please enter your WhatsApp phone number"
    static const QString kNoPairingCodeText; // "Failed to generate pairing code. Please try again."
    // What "Logout / Unlink Account" tells the user: the server has no unlink request, so the
    // device is unlinked from the phone.
    static const QString kUnlinkText;

    using Timing = WhatsAppSyncTiming;

    // Talks to the installation's companion server ([companion] base_url).
    explicit WhatsAppSyncController(AppScope& scope, Timing timing = {}, QObject* parent = nullptr);
    ~WhatsAppSyncController() override;

    // Asks for the status at once and then every poll interval.
    void start();
    void stop();
    bool isPolling() const;

    // Before the first status answer, and while a pairing code is being requested.
    bool isLoading() const { return !_hasStatus || _pairingRequests > 0; }
    bool hasStatus() const { return _hasStatus; }
    bool isRequestingCode() const { return _pairingRequests > 0; }

    const QVariantMap& status() const { return _status; }
    bool isLinked() const;
    std::optional<QString> qrCode() const;
    bool isEmailConfigured() const;
    // The failure the last answer reported; empty when it reported none.
    QString statusError() const;

    const std::optional<QString>& pairingCode() const { return _pairingCode; }
    void requestPairingCode(const QString& phone);

private:
    void _applyStatus(const QVariantMap& status);

    std::unique_ptr<CompanionClient> _client;
    std::unique_ptr<HeadlessNotificationService> _service;
    std::unique_ptr<LinkStatusPoller> _poller;
    bool _hasStatus = false;
    QVariantMap _status;
    std::optional<QString> _pairingCode;
    int _pairingRequests = 0;
};
