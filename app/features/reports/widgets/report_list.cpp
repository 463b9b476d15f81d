#include "report_list.h"

#include <QListView>

namespace ReportList {

void setUp(QListView* list, const QString& objectName)
{
    list->setObjectName(objectName);
    list->setFrameShape(QFrame::NoFrame);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setResizeMode(QListView::Adjust);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setStyleSheet(QStringLiteral("QListView#%1 { background: transparent; border: none; }").arg(objectName));
}

} // namespace ReportList
