// HeadlessNotificationService: bill delivery by the companion server (WhatsApp or e-mail, sent
// from the server without this program taking part) and the link of the server's WhatsApp
// account. No operation ever fails towards its caller: each turns every failure into its own
// answer (a map with "error", none, or false) and logs what went wrong.
//
// Requests carry "Authorization: Bearer <token>" with the signed-in account's identity token, or
// "Bearer " and an empty token when there is none. The status request has a time limit (10 s
// by default) so that a screen polling it never has more than one waiting; the pairing-code and
// delivery requests have none unless one is given.
#pragma once

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <optional>

#include "core/utils/app_exception.h"

class CompanionClient;
class Party;
class TransactionRecord;

// Why a bill was not delivered: the exchange's own text, which only the log carries, and what the
// user reads instead, in their language (the companion app not running or not reachable, not
// answering in time, refusing the bill, or the request not made at all).
struct NotDelivered {
    QString failure;
    AppException::Localized words;
};

class HeadlessNotificationService {
public:
    struct TimeLimits {
        std::chrono::milliseconds checkStatus{10000};
        std::chrono::milliseconds requestPairingCode{0}; // 0: none
        std::chrono::milliseconds sendBill{0};           // 0: none
    };

    explicit HeadlessNotificationService(CompanionClient& client);
    HeadlessNotificationService(CompanionClient& client, TimeLimits limits);

    const TimeLimits& timeLimits() const { return _limits; }

    // GET /notifications/status. Status 200: the link status, {"whatsapp": text ("ready" when
    // linked), "qrCode": text to draw as a QR code (may be absent), "email": text ("configured"
    // when set up)}; another status: {"whatsapp": "offline", "email": "unconfigured"}; a
    // failure (no connection, time limit, a reply of the wrong shape): {"error": its text}.
    QFuture<QVariantMap> checkStatus() const;

    // POST /notifications/request-pairing-code with {"phone": phone}. The code the server gives
    // (its "code"), or none for another status or any failure.
    QFuture<std::optional<QString>> requestPairingCode(const QString& phone) const;

    // POST /notifications/send-bill as multipart/form-data: phone, email, caption, subject, body,
    // filename and the file part "pdf" holding pdfBytes. True exactly on status 200.
    QFuture<bool> sendBill(const Party& party, const QByteArray& pdfBytes, const TransactionRecord& bill) const;
    // The same request, answered with why the bill was not sent: none when the server took it
    // (status 200), else the failure of the exchange or "the companion server answered with
    // status <n>" with the words the user reads for it. For a caller that tells the user.
    QFuture<std::optional<NotDelivered>> deliverBill(const Party& party, const QByteArray& pdfBytes,
                                                     const TransactionRecord& bill) const;

    // "Invoice_<bill number>.pdf" for a sale, "Purchase_<bill number>.pdf" for any other kind: the
    // name under which a bill's document is sent or shared.
    static QString documentFileName(const TransactionRecord& bill);

private:
    void _send(const Party& party, const QByteArray& pdfBytes, const TransactionRecord& bill,
               std::function<void(const std::optional<NotDelivered>& notSent)> done) const;

    CompanionClient* _client;
    TimeLimits _limits;
};
