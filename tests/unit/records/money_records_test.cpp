// Bill, bill line, payment and cashbook records and the enumerations stored by name: defaults,
// fallbacks, the strict-field failures and the stored forms of dates, flags and enumerations.
#include <QVariantMap>

#include <gtest/gtest.h>

#include "core/utils/app_exception.h"
#include "models/enums.h"
#include "models/expense_record.h"
#include "models/payment_record.h"
#include "models/transaction_item_record.h"
#include "models/transaction_record.h"
#include "record_rows.h"

using RecordRows::sorted;
using RecordRows::with;

namespace {

// Only the required columns are set, plus business_id. The date is in the stored text form with
// milliseconds.
QVariantMap billRow()
{
    return {{"id", "t1"},           {"transaction_type", "sale"},
            {"party_id", "p1"},     {"bill_number", "QU/2526/1"},
            {"date", "2025-04-01T09:30:00.000"}, {"total_amount", 1180.0},
            {"payment_status", "paid"}, {"business_id", "b1"}};
}

// Leaves payment_mode out, so its default applies.
QVariantMap paymentRow()
{
    return {{"id", "pay1"}, {"party_id", "p1"}, {"amount", 500.0}, {"payment_type", "in"},
            {"date", "2025-04-02T10:00:00.000"}, {"transaction_id", "t1"}};
}

// The amount is an integer, which the expense must read as a real.
QVariantMap expenseRow()
{
    return {{"id", "e1"}, {"description", "Rent"}, {"amount", qlonglong(8000)},
            {"date", "2025-04-03T00:00:00.000"}};
}

// Local time, matching how the stored date text is read back.
const QDateTime kApril1At0930(QDate(2025, 4, 1), QTime(9, 30), Qt::LocalTime);

} // namespace

TEST(Enumerations, StoredNamesAndTextForms)
{
    // toName gives the stored name; toText adds the enumeration's type name and a dot in front.
    EXPECT_EQ(toName(TransactionType::saleReturn), "saleReturn");
    EXPECT_EQ(toName(TransactionType::purchaseReturn), "purchaseReturn");
    EXPECT_EQ(toText(TransactionType::saleReturn), "TransactionType.saleReturn");
    EXPECT_EQ(toText(PaymentStatus::partial), "PaymentStatus.partial");
    EXPECT_EQ(toText(DiscountType::percentage), "DiscountType.percentage");
    EXPECT_EQ(toText(PartyType::supplier), "PartyType.supplier");

    // Every value of each enumeration round-trips through its stored name.
    for (TransactionType t : allTransactionTypes) EXPECT_EQ(transactionTypeFromName(toName(t)), t);
    for (PaymentStatus s : allPaymentStatuses) EXPECT_EQ(paymentStatusFromName(toName(s)), s);
    for (DiscountType d : allDiscountTypes) EXPECT_EQ(discountTypeFromName(toName(d)), d);
    for (PartyType p : allPartyTypes) EXPECT_EQ(partyTypeFromName(toName(p)), p);

    // The text form and other spellings are not stored names.
    for (const char* name : {"TransactionType.sale", "sale_return", "Sale", "", "salereturn"})
        EXPECT_FALSE(transactionTypeFromName(name).has_value()) << name;
}

TEST(TransactionRecordRow, MissingOptionalColumnsTakeTheirDefaults)
{
    const TransactionRecord t = TransactionRecord::fromMap(billRow());
    EXPECT_EQ(t.currencyCode, "INR");
    EXPECT_DOUBLE_EQ(t.exchangeRate, 1.0);
    EXPECT_EQ(t.discountType, DiscountType::flat);
    EXPECT_EQ(t.transactionType, TransactionType::sale);
    EXPECT_EQ(t.paymentStatus, PaymentStatus::paid);
    // The stored text is parsed as local time.
    EXPECT_EQ(t.date, kApril1At0930);
    EXPECT_FALSE(t.dueDate.has_value());
    EXPECT_FALSE(t.isSynced);
    // Absent weights read as 0.0, while an absent case count stays empty.
    EXPECT_EQ(t.grossWeight, 0.0);
    EXPECT_EQ(t.netWeight, 0.0);
    EXPECT_FALSE(t.cases.has_value());

    const QVariantMap m = t.toMap();
    // An unset due date is still written, as a null.
    EXPECT_TRUE(m.contains("due_date"));
    EXPECT_TRUE(m.value("due_date").isNull());
    // business_id is read from the row but never written back.
    EXPECT_FALSE(m.contains("business_id"));
    EXPECT_EQ(QStringList(m.keys()), sorted(TransactionRecord::keys()));
    // A bill has 38 columns.
    EXPECT_EQ(TransactionRecord::keys().size(), 38);
}

TEST(TransactionRecordRow, DiscountTypeFallsBackToFlat)
{
    struct Case {
        std::optional<QVariant> stored;
        DiscountType expected;
    };
    // Only exact lower-case names are read. A typo, another case, a null or an absent key all give
    // flat, and none of them fails.
    const Case cases[] = {
        {QVariant("percentage"), DiscountType::percentage},
        {QVariant("flat"), DiscountType::flat},
        {QVariant("percentag"), DiscountType::flat},
        {QVariant("Percentage"), DiscountType::flat},
        {QVariant(), DiscountType::flat},
        {std::nullopt, DiscountType::flat},
    };
    for (const Case& c : cases) {
        // Each case sets, nulls or removes discount_type; the case with no value removes the key.
        const auto t = TransactionRecord::fromMap(with(billRow(), "discount_type", c.stored));
        EXPECT_EQ(t.discountType, c.expected)
            << (c.stored ? c.stored->toString().toStdString() : "<missing>");
    }
}

TEST(TransactionRecordRow, SyncedOnlyWhenTheValueIsOne)
{
    struct Case {
        QVariant stored;
        bool expected;
    };
    // The same rule as the profile flags: only a number equal to one is true, so text "1" and 2
    // are false.
    const Case cases[] = {{qlonglong(1), true},
                          {1.0, true},
                          {qlonglong(0), false},
                          {QVariant(), false},
                          {QVariant("1"), false},
                          {qlonglong(2), false}};
    for (const Case& c : cases)
        EXPECT_EQ(TransactionRecord::fromMap(with(billRow(), "is_synced", c.stored)).isSynced,
                  c.expected)
            << c.stored.toString().toStdString();
}

TEST(TransactionRecordRow, StrictFieldsFailTheConversion)
{
    struct Case {
        const char* key;
        std::optional<QVariant> value;
    };
    // Required columns that are missing, null or of the wrong type fail the conversion. Date text
    // must be in the stored form and name a real day, so 30 February fails. A plain number is not
    // accepted as a date. Enumeration names are case-sensitive. Whole-number columns reject reals,
    // and real columns reject text.
    const Case cases[] = {
        {"id", std::nullopt},
        {"party_id", qlonglong(7)},
        {"bill_number", QVariant()},
        {"total_amount", std::nullopt},
        {"total_amount", QVariant()},
        {"total_amount", "1180"},
        {"date", std::nullopt},
        {"date", "01/04/2025"},
        {"date", qlonglong(1743479400000)},
        {"due_date", "2025-02-30"},
        {"transaction_type", "sale_return"},
        {"transaction_type", std::nullopt},
        {"payment_status", QVariant()},
        {"payment_status", "Paid"},
        {"cases", 2.0},
        {"pkgs", 1.5},
        {"gross_weight", "12 kg"},
        {"irn", qlonglong(1)},
    };
    for (const Case& c : cases) {
        try {
            // With no value, the key is removed rather than nulled.
            TransactionRecord::fromMap(with(billRow(), c.key, c.value));
            ADD_FAILURE() << c.key << ": no failure";
        } catch (const AppException& e) {
            // The message must name the column that failed.
            EXPECT_TRUE(e.message().contains(QLatin1String(c.key))) << e.message().toStdString();
        }
    }
}

TEST(TransactionRecordRow, ToMapThenFromMapKeepsEveryField)
{
    TransactionRecord t;
    t.id = "t9";
    t.transactionType = TransactionType::purchaseReturn;
    t.partyId = "p3";
    t.billNumber = "CN/2526/10";
    // 250 ms, which must survive the trip through the text form.
    t.date = QDateTime(QDate(2025, 4, 1), QTime(9, 30, 0, 250), Qt::LocalTime);
    t.totalAmount = 2360.5;
    t.discountAmount = 12.5;
    t.discountValue = 5;
    t.discountType = DiscountType::percentage;
    t.currencyCode = "USD";
    t.exchangeRate = 83.2;
    t.pendingAmount = 100;
    t.paymentStatus = PaymentStatus::partial;
    t.taxAmount = 360;
    t.igst = 360;
    // Thirty days after 1 April is 1 May, which gives the due_date text below.
    t.dueDate = kApril1At0930.addDays(30);
    t.isSynced = true;
    t.ackDate = kApril1At0930.addSecs(60);
    t.supplyType = "B2B";
    t.cases = 3;
    t.grossWeight = 12.75;
    t.shipToState = "Goa";

    const QVariantMap m = t.toMap();
    EXPECT_EQ(m.value("transaction_type"), QVariant("purchaseReturn"));
    EXPECT_EQ(m.value("payment_status"), QVariant("partial"));
    EXPECT_EQ(m.value("discount_type"), QVariant("percentage"));
    // Dates are written as local ISO text with three millisecond digits, so 250 ms becomes .250.
    EXPECT_EQ(m.value("date"), QVariant("2025-04-01T09:30:00.250"));
    EXPECT_EQ(m.value("due_date"), QVariant("2025-05-01T09:30:00.000"));
    EXPECT_EQ(m.value("is_synced"), QVariant(qlonglong(1)));
    EXPECT_EQ(m.value("cases"), QVariant(qlonglong(3)));
    // pkgs was never set, so it is written as null.
    EXPECT_TRUE(m.value("pkgs").isNull());
    EXPECT_TRUE(m.value("net_weight").isNull()); // made without it: null, read back as 0.0
    EXPECT_EQ(m.value("gross_weight").typeId(), QMetaType::Double);

    const TransactionRecord r = TransactionRecord::fromMap(m);
    EXPECT_EQ(r.transactionType, t.transactionType);
    // The dates, including their milliseconds, compare equal after parsing.
    EXPECT_EQ(r.date, t.date);
    EXPECT_EQ(r.dueDate, t.dueDate);
    EXPECT_EQ(r.ackDate, t.ackDate);
    EXPECT_FALSE(r.ewayBillDate.has_value());
    EXPECT_EQ(r.discountType, t.discountType);
    EXPECT_EQ(r.paymentStatus, t.paymentStatus);
    EXPECT_DOUBLE_EQ(r.exchangeRate, 83.2);
    EXPECT_TRUE(r.isSynced);
    EXPECT_EQ(r.cases, 3);
    EXPECT_EQ(r.grossWeight, 12.75);
    EXPECT_EQ(r.netWeight, 0.0);
    EXPECT_EQ(r.shipToState, QString("Goa"));
    // A weight read as 0.0 from null is written back as 0.0, not as null.
    EXPECT_EQ(r.toMap().value("net_weight"), QVariant(0.0));
}

TEST(TransactionItemRecordRow, ToMapWritesTheSixColumnsAsRealsAndTexts)
{
    // Built positionally; the integers 100 and 5 come out as reals in the map.
    TransactionItemRecord line{"l1", "t1", "i1", 2.5, 100, 5};
    const QVariantMap m = line.toMap();
    EXPECT_EQ(QStringList(m.keys()), sorted(TransactionItemRecord::keys()));
    EXPECT_EQ(m.value("quantity"), QVariant(2.5));
    EXPECT_EQ(m.value("rate_applied").typeId(), QMetaType::Double);
    EXPECT_EQ(m.value("discount_amount"), QVariant(5.0));
    EXPECT_EQ(m.value("transaction_id"), QVariant("t1"));
}

TEST(PaymentRecordRow, ModeDefaultsToCashAndStrictFieldsFail)
{
    const PaymentRecord p = PaymentRecord::fromMap(paymentRow());
    // With payment_mode absent, the mode is "Cash"; a stored mode is kept as written.
    EXPECT_EQ(p.paymentMode, "Cash");
    EXPECT_EQ(p.paymentType, "in");
    EXPECT_DOUBLE_EQ(p.amount, 500.0);
    EXPECT_EQ(p.date, QDateTime(QDate(2025, 4, 2), QTime(10, 0), Qt::LocalTime));
    EXPECT_EQ(PaymentRecord::fromMap(with(paymentRow(), "payment_mode", "Online/UPI")).paymentMode,
              "Online/UPI");

    // Removing any one of these five required keys throws.
    for (const char* key : {"id", "party_id", "amount", "payment_type", "date"})
        EXPECT_THROW(PaymentRecord::fromMap(with(paymentRow(), key, std::nullopt)), AppException)
            << key;
    // An id given as a number, rather than text, also throws.
    EXPECT_THROW(PaymentRecord::fromMap(with(paymentRow(), "id", qlonglong(1))), AppException);
}

TEST(ExpenseRecordRow, IncomeIsANegativeAmountAndRoundTrips)
{
    ExpenseRecord income;
    income.id = "e2";
    income.description = "Scrap sale";
    // Income is kept as a negative expense amount.
    income.amount = -500;
    income.date = kApril1At0930;
    const QVariantMap m = income.toMap();
    EXPECT_EQ(QStringList(m.keys()), sorted(ExpenseRecord::keys()));
    EXPECT_EQ(m.value("amount"), QVariant(-500.0));
    EXPECT_EQ(m.value("date"), QVariant("2025-04-01T09:30:00.000"));
    // An unset category is written as null.
    EXPECT_TRUE(m.value("category").isNull());

    const ExpenseRecord back = ExpenseRecord::fromMap(m);
    EXPECT_DOUBLE_EQ(back.amount, -500.0);
    EXPECT_EQ(back.date, kApril1At0930);
    // A null category reads back as an empty optional.
    EXPECT_FALSE(back.category.has_value());

    // An integer amount in the row reads as the real 8000.0.
    EXPECT_DOUBLE_EQ(ExpenseRecord::fromMap(expenseRow()).amount, 8000.0);
    // Removing any one of these four required keys throws.
    for (const char* key : {"id", "description", "amount", "date"})
        EXPECT_THROW(ExpenseRecord::fromMap(with(expenseRow(), key, std::nullopt)), AppException)
            << key;
}
