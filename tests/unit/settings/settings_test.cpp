// Installation settings (INI with defaults) and the preference file, both under a redirected
// config folder.
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/settings/file_preferences.h"
#include "core/settings/installation_settings.h"
#include "test_env.h"

// Each expected value here is a default, since the path does not exist.
TEST(InstallationSettings, MissingFileGivesTheDefaults)
{
    const InstallationSettings s = InstallationSettings::load("/nonexistent/quillora.conf");
    EXPECT_EQ(s.adminPin, "8251");
    EXPECT_EQ(s.superAdminId, "");
    EXPECT_EQ(s.cloudBackend, "local");
    EXPECT_EQ(s.companionBaseUrl, "http://127.0.0.1:3000/api");
    EXPECT_FALSE(s.copyrightLine.isEmpty());
}

TEST(InstallationSettings, FileOverridesOnlyWhatItNames)
{
    QTemporaryDir dir;
    QFile f(dir.filePath("quillora.conf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // One key each in the security, cloud and companion groups; no support email is named.
    f.write("[security]\nadmin_pin=4321\nsuper_admin_id=root-uid\n[cloud]\nbackend=REST\nproject_id=p-1\n"
            "[companion]\nbase_url=http://127.0.0.1:3999/api\n");
    f.close();
    const InstallationSettings s = InstallationSettings::load(f.fileName());
    EXPECT_EQ(s.adminPin, "4321");
    EXPECT_EQ(s.superAdminId, "root-uid");
    // Written "REST", read as "rest": the backend name is lower-cased.
    EXPECT_EQ(s.cloudBackend, "rest");
    EXPECT_EQ(s.cloudOptions.projectId, "p-1");
    EXPECT_EQ(s.companionBaseUrl, "http://127.0.0.1:3999/api");
    // A key the file does not name keeps its default, empty here.
    EXPECT_EQ(s.supportEmail, "");
}

TEST(Preferences, FollowTheConfigFolderAndSurviveReopening)
{
    QTemporaryDir home;
    // Redirects the home folder, so both default paths below must lie under the temporary one.
    TestEnv::pointHomeAt(home.path());
    EXPECT_TRUE(FilePreferences::defaultPath().startsWith(home.path())) << FilePreferences::defaultPath().toStdString();
    EXPECT_TRUE(InstallationSettings::defaultPath().startsWith(home.path()));
    {
        FilePreferences prefs(FilePreferences::defaultPath());
        prefs.setValue("active_business_id", "b-1");
        prefs.setValue("isDarkMode", false);
        prefs.setValue("selectedLanguage", "hi");
    }
    FilePreferences again(FilePreferences::defaultPath());
    EXPECT_EQ(again.getString("active_business_id"), "b-1");
    EXPECT_FALSE(again.getBool("isDarkMode", true));
    // A key never written gives back the fallback passed in.
    EXPECT_TRUE(again.getBool("biometric_enabled", true)) << "absent key answers the fallback";
    EXPECT_EQ(again.getString("selectedLanguage"), "hi");
    again.remove("active_business_id");
    // A fresh instance no longer sees the key, so remove is kept in the file too.
    EXPECT_FALSE(FilePreferences(FilePreferences::defaultPath()).contains("active_business_id"));
}
