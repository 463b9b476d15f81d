// See headless_notification_service.h.
#include "headless_notification_service.h"

#include <QDebug>
#include <QJsonObject>

#include "companion_client.h"
#include "companion_json.h"
#include "companion_promise.h"
#include "generated/app_localizations_own.h"
#include "models/party.h"
#include "models/transaction_record.h"

namespace {

using Reply = CompanionClient::Reply;

CompanionClient::Request request(const QByteArray& method, const QUrl& url, std::chrono::milliseconds limit)
{
    // Every request here carries authorization and a time limit of its own.
    return CompanionClient::Request::to(method, url, CompanionClient::Authorization::always, limit);
}

// The link status as the screen reads it: the three keys, when present, are texts; a null one is
// left out.
QVariantMap linkStatus(const Reply& reply)
{
    // A reply that is not a JSON object throws AppException, which checkStatus turns into an error
    // map.
    QJsonObject status = CompanionJson::parseObject(reply.body, reply.contentType);
    static const QStringList keys = {QStringLiteral("whatsapp"), QStringLiteral("qrCode"), QStringLiteral("email")};
    for (const QString& key : keys) {
        // optionalString answers none for an absent or null key and throws for any other non-text
        // value, so a number under "email" fails the whole status rather than being dropped.
        if (!CompanionJson::optionalString(status, key)) status.remove(key);
    }
    return status.toVariantMap();
}

// A plain text part: UTF-8 bytes, with no file name and no content type.
CompanionClient::FormPart field(const char* name, const QString& value) { return {name, value.toUtf8(), std::nullopt, {}}; }

} // namespace

HeadlessNotificationService::HeadlessNotificationService(CompanionClient& client)
    : HeadlessNotificationService(client, TimeLimits{})
{
}

HeadlessNotificationService::HeadlessNotificationService(CompanionClient& client, TimeLimits limits)
    : _client(&client), _limits(limits)
{
}

QString HeadlessNotificationService::documentFileName(const TransactionRecord& bill)
{
    // Every type but sale is named Purchase: a sale with bill number "S-12" gives
    // "Invoice_S-12.pdf".
    const QString kind = bill.transactionType == TransactionType::sale ? QStringLiteral("Invoice") : QStringLiteral("Purchase");
    return kind + QLatin1Char('_') + bill.billNumber + QStringLiteral(".pdf");
}

QFuture<QVariantMap> HeadlessNotificationService::checkStatus() const
{
    // This future is only ever resolved: each outcome, failure included, gives a map.
    CompanionPromise<QVariantMap> promise;
    _client->send(request("GET", _client->endpoint({QStringLiteral("notifications"), QStringLiteral("status")}), _limits.checkStatus),
                  [promise](const Reply& reply) {
                      try {
                          // A request with no answer throws, and the catch resolves with a map
                          // holding only "error" and the message.
                          if (reply.outcome != Reply::Outcome::answered) throw AppException(reply.failure, CompanionClient::plainWords(reply));
                          // Any answered status but 200 gives a fixed offline, unconfigured status
                          // instead of an error.
                          if (reply.status != 200)
                              return promise.resolve(QVariantMap{{QStringLiteral("whatsapp"), QStringLiteral("offline")},
                                                                 {QStringLiteral("email"), QStringLiteral("unconfigured")}});
                          promise.resolve(linkStatus(reply));
                      } catch (const AppException& e) {
                          promise.resolve(QVariantMap{{QStringLiteral("error"), e.message()}});
                      }
                  });
    return promise.future();
}

QFuture<std::optional<QString>> HeadlessNotificationService::requestPairingCode(const QString& phone) const
{
    CompanionPromise<std::optional<QString>> promise;
    CompanionClient::Request r = request(
        "POST", _client->endpoint({QStringLiteral("notifications"), QStringLiteral("request-pairing-code")}), _limits.requestPairingCode);
    r.jsonContentType = true;
    // The body is the single key "phone" with its text, written by CompanionJson.
    r.body = CompanionJson::object({{QStringLiteral("phone"), CompanionJson::string(phone)}});
    _client->send(r, [promise](const Reply& reply) {
        try {
            if (reply.outcome != Reply::Outcome::answered) throw AppException(reply.failure, CompanionClient::plainWords(reply));
            // A status other than 200 means no code, as does a "code" that is absent or null.
            if (reply.status != 200) return promise.resolve(std::nullopt);
            promise.resolve(CompanionJson::optionalString(CompanionJson::parseObject(reply.body, reply.contentType), QStringLiteral("code")));
        } catch (const AppException& e) {
            qDebug().noquote() << QStringLiteral("Error requesting pairing code: ") + e.toString();
            promise.resolve(std::nullopt);
        }
    });
    return promise.future();
}

QFuture<bool> HeadlessNotificationService::sendBill(const Party& party, const QByteArray& pdfBytes,
                                                    const TransactionRecord& bill) const
{
    CompanionPromise<bool> promise;
    // The outcome shrinks to a flag: true only when nothing was reported as not delivered.
    _send(party, pdfBytes, bill, [promise](const std::optional<NotDelivered>& notSent) { promise.resolve(!notSent); });
    return promise.future();
}

QFuture<std::optional<NotDelivered>> HeadlessNotificationService::deliverBill(const Party& party, const QByteArray& pdfBytes,
                                                                              const TransactionRecord& bill) const
{
    CompanionPromise<std::optional<NotDelivered>> promise;
    // The reason is passed on whole, so the caller can show its words.
    _send(party, pdfBytes, bill, [promise](const std::optional<NotDelivered>& notSent) { promise.resolve(notSent); });
    return promise.future();
}

void HeadlessNotificationService::_send(const Party& party, const QByteArray& pdfBytes, const TransactionRecord& bill,
                                        std::function<void(const std::optional<NotDelivered>&)> done) const
{
    const QString fileName = documentFileName(bill);
    // An empty WhatsApp number still counts as one: the mobile number is used only when none is stored.
    const QString phone = party.whatsappNumber ? *party.whatsappNumber : party.mobile.value_or(QString());
    CompanionClient::Request r =
        request("POST", _client->endpoint({QStringLiteral("notifications"), QStringLiteral("send-bill")}), _limits.sendBill);
    // Text fields for both channels go along with the PDF as a file part named after the bill; an
    // absent email or phone is sent as empty text.
    r.formParts = {
        field("phone", phone),
        field("email", party.email.value_or(QString())),
        field("caption", QStringLiteral("Dear ") + party.name + QStringLiteral(", please find your bill attached.")),
        field("subject", QStringLiteral("Invoice from Quillora - ") + bill.billNumber),
        field("body", QStringLiteral("Dear ") + party.name + QStringLiteral(",\n\nPlease find your invoice #") + bill.billNumber
                          + QStringLiteral(" attached.\n\nThank you for your business!")),
        field("filename", fileName),
        {"pdf", pdfBytes, fileName, "application/octet-stream"},
    };
    _client->send(r, [done = std::move(done)](const Reply& reply) {
        if (reply.outcome != Reply::Outcome::answered) {
            qDebug().noquote() << QStringLiteral("❌ Error in HeadlessNotificationService: ") + reply.failure;
            // The client's own plain words are kept when it has them; otherwise a general
            // send-failed text in the user's language is given.
            AppException::Localized words = CompanionClient::plainWords(reply);
            if (!words)
                words = [](const AppLocalizations& l10n) { return AppLocalizationsOwn(l10n).companionSendFailed(); };
            return done(NotDelivered{reply.failure, std::move(words)});
        }
        // Only status 200 counts as delivered; any other status, 201 included, is reported as a
        // refusal below.
        if (reply.status == 200) {
            qDebug().noquote() << QStringLiteral("✅ Headless bill delivery request sent successfully");
            return done(std::nullopt);
        }
        qDebug().noquote() << QStringLiteral("❌ Headless bill delivery failed with status: ") + QString::number(reply.status);
        // The server is there and would not send it: most often its WhatsApp or e-mail is not linked.
        done(NotDelivered{QStringLiteral("the companion server answered with status %1").arg(reply.status),
                          [](const AppLocalizations& l10n) { return AppLocalizationsOwn(l10n).companionRefusedBill(); }});
    });
}
