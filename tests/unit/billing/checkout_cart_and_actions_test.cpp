// The cart's rules (starting values, refusals, merging, quantity controls) and what happens with a
// saved bill: thermal and A4 print, share, send, the automatic delivery and the cloud push.
#include "checkout_fixture.h"

#include <QBuffer>
#include <QPdfDocument>

namespace {

// Tests the checkout cart and what happens after a bill is saved, on top of CheckoutFixture. SetUp
// adds a customer with a state, a supplier and two items; tryAdd fills the add dialog's texts and
// returns the controller's refusal text. saveSale leaves a saved sale whose automatic delivery has
// already run. The action tests read printed jobs from the harness's fake printing and sends and
// shares from the fixture's fake delivery, calling h.settle() because the documents are built off
// the event loop. pagesOf parses the produced PDF bytes to count their pages.
class CheckoutCart : public CheckoutFixture {
protected:
    void SetUp() override
    {
        addParty(
            QStringLiteral("ravi"), QStringLiteral("Ravi Traders"), PartyType::customer, QStringLiteral("Karnataka"));
        addParty(QStringLiteral("mill"), QStringLiteral("Mill Supplies"), PartyType::supplier);
        // The later tests expect the shirt to start at 499 on sales and 350 on purchases, and the
        // cap at 0 on purchases.
        addItem(QStringLiteral("shirt"), QStringLiteral("T-Shirt (Large)"), 499, 5, 100, 350);
        addItem(QStringLiteral("cap"), QStringLiteral("Cap"), 200, 12, 100, 0);
    }

    QString tryAdd(const QString& id, const QString& quantity, const QString& rate, const QString& discount,
        DiscountType kind = DiscountType::flat)
    {
        // The starting texts come from startCartEntry; tryAdd overwrites every one of them, and an
        // empty text falls back to its default.
        CheckoutController::CartEntry entry = c->startCartEntry(itemOf(id));
        entry.quantityText = quantity;
        entry.rateText = rate;
        entry.discountText = discount;
        entry.discountType = kind;
        // An empty string means the line was added; anything else is the refusal shown to the
        // user.
        return c->addToCart(itemOf(id), entry);
    }

    // A saved sale of one shirt to Ravi, numbered "SH/2526/1".
    void saveSale()
    {
        open();
        c->selectParty(QStringLiteral("ravi"));
        add(QStringLiteral("shirt"), "1");
        ASSERT_TRUE(save(draft()));
        h.settle(); // the automatic delivery's document is built beside the event loop
    }
};

int pagesOf(const QByteArray& pdf)
{
    // The bytes are read through an in-memory device, so the page count comes from actually
    // parsing the PDF.
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    return document.pageCount();
}

} // namespace

TEST_F(CheckoutCart, TheDialogStartsFromTheRateOfTheBillsKind)
{
    struct Case {
        TransactionType type;
        const char* item;
        const char* rate;
        std::optional<double> note;
    };
    const Case cases[] = {
        {TransactionType::sale, "shirt", "499.0", std::nullopt},
        {TransactionType::purchase, "shirt", "350.0", 350},
        {TransactionType::purchase, "cap", "0.0", std::nullopt},
        {TransactionType::purchaseReturn, "shirt", "499.0", std::nullopt},
        {TransactionType::saleReturn, "shirt", "499.0", std::nullopt},
    };
    for (const Case& k : cases) {
        openKind(k.type);
        const Item item = itemOf(QLatin1String(k.item));
        const CheckoutController::CartEntry entry = c->startCartEntry(item);
        EXPECT_EQ(entry.quantityText, "1");
        EXPECT_EQ(entry.rateText, k.rate) << toName(k.type).toStdString() << " " << k.item;
        EXPECT_EQ(entry.discountText, "");
        // Only a purchase of an item with a non-zero purchase rate gets a note: 350 for the shirt,
        // none for the cap or for any other kind of bill.
        EXPECT_EQ(c->lastPurchaseRateNote(item), k.note);
    }
}

TEST_F(CheckoutCart, WhatTheAddDialogTakesAndRefuses)
{
    struct Case {
        const char* quantity;
        const char* rate;
        const char* discount;
        DiscountType kind;
        const char* refusal; // empty: added
        double addedQuantity, addedRate, addedDiscount;
    };
    // A percentage discount is stored per unit: 10 % of 200 becomes 20; a flat discount equal to
    // the rate is accepted, and one above the rate or above 100 % is refused.
    const Case cases[] = {
        {"2", "200", "10", DiscountType::percentage, "", 2, 200, 20},
        {"", "200", "", DiscountType::flat, "", 1, 200, 0}, // no quantity: 1
        {"1.5", "", "", DiscountType::flat, "", 1.5, 499, 0}, // no rate: the item's selling rate
        // A figure that is not a number is refused, never taken for its default.
        {"abc", "200", "", DiscountType::flat, "Enter a valid number", 0, 0, 0},
        {"1", "NaN", "", DiscountType::flat, "Enter a valid number", 0, 0, 0},
        {"1", "200", "x", DiscountType::flat, "Enter a valid number", 0, 0, 0},
        {"1", "200", "200", DiscountType::flat, "", 1, 200, 200},
        {"0", "200", "", DiscountType::flat, "Quantity must be more than 0", 0, 0, 0},
        {"-2", "200", "", DiscountType::flat, "Quantity must be more than 0", 0, 0, 0},
        {"1", "-5", "", DiscountType::flat, "Rate cannot be negative", 0, 0, 0},
        {"1", "200", "201", DiscountType::flat, "Discount must be between 0 and the rate", 0, 0, 0},
        {"1", "200", "101", DiscountType::percentage, "Discount must be between 0 and the rate", 0, 0, 0},
        {"1", "200", "-1", DiscountType::flat, "Discount must be between 0 and the rate", 0, 0, 0},
    };
    for (const Case& k : cases) {
        open();
        SCOPED_TRACE(std::string(k.quantity) + " / " + k.rate + " / " + k.discount);
        EXPECT_EQ(tryAdd(QStringLiteral("shirt"), QLatin1String(k.quantity), QLatin1String(k.rate),
                      QLatin1String(k.discount), k.kind),
            QLatin1String(k.refusal));
        // A refusal is any non-empty text, so testing its first character is enough.
        if (*k.refusal) {
            EXPECT_TRUE(c->cart().isEmpty());
            continue;
        }
        ASSERT_EQ(c->cart().size(), 1);
        EXPECT_EQ(c->cart()[0].quantity, k.addedQuantity);
        EXPECT_EQ(c->cart()[0].rate, k.addedRate);
        EXPECT_EQ(c->cart()[0].discount, k.addedDiscount);
    }
}

TEST_F(CheckoutCart, TheSameItemAtTheSameRateAndDiscountIsOneLine)
{
    open();
    c->setSearchText(QStringLiteral("shi"));
    // The shirt at 1 and then 2 at 100 with no discount merges into the first line, giving 3; a
    // rate of 90 or a discount of 5 starts a line of its own.
    add(QStringLiteral("shirt"), "1", "100");
    EXPECT_EQ(c->searchText(), "") << "adding clears the search";
    EXPECT_EQ(c->searchResults().size(), 2);
    add(QStringLiteral("cap"), "1", "200");
    add(QStringLiteral("shirt"), "2", "100");
    add(QStringLiteral("shirt"), "1", "90");
    add(QStringLiteral("shirt"), "1", "100", "5");
    ASSERT_EQ(c->cart().size(), 4);
    EXPECT_EQ(c->cart()[0].quantity, 3) << "merged where it was";
    EXPECT_EQ(c->cart()[2].rate, 90);
    EXPECT_EQ(c->cart()[3].discount, 5);
    // Each line is quantity × (rate − discount): 3 × 100, 1 × 200, 1 × 90 and 1 × (100 − 5).
    EXPECT_DOUBLE_EQ(c->totalAmount(), 300 + 200 + 90 + 95);
}

TEST_F(CheckoutCart, QuantityControls)
{
    open();
    add(QStringLiteral("shirt"), "2.5");
    add(QStringLiteral("cap"), "1");
    // The minus and plus controls step by one: 2.5 → 1.5 → 2.5, and minus on a line at 1 removes
    // it.
    c->decrementLine(0);
    EXPECT_EQ(c->cart()[0].quantity, 1.5);
    c->incrementLine(0);
    EXPECT_EQ(c->cart()[0].quantity, 2.5);
    c->decrementLine(1);
    ASSERT_EQ(c->cart().size(), 1) << "minus at 1 removes the line";
    // A refused quantity returns false and leaves the line as it was.
    EXPECT_FALSE(c->setLineQuantity(0, QStringLiteral("0")));
    EXPECT_FALSE(c->setLineQuantity(0, QStringLiteral("-1")));
    EXPECT_FALSE(c->setLineQuantity(0, QStringLiteral("lots")));
    EXPECT_EQ(c->cart()[0].quantity, 2.5);
    EXPECT_TRUE(c->setLineQuantity(0, QStringLiteral("0.5")));
    c->decrementLine(0);
    EXPECT_TRUE(c->cart().isEmpty()) << "0.5 minus one removes the line";
    add(QStringLiteral("cap"), "1");
    c->removeLine(0);
    EXPECT_TRUE(c->cart().isEmpty());
}

TEST_F(CheckoutCart, ThePaymentDialogOpensOnlyWithAPartyAndACart)
{
    // With no parties stored, no party can be chosen, so the first refusal is about the party even
    // though the cart holds a line.
    h.db().database().execute(QStringLiteral("DELETE FROM parties"));
    open();
    QSignalSpy failed(c.get(), &ScreenController::failed);
    add(QStringLiteral("shirt"), "1");
    EXPECT_FALSE(c->startPayment());
    openKind(TransactionType::sale);
    addParty(QStringLiteral("new"), QStringLiteral("New"));
    c->refreshLists();
    settle();
    QSignalSpy failedAgain(c.get(), &ScreenController::failed);
    EXPECT_FALSE(c->startPayment());
    // Each spy is expected to hold exactly one refusal: the party one before openKind, the
    // empty-cart one after it.
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed[0][0].toString(), "Please select a party");
    ASSERT_EQ(failedAgain.size(), 1);
    EXPECT_EQ(failedAgain[0][0].toString(), "Cart is Empty");
}

TEST_F(CheckoutCart, PrintsBuildTheDocumentsOfTheSavedBillUnderTheirJobNames)
{
    saveSale();
    // Each document is built beside the event loop and reaches the printer once built.
    c->printThermal();
    EXPECT_TRUE(h.printing.jobs.isEmpty());
    h.settle();
    c->printA4();
    h.settle();
    ASSERT_EQ(h.printing.jobs.size(), 2);
    // The bill number's slashes become dashes in the job name, so "SH/2526/1" gives "SH-2526-1".
    EXPECT_EQ(h.printing.jobs[0].jobName, "Thermal_SH-2526-1.pdf") << "a file name, as Print to File offers it";
    EXPECT_EQ(h.printing.jobs[1].jobName, "Bill_SH-2526-1.pdf");
    for (const auto& job : h.printing.jobs) {
        EXPECT_TRUE(job.pdf.startsWith("%PDF"));
        EXPECT_EQ(pagesOf(job.pdf), 1);
    }
    // Every press builds the document again.
    c->printA4();
    h.settle();
    EXPECT_EQ(h.printing.jobs.size(), 3);
}

TEST_F(CheckoutCart, APrintThatFailsSaysSoACancelSaysNothing)
{
    saveSale();
    QSignalSpy failed(c.get(), &ScreenController::failed);
    c->printA4();
    h.settle();
    // done finishes a job with its outcome; a cancel produces no failure, while a failed job and
    // failWith both reach the user prefixed with "Error: ".
    h.printing.jobs[0].done(PlatformOutcome::cancelled());
    EXPECT_TRUE(failed.isEmpty());
    c->printA4();
    h.settle();
    h.printing.jobs[1].done(PlatformOutcome::failed(QStringLiteral("Printer offline")));
    h.printing.failWith = QStringLiteral("No printer configured");
    c->printThermal();
    h.settle();
    ASSERT_EQ(failed.size(), 2);
    EXPECT_EQ(failed[0][0].toString(), "Error: Printer offline");
    EXPECT_EQ(failed[1][0].toString(), "Error: No printer configured");
}

TEST_F(CheckoutCart, ADocumentThatCannotBeBuiltSaysWhy)
{
    saveSale();
    // A line whose rate is not a number cannot be drawn: damage the saved line the actions use.
    QSignalSpy failed(c.get(), &ScreenController::failed);
    // const_cast changes the saved bill in place, so the later actions draw from a line whose rate
    // cannot be read.
    auto& lines = const_cast<QList<QVariantMap>&>(c->savedBill()->lines);
    lines[0].insert(QStringLiteral("rate_applied"), QStringLiteral("lots"));
    c->printA4();
    c->sendBill();
    h.settle();
    ASSERT_EQ(failed.size(), 2);
    EXPECT_TRUE(failed[0][0].toString().startsWith("Error: ")) << failed[0][0].toString().toStdString();
    EXPECT_GT(failed[0][0].toString().size(), 7);
    EXPECT_TRUE(h.printing.jobs.isEmpty());
    // Both actions fail to build their documents, so nothing reaches the printer and no second
    // send takes place.
    EXPECT_EQ(delivery->sends.size(), 1) << "only the automatic delivery, before the damage";
}

TEST_F(CheckoutCart, SendAndShareGoThroughTheDelivery)
{
    saveSale();
    ASSERT_EQ(delivery->sends.size(), 1) << "sent automatically after the save";
    EXPECT_EQ(delivery->sends[0].party.id, "ravi");
    EXPECT_EQ(delivery->sends[0].bill.billNumber, "SH/2526/1");
    EXPECT_TRUE(delivery->sends[0].pdf.startsWith("%PDF"));

    QSignalSpy notice(c.get(), &ScreenController::notice);
    QSignalSpy failed(c.get(), &ScreenController::failed);
    c->sendBill();
    h.settle();
    ASSERT_EQ(notice.size(), 1);
    EXPECT_EQ(notice[0][0].toString(), "Bill sent successfully!");
    // NotDelivered carries a technical reason and a function that builds the user's message from
    // the localizations; failed shows only that message.
    delivery->notSent = NotDelivered{QStringLiteral("the companion server answered with status 503"),
        [](const AppLocalizations&) { return QStringLiteral("The companion app did not take the bill."); }};
    c->sendBill();
    h.settle();
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed[0][0].toString(), "The companion app did not take the bill.") << "said in the user's words";

    c->shareBill();
    h.settle();
    ASSERT_EQ(delivery->shares.size(), 1);
    EXPECT_EQ(delivery->shares[0].bill.billNumber, "SH/2526/1");
    EXPECT_EQ(delivery->shares[0].lines, c->savedBill()->lines);
    delivery->shareFailure = QStringLiteral("No application can take the file");
    c->shareBill();
    h.settle();
    ASSERT_EQ(failed.size(), 2);
    EXPECT_EQ(failed[1][0].toString(), "Error: No application can take the file");
}

TEST_F(CheckoutCart, AutomaticDeliveryOnlyWhenOnAndNeverHoldsTheSave)
{
    open();
    c->setAutoSend(false);
    c->selectParty(QStringLiteral("ravi"));
    add(QStringLiteral("shirt"), "1");
    ASSERT_TRUE(save(draft()));
    h.settle();
    EXPECT_TRUE(delivery->sends.isEmpty());
    c->sendBill();
    h.settle();
    EXPECT_EQ(delivery->sends.size(), 1) << "the send action still sends on demand";

    // A server that never answers: the save is done at once, and the delivery outlives the screen.
    delivery->holdAnswers = true;
    open();
    c->selectParty(QStringLiteral("ravi"));
    add(QStringLiteral("cap"), "1");
    QSignalSpy saved(c.get(), &CheckoutController::billSaved);
    ASSERT_TRUE(save(draft()));
    EXPECT_EQ(saved.size(), 1);
    h.settle();
    ASSERT_EQ(delivery->sends.size(), 2);
    // A weak pointer watches the delivery's lifetime without keeping it alive, so expired() shows
    // whether anything else still holds it.
    std::weak_ptr<BillDelivery> held = delivery;
    c.reset();
    delivery.reset();
    h.settle();
    EXPECT_FALSE(held.expired()) << "kept until it answers";
    // Answering the held send releases the last holder, after which the delivery is freed.
    std::static_pointer_cast<FakeBillDelivery>(held.lock())->sends[1].answer.resolve(NotDelivered{QStringLiteral("refused"), {}});
    h.settle();
    EXPECT_TRUE(held.expired());
}

TEST_F(CheckoutCart, WithoutADeliveryThereIsNothingToSendOrShare)
{
    delivery.reset();
    saveSale();
    // Without a delivery, send and share do nothing and report no failure either.
    EXPECT_FALSE(c->canDeliver());
    QSignalSpy failed(c.get(), &ScreenController::failed);
    c->sendBill();
    c->shareBill();
    EXPECT_TRUE(failed.isEmpty());
}
