// The save of the four kinds of bill, new, edited and returned, on a real store: the stored
// figures, payments, stock and balances, the bill-number rules, the discount approval and a
// failed save that leaves the form as it was.
#include "checkout_fixture.h"

#include "core/utils/date_codec.h"

namespace {

// Fixture for the save tests. It adds three parties and two stocked items, and sell() makes and
// saves one single-line bill.
class CheckoutSave : public CheckoutFixture {
protected:
    void SetUp() override
    {
        // Ravi Traders has a credit period of 15 days, which gives the due date now + 15 checked
        // below. Mumbai Mart is in another state, and Mill Supplies is the supplier for purchases.
        addParty(QStringLiteral("ravi"), QStringLiteral("Ravi Traders"), PartyType::customer,
            QStringLiteral("Karnataka"), 15);
        addParty(
            QStringLiteral("mh"), QStringLiteral("Mumbai Mart"), PartyType::customer, QStringLiteral("Maharashtra"));
        addParty(
            QStringLiteral("mill"), QStringLiteral("Mill Supplies"), PartyType::supplier, QStringLiteral("Karnataka"));
        // Goods cost 1000 with 18 % GST, and there are 100 in stock, so one unit makes a bill of
        // 1180 and leaves a stock of 99.
        addItem(QStringLiteral("goods"), QStringLiteral("Goods"), 1000, 18, 100, 700);
        // Plain has no GST, so its bills come to whole thousands (e.g. 3 × 1000 = 3000).
        addItem(QStringLiteral("plain"), QStringLiteral("Plain"), 1000, 0, 100);
    }

    // A new bill of the kind for the party: `quantity` of goods, the amount received as typed.
    bool sell(TransactionType type, const QString& party, const QString& quantity, const QString& received,
        const QString& number = QStringLiteral("B-1"), const QString& item = QStringLiteral("goods"))
    {
        // The form is opened for the kind of bill, so that the same helper makes sales, purchases
        // and both kinds of return.
        openKind(type);
        c->selectParty(party);
        // The rate is always typed as 1000, whatever the item.
        add(item, quantity, QStringLiteral("1000"));
        c->setBillNumber(number);
        Draft d = draft();
        // A null received keeps the amount the draft offers, which is the total. An empty but
        // non-null one, such as "", is saved as typed, as a blank amount.
        if (!received.isNull()) d.amountText = received;
        return save(d);
    }

    // Empty when nothing has been saved yet, so a failed save gives an id that finds no bill.
    QString savedId() const { return c->savedBill() ? c->savedBill()->bill.id : QString(); }
};

} // namespace

TEST_F(CheckoutSave, CashSaleOfThousandAtEighteenPercentIsPaidInFull)
{
    open();
    c->selectParty(QStringLiteral("ravi"));
    add(QStringLiteral("goods"), "1");
    const Draft d = draft();
    // With nothing typed yet, the draft offers the whole total, 1000 + 18 % = 1180, as the amount
    // received.
    EXPECT_EQ(d.amountText, "1180") << "offered: the total";
    EXPECT_EQ(d.paymentMode, "Cash");
    QSignalSpy saved(c.get(), &CheckoutController::billSaved);
    ASSERT_TRUE(save(d));
    EXPECT_EQ(saved.size(), 1);

    const QVariantMap b = bill(savedId());
    EXPECT_EQ(b.value("transaction_type"), "sale");
    // No number was set, so the bill gets an automatic one.
    EXPECT_EQ(b.value("bill_number"), "SH/2526/1");
    EXPECT_EQ(b.value("party_id"), "ravi");
    EXPECT_EQ(b.value("date"), DateCodec::encode(h.clock.now()));
    EXPECT_DOUBLE_EQ(b.value("total_amount").toDouble(), 1180);
    EXPECT_DOUBLE_EQ(b.value("tax_amount").toDouble(), 180);
    EXPECT_DOUBLE_EQ(b.value("cgst").toDouble(), 90);
    EXPECT_DOUBLE_EQ(b.value("sgst").toDouble(), 90);
    EXPECT_DOUBLE_EQ(b.value("igst").toDouble(), 0);
    EXPECT_DOUBLE_EQ(b.value("pending_amount").toDouble(), 0);
    EXPECT_EQ(b.value("payment_status"), "paid");
    EXPECT_TRUE(b.value("due_date").isNull()) << "a paid bill keeps no due date";
    EXPECT_DOUBLE_EQ(b.value("discount_amount").toDouble(), 0);
    EXPECT_EQ(b.value("discount_type"), "flat");
    EXPECT_EQ(b.value("currency_code"), "INR");
    EXPECT_DOUBLE_EQ(b.value("exchange_rate").toDouble(), 1);
    // A new bill is stored as not yet synced.
    EXPECT_EQ(b.value("is_synced").toInt(), 0);
    EXPECT_EQ(b.value("supply_type"), "B2B");
    for (const char* column : {"eway_bill_no", "eway_bill_date", "ack_no", "irn", "carrier", "lr_no", "vehicle_no",
             "transport_name", "cases", "pkgs", "gross_weight", "net_weight", "ship_to_name", "ship_to_address",
             "ship_to_state", "attachment_path", "attachment_url"})
        EXPECT_TRUE(b.value(column).isNull()) << column;

    // The stored line keeps the quantity and the rate as applied, with no line discount.
    const QList<QVariantMap> lines = h.db().getTransactionItems(savedId());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].value("item_id"), "goods");
    EXPECT_DOUBLE_EQ(lines[0].value("quantity").toDouble(), 1);
    EXPECT_DOUBLE_EQ(lines[0].value("rate_applied").toDouble(), 1000);
    EXPECT_DOUBLE_EQ(lines[0].value("discount_amount").toDouble(), 0);

    // Because the whole total was received, one incoming payment of 1180 is linked to the bill.
    const QList<QVariantMap> paid = payments();
    ASSERT_EQ(paid.size(), 1);
    EXPECT_EQ(paid[0].value("payment_type"), "in");
    EXPECT_EQ(paid[0].value("payment_mode"), "Cash");
    EXPECT_DOUBLE_EQ(paid[0].value("amount").toDouble(), 1180);
    EXPECT_EQ(paid[0].value("transaction_id"), savedId());
    EXPECT_EQ(stock(QStringLiteral("goods")), 99);
    // The sale and its payment cancel, so the customer owes nothing.
    EXPECT_NEAR(balance(QStringLiteral("ravi")), 0, 1e-9);
}

TEST_F(CheckoutSave, WhatIsReceivedDecidesPendingStatusDueDateAndPayment)
{
    struct Case {
        const char* received;
        double pending;
        const char* status;
        bool payment;
    };
    // Any amount received below 1180 leaves the rest pending. A blank or zero amount records no
    // payment. An overpayment such as 1500 still leaves 0 pending, and a payment is recorded.
    const Case cases[] = {
        {"500", 680, "partial", true},
        {"0", 1180, "pending", false},
        {"", 1180, "pending", false}, // left blank: nothing received
        {"1180.00", 0, "paid", true},
        {"1500", 0, "paid", true},
    };
    // Every sale needs a new number, because a sale number that is already taken is refused.
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.received);
        const int paymentsBefore = payments().size();
        ASSERT_TRUE(
            sell(TransactionType::sale, QStringLiteral("ravi"), "1", k.received, QStringLiteral("P-%1").arg(++n)));
        const QVariantMap b = bill(savedId());
        EXPECT_NEAR(b.value("pending_amount").toDouble(), k.pending, 1e-9);
        EXPECT_EQ(b.value("payment_status"), k.status);
        // Only a bill with something pending keeps the form's due date, which is today plus Ravi's
        // 15 credit days.
        if (k.pending > 0)
            EXPECT_EQ(b.value("due_date"), DateCodec::encode(h.clock.now().addDays(15))) << "the form's due date stays";
        else
            EXPECT_TRUE(b.value("due_date").isNull());
        // A payment is recorded only when something was received.
        EXPECT_EQ(payments().size(), paymentsBefore + (k.payment ? 1 : 0));
    }
    balance(QStringLiteral("ravi"));
}

TEST_F(CheckoutSave, EachKindMovesStockBalanceAndPaymentItsOwnWay)
{
    struct Case {
        TransactionType type;
        const char* party;
        const char* paymentType;
        double stockMove;
        // 1180 less the 500 paid leaves 680 pending. A sale or a purchase return adds it to the
        // party's balance, and a purchase or a sale return takes it off.
        double balanceMove; // of a 1180 bill with 500 paid
    };
    // Stock and payment direction follow the kind: goods and money go out on a sale and come in on
    // a purchase, and the returns reverse these.
    const Case cases[] = {
        {TransactionType::sale, "ravi", "in", -1, 680},
        {TransactionType::purchase, "mill", "out", +1, -680},
        {TransactionType::saleReturn, "ravi", "out", +1, -680},
        {TransactionType::purchaseReturn, "mill", "in", -1, 680},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(toName(k.type).toStdString());
        const double stockBefore = stock(QStringLiteral("goods"));
        const double balanceBefore = balance(QLatin1String(k.party));
        // All four bills use the default number B-1, which only works because bills of different
        // kinds may share a number.
        ASSERT_TRUE(sell(k.type, QLatin1String(k.party), "1", "500"));
        const QVariantMap b = bill(savedId());
        EXPECT_EQ(b.value("transaction_type"), toName(k.type));
        EXPECT_EQ(payments().last().value("payment_type"), k.paymentType);
        EXPECT_EQ(stock(QStringLiteral("goods")), stockBefore + k.stockMove);
        EXPECT_NEAR(balance(QLatin1String(k.party)), balanceBefore + k.balanceMove, 1e-9);
        if (k.type == TransactionType::saleReturn || k.type == TransactionType::purchaseReturn)
            EXPECT_TRUE(b.value("due_date").isNull()) << "returns store no due date";
    }
    // After the purchase, the first item's last purchase rate is 1000, the rate typed on the
    // purchase.
    EXPECT_EQ(h.db().queryAllItems().first().value("last_purchase_rate").toDouble(), 1000) << "the purchase's rate";
}

TEST_F(CheckoutSave, ThePaymentDialogsFiguresAreTheStoredOnes)
{
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* party;
        DiscountType kind;
        const char* discount;
        double total, tax, cgst, igst, discountAmount;
    };
    // Tax-inclusive: 1000 contains 1000 − 1000/1.18 = 152.54, split 76.27 each. Percentage: 10 %
    // off 1000 is 900, plus 18 % gives 1062. A flat 5000 off a 1000 total takes off only 1000, so
    // the bill comes to 0.
    const Case cases[] = {
        {"other state: IGST", [] {}, "mh", DiscountType::flat, "0", 1180, 180, 0, 180, 0},
        {"tax-inclusive prices", [&] { changeProfile([](BusinessProfile& p) { p.isTaxInclusive = true; }); }, "ravi",
            DiscountType::flat, "0", 1000, 152.54, 76.27, 0, 0}, // 1000 - 1000 / 1.18 = 152.542...: 76.271 each
        {"GST off", [&] { changeProfile([](BusinessProfile& p) { p.isGstEnabled = false; }); }, "ravi",
            DiscountType::flat, "0", 1000, 0, 0, 0, 0},
        {"percentage discount", [] {}, "ravi", DiscountType::percentage, "10", 1062, 162, 81, 0, 100},
        {"discount above the items total", [] {}, "ravi", DiscountType::flat, "5000", 0, 0, 0, 0, 1000},
    };
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Each case resets the profile first, because the arrange steps of earlier cases change
        // it, and the store keeps the change.
        changeProfile([](BusinessProfile& p) {
            p.isTaxInclusive = false;
            p.isGstEnabled = true;
        });
        k.arrange();
        open();
        c->selectParty(QLatin1String(k.party));
        add(QStringLiteral("goods"), "1");
        c->setBillNumber(QStringLiteral("F-%1").arg(++n));
        Draft d = draft();
        d.discountType = k.kind;
        d.discountText = QLatin1String(k.discount);
        // discountChanged updates the draft's untyped amount received to the new total, which is
        // why every case ends up fully paid.
        c->discountChanged(d);
        const BillFigures shown = c->figures(d);
        EXPECT_NEAR(shown.total, k.total, 1e-9);
        // The PIN is passed so that the flat 5000 discount can be approved.
        ASSERT_TRUE(save(d, QStringLiteral("8251")));
        const QVariantMap b = bill(savedId());
        // The stored total must equal the shown one exactly, with no tolerance.
        EXPECT_EQ(b.value("total_amount").toDouble(), shown.total) << "exactly what was shown";
        EXPECT_NEAR(b.value("tax_amount").toDouble(), k.tax, 1e-9);
        EXPECT_NEAR(b.value("cgst").toDouble(), k.cgst, 1e-9);
        EXPECT_NEAR(b.value("igst").toDouble(), k.igst, 1e-9);
        EXPECT_NEAR(b.value("discount_amount").toDouble(), k.discountAmount, 1e-9);
        // discount_value keeps the figure as typed, while discount_amount holds the rupees it took
        // off.
        EXPECT_EQ(b.value("discount_value").toDouble(), QString::fromLatin1(k.discount).toDouble());
        EXPECT_EQ(b.value("discount_type"), toName(k.kind));
        EXPECT_EQ(b.value("payment_status"), "paid") << "the amount offered settles the total";
    }
}

TEST_F(CheckoutSave, AForeignCurrencyBillStoresItsCurrencyAndRateAndRupeeTotals)
{
    open();
    c->selectParty(QStringLiteral("ravi"));
    add(QStringLiteral("goods"), "1");
    c->setCurrencyCode(QStringLiteral("USD"));
    c->setExchangeRateText(QStringLiteral("83"));
    const Draft d = draft();
    // The foreign total is the rupee total divided by the rate: 1180 / 83 = 14.2168...
    EXPECT_NEAR(c->figures(d).foreignTotal, 1180.0 / 83, 1e-9);
    ASSERT_TRUE(save(d));
    const QVariantMap b = bill(savedId());
    EXPECT_EQ(b.value("currency_code"), "USD");
    EXPECT_EQ(b.value("exchange_rate").toDouble(), 83);
    // The bill's figures stay in rupees; the currency and its rate are stored beside them.
    EXPECT_EQ(b.value("total_amount").toDouble(), 1180);
    c->setCurrencyCode(QStringLiteral("INR"));
    // Going back to rupees resets the exchange rate text to "1.0".
    EXPECT_EQ(c->exchangeRateText(), "1.0");
}

TEST_F(CheckoutSave, HalfPaiseTotalsAreOfferedInPaiseAndCountAsPaid)
{
    // 2.5 plus 7 % is 2.675, exactly half a paisa between 2.67 and 2.68.
    addItem(QStringLiteral("bit"), QStringLiteral("Bit"), 2.5, 7); // 2.5 + 7 % = 2.675
    open();
    c->selectParty(QStringLiteral("ravi"));
    add(QStringLiteral("bit"), "1");
    const Draft d = draft();
    // The offer is the total rounded half away from zero to 2.68. Receiving it counts as paid,
    // with pending exactly 0 rather than a half paisa either way.
    EXPECT_EQ(d.amountText, "2.68");
    ASSERT_TRUE(save(d));
    const QVariantMap b = bill(savedId());
    EXPECT_EQ(b.value("payment_status"), "paid");
    EXPECT_EQ(b.value("pending_amount").toDouble(), 0);
    EXPECT_EQ(payments().last().value("amount").toDouble(), 2.68);
}

TEST_F(CheckoutSave, AnEditKeepsItsIdAndPaymentsAndCountsThemAsPaid)
{
    // Plain has no GST, so the bill is 1000 with 400 received, and 600 stays owed.
    ASSERT_TRUE(sell(
        TransactionType::sale, QStringLiteral("ravi"), "1", "400", QStringLiteral("E-1"), QStringLiteral("plain")));
    const QString id = savedId();
    EXPECT_NEAR(balance(QStringLiteral("ravi")), 600, 1e-9);

    openEdit(id);
    // An edited bill takes no new payment.
    EXPECT_FALSE(c->takesPayment());
    const Draft unchanged = draft();
    // The pending amount works from the payment already linked to the bill: 1000 − 400.
    EXPECT_NEAR(c->pendingAfter(unchanged), 600, 1e-9);
    // Only the bill's own number, E-1, is already taken, and it does not count against the edit.
    ASSERT_TRUE(save(unchanged)) << "an unchanged number is not checked against itself";
    QVariantMap b = bill(id);
    EXPECT_EQ(bills("sale").size(), 1);
    EXPECT_EQ(b.value("bill_number"), "E-1");
    EXPECT_NEAR(b.value("pending_amount").toDouble(), 600, 1e-9);
    EXPECT_EQ(b.value("payment_status"), "partial");
    EXPECT_EQ(payments().size(), 1) << "no new payment";
    EXPECT_NEAR(balance(QStringLiteral("ravi")), 600, 1e-9) << "the linked payment still counts";
    // Resaving an unchanged edit leaves the stock where the first save left it, so it is not taken
    // a second time.
    EXPECT_EQ(stock(QStringLiteral("plain")), 99);

    openEdit(id);
    // Two increments raise the line from 1 to 3, so the total becomes 3000, the pending amount
    // 3000 − 400 = 2600, and the stock moves by the two extra units.
    c->incrementLine(0);
    c->incrementLine(0);
    ASSERT_TRUE(save(draft()));
    b = bill(id);
    EXPECT_NEAR(b.value("total_amount").toDouble(), 3000, 1e-9);
    EXPECT_NEAR(b.value("pending_amount").toDouble(), 2600, 1e-9);
    EXPECT_EQ(stock(QStringLiteral("plain")), 97);
    EXPECT_NEAR(balance(QStringLiteral("ravi")), 2600, 1e-9);

    // Moved to another customer: the payment made with the bill goes with it, so the old one keeps
    // nothing of the bill and the new one owes what the bill has pending.
    openEdit(id);
    c->selectParty(QStringLiteral("mh"));
    ASSERT_TRUE(save(draft()));
    EXPECT_NEAR(balance(QStringLiteral("ravi")), 0, 1e-9);
    EXPECT_NEAR(balance(QStringLiteral("mh")), 2600, 1e-9);
    EXPECT_NEAR(bill(id).value("pending_amount").toDouble(), 2600, 1e-9);
    EXPECT_EQ(payments().last().value("party_id"), "mh");
}

TEST_F(CheckoutSave, AnEditNeedsTheAdminAndIsWrittenWholeOrNotAtAll)
{
    // Two plain units at 1000 with nothing received, so the stock drops from 100 to 98.
    ASSERT_TRUE(
        sell(TransactionType::sale, QStringLiteral("ravi"), "2", "0", QStringLiteral("E-2"), QStringLiteral("plain")));
    const QString id = savedId();
    const QVariantMap before = bill(id);
    openEdit(id);
    c->incrementLine(0);
    // Lowering the role to team before the save is what makes the edit refused.
    h.account.role = QStringLiteral("team");
    QSignalSpy failed(c.get(), &CheckoutController::saveFailed);
    EXPECT_FALSE(save(draft()));
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed[0][0].toString(), DatabaseHelper::kAccessDeniedMessage);
    // The stored bill must be unchanged in every column.
    EXPECT_EQ(bill(id), before);
    EXPECT_EQ(stock(QStringLiteral("plain")), 98);
    // The form still holds the refused change of quantity from 2 to 3.
    EXPECT_EQ(c->cart()[0].quantity, 3) << "the form as it was";
}

TEST_F(CheckoutSave, AnEditedDiscountNeedsApprovalLikeANewOne)
{
    ASSERT_TRUE(
        sell(TransactionType::sale, QStringLiteral("ravi"), "1", "0", QStringLiteral("E-3"), QStringLiteral("plain")));
    // The store is changed directly to a 15 % bill discount. The SQL has no WHERE, which is
    // harmless here because this is the only bill.
    h.db().database().execute(
        QStringLiteral("UPDATE transactions SET discount_type = 'percentage', discount_value = 15"));
    openEdit(savedId());
    const Draft d = draft();
    // Loaded for editing, the bill shows a discount above 10 %, so its save needs approval just
    // like a new bill.
    EXPECT_TRUE(c->figures(d).needsApproval());
    EXPECT_FALSE(save(d));
    EXPECT_TRUE(save(d, QStringLiteral("8251")));
    // 1000 less 15 % is 850.
    EXPECT_NEAR(bill(savedId()).value("total_amount").toDouble(), 850, 1e-9);
}

TEST_F(CheckoutSave, AReturnAgainstABillIsANewPaidBillThatSettlesTheBill)
{
    // Three units come to 3540 with 1000 received, so 2540 is owed.
    ASSERT_TRUE(sell(TransactionType::sale, QStringLiteral("ravi"), "3", "1000", QStringLiteral("S-1")));
    const QString saleId = savedId();
    const QVariantMap sale = bill(saleId);
    const double owed = balance(QStringLiteral("ravi"));

    // Opening a return with the sale's id loads the sale's line, with all three units.
    openKind(TransactionType::saleReturn, saleId);
    c->decrementLine(0); // one of the three comes back
    c->decrementLine(0);
    c->setBillNumber(QStringLiteral("CN/2526/1"));
    const Draft d = draft();
    // A return is counted as paid in full, so nothing is left pending on it.
    EXPECT_EQ(c->pendingAfter(d), 0);
    ASSERT_TRUE(save(d));
    const QString returnId = savedId();
    EXPECT_NE(returnId, saleId);
    const QVariantMap r = bill(returnId);
    EXPECT_EQ(r.value("transaction_type"), "saleReturn");
    EXPECT_NEAR(r.value("total_amount").toDouble(), 1180, 1e-9);
    EXPECT_EQ(r.value("payment_status"), "paid");
    EXPECT_EQ(r.value("pending_amount").toDouble(), 0);
    EXPECT_TRUE(r.value("due_date").isNull());
    EXPECT_EQ(r.value("returned_bill_id"), saleId);
    EXPECT_NEAR(r.value("returned_bill_settled").toDouble(), 1180, 1e-9) << "what it took off the sale";
    // The return records no payment of its own; it settles the sale instead.
    EXPECT_EQ(payments().size(), 1) << "only the sale's";

    // The sale owes the return's value less; nothing else of it changes.
    QVariantMap settled = bill(saleId);
    // 2540 − 1180 leaves 1360 owed on the sale, which stays partial.
    EXPECT_NEAR(settled.value("pending_amount").toDouble(), sale.value("pending_amount").toDouble() - 1180, 1e-9);
    EXPECT_EQ(settled.value("payment_status"), "partial");
    // These are the columns the settlement changes. They are removed from both copies so the
    // compare can show that every other column of the sale stayed the same.
    for (const char* moved : {"pending_amount", "payment_status", "is_synced", "updated_at"}) {
        settled.remove(QLatin1String(moved));
    }
    QVariantMap before = sale;
    for (const char* moved : {"pending_amount", "payment_status", "is_synced", "updated_at"}) {
        before.remove(QLatin1String(moved));
    }
    EXPECT_EQ(settled, before);
    // 100 − 3 sold + 1 returned = 98.
    EXPECT_EQ(stock(QStringLiteral("goods")), 98);
    EXPECT_NEAR(balance(QStringLiteral("ravi")), owed - 1180, 1e-9);
}

TEST_F(CheckoutSave, BillNumberRules)
{
    // Saves the current form and expects it refused, with no sale or sale return added. Returns
    // the last failure text, or an empty string if none was sent.
    const auto refused = [&](const char* what) {
        SCOPED_TRACE(what);
        // The spy is on the base ScreenController signal, which carries these refusals.
        QSignalSpy failed(c.get(), &ScreenController::failed);
        const int before = bills("sale").size() + bills("saleReturn").size();
        EXPECT_FALSE(save(draft()));
        EXPECT_EQ(bills("sale").size() + bills("saleReturn").size(), before);
        return failed.isEmpty() ? QString() : failed.last()[0].toString();
    };

    open();
    add(QStringLiteral("goods"), "1");
    // A number of only spaces counts as blank.
    c->setBillNumber(QStringLiteral("   "));
    EXPECT_EQ(refused("blank"), "Please enter a Bill Number");

    c->setBillNumber(QStringLiteral("  A-1 "));
    ASSERT_TRUE(save(draft()));
    EXPECT_EQ(bill(savedId()).value("bill_number"), "A-1") << "stored trimmed";
    const QString first = savedId();

    open();
    add(QStringLiteral("goods"), "1");
    c->setBillNumber(QStringLiteral("A-1"));
    EXPECT_EQ(refused("taken"), "This Bill Number already exists!");
    EXPECT_EQ(c->billNumber(), "A-1") << "the form keeps its fields";
    EXPECT_EQ(c->cart().size(), 1);

    // A plain sale return, not against a bill, may use A-1 even though a sale already has it.
    openKind(TransactionType::saleReturn);
    add(QStringLiteral("goods"), "1");
    c->setBillNumber(QStringLiteral("A-1"));
    EXPECT_TRUE(save(draft())) << "another kind may share the number";

    // A return against the sale A-1 numbered A-1: a sale return A-1 exists already.
    openKind(TransactionType::saleReturn, first);
    c->setBillNumber(QStringLiteral("A-1"));
    EXPECT_EQ(refused("return reusing a number"), "This Bill Number already exists!");
    // A null number is refused in the same way as a blank one.
    c->setBillNumber(QString());
    EXPECT_EQ(refused("return left unnumbered"), "Please enter a Bill Number");

    open();
    add(QStringLiteral("goods"), "1");
    c->setBillNumber(QStringLiteral("A-2"));
    ASSERT_TRUE(save(draft()));
    const QString second = savedId();
    openEdit(second);
    c->setBillNumber(QStringLiteral("A-1"));
    // Editing a bill to another bill's number is refused, and its stored number stays A-2.
    EXPECT_EQ(refused("edit to another bill's number"), "This Bill Number already exists!");
    EXPECT_EQ(bill(second).value("bill_number"), "A-2");
}

TEST_F(CheckoutSave, ADiscountAboveTenPercentNeedsTheInstallationsAdminPin)
{
    // Saves one plain unit at 1000 with a flat discount and an optional PIN, and returns whether
    // it saved along with the first failure text. The bill number is one more than the sales saved
    // so far, so a refused attempt reuses the number for the next one.
    const auto attempt = [&](const char* flat, std::optional<QString> pin) {
        open();
        c->selectParty(QStringLiteral("ravi"));
        add(QStringLiteral("plain"), "1");
        c->setBillNumber(QStringLiteral("D-%1").arg(bills("sale").size() + 1));
        Draft d = draft();
        d.discountText = QLatin1String(flat);
        c->discountChanged(d);
        QSignalSpy failed(c.get(), &ScreenController::failed);
        const bool saved = save(d, pin);
        return std::make_pair(saved, failed.isEmpty() ? QString() : failed[0][0].toString());
    };
    // 100 off 1000 is exactly 10 %, which needs no PIN; 101 is above 10 % and needs one.
    EXPECT_EQ(attempt("100", std::nullopt), std::make_pair(true, QString())) << "exactly 10 %";
    EXPECT_EQ(attempt("101", std::nullopt), std::make_pair(false, QString("Invalid PIN!")));
    EXPECT_EQ(attempt("101", QString(" 8251")), std::make_pair(false, QString("Invalid PIN!"))) << "not trimmed";
    EXPECT_EQ(attempt("101", QString("825")), std::make_pair(false, QString("Invalid PIN!")));
    // Only the first attempt saved; the three refused attempts wrote nothing.
    EXPECT_EQ(bills("sale").size(), 1) << "nothing written without approval";
    EXPECT_EQ(attempt("101", QString("8251")), std::make_pair(true, QString()));
    EXPECT_NEAR(bill(savedId()).value("discount_amount").toDouble(), 101, 1e-9);

    // The installation's admin PIN is taken from the settings, so once it is changed to 4321, 8251
    // is refused.
    h.settings.adminPin = QStringLiteral("4321");
    EXPECT_EQ(attempt("150", QString("8251")), std::make_pair(false, QString("Invalid PIN!")));
    EXPECT_EQ(attempt("150", QString("4321")), std::make_pair(true, QString()));
}

TEST_F(CheckoutSave, AFailedSaveLeavesTheFormAsItWasAndWritesNothing)
{
    open();
    c->selectParty(QStringLiteral("ravi"));
    add(QStringLiteral("goods"), "2");
    c->setBillNumber(QStringLiteral("X-1"));
    // The despatch details are set so the test can check that they survive the failed save.
    c->despatch().vehicleNo = QStringLiteral("KA01AB1234");
    Draft d = draft();
    d.amountText = QStringLiteral("500");
    // The party goes away under the form (another device's restore, say).
    h.db().database().execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
    // The party now belongs to another business, so the save cannot find it in the active one.
    h.db().database().execute(QStringLiteral("UPDATE parties SET business_id = 'elsewhere' WHERE id = 'ravi'"));

    QSignalSpy failed(c.get(), &CheckoutController::saveFailed);
    QSignalSpy saved(c.get(), &CheckoutController::billSaved);
    EXPECT_FALSE(save(d));
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed[0][0].toString(), "The bill's party was not found in the active business.");
    EXPECT_TRUE(saved.isEmpty());
    // After the failure there is no saved bill, no payment, and no change of stock.
    EXPECT_FALSE(c->savedBill());
    EXPECT_TRUE(bills("sale").isEmpty());
    EXPECT_TRUE(payments().isEmpty());
    EXPECT_EQ(stock(QStringLiteral("goods")), 100);
    EXPECT_EQ(c->billNumber(), "X-1");
    // Every field of the form is kept: the party, the cart, the despatch details and the due date
    // of now + 15 credit days.
    EXPECT_EQ(c->selectedParty()->id, "ravi");
    ASSERT_EQ(c->cart().size(), 1);
    EXPECT_EQ(c->cart()[0].quantity, 2);
    EXPECT_EQ(c->despatch().vehicleNo, "KA01AB1234");
    EXPECT_EQ(c->dueDate(), h.clock.now().addDays(15));

    // Moving the party back to the active business removes the cause of the failure.
    h.db().database().execute(QStringLiteral("UPDATE parties SET business_id = 'biz-1' WHERE id = 'ravi'"));
    EXPECT_TRUE(save(d)) << "the same form saves once the cause is gone";
    EXPECT_EQ(bills("sale").size(), 1);
}

TEST_F(CheckoutSave, ANegativeAmountReceivedIsRefused)
{
    open();
    add(QStringLiteral("goods"), "1");
    Draft d = draft();
    // A negative amount received is refused before anything is written.
    d.amountText = QStringLiteral("-100");
    QSignalSpy failed(c.get(), &ScreenController::failed);
    EXPECT_FALSE(save(d));
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed[0][0].toString(), "The amount received cannot be negative");
    EXPECT_TRUE(bills("sale").isEmpty());
}

// Whatever screen calls it, the save never reads a figure that is not a number as 0 (or the rate as
// 1); and a typed amount received stays through a change of the discount.
TEST_F(CheckoutSave, AFigureThatIsNotANumberIsRefusedAndATypedAmountStays)
{
    open();
    c->selectParty(QStringLiteral("ravi"));
    add(QStringLiteral("goods"), "1");
    // The letter O in place of zeros and a word in the rate make texts that do not parse. Each
    // case sets one field, and the exchange rate text is "1.0" unless the rate is the field under
    // test.
    for (const auto& [field, text] : {std::pair{"amount", "5OOO"}, {"discount", "1O"}, {"rate", "8three"}}) {
        SCOPED_TRACE(text);
        Draft d = draft();
        if (QLatin1String(field) == QLatin1String("amount")) d.amountText = QLatin1String(text);
        if (QLatin1String(field) == QLatin1String("discount")) d.discountText = QLatin1String(text);
        c->setExchangeRateText(QLatin1String(field) == QLatin1String("rate") ? QLatin1String(text) : QLatin1String("1.0"));
        QSignalSpy failed(c.get(), &ScreenController::failed);
        EXPECT_FALSE(save(d));
        ASSERT_EQ(failed.size(), 1);
        EXPECT_EQ(failed[0][0].toString(), "Enter a valid number");
        EXPECT_TRUE(bills("sale").isEmpty());
    }
    // The rate is put back, because the last loop case left it unparseable.
    c->setExchangeRateText(QStringLiteral("1.0"));

    Draft d = draft();
    d.amountText = QStringLiteral("0");
    // amountTyped marks the amount received as entered by the user, and discountChanged then
    // leaves it alone.
    d.amountTyped = true;
    d.discountText = QStringLiteral("80");
    c->discountChanged(d);
    EXPECT_EQ(d.amountText, "0") << "typed: kept";
    d.amountTyped = false;
    c->discountChanged(d);
    // Untyped, the amount is replaced by the new total: (1000 − 80) × 1.18 = 1085.60.
    EXPECT_EQ(d.amountText, "1085.60") << "untouched: the total";
}

TEST_F(CheckoutSave, DespatchDetailsAreStoredAsTheirColumnsWant)
{
    open();
    add(QStringLiteral("goods"), "1");
    DespatchDetails& d = c->despatch();
    // The spaces are kept, since this column is stored as typed.
    d.ewayBillNo = QStringLiteral(" EWB 1 ");
    d.ewayBillDate = QDateTime(QDate(2026, 3, 5), QTime(0, 0));
    d.cases = QStringLiteral("12");
    d.grossWeight = QStringLiteral("12.5");
    d.shipToState = QStringLiteral("19");
    // A null supply type is stored as an empty string, not replaced by B2B.
    d.supplyType = QString();
    // A count or a weight that is no number stops the bill: it is never stored as none in silence.
    const Draft ready = draft();
    // A count or weight that is not a number, and a fractional count of cases, stop both the
    // payment step and the save.
    for (const auto& [figure, text] : {std::pair{&DespatchDetails::pkgs, "12 boxes"}, std::pair{&DespatchDetails::netWeight, "heavy"},
             std::pair{&DespatchDetails::cases, "2.5"}}) {
        SCOPED_TRACE(text);
        // The field's good value is kept and restored after each case, so the next case fails only
        // on its own field.
        const QString kept = d.*figure;
        d.*figure = QLatin1String(text);
        EXPECT_FALSE(c->startPayment());
        EXPECT_FALSE(save(ready));
        EXPECT_TRUE(bills(QStringLiteral("sale")).isEmpty());
        d.*figure = kept;
    }
    // Digit grouping is accepted in a count: "1,200" is stored as 1200.
    d.pkgs = QStringLiteral("1,200");
    ASSERT_TRUE(save(draft()));
    const QVariantMap b = bill(savedId());
    EXPECT_EQ(b.value("eway_bill_no"), " EWB 1 ") << "as typed";
    // The despatch date is stored as ISO text with milliseconds.
    EXPECT_EQ(b.value("eway_bill_date"), "2026-03-05T00:00:00.000");
    EXPECT_EQ(b.value("cases").toLongLong(), 12);
    EXPECT_EQ(b.value("pkgs").toLongLong(), 1200);
    EXPECT_EQ(b.value("gross_weight").toDouble(), 12.5);
    // An empty weight is stored as null.
    EXPECT_TRUE(b.value("net_weight").isNull()) << "left empty";
    EXPECT_EQ(b.value("ship_to_state"), "19");
    EXPECT_EQ(b.value("supply_type"), "") << "unchanged, also when empty";
    EXPECT_TRUE(b.value("ack_no").isNull());
}
