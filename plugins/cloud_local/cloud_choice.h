// Which cloud the host's four cloud services speak to, read from the installation settings file
// (the plug-ins do not link the application library, so they read it themselves): the embedded
// backend by default, the hosted cloud over its REST APIs with "[cloud] backend=rest". The four
// services of one run share one backend (or one REST client).
#pragma once

#include "platform/cloud_account.h"
#include "platform/cloud_app.h"
#include "platform/cloud_documents.h"
#include "platform/cloud_files.h"

namespace cloud_choice {
CloudApp* makeApp();
CloudAccount* makeAccount();
CloudDocuments* makeDocuments();
CloudFiles* makeFiles();
} // namespace cloud_choice
