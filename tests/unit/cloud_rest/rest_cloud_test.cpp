// The REST backend against the loopback fake of the hosted cloud: accounts and their errors, the
// session kept across a restart, ID token renewal, documents with field masks and server times,
// paged lists, the structured query and its polled live form, batches, files with download URLs,
// and the account service on top of it.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QDateTime>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "cloud_local/cloud_choice.h"
#include "cloud_local/local_cloud_services.h"
#include "cloud_rest/rest_cloud_services.h"
#include "core/database/database_helper.h"
#include "core/settings/file_preferences.h"
#include "core/settings/installation_settings.h"
#include "fake_cloud_server.h"
#include "fake_secure_store.h"
#include "platform/platform_services.h"
#include "services/auth_service.h"
#include "services/url_fetcher.h"
#include "test_env.h"

namespace {

// Writes a QString to the stream as UTF-8 text between double quotes.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// Builds a business profile row with the given id and name; every other field is fixed, and gstin
// is left empty.
QVariantMap localProfile(const QString& id, const QString& name)
{
    return {{"id", id}, {"name", name}, {"address", "MG Road"}, {"phone", "9800000000"}, {"email", "shop@shop.in"}, {"gstin", ""}};
}

// Each test gets its own loopback fake server, its own fake secure store and a client started
// against that server. The store belongs to the fixture rather than to a client, so a second
// client started on it reads whatever session the first one kept there.
class RestCloud : public ::testing::Test {
protected:
    // A port of 0 means the fake server is not listening, and nothing after this could reach it.
    void SetUp() override
    {
        ASSERT_NE(server.port(), 0);
        start(client);
    }

    // Replaces c with a new client on the fixture's store and initializes the default app (empty
    // name) with the fake server's options. It then waits until the start has answered, and
    // requires that answer to carry no error.
    void start(std::shared_ptr<RestCloudClient>& c)
    {
        c = std::make_shared<RestCloudClient>(&store);
        // Filled by the callback; waitUntil polls it, so the start has finished once it holds a
        // value.
        std::optional<CloudError> done;
        c->initializeApp({}, server.options(), [&](CloudError e) { done = e; });
        ASSERT_TRUE(TestEnv::waitUntil([&] { return done.has_value(); }));
        ASSERT_FALSE(*done) << done->toString().toStdString();
    }

    // Runs one asynchronous call and answers its error (and value).
    template <class Call>
    CloudError wait(Call call)
    {
        // Empty until the call answers; the callback passed to call stores its error here by
        // reference.
        std::optional<CloudError> result;
        call([&](CloudError e) { result = e; });
        // If no answer comes in time, the test records a failure and gets back an app error with
        // the code "timeout". Any check on the code that follows then fails with a readable value
        // instead of throwing on an empty optional.
        EXPECT_TRUE(TestEnv::waitUntil([&] { return result.has_value(); }));
        return result.value_or(CloudError::app("timeout", "no answer"));
    }
    // The default password is shared with signIn, so a later sign-in without a password matches
    // the account made here; the user value of the answer is dropped.
    CloudError signUp(const QString& email, const QString& password = "secret-pass")
    {
        return wait([&](auto done) { client->signUp(email, password, {}, [done](CloudError e, auto) { done(e); }); });
    }
    CloudError signIn(const QString& email, const QString& password = "secret-pass")
    {
        return wait([&](auto done) { client->signIn(email, password, {}, [done](CloudError e, auto) { done(e); }); });
    }
    // The client's write already answers with only an error, so the waiting callback is handed
    // straight to it.
    CloudError write(const CloudWrite& w) { return wait([&](auto done) { client->write(w, done); }); }
    // Fetches one document and requires that there was no error. On an error the test records a
    // failure and gets back a default-constructed document.
    CloudDocument get(const QString& path)
    {
        CloudDocument document;
        const CloudError e = wait([&](auto done) {
            client->get(path, [&document, done](CloudError e, CloudDocument d) {
                document = d;
                done(e);
            });
        });
        EXPECT_FALSE(e) << e.toString().toStdString();
        return document;
    }
    // Counts the recorded requests whose path contains pathPart. For example, "/token/v1/token"
    // counts token refreshes, which tests compare before and after a step.
    int requestsTo(const QString& pathPart) const
    {
        int n = 0;
        for (const auto& r : server.requests) n += r.path.contains(pathPart) ? 1 : 0;
        return n;
    }

    FakeCloudServer server;
    FakeSecureStore store;
    std::shared_ptr<RestCloudClient> client;
};

} // namespace

TEST_F(RestCloud, SignUpSignInAndTheirErrors)
{
    // The address is given in mixed case; the check below expects the account to hold it in lower
    // case.
    ASSERT_FALSE(signUp("Ravi@Shop.in"));
    const auto user = client->currentUser({});
    ASSERT_TRUE(user.has_value());
    EXPECT_EQ(user->email, "ravi@shop.in");
    // The API key from the options goes in the query string of the account request.
    EXPECT_TRUE(server.requests.last().query.contains("key=test-api-key"));

    // Sign-out clears the current user; signing in again gives back the same uid, so the account
    // outlived the session.
    ASSERT_FALSE(wait([&](auto done) { client->signOut({}, done); }));
    EXPECT_FALSE(client->currentUser({}).has_value());
    ASSERT_FALSE(signIn("ravi@shop.in"));
    EXPECT_EQ(client->currentUser({})->uid, user->uid);

    // The array initializer runs the three calls in order while the session from the sign-in above
    // is still active. They are a wrong password, a sign-up for an address already taken, and a
    // three-character password.
    struct Case {
        const char* what;
        CloudError error;
        QString code, message;
    } cases[] = {
        {"wrong password", signIn("ravi@shop.in", "wrong-pass"), "invalid-credential",
         "The supplied auth credential is incorrect, malformed or has expired."},
        {"address in use", signUp("ravi@shop.in"), "email-already-in-use", "The email address is already in use by another account."},
        {"weak password", signUp("new@shop.in", "123"), "weak-password", "Password should be at least 6 characters"},
    };
    // Each refusal must be an account error and carry exactly the service's code and message text.
    for (const Case& c : cases) {
        EXPECT_TRUE(c.error.isAccountError()) << c.what;
        EXPECT_EQ(c.error.code, c.code) << c.what;
        EXPECT_EQ(c.error.message, c.message) << c.what;
    }
    // None of the three refused calls above changed who is signed in.
    EXPECT_EQ(client->currentUser({})->uid, user->uid) << "a refused sign-in keeps the session";
}

// Port 1 on loopback has no listener here, so the identity request cannot connect. The options go
// to a second app named "Elsewhere", which leaves the default app's options untouched.
TEST_F(RestCloud, UnreachableServiceIsANetworkErrorWithoutTheKey)
{
    CloudOptions o = server.options();
    o.identityUrl = "http://127.0.0.1:1/identity/v1";
    o.apiKey = "secret-key-123";
    std::optional<CloudError> init;
    client->initializeApp("Elsewhere", o, [&](CloudError e) { init = e; });
    ASSERT_TRUE(TestEnv::waitUntil([&] { return init.has_value(); }));
    // The sign-in names the "Elsewhere" app, so it uses the unreachable identity URL.
    const CloudError e = wait([&](auto done) { client->signIn("a@shop.in", "secret-pass", "Elsewhere", [done](CloudError e, auto) { done(e); }); });
    EXPECT_EQ(e.code, "network-request-failed");
    EXPECT_TRUE(e.isAccountError());
    // The key travels in the request's query, so an error text that quoted the failed URL would
    // expose it; the message must not contain it.
    EXPECT_FALSE(e.message.contains("secret-key-123")) << e.message.toStdString();
}

TEST_F(RestCloud, TheDefaultSessionSurvivesARestartThroughTheSecureStore)
{
    ASSERT_FALSE(signUp("ravi@shop.in"));
    const QString uid = client->currentUser({})->uid;
    // The session may be written to the store after the sign-up has answered, so the test waits
    // for the key to appear.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return store.values.contains("cloud_session"); }));
    const QJsonObject kept = QJsonDocument::fromJson(store.values.value("cloud_session").toUtf8()).object();
    EXPECT_EQ(kept.value("uid").toString(), uid);
    // The kept session holds the uid but not the password.
    EXPECT_FALSE(store.values.value("cloud_session").contains("secret-pass"));

    std::shared_ptr<RestCloudClient> restarted;
    // A second client on the same store stands for a restart: it knows the user as soon as it has
    // started, without any sign-in request.
    start(restarted);
    ASSERT_TRUE(restarted->currentUser({}).has_value());
    EXPECT_EQ(restarted->currentUser({})->uid, uid);
    // Counting token requests before the read shows the restored client makes exactly one refresh,
    // using the kept refresh token, to get its first ID token.
    const int refreshes = requestsTo("/token/v1/token");
    std::optional<QString> token;
    restarted->idToken({}, false, [&](CloudError e, QString t) {
        EXPECT_FALSE(e);
        token = t;
    });
    ASSERT_TRUE(TestEnv::waitUntil([&] { return token.has_value(); }));
    EXPECT_EQ(requestsTo("/token/v1/token"), refreshes + 1) << "the kept refresh token gives a new ID token";

    ASSERT_FALSE(wait([&](auto done) { restarted->signOut({}, done); }));
    // Signing out removes the kept session, so a later restart would start signed out.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return !store.values.contains("cloud_session"); }));
}

TEST_F(RestCloud, IdTokensAreCachedAndRenewedWhenTheServerRefusesThem)
{
    ASSERT_FALSE(signUp("ravi@shop.in"));
    QStringList tokens;
    // Two unforced reads, then a forced one: the first two must return the cached token, and the
    // forced read must return a new one.
    for (bool force : {false, false, true}) {
        ASSERT_FALSE(wait([&](auto done) {
            client->idToken({}, force, [&tokens, done](CloudError e, QString t) {
                tokens << t;
                done(e);
            });
        }));
    }
    EXPECT_EQ(tokens[0], tokens[1]);
    EXPECT_NE(tokens[1], tokens[2]);

    const QString path = "users/" + client->currentUser({})->uid;
    ASSERT_FALSE(write(CloudWrite::set(path, {{"name", "Ravi"}})));
    // From here the fake server refuses the ID tokens it has issued. The read below is refused
    // once, triggers one refresh and is then retried with the new token.
    server.expireIdTokens();
    const int refreshes = requestsTo("/token/v1/token");
    EXPECT_EQ(get(path).data.value("name").toString(), "Ravi") << "refused once, renewed, asked again";
    EXPECT_EQ(requestsTo("/token/v1/token"), refreshes + 1);
    // The retried read carried a bearer token in its Authorization header.
    EXPECT_TRUE(server.requests.last().authorization.startsWith("Bearer id-"));
}

TEST_F(RestCloud, DeletingTheAccountCanNeedARecentSignIn)
{
    ASSERT_FALSE(signUp("ravi@shop.in"));
    // With this flag set, the fake server refuses the deletion as needing a recent sign-in; the
    // session stays as it was.
    server.requireRecentLogin = true;
    const CloudError e = wait([&](auto done) { client->deleteUser({}, done); });
    EXPECT_EQ(e.code, "requires-recent-login");
    EXPECT_TRUE(e.isAccountError());
    EXPECT_TRUE(client->currentUser({}).has_value());

    server.requireRecentLogin = false;
    EXPECT_FALSE(wait([&](auto done) { client->deleteUser({}, done); }));
    EXPECT_FALSE(client->currentUser({}).has_value());
    // After a successful deletion the account is gone, so signing in with the same address and
    // password is refused as a bad credential.
    EXPECT_EQ(signIn("ravi@shop.in").code, "invalid-credential");
}

TEST_F(RestCloud, DocumentsKeepTypesAndTakeFieldMasksAndServerTimes)
{
    ASSERT_FALSE(signUp("ravi@shop.in"));
    // The path includes the segment "b 1", which contains a space, so the document path must
    // survive encoding into the request.
    const QString path = "users/" + client->currentUser({})->uid + "/businesses/b 1/transactions/t1";
    // The row mixes types: a double, an integer 0, the whole-valued double 10.0, a null, a bool, a
    // list of maps, and a field name with a hyphen.
    const QVariantMap row{{"total", 118.5}, {"is_synced", 0}, {"discount", 10.0}, {"note", QVariant()}, {"flag", true},
                          {"items", QVariantList{QVariantMap{{"qty", 2}, {"rate", 59.25}}}}, {"e-mail", "a@b.in"}};
    ASSERT_FALSE(write(CloudWrite::set(path, row)));
    // A plain set goes as a PATCH without a field mask, so the stored document is replaced as a
    // whole.
    EXPECT_EQ(server.requests.last().method, "PATCH");
    EXPECT_FALSE(server.requests.last().query.contains("updateMask")) << "a plain set replaces the document";
    CloudDocument d = get(path);
    ASSERT_TRUE(d.exists);
    EXPECT_EQ(d.path, path);
    EXPECT_EQ(d.data.value("total").typeId(), QMetaType::Double);
    // 10.0 comes back as a Double rather than an integer, so a whole-valued double keeps its type
    // through the round trip.
    EXPECT_EQ(d.data.value("discount").typeId(), QMetaType::Double);
    EXPECT_EQ(d.data.value("is_synced").toLongLong(), 0);
    // The integer 0 comes back as a LongLong, not an int.
    EXPECT_TRUE(d.data.value("is_synced").typeId() == QMetaType::LongLong);
    EXPECT_TRUE(d.data.value("note").isNull());
    EXPECT_EQ(d.data.value("items").toList().value(0).toMap().value("rate").toDouble(), 59.25);

    // A merge lists only its own fields in the update mask. A field name with a hyphen must be
    // quoted in backticks in its field path, and %60 is the percent-encoded backtick.
    ASSERT_FALSE(write(CloudWrite::merge(path, {{"total", 200.0}, {"e-mail", "c@d.in"}})));
    EXPECT_TRUE(server.requests.last().query.contains("updateMask.fieldPaths=total"));
    EXPECT_TRUE(server.requests.last().query.contains("%60e-mail%60")) << server.requests.last().query.toStdString();
    d = get(path);
    EXPECT_EQ(d.data.value("total").toDouble(), 200.0);
    EXPECT_EQ(d.data.value("e-mail").toString(), "c@d.in");
    EXPECT_TRUE(d.data.value("flag").toBool()) << "merge keeps unlisted fields";

    // A server timestamp cannot go in a plain PATCH. The merge is therefore sent as a commit with
    // a REQUEST_TIME transform, and the fake server stamps the field with its clock, server.now.
    ASSERT_FALSE(write(CloudWrite::merge(path, {{"updated_at", CloudDocuments::serverTimestamp()}, {"total", 1.0}})));
    EXPECT_TRUE(server.requests.last().path.endsWith(":commit")) << "server times go through a commit";
    EXPECT_TRUE(server.requests.last().body.contains("REQUEST_TIME"));
    d = get(path);
    EXPECT_EQ(d.data.value("updated_at").toDateTime(), server.now);
    EXPECT_EQ(d.data.value("total").toDouble(), 1.0);
    EXPECT_TRUE(d.data.value("flag").toBool());

    // An update, unlike a set, needs the document to exist; the path with an "x" appended does
    // not, so the write is refused with not-found.
    EXPECT_EQ(write(CloudWrite::update(path + "x", {{"a", 1}})).code, "not-found");
    ASSERT_FALSE(write(CloudWrite::remove(path)));
    // After removal, get answers with no error and a document whose exists flag is false.
    EXPECT_FALSE(get(path).exists);
}

// JSON has no NaN or infinity and the API no time outside the years 1 to 9999: such values are
// refused before anything is sent, never sent altered. A text that begins with U+FEFF, which a
// JSON reader takes for a byte order mark, comes back as it went.
TEST_F(RestCloud, ValuesThatWouldArriveAlteredAreRefusedAndTextsComeBackWhole)
{
    // Signed in so that any write would be permitted; every refusal below comes from the client
    // itself.
    ASSERT_FALSE(signUp("ravi@shop.in"));
    const QString base = "users/" + client->currentUser({})->uid + "/businesses/b1/transactions/";
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        QVariantMap data;
        QString error;
    };
    // The error names the field by its path, with list positions in brackets. The -inf sits in the
    // second line item, so the message says "items[1].quantity".
    const QList<Case> refused = {
        {"NaN", {{"total_amount", std::numeric_limits<double>::quiet_NaN()}}, "\"total_amount\" is not a finite number"},
        {"+inf", {{"total_amount", inf}}, "\"total_amount\" is not a finite number"},
        {"-inf in a line", {{"items", QVariantList{QVariantMap{{"quantity", 1.0}}, QVariantMap{{"quantity", -inf}}}}},
         "\"items[1].quantity\" is not a finite number"},
        {"year 10000", {{"at", QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC)}}, "\"at\" is a time outside the years 1 to 9999"},
        {"year -5", {{"at", QDateTime(QDate(-5, 1, 1), QTime(0, 0), Qt::UTC)}}, "\"at\" is a time outside the years 1 to 9999"},
        {"no time at all", {{"at", QDateTime()}}, "\"at\" is a time outside the years 1 to 9999"},
    };
    // Each bad value is tried as a set and as a merge. It is also tried inside a two-write commit
    // whose first write is valid and whose second carries a server time, so the commit form is
    // taken. The whole commit must be refused with the same message.
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        const int before = server.requests.size();
        for (const CloudWrite& w : {CloudWrite::set(base + "t1", c.data), CloudWrite::merge(base + "t1", c.data)}) {
            const CloudError e = write(w);
            EXPECT_EQ(e.code, "invalid-argument");
            EXPECT_EQ(e.message, c.error);
        }
        QVariantMap stamped = c.data;
        stamped.insert("updated_at", CloudDocuments::serverTimestamp());
        EXPECT_EQ(wait([&](auto done) { client->commit({CloudWrite::set(base + "ok", {{"n", 1}}), CloudWrite::set(base + "t1", stamped)}, done); }).message,
                  c.error);
        // Not one request was recorded for any form, so validation happens before sending.
        EXPECT_EQ(server.requests.size(), before) << "nothing is sent";
    }
    // No case stored anything, not even the valid first write of a refused commit.
    EXPECT_TRUE(server.documents.isEmpty());
    QList<CloudDocument> docs;
    // A query's filter value is checked too; infinity cannot be written in JSON, so the query is
    // refused by the field's name.
    EXPECT_EQ(wait([&](auto done) { client->query("users", "admin_id", inf, [&, done](CloudError e, auto d) { docs = d, done(e); }); }).message,
              "\"admin_id\" is not a finite number");

    // What can be sent comes back as it was.
    const QString bom = QString(QChar(0xFEFF)) + "Asha";
    // Edge values that must pass: the first and last representable moments of the allowed years,
    // down to the millisecond, and a double near the largest finite one.
    const QVariantMap kept{{"name", bom}, {"note", QString(QChar(0xFEFF))}, {"inner", QVariantMap{{"n", bom}}},
                           {"first", QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC)},
                           {"last", QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC)}, {"big", 1.7e308}};
    ASSERT_FALSE(write(CloudWrite::set(base + "t2", kept)));
    const CloudDocument d = get(base + "t2");
    EXPECT_EQ(d.data.value("name").toString(), bom);
    EXPECT_EQ(d.data.value("note").toString(), QString(QChar(0xFEFF)));
    EXPECT_EQ(d.data.value("inner").toMap().value("n").toString(), bom);
    EXPECT_EQ(d.data.value("first").toDateTime(), kept.value("first").toDateTime());
    EXPECT_EQ(d.data.value("last").toDateTime(), kept.value("last").toDateTime());
    EXPECT_EQ(d.data.value("big").toDouble(), 1.7e308);
    // chopped(1) drops the trailing slash to give the collection path. An equality filter on a
    // value that starts with U+FEFF must match the stored text exactly.
    ASSERT_FALSE(wait([&](auto done) { client->query(base.chopped(1), "name", bom, [&, done](CloudError e, auto d) { docs = d, done(e); }); }));
    ASSERT_EQ(docs.size(), 1);
    EXPECT_EQ(docs[0].data.value("name").toString(), bom);
    // Only t2 is listed, because t1 was refused in every form above.
    ASSERT_FALSE(wait([&](auto done) { client->list(base.chopped(1), [&, done](CloudError e, auto d) { docs = d, done(e); }); }));
    ASSERT_EQ(docs.size(), 1);
    EXPECT_EQ(docs[0].data.value("inner").toMap().value("n").toString(), bom);

    // A number the service holds as NaN or infinity is read as that, not as 0, so the store can
    // refuse it by name.
    server.documents.insert(base + "t3", QJsonObject{{"a", QJsonObject{{"doubleValue", "NaN"}}},
                                                     {"b", QJsonObject{{"doubleValue", "-Infinity"}}}});
    const CloudDocument odd = get(base + "t3");
    EXPECT_TRUE(std::isnan(odd.data.value("a").toDouble()));
    EXPECT_EQ(odd.data.value("b").toDouble(), -inf);
}

TEST_F(RestCloud, ListsReadEveryPageAndQueriesFilterByOneField)
{
    ASSERT_FALSE(signUp("ravi@shop.in"));
    const QString owner = client->currentUser({})->uid;
    QList<CloudWrite> writes;
    // The ids are written out of order; the list below must come back sorted by id.
    for (const QString id : {"e", "a", "d", "b", "c"}) writes << CloudWrite::set("users/" + owner + "/businesses/" + id, {{"name", id}});
    // Top-level user documents, two of them with this owner as admin_id; the commit writes all
    // eight documents at once.
    writes << CloudWrite::set("users/m1", {{"name", "Asha"}, {"admin_id", owner}})
           << CloudWrite::set("users/m2", {{"name", "Other"}, {"admin_id", "someone"}})
           << CloudWrite::set("users/m3", {{"name", "Bina"}, {"admin_id", owner}});
    ASSERT_FALSE(wait([&](auto done) { client->commit(writes, done); }));

    QList<CloudDocument> docs;
    ASSERT_FALSE(wait([&](auto done) { client->list("users/" + owner + "/businesses", [&, done](CloudError e, auto d) { docs = d, done(e); }); }));
    QStringList ids;
    for (const auto& d : docs) ids << d.id();
    // Five documents at two a page take three page requests; the list gathers all of them in id
    // order.
    EXPECT_EQ(ids, (QStringList{"a", "b", "c", "d", "e"})) << "three pages of two";

    ASSERT_FALSE(wait([&](auto done) { client->query("users", "admin_id", owner, [&, done](CloudError e, auto d) { docs = d, done(e); }); }));
    QStringList names;
    for (const auto& d : docs) names << d.data.value("name").toString();
    // Only the two documents whose admin_id equals owner are returned, in document id order (m1
    // before m3).
    EXPECT_EQ(names, (QStringList{"Asha", "Bina"}));
    ASSERT_FALSE(wait([&](auto done) {
        client->query("users/" + owner + "/businesses", "name", "c", [&, done](CloudError e, auto d) { docs = d, done(e); });
    }));
    // The same one-field query works on a nested collection path.
    ASSERT_EQ(docs.size(), 1);
    EXPECT_EQ(docs[0].id(), "c");
}

TEST_F(RestCloud, ABatchIsAppliedWholeOrNotAtAll)
{
    ASSERT_FALSE(signUp("ravi@shop.in"));
    const QString base = "users/" + client->currentUser({})->uid + "/businesses/b1/inventory/";
    // This document exists before the batch, so the check below can show that the batch's remove
    // was not applied.
    ASSERT_FALSE(write(CloudWrite::set(base + "old", {{"n", 0}})));
    const CloudError e = wait([&](auto done) {
        // The third write is an update of a missing document. It fails the commit with not-found,
        // and the set and remove that came before it are not applied either.
        client->commit({CloudWrite::set(base + "i1", {{"n", 1}}), CloudWrite::remove(base + "old"),
                        CloudWrite::update(base + "missing", {{"n", 2}})},
                       done);
    });
    EXPECT_EQ(e.code, "not-found");
    EXPECT_FALSE(get(base + "i1").exists);
    EXPECT_TRUE(get(base + "old").exists);

    QList<CloudWrite> tooMany;
    // The loop runs from 0 through the limit inclusive, giving one write more than a commit
    // allows.
    for (int i = 0; i <= CloudDocuments::kMaxWritesPerCommit; ++i) tooMany << CloudWrite::set(base + QString::number(i), {});
    const int before = server.requests.size();
    EXPECT_EQ(wait([&](auto done) { client->commit(tooMany, done); }).code, "invalid-argument");
    // The oversized batch is refused by the client, with no request recorded.
    EXPECT_EQ(server.requests.size(), before) << "refused before it is sent";
}

// A push's commit carries up to five hundred bills, each with its lines; turning them into the
// request's JSON took half a second of the UI thread on a busy machine. A value of a type the
// service has no form for goes as its text, and the conversion records the thread it ran on:
// the documents of a commit or of a single write must be turned into JSON off the UI thread,
// and the cloud must still get exactly that text.
struct TurnedIntoText {
    // The number that the registered converter writes into the text.
    int n = 0;
};

TEST_F(RestCloud, DocumentsAreTurnedIntoJsonOffTheUiThread)
{
    // These are static because the converter lambda cannot capture locals. Registration happens
    // once in the process even if the test runs more than once.
    static QAtomicPointer<QThread> convertedOn;
    static bool registered = QMetaType::registerConverter<TurnedIntoText, QString>([](const TurnedIntoText& t) {
        // Records which thread ran the conversion; the test compares it with its own thread.
        convertedOn.storeRelaxed(QThread::currentThread());
        return QStringLiteral("as text %1").arg(t.n);
    });
    ASSERT_TRUE(registered);
    ASSERT_FALSE(signUp("ravi@shop.in"));
    const QString base = "users/" + client->currentUser({})->uid + "/businesses/b1/transactions/";

    struct Case {
        const char* what;
        std::function<CloudError()> send;
        QString path;
    };
    // Three ways to send: a commit of three merges with server times, a plain set, and a merge
    // with a server time. The last goes through a commit but is issued as a single write.
    const QList<Case> cases = {
        {"commit", [&] {
             QList<CloudWrite> writes;
             for (int i = 0; i < 3; ++i)
                 writes << CloudWrite::merge(base + QString::number(i), {{"note", QVariant::fromValue(TurnedIntoText{i})},
                                                                         {"updated_at", CloudDocuments::serverTimestamp()}});
             return wait([&](auto done) { client->commit(writes, done); });
         }, base + "2"},
        {"single write", [&] { return write(CloudWrite::set(base + "9", {{"note", QVariant::fromValue(TurnedIntoText{9})}})); },
         base + "9"},
        {"single write with a server time",
         [&] {
             return write(CloudWrite::merge(base + "8", {{"note", QVariant::fromValue(TurnedIntoText{8})},
                                                        {"updated_at", CloudDocuments::serverTimestamp()}}));
         },
         base + "8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared before each send, so a conversion left over from an earlier case cannot pass as
        // this one.
        convertedOn.storeRelaxed(nullptr);
        const CloudError e = c.send();
        ASSERT_FALSE(e) << e.toString().toStdString();
        // Being non-null proves the converter actually ran for this send.
        ASSERT_NE(convertedOn.loadRelaxed(), nullptr);
        EXPECT_NE(convertedOn.loadRelaxed(), QThread::currentThread()) << "the documents were turned into JSON on the UI thread";
        // The stored note must be the converter's text for the last write. For the commit case the
        // path ends in "2", so the text is "as text 2".
        EXPECT_EQ(get(c.path).data.value("note").toString(), "as text " + c.path.section('/', -1));
    }
}

// A restore reads its books a page at a time, hundreds of bills with their lines to a page;
// turning a page's JSON into documents is work per record and per field, so it waits its turn on
// the client's JSON thread like the encoding of a commit. While that thread is held (here by a
// commit whose value blocks its conversion), an answered page or query is not turned into
// documents on the UI thread; once it goes on, every page comes, in order.
struct HeldText {
    // The converter for this type blocks until the test releases it.
    int n = 0;
};

TEST_F(RestCloud, AnswersAreTurnedIntoDocumentsOffTheUiThreadInOrder)
{
    // The semaphore starts with no permits, so the first conversion blocks in acquire. That holds
    // the client's JSON thread until release() adds a permit.
    static QSemaphore gate;
    static QAtomicInt held;
    static bool registered = QMetaType::registerConverter<HeldText, QString>([](const HeldText&) {
        // Set before blocking, so the test knows the thread is now held.
        held.storeRelaxed(1);
        gate.acquire();
        return QStringLiteral("held");
    });
    ASSERT_TRUE(registered);
    ASSERT_FALSE(signUp("ravi@shop.in"));
    const QString owner = client->currentUser({})->uid;
    const QString items = "users/" + owner + "/businesses/b1/inventory";
    QList<CloudWrite> writes;
    // Five items with a shared kind, so the query case matches all of them.
    for (const QString id : {"e", "a", "d", "b", "c"}) writes << CloudWrite::set(items + "/" + id, {{"name", id}, {"kind", "soap"}});
    ASSERT_FALSE(wait([&](auto done) { client->commit(writes, done); }));

    struct Case {
        const char* what;
        QByteArray method;
        // A read reports each answer as the error, the ids it received and whether this answer is
        // the last.
        std::function<void(std::function<void(CloudError, QStringList, bool)>)> read;
        QList<QStringList> expected;
    };
    const QList<Case> cases = {
        {"pages", "GET", [&](auto answer) {
             // Pages of two. The callback gets next, which is empty on the last page; calling it
             // asks for the following page.
             client->listPages(items, 2, [answer](CloudError e, QList<CloudDocument> page, std::function<void()> next) {
                 QStringList ids;
                 for (const CloudDocument& d : page) ids << d.id();
                 answer(e, ids, !next);
                 if (next) next();
             });
         }, {{"a", "b"}, {"c", "d"}, {"e"}}},
        {"query", "POST", [&](auto answer) {
             // A query answers once with all matches, so its single answer is also its last.
             client->query(items, "kind", "soap", [answer](CloudError e, QList<CloudDocument> docs) {
                 QStringList ids;
                 for (const CloudDocument& d : docs) ids << d.id();
                 answer(e, ids, true);
             });
         }, {{"a", "b", "c", "d", "e"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        held.storeRelaxed(0);
        std::optional<CloudError> heldCommit;
        // The note in this commit blocks its encoding, and with it every later job on the JSON
        // thread.
        client->commit({CloudWrite::set("users/" + owner + "/businesses/b2", {{"note", QVariant::fromValue(HeldText{})}})},
                       [&](CloudError e) { heldCommit = e; });
        ASSERT_TRUE(TestEnv::waitUntil([&] { return held.loadRelaxed() == 1; }));
        bool released = false;
        // std::exchange lets the semaphore be released only once. A second release would leave a
        // spare permit, and the next case's held commit would then not block.
        const auto release = [&] {
            if (!std::exchange(released, true)) gate.release();
        };
        const auto releaseOnLeaving = qScopeGuard(release); // an assertion that fails must not leave the thread held

        // Only requests made after this point count as the read's own.
        const qsizetype asked = server.requests.size();
        QList<QStringList> answers;
        bool ended = false;
        c.read([&](CloudError e, QStringList ids, bool last) {
            EXPECT_FALSE(e) << e.toString().toStdString();
            answers << ids;
            ended = last;
        });
        // Waits until the read's own request (GET for pages, POST for the query) has reached the
        // server. Sending is therefore not what the held thread is blocking.
        ASSERT_TRUE(TestEnv::waitUntil([&] {
            for (qsizetype i = asked; i < server.requests.size(); ++i)
                if (server.requests[i].method == c.method) return true;
            return false;
        })) << "the read was not sent while the JSON thread was held";
        // Once TestEnv::beats has returned, the callback must still have had nothing: the answer
        // is waiting behind the held commit instead of being decoded on this thread.
        ASSERT_TRUE(TestEnv::beats(std::chrono::milliseconds(10), 10));
        EXPECT_TRUE(answers.isEmpty()) << "the answer was turned into documents on the UI thread";

        release();
        // After the release, the commit and every page finish; the expected list fixes the page
        // order.
        ASSERT_TRUE(TestEnv::waitUntil([&] { return ended && heldCommit.has_value(); }));
        EXPECT_FALSE(*heldCommit) << heldCommit->toString().toStdString();
        EXPECT_EQ(answers, c.expected);
    }
}

TEST_F(RestCloud, NobodySignedInGetsNoDocuments)
{
    // With nobody signed in, the read is refused before any request is sent.
    const CloudError e = wait([&](auto done) { client->get("users/x", [done](CloudError e, auto) { done(e); }); });
    EXPECT_EQ(e.code, "permission-denied");
    EXPECT_TRUE(server.requests.isEmpty());
}

TEST_F(RestCloud, TheLiveQueryPollsAndReportsOnlyChanges)
{
    // A short interval keeps the polling test fast; it is set before the watch starts.
    client->pollIntervalMs = 30;
    ASSERT_FALSE(signUp("ravi@shop.in"));
    const QString owner = client->currentUser({})->uid;
    ASSERT_FALSE(write(CloudWrite::set("users/m1", {{"name", "Asha"}, {"admin_id", owner}})));
    // The structured queries the server has been asked that look for this value.
    const auto queriesFor = [&](const QString& value) {
        int n = 0;
        for (const FakeCloudServer::Request& r : server.requests)
            if (r.path.endsWith(":runQuery") && r.body.contains(value.toUtf8())) ++n;
        return n;
    };
    QList<QStringList> answers;
    RestCloudDocuments documents(client);
    // The watch's first answer reports the current matches; later answers come only when the
    // result changes.
    const int id = documents.watch("users", "admin_id", owner, [&](CloudError e, QList<CloudDocument> docs) {
        EXPECT_FALSE(e);
        QStringList names;
        for (const auto& d : docs) names << d.data.value("name").toString();
        answers << names;
    });
    ASSERT_TRUE(TestEnv::waitUntil([&] { return answers.size() == 1; }));
    EXPECT_EQ(answers[0], QStringList{"Asha"});
    // Several polls, nothing changed: a poll is asked only once the one before has been answered.
    const int polled = queriesFor(owner);
    // Three more polls with nothing changed must add no answer.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return queriesFor(owner) >= polled + 3; }));
    EXPECT_EQ(answers.size(), 1);
    // A second matching document changes the result, so the next poll reports both names.
    ASSERT_FALSE(write(CloudWrite::set("users/m2", {{"name", "Bina"}, {"admin_id", owner}})));
    ASSERT_TRUE(TestEnv::waitUntil([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers[1], (QStringList{"Asha", "Bina"}));
    // After unwatch, this watch must report nothing more, even though the write below changes its
    // result.
    documents.unwatch(id);
    ASSERT_FALSE(write(CloudWrite::set("users/m3", {{"name", "Chitra"}, {"admin_id", owner}})));
    // Another live query, on the same beat, polls several times meanwhile: the one stopped, had it
    // gone on, would have reported the change by then.
    const int beside = documents.watch("users", "admin_id", "nobody", [](CloudError, QList<CloudDocument>) {});
    // Four polls of the other watch give the stopped one time to have reported the new document,
    // had it kept polling.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return queriesFor("nobody") >= 4; }));
    documents.unwatch(beside);
    EXPECT_EQ(answers.size(), 2);
}

TEST_F(RestCloud, FilesUploadAndDownloadThroughTheirUrls)
{
    ASSERT_FALSE(signUp("ravi@shop.in"));
    const QString owner = client->currentUser({})->uid;
    QTemporaryDir dir;
    // The file name contains a space, which the object path and the URL must both carry through.
    QFile f(dir.filePath("bill 7.png"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\x89PNG-BYTES");
    f.close();
    const QString object = "attachments/" + owner + "/b1/bill 7.png";
    ASSERT_FALSE(wait([&](auto done) { client->putFile(object, f.fileName(), done); }));
    EXPECT_EQ(server.files.value(object).data, "\x89PNG-BYTES");
    // The stored content type must be image/png.
    EXPECT_EQ(server.files.value(object).contentType, "image/png");

    QUrl url;
    ASSERT_FALSE(wait([&](auto done) { client->downloadUrl(object, [&, done](CloudError e, QUrl u) { url = u, done(e); }); }));
    // The URL is percent-decoded and reparsed; the last segment of its path must be the file name
    // with its space.
    EXPECT_EQ(QUrl(QUrl::fromPercentEncoding(url.toEncoded())).path().section('/', -1), "bill 7.png");

    RestCloudFiles files(client);
    // UrlFetcher fetches the download URL through the files service and reports an empty error
    // text on success.
    UrlFetcher fetcher(&files, nullptr);
    QString error = "pending";
    QByteArray body;
    fetcher.get(url, [&](QString e, QByteArray b) { error = e, body = b; });
    ASSERT_TRUE(TestEnv::waitUntil([&] { return error != "pending"; }));
    EXPECT_EQ(error, "");
    EXPECT_EQ(body, "\x89PNG-BYTES");
    QUrl forged = url;
    // The same object with a token it was never given is refused with HTTP 403.
    forged.setQuery("alt=media&token=guess");
    error = "pending";
    fetcher.get(forged, [&](QString e, QByteArray) { error = e; });
    ASSERT_TRUE(TestEnv::waitUntil([&] { return error != "pending"; }));
    EXPECT_EQ(error, "HTTP 403");

    QStringList paths;
    // Listing by the owner's prefix returns full object paths.
    ASSERT_FALSE(wait([&](auto done) { client->listFiles("attachments/" + owner, [&, done](CloudError e, QStringList p) { paths = p, done(e); }); }));
    EXPECT_EQ(paths, QStringList{object});
    ASSERT_FALSE(wait([&](auto done) { client->removeFile(object, done); }));
    // Once the file is removed, asking for its URL fails with object-not-found.
    EXPECT_EQ(wait([&](auto done) { client->downloadUrl(object, [done](CloudError e, QUrl) { done(e); }); }).code, "object-not-found");
}

TEST_F(RestCloud, TheAccountServiceWorksOverIt)
{
    QTemporaryDir dir;
    FilePreferences prefs(dir.filePath("preferences.ini"));
    // All four REST services share the fixture's client, so they share one session.
    RestCloudApp app(client);
    RestCloudAccount account(client);
    RestCloudDocuments documents(client);
    RestCloudFiles files(client);
    PlatformServices s;
    s.cloudApp = &app;
    s.cloudAccount = &account;
    s.cloudDocuments = &documents;
    s.cloudFiles = &files;
    s.preferences = &prefs;
    const InstallationSettings settings;
    // This local store shadows the fixture's secure store of the same name; the test reaches the
    // secure store through this->store.
    DatabaseHelper store(dir.filePath("velmora.db"), &prefs);
    AuthService auth(s, settings, &store);
    // A local business exists before any account; registering must deal with it, and
    // Loss::Accepted tells it that losing this business is accepted.
    store.saveBusinessProfile(localProfile("b-local", "Corner Shop"));
    store.setActiveBusinessId("b-local");
    // Waits for the future to finish and returns its result map.
    auto await = [](QFuture<QVariantMap> f) {
        EXPECT_TRUE(TestEnv::waitUntil([&] { return f.isFinished(); }));
        return f.result();
    };

    // The shop made before any account is waiting work: the user agreed to let it go.
    EXPECT_EQ(await(auth.registerAccount("Ravi", "ravi@shop.in", "secret-pass", SyncService::Loss::Accepted)).value("message").toString(),
              "Registered successfully");
    const QString uid = auth.getRealUserId().value_or("");
    // The account document's business_name is built from the given name with "'s Business"
    // appended. Its created_at is the fake server's clock as ISO text with milliseconds, so it was
    // stamped as a server time.
    EXPECT_EQ(server.documents.value("users/" + uid).value("business_name").toObject().value("stringValue").toString(),
              "Ravi's Business");
    EXPECT_EQ(server.documents.value("users/" + uid).value("created_at").toObject().value("timestampValue").toString(),
              server.now.toString(Qt::ISODateWithMs));
    EXPECT_EQ(await(auth.login("ravi@shop.in", "nope-nope")).value("error").toString(),
              "The supplied auth credential is incorrect, malformed or has expired.");

    // The profile is saved again and pushed directly, so that the cloud holds a business under the
    // account for the deletion below.
    store.saveBusinessProfile(localProfile("b-local", "Corner Shop"));
    store.setActiveBusinessId("b-local");
    ASSERT_FALSE(wait([&](auto done) {
        client->commit({CloudWrite::set("users/" + uid + "/businesses/b-local", {{"name", "Corner Shop"}})}, done);
    }));

    // A session kept from a sign-in an hour ago: the deletion stops before it deletes anything.
    ASSERT_TRUE(TestEnv::waitUntil([&] { return this->store.values.contains("cloud_session"); }));
    QJsonObject kept = QJsonDocument::fromJson(this->store.values.value("cloud_session").toUtf8()).object();
    ASSERT_TRUE(QDateTime::fromString(kept.value("signed_in_at").toString(), Qt::ISODateWithMs).isValid());
    // The sign-in time is moved one hour back, and the edited session is written back as compact
    // JSON for the restarted client to read.
    kept.insert("signed_in_at", QDateTime::currentDateTimeUtc().addSecs(-3600).toString(Qt::ISODateWithMs));
    this->store.values.insert("cloud_session", QString::fromUtf8(QJsonDocument(kept).toJson(QJsonDocument::Compact)));
    std::shared_ptr<RestCloudClient> restarted;
    start(restarted);
    // Services over the restarted client see the sign-in as an hour old.
    RestCloudAccount staleAccount(restarted);
    RestCloudDocuments staleDocuments(restarted);
    s.cloudAccount = &staleAccount;
    s.cloudDocuments = &staleDocuments;
    // The profile saved above still waits for its push; the user agreed to let it go.
    EXPECT_EQ(await(auth.deleteAccount(SyncService::Loss::Accepted)).value("error").toString(),
              "This action requires recent login. Please logout and login again.");
    // The refusal comes before any deletion: the business stays in the cloud and on the device.
    EXPECT_TRUE(server.documents.contains("users/" + uid + "/businesses/b-local")) << "nothing deleted in the cloud";
    EXPECT_EQ(store.database().scalar("SELECT COUNT(*) FROM business_profile WHERE id = 'b-local'").toInt(), 1) << "nothing deleted on the device";
    EXPECT_TRUE(server.documents.contains("users/" + uid));
    // The services on the client with the fresh sign-in are put back for the next step.
    s.cloudAccount = &account;
    s.cloudDocuments = &documents;

    // A fresh sign-in the service still refuses at the last step: the account document goes back
    // and the device's bills are marked for the next push, which rebuilds the cloud copy.
    store.insertParty({{"id", "cust"}, {"name", "Asha"}, {"party_type", "customer"}});
    store.saveTransaction({{"id", "s1"}, {"transaction_type", "sale"}, {"party_id", "cust"}, {"bill_number", "INV/1"},
                           {"date", "2026-03-02T10:00:00.000"}, {"total_amount", 100.0}, {"payment_status", "pending"}},
                          {});
    // The sale is marked as pushed, so the check at the end can show that the deletion marked it
    // unsynced again.
    ASSERT_EQ(store.markAllAsSynced({{"s1", std::nullopt, store.changeMark()}}).size(), 1);
    // Now the session is fresh, but the server still refuses the final account deletion, after
    // part of the cloud copy has already been removed.
    server.requireRecentLogin = true;
    // The customer was never pushed: the user was told and accepted its loss.
    EXPECT_EQ(await(auth.deleteAccount(SyncService::Loss::Accepted)).value("error").toString(),
              "This action requires recent login. Please logout and login again. Part of your cloud copy was deleted; "
              "everything on this device is kept and will be uploaded again with the next sync.");
    // The device keeps its active business despite the failed deletion.
    EXPECT_TRUE(store.getActiveBusinessId().has_value()) << "local data stays";
    EXPECT_FALSE(server.documents.contains("users/" + uid + "/businesses/b-local"));
    // The account document was written back after the refusal.
    EXPECT_EQ(server.documents.value("users/" + uid).value("business_name").toObject().value("stringValue").toString(),
              "Ravi's Business") << "the account document is back";
    // The sale that had been marked as pushed is unsynced again, so the next sync uploads it.
    EXPECT_EQ(store.getUnsyncedTransactions().size(), 1) << "the bill goes up again";
}

TEST(CloudChoice, TheInstallationSettingsPickTheBackendAndItsEndpoints)
{
    // The test writes the installation settings at their default path, which cloud_choice reads
    // when it makes services.
    const QString conf = InstallationSettings::defaultPath();
    QDir().mkpath(QFileInfo(conf).path());
    // The QFile closes when the lambda returns, so the text is on disk before the next makeApp
    // reads it.
    auto writeConf = [&](const QByteArray& text) {
        QFile f(conf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    };

    // An empty settings file selects the embedded local backend.
    writeConf("");
    std::unique_ptr<CloudApp> embedded(cloud_choice::makeApp());
    EXPECT_NE(dynamic_cast<LocalCloudApp*>(embedded.get()), nullptr) << "embedded by default";

    // A [cloud] section with backend=rest selects the REST services, and each endpoint URL is read
    // from its own key.
    writeConf("[cloud]\nbackend=rest\napi_key=k1\nproject_id=p1\nidentity_url=http://127.0.0.1:9/identity/v1\n"
              "token_url=http://127.0.0.1:9/token/v1\ndocuments_url=http://127.0.0.1:9/documents/v1\n"
              "files_url=http://127.0.0.1:9/files/v0\nstorage_bucket=b1\n");
    const InstallationSettings s = InstallationSettings::load(conf);
    EXPECT_EQ(s.cloudOptions.identityUrl, "http://127.0.0.1:9/identity/v1");
    EXPECT_EQ(s.cloudOptions.tokenUrl, "http://127.0.0.1:9/token/v1");
    EXPECT_EQ(s.cloudOptions.documentsUrl, "http://127.0.0.1:9/documents/v1");
    EXPECT_EQ(s.cloudOptions.filesUrl, "http://127.0.0.1:9/files/v0");
    std::unique_ptr<CloudApp> hosted(cloud_choice::makeApp());
    std::unique_ptr<CloudDocuments> documents(cloud_choice::makeDocuments());
    EXPECT_NE(dynamic_cast<RestCloudApp*>(hosted.get()), nullptr);
    EXPECT_NE(dynamic_cast<RestCloudDocuments*>(documents.get()), nullptr);

    std::optional<CloudError> started;
    // Empty options fail the start with invalid-options instead of leaving the app started without
    // endpoints.
    hosted->initialize(CloudOptions{}, [&](CloudError e) { started = e; });
    ASSERT_TRUE(TestEnv::waitUntil([&] { return started.has_value(); }));
    EXPECT_EQ(started->code, "invalid-options") << "incomplete options fail the start, which the program logs";
    // The file is removed so other tests read no settings at the default path.
    QFile::remove(conf);
}
