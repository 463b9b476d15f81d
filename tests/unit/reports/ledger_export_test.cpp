// The export of a party's ledger behind the party ledger screen's export button, with a fake
// printer and share sheet: what is handed over, the exporting state and the failure text.
#include <QFileInfo>
#include <QSignalSpy>

#include "../database/business_fixture.h"
#include "../pdf/pdf_probe.h"
#include "core/app_scope.h"
#include "core/database/store_reader.h"
#include "core/settings/installation_settings.h"
#include "fake_printing.h"
#include "fake_share.h"
#include "features/parties/controllers/party_ledger_export_controller.h"
#include "platform/platform_services.h"
#include "test_env.h"
#include "workbook_probe.h"

// Each test gets a business store from BusinessTest and an AppScope wired to a fake printer and a
// fake share sheet, so every export ends in a recorded job that the test answers itself.
class LedgerExportTest : public BusinessTest {
protected:
    void SetUp() override
    {
        BusinessTest::SetUp();
        // Printing and sharing go to the fakes, whose jobs and files the tests inspect and then
        // complete with an outcome.
        platform.printing = &printer;
        platform.share = &share;
        // The reader is made over the store that the base SetUp opened, so it can only come after
        // that call.
        reader = std::make_unique<StoreReader>(*db);
        scope.database = db.get();
        scope.reader = reader.get();
        scope.platform = &platform;
        scope.settings = &installation;
    }
    void TearDown() override
    {
        // The reader is released before the base fixture tears the store down, the reverse of the
        // order in SetUp.
        reader.reset();
        BusinessTest::TearDown();
    }
    // Adds the party through the fixture, renames it, and reads the row back, so the returned
    // Party carries the stored name, type and opening balance as the export will read them.
    Party party(const QString& id, const QString& name, PartyType type, double opening)
    {
        addParty(id, type, opening);
        db->database().execute("UPDATE parties SET name = ? WHERE id = ?", {name, id});
        return Party::fromMap(*db->database().queryFirst("SELECT * FROM parties WHERE id = ?", {id}));
    }
    FakePrinting printer;
    FakeShare share;
    PlatformServices platform;
    InstallationSettings installation;
    std::unique_ptr<StoreReader> reader;
    AppScope scope;
};

TEST_F(LedgerExportTest, PdfGoesToThePrintDialogWithTheOpeningRowAndTheStateFollows)
{
    PartyLedgerExportController export_(scope, party("asha", "Asha", PartyType::customer, 500), nullptr);
    QSignalSpy states(&export_, &PartyLedgerExportController::exportingChanged);
    export_.exportLedger("pdf");
    EXPECT_TRUE(export_.isExporting());
    export_.exportLedger("excel"); // ignored while one runs
    ASSERT_TRUE(TestEnv::waitUntil([&] { return printer.jobs.size() == 1; }));
    EXPECT_TRUE(export_.isExporting()) << "until the print dialog is done";
    EXPECT_EQ(printer.jobs.first().jobName, "Asha_Ledger.pdf");
    const QString text = PdfProbe::flat(PdfProbe(printer.jobs.first().pdf).text());
    // An opening balance of 500 for a customer prints as a debit row leaving 500.00 Dr, which the
    // closing box reads as money to receive.
    EXPECT_TRUE(text.contains("- OPENING_BALANCE - 500.00 - 500.00 Dr")) << text.toStdString();
    EXPECT_TRUE(text.contains("Closing Balance: 500.00 To Receive"));
    // The party name is upper-cased in the header.
    EXPECT_TRUE(text.contains("Party: ASHA"));
    printer.jobs.first().done(PlatformOutcome::cancelled()); // cancelled: not a failure
    EXPECT_FALSE(export_.isExporting());
    // Only two state changes: on at the first call and off at the answer; the ignored Excel call
    // neither starts a share nor flips the state.
    EXPECT_EQ(states.size(), 2);
    // The ignored Excel call never reached the share sheet.
    EXPECT_TRUE(share.files.isEmpty());
}

TEST_F(LedgerExportTest, WorkbookIsSavedOverTheEarlierOneAndShared)
{
    // A supplier with an opening of -300 and a name holding a slash, a colon and quotes, to see
    // how each place the name goes treats those characters.
    const Party supplier = party("zed", "Zed/Bros: \"Wholesale\"", PartyType::supplier, -300);
    db->saveTransaction(bill("p", TransactionType::purchase, "zed", 1000, "2026-03-02T10:00:00.000"), {});
    PartyLedgerExportController export_(scope, supplier, nullptr);
    const QString path = PartyLedgerExportController::workbookPath(supplier.name);
    // In the file name the slash, the colon and both quotes each become a hyphen, while the space
    // stays.
    EXPECT_EQ(QFileInfo(path).fileName(), "Zed-Bros- -Wholesale-_Ledger.xlsx");
    // Something planted at the path: a link to a file elsewhere, which must stay untouched.
    QTemporaryDir elsewhere;
    // A real file in another folder, which a link placed at the workbook path will point to.
    const QString target = elsewhere.filePath("victim.txt");
    QFile victim(target);
    ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
    victim.write("keep");
    victim.close();
    // Whatever an earlier run left at the path is removed so the link can be created there.
    QFile::remove(path);
    ASSERT_TRUE(QFile::link(target, path));

    // Two rounds: the second export writes over the workbook that the first one left at the same
    // path.
    for (int round = 1; round <= 2; ++round) {
        export_.exportLedger("excel");
        ASSERT_TRUE(TestEnv::waitUntil([&] { return share.files.size() == round; }));
        const FakeShare::Files& call = share.files.last();
        EXPECT_EQ(call.paths, QStringList({path}));
        // The share text keeps the name unchanged, unlike the file and sheet names.
        EXPECT_EQ(call.text, "Zed/Bros: \"Wholesale\" Ledger Excel");
        const WorkbookProbe book(call.contents.first());
        // The sheet name turns the slash and colon into underscores but keeps the quotes.
        EXPECT_EQ(book.sheets(), QStringList({"Ledger - Zed_Bros_ \"Wholesale\""}));
        // The opening -300 shows as an incoming payment with credit 300 and balance -300; the
        // purchase credits 1000 more, giving -1300.
        EXPECT_EQ(book.row(3), "Opening|IN|Payment|0|300|-300");
        EXPECT_EQ(book.row(4), "2026-03-02|PURCHASE|B/p|0|1000|-1300");
        // Answering the share ends the export, so the next round can start.
        call.done(PlatformOutcome::done());
        EXPECT_FALSE(export_.isExporting());
    }
    // After the saves the path holds a plain file rather than the link, and the file the link
    // pointed to keeps its old contents.
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    ASSERT_TRUE(victim.open(QIODevice::ReadOnly));
    EXPECT_EQ(victim.readAll(), "keep");
    // The folder holding the workbook grants no read permission to group or others.
    EXPECT_EQ(QFileInfo(QFileInfo(path).absolutePath()).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

TEST_F(LedgerExportTest, FailuresEndTheExportWithTheirText)
{
    const Party asha = party("asha", "Asha", PartyType::customer, 0);
    db->saveTransaction(bill("s", TransactionType::sale, "asha", 100), {});
    PartyLedgerExportController export_(scope, asha, nullptr);
    QSignalSpy failures(&export_, &PartyLedgerExportController::exportFailed);

    // Each fake fails its next job with the given text, which comes back prefixed with Export
    // failed.
    share.failWith = "no share sheet";
    export_.exportLedger("excel");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return failures.size() == 1; }));
    EXPECT_EQ(failures.last().first().toString(), "Export failed: no share sheet");
    EXPECT_FALSE(export_.isExporting());

    printer.failWith = "printer on fire";
    export_.exportLedger("pdf");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return failures.size() == 2; }));
    EXPECT_EQ(failures.last().first().toString(), "Export failed: printer on fire");

    // An unreadable bill date makes the ledger read itself fail, before any job is handed over.
    db->database().execute("UPDATE transactions SET date = 'someday' WHERE id = 's'");
    export_.exportLedger("pdf");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return failures.size() == 3; })) << "a store failure ends the export";
    EXPECT_EQ(failures.last().first().toString(), "Export failed: Invalid date in the ledger: someday");
    EXPECT_FALSE(export_.isExporting());
}

TEST_F(LedgerExportTest, AnExportOutlivesItsClosedScreen)
{
    // Made without the third argument and destroyed right after the call, while the document is
    // still being built.
    auto export_ = std::make_unique<PartyLedgerExportController>(scope, party("asha", "Asha", PartyType::customer, 200));
    export_->exportLedger("pdf");
    export_.reset(); // the screen closed while the document was being made
    ASSERT_TRUE(TestEnv::waitUntil([&] { return printer.jobs.size() == 1; })) << "the export runs to its end";
    EXPECT_EQ(printer.jobs.first().jobName, "Asha_Ledger.pdf");
    // Answering after the controller is gone must not reach it, and the document it left is still
    // complete.
    printer.jobs.first().done(PlatformOutcome::done()); // answering touches no controller
    EXPECT_TRUE(PdfProbe::flat(PdfProbe(printer.jobs.first().pdf).text()).contains("Closing Balance: 200.00 To Receive"));
}

// A long ledger tells how far its document has come: the share done rises to the whole document
// before it is handed over, and is gone once the export is idle again; for both formats.
TEST_F(LedgerExportTest, ALongExportShowsHowFarItHasCome)
{
    const Party asha = party("asha", "Asha", PartyType::customer, 0);
    // 3000 payments of 1 to 3000 at distinct times within one hour, enough rows for the document
    // to report its progress several times.
    db->database().execute(
        "WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 3000) "
        "INSERT INTO payments (id, business_id, party_id, amount, payment_type, payment_mode, date) "
        "SELECT printf('p%04d', n), 'biz-1', 'asha', n, 'in', 'UPI', printf('2026-01-01T10:%02d:%02d.000', n / 60 % 60, n % 60) FROM k");
    for (const char* format : {"pdf", "excel"}) {
        PartyLedgerExportController export_(scope, asha, nullptr);
        QList<double> seen;
        // Records each progress value while one is set; the cleared value at the end is not
        // recorded.
        QObject::connect(&export_, &PartyLedgerExportController::progressChanged, [&] {
            if (export_.progress()) seen << *export_.progress();
        });
        export_.exportLedger(format);
        // Either format ends in exactly one handover: a print job for PDF or shared files for
        // Excel.
        ASSERT_TRUE(TestEnv::waitUntil([&] { return printer.jobs.size() + share.files.size() == 1; })) << format;
        ASSERT_FALSE(seen.isEmpty()) << format;
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << format;
        EXPECT_GT(seen.size(), 2) << format << ": more than the start and the end";
        EXPECT_DOUBLE_EQ(*export_.progress(), 1.0) << format << ": the whole document before it is handed over";
        if (!printer.jobs.isEmpty()) printer.jobs.first().done(PlatformOutcome::done());
        else share.files.first().done(PlatformOutcome::done());
        EXPECT_FALSE(export_.isExporting());
        EXPECT_FALSE(export_.progress().has_value()) << format;
        // Cleared so the next format's wait counts from zero.
        printer.jobs.clear();
        share.files.clear();
    }
}
