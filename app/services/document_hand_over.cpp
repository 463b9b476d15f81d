#include "document_hand_over.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>

QThreadPool& DocumentHandOver::pool()
{
    static QThreadPool* const builds = [] {
        auto* p = new QThreadPool; // lives as long as the program: a build may outlive every screen
        p->setObjectName(QStringLiteral("document-builds"));
        p->setMaxThreadCount(std::max(2, QThread::idealThreadCount() / 2));
        // A build still under way when the application goes (a print asked for as the window
        // closed) lays its text out with the application's fonts: the application waits for it
        // before tearing them down.
        qAddPostRoutine([] { pool().waitForDone(); });
        return p;
    }();
    return *builds;
}
