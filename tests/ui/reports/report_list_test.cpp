// The report screens' lists (a busy item's tens of thousands of stock movements, a shop's open
// bills) are laid out a batch of rows per turn of the event loop once they are long, as the record
// lists are: no turn walks every row.
#include <QApplication>
#include <QListView>
#include <QScrollBar>

#include <gtest/gtest.h>

#include "core/widgets/card_list_view.h"
#include "core/widgets/row_list_model.h"
#include "counting_rows.h"
#include "features/reports/widgets/report_list.h"
#include "test_env.h"

TEST(ReportList, ALongListIsLaidOutABatchPerTurn)
{
    const int rows = 4 * CardListView::kLayoutBatch;
    CountingRows model;
    QListView view;
    ReportList::setUp(&view, QStringLiteral("movementList"));
    view.setUniformItemSizes(true);
    view.resize(400, 600);
    view.setModel(&model);
    view.show();
    QApplication::processEvents();
    model.setRows(QList<QVariantMap>(rows, QVariantMap{{QStringLiteral("name"), QStringLiteral("Bill #1")}}));
    qint64 mostInOneTurn = 0;
    ASSERT_TRUE(TestEnv::waitUntil([&] {
        const qint64 before = model.asked;
        QApplication::processEvents();
        mostInOneTurn = std::max(mostInOneTurn, model.asked - before);
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
        return view.indexAt(QPoint(10, view.viewport()->height() - 2)).row() == rows - 1;
    })) << "laid out to its last row in the end";
    EXPECT_LT(mostInOneTurn, rows) << "no turn walks every row (it asks twice for each)";
}
