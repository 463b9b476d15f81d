// Accounts of the cloud: sign-in, sign-up, sessions, ID tokens.
// The operations are declared with the account service and sync that use them.
#pragma once

#include "service_keys.h"

class CloudAccount {
public:
    static constexpr const char* kServiceKey = platform_keys::kCloudAccount;
    virtual ~CloudAccount() = default;
};
