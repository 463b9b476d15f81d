// Who is acting on the local store. The account service implements it and installs it on
// DatabaseHelper (setAccountContext); the store asks it for the current user id, which scopes the
// business profiles, and for the role, which guards the admin-only operations. Without an
// installed context nobody is signed in and the role is unknown.
#pragma once

#include <QString>

#include <optional>

class AccountContext {
public:
    virtual ~AccountContext() = default;

    // The id of the account being acted as, else the signed-in user's id; nullopt when nobody is
    // signed in or the cloud client is not ready.
    virtual std::optional<QString> currentUserId() const = 0;

    // The role of the current user ("admin" or "team"); nullopt when it is not known. The store
    // treats an unknown role as not admin.
    virtual std::optional<QString> userRole() const = 0;
};
