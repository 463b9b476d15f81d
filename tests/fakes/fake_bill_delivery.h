// A bill delivery that keeps what it is handed: each document sent with its party and bill, and
// each share asked for. Sends are answered with `notSent` (none: sent) at once unless
// `holdAnswers` is set (a companion server that does not answer); the test can answer a held one
// later.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "core/async/futures.h"
#include "features/billing/bill_delivery.h"

class FakeBillDelivery : public BillDelivery {
public:
    struct Send {
        Party party;
        QByteArray pdf;
        TransactionRecord bill;
        SettleOnce<std::optional<NotDelivered>> answer;
    };
    struct ShareCall {
        QList<QVariantMap> lines;
        Party party;
        TransactionRecord bill;
    };

    QFuture<std::optional<NotDelivered>> sendBill(const Party& party, const QByteArray& pdfBytes,
        const TransactionRecord& bill) override
    {
        sends.append(Send{party, pdfBytes, bill, {}});
        if (!holdAnswers) sends.last().answer.resolve(notSent);
        return sends.last().answer.future();
    }

    QFuture<void> shareReceipt(const QList<Item>&, const std::optional<BusinessProfile>&,
        const QList<QVariantMap>& lines, const Party& party, const TransactionRecord& bill) override
    {
        shares.append(ShareCall{lines, party, bill});
        if (!shareFailure.isEmpty()) return failedFuture<void>(shareFailure);
        return readyFuture();
    }

    QList<Send> sends;
    QList<ShareCall> shares;
    std::optional<NotDelivered> notSent;
    bool holdAnswers = false;
    QString shareFailure;
};
