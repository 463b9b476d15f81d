// WaitingWork: the work on this device that the cloud does not have yet, as the user made it:
// bills, payments recorded on their own, and other changes (PendingKinds::count
// counts it). Every text that says how much waits says it from this, in these terms.
#pragma once

struct WaitingWork {
    int bills = 0;
    int payments = 0;
    int other = 0;
    int total() const { return bills + payments + other; }
    bool operator==(const WaitingWork&) const = default;
};
