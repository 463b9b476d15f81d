// The cloud document database: documents and sub-collections.
// The operations are declared with the account service and sync that use them.
#pragma once

#include "service_keys.h"

class CloudDocuments {
public:
    static constexpr const char* kServiceKey = platform_keys::kCloudDocuments;
    virtual ~CloudDocuments() = default;
};
