// Role, salesman mode, the admin PIN, biometric sign-in and its stored credentials, and the rule
// that no password, token or PIN reaches the log.
#include <QMutex>

#include "auth_fixture.h"

#include "core/utils/app_exception.h"
#include "services/biometric_service.h"

TEST_F(AuthTest, AFreshDeviceHasTheDefaults)
{
    EXPECT_EQ(AuthService::getUserRole(), "admin");
    EXPECT_FALSE(AuthService::isSalesmanMode());
    EXPECT_FALSE(AuthService::isBiometricEnabled());
    const QVariantMap credentials = await(AuthService::getBiometricCredentials());
    EXPECT_FALSE(credentials.value("email").isValid());
    EXPECT_FALSE(credentials.value("password").isValid());
}

TEST_F(AuthTest, SwitchesAreStoredPerDevice)
{
    AuthService::setSalesmanMode(true);
    AuthService::setBiometricEnabled(true);
    FilePreferences reopened(dir.filePath("preferences.ini"));
    EXPECT_TRUE(reopened.getBool("is_salesman_mode", false));
    EXPECT_TRUE(reopened.getBool("biometric_enabled", false));
    AuthService::setSalesmanMode(false);
    EXPECT_FALSE(AuthService::isSalesmanMode());
}

TEST_F(AuthTest, AdminPinMustMatchTheSettingExactly)
{
    struct Case {
        QString pin;
        bool accepted;
    } cases[] = {{"8251", true}, {"8251 ", false}, {" 8251", false}, {"825", false}, {"82510", false}, {"", false}, {"1234", false}};
    for (const Case& c : cases) EXPECT_EQ(AuthService::verifyAdminPin(c.pin), c.accepted) << c.pin.toStdString();

    InstallationSettings::current().adminPin = "4321";
    EXPECT_TRUE(AuthService::verifyAdminPin("4321"));
    EXPECT_FALSE(AuthService::verifyAdminPin("8251")) << "the built-in value is only the setting's default";

    // A setting left empty is the default PIN, never "no PIN".
    InstallationSettings::current().adminPin = "";
    EXPECT_TRUE(AuthService::verifyAdminPin("8251"));
    EXPECT_FALSE(AuthService::verifyAdminPin(""));
    EXPECT_FALSE(AuthService::verifyAdminPin("", ""));
    EXPECT_FALSE(AuthService::verifyAdminPin("", "4321"));
    EXPECT_TRUE(AuthService::verifyAdminPin("4321", "4321"));
}

TEST_F(AuthTest, BiometricCredentialsGoToTheSecureStore)
{
    auto saved = AuthService::saveBiometricCredentials("ravi@shop.in", "secret-pass");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return saved.isFinished(); }));
    EXPECT_NO_THROW(saved.waitForFinished());
    EXPECT_EQ(secureStore.values.value("biometric_email"), "ravi@shop.in");
    EXPECT_EQ(secureStore.values.value("biometric_password"), "secret-pass");
    EXPECT_FALSE(prefs->contains("biometric_password")) << "never in the preference file";
    EXPECT_EQ(await(AuthService::getBiometricCredentials()),
              (QVariantMap{{"email", "ravi@shop.in"}, {"password", "secret-pass"}}));
    auto replaced = AuthService::saveBiometricCredentials("asha@shop.in", "asha-pass");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return replaced.isFinished(); }));
    EXPECT_EQ(await(AuthService::getBiometricCredentials()), (QVariantMap{{"email", "asha@shop.in"}, {"password", "asha-pass"}}))
        << "the next account's credentials replace the last";

    secureStore.values.clear();
    secureStore.refuseWritesOf = "biometric_password";
    auto half = AuthService::saveBiometricCredentials("asha@shop.in", "other-pass");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return half.isFinished(); }));
    EXPECT_THROW(half.waitForFinished(), AppException);
    EXPECT_TRUE(secureStore.values.isEmpty()) << "no e-mail stays without its password";
}

TEST_F(AuthTest, WithoutASecureStoreNothingIsStoredAndBiometricSignInIsUnavailable)
{
    biometric.canVerify = true;
    PlatformServices::instance().secureStore = nullptr;
    auto saved = AuthService::saveBiometricCredentials("ravi@shop.in", "secret-pass");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return saved.isFinished(); }));
    EXPECT_THROW(saved.waitForFinished(), AppException);
    const QVariantMap credentials = await(AuthService::getBiometricCredentials());
    EXPECT_FALSE(credentials.value("email").isValid());
    EXPECT_FALSE(await(BiometricService::isBiometricAvailable(platform)));

    PlatformServices::instance().secureStore = &secureStore;
    secureStore.available = false; // a store that exists but has no service behind it
    EXPECT_FALSE(await(BiometricService::isBiometricAvailable(platform)));
    auto refused = AuthService::saveBiometricCredentials("ravi@shop.in", "secret-pass");
    ASSERT_TRUE(TestEnv::waitUntil([&] { return refused.isFinished(); }));
    EXPECT_THROW(refused.waitForFinished(), AppException);
    EXPECT_TRUE(secureStore.values.isEmpty());
}

TEST_F(AuthTest, BiometricAvailabilityAsksTheSecondQuestionOnlyWhenNeeded)
{
    struct Case {
        bool canVerify, deviceSupported, available;
        int supportQuestions;
    } cases[] = {{true, false, true, 0}, {false, true, true, 1}, {false, false, false, 1}};
    for (const Case& c : cases) {
        biometric = FakeBiometricCheck();
        biometric.canVerify = c.canVerify;
        biometric.deviceSupported = c.deviceSupported;
        EXPECT_EQ(await(BiometricService::isBiometricAvailable(platform)), c.available);
        EXPECT_EQ(biometric.supportQuestions, c.supportQuestions);
    }
    PlatformServices::instance().biometric = nullptr;
    EXPECT_FALSE(await(BiometricService::isBiometricAvailable(platform)));
    EXPECT_FALSE(await(BiometricService::authenticate(platform)));
}

TEST_F(AuthTest, TheBiometricPromptGivesItsReasonAndAnswer)
{
    biometric.userPasses = false;
    EXPECT_FALSE(await(BiometricService::authenticate(platform)));
    EXPECT_EQ(biometric.lastReason, "Please authenticate to login to Quillora");
    biometric.userPasses = true;
    EXPECT_TRUE(await(BiometricService::authenticate(platform)));
}

namespace {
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
    QtMessageHandler previous = qInstallMessageHandler(captureLog);
    const QString password = "Pa55-unique-word";
    registerOwner("Ravi", "ravi@shop.in");
    await(AuthService::registerAccount("Ravi", "ravi@shop.in", password));
    await(AuthService::login("ravi@shop.in", password + "x"));
    await(AuthService::createTeamMember("asha@shop.in", "Asha", password));
    await(AuthService::createTeamMember("asha@shop.in", "Asha", password)); // refused: in use
    documents->failSetIf = [](const QString& p) { return p.startsWith("users/"); };
    await(AuthService::createTeamMember("ravi2@shop.in", "Ravi", password));
    const auto token = await(AuthService::getAuthToken());
    PlatformServices::instance().cloudApp = nullptr;
    await(AuthService::getAuthToken());
    AuthService::verifyAdminPin("8251");
    AuthService::verifyAdminPin("0000");
    auto saved = AuthService::saveBiometricCredentials("ravi@shop.in", password);
    TestEnv::waitUntil([&] { return saved.isFinished(); });
    qInstallMessageHandler(previous);

    ASSERT_TRUE(token.has_value());
    const QString all = g_log.join('\n');
    for (const QString& secret : {password, *token, QString("8251"), QString("0000")})
        EXPECT_FALSE(all.contains(secret)) << all.toStdString();
}
