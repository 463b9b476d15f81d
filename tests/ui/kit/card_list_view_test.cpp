// The record list's view: a long list handed over at once (the walk-in customer's hundred thousand
// ledger entries) is laid out a batch of rows per turn of the event loop, so no turn walks every
// row; a short list is laid out whole at once, as before; a long one, once laid out, scrolls over
// all its rows.
#include <QApplication>
#include <QScrollBar>

#include <gtest/gtest.h>

#include "core/widgets/card_list_view.h"
#include "core/widgets/row_list_model.h"
#include "counting_rows.h"
#include "test_env.h"

namespace {

QList<QVariantMap> rows(int count)
{
    return QList<QVariantMap>(count, QVariantMap{{QStringLiteral("name"), QStringLiteral("Sale")}});
}

} // namespace

TEST(CardListView, ALongListIsLaidOutABatchPerTurnAndAShortOneAtOnce)
{
    struct Case {
        const char* name;
        int rows;
        bool inOneTurn;
    };
    const Case cases[] = {
        {"a hundred thousand entries", 100000, false},
        {"a page of rows", 300, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountingRows model;
        CardListView view(QStringLiteral("list"));
        view.resize(400, 600);
        view.setModel(&model);
        view.show();
        QApplication::processEvents();
        model.setRows(rows(c.rows));
        qint64 mostInOneTurn = 0;
        // Each turn handles what the one before queued (the layout asked for, then its next
        // batch); the list is laid out to its end once its last row can be scrolled to.
        const auto laidOut = [&] {
            const qint64 before = model.asked;
            QApplication::processEvents();
            mostInOneTurn = std::max(mostInOneTurn, model.asked - before);
            view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
            return view.indexAt(QPoint(10, view.viewport()->height() - 2)).row() == c.rows - 1;
        };
        ASSERT_TRUE(TestEnv::waitUntil(laidOut));
        if (c.inOneTurn)
            EXPECT_GE(mostInOneTurn, c.rows) << "laid out whole in one turn";
        else
            EXPECT_LT(mostInOneTurn, c.rows / 4) << "no turn walks every row";
    }
}
