/*
 * Makes the default fetch: one companion client, owned by owner, serves every call, each through a
 * new B2BService for that business id.
 */
#include "pending_inwards_source.h"

#include "core/app_scope.h"
#include "services/b2b_service.h"
#include "services/companion_client.h"

PendingInwardsSource::Fetch PendingInwardsSource::companionServer(AppScope& scope, QObject* owner)
{
    auto* client = new CompanionClient(CompanionClient::setupFrom(scope.installation(), scope.services()), owner);
    return [client](const QString& businessId) { return B2BService(*client).fetchPendingInwards(businessId); };
}
