// The world of the supplier-bill screens' tests: a screen harness (signed-in admin, active business
// "biz-1" at the fixed clock) whose companion address points at a loopback fake of the companion
// server, with a cloud client that has a signed-in user. The fake answers the three supplier-bill
// requests from what the test sets: the pending list, each bill's document by id (404 with an
// "error" for an unknown id) and the answer to an acceptance; it keeps every acceptance it got.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantMap>

#include <functional>

#include "core/database/database_helper.h"
#include "fake_cloud_identity.h"
#include "fake_companion_server.h"
#include "record_builder.h"
#include "screen_harness.h"

class InwardWorld {
public:
    using Answer = FakeCompanionServer::Answer;
    using Request = FakeCompanionServer::Request;

    explicit InwardWorld(HarnessOptions options = {}) : h(options)
    {
        account.user = CloudUser{QStringLiteral("uid-1"), QStringLiteral("owner@shop.in")};
        h.platform.cloudApp = &cloudApp;
        h.platform.cloudAccount = &account;
        h.settings.companionBaseUrl = server.baseUrl().toString();
        server.answer = [this](const Request& r) { return _answer(r); };
    }

    // The documents the server holds, by id, as JSON text.
    QByteArray pendingList = "[]";
    QHash<QByteArray, QByteArray> documents;
    Answer acceptAnswer = Answer::json(200, "{}");
    std::function<void()> onAccept; // runs as an acceptance arrives, before it is answered

    QList<Request> acceptances() const
    {
        QList<Request> found;
        for (const Request& r : server.requests)
            if (r.method == "POST") found << r;
        return found;
    }
    static QVariantMap bodyOf(const Request& r) { return QJsonDocument::fromJson(r.body).object().toVariantMap(); }

    // Local stock of the business: a few items, one with a barcode and a supplier of known GSTIN.
    void seedStock()
    {
        DatabaseHelper& db = h.db();
        QVariantMap sugar = Records::item(QStringLiteral("sugar"), QStringLiteral("SUGAR 1KG"), 10, 45, 5);
        db.insertItem(sugar);
        QVariantMap rice = Records::item(QStringLiteral("rice"), QStringLiteral("Basmati Rice 5kg"), 4, 520, 5);
        rice.insert(QStringLiteral("barcode"), QStringLiteral("8901234567890"));
        db.insertItem(rice);
        db.insertItem(Records::item(QStringLiteral("oil"), QStringLiteral("Sunflower Oil 1L"), 0, 160, 5));
    }
    // A bill of three lines: one the rice's barcode links, one the sugar's name links, one that
    // nothing links.
    static QByteArray threeLineBill(const QByteArray& gstin = "\"29ABCDE1234F1Z5\"")
    {
        return R"({"id":"in-1","supplier_name":"Mehta Wholesale","supplier_gstin":)" + gstin +
               R"(,"sales_bill_number":"S/2026/118","total_amount":3402.5,"created_at":"2026-03-14T09:15:00.000Z","items":[)"
               R"({"item_name":"Rice Basmati 5 KG","barcode":"8901234567890","quantity":3,"rate":510},)"
               R"({"item_name":"Sugar 1kg","quantity":20,"rate":44.5},)"
               R"({"item_name":"Toor Dal 1kg","barcode":"","quantity":12.5,"rate":80}]})";
    }

    ScreenHarness h;
    FakeCompanionServer server;
    FakeCloudApp cloudApp;
    FakeCloudAccount account;

private:
    Answer _answer(const Request& r)
    {
        const QByteArray prefix = "/api/pending-inwards";
        if (r.method == "GET" && r.path == prefix) return Answer::json(200, pendingList);
        if (r.method == "GET" && r.path.startsWith(prefix + "/")) {
            const QByteArray id = r.path.mid(prefix.size() + 1);
            if (documents.contains(id)) return Answer::json(200, documents.value(id));
            return Answer::json(404, R"({"error":"Inward bill not found"})");
        }
        if (r.method == "POST" && r.path.endsWith("/accept")) {
            if (onAccept) onAccept();
            return acceptAnswer;
        }
        return Answer::json(404, "{}");
    }
};
