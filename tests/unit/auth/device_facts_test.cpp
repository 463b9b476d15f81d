// Role, salesman mode, the admin PIN, biometric sign-in and its stored credentials, and the rule
// that no password, token or PIN reaches the log.
#include <QMutex>

#include "auth_fixture.h"

#include "core/utils/app_exception.h"
#include "services/biometric_service.h"

// Checks AuthService's per-device facts over the AuthTest fixture: role and salesman-mode
// defaults, switches persisted in the preference file, admin PIN matching, biometric credentials
// kept in the secure store, biometric availability and prompt, and that no password, token or PIN
// is logged. Each test changes the fixture's platform services, installation settings,
// secure-store fake or biometric fake directly and then reads the service's answer. The log test
// installs a global Qt message handler for its duration and puts the previous one back.
TEST_F(AuthTest, AFreshDeviceHasTheDefaults)
{
    EXPECT_EQ(auth.getUserRole(), "admin");
    EXPECT_FALSE(auth.isSalesmanMode());
    EXPECT_FALSE(auth.isBiometricEnabled());
    const QVariantMap credentials = await(auth.getBiometricCredentials());
    EXPECT_FALSE(credentials.value("email").isValid());
    EXPECT_FALSE(credentials.value("password").isValid());
}

TEST_F(AuthTest, SwitchesAreStoredPerDevice)
{
    auth.setSalesmanMode(true);
    auth.setBiometricEnabled(true);
    // A second FilePreferences on the same file shows that the switches were written to disk, not
    // only held in memory.
    FilePreferences reopened(dir.filePath("preferences.ini"));
    EXPECT_TRUE(reopened.getBool("is_salesman_mode", false));
    EXPECT_TRUE(reopened.getBool("biometric_enabled", false));
    auth.setSalesmanMode(false);
    EXPECT_FALSE(auth.isSalesmanMode());
}

TEST_F(AuthTest, AdminPinMustMatchTheSettingExactly)
{
    // The match is exact, with no trimming: a trailing or leading space, a missing or extra digit,
    // or an empty string is refused. With default settings only "8251" passes.
    struct Case {
        QString pin;
        bool accepted;
    } cases[] = {{"8251", true}, {"8251 ", false}, {" 8251", false}, {"825", false}, {"82510", false}, {"", false}, {"1234", false}};
    for (const Case& c : cases) EXPECT_EQ(auth.verifyAdminPin(c.pin), c.accepted) << c.pin.toStdString();

    // Once the setting holds a value, only that value is accepted.
    settings.adminPin = "4321";
    EXPECT_TRUE(auth.verifyAdminPin("4321"));
    EXPECT_FALSE(auth.verifyAdminPin("8251")) << "the built-in value is only the setting's default";

    // A setting left empty is the default PIN, never "no PIN".
    settings.adminPin = "";
    EXPECT_TRUE(auth.verifyAdminPin("8251"));
    EXPECT_FALSE(auth.verifyAdminPin(""));
    // With a second argument, the pin must equal it; an empty pin is refused even when the second
    // argument is empty too.
    EXPECT_FALSE(auth.verifyAdminPin("", ""));
    EXPECT_FALSE(auth.verifyAdminPin("", "4321"));
    EXPECT_TRUE(auth.verifyAdminPin("4321", "4321"));
}

TEST_F(AuthTest, BiometricCredentialsGoToTheSecureStore)
{
    auto saved = auth.saveBiometricCredentials("ravi@shop.in", "secret-pass");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return saved.isFinished(); }));
    EXPECT_NO_THROW(saved.waitForFinished());
    EXPECT_EQ(secureStore.values.value("biometric_email"), "ravi@shop.in");
    EXPECT_EQ(secureStore.values.value("biometric_password"), "secret-pass");
    // The password must appear only in the secure store, never in the preference file.
    EXPECT_FALSE(prefs->contains("biometric_password")) << "never in the preference file";
    EXPECT_EQ(await(auth.getBiometricCredentials()),
              (QVariantMap{{"email", "ravi@shop.in"}, {"password", "secret-pass"}}));
    auto replaced = auth.saveBiometricCredentials("asha@shop.in", "asha-pass");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return replaced.isFinished(); }));
    EXPECT_EQ(await(auth.getBiometricCredentials()), (QVariantMap{{"email", "asha@shop.in"}, {"password", "asha-pass"}}))
        << "the next account's credentials replace the last";

    secureStore.values.clear();
    // The fake refuses only the password write. The save then fails with AppException and leaves
    // no e-mail behind, so the store never holds half a pair.
    secureStore.refuseWritesOf = "biometric_password";
    auto half = auth.saveBiometricCredentials("asha@shop.in", "other-pass");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return half.isFinished(); }));
    EXPECT_THROW(half.waitForFinished(), AppException);
    EXPECT_TRUE(secureStore.values.isEmpty()) << "no e-mail stays without its password";
}

TEST_F(AuthTest, WithoutASecureStoreNothingIsStoredAndBiometricSignInIsUnavailable)
{
    // The prompt could verify, yet without a secure store biometric sign-in is still reported
    // unavailable.
    biometric.canVerify = true;
    platform.secureStore = nullptr;
    auto saved = auth.saveBiometricCredentials("ravi@shop.in", "secret-pass");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return saved.isFinished(); }));
    EXPECT_THROW(saved.waitForFinished(), AppException);
    const QVariantMap credentials = await(auth.getBiometricCredentials());
    EXPECT_FALSE(credentials.value("email").isValid());
    EXPECT_FALSE(await(BiometricService::isBiometricAvailable(platform)));

    platform.secureStore = &secureStore;
    // A store object that reports itself unavailable counts as no store, both for availability and
    // for saving.
    secureStore.available = false; // a store that exists but has no service behind it
    EXPECT_FALSE(await(BiometricService::isBiometricAvailable(platform)));
    auto refused = auth.saveBiometricCredentials("ravi@shop.in", "secret-pass");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return refused.isFinished(); }));
    EXPECT_THROW(refused.waitForFinished(), AppException);
    EXPECT_TRUE(secureStore.values.isEmpty());
}

TEST_F(AuthTest, BiometricAvailabilityAsksTheSecondQuestionOnlyWhenNeeded)
{
    // Availability is true when either answer is true. The device-support question is asked only
    // when canVerify is false: zero times for the first case and once for the other two.
    struct Case {
        bool canVerify, deviceSupported, available;
        int supportQuestions;
    } cases[] = {{true, false, true, 0}, {false, true, true, 1}, {false, false, false, 1}};
    for (const Case& c : cases) {
        // A fresh fake for each case, so supportQuestions counts from zero.
        biometric = FakeBiometricCheck();
        biometric.canVerify = c.canVerify;
        biometric.deviceSupported = c.deviceSupported;
        EXPECT_EQ(await(BiometricService::isBiometricAvailable(platform)), c.available);
        EXPECT_EQ(biometric.supportQuestions, c.supportQuestions);
    }
    // Without a biometric service, both availability and authentication answer false.
    platform.biometric = nullptr;
    EXPECT_FALSE(await(BiometricService::isBiometricAvailable(platform)));
    EXPECT_FALSE(await(BiometricService::authenticate(platform)));
}

TEST_F(AuthTest, TheBiometricPromptGivesItsReasonAndAnswer)
{
    biometric.userPasses = false;
    EXPECT_FALSE(await(BiometricService::authenticate(platform)));
    // The prompt receives a fixed reason text, checked exactly.
    EXPECT_EQ(biometric.lastReason, "Please authenticate to login to Quillora");
    biometric.userPasses = true;
    EXPECT_TRUE(await(BiometricService::authenticate(platform)));
}

namespace {
// The handler can be called from any thread, so access to the shared list is serialised.
QMutex g_logMutex;
QStringList g_log;
void captureLog(QtMsgType, const QMessageLogContext&, const QString& message)
{
    QMutexLocker lock(&g_logMutex);
    g_log << message;
}
} // namespace

TEST_F(AuthTest, NoPasswordTokenOrPinReachesTheLog)
{
    g_log.clear();
    // Only non-fatal checks run between here and the restore below, so the previous handler is
    // always put back.
    QtMessageHandler previous = qInstallMessageHandler(captureLog);
    const QString password = "Pa55-unique-word";
    registerOwner("Ravi", "ravi@shop.in");
    // The same address again, now with the unique password, so that this call's path also handles
    // the secret.
    await(auth.registerAccount("Ravi", "ravi@shop.in", password));
    // The wrong password contains the real one, so logging it would also reveal
    // "Pa55-unique-word".
    await(auth.login("ravi@shop.in", password + "x"));
    await(auth.createTeamMember("asha@shop.in", "Asha", password));
    await(auth.createTeamMember("asha@shop.in", "Asha", password)); // refused: in use
    // Writes under users/ now fail, so this team member's creation takes its failure path with the
    // password in hand.
    documents->failSetIf = [](const QString& p) { return p.startsWith("users/"); };
    await(auth.createTeamMember("ravi2@shop.in", "Ravi", password));
    const auto token = await(auth.getAuthToken());
    // Asking for a token with no cloud app covers that path as well; the token checked below comes
    // from the earlier call.
    platform.cloudApp = nullptr;
    await(auth.getAuthToken());
    auth.verifyAdminPin("8251");
    auth.verifyAdminPin("0000");
    auto saved = auth.saveBiometricCredentials("ravi@shop.in", password);
    TestEnv::waitUntil([&] { return saved.isFinished(); });
    qInstallMessageHandler(previous);

    ASSERT_TRUE(token.has_value());
    const QString all = g_log.join('\n');
    // Both PINs are checked, the one that matches and the one that does not.
    for (const QString& secret : {password, *token, QString("8251"), QString("0000")})
        EXPECT_FALSE(all.contains(secret)) << all.toStdString();
}
