// The rows of a list: a large set of old rows, given up when new rows come or when the list's
// screen closes, is freed on a pool thread, not in the turn of the UI thread that gave it up.
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>

#include "core/widgets/row_list_model.h"
#include "test_env.h"

namespace {

// Says on which thread the last row holding it was freed.
struct FreedOn {
    explicit FreedOn(std::atomic<QThread*>& where) : _where(where) {}
    ~FreedOn() { _where.store(QThread::currentThread()); }
    std::atomic<QThread*>& _where;
};

} // namespace

TEST(RowListModel, ALargeSetOfOldRowsIsFreedOffTheUiThread)
{
    struct Case {
        const char* name;
        qsizetype rows;
        bool offTheUiThread;
        std::function<void(std::unique_ptr<RowListModel>&)> giveUp;
    };
    const QList<Case> cases = {
        {"new rows come", 10000, true, [](auto& model) { model->setRows({}); }},
        {"the list's screen closes", 10000, true, [](auto& model) { model.reset(); }},
        {"a few rows are freed where they are given up", 10, false, [](auto& model) { model.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<QThread*> freedOn{nullptr};
        auto model = std::make_unique<RowListModel>();
        {
            QList<QVariantMap> rows(c.rows - 1, QVariantMap{{QStringLiteral("name"), QStringLiteral("Soap")}});
            rows.append({{QStringLiteral("witness"), QVariant::fromValue(std::make_shared<FreedOn>(freedOn))}});
            model->setRows(std::move(rows));
        }
        c.giveUp(model);
        ASSERT_TRUE(TestEnv::waitUntil([&] { return freedOn.load() != nullptr; }));
        EXPECT_EQ(freedOn.load() != QThread::currentThread(), c.offTheUiThread);
    }
}

// A set let go is freed whole on the pool thread, a stretch at a time, whatever it holds: rows,
// the hashes made beside them, plain lists of text.
TEST(RowListModel, ASetLetGoIsFreedWhole)
{
    const QString witness = QStringLiteral("held by every element").repeated(2);
    const auto released = [&](auto fillAndLetGo) {
        fillAndLetGo();
        EXPECT_TRUE(TestEnv::waitUntil([&] { return witness.isDetached(); })) << "every element is freed";
    };
    released([&] {
        QList<QVariantMap> rows;
        for (int i = 0; i < 1000; ++i) rows.append({{QStringLiteral("name"), witness}});
        ASSERT_FALSE(witness.isDetached());
        releaseRows(std::move(rows));
    });
    released([&] {
        QHash<QString, QString> byId;
        for (int i = 0; i < 1000; ++i) byId.insert(QString::number(i), witness);
        ASSERT_FALSE(witness.isDetached());
        releaseRows(std::move(byId));
    });
    released([&] {
        QStringList names;
        for (int i = 0; i < 1000; ++i) names.append(witness);
        ASSERT_FALSE(witness.isDetached());
        releaseRows(std::move(names));
    });
}

// Qt's own pool serves the painting of the window (and other work of Qt's): a release of old rows
// runs on threads of its own, so a busy release never holds what Qt waits for, and a Qt pool that
// is busy never holds a release back.
TEST(RowListModel, ARowReleaseLeavesQtsPoolFree)
{
    QThreadPool& qtPool = *QThreadPool::globalInstance();
    const int threads = qtPool.maxThreadCount();
    qtPool.setMaxThreadCount(1);
    std::atomic<QThread*> freedOn{nullptr};
    QSemaphore freed;
    // Qt's only thread waits for the release; a release queued behind it would never run.
    qtPool.start([&] { freed.tryAcquire(1, TestEnv::kPatienceMs); });
    {
        QList<QVariantMap> rows(999, QVariantMap{{QStringLiteral("name"), QStringLiteral("Soap")}});
        rows.append({{QStringLiteral("witness"), QVariant::fromValue(std::make_shared<FreedOn>(freedOn))}});
        releaseRows(std::move(rows));
    }
    const bool released = TestEnv::waitUntil([&] { return freedOn.load() != nullptr; });
    freed.release();
    qtPool.waitForDone();
    qtPool.setMaxThreadCount(threads);
    EXPECT_TRUE(released) << "the rows were freed while Qt's pool was busy";
    EXPECT_NE(freedOn.load(), QThread::currentThread());
}
