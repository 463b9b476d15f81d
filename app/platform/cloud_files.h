// Cloud file storage for bill attachments.
// The operations are declared with the account service and sync that use them.
#pragma once

#include "service_keys.h"

class CloudFiles {
public:
    static constexpr const char* kServiceKey = platform_keys::kCloudFiles;
    virtual ~CloudFiles() = default;
};
