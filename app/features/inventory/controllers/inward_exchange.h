// How the supplier-bill screens reach the companion server: a B2BService over a network client made
// from the installation's companion address and the platform's cloud account (for the identity
// token), owned by the controller that asks. The time limits are B2BService's own unless a caller
// (a test) gives shorter ones.
#pragma once

#include <QPointer>

#include "services/b2b_service.h"
#include "services/companion_client.h"

class QObject;
struct AppScope;

class InwardExchange {
public:
    InwardExchange(AppScope& scope, QObject* owner, B2BService::TimeLimits limits = {});

    const B2BService::TimeLimits& limits() const { return _limits; }
    // The service, its client made on first use (so the scope's settings are read then).
    B2BService service();

private:
    AppScope& _scope;
    QObject* _owner;
    B2BService::TimeLimits _limits;
    QPointer<CompanionClient> _client;
};
