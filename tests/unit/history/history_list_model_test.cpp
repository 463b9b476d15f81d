// The rows of the history list: every page read so far (after a long scroll, thousands of bills),
// given up when the list is read again (after every save) or when its screen closes, is freed on
// a pool thread, not in the turn of the UI thread that gave it up.
#include <QThreadPool>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "features/reports/controllers/history_list_model.h"
#include "core/widgets/row_list_model.h"
#include "held_workers.h"
#include "test_env.h"

namespace {

QList<HistoryRow> page(int number, int size)
{
    QList<HistoryRow> rows;
    rows.reserve(size);
    for (int i = 0; i < size; ++i) {
        HistoryRow r;
        r.id = QStringLiteral("bill-%1-%2").arg(number).arg(i);
        r.transactionType = QStringLiteral("sale");
        r.partyId = QStringLiteral("cust");
        r.partyName = QStringLiteral("Ravi Traders");
        r.totalAmount = 100 + i;
        rows << r;
    }
    return rows;
}

HistoryCursor cursorAfter(int page)
{
    return {QStringLiteral("2026-03-01T10:00:00.000"), QStringLiteral("bill-%1-99").arg(page)};
}

} // namespace

TEST(HistoryListModel, TheRowsReadSoFarAreFreedOffTheUiThreadWhenGivenUp)
{
    struct Case {
        const char* name;
        int pages; // of 100 rows, scrolled through before the rows are given up
        bool offTheUiThread;
        std::function<void(std::unique_ptr<HistoryListModel>&)> giveUp;
    };
    const QList<Case> cases = {
        {"the list is read again", 100, true, [](auto& model) { model->reset(page(0, 100), cursorAfter(0)); }},
        {"the list's screen closes", 100, true, [](auto& model) { model.reset(); }},
        {"a single page is freed where it is given up", 1, false, [](auto& model) { model->reset({}, std::nullopt); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = std::make_unique<HistoryListModel>();
        model->reset(page(0, 100), cursorAfter(0));
        for (int p = 1; p < c.pages; ++p) model->append(page(p, 100), cursorAfter(p));
        ASSERT_EQ(model->rowCount(), c.pages * 100);
        // Shares its text with the last row until that row is freed.
        const QString witness = model->rowAt(model->rowCount() - 1).id;
        ASSERT_FALSE(witness.isDetached());
        {
            HeldWorkers workers(row_release_detail::pool()); // a row queued there cannot be freed yet
            c.giveUp(model);
            EXPECT_EQ(!witness.isDetached(), c.offTheUiThread);
        }
        EXPECT_TRUE(TestEnv::waitUntil([&] { return witness.isDetached(); })) << "the old rows are freed in the end";
    }
}
