// The about and support screens and the audit log viewer driven through their controls: the
// version texts from the product version (with and without a build number, while it is read, when
// it cannot be read, and a screen closed before the answer), the legal documents' sheets, the
// support links handed to a launcher and the message when nothing handles one, and the audit
// entries as they read. The fixed clock reads 15 March 2026, 10:30.
#include <QLabel>
#include <QListView>
#include <QScrollBar>

#include <gtest/gtest.h>

#include "core/async/futures.h"
#include "core/database/database_helper.h"
#include "core/widgets/link_tile.h"
#include "core/widgets/navigator.h"
#include "core/widgets/route_registry.h"
#include "core/widgets/state_view.h"
#include "fake_url_launcher.h"
#include "features/settings/screens/about_app_screen.h"
#include "features/settings/screens/audit_logs_screen.h"
#include "features/settings/screens/legal_document_sheet.h"
#include "features/settings/screens/support_screen.h"
#include "screen_harness.h"

namespace {

// A version read that the test answers.
struct HeldVersion {
    // Stays pending until the test resolves it, which keeps a screen in its loading state for as
    // long as the test needs.
    SettleOnce<AppVersion> answer;
    AppVersionSource source()
    {
        // Captures this, so the HeldVersion must outlive any screen still waiting on the read;
        // every call hands out a future on the same answer.
        return [this] { return answer.future(); };
    }
};

AppVersionSource versionOf(const QString& productVersion)
{
    // The future is already settled, so a screen given this source shows the version without the
    // test calling settle.
    return [productVersion] { return readyFuture(AppVersion::fromProductVersion(productVersion)); };
}

AppVersionSource unreadableVersion()
{
    // A failed read makes each screen show its own fallback text instead of a version.
    return [] { return failedFuture<AppVersion>(QStringLiteral("no version block")); };
}

class InfoScreensTest : public ::testing::Test {
protected:
    QString label(const char* name) const
    {
        auto* l = h.find<QLabel>(name);
        return l ? l->text() : QStringLiteral("<none>");
    }
    // The harness owns the shown screen, the window, the settings, the platform and the database
    // used by each test.
    ScreenHarness h;
};

TEST_F(InfoScreensTest, TheProductVersionIsSplitAtTheFirstPlus)
{
    // The split is at the first plus only: "2.0.0+12+rc" keeps "12+rc" as the build, no plus
    // leaves the build empty, and an empty product version gives two empty parts.
    const struct {
        const char* product;
        const char* version;
        const char* build;
    } cases[] = {{"1.8.7+187", "1.8.7", "187"}, {"1.8.7", "1.8.7", ""}, {"2.0.0+12+rc", "2.0.0", "12+rc"}, {"", "", ""}};
    for (const auto& c : cases) {
        const AppVersion v = AppVersion::fromProductVersion(c.product);
        EXPECT_EQ(v.version, c.version) << c.product;
        EXPECT_EQ(v.buildNumber, c.build) << c.product;
    }
    // Reads the version written into this build, which the test expects to be "1.8.7+187".
    const auto thisBuild = AppVersion::ofThisBuild();
    ASSERT_TRUE(thisBuild.has_value()) << "the build writes its version";
    EXPECT_EQ(thisBuild->version, "1.8.7");
    EXPECT_EQ(thisBuild->buildNumber, "187");
}

TEST_F(InfoScreensTest, BothScreensShowTheVersionOnceReadAndTheirOwnFallbacks)
{
    // A missing build number still prints "(Build )" with nothing inside, and an unreadable
    // version gives "v1.7.0" on the about screen but "App Version: 1.8.3" on the support screen.
    const struct {
        const char* what;
        AppVersionSource source;
        const char* about;
        const char* support;
    } cases[] = {
        {"with a build number", versionOf("1.8.7+187"), "v1.8.7 (Build 187)", "App Version: 1.8.7 (Build 187)"},
        {"without one", versionOf("1.8.7"), "v1.8.7 (Build )", "App Version: 1.8.7 (Build )"},
        {"unreadable", unreadableVersion(), "v1.7.0", "App Version: 1.8.3"},
    };
    for (const auto& c : cases) {
        // Each show replaces the previous screen, so label() reads only the screen just shown.
        h.show(new AboutAppScreen(h.scope(), c.source));
        EXPECT_EQ(label("versionChip"), c.about) << c.what;
        h.show(new SupportScreen(h.scope(), c.source));
        EXPECT_EQ(label("versionFooter"), c.support) << c.what;
    }
    // Without a source the about screen reads the build's own version.
    h.show(new AboutAppScreen(h.scope()));
    EXPECT_EQ(label("versionChip"), "v1.8.7 (Build 187)") << "the build's own version";
}

TEST_F(InfoScreensTest, WhileTheVersionIsReadTheScreensSayLoadingAndAClosedScreenIsLeftAlone)
{
    HeldVersion about;
    h.show(new AboutAppScreen(h.scope(), about.source()));
    // While the read is pending the about chip says "Loading..." and the support footer says "App
    // Version: ...".
    EXPECT_EQ(label("versionChip"), "Loading...");
    about.answer.resolve(AppVersion{"1.8.7", "187"});
    // The resolved answer reaches the screen only once pending events are processed.
    h.settle();
    EXPECT_EQ(label("versionChip"), "v1.8.7 (Build 187)");

    HeldVersion support;
    h.show(new SupportScreen(h.scope(), support.source()));
    EXPECT_EQ(label("versionFooter"), "App Version: ...");
    // Replacing the support screen before its read answers leaves that read outstanding.
    h.show(new AboutAppScreen(h.scope(), versionOf("1.0.0+1"))); // the support screen is gone
    support.answer.resolve(AppVersion{"1.8.7", "187"});
    h.settle();
    // The late answer lands on no screen: the footer is gone and the chip keeps the new screen's
    // own version.
    EXPECT_EQ(label("versionFooter"), "<none>");
    EXPECT_EQ(label("versionChip"), "v1.0.0 (Build 1)");
}

TEST_F(InfoScreensTest, TheAboutScreenShowsItsFixedTextsAndOpensEachLegalDocument)
{
    h.settings.copyrightLine = "© 2026 Test Makers";
    h.show(new AboutAppScreen(h.scope(), versionOf("1.8.7+187")));
    EXPECT_EQ(label("productName"), "Quillora");
    EXPECT_EQ(label("tagline"), "The Ultimate Velmora Software");
    EXPECT_EQ(label("copyrightLine"), "© 2026 Test Makers");
    const struct {
        const char* tile;
        const char* title;
        const char* begins;
        int sections;
    } cases[] = {
        {"termsTile", "Terms & Conditions", "TERMS AND CONDITIONS\n\n1. License to Use\n", 5},
        {"privacyTile", "Privacy Policy", "PRIVACY POLICY\n\n1. Information We Collect\n", 5},
        {"agreementTile", "User Agreement", "By using Quillora, you acknowledge", 0},
    };
    // Each tile opens a sheet with the same title. Its text is checked by its opening words and by
    // a "\n\nN. " heading for each section from 1 to N, and the agreement has none.
    for (const auto& c : cases) {
        EXPECT_EQ(h.find<LinkTile>(c.tile)->title(), c.title);
        h.click(c.tile);
        auto* sheet = h.dialog<LegalDocumentSheet>();
        ASSERT_NE(sheet, nullptr) << c.tile;
        EXPECT_EQ(sheet->title(), c.title);
        EXPECT_TRUE(sheet->text().startsWith(c.begins)) << sheet->text().left(60).toStdString();
        for (int s = 1; s <= c.sections; ++s)
            EXPECT_TRUE(sheet->text().contains(QStringLiteral("\n\n%1. ").arg(s))) << c.tile << " section " << s;
        // The sheet takes a fixed share of the window height, allowed to be off by up to 2 pixels.
        EXPECT_NEAR(sheet->height(), h.window().height() * LegalDocumentSheet::kHeightShare, 2);
        h.click("closeSheetButton");
        // The sheet is not gone until the close is processed.
        h.settle();
        EXPECT_EQ(h.dialog<LegalDocumentSheet>(), nullptr) << "closed by its button";
    }
}

TEST_F(InfoScreensTest, EachSupportChannelHandsItsLinkToTheLauncherAndAnUnhandledLinkIsReported)
{
    // The fake records every link it is handed and, while handles stays true, reports each one as
    // launched.
    FakeUrlLauncher launcher;
    h.platform.urlLauncher = &launcher;
    h.settings.supportWhatsApp = "919800012345";
    h.settings.supportEmail = "help@velmora.in";
    h.settings.supportPhone = "+919800012345";
    h.show(new SupportScreen(h.scope(), versionOf("1.8.7+187")));
    EXPECT_EQ(label("supportHeading"), "How can we help you?");
    const struct {
        const char* tile;
        const char* title;
        const char* link;
    } cases[] = {
        {"whatsAppTile", "Message on WhatsApp", "https://wa.me/919800012345"},
        {"emailTile", "Email Support", "mailto:help@velmora.in?subject=Support%20Request"},
        {"callTile", "Call for Assistance", "tel:+919800012345"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(h.find<LinkTile>(c.tile)->title(), c.title);
        // Cleared per tile so exactly one link is expected from each click.
        launcher.links.clear();
        h.click(c.tile);
        ASSERT_EQ(launcher.links.size(), 1) << c.tile;
        // Compared fully encoded, so the space in the subject shows as %20.
        EXPECT_EQ(launcher.links.first().toString(QUrl::FullyEncoded), c.link);
        // A successful launch shows no message.
        EXPECT_EQ(h.snack(), "") << "launched: nothing to say";
    }
    // A launcher that declines the link and no launcher at all both give the same message naming
    // the link.
    launcher.handles = false;
    h.click("callTile");
    EXPECT_EQ(h.snack(), "Could not launch tel:+919800012345");
    h.platform.urlLauncher = nullptr;
    h.click("emailTile");
    EXPECT_EQ(h.snack(), "Could not launch mailto:help@velmora.in?subject=Support%20Request") << "no launcher at all";
}

TEST_F(InfoScreensTest, InAnotherLanguageTheFixedTitlesStayEnglishAndTheVersionLineComesFromItsCatalogue)
{
    h.show(new SupportScreen(h.scope(), versionOf("1.8.7+187")));
    // The language is switched after the screen is shown, so the footer is redrawn from the Hindi
    // catalogue while the heading and tile titles stay in English.
    h.setLanguage("hi");
    const AppLocalizations hindi = AppLocalizations::lookupAppLocalizations(QLocale("hi"));
    EXPECT_EQ(label("versionFooter"), hindi.appVersion("1.8.7 (Build 187)"));
    EXPECT_EQ(label("supportHeading"), "How can we help you?");
    EXPECT_EQ(h.find<LinkTile>("callTile")->title(), "Call for Assistance");
}

TEST_F(InfoScreensTest, TheMoreTabsRoutesOpenTheRealScreens)
{
    const struct {
        const char* route;
        const char* objectName;
    } cases[] = {{"AboutAppScreen", "aboutAppScreen"}, {"SupportScreen", "supportScreen"}, {"AuditLogsScreen", "auditLogsScreen"}};
    for (const auto& c : cases) {
        // Routes are registered under the class name, while each screen's object name starts in
        // lower case.
        EXPECT_TRUE(RouteRegistry::global().contains(c.route)) << c.route;
        h.navigator().pushNamed(c.route, {});
        h.settle();
        EXPECT_EQ(h.top()->objectName(), c.objectName);
        // Popping returns to the base before the next route is pushed.
        h.navigator().pop();
    }
}

// ---- audit log ---------------------------------------------------------------------------------

QVariantMap audit(const QString& id, const QString& action, const QString& at, const QString& user,
                  const QVariant& description = QStringLiteral("Deleted bill INV-7"))
{
    // The target is always a transaction with id "bill-" plus the entry id. Passing a null
    // QVariant as description stores no description.
    return {{"id", id}, {"action_type", action}, {"target_type", "transaction"}, {"target_id", "bill-" + id},
            {"description", description}, {"timestamp", at}, {"user_id", user}};
}

TEST_F(InfoScreensTest, AuditEntriesReadByActionWithTheirTimeAndActor)
{
    // A fixed time is passed in, so the output does not depend on the real clock.
    const QDateTime now(QDate(2026, 3, 15), QTime(10, 30));
    const struct {
        QVariantMap entry;
        AuditEntryText::Badge badge;
        const char* title;
        const char* action;
        const char* time;
        const char* by;
    } cases[] = {
        {audit("1", "delete", "2026-03-14T09:05:00.000", "uid-123456"), AuditEntryText::Badge::Delete,
         "Deleted bill INV-7", "Action: DELETE • Target: TRANSACTION", "14 Mar 2026, 09:05 AM", "BY: uid-..."},
        {audit("2", "returnTx", "2026-03-14T21:40:00.000", "unknown", "Returned bill PUR-2"), AuditEntryText::Badge::Return,
         "Returned bill PUR-2", "Action: RETURNTX • Target: TRANSACTION", "14 Mar 2026, 09:40 PM", "BY: unkn..."},
        {audit("3", "edit", "2026-01-01T00:15:00.000", "ab", QVariant()), AuditEntryText::Badge::Edit,
         "No description", "Action: EDIT • Target: TRANSACTION", "01 Jan 2026, 12:15 AM", "BY: ab..."},
        {audit("4", "export", "not a date", "uid-9"), AuditEntryText::Badge::Other,
         "Deleted bill INV-7", "Action: EXPORT • Target: TRANSACTION", "15 Mar 2026, 10:30 AM", "BY: uid-..."},
    };
    for (const auto& c : cases) {
        // present is static and takes now from the caller.
        const AuditEntryText t = AuditLogsController::present(c.entry, now);
        EXPECT_EQ(t.badge, c.badge) << c.title;
        EXPECT_EQ(t.title, c.title);
        EXPECT_EQ(t.action, c.action);
        EXPECT_EQ(t.time, c.time);
        EXPECT_EQ(t.by, c.by);
    }
}

TEST_F(InfoScreensTest, TheAuditListShowsEveryBusinessesEntriesNewestFirstOrSaysThereAreNone)
{
    h.show(new AuditLogsScreen(h.scope()));
    // Waits for the read to finish, and with no entries the state view shows Empty.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !qobject_cast<AuditLogsScreen*>(h.top())->controller().isLoading(); }));
    EXPECT_EQ(h.find<StateView>("auditState")->state(), StateView::State::Empty);
    EXPECT_EQ(label("stateEmptyText"), "No security events recorded yet.");

    // One entry is saved under the active business and one under "biz-2". Both appear in the list,
    // so entries are not filtered by business.
    h.db().saveAuditLog(audit("a1", "delete", "2026-03-01T10:00:00.000", "uid-1"));
    h.db().setActiveBusinessId("biz-2");
    h.db().saveAuditLog(audit("a2", "returnTx", "2026-03-02T10:00:00.000", "unknown", "Returned bill R-1"));
    h.db().setActiveBusinessId("biz-1");
    auto* screen = new AuditLogsScreen(h.scope());
    // A new screen is in the Loading state before it is shown and before its read answers.
    EXPECT_EQ(screen->findChild<StateView*>("auditState")->state(), StateView::State::Loading) << "until the read answers";
    h.show(screen);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !screen->controller().isLoading(); }));
    h.settle();
    EXPECT_EQ(h.find<StateView>("auditState")->state(), StateView::State::Content);
    auto* list = h.find<QListView>("auditList");
    ASSERT_EQ(list->model()->rowCount(), 2);
    // Each row joins title, action, time and actor with newlines, and the 2 March entry comes
    // before the 1 March one.
    EXPECT_EQ(list->model()->index(0, 0).data().toString(),
              "Returned bill R-1\nAction: RETURNTX • Target: TRANSACTION\n02 Mar 2026, 10:00 AM\nBY: unkn...");
    EXPECT_TRUE(list->model()->index(1, 0).data().toString().startsWith("Deleted bill INV-7\nAction: DELETE"));
}

TEST_F(InfoScreensTest, TheAuditListKeepsItsPlaceUntilANewReadAndShowsWhatThatReadChanged)
{
    const QDateTime first(QDate(2026, 3, 1), QTime(10, 0));
    // Two hundred entries one minute apart, so id 199 is the newest and sits in row 0.
    for (int i = 0; i < 200; ++i) {
        const QString at = first.addSecs(60 * i).toString("yyyy-MM-ddTHH:mm:ss.zzz");
        h.db().saveAuditLog(audit(QString::number(i), "delete", at, "uid-1"));
    }
    auto* screen = new AuditLogsScreen(h.scope());
    h.show(screen);
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !screen->controller().isLoading(); }));
    h.settle();
    auto* list = h.find<QListView>("auditList");
    QScrollBar* bar = list->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // Row 120 becomes current so it can be checked after the language change.
    list->setCurrentIndex(list->model()->index(120, 0)); // the entry the keys move from
    // The list is scrolled to about half its range, which must be above zero for the check to mean
    // anything.
    bar->setValue(bar->maximum() / 2);
    const int place = bar->value();
    ASSERT_GT(place, 0);

    h.setLanguage("hi");
    // Switching the language keeps both the scroll position and the current row.
    EXPECT_EQ(bar->value(), place) << "a language change leaves the entries where they were";
    EXPECT_EQ(list->currentIndex().row(), 120);

    // A read of as many entries as before, one of them changed: the list shows the change.
    h.db().database().execute("UPDATE audit_logs SET description = 'Returned bill R-9' WHERE id = '199'");
    // The reload returns the same 200 rows with one description changed directly in the table, and
    // row 0 must show the new text.
    screen->controller().load();
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !screen->controller().isLoading(); }));
    h.settle();
    ASSERT_EQ(list->model()->rowCount(), 200);
    EXPECT_TRUE(list->model()->index(0, 0).data().toString().startsWith("Returned bill R-9\n"));
    EXPECT_EQ(h.find<StateView>("auditState")->state(), StateView::State::Content);
}

TEST_F(InfoScreensTest, AnAuditReadAnsweredAfterTheScreenClosedIsDropped)
{
    // Fifty entries give the read something to answer after the screen has gone.
    for (int i = 0; i < 50; ++i)
        h.db().saveAuditLog(audit(QString::number(i), "delete", "2026-03-01T10:00:00.000", "uid-1"));
    h.show(new AuditLogsScreen(h.scope()));
    // The list screen is replaced before its read answers, and the later answer must not disturb
    // the support screen now on top.
    h.show(new SupportScreen(h.scope(), versionOf("1.0+1"))); // closes the list before its answer
    h.settle();
    EXPECT_EQ(h.top()->objectName(), "supportScreen");
}

} // namespace
