// The language and theme providers: defaults, change notification, and the stored choice that a
// restart (a new preference store over the same file, a new provider) finds again.
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include "core/settings/file_preferences.h"
#include "platform/platform_services.h"
#include "providers/language_provider.h"
#include "providers/theme_provider.h"

namespace {

// A preference file of its own; restart() drops the store and opens the same file again.
class ProviderTest : public ::testing::Test {
protected:
    // Each test starts from an empty preference file, because SetUp goes through restart and the
    // temporary directory is new for every test object.
    void SetUp() override { restart(); }

    // Reassigning the unique_ptr destroys the old store and opens a new one on the same path. The
    // tests then check that a value written through the old store is read back through the new
    // one.
    void restart()
    {
        _prefs = std::make_unique<FilePreferences>(_dir.filePath(QStringLiteral("preferences.ini")));
    }
    // Handed out as the base Preferences type that the providers take. The reference is no longer
    // valid after the next restart, so callers must fetch it again after each one.
    Preferences& prefs() { return *_prefs; }

private:
    // Declared before _prefs, so the directory is built first and destroyed last, and the store is
    // always torn down while its file's directory still exists.
    QTemporaryDir _dir;
    std::unique_ptr<FilePreferences> _prefs;
};

} // namespace

TEST_F(ProviderTest, LanguageStartsEnglishWithNothingStored)
{
    // Nothing has been stored yet, so the provider falls back to English.
    LanguageProvider p(&prefs());
    EXPECT_EQ(p.languageCode(), QStringLiteral("en"));
    EXPECT_EQ(p.locale().language(), QLocale::English);
    // Reading the default does not write it, so the key stays absent.
    EXPECT_FALSE(prefs().contains(LanguageProvider::preferenceKey));
}

TEST_F(ProviderTest, LanguageSetNotifiesOnceAndIsKeptAcrossRestart)
{
    {
        // This block ends the provider and its spy before restart replaces the store that the
        // provider points into.
        LanguageProvider p(&prefs());
        QSignalSpy spy(&p, &LanguageProvider::changed);
        p.setLanguage(QStringLiteral("ur"));
        // One setLanguage call gives exactly one changed signal.
        EXPECT_EQ(spy.count(), 1);
        EXPECT_EQ(p.languageCode(), QStringLiteral("ur"));
        EXPECT_EQ(p.locale().language(), QLocale::Urdu);
    }
    restart();
    // This reads the literal key name, so the spelling of the stored key is fixed as well as the
    // value.
    EXPECT_EQ(prefs().getString(QStringLiteral("selectedLanguage")), QStringLiteral("ur"));
    LanguageProvider after(&prefs());
    EXPECT_EQ(after.languageCode(), QStringLiteral("ur"));
}

TEST_F(ProviderTest, StoredLanguageIsInForceFromConstruction)
{
    // The value is written before the provider exists, so only its constructor can pick it up.
    prefs().setValue(QStringLiteral("selectedLanguage"), QStringLiteral("hi"));
    LanguageProvider p(&prefs());
    EXPECT_EQ(p.languageCode(), QStringLiteral("hi"));
    EXPECT_EQ(p.locale().language(), QLocale::Hindi);
}

TEST_F(ProviderTest, ThemeStartsDarkWithNothingStored)
{
    ThemeProvider p(&prefs());
    EXPECT_TRUE(p.isDarkMode());
    EXPECT_TRUE(p.themeData().isDark());
    EXPECT_EQ(p.themeData().primary(), QColor("#818CF8"));
    // The dark default is not written back to the store.
    EXPECT_FALSE(prefs().contains(ThemeProvider::preferenceKey));
}

TEST_F(ProviderTest, ThemeToggleNotifiesStoresAndIsKeptAcrossRestart)
{
    {
        // Same scoping as above: the provider and spy are gone before the store is replaced.
        ThemeProvider p(&prefs());
        QSignalSpy spy(&p, &ThemeProvider::changed);
        p.toggleTheme();
        EXPECT_EQ(spy.count(), 1);
        EXPECT_FALSE(p.isDarkMode());
        EXPECT_FALSE(p.themeData().isDark());
        EXPECT_EQ(p.themeData().primary(), QColor("#0D9488"));
    }
    restart();
    // The fallback passed here is true, so a false result can only come from a stored false.
    EXPECT_FALSE(prefs().getBool(QStringLiteral("isDarkMode"), true));
    ThemeProvider after(&prefs());
    EXPECT_FALSE(after.isDarkMode());
    // The new provider takes the stored light mode, which shows in its light background.
    EXPECT_EQ(after.themeData().background(), QColor("#F8FAFC"));
}

TEST_F(ProviderTest, ThemeToggledTwiceReturnsToTheFirstThemeAndStoresIt)
{
    ThemeProvider p(&prefs());
    // The starting theme is copied so it can be compared after two toggles.
    const AppTheme first = p.themeData();
    QSignalSpy spy(&p, &ThemeProvider::changed);
    p.toggleTheme();
    p.toggleTheme();
    // Each toggle notifies once, so two toggles give two signals.
    EXPECT_EQ(spy.count(), 2);
    EXPECT_TRUE(p.isDarkMode());
    // The whole theme is compared through its style sheet, not colour by colour.
    EXPECT_EQ(p.themeData().styleSheet(), first.styleSheet());
    restart();
    // The fallback here is false, so a true result proves the second toggle stored dark rather
    // than leaving the key absent.
    EXPECT_TRUE(prefs().getBool(QStringLiteral("isDarkMode"), false));
}

// The two themes as the design gives them.
TEST(AppTheme, ColoursOfEachMode)
{
    // One row per mode, giving the expected colours as text for QColor to parse.
    struct Case {
        bool dark;
        const char *primary, *secondary, *background, *onBackground, *card;
        int elevation;
    };
    const Case cases[] = {
        {false, "#0D9488", "#0284C7", "#F8FAFC", "#1E293B", "#FFFFFF", 2},
        {true, "#818CF8", "#38BDF8", "#0F172A", "#FFFFFF", "#1E293B", 0},
    };
    for (const Case& c : cases) {
        const AppTheme t = AppTheme::forMode(c.dark);
        EXPECT_EQ(t.isDark(), c.dark);
        EXPECT_EQ(t.primary(), QColor(c.primary)) << c.dark;
        EXPECT_EQ(t.secondary(), QColor(c.secondary)) << c.dark;
        EXPECT_EQ(t.background(), QColor(c.background)) << c.dark;
        EXPECT_EQ(t.onBackground(), QColor(c.onBackground)) << c.dark;
        EXPECT_EQ(t.card(), QColor(c.card)) << c.dark;
        EXPECT_EQ(t.cardElevation(), c.elevation) << c.dark;
        // onPrimary is white in both modes.
        EXPECT_EQ(t.onPrimary(), QColor(Qt::white));
        // The palette carries the same colours as the accessors.
        EXPECT_EQ(t.palette().color(QPalette::Window), QColor(c.background));
        EXPECT_EQ(t.palette().color(QPalette::WindowText), QColor(c.onBackground));
        EXPECT_EQ(t.palette().color(QPalette::Highlight), QColor(c.primary));
    }
    // QColor::rgb() reports the colour as opaque, so colour and transparency are checked
    // separately: white, with an alpha of about 0.05.
    const QColor darkFill = AppTheme::forMode(true).inputFill();
    EXPECT_EQ(darkFill.rgb(), QColor(Qt::white).rgb());
    EXPECT_NEAR(darkFill.alphaF(), 0.05, 0.001);
}
