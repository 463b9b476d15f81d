// The shipped fonts (data/fonts beside the program) draw every character of every catalogue text in
// every language, the languages' own names and the rupee sign, without any font of the machine.
#include <QDir>
#include <QRawFont>
#include <QSet>

#include <gtest/gtest.h>

#include "expected_texts.h"
#include "generated/app_localizations.h"
#include "providers/app_theme.h"

namespace {

// The language list as the language dialog names it.
const char* const kLanguageNames[] = {
    "English", "Hindi (हिन्दी)", "Bengali (বাংলা)", "Marathi (मराठी)", "Telugu (తెలుగు)",
    "Tamil (தமிழ்)", "Gujarati (ગુજરાતી)", "Urdu (اردو)", "Kannada (ಕನ್ನಡ)", "Odia (ଓଡ଼ିଆ)",
    "Malayalam (മലയാളം)", "Punjabi (ਪੰਜਾਬੀ)"};

QStringList shippedFonts()
{
    const QDir dir(QStringLiteral(QUILLORA_DATA_DIR "/fonts"));
    QStringList files;
    for (const QString& f : dir.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files))
        files << dir.filePath(f);
    return files;
}

// Characters drawn by no shipped font. Emoji in two English texts are left to the system's
// emoji font; nothing else may be missing.
QString missing(const QString& text, const std::vector<QRawFont>& fonts)
{
    QString out;
    for (char32_t c : text.toUcs4()) {
        if (c == U' ' || c == U'\n' || c == U'\u200C' || c == U'\u200D' || c == U'📊' || c == U'🔔') continue;
        bool drawn = false;
        for (const QRawFont& f : fonts) drawn = drawn || f.supportsCharacter(c);
        if (!drawn) out += QString::fromUcs4(&c, 1);
    }
    return out;
}

} // namespace

TEST(ShippedFonts, EveryFamilyIsThereInRegularAndBold)
{
    const QStringList files = shippedFonts();
    ASSERT_EQ(files.size(), 22) << files.join(QLatin1Char(' ')).toStdString();
    QSet<QString> regular, bold;
    for (const QString& file : files) {
        const QRawFont f(file, 12);
        ASSERT_TRUE(f.isValid()) << file.toStdString();
        (f.weight() >= QFont::Bold ? bold : regular).insert(f.familyName());
    }
    for (const QString& family : AppTheme::fontFamilies()) {
        EXPECT_TRUE(regular.contains(family)) << family.toStdString();
        EXPECT_TRUE(bold.contains(family)) << family.toStdString();
    }
}

TEST(ShippedFonts, DrawEveryCatalogueTextEveryLanguageNameAndTheRupee)
{
    std::vector<QRawFont> fonts;
    for (const QString& file : shippedFonts()) {
        QRawFont f(file, 12);
        ASSERT_TRUE(f.isValid()) << file.toStdString();
        fonts.push_back(f);
    }
    ASSERT_FALSE(fonts.empty());
    for (const ExpectedText& e : kExpectedTexts)
        EXPECT_EQ(missing(QString::fromUtf8(e.text), fonts), QString()) << e.language << " " << e.key;
    for (const char* name : kLanguageNames) EXPECT_EQ(missing(QString::fromUtf8(name), fonts), QString()) << name;
    EXPECT_EQ(missing(QString::fromUtf8("₹ 1,250.00"), fonts), QString());
    // The messages with arguments have only Latin pieces; their texts are in the catalogue too.
    const AppLocalizations en = AppLocalizations::lookupAppLocalizations(QLocale(QStringLiteral("en")));
    EXPECT_EQ(missing(en.errorBusinessProfileSetup(QStringLiteral("x")) + en.gstinPrefixError("27", "Maharashtra"), fonts),
              QString());
}
