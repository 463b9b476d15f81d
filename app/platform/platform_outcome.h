// How a request to a platform facility ended: done, cancelled by the user, or failed with a reason.
// A cancel is not an error: screens say nothing; a failure is shown with its reason.
#pragma once

#include <QString>

struct PlatformOutcome {
    enum class Status { Done, Cancelled, Failed };
    Status status = Status::Done;
    QString error; // set for Failed

    static PlatformOutcome done() { return {Status::Done, {}}; }
    static PlatformOutcome cancelled() { return {Status::Cancelled, {}}; }
    static PlatformOutcome failed(const QString& reason) { return {Status::Failed, reason}; }
    bool isDone() const { return status == Status::Done; }
    bool isCancelled() const { return status == Status::Cancelled; }
    bool isFailed() const { return status == Status::Failed; }
};
