// Reading a supplier's bill from the companion server's document: what is required, what a wrong
// type or a non-finite number is refused with (the key named), and the text of ids, bill numbers
// and numbers sent as JSON numbers.
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/utils/app_exception.h"
#include "models/supplier_inward.h"

namespace {

// An unparsable JSON text yields a null document, whose object is empty, so the result is an empty
// map rather than an exception.
QVariantMap parsed(const char* json)
{
    return QJsonDocument::fromJson(json).object().toVariantMap();
}

// Returns the AppException message, or "<read>" when fromDocument returns normally. Exceptions of
// other types pass through to the test.
QString refusalOf(const QVariantMap& document)
{
    try {
        SupplierInward::fromDocument(document);
    } catch (const AppException& e) {
        return e.message();
    }
    return QStringLiteral("<read>");
}

} // namespace

// The id 731 arrives as a number and is read as the text "731". A null gstin reads as absent, the
// bill number 1180.0 prints as "1180", and an empty barcode counts as no barcode. Quantities keep
// their shortest text ("20", "2.25"), while the rate 44.5 is formatted as money, "44.50".
TEST(SupplierInwardTest, AWholeDocumentIsReadWithItsLinesInOrder)
{
    const SupplierInward bill = SupplierInward::fromDocument(parsed(
        R"({"id":731,"supplier_name":"Mehta Wholesale","supplier_gstin":null,"sales_bill_number":1180.0,"total_amount":2450,
            "items":[{"item_name":"Sugar 1kg","quantity":20,"rate":44.5,"barcode":""},
                     {"item_name":"Rice","barcode":"890123","quantity":2.25,"rate":510}]})"));
    EXPECT_EQ(bill.id, "731");
    EXPECT_EQ(bill.supplierName, "Mehta Wholesale");
    EXPECT_FALSE(bill.supplierGstin.has_value());
    EXPECT_EQ(bill.salesBillNumber, "1180") << "a bill number sent as a number prints without .0";
    EXPECT_DOUBLE_EQ(bill.totalAmount, 2450);
    ASSERT_EQ(bill.items.size(), 2);
    EXPECT_EQ(bill.items[0].itemName, "Sugar 1kg");
    EXPECT_FALSE(bill.items[0].barcode.has_value()) << "an empty barcode is no barcode";
    EXPECT_EQ(bill.items[0].quantityText, "20");
    EXPECT_EQ(bill.items[0].rateText, "44.50") << "a rate is money";
    EXPECT_EQ(bill.items[1].barcode, "890123");
    EXPECT_DOUBLE_EQ(bill.items[1].quantity, 2.25);
    EXPECT_EQ(bill.items[1].quantityText, "2.25");

    // Only supplier_name and total_amount are required. Without "items" the lines are empty, a
    // missing id is an empty string rather than an absent value, and a missing bill number is an
    // empty optional.
    const SupplierInward noLines = SupplierInward::fromDocument(parsed(R"({"supplier_name":"A","total_amount":0})"));
    EXPECT_TRUE(noLines.items.isEmpty());
    EXPECT_TRUE(noLines.id.isEmpty());
    EXPECT_FALSE(noLines.salesBillNumber.has_value());
}

TEST(SupplierInwardTest, ABrokenDocumentIsRefusedNamingTheKey)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const QVariantMap good = parsed(R"({"supplier_name":"A","total_amount":10,"items":[{"item_name":"X","quantity":1,"rate":2}]})");
    // An invalid QVariant (written {}) removes the key, and any other value replaces it. Each case
    // therefore differs from the good document in one key only.
    const auto with = [&](const QString& key, const QVariant& value) {
        QVariantMap d = good;
        if (value.isValid())
            d.insert(key, value);
        else
            d.remove(key);
        return d;
    };
    const auto withLine = [&](const QString& key, const QVariant& value) {
        QVariantMap line = good.value("items").toList().first().toMap();
        if (value.isValid())
            line.insert(key, value);
        else
            line.remove(key);
        return with("items", QVariantList{line});
    };
    // An explicit JSON null counts as missing, the same as an absent key. The numeric text
    // "3402.50" and the boolean true are both refused as not numbers. Ids and bill numbers accept
    // text or numbers but not lists or booleans. A non-object line is refused before any of its
    // keys is looked at.
    const struct {
        QVariantMap document;
        QString refusal;
    } cases[] = {
        {with("supplier_name", {}), R"(The supplier bill: "supplier_name" is missing)"},
        {with("supplier_name", QVariant::fromValue(nullptr)), R"(The supplier bill: "supplier_name" is missing)"},
        {with("supplier_name", 42), R"(The supplier bill: "supplier_name" is not text)"},
        {with("total_amount", {}), R"(The supplier bill: "total_amount" is missing)"},
        {with("total_amount", "3402.50"), R"(The supplier bill: "total_amount" is not a number)"},
        {with("total_amount", true), R"(The supplier bill: "total_amount" is not a number)"},
        {with("total_amount", inf), R"(The supplier bill: "total_amount" is not a finite number)"},
        {with("supplier_gstin", 29), R"(The supplier bill: "supplier_gstin" is not text)"},
        {with("sales_bill_number", QVariantList{1}), R"(The supplier bill: "sales_bill_number" is neither text nor a number)"},
        {with("id", true), R"(The supplier bill: "id" is neither text nor a number)"},
        {with("items", "none"), R"(The supplier bill: "items" is not a list)"},
        {with("items", QVariantList{"Sugar"}), "Line 1 of the supplier bill is not a JSON object"},
        {withLine("item_name", {}), R"(Line 1 of the supplier bill: "item_name" is missing)"},
        {withLine("quantity", {}), R"(Line 1 of the supplier bill: "quantity" is missing)"},
        {withLine("quantity", "3"), R"(Line 1 of the supplier bill: "quantity" is not a number)"},
        {withLine("quantity", nan), R"(Line 1 of the supplier bill: "quantity" is not a finite number)"},
        {withLine("rate", -inf), R"(Line 1 of the supplier bill: "rate" is not a finite number)"},
        {withLine("barcode", 890123), R"(Line 1 of the supplier bill: "barcode" is not text)"},
    };
    // Each message must match exactly, including the prefix that tells whether the bill or which
    // line of it holds the fault.
    for (const auto& c : cases) EXPECT_EQ(refusalOf(c.document), c.refusal) << c.refusal.toStdString();
    // The unchanged document must read, so each refusal above comes only from the key that was
    // altered.
    EXPECT_EQ(refusalOf(good), "<read>");
}

TEST(SupplierInwardTest, IdsAndNumbersReadAsTheirShortestTextWithoutPointZero)
{
    // Integers and whole doubles print without ".0" (118.0 gives "118", -7.0 gives "-7").
    // Fractions use the shortest text that reads back to the same double: 0.1 + 0.2 gives
    // "0.30000000000000004". Large whole numbers print all their digits (1e20 gives
    // "100000000000000000000"). NaN, booleans, an invalid value and lists give no text at all.
    const struct {
        QVariant value;
        std::optional<QString> text;
    } cases[] = {
        {QVariant("S/118"), QString("S/118")},
        {QVariant(qlonglong(118)), QString("118")},
        {QVariant(118.0), QString("118")},
        {QVariant(1.5), QString("1.5")},
        {QVariant(0.1 + 0.2), QString("0.30000000000000004")},
        {QVariant(1e20), QString("100000000000000000000")},
        {QVariant(-7.0), QString("-7")},
        {QVariant(std::numeric_limits<double>::quiet_NaN()), std::nullopt},
        {QVariant(true), std::nullopt},
        {QVariant(), std::nullopt},
        {QVariant(QVariantList{}), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(SupplierInward::idText(c.value), c.text) << c.value.toString().toStdString();
    // The parser of the server's replies reads 118.0 as a whole number; either way it prints "118".
    EXPECT_EQ(SupplierInward::idText(parsed(R"({"n":118.0})").value("n")), "118");
}
