// The operating system's secure credential store. Answers arrive on the UI event loop.
#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "service_keys.h"

class SecureStore {
public:
    static constexpr const char* kServiceKey = platform_keys::kSecureStore;
    using ReadCallback = std::function<void(std::optional<QString> value, QString error)>;
    using DoneCallback = std::function<void(bool ok, QString error)>;

    virtual ~SecureStore() = default;
    virtual void read(const QString& key, ReadCallback done) = 0;
    virtual void write(const QString& key, const QString& value, DoneCallback done) = 0;
    virtual void remove(const QString& key, DoneCallback done) = 0;
    // Whether a store is there to take credentials at all.
    virtual void isAvailable(std::function<void(bool available)> done) { done(true); }
};
