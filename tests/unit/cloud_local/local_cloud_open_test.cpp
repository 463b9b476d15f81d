// When the embedded cloud touches its file: the program makes its cloud services before its first
// frame, so making the backend and its default instance reads and writes nothing; the file is made
// at the first call that needs it, and a file that cannot be opened is the answer of every call.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include "cloud_local/local_cloud_backend.h"

namespace {

LocalCloudConfig configIn(const QString& folder)
{
    LocalCloudConfig config;
    config.folder = folder;
    config.pbkdf2Iterations = 1000;
    return config;
}

TEST(LocalCloudOpening, TheFileIsMadeAtTheFirstCallThatNeedsItAndKeepsTheSignInAcrossARestart)
{
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("cloud_local"));
    const QString file = QDir(folder).filePath(QStringLiteral("cloud.db"));
    {
        LocalCloudBackend backend(configIn(folder));
        ASSERT_FALSE(backend.initializeApp({}, CloudOptions{}));
        EXPECT_FALSE(QFileInfo::exists(folder)) << "made before any call needed it";

        EXPECT_FALSE(backend.currentUser({}).has_value());
        EXPECT_TRUE(QFileInfo::exists(file));
        CloudUser user;
        ASSERT_FALSE(backend.signUp(QStringLiteral("ravi@shop.in"), QStringLiteral("secret-pass"), {}, &user));
    }
    // A restart: the sign-in is read back on the first question, whichever it is.
    LocalCloudBackend again(configIn(folder));
    ASSERT_FALSE(again.initializeApp({}, CloudOptions{}));
    ASSERT_TRUE(again.currentUser({}).has_value());
    EXPECT_EQ(again.currentUser({})->email, QStringLiteral("ravi@shop.in"));
}

TEST(LocalCloudOpening, AFileThatCannotBeOpenedIsTheAnswerOfEveryCall)
{
    QTemporaryDir dir;
    // The folder's place is taken by a plain file: neither the folder nor the store can be made.
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("cloud_local"));
    {
        QFile blocker(folder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    LocalCloudBackend backend(configIn(folder));
    ASSERT_FALSE(backend.initializeApp({}, CloudOptions{}));

    EXPECT_FALSE(backend.currentUser({}).has_value());
    CloudUser user;
    EXPECT_EQ(backend.signUp(QStringLiteral("ravi@shop.in"), QStringLiteral("secret-pass"), {}, &user).code, "internal");
    EXPECT_EQ(backend.signIn(QStringLiteral("ravi@shop.in"), QStringLiteral("secret-pass"), {}, &user).code, "internal");
    CloudDocument document;
    EXPECT_EQ(backend.get(QStringLiteral("users/x"), &document).code, "internal");
    EXPECT_TRUE(backend.verifyIdToken(QStringLiteral("any")).isEmpty());
    QByteArray data;
    EXPECT_TRUE(backend.readUrl(QUrl(QStringLiteral("quillora-cloud://files/a/b?token=t")), &data));
    // Once known, the failure is also the answer of making a further instance.
    EXPECT_EQ(backend.initializeApp(QStringLiteral("SecondaryApp"), CloudOptions{}).code, "internal");
}

} // namespace
