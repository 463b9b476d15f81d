#include "report_list.h"

#include "core/widgets/card_list_view.h"

#include <QListView>

namespace ReportList {

void setUp(QListView* list, const QString& objectName)
{
    list->setObjectName(objectName);
    list->setFrameShape(QFrame::NoFrame);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setResizeMode(QListView::Adjust);
    // A busy item's tens of thousands of movements, or a shop's open bills, laid out a batch per
    // turn as the record lists are: the layout visits every row.
    list->setLayoutMode(QListView::Batched);
    list->setBatchSize(CardListView::kLayoutBatch);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setStyleSheet(QStringLiteral("QListView#%1 { background: transparent; border: none; }").arg(objectName));
}

} // namespace ReportList
