#include "document_hand_over.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>

namespace {

QThreadPool* builds = nullptr;

// A build still under way when the application goes (a print asked for as the window closed) lays
// its text out with the application's fonts: the application waits for it before tearing them down.
void finishBuilds()
{
    if (builds) builds->waitForDone();
}

} // namespace

QThreadPool& DocumentHandOver::pool()
{
    static QThreadPool* const pool = [] {
        builds = new QThreadPool; // lives as long as the program: a build may outlive every screen
        builds->setObjectName(QStringLiteral("document-builds"));
        builds->setMaxThreadCount(std::max(2, QThread::idealThreadCount() / 2));
        qAddPostRoutine(finishBuilds);
        return builds;
    }();
    return *pool;
}
