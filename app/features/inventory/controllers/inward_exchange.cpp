/*
 * Hands out B2BService values that share one CompanionClient, made on the first service() call and
 * parented to the owner, with the stored limits.
 */
#include "inward_exchange.h"

#include "core/app_scope.h"

InwardExchange::InwardExchange(AppScope& scope, QObject* owner, B2BService::TimeLimits limits)
    : _scope(scope), _owner(owner), _limits(limits)
{
}

B2BService InwardExchange::service()
{
    if (!_client) _client = new CompanionClient(CompanionClient::setupFrom(_scope.installation(), _scope.services()), _owner);
    return B2BService(*_client, _limits);
}
