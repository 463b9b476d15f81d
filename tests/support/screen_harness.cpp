#include "screen_harness.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QThreadPool>
#include <QVBoxLayout>

#include <algorithm>

#include "core/database/database_helper.h"
#include "core/database/store_reader.h"
#include "core/widgets/navigator.h"
#include "core/widgets/row_list_model.h"
#include "core/widgets/snack_bar.h"
#include "my_app.h"
#include "providers/language_provider.h"
#include "providers/theme_provider.h"
#include "record_builder.h"
#include "services/auth_service.h"
#include "services/document_hand_over.h"

ScreenHarness::ScreenHarness(HarnessOptions options)
{
    platform.clock = &clock;
    platform.preferences = &prefs;
    platform.printing = &printing;
    platform.share = &share;
    platform.secureStore = &secureStore;
    platform.biometric = &biometric;
    prefs.setValue(QStringLiteral("selectedLanguage"), options.language);
    prefs.setValue(QStringLiteral("isDarkMode"), options.dark);

    _window = std::make_unique<QWidget>();
    _window->setObjectName(QStringLiteral("harnessWindow"));
    auto* layout = new QVBoxLayout(_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    _window->resize(options.size);
    _app = std::make_unique<MyApp>(_window.get(), platform, settings, prefs, clock,
                                   QDir(_dir.path()).filePath(QStringLiteral("velmora.db")));
    db().setAccountContext(&account);
    if (options.seedBusiness) {
        account.userId = QStringLiteral("uid-1");
        account.role = QStringLiteral("admin");
        // The account's business as a restore leaves it: in the cloud, nothing of it pending.
        DatabaseHelper::CloudData restored;
        restored.businesses = {Records::business(QStringLiteral("biz-1"), QStringLiteral("Sharma General Store"))};
        db().insertCloudData(restored);
        db().setActiveBusinessId(QStringLiteral("biz-1"));
    }
}

ScreenHarness::~ScreenHarness()
{
    // Open dialogs go before the screens that opened them. A dialog opened over another one goes
    // with it, so each is looked at again before it is deleted.
    QList<QPointer<QWidget>> dialogs;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != _window.get() && qobject_cast<QDialog*>(top)) dialogs.append(top);
    for (const QPointer<QWidget>& dialog : dialogs) delete dialog.data();
    _window.reset();
    _app.reset();
}

AppScope& ScreenHarness::scope()
{
    return _app->scope();
}

DatabaseHelper& ScreenHarness::db()
{
    return scope().db();
}

AuthService& ScreenHarness::auth()
{
    return scope().authService();
}

Navigator& ScreenHarness::navigator()
{
    return scope().nav();
}

QWidget* ScreenHarness::show(QWidget* screen)
{
    navigator().replaceAll(screen);
    _window->show();
    settle();
    return screen;
}

QFuture<QVariant> ScreenHarness::push(QWidget* screen)
{
    QFuture<QVariant> result = navigator().push(screen);
    settle();
    return result;
}

QWidget* ScreenHarness::top() const
{
    return _app->scope().nav().top();
}

void ScreenHarness::click(const QString& objectName)
{
    settle(); // a user's click comes after what the event loop already holds (a closed dialog's deletion, say)
    auto* button = control<QAbstractButton>(objectName);
    if (!button) return;
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
}

void ScreenHarness::type(const QString& objectName, const QString& text)
{
    settle();
    QWidget* w = control(objectName);
    if (!w) return;
    auto* edit = qobject_cast<QLineEdit*>(w);
    if (!edit) edit = w->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr) << objectName.toStdString() << " has no line edit";
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    // A key of its own for a character beyond ASCII ("₹", "१"), as a keyboard of that script sends.
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(edit, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    settle();
}

void ScreenHarness::key(const QString& objectName, int key, Qt::KeyboardModifiers modifiers)
{
    settle();
    QWidget* w = nullptr;
    if (objectName.isEmpty())
        EXPECT_TRUE(TestEnv::waitUntil([&] { return (w = QApplication::focusWidget()) != nullptr; })) << "no widget has the focus";
    else
        w = control(objectName);
    if (!w) return;
    // A key the user presses goes to the window in front: after a dialog has closed, the offscreen
    // platform leaves no window active, and the window's shortcuts would not hear the key.
    if (!w->window()->isActiveWindow()) {
        w->window()->activateWindow();
        EXPECT_TRUE(TestEnv::waitUntil([&] { return w->window()->isActiveWindow(); })) << "the window did not come to the front";
    }
    QTest::keyClick(w, Qt::Key(key), modifiers);
    settle();
}

void ScreenHarness::_failNoControl(const QString& objectName, const QList<QWidget*>& found)
{
    QStringList seen;
    for (QWidget* w : found)
        seen << QString::fromLatin1(w->metaObject()->className()) + (w->isVisible() ? QString() : QStringLiteral(" hidden"))
                    + (w->isEnabled() ? QString() : QStringLiteral(" disabled"));
    [&] {
        FAIL() << "no shown, enabled " << objectName.toStdString() << " within " << TestEnv::kPatienceMs / 1000
               << " s; found: " << (seen.isEmpty() ? QStringLiteral("none") : seen.join(QStringLiteral(", "))).toStdString();
    }();
}

QString ScreenHarness::snack() const
{
    return SnackBar::current(_window.get());
}

void ScreenHarness::setLanguage(const QString& code)
{
    scope().languageProvider().setLanguage(code);
    settle();
}

void ScreenHarness::setDark(bool dark)
{
    if (scope().themeProvider().isDarkMode() != dark) scope().themeProvider().toggleTheme();
    settle();
}

bool ScreenHarness::atRest() const
{
    const StoreReader* reader = _app ? _app->scope().reader : nullptr;
    return (!reader || reader->readsUnanswered() == 0) && QThreadPool::globalInstance()->activeThreadCount() == 0
        && DocumentHandOver::pool().activeThreadCount() == 0 && row_release_detail::pool().activeThreadCount() == 0;
}

void ScreenHarness::settle()
{
    // At rest before and after a turn of the event loop, twice running: the turn delivers what
    // the last read or task queued on its way out, and whatever that delivery started (another
    // read, a zero timer, a deferred delete) is seen in the next.
    int quietTurns = 0;
    const bool rested = TestEnv::waitUntil([&] {
        const bool before = atRest();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        quietTurns = before && atRest() ? quietTurns + 1 : 0;
        return quietTurns >= 2;
    });
    const StoreReader* reader = _app ? _app->scope().reader : nullptr;
    EXPECT_TRUE(rested) << "the application did not come to rest within " << TestEnv::kPatienceMs / 1000 << " s: "
                        << (reader ? reader->readsUnanswered() : 0) << " reads of the store unanswered, "
                        << QThreadPool::globalInstance()->activeThreadCount() << " background tasks and "
                        << DocumentHandOver::pool().activeThreadCount() << " document builds and "
                        << row_release_detail::pool().activeThreadCount() << " releases of old rows running";
}

QImage ScreenHarness::grab(bool settleFirst)
{
    if (settleFirst) settle();
    QImage image = _window->grab().toImage();
    // Open dialogs are windows of their own: each is drawn centred over the window, which is
    // dimmed below it, a dialog opened over another dialog last.
    QList<std::pair<int, QDialog*>> dialogs;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(top);
        if (!dialog || !dialog->isVisible()) continue;
        int depth = 0;
        QWidget* owner = dialog->parentWidget();
        for (; owner && owner != _window.get(); owner = owner->parentWidget()) ++depth;
        if (owner) dialogs.append({depth, dialog});
    }
    // Among dialogs of one owner, the modal one on top (the newest) is drawn last.
    QWidget* modal = QApplication::activeModalWidget();
    std::stable_sort(dialogs.begin(), dialogs.end(), [modal](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : (a.second != modal && b.second == modal);
    });
    QPainter painter(&image);
    // An open menu (a row's menu of actions) is drawn where it popped up, over what it covers.
    QList<QWidget*> menus;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<QMenu*>(top) && top->isVisible()) menus.append(top);
    for (const auto& [depth, dialog] : dialogs) {
        painter.fillRect(image.rect(), QColor(0, 0, 0, 96));
        const QImage shown = dialog->grab().toImage();
        // A sheet that placed itself over the window (rising from its bottom edge) is drawn where it is.
        const QRect placed = dialog->geometry().translated(-_window->geometry().topLeft());
        const bool sheet = image.rect().contains(placed) && placed.bottom() == image.rect().bottom();
        painter.drawImage(sheet ? placed.topLeft()
                                : QPoint((image.width() - shown.width()) / 2, (image.height() - shown.height()) / 2),
            shown);
    }
    for (QWidget* menu : menus)
        painter.drawImage(menu->geometry().topLeft() - _window->geometry().topLeft(), menu->grab().toImage());
    return image;
}
