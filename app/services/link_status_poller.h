// Keeps the companion server's link status current for a screen: asks at once when started and
// then at every tick of its interval (5 s by default), and reports each answer. No widget.
//
// At most one status request is ever waiting: a tick that comes while the previous request has
// not been answered sends nothing. Since the status request has its own time limit (see
// HeadlessNotificationService), a hanging server costs one request per time limit, never a pile
// of them. After stop() (or when the poller goes away) no further request is sent and an answer
// still on its way is not reported.
//
// States:   stopped --start()--> idle <--answer-- waiting
//                                  \--tick/start--> waiting      (a tick while waiting: nothing)
//           any --stop()--> stopped (a waiting request runs out unreported)
#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QTimer>
#include <QVariantMap>

#include <chrono>

#include "headless_notification_service.h"

class LinkStatusPoller : public QObject {
    Q_OBJECT
public:
    explicit LinkStatusPoller(const HeadlessNotificationService& service,
                              std::chrono::milliseconds interval = std::chrono::seconds(5), QObject* parent = nullptr);

    void start();
    void stop();
    bool isRunning() const { return _timer.isActive(); }
    // True while a status request has not been answered (also after stop(), until it ends).
    bool isWaiting() const { return _waiting; }

signals:
    // An answer of HeadlessNotificationService::checkStatus, in the order the requests were sent.
    void statusArrived(const QVariantMap& status);

private:
    void poll();
    void answered();

    HeadlessNotificationService _service;
    QTimer _timer;
    QFutureWatcher<QVariantMap> _watcher;
    bool _waiting = false;
    bool _report = false; // whether the waiting request's answer is still wanted
};
