// The credential store on a machine without a D-Bus secret service (as in CI): it says so, and
// every call fails at once rather than after the bus's time-out, storing nothing.
#include <gtest/gtest.h>

#include "secure_store/keychain_secure_store.h"
#include "test_env.h"

TEST(KeychainSecureStore, WithoutASecretServiceEveryCallFailsFast)
{
    // A session bus that does not exist; asked before anything in this program touches D-Bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quillora-test-bus");
    KeychainSecureStore store("quillora-test");

    std::optional<bool> available;
    store.isAvailable([&](bool a) { available = a; });
    QString readError, writeError, removeError;
    bool wrote = true, removed = true;
    std::optional<QString> value = QString("unset");
    store.read("biometric_email", [&](std::optional<QString> v, QString e) { value = v, readError = e; });
    store.write("biometric_email", "ravi@shop.in", [&](bool ok, QString e) { wrote = ok, writeError = e; });
    store.remove("biometric_email", [&](bool ok, QString e) { removed = ok, removeError = e; });
    // Every answer comes well within the bus's own 25 s time-out.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return available && !readError.isEmpty() && !writeError.isEmpty() && !removeError.isEmpty(); },
                                   15000));
    EXPECT_FALSE(*available);
    EXPECT_FALSE(value.has_value());
    EXPECT_FALSE(wrote);
    EXPECT_FALSE(removed);
    EXPECT_EQ(writeError, "No secure credential store is available on this system.");
}
