// A bill from the first tap to DONE, through the screen's controls: the payment dialog's figures,
// the admin PIN for a discount above 10 %, the save, the success dialog's print, share and send
// (to a loopback fake of the companion server), and what the user sees when a save is refused or
// fails.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QToolButton>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/database/database_helper.h"
#include "pointer_input.h"
#include "core/database/sqlite_connection.h"
#include "core/widgets/confirm_dialog.h"
#include "core/widgets/form_field.h"
#include "core/widgets/navigator.h"
#include "core/widgets/row_list_model.h"
#include "fake_companion_server.h"
#include "held_workers.h"
#include "features/billing/controllers/bill_figures.h"
#include "features/billing/screens/add_to_cart_dialog.h"
#include "features/billing/screens/admin_approval_dialog.h"
#include "features/billing/screens/bill_saved_dialog.h"
#include "features/billing/screens/checkout_screen.h"
#include "features/billing/screens/payment_dialog.h"
#include "features/reports/screens/due_reminders_screen.h"
#include "features/reports/screens/transactions_list_screen.h"
#include "log_capture.h"
#include "record_builder.h"
#include "screen_harness.h"
#include "screen_steps.h"

namespace {

class CheckoutFlowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.answer
            = [](const FakeCompanionServer::Request&) { return FakeCompanionServer::Answer::json(200, "{}"); };
        h.settings.companionBaseUrl = server.baseUrl().toString();
        QVariantMap ravi = Records::party(QStringLiteral("ravi"), QStringLiteral("Ravi Traders"));
        ravi.insert(QStringLiteral("state"), QStringLiteral("Karnataka"));
        ravi.insert(QStringLiteral("whatsapp_number"), QStringLiteral("919876500000"));
        h.db().insertParty(ravi);
        QVariantMap mh = Records::party(QStringLiteral("mh"), QStringLiteral("Mumbai Mart"));
        mh.insert(QStringLiteral("state"), QStringLiteral("Maharashtra"));
        h.db().insertParty(mh);
        h.db().insertItem(Records::item(QStringLiteral("goods"), QStringLiteral("Goods"), 100, 1000, 18));
    }

    // The checkout pushed by route over a root screen, as the dashboard pushes it, loaded.
    CheckoutScreen* open(const CheckoutArgs& args = {}) { return ScreenSteps::openCheckout(h, args, &result); }
    void choose(const QString& partyName) { ScreenSteps::choosePartyNamed(h, partyName); }
    void addGoods(const QString& quantity)
    {
        h.type(QStringLiteral("itemSearchField"), QStringLiteral("goo"));
        auto* list = h.find<QListView>(QStringLiteral("searchResultsList"));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
        h.settle();
        ASSERT_NE(h.dialog<AddToCartDialog>(), nullptr);
        h.type(QStringLiteral("quantityField"), quantity);
        h.click(QStringLiteral("addToCartButton"));
    }
    QString line(const char* name) { return h.find<QLabel>(QLatin1String(name))->text(); }
    bool shown(const char* name)
    {
        QWidget* w = h.find(QLatin1String(name));
        return w && w->isVisible();
    }
    QString amount() { return h.find<QLineEdit>(QStringLiteral("amountFieldInput"))->text(); }
    QList<QVariantMap> bills()
    {
        return h.db().database().query(QStringLiteral("SELECT * FROM transactions ORDER BY rowid"));
    }

    FakeCompanionServer server;
    ScreenHarness h{HarnessOptions{ScreenHarness::kTablet}};
    QFuture<QVariant> result;
};

} // namespace

// Guessing the admin PIN: five wrong PINs in a row refuse every PIN, the right one too, for a
// minute on the program's clock, also in a dialog opened afresh; after the minute the right PIN
// saves the bill. The lock and its count are the device's, so leaving salesman mode waits too.
TEST_F(CheckoutFlowTest, FiveWrongAdminPinsLockPinEntryForAMinute)
{
    open();
    choose(QStringLiteral("Ravi Traders"));
    addGoods(QStringLiteral("2"));
    h.click(QStringLiteral("confirmBillButton"));
    h.click(QStringLiteral("discountPercentButton"));
    h.type(QStringLiteral("discountField"), QStringLiteral("15"));
    h.click(QStringLiteral("confirmPaymentButton"));
    ASSERT_NE(h.dialog<AdminApprovalDialog>(), nullptr);
    for (const char* wrong : {"1111", "2222", "3333", "4444"}) {
        h.type(QStringLiteral("adminPinField"), QLatin1String(wrong));
        h.click(QStringLiteral("verifyButton"));
        EXPECT_EQ(line("adminPinError"), "Invalid PIN!") << wrong;
    }
    h.type(QStringLiteral("adminPinField"), QStringLiteral("5555"));
    h.click(QStringLiteral("verifyButton"));
    EXPECT_EQ(line("adminPinError"), "Too many wrong PINs. Try again in 60 seconds.");
    EXPECT_EQ(h.snack(), "Too many wrong PINs. Try again in 60 seconds.");

    h.clock.at = h.clock.at.addSecs(45);
    h.type(QStringLiteral("adminPinField"), QStringLiteral("8251"));
    h.click(QStringLiteral("verifyButton"));
    EXPECT_EQ(line("adminPinError"), "Too many wrong PINs. Try again in 15 seconds.") << "the right PIN too";
    ASSERT_NE(h.dialog<AdminApprovalDialog>(), nullptr);
    h.click(QStringLiteral("cancelApprovalButton"));
    h.click(QStringLiteral("confirmPaymentButton"));
    h.type(QStringLiteral("adminPinField"), QStringLiteral("8251"));
    h.click(QStringLiteral("verifyButton"));
    EXPECT_EQ(line("adminPinError"), "Too many wrong PINs. Try again in 15 seconds.") << "a new dialog is no way round";
    EXPECT_TRUE(bills().isEmpty());
    EXPECT_TRUE(h.prefs.value("admin_pin_locked_at").isValid()) << "kept for the device, beyond the dialog";

    h.clock.at = h.clock.at.addSecs(15);
    h.type(QStringLiteral("adminPinField"), QStringLiteral("8251"));
    h.click(QStringLiteral("verifyButton"));
    ASSERT_NE(h.dialog<BillSavedDialog>(), nullptr);
    ASSERT_EQ(bills().size(), 1);
    EXPECT_DOUBLE_EQ(bills()[0].value("total_amount").toDouble(), 2006);
    EXPECT_FALSE(h.prefs.value("admin_pin_locked_at").isValid()) << "the right PIN starts the count afresh";
}

TEST_F(CheckoutFlowTest, ANewSaleWithADiscountAboveTenPercentFromStartToDone)
{
    open();
    choose(QStringLiteral("Ravi Traders"));
    addGoods(QStringLiteral("2"));
    h.click(QStringLiteral("confirmBillButton"));
    ASSERT_NE(h.dialog<PaymentDialog>(), nullptr);
    EXPECT_EQ(line("dialogTitle"), "Finalize Sale");
    EXPECT_EQ(line("grossLine"), "Gross Items Total: ₹2000.00");
    EXPECT_FALSE(shown("discountLine"));
    EXPECT_EQ(line("netLine"), "Net Payable: ₹2000.00");
    EXPECT_EQ(line("gstLine"), "Total GST: ₹360.00");
    EXPECT_EQ(line("gstSplitLine"), "CGST: ₹180.00 | SGST: ₹180.00");
    EXPECT_FALSE(shown("igstLine"));
    EXPECT_EQ(line("finalTotalLine"), "FINAL TOTAL: ₹2360.00");
    EXPECT_EQ(amount(), "2360");
    EXPECT_EQ(line("remainingLine"), "Remaining Balance: ₹0.00");
    EXPECT_FALSE(shown("approvalWarning"));
    EXPECT_TRUE(h.find<QCheckBox>("autoSendCheck")->isChecked());

    // 15 % typed one key at a time: the warning comes at 15, not at 1.
    h.click(QStringLiteral("discountPercentButton"));
    h.type(QStringLiteral("discountField"), QStringLiteral("1"));
    EXPECT_FALSE(shown("approvalWarning"));
    h.type(QStringLiteral("discountField"), QStringLiteral("15"));
    EXPECT_TRUE(shown("approvalWarning"));
    EXPECT_EQ(line("discountLine"), "Global Discount (%): 15.0%");
    EXPECT_EQ(line("netLine"), "Net Payable: ₹1700.00");
    EXPECT_EQ(line("finalTotalLine"), "FINAL TOTAL: ₹2006.00");
    EXPECT_EQ(amount(), "2006") << "the amount follows the total";

    h.click(QStringLiteral("confirmPaymentButton"));
    ASSERT_NE(h.dialog<AdminApprovalDialog>(), nullptr);
    h.type(QStringLiteral("adminPinField"), QStringLiteral("1234"));
    h.click(QStringLiteral("verifyButton"));
    EXPECT_EQ(h.snack(), "Invalid PIN!");
    EXPECT_EQ(line("adminPinError"), "Invalid PIN!");
    ASSERT_NE(h.dialog<AdminApprovalDialog>(), nullptr);
    h.click(QStringLiteral("cancelApprovalButton"));
    EXPECT_EQ(h.dialog<AdminApprovalDialog>(), nullptr);
    ASSERT_NE(h.dialog<PaymentDialog>(), nullptr) << "back to the payment dialog with its values";
    EXPECT_EQ(h.find<QLineEdit>("discountFieldInput")->text(), "15");
    EXPECT_TRUE(bills().isEmpty());

    h.click(QStringLiteral("confirmPaymentButton"));
    h.type(QStringLiteral("adminPinField"), QStringLiteral("8251"));
    h.key(QStringLiteral("adminPinField"), Qt::Key_Return);
    EXPECT_EQ(h.dialog<AdminApprovalDialog>(), nullptr);
    EXPECT_EQ(h.dialog<PaymentDialog>(), nullptr);
    ASSERT_NE(h.dialog<BillSavedDialog>(), nullptr);
    EXPECT_EQ(line("savedBillNumber"), "Bill No: SH/2526/1");

    ASSERT_EQ(bills().size(), 1);
    const QVariantMap bill = bills()[0];
    EXPECT_DOUBLE_EQ(bill.value("total_amount").toDouble(), 2006);
    EXPECT_DOUBLE_EQ(bill.value("discount_amount").toDouble(), 300);
    EXPECT_EQ(bill.value("discount_type"), "percentage");
    EXPECT_EQ(bill.value("payment_status"), "paid");

    // Sent by itself in the background, as "Invoice_<number>.pdf" with the party's number.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return server.requests.size() == 1; }));
    EXPECT_EQ(server.requests[0].path, "/api/notifications/send-bill");
    const QList<FakeCompanionServer::Part> parts = server.requests[0].parts();
    const auto part = [&](const QByteArray& name) {
        for (const auto& p : parts)
            if (p.name == name) return p;
        return FakeCompanionServer::Part{};
    };
    EXPECT_TRUE(part("pdf").body.startsWith("%PDF"));
    EXPECT_EQ(part("filename").body, "Invoice_SH/2526/1.pdf");
    EXPECT_EQ(part("phone").body, "919876500000");

    h.click(QStringLiteral("thermalPrintButton"));
    h.click(QStringLiteral("a4PrintButton"));
    ASSERT_EQ(h.printing.jobs.size(), 2);
    EXPECT_EQ(h.printing.jobs[0].jobName, "Thermal_SH-2526-1.pdf");
    EXPECT_EQ(h.printing.jobs[1].jobName, "Bill_SH-2526-1.pdf");
    EXPECT_TRUE(h.printing.jobs[1].pdf.startsWith("%PDF"));

    h.click(QStringLiteral("sendBillButton"));
    ASSERT_TRUE(TestEnv::waitUntil([&] { return h.snack() == "Bill sent successfully!"; }));
    EXPECT_EQ(server.requests.size(), 2);
    // A server that refuses the bill: the user reads what to do about it.
    server.answer = [](const FakeCompanionServer::Request&) { return FakeCompanionServer::Answer::json(503, "{}"); };
    h.click(QStringLiteral("sendBillButton"));
    const QString refused = "The companion app did not take the bill. Check on the WhatsApp Sync screen that WhatsApp "
                            "or e-mail is linked, then send it again.";
    ASSERT_TRUE(TestEnv::waitUntil([&] { return h.snack() == refused; })) << h.snack().toStdString();

    h.click(QStringLiteral("shareBillButton"));
    ASSERT_EQ(h.share.files.size(), 1);
    EXPECT_EQ(h.share.files[0].fileNames, QStringList{"Invoice_SH-2526-1.pdf"});

    // Esc does not leave; DONE closes the dialog and the checkout with true.
    QTest::keyClick(h.dialog<BillSavedDialog>(), Qt::Key_Escape);
    h.settle();
    ASSERT_NE(h.dialog<BillSavedDialog>(), nullptr);
    h.click(QStringLiteral("doneButton"));
    EXPECT_EQ(h.dialog<BillSavedDialog>(), nullptr);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return result.isFinished(); }));
    EXPECT_EQ(result.result(), QVariant(true));
    EXPECT_EQ(qobject_cast<CheckoutScreen*>(h.top()), nullptr);
}

// "Auto-Send Bill" is on by itself. With the companion server down the bill is saved all the same
// and the success dialog says that it was not sent, and why, in the user's words and language
// (the exchange's own text goes to the log only). An answer that comes only after the dialog and
// the checkout have closed is said on the page the user has gone back to.
TEST_F(CheckoutFlowTest, AnAutomaticSendThatFailsIsSaidAndTheBillStaysSaved)
{
    LogCapture log;
    const auto sell = [&] {
        open();
        choose(QStringLiteral("Ravi Traders"));
        addGoods(QStringLiteral("1"));
        h.click(QStringLiteral("confirmBillButton"));
        ASSERT_TRUE(h.find<QCheckBox>("autoSendCheck")->isChecked());
        h.click(QStringLiteral("confirmPaymentButton"));
        ASSERT_NE(h.dialog<BillSavedDialog>(), nullptr) << h.snack().toStdString();
    };
    server.stop();
    sell();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return shown("autoSendFailure"); }));
    EXPECT_EQ(line("autoSendFailure"),
        "Bill saved, not sent: The companion server cannot be reached. Check that it is running and that this device "
        "is online, then try again.");
    EXPECT_TRUE(log.hasStarting("Headless delivery background error: SocketException: ")) << "the technical text is logged";
    ASSERT_EQ(bills().size(), 1);
    EXPECT_EQ(bills()[0].value("payment_status"), "paid");
    h.click(QStringLiteral("doneButton"));
    ASSERT_TRUE(TestEnv::waitUntil([&] { return result.isFinished(); }));

    FakeCompanionServer refusing;
    refusing.answer = [](const FakeCompanionServer::Request&) {
        return FakeCompanionServer::Answer::json(503, "{}").heldBack();
    };
    h.settings.companionBaseUrl = refusing.baseUrl().toString();
    sell();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return refusing.heldCount() == 1; }));
    EXPECT_FALSE(shown("autoSendFailure")) << "nothing is said before the answer";
    h.click(QStringLiteral("doneButton"));
    ASSERT_TRUE(TestEnv::waitUntil([&] { return result.isFinished(); }));
    EXPECT_EQ(qobject_cast<CheckoutScreen*>(h.top()), nullptr);
    refusing.releaseHeld();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !h.snack().isEmpty(); }));
    EXPECT_EQ(h.snack(), "Bill saved, not sent: The companion app did not take the bill. Check on the WhatsApp Sync "
                         "screen that WhatsApp or e-mail is linked, then send it again.");
    EXPECT_TRUE(log.has("Headless delivery background error: the companion server answered with status 503"));
    EXPECT_EQ(bills().size(), 2);

    // In the language the user chose.
    h.setLanguage(QStringLiteral("hi"));
    h.settings.companionBaseUrl = server.baseUrl().toString();
    open();
    choose(QStringLiteral("Ravi Traders"));
    addGoods(QStringLiteral("1"));
    h.type(QStringLiteral("billNumberField"), QStringLiteral("HI-1"));
    h.click(QStringLiteral("confirmBillButton"));
    h.click(QStringLiteral("confirmPaymentButton"));
    ASSERT_NE(h.dialog<BillSavedDialog>(), nullptr) << h.snack().toStdString();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return shown("autoSendFailure"); }));
    EXPECT_EQ(line("autoSendFailure"),
        QStringLiteral("बिल सेव हो गया, भेजा नहीं गया: सहायक सर्वर तक नहीं पहुँचा जा सका। जाँचें कि वह चल रहा है और यह "
                       "डिवाइस ऑनलाइन है, फिर से कोशिश करें।"));
}

// Each action of the success dialog builds its document beside the event loop: while every worker
// is held, nothing has reached the printer, the share sheet or the server, the dialog shows it is
// preparing and its actions wait; once a worker is free the document is handed over.
TEST_F(CheckoutFlowTest, TheSavedBillsDocumentsAreBuiltBesideTheEventLoopWhileTheDialogShowsIt)
{
    open();
    choose(QStringLiteral("Ravi Traders"));
    addGoods(QStringLiteral("1"));
    h.click(QStringLiteral("confirmBillButton"));
    h.find<QCheckBox>("autoSendCheck")->setChecked(false);
    h.click(QStringLiteral("confirmPaymentButton"));
    ASSERT_NE(h.dialog<BillSavedDialog>(), nullptr);
    auto* preparing = h.find<QWidget>("preparingDocument");
    ASSERT_NE(preparing, nullptr);
    EXPECT_FALSE(preparing->isVisible());
    const auto handedOver = [&] { return h.printing.jobs.size() + h.share.files.size() + server.requests.size(); };
    for (const char* action : {"thermalPrintButton", "a4PrintButton", "shareBillButton", "sendBillButton"}) {
        SCOPED_TRACE(action);
        const qsizetype before = handedOver();
        {
            HeldWorkers workers;
            // Not waiting for rest: the held workers keep the application busy on purpose.
            QTest::mouseClick(h.find<QPushButton>(action), Qt::LeftButton);
            ASSERT_TRUE(TestEnv::runQueued());
            EXPECT_EQ(handedOver(), before) << "the document was built on the event loop";
            EXPECT_TRUE(preparing->isVisible());
            EXPECT_FALSE(h.find<QPushButton>(action)->isEnabled());
        }
        ASSERT_TRUE(TestEnv::waitUntil([&] { return handedOver() == before + 1; }));
        h.settle();
        EXPECT_FALSE(preparing->isVisible());
        EXPECT_TRUE(h.find<QPushButton>(action)->isEnabled());
    }
    EXPECT_TRUE(h.printing.jobs.at(1).pdf.startsWith("%PDF"));
}

// "Print to File" offers the job's name as the file's name: a bill number or party name with a slash
// or a colon must not turn it into a folder that does not exist. The checkout, the history and the
// party statement each hand the printer a name of the same shape as the shared file's.
TEST_F(CheckoutFlowTest, EveryPrintedDocumentsNameIsAFileNameFromCheckoutHistoryAndStatement)
{
    QVariantMap odd = Records::party(QStringLiteral("odd"), QStringLiteral("A/B: Traders"));
    odd.insert(QStringLiteral("state"), QStringLiteral("Karnataka"));
    h.db().insertParty(odd);
    open();
    choose(QStringLiteral("A/B: Traders"));
    addGoods(QStringLiteral("1"));
    h.click(QStringLiteral("confirmBillButton"));
    h.click(QStringLiteral("confirmPaymentButton"));
    ASSERT_NE(h.dialog<BillSavedDialog>(), nullptr);
    h.click(QStringLiteral("a4PrintButton"));
    h.click(QStringLiteral("shareBillButton"));
    h.click(QStringLiteral("doneButton"));
    ASSERT_TRUE(TestEnv::waitUntil([&] { return result.isFinished(); }));

    h.navigator().pushNamed(QStringLiteral("TransactionsListScreen"), {});
    auto* history = qobject_cast<TransactionsListScreen*>(h.top());
    ASSERT_NE(history, nullptr);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !history->controller().isLoading(); }));
    h.settle();
    QMenu* menu = history->openMenu(0);
    ASSERT_NE(menu, nullptr);
    menu->findChild<QAction*>(QStringLiteral("menuPrintThermal"))->trigger();
    menu->close();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return h.printing.jobs.size() == 2; }));

    const QVariantMap party = *h.db().database().queryFirst(QStringLiteral("SELECT * FROM parties WHERE id = 'odd'"));
    h.navigator().pushNamed(QStringLiteral("PartyLedgerScreen"), {{QStringLiteral("party"), party}});
    h.settle();
    QAction* pdf = h.find<QToolButton>(QStringLiteral("exportLedgerButton"))->menu()->findChild<QAction*>("exportPdf");
    ASSERT_NE(pdf, nullptr);
    pdf->trigger();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return h.printing.jobs.size() == 3; }));

    ASSERT_EQ(h.share.files.size(), 1);
    EXPECT_EQ(h.share.files[0].fileNames, QStringList{"Invoice_SH-2526-1.pdf"});
    QStringList names;
    for (const FakePrinting::Job& job : h.printing.jobs) names << job.jobName;
    EXPECT_EQ(names, (QStringList{"Bill_SH-2526-1.pdf", "Thermal_SH-2526-1.pdf", "A-B- Traders_Ledger.pdf"}));
}

// A purchase on credit is due when its supplier's credit days say, as a sale is: chosen from the list,
// changed on an edit, or added through the quick form. Otherwise the due reminders show it overdue
// the moment it is booked.
TEST_F(CheckoutFlowTest, ACreditPurchaseFallsDueByItsSuppliersCreditDaysUntilTheRemindersSayOtherwise)
{
    for (const auto& [id, name, days] : {std::tuple{"kaveri", "Kaveri Mills", 30}, {"nandi", "Nandi Agro", 10}}) {
        QVariantMap supplier = Records::party(QLatin1String(id), QLatin1String(name), PartyType::supplier);
        supplier.insert(QStringLiteral("credit_days"), days);
        h.db().insertParty(supplier);
    }
    const auto onCredit = [&](const QString& number) {
        h.type(QStringLiteral("billNumberField"), number);
        h.type(QStringLiteral("itemSearchField"), QStringLiteral("goo"));
        auto* found = h.find<QListView>(QStringLiteral("searchResultsList"));
        QTest::mouseClick(found->viewport(), Qt::LeftButton, {}, found->visualRect(found->model()->index(0, 0)).center());
        h.settle();
        h.type(QStringLiteral("quantityField"), QStringLiteral("1"));
        h.type(QStringLiteral("rateField"), QStringLiteral("1000"));
        h.click(QStringLiteral("addToCartButton"));
        h.click(QStringLiteral("confirmBillButton"));
        h.type(QStringLiteral("amountField"), QStringLiteral("100"));
        EXPECT_EQ(line("remainingLine"), "Remaining Balance: ₹1080.00");
        h.click(QStringLiteral("confirmPaymentButton"));
        ASSERT_NE(h.dialog<BillSavedDialog>(), nullptr);
        h.click(QStringLiteral("doneButton"));
        ASSERT_TRUE(TestEnv::waitUntil([&] { return result.isFinished(); }));
    };
    const auto due = [&](const QString& number) {
        const auto row = h.db().database().queryFirst(
            QStringLiteral("SELECT due_date, payment_status FROM transactions WHERE bill_number = ?"), {number});
        if (!row) return QStringLiteral("no bill");
        const QString date = row->value(QStringLiteral("due_date")).toString().left(10);
        return date.isEmpty() ? QStringLiteral("none, ") + row->value(QStringLiteral("payment_status")).toString() : date;
    };
    CheckoutArgs purchase;
    purchase.isPurchase = true;

    open(purchase);
    choose(QStringLiteral("Nandi Agro"));
    choose(QStringLiteral("Kaveri Mills"));
    onCredit(QStringLiteral("KM-77"));
    EXPECT_EQ(due("KM-77"), "2026-04-14") << "30 days after 15 Mar";

    open(purchase);
    ASSERT_NO_FATAL_FAILURE(ScreenSteps::quickAddParty(h, QStringLiteral("Zeta Wholesale"), QStringLiteral("15")));
    onCredit(QStringLiteral("ZW-1"));
    EXPECT_EQ(due("ZW-1"), "2026-03-30");

    // An edit keeps the stored due date though the supplier's terms changed since; a new supplier
    // brings its own.
    h.db().database().execute(QStringLiteral("UPDATE parties SET credit_days = 45 WHERE id = 'kaveri'"));
    CheckoutArgs edit;
    edit.isPurchase = true;
    edit.transactionId = h.db().database()
                             .queryFirst(QStringLiteral("SELECT id FROM transactions WHERE bill_number = 'KM-77'"))
                             ->value(QStringLiteral("id"))
                             .toString();
    open(edit);
    h.click(QStringLiteral("confirmBillButton"));
    h.click(QStringLiteral("confirmPaymentButton"));
    ASSERT_NE(h.dialog<BillSavedDialog>(), nullptr);
    h.click(QStringLiteral("doneButton"));
    EXPECT_EQ(due("KM-77"), "2026-04-14");
    // A stored due date that the supplier's terms give was computed, not picked: it follows a new
    // supplier. (One that the terms no longer give counts as picked by hand and stays.)
    h.db().database().execute(QStringLiteral("UPDATE parties SET credit_days = 30 WHERE id = 'kaveri'"));
    open(edit);
    choose(QStringLiteral("Nandi Agro"));
    h.click(QStringLiteral("confirmBillButton"));
    h.click(QStringLiteral("confirmPaymentButton"));
    ASSERT_NE(h.dialog<BillSavedDialog>(), nullptr);
    h.click(QStringLiteral("doneButton"));
    EXPECT_EQ(due("KM-77"), "2026-03-25");

    h.navigator().pushNamed(QStringLiteral("DueRemindersScreen"), {});
    auto* reminders = qobject_cast<DueRemindersScreen*>(h.top());
    ASSERT_NE(reminders, nullptr);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return reminders->list()->model()->rowCount() == 2; }));
    for (const DueReminder& row : reminders->controller().rows())
        EXPECT_FALSE(reminders->controller().isOverdue(row)) << reminders->controller().dueLine(row).toStdString();
    EXPECT_EQ(reminders->controller().dueLine(reminders->controller().rows().at(0)), "Due: 25 Mar 2026");
}

// The quick form asks no state: a customer added with a GSTIN is where the GSTIN says, so a bill to a
// Maharashtra GSTIN from this Karnataka shop is an inter-state one. A GSTIN of the shop's own state
// keeps CGST and SGST.
TEST_F(CheckoutFlowTest, AQuickAddedCustomerIsInTheStateOfItsGstinAndBilledAccordingly)
{
    const struct {
        const char* name;
        const char* gstin;
        const char* state;
        bool interState;
    } cases[] = {{"Pune Traders", "27AAACR4837R1ZP", "Maharashtra", true},
                 {"Mysuru Mart", "29AAACR4837R1ZL", "Karnataka", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        h.click(QStringLiteral("addPartyButton"));
        h.type(QStringLiteral("partyNameField"), QLatin1String(c.name));
        h.type(QStringLiteral("gstinField"), QLatin1String(c.gstin));
        h.click(QStringLiteral("savePartyButton"));
        ASSERT_TRUE(TestEnv::waitUntil([&] {
            auto* screen = qobject_cast<CheckoutScreen*>(h.top());
            return screen && screen->controller().selectedParty() && screen->controller().selectedParty()->name == c.name;
        }));
        h.settle();
        addGoods(QStringLiteral("1"));
        h.click(QStringLiteral("confirmBillButton"));
        EXPECT_EQ(shown("igstLine"), c.interState);
        EXPECT_EQ(shown("gstSplitLine"), !c.interState);
        h.click(QStringLiteral("confirmPaymentButton"));
        ASSERT_NE(h.dialog<BillSavedDialog>(), nullptr);
        h.click(QStringLiteral("doneButton"));

        const QVariantMap party = *h.db().database().queryFirst(
            QStringLiteral("SELECT * FROM parties WHERE name = ?"), {QLatin1String(c.name)});
        EXPECT_EQ(party.value(QStringLiteral("state")).toString(), c.state);
        const QVariantMap bill = *h.db().database().queryFirst(
            QStringLiteral("SELECT * FROM transactions WHERE party_id = ?"), {party.value(QStringLiteral("id"))});
        EXPECT_DOUBLE_EQ(bill.value(QStringLiteral("igst")).toDouble(), c.interState ? 180 : 0);
        EXPECT_DOUBLE_EQ(bill.value(QStringLiteral("cgst")).toDouble(), c.interState ? 0 : 90);
    }
}

TEST_F(CheckoutFlowTest, AServerThatDoesNotAnswerNeverHoldsTheCheckout)
{
    server.answer = [](const FakeCompanionServer::Request&) { return FakeCompanionServer::Answer::hang(); };
    open();
    choose(QStringLiteral("Ravi Traders"));
    addGoods(QStringLiteral("1"));
    h.click(QStringLiteral("confirmBillButton"));
    h.click(QStringLiteral("confirmPaymentButton"));
    ASSERT_NE(h.dialog<BillSavedDialog>(), nullptr) << "saved and shown while the delivery waits";
    ASSERT_TRUE(TestEnv::waitUntil([&] { return server.requests.size() == 1; }));
    h.click(QStringLiteral("doneButton"));
    ASSERT_TRUE(TestEnv::waitUntil([&] { return result.isFinished(); }));
    EXPECT_EQ(result.result(), QVariant(true));
    EXPECT_EQ(bills().size(), 1);
    LogCapture log;
    server.stop(); // the delivery still waiting is answered by a closed connection, after the screen
    ASSERT_TRUE(TestEnv::waitUntil([&] { return log.hasStarting("❌ Error in HeadlessNotificationService: "); }));
    h.settle();
}

TEST_F(CheckoutFlowTest, ThePaymentDialogsOtherCurrencyAndOtherState)
{
    open();
    choose(QStringLiteral("Mumbai Mart"));
    addGoods(QStringLiteral("1"));
    h.click(QStringLiteral("confirmBillButton"));
    EXPECT_EQ(line("igstLine"), "IGST: ₹180.00");
    EXPECT_FALSE(shown("gstSplitLine"));
    EXPECT_FALSE(shown("exchangeRateField"));
    auto* currency = h.find<QComboBox>("currencyCombo");
    currency->setCurrentText(QStringLiteral("USD"));
    h.settle();
    ASSERT_TRUE(shown("exchangeRateField"));
    h.type(QStringLiteral("exchangeRateField"), QStringLiteral("83"));
    EXPECT_EQ(line("foreignLine"), "Foreign Total: $ 14.22");
    EXPECT_EQ(line("foreignFinalLine"), "Foreign Total: $ 14.22");
    h.type(QStringLiteral("exchangeRateField"), QStringLiteral("0"));
    EXPECT_EQ(line("foreignLine"), "Foreign Total: $ 1180.00") << "a rate of 0 converts nothing";
    h.click(QStringLiteral("discountFlatButton")); // the chosen kind again: the amount untouched follows the total
    EXPECT_TRUE(h.find<QPushButton>("discountFlatButton")->isChecked());
    h.type(QStringLiteral("discountField"), QStringLiteral("2000"));
    EXPECT_EQ(line("finalTotalLine"), "FINAL TOTAL: ₹0.00");
    EXPECT_EQ(amount(), "0");
    h.type(QStringLiteral("discountField"), QStringLiteral("0"));
    EXPECT_EQ(amount(), "1180");
    h.type(QStringLiteral("amountField"), QStringLiteral("500"));
    EXPECT_EQ(line("remainingLine"), "Remaining Balance: ₹680.00");
    h.find<QCheckBox>("autoSendCheck")->setChecked(false);
    h.click(QStringLiteral("cancelButton"));

    // Opened again: the discount starts afresh; currency and auto-send stay as chosen.
    h.click(QStringLiteral("confirmBillButton"));
    EXPECT_EQ(h.find<QLineEdit>("discountFieldInput")->text(), "0");
    EXPECT_EQ(h.find<QComboBox>("currencyCombo")->currentText(), "USD");
    EXPECT_FALSE(h.find<QCheckBox>("autoSendCheck")->isChecked());
    h.find<QComboBox>("currencyCombo")->setCurrentText(QStringLiteral("INR"));
    h.settle();
    EXPECT_FALSE(shown("exchangeRateField"));
    EXPECT_EQ(h.find<QLineEdit>("exchangeRateFieldInput")->text(), "1.0");
}

TEST_F(CheckoutFlowTest, ATakenNumberIsSaidAndAFailedSaveExplainsItselfAndKeepsTheForm)
{
    h.db().saveTransaction(Records::bill("old", "ravi", "SH/2526/1", h.clock.now().addDays(-1)).toMap(), {});
    CheckoutScreen* screen = open();
    EXPECT_EQ(h.find<QLineEdit>("billNumberFieldInput")->text(), "SH/2526/2");
    h.type(QStringLiteral("billNumberField"), QStringLiteral("SH/2526/1"));
    addGoods(QStringLiteral("1"));
    h.click(QStringLiteral("confirmBillButton"));
    h.click(QStringLiteral("confirmPaymentButton"));
    EXPECT_EQ(h.snack(), "This Bill Number already exists!");
    EXPECT_EQ(h.dialog<BillSavedDialog>(), nullptr);
    EXPECT_EQ(bills().size(), 1);

    h.type(QStringLiteral("billNumberField"), QStringLiteral("SH/2526/2"));
    h.db().database().execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
    h.db().database().execute(QStringLiteral("UPDATE parties SET business_id = 'elsewhere'"));
    h.click(QStringLiteral("confirmBillButton"));
    h.click(QStringLiteral("confirmPaymentButton"));
    ASSERT_NE(h.dialog<SaveFailedDialog>(), nullptr);
    EXPECT_EQ(line("saveFailedMessage"),
        "Error: The bill's party was not found in the active business.\n\n"
        "Please ensure your business profile is set up correctly.");
    h.click(QStringLiteral("saveFailedDoneButton"));
    EXPECT_EQ(h.dialog<SaveFailedDialog>(), nullptr);
    EXPECT_EQ(h.top(), screen);
    EXPECT_EQ(screen->controller().cart().size(), 1);
    EXPECT_EQ(h.find<QLineEdit>("billNumberFieldInput")->text(), "SH/2526/2");
    EXPECT_EQ(bills().size(), 1);
}

TEST_F(CheckoutFlowTest, AnEditAndAReturnShowWhatWasPaidInsteadOfTakingAPayment)
{
    h.db().saveTransaction(Records::bill("sale", "ravi", "SH/2526/5", h.clock.now(), 1180, 780).toMap(),
        {Records::line("l1", "sale", "goods", 1, 1000)}, Records::payment("pay", "ravi", 400, h.clock.now()));
    CheckoutArgs edit;
    edit.transactionId = QStringLiteral("sale");
    open(edit);
    EXPECT_EQ(line("appBarTitle"), "Edit Sale Bill");
    h.click(QStringLiteral("confirmBillButton"));
    EXPECT_EQ(h.find(QStringLiteral("amountField")), nullptr);
    EXPECT_EQ(h.find(QStringLiteral("paymentModeCombo")), nullptr);
    EXPECT_EQ(line("alreadyPaidLine"), "Already Paid: ₹400.00");
    EXPECT_EQ(line("paidRemainingLine"), "Remaining: ₹780.00");
    h.click(QStringLiteral("confirmPaymentButton"));
    ASSERT_NE(h.dialog<BillSavedDialog>(), nullptr);
    h.click(QStringLiteral("doneButton"));

    CheckoutArgs back;
    back.transactionId = QStringLiteral("sale");
    back.transactionType = TransactionType::saleReturn;
    open(back);
    EXPECT_EQ(line("referenceLabel"), "Reference: Linked to Bill #SH/2526/5");
    h.click(QStringLiteral("confirmBillButton"));
    EXPECT_EQ(line("alreadyPaidLine"), "Already Paid: ₹400.00");
    EXPECT_EQ(line("paidRemainingLine"), "Remaining: ₹0.00");
    h.click(QStringLiteral("confirmPaymentButton"));
    EXPECT_EQ(h.snack(), "Please enter a Bill Number");
}

// The owner's credit sale: 0 received typed into the prefilled total (the click into the field
// selects it, so the key replaces it), then the discount changed, its kind too: the typed amount
// stays and the bill is stored as owed. A field left untouched follows the figures.
TEST_F(CheckoutFlowTest, AnAmountReceivedTypedByTheUserIsNeverReplacedByTheFigures)
{
    open();
    choose(QStringLiteral("Ravi Traders"));
    addGoods(QStringLiteral("2"));
    h.click(QStringLiteral("confirmBillButton"));
    ASSERT_NE(h.dialog<PaymentDialog>(), nullptr);
    EXPECT_EQ(amount(), "2360");
    h.type(QStringLiteral("discountField"), QStringLiteral("60"));
    EXPECT_EQ(amount(), "2289.20") << "untouched, it follows the total";

    auto* received = h.find<QLineEdit>(QStringLiteral("amountFieldInput"));
    PointerInput::clickInto(h, received);
    QTest::keyClick(received, Qt::Key_0);
    h.settle();
    EXPECT_EQ(amount(), "0") << "the click selected the prefilled amount and the key replaced it";
    h.type(QStringLiteral("discountField"), QStringLiteral("100"));
    h.click(QStringLiteral("discountPercentButton"));
    h.type(QStringLiteral("discountField"), QStringLiteral("5"));
    EXPECT_EQ(amount(), "0");
    EXPECT_EQ(line("finalTotalLine"), "FINAL TOTAL: ₹2242.00");
    EXPECT_EQ(line("remainingLine"), "Remaining Balance: ₹2242.00");

    h.click(QStringLiteral("confirmPaymentButton"));
    ASSERT_NE(h.dialog<BillSavedDialog>(), nullptr);
    const QList<QVariantMap> stored = bills();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_DOUBLE_EQ(stored[0].value("total_amount").toDouble(), 2242);
    EXPECT_DOUBLE_EQ(stored[0].value("pending_amount").toDouble(), 2242);
    EXPECT_EQ(stored[0].value("payment_status").toString(), "pending");
    EXPECT_TRUE(h.db().database().query(QStringLiteral("SELECT * FROM payments")).isEmpty()) << "no cash recorded";
}

// Figures that are not numbers ("5OOO" with letter O) are refused at their field, the dialog stays
// open with what was typed, and nothing is stored until they are put right.
TEST_F(CheckoutFlowTest, APaymentFigureThatIsNotANumberIsRefusedAtItsFieldAndNothingIsSaved)
{
    QVariantMap kaveri = Records::party(QStringLiteral("kaveri"), QStringLiteral("Kaveri Mills"), PartyType::supplier);
    h.db().insertParty(kaveri);
    CheckoutArgs purchase;
    purchase.isPurchase = true;
    open(purchase);
    choose(QStringLiteral("Kaveri Mills"));
    h.type(QStringLiteral("billNumberField"), QStringLiteral("KM-7"));
    addGoods(QStringLiteral("1"));
    h.click(QStringLiteral("confirmBillButton"));
    ASSERT_NE(h.dialog<PaymentDialog>(), nullptr);

    struct Case {
        const char* field;
        const char* text;
    };
    for (const Case& c : {Case{"amountField", "5OOO"}, Case{"discountField", "1O"}, Case{"amountField", "12abc"}}) {
        SCOPED_TRACE(c.text);
        h.type(QLatin1String(c.field), QLatin1String(c.text));
        h.click(QStringLiteral("confirmPaymentButton"));
        ASSERT_NE(h.dialog<PaymentDialog>(), nullptr) << "the dialog stays";
        EXPECT_EQ(h.find<FormField>(QLatin1String(c.field))->error(), "Enter a valid number");
        EXPECT_EQ(h.find<QLineEdit>(QLatin1String(c.field) + QStringLiteral("Input"))->text(), QLatin1String(c.text));
        EXPECT_TRUE(bills().isEmpty());
        h.type(QLatin1String(c.field), QStringLiteral("0"));
    }
    h.type(QStringLiteral("amountField"), QStringLiteral("5000"));
    h.click(QStringLiteral("confirmPaymentButton"));
    ASSERT_NE(h.dialog<BillSavedDialog>(), nullptr);
    ASSERT_EQ(bills().size(), 1);
    EXPECT_EQ(bills()[0].value("payment_status").toString(), "paid");
}

// Every way out of a bill with lines not saved asks first; declining keeps the party and the
// lines, and nothing is written either way. A bill without lines is left without a question.
TEST_F(CheckoutFlowTest, LeavingABillWithUnsavedLinesAsksFirstAndDecliningKeepsEverything)
{
    auto* checkout = open();
    ASSERT_NE(checkout, nullptr);
    choose(QStringLiteral("Ravi Traders"));
    addGoods(QStringLiteral("2"));
    ASSERT_EQ(checkout->controller().cart().size(), 1);

    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"back arrow", [&] { h.click(QStringLiteral("backButton")); }},
        {"Escape", [&] { h.key(QStringLiteral("itemSearchField"), Qt::Key_Escape); }},
        {"Alt+Left", [&] { h.key(QStringLiteral("itemSearchField"), Qt::Key_Left, Qt::AltModifier); }},
        {"window close", [&] {
             h.window().close();
             h.settle();
         }},
    };
    for (const auto& [name, leave] : ways) {
        SCOPED_TRACE(name);
        leave();
        auto* asked = h.dialog<ConfirmDialog>();
        ASSERT_NE(asked, nullptr) << "the user is asked first";
        EXPECT_EQ(asked->windowTitle(), "Leave this bill?");
        EXPECT_TRUE(asked->cancelButton()->hasFocus()) << "Enter keeps the bill";
        asked->cancelButton()->click();
        h.settle();
        EXPECT_EQ(h.top(), checkout);
        EXPECT_TRUE(h.window().isVisible());
        ASSERT_EQ(checkout->controller().cart().size(), 1);
        EXPECT_EQ(checkout->controller().cart()[0].quantity, 2);
        EXPECT_EQ(checkout->controller().selectedParty()->name, "Ravi Traders");
        EXPECT_FALSE(result.isFinished());
    }

    h.click(QStringLiteral("backButton"));
    ASSERT_NE(h.dialog<ConfirmDialog>(), nullptr);
    h.dialog<ConfirmDialog>()->confirmButton()->click();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return result.isFinished(); }));
    EXPECT_FALSE(result.result().isValid()) << "left without a bill";
    EXPECT_TRUE(bills().isEmpty());

    // Emptied again, a cart holds nothing to lose.
    checkout = open();
    choose(QStringLiteral("Ravi Traders"));
    addGoods(QStringLiteral("1"));
    checkout->controller().removeLine(0);
    h.key(QStringLiteral("itemSearchField"), Qt::Key_Escape);
    EXPECT_EQ(h.dialog<ConfirmDialog>(), nullptr);
    EXPECT_TRUE(TestEnv::waitUntil([&] { return result.isFinished(); }));
}

// The window's close, agreed to, closes the window; the lines were the user's to throw away.
TEST_F(CheckoutFlowTest, ClosingTheWindowOverUnsavedLinesClosesItOnceTheUserAgrees)
{
    open();
    choose(QStringLiteral("Ravi Traders"));
    addGoods(QStringLiteral("1"));
    EXPECT_FALSE(h.window().close()) << "the close waits for the answer";
    ASSERT_NE(h.dialog<ConfirmDialog>(), nullptr);
    h.dialog<ConfirmDialog>()->confirmButton()->click();
    EXPECT_TRUE(TestEnv::waitUntil([&] { return !h.window().isVisible(); }));
    EXPECT_TRUE(bills().isEmpty());
}

// Closing the payment dialog to add one more item keeps what the user set there: the discount and
// its kind, the payment mode and a typed amount; an amount not typed follows the new total. The
// saved bill carries them.
TEST_F(CheckoutFlowTest, ThePaymentDialogKeepsWhatTheUserSetUntilTheBillIsSaved)
{
    open();
    choose(QStringLiteral("Ravi Traders"));
    addGoods(QStringLiteral("2"));
    h.click(QStringLiteral("confirmBillButton"));
    h.click(QStringLiteral("discountPercentButton"));
    h.type(QStringLiteral("discountField"), QStringLiteral("10"));
    auto* mode = h.find<QComboBox>(QStringLiteral("paymentModeCombo"));
    mode->setCurrentText(QStringLiteral("Online/UPI"));
    h.click(QStringLiteral("cancelButton"));
    ASSERT_EQ(h.dialog<PaymentDialog>(), nullptr);

    addGoods(QStringLiteral("1"));
    h.click(QStringLiteral("confirmBillButton"));
    ASSERT_NE(h.dialog<PaymentDialog>(), nullptr);
    EXPECT_EQ(h.find<QLineEdit>(QStringLiteral("discountFieldInput"))->text(), "10");
    EXPECT_TRUE(h.find<QPushButton>(QStringLiteral("discountPercentButton"))->isChecked());
    EXPECT_EQ(h.find<QComboBox>(QStringLiteral("paymentModeCombo"))->currentText(), "Online/UPI");
    EXPECT_EQ(amount(), BillMoney::asTyped(3186)) << "not typed: the new total, 3000 less 10 % with 18 % GST";

    h.type(QStringLiteral("amountField"), QStringLiteral("1000"));
    QTest::keyClick(h.dialog<PaymentDialog>(), Qt::Key_Escape);
    h.settle();
    ASSERT_EQ(h.dialog<PaymentDialog>(), nullptr);
    addGoods(QStringLiteral("1"));
    h.click(QStringLiteral("confirmBillButton"));
    EXPECT_EQ(amount(), "1000") << "a typed amount stays";
    EXPECT_EQ(h.find<QLineEdit>(QStringLiteral("discountFieldInput"))->text(), "10");

    h.click(QStringLiteral("confirmPaymentButton"));
    ASSERT_NE(h.dialog<BillSavedDialog>(), nullptr);
    ASSERT_EQ(bills().size(), 1);
    EXPECT_EQ(bills()[0].value("discount_type").toString(), "percentage");
    EXPECT_DOUBLE_EQ(bills()[0].value("discount_value").toDouble(), 10);
    EXPECT_DOUBLE_EQ(bills()[0].value("total_amount").toDouble(), 4248);
    const QList<QVariantMap> paid = h.db().database().query(QStringLiteral("SELECT * FROM payments"));
    ASSERT_EQ(paid.size(), 1);
    EXPECT_DOUBLE_EQ(paid[0].value("amount").toDouble(), 1000);
    EXPECT_EQ(paid[0].value("payment_mode").toString(), "Online/UPI");
}

// An amount written with its thousands grouped is the amount: the live remaining balance follows
// "5,000" as it is typed (it read 0 before), a grouping out of place is refused at the field, and
// the bill stores what the dialog showed.
TEST_F(CheckoutFlowTest, GroupedAmountsInThePaymentDialogAreReadAsWritten)
{
    open();
    choose(QStringLiteral("Ravi Traders"));
    addGoods(QStringLiteral("10"));
    h.click(QStringLiteral("confirmBillButton"));
    ASSERT_NE(h.dialog<PaymentDialog>(), nullptr);
    EXPECT_EQ(line("finalTotalLine"), "FINAL TOTAL: ₹11800.00");
    h.type(QStringLiteral("amountField"), QStringLiteral("5,000"));
    EXPECT_EQ(line("remainingLine"), "Remaining Balance: ₹6800.00");
    h.type(QStringLiteral("amountField"), QStringLiteral("1,2,3"));
    h.click(QStringLiteral("confirmPaymentButton"));
    EXPECT_EQ(h.find<FormField>(QStringLiteral("amountField"))->error(), "Enter a valid number");
    ASSERT_NE(h.dialog<PaymentDialog>(), nullptr) << "refused at the field";
    EXPECT_TRUE(bills().isEmpty());
    h.type(QStringLiteral("amountField"), QStringLiteral("5,000"));
    h.click(QStringLiteral("confirmPaymentButton"));
    ASSERT_NE(h.dialog<BillSavedDialog>(), nullptr);
    ASSERT_EQ(bills().size(), 1);
    EXPECT_DOUBLE_EQ(bills()[0].value("pending_amount").toDouble(), 6800);
    const QList<QVariantMap> payments = h.db().database().query(QStringLiteral("SELECT amount FROM payments"));
    ASSERT_EQ(payments.size(), 1);
    EXPECT_DOUBLE_EQ(payments[0].value("amount").toDouble(), 5000);
}

// A figure too large to hold to the paisa is refused with the payment dialog still open, at the
// figure, with the refusal beside it and what was typed kept; once it is corrected the bill saves.
TEST_F(CheckoutFlowTest, AFigureTooLargeToHoldLeavesThePaymentDialogOpenAtIt)
{
    const QString tooLarge = QStringLiteral(" is too large to work out to the paisa.");
    // The widget the dialog's focus is on (whether or not the dialog is the active window).
    const auto focusIn = [&](const char* field) {
        QWidget* focus = h.dialog<PaymentDialog>() ? h.dialog<PaymentDialog>()->focusWidget() : nullptr;
        QWidget* at = h.find<QWidget>(QLatin1String(field));
        return focus && at && (focus == at || at->isAncestorOf(focus));
    };

    // The amount received.
    open();
    choose(QStringLiteral("Ravi Traders"));
    addGoods(QStringLiteral("2"));
    h.click(QStringLiteral("confirmBillButton"));
    h.type(QStringLiteral("amountField"), QStringLiteral("99999999999999")); // 14 digits: beyond the paise a figure holds
    h.click(QStringLiteral("confirmPaymentButton"));
    ASSERT_NE(h.dialog<PaymentDialog>(), nullptr) << "the dialog stays open";
    EXPECT_EQ(h.find<FormField>("amountField")->error(), "Amount Received Now (₹)" + tooLarge);
    EXPECT_TRUE(focusIn("amountField"));
    EXPECT_EQ(amount(), "99999999999999") << "as typed";
    EXPECT_TRUE(bills().isEmpty());
    h.type(QStringLiteral("amountField"), QStringLiteral("2360"));
    h.click(QStringLiteral("confirmPaymentButton"));
    EXPECT_EQ(h.dialog<PaymentDialog>(), nullptr);
    ASSERT_EQ(bills().size(), 1);
    EXPECT_DOUBLE_EQ(bills().at(0).value("total_amount").toDouble(), 2360) << "2 × (1,000 + 18 %)";
    EXPECT_DOUBLE_EQ(bills().at(0).value("pending_amount").toDouble(), 0) << "the figure typed after the refusal";
    h.click(QStringLiteral("doneButton"));

    // The final total: the largest rate that holds, with its GST, goes beyond.
    open();
    choose(QStringLiteral("Ravi Traders"));
    h.type(QStringLiteral("itemSearchField"), QStringLiteral("goo"));
    auto* list = h.find<QListView>(QStringLiteral("searchResultsList"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    h.settle();
    h.type(QStringLiteral("quantityField"), QStringLiteral("1"));
    h.type(QStringLiteral("rateField"), QStringLiteral("99,99,99,99,99,999.99"));
    h.click(QStringLiteral("addToCartButton"));
    h.click(QStringLiteral("confirmBillButton"));
    h.type(QStringLiteral("amountField"), QStringLiteral("0"));
    h.click(QStringLiteral("confirmPaymentButton"));
    ASSERT_NE(h.dialog<PaymentDialog>(), nullptr) << "the dialog stays open";
    EXPECT_TRUE(shown("finalTotalRefusal"));
    EXPECT_EQ(line("finalTotalRefusal"), "FINAL TOTAL" + tooLarge);
    EXPECT_TRUE(focusIn("discountField")) << "the figure here that brings the total down";
    EXPECT_EQ(bills().size(), 1);
    h.click(QStringLiteral("discountPercentButton"));
    h.type(QStringLiteral("discountField"), QStringLiteral("50"));
    EXPECT_FALSE(shown("finalTotalRefusal")) << "a total that holds again is no longer refused";
}
