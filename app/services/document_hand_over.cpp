#include "document_hand_over.h"

#include <QThread>

#include <algorithm>

QThreadPool& DocumentHandOver::pool()
{
    static QThreadPool* const builds = [] {
        auto* p = new QThreadPool; // lives as long as the program: a build may outlive every screen
        p->setObjectName(QStringLiteral("document-builds"));
        p->setMaxThreadCount(std::max(2, QThread::idealThreadCount() / 2));
        return p;
    }();
    return *builds;
}
