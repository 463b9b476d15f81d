// Exact money through the checkout and the store: line amounts that are exact products rounded
// once, bill discounts and GST worked on those exact figures, figures too large to hold refused at
// the fields and by the store, and the due date checked only for a bill that keeps one. The hand
// figures below are worked in exact decimals, rounding halves away from zero.
#include "checkout_fixture.h"

#include "core/utils/money.h"
#include "core/utils/money_formatter.h"
#include "generated/app_localizations_own.h"

namespace {

// Fixture for the money tests; each test starts from the two customers added in SetUp, and every
// bill a test saves stays in the store for the report checks at its end.
class CheckoutMoney : public CheckoutFixture {
protected:
    // The two customers are in different states. The cases show the effect: bills for ravi
    // (Karnataka) split their GST into equal CGST and SGST, and bills for mh (Maharashtra) carry
    // it all as IGST.
    void SetUp() override
    {
        addParty(QStringLiteral("ravi"), QStringLiteral("Ravi Traders"), PartyType::customer, QStringLiteral("Karnataka"));
        addParty(QStringLiteral("mh"), QStringLiteral("Mumbai Mart"), PartyType::customer, QStringLiteral("Maharashtra"));
    }

    // Figures are compared as the formatter prints them, with two decimals and no grouping (e.g.
    // "1050.43"), so a difference below half a paisa does not show.
    static QString text(double amount) { return MoneyFormatter::format(amount); }
    // Stored columns come back as QVariant, so they are read as double before formatting, just as
    // the controller's figures are.
    static QString text(const QVariant& amount) { return MoneyFormatter::format(amount.toDouble()); }
};

// One cart line as the user would type it: quantity and rate are text (quantities may have three
// decimals, as in "2.333"), and an empty discount means no line discount.
struct Line {
    const char* quantity;
    const char* rate;
    double taxRate;
    const char* discount = "";
    DiscountType discountKind = DiscountType::flat;
};

// The seven bill figures expected from the controller and the store, in the formatter's text form.
struct Figures {
    const char *itemsTotal, *discount, *net, *cgst, *sgst, *igst, *total;
};

} // namespace

TEST_F(CheckoutMoney, LineAndBillFiguresAreExactProductsRoundedOnce)
{
    // inclusive sets whether the typed rates already contain GST; party is the fixture key, and it
    // decides between CGST/SGST and IGST; lineAmounts are the cart amounts before any bill
    // discount.
    struct Case {
        const char* what;
        QList<Line> lines;
        bool inclusive;
        const char* party;
        DiscountType billDiscountKind;
        const char* billDiscount;
        QStringList lineAmounts;
        Figures expected;
    };
    // The hand figures in the comments round each line once, from its exact product, and then work
    // the bill discount and GST from those rounded line amounts. The inclusive cases take out
    // rate/(100+rate) of each line's share of the net.
    const Case cases[] = {
        // 149.985 -> 149.99; 18 % of it 26.9982, halves 13.4991 -> 13.50 each.
        {"1.5 x 99.99 at 18 %, within the state", {{"1.5", "99.99", 18}}, false, "ravi", DiscountType::flat, "",
         {"149.99"}, {"149.99", "0.00", "149.99", "13.50", "13.50", "0.00", "176.99"}},
        // 937.875 -> 937.88; 12 % 112.5456 -> 112.55.
        {"0.75 x 1,250.50 at 12 %, across states", {{"0.75", "1250.50", 12}}, false, "mh", DiscountType::flat, "",
         {"937.88"}, {"937.88", "0.00", "937.88", "0.00", "0.00", "112.55", "1050.43"}},
        // 777.65889 -> 777.66; 5 % 38.883, halves 19.4415 -> 19.44.
        {"2.333 x 333.33 at 5 %", {{"2.333", "333.33", 5}}, false, "ravi", DiscountType::flat, "",
         {"777.66"}, {"777.66", "0.00", "777.66", "19.44", "19.44", "0.00", "816.54"}},
        // 5.85625 -> 5.86; 28 % 1.6408 -> 1.64.
        {"0.125 x 46.85 at 28 %, across states", {{"0.125", "46.85", 28}}, false, "mh", DiscountType::flat, "",
         {"5.86"}, {"5.86", "0.00", "5.86", "0.00", "0.00", "1.64", "7.50"}},
        // Prices with tax: 10,493 contains 10,493 x 18 / 118 = 1,600.6271..., halves 800.31.
        {"7 x 1,499 at 18 %, prices with tax", {{"7", "1499", 18}}, true, "ravi", DiscountType::flat, "",
         {"10493.00"}, {"10493.00", "0.00", "10493.00", "800.31", "800.31", "0.00", "10493.00"}},
        // 149.99 + 5.86 = 155.85; 10 % is 15.585 -> 15.59; 18 % of 140.26 = 25.2468, halves 12.62.
        {"10 % off the bill", {{"1.5", "99.99", 18}, {"0.125", "46.85", 18}}, false, "ravi",
         DiscountType::percentage, "10", {"149.99", "5.86"},
         {"155.85", "15.59", "140.26", "12.62", "12.62", "0.00", "165.50"}},
        // 10 % of 99.99 per unit is 9.999 -> 10.00, so 1.5 x 89.99 = 134.985 -> 134.99; 1.5 x 99.49
        // = 149.235 -> 149.24. Tax 24.2982 + 7.462 = 31.7602, halves 15.8801 -> 15.88.
        {"line discounts, a percentage and a flat one",
         {{"1.5", "99.99", 18, "10", DiscountType::percentage}, {"1.5", "99.99", 5, "0.5", DiscountType::flat}}, false,
         "ravi", DiscountType::flat, "", {"134.99", "149.24"},
         {"284.23", "0.00", "284.23", "15.88", "15.88", "0.00", "315.99"}},
        // 937.88 + 5.86 = 943.74; 5 % 47.187 -> 47.19; N = 896.55. Tax contained in each line's
        // share of N: 937.88 x N/S x 12/112 + 5.86 x N/S x 28/128 = 96.6757... -> 96.68.
        {"prices with tax, two rates, 5 % off the bill, across states",
         {{"0.75", "1250.50", 12}, {"0.125", "46.85", 28}}, true, "mh", DiscountType::percentage, "5",
         {"937.88", "5.86"}, {"943.74", "47.19", "896.55", "0.00", "0.00", "96.68", "896.55"}},
        // 777.66 + 10,493 = 11,270.66 less 77.66 = 11,193; tax 1,672.3450..., halves 836.17.
        {"prices with tax, a flat discount off the bill", {{"2.333", "333.33", 12}, {"7", "1499", 18}}, true, "ravi",
         DiscountType::flat, "77.66", {"777.66", "10493.00"},
         {"11270.66", "77.66", "11193.00", "836.17", "836.17", "0.00", "11193.00"}},
        // 777.66 + 937.88 + 149.99 = 1,865.53; 7 % 130.5871 -> 130.59; N = 1,734.94; tax 305.5...
        {"three rates, 7 % off the bill", {{"2.333", "333.33", 5}, {"0.75", "1250.50", 28}, {"1.5", "99.99", 18}},
         false, "ravi", DiscountType::percentage, "7", {"777.66", "937.88", "149.99"},
         {"1865.53", "130.59", "1734.94", "152.75", "152.75", "0.00", "2040.44"}},
    };
    // n numbers the cases, so item ids and bill numbers stay unique: all the bills build up in one
    // store and are summed after the loop.
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ++n;
        // The profile is set for each case, before its items are added and the form is opened, so
        // a tax-inclusive case does not carry over to the next.
        changeProfile([&](BusinessProfile& p) { p.isTaxInclusive = k.inclusive; });
        QStringList items;
        for (const Line& l : k.lines) {
            // Each line gets its own new item, e.g. "i3-1" for the second line of the third case,
            // so that every line can carry its own GST rate.
            const QString id = QStringLiteral("i%1-%2").arg(n).arg(items.size());
            addItem(id, id, 1, l.taxRate);
            items << id;
        }
        open();
        c->selectParty(QString::fromLatin1(k.party));
        for (int i = 0; i < k.lines.size(); ++i) {
            const Line& l = k.lines[i];
            add(items[i], l.quantity, l.rate, l.discount, l.discountKind);
        }
        // Asserted, because the indexing into cart() and lineAmounts below assumes one cart line
        // per case line.
        ASSERT_EQ(c->cart().size(), k.lines.size());
        for (int i = 0; i < k.lines.size(); ++i) EXPECT_EQ(text(c->cart()[i].amount()), k.lineAmounts[i]) << i;

        // The bill discount is put on the draft rather than the cart, and figures() works the
        // whole bill from that draft and the cart.
        Draft d = draft();
        d.discountType = k.billDiscountKind;
        d.discountText = QString::fromLatin1(k.billDiscount);
        const BillFigures f = c->figures(d);
        const Figures& e = k.expected;
        EXPECT_EQ(text(f.itemsTotal), e.itemsTotal);
        EXPECT_EQ(text(f.discount), e.discount);
        EXPECT_EQ(text(f.net), e.net);
        EXPECT_EQ(text(f.gst.cgst), e.cgst);
        EXPECT_EQ(text(f.gst.sgst), e.sgst);
        EXPECT_EQ(text(f.gst.igst), e.igst);
        EXPECT_EQ(text(f.total), e.total);

        // Nothing is received, so every bill stays pending for its full total; the pending check
        // below and the balance check after the loop rely on this.
        d.amountText = QStringLiteral("0");
        // A bill number of its own for each case (e.g. "M-3"), since a number already used for a
        // sale is refused.
        c->setBillNumber(QStringLiteral("M-%1").arg(n));
        // 8251 is the admin PIN that the save tests accept, so a discount approval check cannot
        // stop this save.
        ASSERT_TRUE(save(d, QStringLiteral("8251")));
        const QVariantMap b = bill(c->savedBill()->bill.id);
        EXPECT_EQ(text(b.value("total_amount")), e.total);
        EXPECT_EQ(text(b.value("discount_amount")), e.discount);
        EXPECT_EQ(text(b.value("cgst")), e.cgst);
        EXPECT_EQ(text(b.value("sgst")), e.sgst);
        EXPECT_EQ(text(b.value("igst")), e.igst);
        // Compared as Money, not as formatted text, so the stored tax_amount must equal the sum of
        // the three parts exactly, to the paisa.
        EXPECT_EQ(Money::of(b.value("tax_amount").toDouble()),
                  Money::of(f.gst.cgst) + Money::of(f.gst.sgst) + Money::of(f.gst.igst));
        EXPECT_EQ(text(b.value("pending_amount")), e.total);
        // Every stored figure is whole paise: the double is exactly the nearest one to its paise.
        for (const char* column : {"total_amount", "tax_amount", "cgst", "sgst", "igst", "discount_amount", "pending_amount"})
            EXPECT_EQ(b.value(column).toDouble(), Money::of(b.value(column).toDouble()).rupees()) << column;
    }

    // The day's reports are the sums of its bills to the paisa.
    Money total, taxable, tax, cgst, sgst, igst;
    // Each sale total, keyed by party_id, to compare with the party summary's per-party sales.
    QHash<QString, Money> byParty;
    // The sales in the store are exactly the bills saved by the loop above.
    for (const QVariantMap& b : bills(QStringLiteral("sale"))) {
        const Money t = Money::of(b.value("total_amount").toDouble());
        total += t;
        tax += Money::of(b.value("tax_amount").toDouble());
        // The taxable value of a bill is its total less its tax. For the tax-inclusive bill of
        // 10,493 with 1,600.62 tax, that gives 8,892.38.
        taxable += t - Money::of(b.value("tax_amount").toDouble());
        cgst += Money::of(b.value("cgst").toDouble());
        sgst += Money::of(b.value("sgst").toDouble());
        igst += Money::of(b.value("igst").toDouble());
        byParty[b.value("party_id").toString()] += t;
    }
    // Only the "sales" section of the GST summary is checked, because this test saves only sales.
    const QVariantMap gst = h.db().getGstSummary().value("sales").toMap();
    EXPECT_EQ(Money::of(gst.value("taxable_value").toDouble()), taxable);
    EXPECT_EQ(Money::of(gst.value("total_tax").toDouble()), tax);
    EXPECT_EQ(Money::of(gst.value("cgst").toDouble()), cgst);
    EXPECT_EQ(Money::of(gst.value("sgst").toDouble()), sgst);
    EXPECT_EQ(Money::of(gst.value("igst").toDouble()), igst);
    // The CGST, SGST and IGST columns, summed over all bills, must give the total tax to the
    // paisa.
    EXPECT_EQ(tax, cgst + sgst + igst);
    // The total summary and the monthly summary are both expected to equal the sum of every bill,
    // so every bill saved above must count in the month the monthly summary reports.
    EXPECT_EQ(Money::of(h.db().getTotalSummary().value("sales").toDouble()), total);
    EXPECT_EQ(Money::of(h.db().getMonthlySummary().value("sales").toDouble()), total);
    // Summary rows come back by party name, so the name is mapped back to the fixture key; any
    // name other than Ravi Traders is taken to be mh.
    for (const QVariantMap& row : h.db().getPartySummary())
        EXPECT_EQ(Money::of(row.value("total_sales").toDouble()), byParty.value(row.value("name").toString() == "Ravi Traders" ? "ravi" : "mh"))
            << row.value("name").toString().toStdString();
    // With nothing received, the two customers' balances together equal everything billed.
    EXPECT_EQ(Money::of(balance(QStringLiteral("ravi")) + balance(QStringLiteral("mh"))), total) << "nothing was received";
}

TEST_F(CheckoutMoney, FiguresTooLargeToHoldAreRefusedAtTheFieldNamingIt)
{
    // Gold has a 3 % GST rate. The largest line that is still accepted, at the end of the test, is
    // pushed over the limit by this tax.
    addItem(QStringLiteral("gold"), QStringLiteral("Gold"), 1, 3);
    changeProfile([](BusinessProfile& p) { p.isTaxInclusive = false; }); // the GST comes on top
    open();
    c->selectParty(QStringLiteral("ravi"));
    // The item is needed for its unit, because the quantity field's label includes the unit.
    const Item gold = itemOf(QStringLiteral("gold"));
    // The refusal names the field as the add-to-cart dialog labels it.
    const QString tooLarge = QStringLiteral(" is too large to work out to the paisa.");
    // field is the dialog's label for the figure that is refused; the expected message is that
    // label followed by tooLarge.
    struct Case {
        const char* what;
        const char* quantity;
        const char* rate;
        const char* discount;
        QString field;
    };
    // Amounts are written with Indian digit grouping, which the fields accept. The rate case is
    // 10^14 rupees, one paisa above the largest accepted rate of 99,99,99,99,99,999.99. The
    // line-amount case has a quantity and a rate that are each accepted, but whose product is too
    // large, so that refusal names the quantity.
    const Case cases[] = {
        // 99,999 x 9,99,99,99,99,999 = 9,99,98,99,99,99,99,00,001: beyond what a double holds to the paisa.
        {"the line's amount", "99999", "9,99,99,99,99,999", "", h.scope().l10n().quantityWithUnit(gold.unit)},
        {"the rate", "1", "1,00,00,00,00,00,000", "", h.scope().l10n().rateWithSymbol()},
        {"the quantity", "1,00,00,00,00,00,000", "1", "", h.scope().l10n().quantityWithUnit(gold.unit)},
        {"the discount", "1", "10", "99,99,99,99,99,99,999", h.scope().l10n().itemDiscountWithSymbol(QStringLiteral("₹"))},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Each case starts a fresh entry for gold and fills in only the three texts, so one case's
        // refusal leaves nothing behind for the next.
        CheckoutController::CartEntry entry = c->startCartEntry(gold);
        entry.quantityText = QString::fromUtf8(k.quantity);
        entry.rateText = QString::fromUtf8(k.rate);
        entry.discountText = QString::fromUtf8(k.discount);
        // addToCart returns the refusal text, or an empty string when the line is accepted; a
        // refused line must never reach the cart.
        EXPECT_EQ(c->addToCart(gold, entry), k.field + tooLarge);
        EXPECT_TRUE(c->cart().isEmpty());
    }
    // The largest figures that do hold: 1 x 99,99,99,99,99,999.99 (15 digits of paise).
    CheckoutController::CartEntry entry = c->startCartEntry(gold);
    entry.quantityText = QStringLiteral("1");
    // 9,999,999,999,999.99 rupees, which is 15 significant digits of paise.
    entry.rateText = QStringLiteral("99,99,99,99,99,999.99");
    EXPECT_EQ(c->addToCart(gold, entry), QString());
    ASSERT_EQ(c->cart().size(), 1);
    // Its 3 % GST takes the bill beyond the limit: the save is refused, naming the total.
    const std::size_t before = bills(QStringLiteral("sale")).size();
    Draft d = draft();
    // Nothing is received, so the save works only from the bill's total.
    d.amountText = QStringLiteral("0");

    QSignalSpy failed(c.get(), &CheckoutController::failed);
    EXPECT_FALSE(save(d));
    ASSERT_EQ(failed.size(), 1);
    // Unlike the field labels above, this label is the fixed text "FINAL TOTAL", not one taken
    // from the localisations.
    EXPECT_EQ(failed.at(0).at(0).toString(), "FINAL TOTAL" + tooLarge);
    EXPECT_EQ(bills(QStringLiteral("sale")).size(), before);
}

TEST_F(CheckoutMoney, TheDueDateIsCheckedOnlyForABillThatKeepsOne)
{
    // The last argument is the party's credit period in days; the save tests show a due date of
    // today plus the party's credit days. Three million days is about 8,200 years, which puts any
    // due date past the year 9999.
    addParty(QStringLiteral("long"), QStringLiteral("Long Credit"), PartyType::customer, QStringLiteral("Karnataka"), 3000000);
    // Soap has no GST, so one at 100 makes a bill of exactly 100.
    addItem(QStringLiteral("soap"), QStringLiteral("Soap"), 100, 0);
    struct Case {
        const char* what;
        const char* received;
        bool saved;
    };
    // A bill paid in full or overpaid keeps no due date, so the huge credit period is never
    // checked for it. A bill with anything still pending keeps one, and its save is refused.
    const Case cases[] = {
        {"a cash sale paid in full keeps no due date", "100", true},
        {"paid above the total", "150", true},
        {"a credit sale would fall due after the year 9999", "0", false},
        {"so would a part-paid one", "40", false},
    };
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        open();
        c->selectParty(QStringLiteral("long"));
        add(QStringLiteral("soap"), "1", "100");
        // Numbered D-1, D-2 and so on, because even refused cases advance n, and the saved bills
        // need different numbers.
        c->setBillNumber(QStringLiteral("D-%1").arg(++n));
        Draft d = draft();
        d.amountText = QString::fromLatin1(k.received);
        QSignalSpy failed(c.get(), &CheckoutController::failed);
        EXPECT_EQ(save(d), k.saved);
        if (k.saved) {
            const QVariantMap b = bill(c->savedBill()->bill.id);
            EXPECT_EQ(b.value("payment_status"), "paid");
            EXPECT_TRUE(b.value("due_date").isNull());
        } else {
            ASSERT_EQ(failed.size(), 1);
            // The refusal text is taken from the localisations, not written out here.
            EXPECT_EQ(failed.at(0).at(0).toString(), AppLocalizationsOwn(h.scope().l10n()).dueDateBeyondYear9999());
        }
    }
}
