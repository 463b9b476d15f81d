// The failure of a cloud call: a short machine-readable code ("permission-denied",
// "requires-recent-login", "invalid-credential", "not-found", ...) and a readable message. A
// default-made error means success. The domain tells account failures from the others, because the
// account service words account failures differently (it shows their message alone).
#pragma once

#include <QString>

class CloudError {
public:
    enum class Domain { None, Account, Documents, Files, App, Network };

    CloudError() = default;
    CloudError(Domain domain, QString code, QString message)
        : domain(domain), code(std::move(code)), message(std::move(message))
    {
    }

    static CloudError account(const QString& code, const QString& message) { return {Domain::Account, code, message}; }
    static CloudError documents(const QString& code, const QString& message) { return {Domain::Documents, code, message}; }
    static CloudError files(const QString& code, const QString& message) { return {Domain::Files, code, message}; }
    static CloudError app(const QString& code, const QString& message) { return {Domain::App, code, message}; }
    static CloudError network(const QString& message) { return {Domain::Network, QStringLiteral("unavailable"), message}; }

    bool isError() const { return !code.isEmpty(); }
    explicit operator bool() const { return isError(); }
    bool isAccountError() const { return domain == Domain::Account; }

    // The text shown where a failure is reported as a whole: "[code] message".
    QString toString() const
    {
        if (!isError()) return {};
        if (message.isEmpty()) return QStringLiteral("[%1]").arg(code);
        return QStringLiteral("[%1] %2").arg(code, message);
    }

    Domain domain = Domain::None;
    QString code;
    QString message;
};
