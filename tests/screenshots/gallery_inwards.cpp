// The supplier bills received, for the screenshot tool: the pending list (with bills, with none,
// and when the server fails) and the review of a bill of four lines (two linked by barcode and
// name, one by hand, one not yet), with the item picker open, in the state where the server
// accepted it but the store did not book it, and in the state where its acceptance had no answer. A loopback companion server, made once for the whole
// run, answers them.
#include <QDialog>

#include "core/database/database_helper.h"
#include "fake_cloud_identity.h"
#include "fake_companion_server.h"
#include "features/inventory/screens/inward_item_picker.h"
#include "features/inventory/screens/inward_review_screen.h"
#include "features/inventory/screens/pending_inwards_screen.h"
#include "gallery.h"
#include "record_builder.h"
#include "screen_harness.h"

namespace {

const QByteArray kList = R"([
  {"id":"in-1","supplier_name":"Mehta Wholesale Traders","sales_bill_number":"S/2026/118","total_amount":3402.5,"created_at":"2026-03-14T09:15:00.000Z"},
  {"id":731,"supplier_name":"Asha Distributors","sales_bill_number":1180,"total_amount":12890,"created_at":"2026-03-13T16:40:00.000Z"},
  {"id":"in-3","sales_bill_number":"KA-77","total_amount":560.75,"created_at":"2026-03-12T05:05:00.000Z"}])";

const QByteArray kBill = R"({"id":"in-1","supplier_name":"Mehta Wholesale Traders","supplier_gstin":"29ABCDE1234F1Z5",
  "sales_bill_number":"S/2026/118","total_amount":3402.5,"items":[
  {"item_name":"Rice Basmati 5 KG","barcode":"8901234567890","quantity":3,"rate":510},
  {"item_name":"Sugar 1kg","quantity":20,"rate":44.5},
  {"item_name":"Refined Sunflower Oil 1 Litre Pouch","barcode":"8904567000011","quantity":12,"rate":152},
  {"item_name":"Toor Dal 1kg","quantity":12.5,"rate":80}]})";

// What the server answers for the pending list: the picture being taken sets it.
struct ListAnswer {
    int status = 200;
    QByteArray body = kList;
};
ListAnswer& listAnswer()
{
    static ListAnswer answer;
    return answer;
}

// The server and the signed-in cloud client, made on first use and kept for the run; the pending
// list answers as told.
void connect(ScreenHarness& h, ListAnswer list = {})
{
    listAnswer() = list;
    static FakeCompanionServer* server = [] {
        auto* s = new FakeCompanionServer;
        s->answer = [](const FakeCompanionServer::Request& r) {
            if (r.path == "/api/pending-inwards")
                return FakeCompanionServer::Answer::json(listAnswer().status, listAnswer().body);
            return FakeCompanionServer::Answer::json(200, kBill);
        };
        return s;
    }();
    static FakeCloudApp app;
    static FakeCloudAccount account;
    account.user = CloudUser{QStringLiteral("uid-1"), QStringLiteral("owner@shop.in")};
    h.platform.cloudApp = &app;
    h.platform.cloudAccount = &account;
    h.settings.companionBaseUrl = server->baseUrl().toString();
}

void seedStock(DatabaseHelper& db)
{
    QVariantMap rice = Records::item(QStringLiteral("rice"), QStringLiteral("Basmati Rice 5kg"), 4, 520, 5);
    rice.insert(QStringLiteral("barcode"), QStringLiteral("8901234567890"));
    db.insertItem(rice);
    db.insertItem(Records::item(QStringLiteral("sugar"), QStringLiteral("SUGAR 1KG"), 10, 45, 5));
    db.insertItem(Records::item(QStringLiteral("oil"), QStringLiteral("Sunflower Oil 1L"), 0, 160, 5));
    db.insertItem(Records::item(QStringLiteral("ghee"), QStringLiteral("Cow Ghee 500ml"), 6, 340, 12));
}

InwardReviewScreen* review(ScreenHarness& h)
{
    auto* s = qobject_cast<InwardReviewScreen*>(h.top());
    return s && s->controller().phase() != InwardReviewController::Phase::Loading ? s : nullptr;
}

QWidget* buildReview(ScreenHarness& h)
{
    connect(h);
    seedStock(h.db());
    return new InwardReviewScreen(h.scope(), QStringLiteral("in-1"));
}

const GalleryRegistration pending({
    QStringLiteral("pending_inwards"),
    [](ScreenHarness& h) -> QWidget* {
        connect(h);
        return new PendingInwardsScreen(h.scope());
    },
    [](ScreenHarness& h) {
        auto* s = qobject_cast<PendingInwardsScreen*>(h.top());
        return s && !s->controller().isLoading() && !s->controller().rows().isEmpty();
    },
});

// No bill waiting, and a server that could not answer.
bool pendingRead(ScreenHarness& h)
{
    auto* s = qobject_cast<PendingInwardsScreen*>(h.top());
    return s && !s->controller().isLoading();
}

const GalleryRegistration pendingEmpty({
    QStringLiteral("pending_inwards_empty"),
    [](ScreenHarness& h) -> QWidget* {
        connect(h, {200, "[]"});
        return new PendingInwardsScreen(h.scope());
    },
    pendingRead,
});

const GalleryRegistration pendingFailed({
    QStringLiteral("pending_inwards_failed"),
    [](ScreenHarness& h) -> QWidget* {
        connect(h, {503, R"({"error":"Server busy"})"});
        return new PendingInwardsScreen(h.scope());
    },
    pendingRead,
});

const GalleryRegistration reviewed({
    QStringLiteral("inward_review"),
    buildReview,
    [](ScreenHarness& h) {
        InwardReviewScreen* s = review(h);
        if (!s) return false;
        s->controller().mapLine(2, QStringLiteral("oil"));
        return true;
    },
});

const GalleryRegistration picker({
    QStringLiteral("inward_item_picker"),
    buildReview,
    [](ScreenHarness& h) {
        InwardReviewScreen* s = review(h);
        if (!s) return false;
        if (!h.dialog<InwardItemPicker>()) s->showItemPicker(3);
        return h.dialog<InwardItemPicker>() != nullptr;
    },
});

const GalleryRegistration unbooked({
    QStringLiteral("inward_review_unbooked"),
    buildReview,
    [](ScreenHarness& h) {
        InwardReviewScreen* s = review(h);
        if (!s) return false;
        InwardReviewController& c = s->controller();
        if (c.phase() == InwardReviewController::Phase::Mapping) {
            c.mapLine(2, QStringLiteral("oil"));
            c.mapLine(3, QStringLiteral("ghee"));
            h.db().database().execute(QStringLiteral("CREATE TEMP TRIGGER refuse_bills BEFORE INSERT ON transactions "
                                                     "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"));
            c.accept();
        }
        return c.phase() == InwardReviewController::Phase::Unbooked;
    },
});

// Sent for acceptance earlier, with no answer: the review says the outcome is not yet known and
// offers only the check.
const GalleryRegistration unconfirmed({
    QStringLiteral("inward_review_unconfirmed"),
    [](ScreenHarness& h) -> QWidget* {
        connect(h);
        seedStock(h.db());
        DatabaseHelper::RememberedInward sent;
        sent.inwardId = QStringLiteral("in-1");
        sent.bill = {{QStringLiteral("id"), QStringLiteral("PUR-1")}, {QStringLiteral("transaction_type"), QStringLiteral("purchase")},
                     {QStringLiteral("bill_number"), QStringLiteral("S/2026/118")}, {QStringLiteral("total_amount"), 3402.5}};
        const QStringList items = {QStringLiteral("rice"), QStringLiteral("sugar"), QStringLiteral("oil"), QStringLiteral("ghee")};
        for (int i = 0; i < items.size(); ++i)
            sent.lines << QVariantMap{{QStringLiteral("transaction_id"), QStringLiteral("PUR-1")}, {QStringLiteral("item_id"), items[i]}};
        h.db().rememberInward(sent);
        return new InwardReviewScreen(h.scope(), QStringLiteral("in-1"));
    },
    [](ScreenHarness& h) {
        InwardReviewScreen* s = review(h);
        return s && s->controller().phase() == InwardReviewController::Phase::Unconfirmed;
    },
});

} // namespace
