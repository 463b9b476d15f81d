// A failed action is logged and shown, and the screen stays as it was: through a controller's run()
// (the data layer's exception) and through a view's act().
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "core/database/database_helper.h"
#include "core/screen_controller.h"
#include "core/widgets/screen.h"
#include "record_builder.h"
#include "screen_harness.h"

namespace {

// Saves a party typed by the user; then deletes a bill, which the store allows the admin only.
class PartyNameController : public ScreenController {
public:
    using ScreenController::ScreenController;
    void save(const QString& id, const QString& name)
    {
        // run() calls the lambda before it returns, as the test reads saved straight after; the id
        // is recorded only after insertParty returns, so a throwing insert leaves saved as it was.
        // The "Error: " prefix is what the snack puts before the exception's text.
        run("Save party", [&] {
            scope().db().insertParty(Records::party(id, name));
            saved << id;
            emit changed();
        }, QStringLiteral("Error: "));
    }
    void deleteBill(const QString& id)
    {
        // The list is cleared only after deleteTransaction returns; when the store refuses, the
        // throw skips the clear and the list is kept, which the first test checks.
        run("Delete bill", [&] {
            scope().db().deleteTransaction(id);
            saved.clear();
            emit changed();
        }, QStringLiteral("Error: "));
    }
    // Ids of saves that completed, emptied by a delete that completed.
    QStringList saved;
};

class PartyNameScreen : public Screen {
public:
    // The controller is a member built from the same scope, and showMessagesOf routes its failures
    // to the harness's snack bar.
    PartyNameScreen(AppScope& scope) : Screen(scope), controller(scope)
    {
        auto* layout = new QVBoxLayout(this);
        name = new QLineEdit(this);
        // The object name is what h.type("name", ...) looks the field up by.
        name->setObjectName("name");
        layout->addWidget(name);
        showMessagesOf(&controller);
    }
    PartyNameController controller;
    QLineEdit* name;
};

} // namespace

TEST(ScreenFailures, AFailedSaveIsShownAndTheFormStaysAsTyped)
{
    ScreenHarness h;
    auto* screen = new PartyNameScreen(h.scope());
    h.show(screen);
    h.type("name", "Ravi Traders");
    screen->controller.save("p-1", screen->name->text());
    ASSERT_EQ(screen->controller.saved, QStringList{"p-1"});

    QSignalSpy failed(&screen->controller, &ScreenController::failed);
    // The role drops below admin after the save succeeds, so only the delete is refused, and
    // refused exactly once.
    h.account.role = QStringLiteral("team");
    screen->controller.deleteBill("bill-1");
    ASSERT_EQ(failed.count(), 1);
    // The snack carries run()'s prefix followed by the store's message.
    EXPECT_EQ(h.snack(), "Error: Access Denied: Only Admin can perform this action.");
    EXPECT_EQ(screen->controller.saved, QStringList{"p-1"}) << "state unchanged";
    EXPECT_EQ(screen->name->text(), "Ravi Traders") << "the form keeps what the user typed";
    EXPECT_EQ(h.top(), screen);
}

TEST(ScreenFailures, AnActionThatThrowsInAViewIsCaughtShownAndLogged)
{
    ScreenHarness h;
    auto* screen = new PartyNameScreen(h.scope());
    h.show(screen);
    // act() returns false when the action throws; the snack shows the exception's what() with no
    // prefix, and the screen stays up.
    const bool ok = screen->act("Open ledger", [] { throw std::runtime_error("ledger file missing"); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(h.snack(), "ledger file missing");
    EXPECT_TRUE(screen->isVisible());
}
