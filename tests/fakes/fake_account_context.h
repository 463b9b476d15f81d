// An account context for tests: the user id and the role it answers are set by the test.
#pragma once

#include <QString>

#include <optional>

#include "core/database/account_context.h"

class FakeAccountContext final : public AccountContext {
public:
    std::optional<QString> currentUserId() const override { return userId; }
    std::optional<QString> userRole() const override { return role; }
    std::optional<QString> userId;
    std::optional<QString> role = QStringLiteral("admin");
};
