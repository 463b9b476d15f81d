// The spreadsheet import on workbooks written here with libxlsxwriter, through its controller and
// its screen on a real store: items and parties from two sheets with empty cells, numbers as text
// and as numbers and a Devanagari shared string; rows without a name; a second import doubling
// the records; a broken file, an over-limit file and a file failing on row 3, each leaving the
// store exactly as it was; sale prices below 0 stopping the import, naming their rows; the cards
// disabled while an import runs.
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QTest>
#include <QProgressBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/database/database_helper.h"
#include "core/widgets/link_tile.h"
#include "core/widgets/navigator.h"
#include "fake_file_picker.h"
#include "features/billing/checkout_args.h"
#include "features/billing/screens/checkout_screen.h"
#include "features/settings/screens/data_import_screen.h"
#include "models/party.h"
#include "number_texts.h"
#include "record_builder.h"
#include "screen_harness.h"
#include "workbook_files.h"

namespace {

using WorkbookFiles::Sheet;

// Each test gets its own harness on a real store, a fake file picker plugged into the harness's
// platform, and a temporary directory for the workbooks it writes. QTemporaryDir removes that
// directory and its files when the fixture is destroyed.
class DataImportTest : public ::testing::Test {
protected:
    DataImportTest() { h.platform.filePicker = &picker; }

    // Returns the shown screen so that tests can reach its controller directly.
    DataImportScreen* open()
    {
        auto* screen = new DataImportScreen(h.scope());
        h.show(screen);
        return screen;
    }
    // Picks the file on the card and waits for the import to end; the status.
    QString importThrough(const char* card, const QString& file)
    {
        // The picker hands this path back on the next pick. Clicking the card then asks the picker
        // and starts the import on that file.
        picker.answer = file;
        h.click(card);
        auto* screen = qobject_cast<DataImportScreen*>(h.top());
        // Waits until the controller reports no import running, then settles so the status label
        // carries the final text before it is read.
        EXPECT_TRUE(TestEnv::waitUntil([&] { return !screen->controller().isImporting(); }));
        h.settle();
        return h.find<QLabel>("importStatus")->text();
    }
    // Writes the workbook into the temporary directory. It uses EXPECT rather than ASSERT because
    // the helper returns a value, so the path is returned even when writing failed.
    QString file(const QString& name, const QList<Sheet>& sheets)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(WorkbookFiles::write(path, sheets));
        return path;
    }
    // The table name is pasted into the SQL text, so only the fixed table names used by these
    // tests are passed.
    int count(const char* table)
    {
        return h.db().database().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt();
    }
    // Scans in insertion order and returns the first row with that name, or an empty map, which
    // the tests check with isEmpty. After an import of the same file twice, this is the first
    // copy.
    QVariantMap itemNamed(const QString& name)
    {
        for (const QVariantMap& item : h.db().database().query("SELECT * FROM items ORDER BY rowid"))
            if (item.value("name") == name) return item;
        return {};
    }
    QVariantMap partyNamed(const QString& name)
    {
        for (const QVariantMap& party : h.db().database().query("SELECT * FROM parties ORDER BY rowid"))
            if (party.value("name") == name) return party;
        return {};
    }

    ScreenHarness h;
    FakeFilePicker picker;
    QTemporaryDir dir;
};

// Row numbers in the status count the header as row 1. Rice is row 4: both "12 pcs" and "abc" are
// unreadable, so it is stored with 0 and named once. The nameless rows 5 and 6 are skipped. Soap's
// blank category and unit are not reported. Pen's values come in by position although its sheet's
// header names only Name, and its cells past the fifth column are dropped.
const QList<Sheet> kItems{
    {"Grocery", {{"Name", "Category", "Current Stock", "Sale Price", "Unit"},
                 {"चाय पत्ती", "किराना", 12, 250.5, "kg"},
                 {"Soap", QVariant(), "7.5", "30", QVariant()},
                 {"Rice 5kg", "Grains", "12 pcs", "abc", "bag"},
                 {QVariant(), "no name", 5},
                 {"", "empty name", 5},
                 {"Only a name"}}},
    {"Stationery", {{"Name"}, {"Pen", "Office", 100, 10, "pcs", 99, "ignored"}}},
};

TEST_F(DataImportTest, ItemsFromEverySheetWithTheirDefaultsInOneCommit)
{
    open();
    EXPECT_EQ(h.find<LinkTile>("importItemsCard")->subtitle(), "Required Columns: Name, Category, Current Stock, Sale Price, Unit")
        << "the card names the five columns the import reads";
    EXPECT_FALSE(h.find<QLabel>("importStatus")->isVisible());
    // There are 5 items: the four named Grocery rows plus Pen. Soap's stock "7.5", written as
    // text, is read as a number and not reported.
    const QString said = "Successfully imported 5 items! 2 rows skipped, without a name: Grocery, row 5; Grocery, row 6. "
                         "1 row read with a missing or unreadable value, stored as empty or 0: Grocery, row 4.";
    EXPECT_EQ(importThrough("importItemsCard", file("items.xlsx", kItems)), said);
    // The picker is offered both extensions, although an .xls file is then refused with its own
    // message (see the failing-file test).
    EXPECT_EQ(picker.lastExtensions, (QStringList{"xlsx", "xls"}));
    EXPECT_EQ(count("items"), 5) << "rows without a name are skipped";

    const struct {
        const char* name;
        const char* category;
        double stock;
        double rate;
        const char* unit;
    } cases[] = {
        {"चाय पत्ती", "किराना", 12, 250.5, "kg"},
        {"Soap", "General", 7.5, 30, "pcs"},
        {"Rice 5kg", "Grains", 0, 0, "bag"},
        {"Only a name", "General", 0, 0, "pcs"},
        {"Pen", "Office", 100, 10, "pcs"},
    };
    for (const auto& c : cases) {
        const QVariantMap item = itemNamed(QString::fromUtf8(c.name));
        ASSERT_FALSE(item.isEmpty()) << c.name;
        EXPECT_EQ(item.value("category").toString(), QString::fromUtf8(c.category)) << c.name;
        EXPECT_DOUBLE_EQ(item.value("current_stock").toDouble(), c.stock) << c.name;
        EXPECT_DOUBLE_EQ(item.value("default_rate").toDouble(), c.rate) << c.name;
        EXPECT_EQ(item.value("unit").toString(), c.unit) << c.name;
        // These are the values every imported item gets whatever its row holds. The category is
        // kept by name only, with no category_id, and the id is a fresh 36-character UUID.
        EXPECT_DOUBLE_EQ(item.value("min_stock").toDouble(), 5.0);
        EXPECT_DOUBLE_EQ(item.value("last_purchase_rate").toDouble(), 0.0);
        EXPECT_EQ(item.value("business_id"), "biz-1");
        EXPECT_TRUE(item.value("category_id").isNull());
        EXPECT_EQ(item.value("id").toString().size(), 36) << "a new UUID";
    }

    // The second import of the same file gives the same status and adds all 5 items again. Nothing
    // is matched by name.
    EXPECT_EQ(importThrough("importItemsCard", file("items.xlsx", kItems)), said);
    EXPECT_EQ(count("items"), 10) << "importing the same file twice doubles every record";
}

TEST_F(DataImportTest, PartiesWithTheirTypeBalanceAndOptionalFields)
{
    // The type is read without regard to case: "LOCAL SUPPLIER" and "supplier" become supplier,
    // while "Customer" and the unknown "retail" become customer. The phone 9811122233.0, written
    // as a number, is stored as "9811122233". The empty GSTIN is stored as null. Only the balance
    // "abc" on Customers row 4 is reported; Walk-in's missing balance is a blank and is not.
    const QList<Sheet> parties{
        {"Customers", {{"Name", "Phone", "Type", "Balance", "GSTIN", "Address"},
                       {"Ramesh Traders", "9800012345", "Customer", 1200, "29ABCDE1234F1ZW", "MG Road"},
                       {"Gupta Wholesale", 9811122233.0, "LOCAL SUPPLIER", -250, "", QVariant()},
                       {"शर्मा जी", QVariant(), QVariant(), "abc"}}},
        {"Suppliers", {{"Name"}, {"Mehta & Sons", "", "supplier", "75.5"}, {"Walk-in", "", "retail"}}},
    };
    open();
    EXPECT_EQ(importThrough("importPartiesCard", file("parties.xlsx", parties)),
              "Successfully imported 5 parties! 1 row read with a missing or unreadable value, stored as empty or 0: "
              "Customers, row 4.");
    const struct {
        const char* name;
        const char* type;
        double balance;
        QVariant whatsapp;
        QVariant gstin;
        QVariant address;
    } cases[] = {
        {"Ramesh Traders", "customer", 1200, "9800012345", "29ABCDE1234F1ZW", "MG Road"},
        {"Gupta Wholesale", "supplier", -250, "9811122233", QVariant(), QVariant()},
        {"शर्मा जी", "customer", 0, QVariant(), QVariant(), QVariant()},
        {"Mehta & Sons", "supplier", 75.5, QVariant(), QVariant(), QVariant()},
        {"Walk-in", "customer", 0, QVariant(), QVariant(), QVariant()},
    };
    for (const auto& c : cases) {
        const QVariantMap row = partyNamed(QString::fromUtf8(c.name));
        ASSERT_FALSE(row.isEmpty()) << c.name;
        EXPECT_EQ(row.value("party_type").toString(), c.type) << c.name;
        // The imported balance goes into both the opening and the outstanding balance.
        EXPECT_DOUBLE_EQ(row.value("opening_balance").toDouble(), c.balance) << c.name;
        EXPECT_DOUBLE_EQ(row.value("outstanding_balance").toDouble(), c.balance) << c.name;
        EXPECT_EQ(row.value("whatsapp_number").isNull(), c.whatsapp.isNull()) << c.name;
        if (!c.whatsapp.isNull()) EXPECT_EQ(row.value("whatsapp_number").toString(), c.whatsapp.toString());
        EXPECT_EQ(row.value("gstin").isNull(), c.gstin.isNull()) << c.name;
        EXPECT_EQ(row.value("address").isNull(), c.address.isNull()) << c.name;
        EXPECT_EQ(row.value("credit_days").toInt(), 0);
    }
    const Party gupta = Party::fromMap(partyNamed("Gupta Wholesale"));
    // The ledger total, not just the stored column, must come out as -250 for a supplier balance
    // below 0.
    EXPECT_DOUBLE_EQ(h.db().getAccuratePartyBalance(gupta.id), -250) << "payable, as its ledger says";
}

// The workbook has no state column: a party with a valid GSTIN takes the GSTIN's state, so the
// checkout bills it across states from this Karnataka shop; a GSTIN that fails its check is left
// out (its row named) and names no state.
TEST_F(DataImportTest, ImportedPartiesAreInTheStateOfTheirGstinAndTheCheckoutBillsThemSo)
{
    // Seeds an item so that the checkout has something to put on the bill.
    h.db().insertItem(Records::item(QStringLiteral("goods"), QStringLiteral("Goods"), 100, 1000, 18));
    // Typo Traders' GSTIN differs from Pune Traders' only in its last character and fails the
    // check. Its row is therefore imported without a GSTIN and is named as row 4 in the status.
    const QList<Sheet> parties{{"Parties", {{"Name", "Phone", "Type", "Balance", "GSTIN"},
                                            {"Pune Traders", "", "Customer", 0, "27AAACR4837R1ZP"},
                                            {"Mysuru Mart", "", "Customer", 0, "29AAACR4837R1ZL"},
                                            {"Typo Traders", "", "Customer", 0, "27AAACR4837R1ZQ"}}}};
    open();
    EXPECT_EQ(importThrough("importPartiesCard", file("parties.xlsx", parties)),
              "Successfully imported 3 parties! 1 row read with a missing or unreadable value, stored as empty or 0: "
              "Parties, row 4.");
    EXPECT_TRUE(partyNamed("Typo Traders").value("gstin").isNull());
    EXPECT_EQ(partyNamed("Pune Traders").value("state").toString(), "Maharashtra");
    EXPECT_EQ(partyNamed("Mysuru Mart").value("state").toString(), "Karnataka");
    EXPECT_TRUE(partyNamed("Typo Traders").value("state").isNull());

    // Opens the checkout through its named route with default arguments, as the app would.
    h.navigator().pushNamed(QLatin1String(CheckoutArgs::kRoute), CheckoutArgs{}.toMap());
    auto* checkout = qobject_cast<CheckoutScreen*>(h.top());
    ASSERT_NE(checkout, nullptr);
    ASSERT_TRUE(TestEnv::waitUntil(
        [&] { return checkout->controller().loadState() == CheckoutController::LoadState::ready; }));
    h.settle();
    // setCurrentIndex alone does not emit activated, so it is emitted by hand, as a user's pick
    // would. The item is added only while the cart is empty, so the second party bills the same
    // cart. Its tax lines show IGST for Pune Traders and the split lines for Mysuru Mart.
    for (const auto& [name, interState] : {std::pair{"Pune Traders", true}, {"Mysuru Mart", false}}) {
        auto* combo = h.find<QComboBox>(QStringLiteral("partyCombo"));
        const int index = combo->findText(QLatin1String(name));
        ASSERT_GE(index, 0) << name;
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        h.settle();
        if (checkout->controller().cart().isEmpty()) {
            h.type(QStringLiteral("itemSearchField"), QStringLiteral("goo"));
            auto* found = h.find<QListView>(QStringLiteral("searchResultsList"));
            QTest::mouseClick(found->viewport(), Qt::LeftButton, {}, found->visualRect(found->model()->index(0, 0)).center());
            h.settle();
            h.click(QStringLiteral("addToCartButton"));
        }
        h.click(QStringLiteral("confirmBillButton"));
        EXPECT_EQ(h.find<QLabel>(QStringLiteral("igstLine"))->isVisible(), interState) << name;
        EXPECT_EQ(h.find<QLabel>(QStringLiteral("gstSplitLine"))->isVisible(), !interState) << name;
        // Cancels the bill so that the next party starts from the same cart and nothing is saved.
        h.click(QStringLiteral("cancelButton"));
    }
}

TEST_F(DataImportTest, AFailingFileLeavesTheStoreAsItWasAndSaysWhy)
{
    // This is the one record that must survive every failing import below, so the count stays at
    // 1.
    h.db().insertItem(Records::item("kept", "Existing item", 3));
    // The store refuses the third data row (a fault of the store, as a full disk would be).
    h.db().database().execute("CREATE TEMP TRIGGER refuse BEFORE INSERT ON items WHEN NEW.name = 'Faulty' "
                              "BEGIN SELECT RAISE(ABORT, 'disk refused the row'); END");
    // "Faulty" is the third data row, that is sheet row 4, as the status names it. "One" and "Two"
    // are inserted before the trigger aborts, so the whole import must be rolled back.
    const QString failing = file("failing.xlsx", {{"Items", {{"Name"}, {"One"}, {"Two"}, {"Faulty"}, {"Four"}}}});
    // A valid workbook with its last third cut off becomes the damaged file.
    QByteArray broken = WorkbookFiles::bytesOf(file("good.xlsx", kItems));
    broken.chop(broken.size() / 3);
    QFile cut(dir.filePath("cut.xlsx"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(broken);
    cut.close();
    // Tab-separated text saved with an .xls extension must be refused for its extension.
    QFile text(dir.filePath("list.xls"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Name\tStock\nTea\t4\n");
    text.close();

    auto* screen = open();
    const struct {
        const char* what;
        QString path;
        WorkbookLimits limits;
        const char* status;
    } cases[] = {
        {"a row the store refuses", failing, {}, "Error importing items: Items, row 4: disk refused the row"},
        {"a cut-off file", dir.filePath("cut.xlsx"), {}, "Error importing items: The workbook is damaged"},
        {"an .xls file", dir.filePath("list.xls"), {}, "Error importing items: Excel format unsupported. Only .xlsx files are supported"},
        {"more rows than allowed", file("many.xlsx", kItems), [] { WorkbookLimits l; l.maxRows = 4; return l; }(),
         "Error importing items: The workbook is too large: more than 4 rows"},
        {"a file that is gone", dir.filePath("missing.xlsx"), {}, "Error importing items: The file cannot be read: missing.xlsx"},
    };
    for (const auto& c : cases) {
        // Set before every case, so that the default limits of the following case replace the
        // 4-row limit of the one before it.
        screen->controller().setLimits(c.limits);
        const QString status = importThrough("importItemsCard", c.path);
        // Only the start of the status is checked, so any detail the controller adds after it does
        // not matter.
        EXPECT_TRUE(status.startsWith(QLatin1String(c.status))) << c.what << ": " << status.toStdString();
        EXPECT_TRUE(screen->controller().statusIsError());
        EXPECT_EQ(count("items"), 1) << c.what << ": nothing of the file stays";
        // The card must be enabled again after a failed import.
        EXPECT_TRUE(h.find<LinkTile>("importItemsCard")->isEnabled());
    }
    EXPECT_FALSE(itemNamed("Existing item").isEmpty());
}

TEST_F(DataImportTest, ACancelledPickChangesNothingAndTheCardsWaitWhileAnImportRuns)
{
    auto* screen = open();
    // An empty answer stands for a cancelled pick. The click asks the picker once, starts no
    // import and leaves the status empty.
    picker.answer.reset();
    h.click("importPartiesCard");
    EXPECT_EQ(picker.titles.size(), 1);
    EXPECT_FALSE(screen->controller().isImporting());
    EXPECT_EQ(screen->controller().status(), "");

    // Starts the import directly, without the picker. It is still running when importFile returns,
    // so the parsing text, the disabled cards and the visible progress bar can be checked before
    // the wait.
    screen->controller().importFile(DataImportController::Kind::Parties, file("p.xlsx", {{"P", {{"Name"}, {"A"}}}}));
    EXPECT_TRUE(screen->controller().isImporting());
    EXPECT_EQ(h.find<QLabel>("importStatus")->text(), "Parsing Parties Excel...");
    EXPECT_FALSE(h.find<LinkTile>("importItemsCard")->isEnabled());
    EXPECT_FALSE(h.find<LinkTile>("importPartiesCard")->isEnabled());
    EXPECT_TRUE(h.find<QProgressBar>("importProgress")->isVisible());
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !screen->controller().isImporting(); }));
    h.settle();
    EXPECT_EQ(h.find<QLabel>("importStatus")->text(), "Successfully imported 1 parties!");
    EXPECT_FALSE(h.find<QProgressBar>("importProgress")->isVisible());
    EXPECT_FALSE(screen->controller().statusIsError());
}

// A cell of a hand-written sheet as its XML says it: the c element's attributes and its content.
struct RawCell {
    // Pasted verbatim into the c element's start tag, for example t="str".
    QByteArray attributes;
    // Pasted verbatim between the tags, for example a formula with an empty result.
    QByteArray content;
};

// Three writers of one workbook: libxlsxwriter, a hand-written package with shared strings and
// saved formula results (as desktop spreadsheet programs write), and the shape scripting
// libraries write: inline strings and every formula without a saved result.
enum class Writer { Libxlsxwriter, SharedStrings, Scripting };

// HTML-escapes the text and encodes it as UTF-8, so that names such as "Mehta & Sons" and
// Devanagari text stay valid XML.
QByteArray escaped(const QString& text)
{
    return text.toHtmlEscaped().toUtf8();
}

// Writes one sheet as raw XML and zips it with the minimal parts. An invalid QVariant writes no c
// element at all. Strings go inline for the scripting shape and into shared strings otherwise. Any
// other value is written as a number.
QByteArray handWritten(const QString& path, const QList<QList<QVariant>>& rows, Writer writer)
{
    QStringList shared;
    QByteArray sheet = "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    for (int r = 0; r < rows.size(); ++r) {
        sheet += "<row r=\"" + QByteArray::number(r + 1) + "\">";
        for (int c = 0; c < rows[r].size(); ++c) {
            const QVariant& v = rows[r][c];
            // The column letter is 'A' plus the index, so it holds for at most 26 columns. Row 1,
            // column 2 gives "C1".
            const QByteArray ref = QByteArray(1, char('A' + c)) + QByteArray::number(r + 1);
            if (!v.isValid()) continue;
            // Checked first, so that a raw cell is never written as a string or a number.
            if (v.metaType() == QMetaType::fromType<RawCell>()) {
                const RawCell raw = v.value<RawCell>();
                sheet += "<c r=\"" + ref + "\" " + raw.attributes + ">" + raw.content + "</c>";
            } else if (v.typeId() == QMetaType::QString && writer == Writer::Scripting) {
                sheet += "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" + escaped(v.toString()) + "</t></is></c>";
            } else if (v.typeId() == QMetaType::QString) {
                shared << v.toString();
                // The index is the string's position in the list. Repeated strings get entries of
                // their own, so the first string is 0, the second 1, and so on.
                sheet += "<c r=\"" + ref + "\" t=\"s\"><v>" + QByteArray::number(shared.size() - 1) + "</v></c>";
            } else {
                // Seventeen significant digits bring a double back unchanged, so 250.5 is written
                // as "250.5".
                sheet += "<c r=\"" + ref + "\"><v>" + QByteArray::number(v.toDouble(), 'g', 17) + "</v></c>";
            }
        }
        sheet += "</row>";
    }
    sheet += "</sheetData></worksheet>";
    QByteArray strings;
    // The shared-strings part is left empty when no cell used it, as in the scripting shape.
    if (!shared.isEmpty()) {
        strings = "<?xml version=\"1.0\"?><sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
        for (const QString& text : shared) strings += "<si><t xml:space=\"preserve\">" + escaped(text) + "</t></si>";
        strings += "</sst>";
    }
    return WorkbookFiles::zip(path, WorkbookFiles::minimalParts(sheet, strings));
}

TEST_F(DataImportTest, AmountsAsShopsWriteThemAndFormulasWithoutResultsFromEveryWriter)
{
    // These are formulas with an empty result, as scripting libraries leave them, and one with its
    // saved result of 40.
    const QVariant noResult = QVariant::fromValue(RawCell{"", "<f>C2*D2</f><v></v>"});
    const QVariant textNoResult = QVariant::fromValue(RawCell{"t=\"str\"", "<f>TRIM(\"\")</f><v></v>"});
    const QVariant savedResult = QVariant::fromValue(RawCell{"", "<f>C2*D2</f><v>40</v>"});
    open();
    for (const Writer writer : {Writer::Libxlsxwriter, Writer::SharedStrings, Writer::Scripting}) {
        SCOPED_TRACE(int(writer));
        // The store is cleared for each writer, so that counts and lookups by name see only this
        // writer's rows.
        h.db().database().execute("DELETE FROM items");
        h.db().database().execute("DELETE FROM parties");
        // The writer's number goes into the path, so that each writer's files stay apart.
        // libxlsxwriter cannot take a raw cell, so that cell is written empty instead.
        const auto write = [&](const QString& name, const QList<QList<QVariant>>& rows) {
            const QString path = dir.filePath(QStringLiteral("%1-%2.xlsx").arg(name).arg(int(writer)));
            if (writer == Writer::Libxlsxwriter) {
                QList<QVariantList> plain;
                for (const QList<QVariant>& row : rows) {
                    QVariantList cells;
                    for (const QVariant& v : row) cells << (v.metaType() == QMetaType::fromType<RawCell>() ? QVariant() : v);
                    plain << cells;
                }
                EXPECT_TRUE(WorkbookFiles::write(path, {{"Data", plain}}));
            } else {
                handWritten(path, rows, writer);
            }
            return path;
        };
        // Only the scripting shape leaves the formula results out.
        const QVariant formula = writer == Writer::Scripting ? noResult : savedResult;

        // The sixth and seventh columns lie past the five the import reads, so the formula there
        // is never counted as unreadable.
        QList<QList<QVariant>> items{{"Name", "Category", "Current Stock", "Sale Price", "Unit", "", "Total"}};
        QList<QList<QVariant>> parties{{"Name", "Phone", "Type", "Balance", "GSTIN", "Address", "Check"}};
        for (int i = 0; i < int(std::size(kNumberTexts)); ++i) {
            const QString text = QString::fromUtf8(kNumberTexts[i].text);
            // A sale price below 0 stops the import (its own test): such a text is read as the stock.
            const bool negative = kNumberTexts[i].value.value_or(0) < 0;
            // For a text whose value is below 0, the sale price is 10 instead, so that the row is
            // not refused and the import is not stopped.
            items << QList<QVariant>{QStringLiteral("Item %1").arg(i), "Grocery", text, negative ? QVariant(10) : QVariant(text),
                                     "kg", QVariant(), formula};
            parties << QList<QVariant>{QStringLiteral("Party %1").arg(i), QVariant(), "Customer", text, QVariant(), QVariant(), formula};
        }
        // Category and unit as empty text (a text formula without its result, or an empty string).
        items << QList<QVariant>{"Blank category", writer == Writer::Scripting ? textNoResult : QVariant(""), 3, 10,
                                 QVariant(""), QVariant(), formula};

        const int n = int(std::size(kNumberTexts));
        // The amounts that are no number (an empty one is a blank, not a failure) are named; so is
        // the category whose formula kept no result.
        const int unreadable = unreadableNumberTexts();
        const QString unread = QStringLiteral(" read with a missing or unreadable value, stored as empty or 0: ");
        // The items are the n number rows plus Blank category. With the scripting shape, its
        // category formula without a result adds one more unreadable row.
        const QString itemsSaid = importThrough("importItemsCard", write("items", items));
        EXPECT_TRUE(itemsSaid.startsWith(QStringLiteral("Successfully imported %1 items! %2 rows").arg(n + 1)
                                             .arg(unreadable + (writer == Writer::Scripting ? 1 : 0)) + unread))
            << itemsSaid.toStdString();
        const QString partiesSaid = importThrough("importPartiesCard", write("parties", parties));
        EXPECT_TRUE(partiesSaid.startsWith(QStringLiteral("Successfully imported %1 parties! %2 rows").arg(n).arg(unreadable) + unread))
            << partiesSaid.toStdString();

        // Keyed by name, which is unique because the store was cleared for this writer.
        QHash<QString, QVariantMap> storedItems, storedParties;
        for (const QVariantMap& row : h.db().database().query("SELECT * FROM items")) storedItems.insert(row.value("name").toString(), row);
        for (const QVariantMap& row : h.db().database().query("SELECT * FROM parties"))
            storedParties.insert(row.value("name").toString(), row);
        for (int i = 0; i < n; ++i) {
            SCOPED_TRACE(kNumberTexts[i].text);
            const double stored = kNumberTexts[i].value.value_or(0); // no number: 0
            const QVariantMap item = storedItems.value(QStringLiteral("Item %1").arg(i));
            EXPECT_DOUBLE_EQ(item.value("current_stock").toDouble(), stored);
            // Where the text was below 0, the sale price written was 10, so 10 is what is stored.
            EXPECT_DOUBLE_EQ(item.value("default_rate").toDouble(), stored < 0 ? 10 : stored);
            EXPECT_EQ(item.value("category"), "Grocery");
            const QVariantMap party = storedParties.value(QStringLiteral("Party %1").arg(i));
            EXPECT_DOUBLE_EQ(party.value("opening_balance").toDouble(), stored);
            EXPECT_DOUBLE_EQ(party.value("outstanding_balance").toDouble(), stored);
        }
        // An empty category and an empty unit take the defaults "General" and "pcs".
        const QVariantMap blank = storedItems.value("Blank category");
        EXPECT_EQ(blank.value("category"), "General");
        EXPECT_EQ(blank.value("unit"), "pcs");
        EXPECT_DOUBLE_EQ(blank.value("current_stock").toDouble(), 3);
    }
}

// A workbook as scripting libraries save it keeps its formulas without results. The import keeps
// its rules (a row without a name is skipped, an amount it cannot read is 0, a GSTIN that fails
// its check is left out) and says so: how many rows and which, the first five of each by name.
TEST_F(DataImportTest, TheStatusSaysWhichRowsWereSkippedAndWhichWereReadWithoutAValue)
{
    const QVariant noResult = QVariant::fromValue(RawCell{"", "<f>C2*D2</f><v></v>"});
    const QVariant textNoResult = QVariant::fromValue(RawCell{"t=\"str\"", "<f>TRIM(A1)</f><v></v>"});
    const QString items = dir.filePath("items.xlsx");
    // The row comments follow sheet rows, with the header as row 1. Row 9 writes no cell at all,
    // so it is neither counted nor named.
    handWritten(items,
        {{"Name", "Category", "Current Stock", "Sale Price", "Unit"},
         {textNoResult, "Grocery", 4, 10, "kg"},      // 2: the name is a formula: skipped
         {"Tea", "Grocery", 4, 10, "kg"},             // 3: whole
         {"Sugar", "Grocery", noResult, 45, "kg"},    // 4: the stock is a formula: 0
         {"Rice", "Grocery", "12 pcs", 60, "bag"},    // 5: a stock that is no number: 0
         {noResult, noResult, noResult},              // 6: nothing but formulas: skipped
         {"", "Grocery", 1, 1},                       // 7: an empty name: skipped
         {"Dal", textNoResult, 2, 90, "kg"},          // 8: the category is a formula: "General"
         {QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}, // 9: no cell at all: not a row
         {"Salt", QVariant(), QVariant(), 20}},       // 10: blanks are the user's: whole
        Writer::Scripting);
    open();
    // Three rows are skipped: 2, 6 and 7. Three are read with 0 or the default: 4, 5 and 8.
    EXPECT_EQ(importThrough("importItemsCard", items),
              "Successfully imported 5 items! 3 rows skipped, without a name: Data, row 2; Data, row 6; "
              "Data, row 7. 3 rows read with a missing or unreadable value, stored as empty or 0: "
              "Data, row 4; Data, row 5; Data, row 8.");
    EXPECT_EQ(count("items"), 5);
    EXPECT_DOUBLE_EQ(itemNamed("Sugar").value("current_stock").toDouble(), 0) << "the rule is kept";
    EXPECT_EQ(itemNamed("Dal").value("category"), "General");

    // Parties: a balance without its result and a GSTIN that fails its check; more rows than are
    // named are counted, the first five named.
    QList<QList<QVariant>> parties{{"Name", "Phone", "Type", "Balance", "GSTIN"},
                                   {"Mehta & Sons", "", "supplier", noResult, "27AAACR4837R1ZP"},
                                   {"Typo Traders", "", "customer", 100, "27AAACR4837R1ZQ"}};
    // Seven nameless rows, sheet rows 4 to 10. The status names the first five and adds "and 2
    // more".
    for (int i = 0; i < 7; ++i) parties << QList<QVariant>{noResult, "", "customer", 5};
    const QString partiesFile = dir.filePath("parties.xlsx");
    handWritten(partiesFile, parties, Writer::Scripting);
    // Mehta's balance formula without a result is stored as 0 (row 2). Typo's GSTIN fails its
    // check (row 3). So two rows are read without a value.
    EXPECT_EQ(importThrough("importPartiesCard", partiesFile),
              "Successfully imported 2 parties! 7 rows skipped, without a name: Data, row 4; Data, row 5; "
              "Data, row 6; Data, row 7; Data, row 8 and 2 more. 2 rows read with a missing or unreadable "
              "value, stored as empty or 0: Data, row 2; Data, row 3.");
    EXPECT_DOUBLE_EQ(partyNamed("Mehta & Sons").value("opening_balance").toDouble(), 0);
    EXPECT_EQ(partyNamed("Mehta & Sons").value("gstin"), "27AAACR4837R1ZP");
    EXPECT_TRUE(partyNamed("Typo Traders").value("gstin").isNull()) << "a GSTIN that fails its check is left out";
    EXPECT_DOUBLE_EQ(partyNamed("Typo Traders").value("opening_balance").toDouble(), 100);
}

// A sale price below 0, written as a number or as shops write one, would go on every later bill:
// the import stops, names every such row and writes nothing. A stock below 0 is a stock as it
// stands, and a party's balance below 0 is what the shop owes: both are taken.
TEST_F(DataImportTest, RowsWithASalePriceBelowZeroStopTheImportNamingThem)
{
    open();
    // Below-zero sale prices written as "(250)", -450 and "-₹ 60" are named in rows 3, 4 and 6.
    // Owed's stock "-5" in row 5 is allowed, so it is not named.
    const QList<Sheet> items{
        {"Stock", {{"Name", "Category", "Current Stock", "Sale Price", "Unit"},
                   {"Tea", "Grocery", 4, 10, "kg"},
                   {"Refund", "Grocery", 1, "(250)", "pcs"},
                   {"Sugar", "Grocery", 2, -450, "kg"},
                   {"Owed", "Grocery", "-5", "30", "kg"},
                   {"Rice", "Grocery", 6, "-₹ 60", "bag"}}},
    };
    EXPECT_EQ(importThrough("importItemsCard", file("negative.xlsx", items)),
              "Error importing items: 3 rows with a value below 0 where 0 or more is needed: Stock, row 3; "
              "Stock, row 4; Stock, row 6. Nothing was imported.");
    EXPECT_EQ(count("items"), 0) << "all or nothing";

    // A sale price of 0 is accepted, and stocks below 0 are stored as written.
    const QList<Sheet> fixed{
        {"Stock", {{"Name", "Category", "Current Stock", "Sale Price", "Unit"},
                   {"Tea", "Grocery", 4, 10, "kg"},
                   {"Owed", "Grocery", "-5", "30", "kg"},
                   {"Free", "Grocery", -2, 0, "kg"}}},
    };
    EXPECT_EQ(importThrough("importItemsCard", file("fixed.xlsx", fixed)), "Successfully imported 3 items!");
    EXPECT_DOUBLE_EQ(itemNamed("Owed").value("current_stock").toDouble(), -5);
    EXPECT_DOUBLE_EQ(itemNamed("Free").value("current_stock").toDouble(), -2);

    // The parentheses with a thousands separator read as -1200, and a party balance below 0 is
    // taken.
    const QList<Sheet> parties{{"P", {{"Name", "Phone", "Type", "Balance"}, {"Mehta", "", "supplier", "(1,200)"}}}};
    EXPECT_EQ(importThrough("importPartiesCard", file("parties.xlsx", parties)), "Successfully imported 1 parties!");
    EXPECT_DOUBLE_EQ(partyNamed("Mehta").value("opening_balance").toDouble(), -1200);
}

// A figure finer than it is kept (a stock finer than a thousandth, a sale price or a balance finer
// than a paisa), written as a number or as text, is never imported as another: the import stops,
// names every such row and writes nothing. Figures as fine as they are kept come in as written.
TEST_F(DataImportTest, RowsWithAFigureFinerThanItIsKeptStopTheImportNamingThem)
{
    open();
    QList<QList<QVariant>> rows{{"Name", "Category", "Current Stock", "Sale Price", "Unit"}};
    QStringList finer;
    // Each text goes once as the stock and once as the sale price. The row number is the list size
    // right after the append, so the header counts as row 1. A stock row is expected to be named
    // past 3 decimals, a price row past 2.
    for (int i = 0; i < int(std::size(kFineTexts)); ++i) {
        const FineText& c = kFineTexts[i];
        const QString text = QString::fromUtf8(c.text);
        // The figure as the stock and, in a row of its own, as the sale price.
        rows << QList<QVariant>{QStringLiteral("Stock %1").arg(i), "Grocery", text, 10, "kg"};
        if (c.decimals > 3) finer << QStringLiteral("Stock, row %1").arg(rows.size());
        rows << QList<QVariant>{QStringLiteral("Price %1").arg(i), "Grocery", 1, text, "kg"};
        if (c.decimals > 2) finer << QStringLiteral("Stock, row %1").arg(rows.size());
    }
    // A numeric cell of 10.005 as the sale price has three decimals, so it too must be named.
    rows << QList<QVariant>{"Number cell", "Grocery", 1, 10.005, "kg"}; // a cell holding the number itself
    finer << QStringLiteral("Stock, row %1").arg(rows.size());
    const QString said = importThrough("importItemsCard", file("finer.xlsx", {{"Stock", rows}}));
    // The status names the first five rows, in sheet order, and adds the count of the rest.
    EXPECT_TRUE(said.startsWith(QStringLiteral("Error importing items: %1 rows with a figure finer than it is kept: a stock "
                                               "takes at most 3 decimals, a rate or a balance 2: ")
                                    .arg(finer.size())
                                + QStringList(finer.mid(0, 5)).join("; ")))
        << said.toStdString();
    EXPECT_TRUE(said.endsWith(QStringLiteral(" and %1 more. Nothing was imported.").arg(finer.size() - 5))) << said.toStdString();
    EXPECT_EQ(count("items"), 0) << "all or nothing";

    // The balance "1,250.125" has three decimals, one more than a balance takes, so row 2 is named
    // and nothing is stored.
    const QList<Sheet> parties{{"P", {{"Name", "Phone", "Type", "Balance"}, {"Mehta", "", "supplier", "1,250.125"}}}};
    EXPECT_EQ(importThrough("importPartiesCard", file("parties.xlsx", parties)),
              "Error importing parties: 1 row with a figure finer than it is kept: a stock takes at most 3 decimals, a "
              "rate or a balance 2: P, row 2. Nothing was imported.");
    EXPECT_EQ(count("parties"), 0);

    // Figures exactly as fine as they are kept, 0.125 for the stock and 10.05 for the sale price,
    // come in unchanged.
    const QList<Sheet> fine{{"Stock", {{"Name", "Category", "Current Stock", "Sale Price", "Unit"},
                                       {"Saffron", "Grocery", "0.125", "10.05", "kg"}}}};
    EXPECT_EQ(importThrough("importItemsCard", file("fine.xlsx", fine)), "Successfully imported 1 items!");
    EXPECT_DOUBLE_EQ(itemNamed("Saffron").value("current_stock").toDouble(), 0.125);
    EXPECT_DOUBLE_EQ(itemNamed("Saffron").value("default_rate").toDouble(), 10.05);
}

TEST_F(DataImportTest, ASheetOfHeadersOnlyImportsNothing)
{
    open();
    // Neither sheet has a row below its header, so the import succeeds with 0 items.
    EXPECT_EQ(importThrough("importItemsCard", file("headers.xlsx", {{"A", {{"Name", "Category"}}}, {"B", {{"Name"}}}})),
              "Successfully imported 0 items!");
    EXPECT_EQ(count("items"), 0);
}

} // namespace
