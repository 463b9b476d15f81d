// PendingKinds: the work on this device the cloud does not have, counted as the user made it
// (WaitingWork: bills, payments recorded on their own, other changes), for the header's line and
// shield, the More tab's entry and the questions before signing out or wiping the store. It reads
// the push's own bookkeeping (see database_helper_sync.cpp) and counts what
// DatabaseHelper::countPendingWork counts, across every business on the device.
#pragma once

#include "core/utils/waiting_work.h"

class DatabaseHelper;

namespace PendingKinds {

// Read in one snapshot of the store; throws AppException when it cannot be read.
WaitingWork count(DatabaseHelper& db);
// count(), for a question that already knows `counted` changes wait: when the store cannot be read
// (logged), or reads as nothing waiting, `counted` changes.
WaitingWork countOr(DatabaseHelper& db, int counted);

} // namespace PendingKinds
