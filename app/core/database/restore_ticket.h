// The generation of one restore from the cloud. DatabaseHelper::beginRestore hands it out before
// the cloud is read; the caller that waits for the restore marks it abandoned when it stops
// waiting; insertCloudData then discards the restore's data, without touching the store, when it
// was abandoned and a local write has happened since it began, so a late restore never replaces
// what the user entered meanwhile.
//
//   idle --beginRestore--> reading (the cloud) --insertCloudData--> replacing --> done
//                                     |                                 (abandoned and written since)
//                                     +---------------------------------------> discarded
#pragma once

#include <QtGlobal>

#include <atomic>

class RestoreTicket {
public:
    explicit RestoreTicket(qint64 startedAtWrite) : _startedAtWrite(startedAtWrite) {}

    // The caller gave up waiting for the restore.
    void abandon() { _abandoned = true; }
    bool abandoned() const { return _abandoned; }
    // The store's write count when the restore began.
    qint64 startedAtWrite() const { return _startedAtWrite; }

private:
    const qint64 _startedAtWrite;
    std::atomic<bool> _abandoned{false};
};
