// See link_status_poller.h.
#include "link_status_poller.h"

#include <utility>

LinkStatusPoller::LinkStatusPoller(const HeadlessNotificationService& service, std::chrono::milliseconds interval,
                                   QObject* parent)
    : QObject(parent), _service(service)
{
    _timer.setInterval(interval);
    connect(&_timer, &QTimer::timeout, this, &LinkStatusPoller::poll);
    connect(&_watcher, &QFutureWatcherBase::finished, this, &LinkStatusPoller::answered);
}

void LinkStatusPoller::start()
{
    if (_timer.isActive()) return;
    _timer.start();
    if (_waiting) _report = true; // the request still out is as fresh as a new one would be
    else poll();
}

void LinkStatusPoller::stop()
{
    _timer.stop();
    _report = false;
}

void LinkStatusPoller::poll()
{
    if (_waiting) return;
    _waiting = true;
    _report = true;
    _watcher.setFuture(_service.checkStatus());
}

void LinkStatusPoller::answered()
{
    _waiting = false;
    const bool report = std::exchange(_report, false);
    // A cancelled request (its client went away) has no answer to report.
    if (!report || _watcher.isCanceled() || _watcher.future().resultCount() == 0) return;
    emit statusArrived(_watcher.result());
}
