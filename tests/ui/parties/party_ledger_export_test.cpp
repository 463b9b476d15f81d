// The export button on the party ledger page's title bar, with the harness's fake printer and
// share sheet: its menu, the statement to the print dialog and the workbook to the share sheet,
// the progress ring in its place while an export runs, "Export failed: " with the reason, and a
// page closed mid-export that is left alone.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include <gtest/gtest.h>

#include "core/widgets/app_bar.h"
#include "core/widgets/busy_ring.h"
#include "core/database/database_helper.h"
#include "core/database/sqlite_connection.h"
#include "core/widgets/navigator.h"
#include "file_size_limit.h"
#include "features/parties/controllers/party_ledger_export_controller.h"
#include "features/parties/screens/party_ledger_screen.h"
#include "screen_harness.h"
#include "stock_records.h"

namespace {

using namespace StockRecords;

class PartyLedgerExportScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The party is read back from the parties table rather than built in memory, so `asha`
        // carries every stored column the ledger page is given; the dereference assumes the insert
        // made the row.
        h.db().insertParty(party("asha", "Asha Stores", PartyType::customer, 500, QStringLiteral("98765")));
        asha = Party::fromMap(*h.db().database().queryFirst("SELECT * FROM parties WHERE id = ?", {"asha"}));
        // A sale of 300 gives the ledger an entry beyond the opening balance of 500, so each
        // export has real rows to write.
        h.db().saveTransaction(bill("s1", TransactionType::sale, "asha", 300, "2026-03-01T10:00:00.000", "QU/1"), {});
    }
    // The ledger page is pushed above a blank root widget, so the pop in the closing test has a
    // page to return to rather than emptying the navigator.
    PartyLedgerScreen* open()
    {
        auto* page = new PartyLedgerScreen(h.scope(), asha);
        h.show(new QWidget);
        h.push(page);
        h.settle();
        return page;
    }
    // Looked up by object name on each call, so it yields nullptr once the page is gone; the
    // closed-page test relies on that.
    QToolButton* button() const { return h.find<QToolButton>("exportLedgerButton"); }
    BusyRing* ring() const { return h.find<BusyRing>("exportProgress"); }
    // Chooses the menu entry, as a click on it does.
    void choose(const char* entry)
    {
        // A missing entry fails the test with its object name in the message; being an ASSERT
        // inside a void helper, it ends only this helper and the caller carries on.
        QAction* action = button()->menu()->findChild<QAction*>(entry);
        ASSERT_NE(action, nullptr) << entry;
        // trigger() emits the same triggered signal a menu click does; settle() then runs what the
        // export posted, so the state seen afterwards is the one right after the choice.
        action->trigger();
        h.settle();
    }
    // True when the button's icon has anything to see (the download arrow).
    bool iconShows() const
    {
        // The icon is rendered at 24 pixels and any pixel with alpha above zero counts as visible,
        // so a fully transparent icon while exporting reads as false.
        const QImage image = button()->icon().pixmap(24).toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 0) return true;
        return false;
    }
    // The two states are not complements: a mix such as an enabled button with the ring showing
    // satisfies neither, so waiting for idle() waits for all three parts together.
    bool exporting() const { return !button()->isEnabled() && ring()->isVisible() && !iconShows(); }
    bool idle() const { return button()->isEnabled() && !ring()->isVisible() && iconShows(); }

    ScreenHarness h{HarnessOptions{ScreenHarness::kPhone}};
    Party asha;
};

} // namespace

// Every direct child tool button of the app bar except the back button must be the export button,
// so any added title-bar action fails the name comparison.
TEST_F(PartyLedgerExportScreenTest, TheTitleBarsOnlyActionIsTheExportMenu)
{
    open();
    // FindDirectChildrenOnly keeps buttons nested deeper inside the bar out of the count.
    const auto actions = h.find<AppBar>("appBar")->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
    QStringList names;
    for (QToolButton* b : actions)
        if (b->objectName() != "backButton") names << b->objectName();
    EXPECT_EQ(names, QStringList{"exportLedgerButton"});
    EXPECT_EQ(button()->toolTip(), "Export Ledger");
    EXPECT_EQ(button()->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_EQ(button()->popupMode(), QToolButton::InstantPopup);
    QStringList entries;
    for (QAction* a : button()->menu()->actions()) {
        entries << a->text();
        // Each menu entry must carry an icon; the entry's text is put in the failure message.
        EXPECT_FALSE(a->icon().isNull()) << a->text().toStdString();
    }
    EXPECT_EQ(entries, (QStringList{"Export as PDF", "Export as Excel"}));
    EXPECT_TRUE(idle());
    EXPECT_EQ(ring()->size(), QSize(20, 20));
}

TEST_F(PartyLedgerExportScreenTest, EachFormatGoesToItsServiceWithTheRingShownUntilItIsAnswered)
{
    open();
    choose("exportPdf");
    EXPECT_TRUE(exporting());
    // Polls until the fake printer has received exactly one job, since the document is produced
    // after the choice returns.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return h.printing.jobs.size() == 1; }));
    EXPECT_TRUE(exporting()) << "until the print dialog is done";
    h.settle();
    // Once the job has reached the dialog, the ring shows a finished fraction of 1.0 and stops
    // turning instead of spinning on.
    EXPECT_EQ(ring()->progress(), 1.0) << "the ring stands at the whole document while the dialog is open";
    EXPECT_FALSE(ring()->isTurning());
    EXPECT_EQ(h.printing.jobs.first().jobName, "Asha Stores_Ledger.pdf");
    EXPECT_TRUE(h.printing.jobs.first().pdf.startsWith("%PDF"));
    // Only the answer from the print dialog returns the button; until then exporting() must hold,
    // as checked above.
    h.printing.jobs.first().done(PlatformOutcome::done());
    h.settle();
    EXPECT_TRUE(idle());
    EXPECT_FALSE(ring()->isTurning());
    // The progress is an optional that is cleared after the answer, so a second export does not
    // begin at 1.0.
    EXPECT_FALSE(ring()->progress().has_value()) << "the next export starts from nothing";

    choose("exportExcel");
    EXPECT_TRUE(exporting());
    ASSERT_TRUE(TestEnv::waitUntil([&] { return h.share.files.size() == 1; }));
    EXPECT_TRUE(exporting()) << "until the share sheet is done";
    EXPECT_EQ(h.share.files.first().fileNames, QStringList{"Asha Stores_Ledger.xlsx"});
    EXPECT_EQ(h.share.files.first().text, "Asha Stores Ledger Excel");
    // A workbook is a zip archive, whose bytes begin with "PK".
    EXPECT_TRUE(h.share.files.first().contents.first().startsWith("PK")) << "a zip, as a workbook is";
    // A cancelled share sheet returns the button exactly as a completed one does, with no message
    // shown.
    h.share.files.first().done(PlatformOutcome::cancelled());
    h.settle();
    EXPECT_TRUE(idle());
    EXPECT_EQ(h.snack(), "") << "a cancelled share sheet is no failure";
}

TEST_F(PartyLedgerExportScreenTest, AFailureSaysExportFailedWithTheReasonAndTheButtonReturns)
{
    open();
    // Each case arranges the fake service, picks a menu entry and, when answer is set, answers the
    // job that was created; an empty answer means the service refuses at the moment the export is
    // handed to it.
    const struct {
        const char* what;
        const char* entry;
        std::function<void(ScreenHarness&)> arrange;
        std::function<void(ScreenHarness&)> answer; // may be empty: the failure is at once
        const char* snack;
    } cases[] = {
        {"a printer that refuses the job", "exportPdf", [](ScreenHarness& h) { h.printing.failWith = "printer offline"; }, {},
         "Export failed: printer offline"},
        {"a print dialog that fails", "exportPdf", [](ScreenHarness& h) { h.printing.failWith.clear(); },
         [](ScreenHarness& h) { h.printing.jobs.last().done(PlatformOutcome::failed("no printer installed")); },
         "Export failed: no printer installed"},
        {"a share sheet that refuses", "exportExcel", [](ScreenHarness& h) { h.share.failWith = "nothing to share with"; }, {},
         "Export failed: nothing to share with"},
        {"a share sheet that fails", "exportExcel", [](ScreenHarness& h) { h.share.failWith.clear(); },
         [](ScreenHarness& h) { h.share.files.last().done(PlatformOutcome::failed("share target crashed")); },
         "Export failed: share target crashed"},
    };
    for (const auto& c : cases) {
        // Each arrange sets or clears failWith, so a refusal set up by an earlier case cannot leak
        // into the next one.
        c.arrange(h);
        // Jobs and files accumulate across cases, so the count before the choice lets the wait
        // below notice the new job, and last() is that job.
        const auto jobs = h.printing.jobs.size() + h.share.files.size();
        choose(c.entry);
        if (c.answer) {
            ASSERT_TRUE(TestEnv::waitUntil([&] { return h.printing.jobs.size() + h.share.files.size() > jobs; })) << c.what;
            c.answer(h);
        }
        // The button has to come back for every failure, whether the refusal came at once or with
        // the later answer.
        ASSERT_TRUE(TestEnv::waitUntil([&] { return idle(); })) << c.what;
        h.settle();
        EXPECT_EQ(h.snack(), c.snack) << c.what;
    }
    // The store unreadable: the reading fails at once.
    h.db().database().execute("DROP TABLE transactions");
    choose("exportPdf");
    EXPECT_TRUE(idle());
    EXPECT_TRUE(h.snack().startsWith("Export failed: ")) << h.snack().toStdString();
}

// The disk fills up while the workbook is written (no file may grow past 64 KB): the export says
// so in the user's words and hands nothing to the share sheet; with room, the same ledger goes out
// whole.
TEST_F(PartyLedgerExportScreenTest, ADiskThatFillsUpDuringTheWorkbookSaysSoAndSharesNothing)
{
    // The dereference assumes the fixture left an active business for the payments to belong to.
    const QString business = *h.db().getActiveBusinessId();
    // The recursive CTE counts i from 1 to 1500, adding payments p1 to p1500 with amounts from
    // 100.1 (i = 1) to 250 (i = 1500); these rows make the workbook grow past the 64 KB cap set
    // below.
    h.db().database().execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500) "
        "INSERT INTO payments (id, business_id, party_id, amount, payment_type, payment_mode, date) "
        "SELECT 'p' || i, ?, 'asha', 100 + i / 10.0, 'in', 'UPI', '2026-03-02T10:00:00.000' FROM n",
        {business});
    open();
    {
        // The limit lasts only for this block: it is lifted when `full` is destroyed, so the
        // second export below has room.
        FileSizeLimit full(64 * 1024);
        ASSERT_TRUE(full.isSet());
        choose("exportExcel");
        // Waiting for idle rather than for a share is required, because a failed write must never
        // reach the share sheet.
        ASSERT_TRUE(TestEnv::waitUntil([&] { return idle(); }));
    }
    h.settle();
    EXPECT_EQ(h.snack(), "Export failed: there is not enough space on the disk.");
    EXPECT_TRUE(h.share.files.isEmpty()) << "nothing cut short is handed on";

    // The same 1500-payment ledger, exported again without the cap, reaches the share sheet as a
    // complete workbook.
    choose("exportExcel");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return h.share.files.size() == 1; }));
    EXPECT_TRUE(h.share.files.first().contents.first().startsWith("PK"));
    h.share.files.first().done(PlatformOutcome::done());
    h.settle();
    EXPECT_TRUE(idle());
}

TEST_F(PartyLedgerExportScreenTest, APageClosedWhileExportingLetsTheExportFinishUntouched)
{
    open();
    choose("exportPdf");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return h.printing.jobs.size() == 1; }));
    // The page is popped while its print job is still waiting for an answer from the dialog.
    h.navigator().pop();
    h.settle();
    EXPECT_EQ(h.find<QToolButton>("exportLedgerButton"), nullptr);
    // The job's callback outlives the page; answering it with a failure must neither crash nor
    // show a message.
    h.printing.jobs.first().done(PlatformOutcome::failed("late failure")); // nothing left to tell
    h.settle();
    EXPECT_EQ(h.snack(), "");
}

TEST(PartyLedgerTitleBar, IsTealWithWhiteTextInBothThemes)
{
    const QColor teal(0x0D, 0x94, 0x88);
    // Each theme gets its own harness and party, because the theme is fixed when the harness is
    // created.
    for (bool dark : {false, true}) {
        ScreenHarness h{HarnessOptions{ScreenHarness::kPhone, dark}};
        h.db().insertParty(party("asha", "Asha Stores", PartyType::customer, 0, QString()));
        const Party asha = Party::fromMap(*h.db().database().queryFirst("SELECT * FROM parties WHERE id = ?", {"asha"}));
        h.show(new QWidget);
        h.push(new PartyLedgerScreen(h.scope(), asha));
        h.settle();
        auto* bar = h.find<AppBar>("appBar");
        ASSERT_NE(bar, nullptr);
        const QImage image = bar->grab().toImage();
        // Samples the middle of the bar's second pixel row, where the title text and the edges
        // cannot cover the background.
        EXPECT_EQ(QColor(image.pixel(image.width() / 2, 1)), teal) << (dark ? "dark" : "light");
        auto* title = h.find<QLabel>("appBarTitle");
        EXPECT_EQ(title->palette().color(QPalette::WindowText), QColor(Qt::white)) << (dark ? "dark" : "light");
    }
}
