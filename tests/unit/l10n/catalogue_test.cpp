// The message catalogue: every key with its exact English text, each language's own texts where it
// has them and the English text elsewhere, the accessors wired to their keys, the messages with
// arguments, and the choice of a catalogue by locale.
#include <QHash>
#include <QSet>

#include <gtest/gtest.h>

#include "accessor_table.h"
#include "core/utils/app_exception.h"
#include "expected_texts.h"
#include "generated/app_localizations.h"
#include "core/widgets/kit_texts.h"
#include "generated/app_localizations_own.h"

namespace {

using Key = AppLocalizations::Key;

// Maps each key's name to its enum value over 0 to keyCount - 1. Two keys sharing a name would
// collapse into one entry, which the size check in the first test catches.
QHash<QString, Key> keysByName()
{
    QHash<QString, Key> keys;
    for (int i = 0; i < AppLocalizations::keyCount; ++i)
        keys.insert(AppLocalizations::keyName(Key(i)), Key(i));
    return keys;
}

// Builds a QLocale from the code. An unsupported language throws AppException, as the last
// catalogue test shows.
AppLocalizations catalogue(const char* code)
{
    return AppLocalizations::lookupAppLocalizations(QLocale(QString::fromLatin1(code)));
}

// expected[language][key]; English holds every key.
QHash<QString, QHash<QString, QString>> expectedTexts()
{
    // Flattens kExpectedTexts into language, then key, then text. A repeated language and key pair
    // keeps the later text.
    QHash<QString, QHash<QString, QString>> texts;
    for (const ExpectedText& e : kExpectedTexts)
        texts[QString::fromLatin1(e.language)].insert(QString::fromLatin1(e.key), QString::fromUtf8(e.text));
    return texts;
}

QSet<QString> setOf(std::initializer_list<const char*> names)
{
    QSet<QString> s;
    for (const char* n : names) s.insert(QString::fromLatin1(n));
    return s;
}

} // namespace

TEST(Catalogue, EveryKeyHasItsExactEnglishText)
{
    const auto keys = keysByName();
    const auto english = expectedTexts().value(QStringLiteral("en"));
    // A unique name for every key, together with an English table holding keyCount entries that
    // each name a known key, means the table and the catalogue cover the same keys one to one.
    ASSERT_EQ(keys.size(), AppLocalizations::keyCount) << "key names must be unique";
    ASSERT_EQ(english.size(), AppLocalizations::keyCount);
    const AppLocalizations en = catalogue("en");
    for (auto it = english.cbegin(); it != english.cend(); ++it) {
        ASSERT_TRUE(keys.contains(it.key())) << "missing key " << it.key().toStdString();
        EXPECT_EQ(en.text(keys.value(it.key())), it.value()) << it.key().toStdString();
        EXPECT_FALSE(it.value().isEmpty()) << it.key().toStdString();
    }
}

TEST(Catalogue, EachLanguageAnswersItsOwnTextOrTheEnglishOne)
{
    const auto keys = keysByName();
    const auto expected = expectedTexts();
    const auto english = expected.value(QStringLiteral("en"));
    for (const QString& code : AppLocalizations::supportedLanguageCodes()) {
        const AppLocalizations l = AppLocalizations::lookupAppLocalizations(QLocale(code));
        EXPECT_EQ(l.languageCode(), code);
        const auto own = expected.value(code);
        for (auto it = english.cbegin(); it != english.cend(); ++it) {
            const QString want = own.value(it.key(), it.value());
            EXPECT_EQ(l.text(keys.value(it.key())), want) << code.toStdString() << " " << it.key().toStdString();
        }
    }
}

// Which keys have a text of their own, per language, as the coverage list states it; checked
// against the catalogue itself (a key counts as translated where its text differs from English).
TEST(Catalogue, TranslatedKeysAreExactlyTheListedOnes)
{
    // "Translated" here means the text differs from English, so a translation written the same as
    // the English text would not be counted. The size check guards against a name dropped or
    // repeated in the literal, because a repeat would shrink the set.
    const QSet<QString> everywhere = setOf({
        "addEntry", "allItems", "businessProfile", "category", "clear", "customers", "darkMode",
        "dashboard", "editItem", "expenses", "filtering", "inStock", "income", "inventory",
        "language", "logout", "lowStockAlert", "lowStockSub", "monthly", "more", "newCustomer",
        "newItem", "newPurchase", "newSale", "newSupplier", "noOneFound", "parties", "purchases",
        "returns", "sales", "search", "searchHint", "selectItemLedger", "selectLanguage",
        "suppliers", "toGet", "toPay", "today"});
    const QSet<QString> bnKnPaOnly = setOf({"analyticsSubtitle", "balanceSheet", "lifeTimeSummary",
                                            "totalPurchases", "totalSales", "visualAnalytics"});
    ASSERT_EQ(everywhere.size(), 38);
    const AppLocalizations en = catalogue("en");
    for (const QString& code : AppLocalizations::supportedLanguageCodes()) {
        const AppLocalizations l = AppLocalizations::lookupAppLocalizations(QLocale(code));
        QSet<QString> translated;
        for (int i = 0; i < AppLocalizations::keyCount; ++i)
            if (l.text(Key(i)) != en.text(Key(i))) translated.insert(AppLocalizations::keyName(Key(i)));
        QSet<QString> want;
        // English expects an empty set. Every other language expects the 38 shared keys, and bn,
        // kn and pa expect 6 more, 44 in all.
        if (code != QLatin1String("en")) want = everywhere;
        if (code == QLatin1String("bn") || code == QLatin1String("kn") || code == QLatin1String("pa"))
            want.unite(bnKnPaOnly);
        EXPECT_EQ(translated, want) << code.toStdString();
    }
}

TEST(Catalogue, SpotTextsAsListed)
{
    const AppLocalizations hi = catalogue("hi");
    // Hindi falls back to English for totalTax and balanceSheet, while Bengali has its own
    // balanceSheet text.
    EXPECT_EQ(hi.totalTax(), QStringLiteral("Total Tax"));
    EXPECT_EQ(hi.newSale(), QString::fromUtf8("नई बिक्री"));
    EXPECT_EQ(hi.balanceSheet(), QStringLiteral("Balance Sheet"));
    EXPECT_EQ(catalogue("bn").balanceSheet(), QString::fromUtf8("ব্যালেন্স শিট"));
    EXPECT_EQ(catalogue("ur").lowStockSub(),
              QString::fromUtf8("انوینٹری کو برقرار رکھنے کے لیے ان اشیاء کو دوبارہ آرڈر کریں۔"));
    EXPECT_EQ(catalogue("ta").lowStockSub().right(1), QString::fromUtf8("।")); // the danda, as given
    EXPECT_EQ(catalogue("en").deleteLabel(), QStringLiteral("Delete"));
    EXPECT_EQ(catalogue("en").todaysCollections(), QString::fromUtf8("🔔 Today's Collections"));
    EXPECT_EQ(catalogue("en").rateWithSymbol(), QString::fromUtf8("Rate (₹)"));

    // Hindi and Marathi share these texts.
    const AppLocalizations mr = catalogue("mr");
    // These nine keys have identical Hindi and Marathi texts, and neither may equal the English
    // one.
    for (Key k : {Key::category, Key::customers, Key::darkMode, Key::expenses, Key::language,
                  Key::logout, Key::monthly, Key::more, Key::today}) {
        EXPECT_EQ(hi.text(k), mr.text(k)) << AppLocalizations::keyName(k).data();
        EXPECT_NE(hi.text(k), catalogue("en").text(k));
    }
}

// kAccessors must list one accessor per key. Each accessor is called through its member pointer
// and must return the same text as looking up its named key. The check runs in English and in
// Punjabi, so a swapped pair of keys is caught in both languages.
TEST(Catalogue, EveryAccessorReadsItsOwnKey)
{
    const auto keys = keysByName();
    ASSERT_EQ(std::size(kAccessors), size_t(AppLocalizations::keyCount));
    for (const QString& code : {QStringLiteral("en"), QStringLiteral("pa")}) {
        const AppLocalizations l = AppLocalizations::lookupAppLocalizations(QLocale(code));
        for (const AccessorCase& a : kAccessors) {
            const QString name = QString::fromLatin1(a.key);
            ASSERT_TRUE(keys.contains(name)) << a.key;
            EXPECT_EQ((l.*a.accessor)(), l.text(keys.value(name))) << a.key;
        }
    }
}

// Every message with arguments, joined exactly; the arguments carry markers and blanks that a
// substituting formatter would rewrite or trim.
TEST(Catalogue, MessagesWithArgumentsJoinTheirArgumentsExactly)
{
    // If a builder chained QString::arg, the "%1" and "%2" inside these arguments would be
    // replaced or the padding lost. The expected strings keep them exactly as passed.
    const QString a = QStringLiteral(" %1 A%2 ");   // marker-like, padded
    const QString b = QStringLiteral("%1");
    struct Case {
        const char* name;
        std::function<QString(const AppLocalizations&)> build;
        QString want;
    };
    const std::vector<Case> cases = {
        {"advancePaymentFrom", [&](auto& l) { return l.advancePaymentFrom(a); }, "Advance/Payment from " + a},
        {"advancePaymentTo", [&](auto& l) { return l.advancePaymentTo(a); }, "Advance/Payment to " + a},
        {"appVersion", [&](auto& l) { return l.appVersion(a); }, "App Version: " + a},
        {"assignBusinessesTo", [&](auto& l) { return l.assignBusinessesTo(a); }, "Assign Businesses to " + a},
        {"billAttached", [&](auto& l) { return l.billAttached(a); }, "Bill Attached: " + a},
        {"billDate", [&](auto& l) { return l.billDate(a); }, "Bill Date: " + a},
        {"couldNotLaunch", [&](auto& l) { return l.couldNotLaunch(a); }, "Could not launch " + a},
        {"deleteTransactionConfirm", [&](auto& l) { return l.deleteTransactionConfirm(a); },
         "Are you sure you want to delete bill " + a + "? This will revert stock and party balance."},
        {"dueDateWithDate", [&](auto& l) { return l.dueDateWithDate(a); }, "Due Date: " + a},
        {"errorBusinessProfileSetup", [&](auto& l) { return l.errorBusinessProfileSetup(a); },
         "Error: " + a + "\n\nPlease ensure your business profile is set up correctly."},
        {"errorPickingAttachment", [&](auto& l) { return l.errorPickingAttachment(a); }, "Error picking attachment: " + a},
        {"failedToDeleteTransaction", [&](auto& l) { return l.failedToDeleteTransaction(a); },
         "Failed to delete transaction: " + a},
        {"failedToProcessReturn", [&](auto& l) { return l.failedToProcessReturn(a); }, "Failed to process return: " + a},
        {"failedToRestoreCloudData", [&](auto& l) { return l.failedToRestoreCloudData(a); },
         "Failed to restore cloud data: " + a},
        {"gstinPrefixError", [&](auto& l) { return l.gstinPrefixError(b, a); }, "GSTIN must start with %1 for " + a},
        {"gstinPrefixError swapped markers", [&](auto& l) { return l.gstinPrefixError(QStringLiteral("%2"), b); },
         "GSTIN must start with %2 for %1"},
        {"itemDiscountWithSymbol", [&](auto& l) { return l.itemDiscountWithSymbol(QString::fromUtf8("₹")); },
         QString::fromUtf8("Item Discount (₹)")},
        {"periodWithDates", [&](auto& l) { return l.periodWithDates(QStringLiteral("01/04/2025"), QStringLiteral("31/03/2026")); },
         "Period: 01/04/2025 - 31/03/2026"},
        {"processReturnConfirm", [&](auto& l) { return l.processReturnConfirm(a); },
         "This will create a new return entry for bill " + a + " and adjust stock/balance accordingly. Continue?"},
        {"quantityWithUnit", [&](auto& l) { return l.quantityWithUnit(a); }, "Quantity (" + a + ")"},
        {"referenceLinkedTo", [&](auto& l) { return l.referenceLinkedTo(a); }, "Reference: Linked to Bill #" + a},
        {"returnProcessedSuccess", [&](auto& l) { return l.returnProcessedSuccess(a); }, a + " processed successfully!"},
        {"returnProcessedSuccess empty", [&](auto& l) { return l.returnProcessedSuccess(QString()); },
         " processed successfully!"},
        {"setQuantityFor", [&](auto& l) { return l.setQuantityFor(a); }, "Set Quantity for " + a},
        {"sold", [&](auto& l) { return l.sold(b); }, "%1 Sold"},
        {"stockWithUnit", [&](auto& l) { return l.stockWithUnit(b, a); }, "Stock: %1 " + a},
        {"stockWithUnit empty unit", [&](auto& l) { return l.stockWithUnit(QStringLiteral("12.50"), QString()); },
         "Stock: 12.50 "},
        {"switchedTo", [&](auto& l) { return l.switchedTo(a); }, "Switched to " + a},
        {"totalItemsAnalyzed", [&](auto& l) { return l.totalItemsAnalyzed(b); }, "Total Items analyzed: %1"},
    };
    // None of these keys is in the translated sets above, so every supported language must produce
    // the English result.
    for (const QString& code : AppLocalizations::supportedLanguageCodes()) {
        const AppLocalizations l = AppLocalizations::lookupAppLocalizations(QLocale(code));
        for (const Case& c : cases)
            EXPECT_EQ(c.build(l), c.want) << c.name << " in " << code.toStdString();
    }
}

TEST(Catalogue, LocaleChoosesByLanguageOnly)
{
    struct Case {
        const char* locale;
        const char* language; // empty: not supported
    };
    // Only the language part decides. en_GB and pa_Arab_PK map to en and pa, while de_IN is
    // refused even though India's languages are supported.
    const Case cases[] = {
        {"hi_IN", "hi"}, {"en", "en"}, {"en_US", "en"}, {"en_GB", "en"}, {"ur_PK", "ur"},
        {"pa_Arab_PK", "pa"}, {"or_IN", "or"}, {"bn_BD", "bn"}, {"fr", ""}, {"fr_FR", ""}, {"de_IN", ""},
    };
    for (const Case& c : cases) {
        const QLocale locale(QString::fromLatin1(c.locale));
        // The first character of the expected language tells the two outcomes apart: empty means
        // unsupported.
        const bool supported = *c.language;
        EXPECT_EQ(AppLocalizations::isSupported(locale), supported) << c.locale;
        if (supported) {
            EXPECT_EQ(AppLocalizations::lookupAppLocalizations(locale).languageCode(), QLatin1String(c.language))
                << c.locale;
        }
    }
}

TEST(Catalogue, UnsupportedLanguageFailsWithItsMessage)
{
    // FAIL marks a return without an exception. Only the start of the message is fixed, so the
    // rest of it may change.
    try {
        AppLocalizations::lookupAppLocalizations(QLocale(QStringLiteral("fr")));
        FAIL() << "no error for an unsupported language";
    } catch (const AppException& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral(
            "AppLocalizations.delegate failed to load unsupported locale \"fr\". "
            "This is likely an issue with the localizations generation tool. ")))
            << e.message().toStdString();
    }
}

// The program's own messages beside the keys: every language has a text of its own for each (no
// English left in a Hindi or Urdu screen), a message with an argument keeps its one place for it
// in every language, and the argument goes in exactly as passed.
TEST(OwnTexts, EveryLanguageHasItsOwnTextAndKeepsThePlaceOfTheArgument)
{
    using Own = AppLocalizationsOwn::Key;
    const AppLocalizationsOwn en = AppLocalizationsOwn::english();
    for (const QString& code : AppLocalizations::supportedLanguageCodes()) {
        // Each language's own texts are built on top of its catalogue. The English instance serves
        // as the baseline every other language must differ from.
        const AppLocalizationsOwn own(AppLocalizations::lookupAppLocalizations(QLocale(code)));
        QSet<QString> seen;
        for (int i = 0; i < AppLocalizationsOwn::keyCount; ++i) {
            const QString text = own.text(Own(i));
            SCOPED_TRACE(code.toStdString() + " key " + std::to_string(i));
            EXPECT_FALSE(text.trimmed().isEmpty());
            if (code != QLatin1String("en")) EXPECT_NE(text, en.text(Own(i)));
            // The form for one may read as the form for many where the language's words do not change
            // with the count ("%2 से %1 क्लाउड की प्रतीक्षा में").
            const bool sameForOne = i == int(Own::changesWaitingOne) && text == own.text(Own::changesWaiting);
            if (!sameForOne) EXPECT_FALSE(seen.contains(text)) << "two keys share a text";
            seen.insert(text);
            // Key index to marker numbers. A key that is not listed must hold no marker, and a
            // listed one must hold each of its markers exactly once.
            const QHash<int, QList<int>> arguments = {{int(Own::billAlreadyReturned), {1}}, {int(Own::tooManyWrongPins), {1}},
                {int(Own::returnAboveRemaining), {1, 2, 3}}, {int(Own::billHasReturn), {1, 2}},
                {int(Own::returnToOtherParty), {1}}, {int(Own::billSavedNotSent), {1}},
                {int(Own::returnAboveCharged), {1, 2, 3}}, {int(Own::billSettledApart), {1}}, {int(Own::figureTooLarge), {1}},
                {int(Own::logoutWaiting), {1}}, {int(Own::logoutWaitingOne), {1}}, {int(Own::changesWaiting), {1, 2}},
                {int(Own::changesWaitingOne), {1, 2}}, {int(Own::changesWaitingInfo), {1, 2}},
                {int(Own::changesWaitingInfoOne), {1, 2}}, {int(Own::waitingBills), {1}}, {int(Own::waitingPayments), {1}},
                {int(Own::waitingOther), {1}}, {int(Own::waitingChanges), {1}},
                {int(Own::exportPagesWritten), {1, 2}}, {int(Own::exportRowsWritten), {1, 2}},
                {int(Own::returnAtBilledRate), {1, 2, 3}}, {int(Own::cloudBillDoesNotAddUp), {1, 2}},
                {int(Own::figureTooFine), {1, 2}}};
            // QStringLiteral("%%1").arg(n) replaces only the "%1" part, so n = 2 yields "%2". This
            // checks "%1" to "%3" in every own text.
            for (int n = 1; n <= 3; ++n)
                EXPECT_EQ(text.count(QStringLiteral("%%1").arg(n)), arguments.value(i).contains(n) ? 1 : 0) << "%" << n;
        }
        // Each argument goes in once and is not searched for markers, whatever order the language puts them in.
        const QString three = own.returnAboveRemaining(QStringLiteral("Soap %2"), QStringLiteral("5"), QStringLiteral("INV/%1/7"));
        EXPECT_EQ(three.count(QLatin1String("Soap %2")), 1) << code.toStdString();
        EXPECT_EQ(three.count(QLatin1String("INV/%1/7")), 1) << code.toStdString();
        // The three markers of the template (6 characters) are replaced by 7 + 1 + 8 characters of
        // arguments. Any re-substitution of the markers inside the arguments would change this
        // length.
        EXPECT_EQ(three.size(), own.text(Own::returnAboveRemaining).size() - 6 + 7 + 1 + 8);
        const QString marker = QStringLiteral("INV/%1/7");
        const QString built = own.billAlreadyReturned(marker);
        EXPECT_TRUE(built.contains(marker)) << code.toStdString();
        // One two-character marker is replaced by the eight-character argument, so the length
        // changes by exactly 6.
        EXPECT_EQ(built.size(), own.text(Own::billAlreadyReturned).size() - 2 + marker.size());
        // tooManyWrongPins takes an integer, which must appear in the text and leave no "%1"
        // behind.
        EXPECT_TRUE(own.tooManyWrongPins(42).contains(QLatin1String("42")));
        EXPECT_FALSE(own.tooManyWrongPins(42).contains(QLatin1String("%1")));
    }
    EXPECT_EQ(en.billAlreadyReturned(QStringLiteral("INV/2526/1")), "Bill INV/2526/1 has already been returned in full.");
    EXPECT_EQ(en.tooManyWrongPins(60), "Too many wrong PINs. Try again in 60 seconds.");
    EXPECT_EQ(en.returnAboveRemaining("Soap", "2", "INV/2526/1"), "Soap: only 2 can still be returned on bill INV/2526/1.");
    EXPECT_EQ(en.billHasReturn("CN/2526/4", "INV/2526/1"), "Return CN/2526/4 stands against bill INV/2526/1. Delete the return first.");
    EXPECT_EQ(AppLocalizationsOwn(AppLocalizations::lookupAppLocalizations(QLocale(QStringLiteral("hi")))).tooManyWrongPins(60),
              QString::fromUtf8("बहुत बार गलत PIN डाला गया। 60 सेकंड बाद फिर से कोशिश करें।"));
}

// The kit's side table: every word has a text of its own in each of the twelve languages (a
// Hindi dialog's "Cancel" is Hindi), keeps the one place of its argument, and a text that is
// followed by a reason or an amount (": ") is so in every language.
TEST(KitTexts, EveryLanguageHasItsOwnWordAndKeepsItsShape)
{
    // For every word, each language must be non-empty and differ from English. It must also keep
    // the same number of "%1" markers and the same trailing ": " that English has, since callers
    // append a reason or amount after it.
    for (int i = 0; i < KitTexts::kWordCount; ++i) {
        const auto word = KitTexts::Word(i);
        const QString en = KitTexts::text(word, QStringLiteral("en"));
        ASSERT_FALSE(en.trimmed().isEmpty()) << "word " << i;
        for (const QString& code : AppLocalizations::supportedLanguageCodes()) {
            SCOPED_TRACE(code.toStdString() + " word " + std::to_string(i));
            const QString text = KitTexts::text(word, code);
            EXPECT_FALSE(text.trimmed().isEmpty());
            if (code != QLatin1String("en")) EXPECT_NE(text, en);
            EXPECT_EQ(text.count(QLatin1String("%1")), en.count(QLatin1String("%1")));
            EXPECT_EQ(text.endsWith(QLatin1String(": ")), en.endsWith(QLatin1String(": ")));
        }
    }
    // An unknown language code falls back to English rather than failing.
    EXPECT_EQ(KitTexts::text(KitTexts::Word::Cancel, QStringLiteral("xx")), "Cancel") << "English for a code it does not know";
}

// What waits for the cloud, said as the user made it: bills, payments and other changes, each in
// its form for one, joined as the language lists them; "changes" when nothing else waits; the
// sentence for one thing when exactly one thing waits.
TEST(OwnTexts, TheWorkWaitingIsSaidInTheUsersTerms)
{
    struct Case {
        const char* language;
        WaitingWork work;
        QString said;
    };
    // The three figures are bills, payments and other changes. Zero parts are left out, and a
    // count of one takes the singular. "other" is used only when bills or payments are also
    // listed, so 0, 0, 7 gives "7 changes". The last two parts are joined by "and" and earlier
    // ones by a comma, with no comma before "and" in English.
    const QList<Case> cases = {
        {"en", {2, 1, 3}, "2 bills, 1 payment and 3 other changes"},
        {"en", {2, 0, 0}, "2 bills"},
        {"en", {1, 1, 0}, "1 bill and 1 payment"},
        {"en", {0, 0, 7}, "7 changes"},
        {"en", {0, 0, 1}, "1 change"},
        {"en", {0, 2, 1}, "2 payments and 1 other change"},
        {"hi", {2, 1, 0}, QString::fromUtf8("2 बिल और 1 भुगतान")},
        {"ur", {2, 1, 3}, QString::fromUtf8("2 بل، 1 ادائیگی اور 3 دیگر تبدیلیاں")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said.toStdString());
        EXPECT_EQ(AppLocalizationsOwn::of(QLatin1String(c.language)).waitingWork(c.work), c.said);
    }
    const AppLocalizationsOwn en = AppLocalizationsOwn::english();
    // A single bill takes the sentence for one ("is not in the cloud"), as opposed to the plural
    // form.
    EXPECT_EQ(en.logoutWaiting({1, 0, 0}),
              "1 bill on this device is not in the cloud yet. It stays here and is uploaded when you sign in again and "
              "the cloud can be reached.");
    EXPECT_EQ(en.changesWaiting({2, 0, 1}, "15 Mar 2026, 10:30 AM"),
              "2 bills and 1 other change waiting for the cloud since 15 Mar 2026, 10:30 AM");
    // Two things wait here (a payment and a change), so the sentence uses the plural "are".
    EXPECT_EQ(KitTexts::counted(KitTexts::Word::UnpushedMessage, {0, 1, 1}, QStringLiteral("en")),
              "1 payment and 1 other change on this device are not in the cloud yet. Going on deletes them from this "
              "device for good. Try again later, when the cloud can be reached, or delete them.");
}
