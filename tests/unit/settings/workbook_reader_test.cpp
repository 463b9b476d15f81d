// The workbook reader on workbooks written here with libxlsxwriter (two sheets, shared and inline
// strings, Devanagari, numbers, empty cells) and on zip files that no spreadsheet program writes:
// not a zip, a cut-off zip, a zip without a workbook or without sheets, a document type
// declaration, a shared string that does not exist, and each of the limits.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/utils/app_exception.h"
#include "services/workbook_reader.h"
#include "workbook_files.h"

namespace {

using WorkbookFiles::Sheet;

// Returns the AppException's message, or "<no error>" when nothing is thrown, so a missing failure
// fails the startsWith checks instead of passing; other exceptions are not caught.
QString errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const AppException& e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

// The cells of a row as text, "-" for an absent cell, up to the last present one.
QString rowText(const WorkbookRow& row)
{
    QStringList cells;
    // cells holds (column, cell) pairs with 1-based columns, so the last pair's column is the
    // row's width; an empty row gives width 0 and the text "".
    const int last = row.cells.isEmpty() ? 0 : row.cells.last().first;
    for (int c = 1; c <= last; ++c) {
        // cell() gives null for a column the row does not hold, shown as "-".
        const WorkbookCell* cell = row.cell(c);
        cells << (cell ? cell->text : QStringLiteral("-"));
    }
    return cells.join(QLatin1Char('|'));
}

// Each test gets its own temporary folder for the workbooks it writes.
class WorkbookReaderTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(WorkbookReaderTest, ReadsEverySheetWithSharedOrInlineStringsNumbersAndGaps)
{
    // Row 4 is empty, "12" is text rather than a number, and 9800012345 is too big for an int, so
    // each has to come back as written.
    const QList<Sheet> sheets{
        {"Stock", {{"Name", "Category", "Stock", "Rate", "Unit"},
                   {"चाय पत्ती", "किराना", 12, 250.5, "kg"},
                   {"Soap", QVariant(), "12", QVariant(), "pcs"},
                   {},
                   {"Phone 9800012345", "x", 9800012345.0, -0.25}}},
        {"More", {{"Name"}, {"Rice"}}},
    };
    // Both ways of storing text in a workbook are read, with the same expected results.
    for (const bool inlineStrings : {false, true}) {
        const QString file = path(inlineStrings ? "inline.xlsx" : "shared.xlsx");
        ASSERT_TRUE(WorkbookFiles::write(file, sheets, inlineStrings));
        const QList<WorkbookSheet> read = WorkbookReader::readFile(file);
        ASSERT_EQ(read.size(), 2) << inlineStrings;
        EXPECT_EQ(read[0].name, "Stock");
        EXPECT_EQ(read[1].name, "More");
        // The empty fourth row is not in the sheet, so the fourth row read is sheet row 5, keeping
        // its number.
        ASSERT_EQ(read[0].rows.size(), 4) << "the empty row 4 is not in the sheet";
        EXPECT_EQ(rowText(read[0].rows[0]), "Name|Category|Stock|Rate|Unit");
        EXPECT_EQ(rowText(read[0].rows[1]), "चाय पत्ती|किराना|12|250.5|kg");
        EXPECT_EQ(rowText(read[0].rows[2]), "Soap|-|12|-|pcs");
        EXPECT_EQ(read[0].rows[3].number, 5);
        EXPECT_EQ(rowText(read[0].rows[3]), "Phone 9800012345|x|9800012345|-0.25");
        EXPECT_TRUE(read[0].rows[1].cell(3)->isNumber());
        EXPECT_DOUBLE_EQ(read[0].rows[1].cell(4)->number, 250.5);
        EXPECT_FALSE(read[0].rows[2].cell(3)->isNumber()) << "a number written as text stays text";
        EXPECT_EQ(rowText(read[1].rows[1]), "Rice");
    }
}

TEST_F(WorkbookReaderTest, AnEmptyValueIsAMissingCellUnlessTheCellIsText)
{
    // As scripting libraries write a workbook: every formula with an empty saved value, whatever
    // the type of its result; a text formula (t="str") without a result is empty text.
    const QByteArray sheet =
        "<worksheet><sheetData>"
        "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Name</t></is></c><c r=\"G1\" t=\"inlineStr\"><is><t>Total</t></is></c></row>"
        "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>Tea</t></is></c><c r=\"B2\" t=\"str\"><f>UPPER(K2)</f><v></v></c>"
        "<c r=\"C2\"><v>4</v></c><c r=\"D2\" s=\"1\"><v>2.5</v></c><c r=\"E2\" t=\"b\"><f>C2&gt;1</f><v></v></c>"
        "<c r=\"F2\" t=\"e\"><f>1/0</f><v/></c><c r=\"G2\"><f>C2*D2</f><v></v></c><c r=\"H2\" s=\"2\"><f>C2</f><v> </v></c>"
        "<c r=\"I2\" t=\"s\"><v></v></c><c r=\"J2\" t=\"n\"><v>7</v></c></row>"
        "<row r=\"3\"><c r=\"G3\"><f>C3*D3</f><v></v></c></row>"
        "</sheetData></worksheet>";
    // minimalParts wraps the one sheet's XML in the other parts a workbook needs.
    const QList<WorkbookSheet> read = WorkbookReader::read(WorkbookFiles::zip(path("formulas.xlsx"), WorkbookFiles::minimalParts(sheet)));
    ASSERT_EQ(read.size(), 1);
    ASSERT_EQ(read[0].rows.size(), 3);
    const WorkbookRow& row = read[0].rows[1];
    // A to J: B2 is the empty text formula, E2 to I2 are absent (an empty boolean, an error, a
    // number formula, a value of one space, an empty shared-string index), and J2 is 7.
    EXPECT_EQ(rowText(row), "Tea||4|2.5|-|-|-|-|-|7");
    ASSERT_NE(row.cell(2), nullptr);
    EXPECT_FALSE(row.cell(2)->isNumber()) << "empty text, not a number";
    // Column 10 is J2, written with t="n".
    EXPECT_TRUE(row.cell(10)->isNumber());
    // Row 3 is still counted, though none of its cells survive.
    EXPECT_TRUE(read[0].rows[2].cells.isEmpty()) << "a row of formulas without results has no cells";
}

TEST_F(WorkbookReaderTest, TheFileIsHeldInABufferOfItsOwnSize)
{
    ASSERT_TRUE(WorkbookFiles::write(path("small.xlsx"), {{"S", {{"Name"}, {"Tea"}}}}));
    const QByteArray onDisk = WorkbookFiles::bytesOf(path("small.xlsx"));
    const QByteArray bytes = WorkbookReader::fileBytes(path("small.xlsx"));
    EXPECT_EQ(bytes, onDisk);
    // The buffer's capacity stays near the file's size rather than the size of the largest file
    // the limits allow.
    EXPECT_LT(bytes.capacity(), onDisk.size() + 64 * 1024) << "not the 32 MiB the limit allows";

    WorkbookLimits limits;
    limits.maxFileBytes = onDisk.size();
    // The size limit is inclusive: exactly the limit is read, one byte less is refused.
    EXPECT_EQ(WorkbookReader::fileBytes(path("small.xlsx"), limits), onDisk) << "a file of exactly the limit";
    limits.maxFileBytes = onDisk.size() - 1;
    EXPECT_TRUE(errorOf([&] { WorkbookReader::fileBytes(path("small.xlsx"), limits); }).startsWith("The workbook is too large"));
}

TEST_F(WorkbookReaderTest, FilesThatAreNoWorkbookOrAreDamagedFailWithAReason)
{
    // The sheet points at shared string 0, which the one-string table below holds.
    const QString sheet = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row></sheetData></worksheet>";
    const QByteArray strings = "<sst><si><t>Name</t></si></sst>";
    ASSERT_TRUE(WorkbookFiles::write(path("good.xlsx"), {{"S", {{"Name"}, {"Tea"}}}}));
    const QByteArray good = WorkbookFiles::bytesOf(path("good.xlsx"));
    // parts is taken by value, so each case removes its part from its own copy.
    auto withoutPart = [](QList<std::pair<QString, QByteArray>> parts, const QString& name) {
        parts.removeIf([&](const auto& p) { return p.first == name; });
        return parts;
    };
    // Pairs the given sheet XML with a one-string shared table, so only the sheet differs between
    // cases.
    auto sheetXml = [](const char* xml) { return WorkbookFiles::minimalParts(xml, "<sst><si><t>Name</t></si></sst>"); };
    const struct {
        const char* what;
        QByteArray bytes;
        const char* error;
    } cases[] = {
        {"an old binary workbook", QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(600, '\0'), "Excel format unsupported. Only .xlsx files are supported"},
        {"plain text", "Name,Stock\nTea,4\n", "Excel format unsupported. Only .xlsx files are supported"},
        {"an empty file", QByteArray(), "Excel format unsupported. Only .xlsx files are supported"},
        {"a zip of something else", WorkbookFiles::zip(path("other.zip"), {{"word/document.xml", "<w/>"}}),
         "Excel format unsupported. Only .xlsx files are supported"},
        {"a zip cut short", good.left(good.size() / 2), "The workbook is damaged: its zip directory cannot be read"},
        {"a workbook without sheets",
         WorkbookFiles::zip(path("nosheets.xlsx"), withoutPart(WorkbookFiles::minimalParts(sheet.toUtf8()), "xl/_rels/workbook.xml.rels")),
         "The workbook is damaged: it has no sheets"},
        {"a sheet part missing",
         WorkbookFiles::zip(path("nosheetpart.xlsx"), withoutPart(WorkbookFiles::minimalParts(sheet.toUtf8()), "xl/worksheets/sheet1.xml")),
         "The workbook is damaged: the part xl/worksheets/sheet1.xml is missing"},
        {"a shared string that does not exist",
         WorkbookFiles::zip(path("badindex.xlsx"),
                            sheetXml("<worksheet><sheetData><row r=\"1\"/><row r=\"2\"><c r=\"A2\" t=\"s\"><v>7</v></c></row></sheetData></worksheet>")),
         "The workbook is damaged: cell A2 of sheet Data names a shared string that does not exist"},
        {"a document type declaration",
         WorkbookFiles::zip(path("dtd.xlsx"),
                            sheetXml("<?xml version=\"1.0\"?><!DOCTYPE w [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">]>"
                                     "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>&b;</t></is></c></row>"
                                     "</sheetData></worksheet>")),
         "The workbook is damaged: xl/worksheets/sheet1.xml declares a document type"},
        {"an external entity",
         WorkbookFiles::zip(path("xxe.xlsx"),
                            sheetXml("<?xml version=\"1.0\"?><!DOCTYPE w [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                                     "<worksheet><sheetData><row r=\"1\"><c t=\"inlineStr\"><is><t>&x;</t></is></c></row>"
                                     "</sheetData></worksheet>")),
         "The workbook is damaged: xl/worksheets/sheet1.xml declares a document type"},
        {"broken XML",
         WorkbookFiles::zip(path("broken.xlsx"), sheetXml("<worksheet><sheetData><row r=\"1\"><c><v>1</c></row>")),
         "The workbook is damaged: xl/worksheets/sheet1.xml is not well-formed XML"},
        {"a number cell without a number",
         WorkbookFiles::zip(path("nan.xlsx"), sheetXml("<worksheet><sheetData><row r=\"1\"><c r=\"B1\"><v>twelve</v></c></row></sheetData></worksheet>")),
         "The workbook is damaged: cell B1 of sheet Data holds no number"},
        {"rows out of order",
         WorkbookFiles::zip(path("order.xlsx"), sheetXml("<worksheet><sheetData><row r=\"3\"/><row r=\"2\"/></sheetData></worksheet>")),
         "The workbook is damaged: row 2 of sheet Data is out of order"},
    };
    // Only the start of each message is checked, so text after the reason may vary.
    for (const auto& c : cases) {
        const QString error = errorOf([&] { WorkbookReader::read(c.bytes); });
        EXPECT_TRUE(error.startsWith(QLatin1String(c.error))) << c.what << ": " << error.toStdString();
    }
    // The same minimal parts with a valid sheet do read, so the failures above come from what each
    // case changes.
    EXPECT_EQ(WorkbookReader::read(WorkbookFiles::zip(path("ok.xlsx"), WorkbookFiles::minimalParts(sheet.toUtf8(), strings)))
                  .first().rows.first().cell(1)->text,
              "Name") << "the hand-made workbook itself is sound";
}

TEST_F(WorkbookReaderTest, EveryLimitStopsTheReadWithItsReason)
{
    QList<QVariantList> rows;
    // Six rows of a distinct name and two numbers, in each of two sheets: 12 rows and 36 cells,
    // more than every lowered limit below allows.
    for (int r = 0; r < 6; ++r) rows << QVariantList{QStringLiteral("Name %1").arg(r), r, r * 2.5};
    ASSERT_TRUE(WorkbookFiles::write(path("six.xlsx"), {{"A", rows}, {"B", rows}}));
    const QByteArray six = WorkbookFiles::bytesOf(path("six.xlsx"));
    // Starts from the default limits and changes one, so each case trips only its own limit.
    const auto limited = [](auto change) {
        WorkbookLimits l;
        change(l);
        return l;
    };
    const struct {
        const char* what;
        WorkbookLimits limits;
        const char* error;
    } cases[] = {
        {"file size", limited([&](WorkbookLimits& l) { l.maxFileBytes = six.size() - 1; }), "The workbook is too large: the file is larger than"},
        {"rows of all sheets", limited([](WorkbookLimits& l) { l.maxRows = 11; }), "The workbook is too large: more than 11 rows"},
        {"cells", limited([](WorkbookLimits& l) { l.maxCells = 20; }), "The workbook is too large: more than 20 cells"},
        {"sheets", limited([](WorkbookLimits& l) { l.maxSheets = 1; }), "The workbook is too large: more than 1 sheets"},
        {"zip entries", limited([](WorkbookLimits& l) { l.maxEntries = 3; }), "The workbook is too large: more than 3 parts"},
        {"shared strings", limited([](WorkbookLimits& l) { l.maxSharedStrings = 5; }), "The workbook is too large: more than 5 shared strings"},
        {"one part", limited([](WorkbookLimits& l) { l.maxPartBytes = 200; }), "The workbook is too large: the part "},
        {"all parts", limited([](WorkbookLimits& l) { l.maxTotalBytes = 2000; }), "The workbook is too large: its parts unpack to more than"},
    };
    for (const auto& c : cases) {
        const QString error = errorOf([&] { WorkbookReader::read(six, c.limits); });
        EXPECT_TRUE(error.startsWith(QLatin1String(c.error))) << c.what << ": " << error.toStdString();
    }
    EXPECT_EQ(WorkbookReader::read(six, limited([](WorkbookLimits& l) { l.maxRows = 12; })).size(), 2) << "at the limit";

    // resize makes a 33 MiB file without writing its contents, one MiB over the default file
    // limit.
    QFile big(path("big.xlsx"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.resize(33LL * 1024 * 1024);
    big.close();
    // The message is compared whole, so the default file limit must stay 32 MiB for this to pass.
    EXPECT_EQ(errorOf([&] { WorkbookReader::readFile(path("big.xlsx")); }),
              "The workbook is too large: the file is larger than 32 MiB") << "measured before it is read";
}

TEST_F(WorkbookReaderTest, APartThatUnpacksBeyond64MiBIsRefusedWithoutHoldingIt)
{
    // 65 MiB of the same row packs into a few hundred kilobytes.
    QByteArray sheet = "<worksheet><sheetData>";
    // Each row repeats exactly, which is why 65 MiB of them packs so small.
    const QByteArray row = "<row><c t=\"inlineStr\"><is><t>aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa</t></is></c></row>";
    // Reserving once keeps the loop from growing the buffer again and again.
    sheet.reserve(66 * 1024 * 1024);
    while (sheet.size() < 65LL * 1024 * 1024) sheet += row;
    sheet += "</sheetData></worksheet>";
    const QByteArray bomb = WorkbookFiles::zip(path("bomb.xlsx"), WorkbookFiles::minimalParts(sheet));
    // The unpacked text is dropped once packed, so only the small zip is kept while it is read.
    sheet.clear();
    // Under 2 MiB packed, well below the file limit, so only the unpacked size can stop the read.
    ASSERT_LT(bomb.size(), 2 * 1024 * 1024);
    EXPECT_EQ(errorOf([&] { WorkbookReader::read(bomb); }),
              "The workbook is too large: the part xl/worksheets/sheet1.xml unpacks to more than 64 MiB");
}

} // namespace
