/*
 * Builds the benchmark stores as SQLite files from a ScaleShape. It keeps them in a temp folder
 * under names that spell out every count and option, so each shape is generated once and reused by
 * later runs. ensure() generates into a ".partial" file and renames it only when generation
 * returns, so an interrupted run leaves no file that ensure() would take as finished. fillBusiness
 * writes one business through Inserters, which bind only the columns a table has, so the same rows
 * fill both a version-12 file and the program's own schema. Two seeded generators keep the output
 * repeatable: rng draws the base rows and detail the optional values.
 */
#include "scale_store.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <sqlite3.h>

#include <random>
#include <stdexcept>

#include "core/database/database_helper.h"

namespace {

// Bumped whenever the generator's output changes, so old generated files are not reused.
constexpr int kGeneratorVersion = 3;

// mkpath also succeeds when the folder already exists, so every caller can go through here.
QString folder()
{
    const QString dir = QDir::temp().filePath(QStringLiteral("quillora-bench"));
    QDir().mkpath(dir);
    return dir;
}

// The journal, WAL and shared-memory files go too, so a new file at the same path starts without
// another file's leftovers.
void removeStoreFile(const QString& path)
{
    QFile::remove(path);
    for (const char* suffix : {"-journal", "-wal", "-shm"}) QFile::remove(path + QLatin1String(suffix));
}

// The working copies this process made, removed when it ends: each is as big as the generated
// file (half a gigabyte at full scale), and a run of every benchmark makes dozens of them.
struct WorkingCopies {
    QStringList paths;
    // Runs when the function-local static below is destroyed at normal process exit.
    ~WorkingCopies()
    {
        for (const QString& path : paths) removeStoreFile(path);
    }
};

WorkingCopies& workingCopies()
{
    static WorkingCopies copies;
    return copies;
}

QString fileName(const ScaleShape& s)
{
    // Every count goes into the name, so changing any count or the generator version makes a new
    // file instead of reusing an old one. For example, the reports shape gives
    // "reports-v<version>-g3-5000p-10000i-200000b-5l-150000y-20000e-10s-r.db".
    QString name = QStringLiteral("%1-v%2-g%3-%4p-%5i-%6b-%7l-%8y-%9e")
                       .arg(s.name)
                       .arg(s.version)
                       .arg(kGeneratorVersion)
                       .arg(s.parties)
                       .arg(s.items)
                       .arg(s.bills)
                       .arg(s.linesPerBill)
                       .arg(s.payments)
                       .arg(s.expenses);
    // Shapes without the later options keep the names (and contents) they always had.
    if (s.secondBusinessPercent > 0) name += QStringLiteral("-%1s").arg(s.secondBusinessPercent);
    if (s.reportDetail) name += QStringLiteral("-r");
    // Each option adds its suffix only when set; the lopsided shape, for example, ends in
    // "-w4-5000c".
    if (s.walkInEvery > 0) name += QStringLiteral("-w%1").arg(s.walkInEvery);
    if (s.categories > 0) name += QStringLiteral("-%1c").arg(s.categories);
    return name + QStringLiteral(".db");
}

void exec(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // sqlite3_exec may leave the message null, and the exception then carries "?".
        const std::string text = error ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error(text);
    }
}

// An insert into whichever of the named columns the table has in this file.
class Inserter {
public:
    Inserter(sqlite3* db, const QString& table, const QStringList& wanted) : _db(db)
    {
        sqlite3_stmt* info = nullptr;
        sqlite3_prepare_v2(db, QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table).toUtf8(), -1, &info, nullptr);
        QStringList present;
        while (sqlite3_step(info) == SQLITE_ROW) present << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info, 0)));
        sqlite3_finalize(info);
        QStringList columns, marks;
        // Kept columns stay in wanted's order, which is the order in which row() binds the ?
        // marks.
        for (int i = 0; i < wanted.size(); ++i)
            if (present.contains(wanted.at(i))) {
                _slots << i;
                columns << wanted.at(i);
                marks << QStringLiteral("?");
            }
        const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(','), marks.join(',')).toUtf8();
        if (sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~Inserter() { sqlite3_finalize(_stmt); }

    // values must be as long as wanted and in the same order, and values of dropped columns are
    // ignored. Doubles bind as real, Int and LongLong as integer, and an invalid QVariant as NULL.
    // Anything else binds as its string form, including C string literals, which become QStrings.
    void row(const QVariantList& values)
    {
        int index = 1;
        for (int slot : _slots) {
            const QVariant& v = values.at(slot);
            if (v.typeId() == QMetaType::Double)
                sqlite3_bind_double(_stmt, index, v.toDouble());
            else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
                sqlite3_bind_int64(_stmt, index, v.toLongLong());
            else if (!v.isValid())
                sqlite3_bind_null(_stmt, index);
            else {
                const QByteArray text = v.toString().toUtf8();
                // SQLITE_TRANSIENT is needed because text is freed when this branch ends, so
                // SQLite must copy it.
                sqlite3_bind_text(_stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            }
            ++index;
        }
        // Any outcome other than SQLITE_DONE, such as a constraint failure, throws with SQLite's
        // message.
        if (sqlite3_step(_stmt) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(_db));
        sqlite3_reset(_stmt);
    }

private:
    sqlite3* _db;
    sqlite3_stmt* _stmt = nullptr;
    QList<int> _slots;
};

// The tables of a version-12 file (before business ids, credit days and later columns).
void createVersion12(sqlite3* db)
{
    // No table here has business_id, so the Inserters leave that column out and rows carry only
    // this schema's columns.
    exec(db, "CREATE TABLE parties (id TEXT PRIMARY KEY, party_type TEXT NOT NULL, name TEXT NOT NULL, "
             "whatsapp_number TEXT, outstanding_balance REAL DEFAULT 0.0, mobile TEXT, email TEXT, address TEXT, state TEXT)");
    exec(db, "CREATE TABLE items (id TEXT PRIMARY KEY, name TEXT NOT NULL, default_rate REAL DEFAULT 0.0, "
             "current_stock REAL DEFAULT 0.0, tax_rate_percent REAL DEFAULT 0.0, unit TEXT DEFAULT 'pcs', "
             "category TEXT DEFAULT 'Uncategorized', category_id TEXT)");
    exec(db, "CREATE TABLE transactions (id TEXT PRIMARY KEY, transaction_type TEXT NOT NULL, party_id TEXT NOT NULL, "
             "bill_number TEXT NOT NULL, date TEXT NOT NULL, total_amount REAL NOT NULL, payment_status TEXT NOT NULL, "
             "discount_amount REAL DEFAULT 0.0)");
    exec(db, "CREATE TABLE transaction_items (id TEXT PRIMARY KEY, transaction_id TEXT NOT NULL, item_id TEXT NOT NULL, "
             "quantity REAL NOT NULL, rate_applied REAL NOT NULL, discount_amount REAL DEFAULT 0.0)");
    exec(db, "CREATE TABLE payments (id TEXT PRIMARY KEY, party_id TEXT NOT NULL, amount REAL NOT NULL, "
             "payment_type TEXT NOT NULL, date TEXT NOT NULL, payment_mode TEXT DEFAULT 'Cash')");
    exec(db, "CREATE TABLE expenses (id TEXT PRIMARY KEY, description TEXT NOT NULL, amount REAL NOT NULL, date TEXT NOT NULL)");
    exec(db, "CREATE TABLE business_profile (id TEXT PRIMARY KEY, name TEXT NOT NULL, address TEXT NOT NULL, "
             "phone TEXT NOT NULL, email TEXT NOT NULL, gstin TEXT NOT NULL, industry TEXT DEFAULT 'Other', logo_path TEXT)");
    exec(db, "CREATE TABLE categories (id TEXT PRIMARY KEY, name TEXT NOT NULL, icon_code INTEGER, parent_id TEXT)");
    exec(db, "PRAGMA user_version = 12");
}

// The rows of one business. Ids of the first business's parties and items start at 0, those of
// the second after the first's, so both live in one file.
struct BusinessRows {
    QString id;
    // firstParty and firstItem offset the indexes passed to partyId and itemId, so the second
    // business's ids follow the first's. The other fields are row counts.
    int firstParty = 0, parties = 0, firstItem = 0, items = 0, bills = 0, payments = 0, expenses = 0;
};

// Rows are written as profile, then parties, categories and items, then bills with their lines,
// walk-in payments, other payments and expenses. The braces finalize each group's Inserters when
// it closes. rng feeds every base value and detail only the optional ones, so turning on an option
// leaves rng's sequence, and thus the base rows, unchanged.
void fillBusiness(sqlite3* db, const ScaleShape& shape, const BusinessRows& b, std::mt19937_64& rng,
                  std::mt19937_64& detail)
{
    // Bounds are inclusive, so a business needs at least one party and one item.
    std::uniform_int_distribution<int> anyParty(0, b.parties - 1), anyItem(0, b.items - 1);
    std::uniform_real_distribution<double> qty(1, 20), rate(5, 2000);
    // A day among 730 (0 to 729) and a second of the day from 9:00 to 21:00, which is 32400 to
    // 75600. Each date() call draws both from rng, and each newId() takes two 64-bit draws.
    std::uniform_int_distribution<int> dayOf(0, 729), secondOf(9 * 3600, 21 * 3600);
    const QDateTime start(QDate(2024, 4, 1), QTime(0, 0));
    const auto date = [&] {
        return start.addDays(dayOf(rng)).addSecs(secondOf(rng)).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    };
    const auto newId = [&] { return ScaleStore::uuid(rng(), rng()); };
    const auto party = [&](int i) { return ScaleStore::partyId(b.firstParty + i); };
    const auto item = [&](int i) { return ScaleStore::itemId(b.firstItem + i); };

    {
        Inserter profile(db, "business_profile", {"id", "name", "address", "phone", "email", "gstin", "user_id"});
        profile.row({b.id, "Bench Traders", "1 Market Road", "9800000000", "bench@example.in", "", QVariant()});
    }
    {
        Inserter parties(db, "parties", {"id", "business_id", "party_type", "name", "outstanding_balance", "opening_balance"});
        for (int i = 0; i < b.parties; ++i) {
            // When walkInEvery is set, party 0 of each business becomes the walk-in customer.
            // Other parties whose index is divisible by 4 are suppliers.
            const bool walkIn = shape.walkInEvery > 0 && i == 0;
            // Names pad the global index to five digits, so the second business of the reports
            // shape starts at "Party 05000".
            parties.row({party(i), b.id, walkIn ? "customer" : i % 4 == 0 ? "supplier" : "customer",
                         walkIn ? QStringLiteral("Walk-in Customer") : QStringLiteral("Party %1").arg(b.firstParty + i, 5, 10, QChar('0')),
                         0.0, 0.0});
        }
        Inserter categories(db, "categories", {"id", "business_id", "name"});
        const auto categoryName = [](int c) { return QStringLiteral("Category %1").arg(c + 1, 5, 10, QChar('0')); };
        // The second business's category ids get "-2" appended, since categoryId(c) alone would
        // repeat the first business's ids.
        for (int c = 0; c < shape.categories; ++c)
            categories.row({ScaleStore::categoryId(c) + (b.firstItem > 0 ? QStringLiteral("-2") : QString()), b.id, categoryName(c)});
        Inserter items(db, "items", {"id", "business_id", "name", "default_rate", "current_stock", "tax_rate_percent", "min_stock",
                                     "category", "category_id"});
        for (int i = 0; i < b.items; ++i) {
            // Items go round the categories: item i lies in category i % categories. The lopsided
            // shape's 10k items therefore give each of its 5k categories two items.
            QVariant category = QStringLiteral("Uncategorized"), categoryId;
            if (shape.categories > 0) {
                category = categoryName(i % shape.categories);
                categoryId = ScaleStore::categoryId(i % shape.categories) + (b.firstItem > 0 ? QStringLiteral("-2") : QString());
            }
            items.row({item(i), b.id, QStringLiteral("Item %1").arg(b.firstItem + i, 5, 10, QChar('0')), rate(rng), 1000.0, 18.0, 5.0,
                       category, categoryId});
        }
    }
    // Kept so that half of the later payments can point at a bill of this business.
    QStringList billIds;
    billIds.reserve(b.bills);
    struct WalkInBill {
        QString id, date;
        double total;
    };
    QList<WalkInBill> walkInBills;
    {
        // Seven sales in eleven; anyKind's range of 0 to 10 matches the eleven entries.
        static const char* kinds[] = {"sale", "sale", "sale", "sale", "sale", "sale", "sale",
                                      "purchase", "purchase", "saleReturn", "purchaseReturn"};
        std::uniform_int_distribution<int> anyKind(0, 10), dueIn(0, 60), interState(0, 4);
        Inserter bills(db, "transactions", {"id", "business_id", "transaction_type", "party_id", "bill_number", "date",
                                            "total_amount", "payment_status", "pending_amount", "is_synced",
                                            "tax_amount", "cgst", "sgst", "igst", "due_date"});
        Inserter lines(db, "transaction_items", {"id", "business_id", "transaction_id", "item_id", "quantity", "rate_applied"});
        for (int n = 0; n < b.bills; ++n) {
            const QString id = newId();
            billIds << id;
            double total = 0;
            for (int l = 0; l < shape.linesPerBill; ++l) {
                // Quantities floor to 1..19 and rates to 5..1999. For example, lines of 3 × 120
                // and 7 × 55 give a total of 745.
                const double q = std::floor(qty(rng)), r = std::floor(rate(rng));
                total += q * r;
                lines.row({newId(), b.id, id, item(anyItem(rng)), q, r});
            }
            // One bill in five is left open, pending with its whole total outstanding, unless it
            // is a walk-in bill.
            const bool open = n % 5 == 0;
            const QString kind = kinds[anyKind(rng)];
            // Kind and party are drawn for every bill, walk-in bills too, so walkInEvery does not
            // shift the draws that follow.
            QString partyId = party(anyParty(rng));
            // The walk-in customer's bills are sales settled on the spot.
            const bool walkIn = shape.walkInEvery > 0 && n % shape.walkInEvery == 0;
            if (walkIn) partyId = party(0);
            const QString billNumber = QStringLiteral("BT/2526/%1").arg(n + 1);
            const QString billDate = date();
            // Tax, as a bill of 18% GST holds it; one bill in five is inter-state (IGST).
            QVariant tax, cgst, sgst, igst, due;
            if (shape.reportDetail) {
                // The total is taken as tax-inclusive at 18%. A total of 1180 gives 1180 × 18 /
                // 118 = 180.00, rounded to two decimals. That amount is split 90/90 into CGST and
                // SGST, or kept whole as IGST.
                const double t = std::round(total * 18.0 / 118.0 * 100) / 100;
                const bool inter = interState(detail) == 0;
                tax = t;
                cgst = inter ? 0.0 : t / 2;
                sgst = inter ? 0.0 : t / 2;
                igst = inter ? t : 0.0;
                // Only open bills get a due date, 0 to 60 days after the bill, and dueIn is drawn
                // only for them.
                if (open) due = QDateTime::fromString(billDate, Qt::ISODateWithMs).addDays(dueIn(detail)).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
            } else {
                // Without reportDetail, the tax columns are zero and due_date stays NULL.
                tax = cgst = sgst = igst = 0.0;
            }
            // Walk-in bills are always paid sales. is_synced is 1 for every bill.
            bills.row({id, b.id, walkIn ? QStringLiteral("sale") : kind, partyId, billNumber, billDate, total,
                       open && !walkIn ? "pending" : "paid", open && !walkIn ? total : 0.0, 1, tax, cgst, sgst, igst, due});
            if (walkIn) walkInBills.append({id, billDate, total});
        }
    }
    {
        Inserter payments(db, "payments", {"id", "business_id", "party_id", "transaction_id", "amount", "payment_type",
                                           "payment_mode", "date"});
        // Each walk-in bill gets one cash payment for its full total on its own date, with an id
        // from detail. At the lopsided shape's full scale, bills 0, 4, 8, and so on make 50,000
        // walk-in bills and as many payments: 100,000 entries for one party.
        for (const WalkInBill& bill : std::as_const(walkInBills))
            payments.row({ScaleStore::uuid(detail(), detail()), b.id, party(0), bill.id, bill.total, "in", "Cash", bill.date});
    }
    {
        // modes has five entries and anyMode draws 0..5, so a draw of 5 (one in six) leaves the
        // payment mode NULL. In the same way, anyCategory's 6 leaves an expense's category NULL.
        // income's range of 0 to 19 negates one expense amount in twenty.
        static const char* modes[] = {"Cash", "Cash", "UPI", "Card", "Bank Transfer"};
        static const char* categories[] = {"Rent", "Wages & Labor", "Freight & Carriage", "Electricity", "Fuel & Gas", "Tea"};
        std::uniform_int_distribution<int> anyMode(0, 5), anyCategory(0, 6), income(0, 19);
        Inserter payments(db, "payments", {"id", "business_id", "party_id", "transaction_id", "amount", "payment_type",
                                           "payment_mode", "date"});
        // The upper bound is held at 0 when there are no bills, and the isEmpty check below then
        // keeps anyBill unused.
        std::uniform_int_distribution<int> anyBill(0, std::max(0, int(billIds.size()) - 1));
        for (int i = 0; i < b.payments; ++i) {
            const QString id = newId();
            const QString partyId = party(anyParty(rng));
            // Even-numbered payments point at a random bill; odd-numbered ones have no
            // transaction.
            const QVariant bill = i % 2 == 0 && !billIds.isEmpty() ? QVariant(billIds.at(anyBill(rng))) : QVariant();
            const double amount = std::floor(rate(rng));
            const QString paymentDate = date();
            QVariant mode = QStringLiteral("Cash");
            if (shape.reportDetail) {
                const int m = anyMode(detail);
                mode = m < 5 ? QVariant(QString::fromLatin1(modes[m])) : QVariant();
            }
            // Every third payment (i % 3 == 0) is "out".
            payments.row({id, b.id, partyId, bill, amount, i % 3 == 0 ? "out" : "in", mode, paymentDate});
        }
        Inserter expenses(db, "expenses", {"id", "business_id", "description", "amount", "date", "category"});
        for (int i = 0; i < b.expenses; ++i) {
            const QString id = newId();
            double amount = std::floor(rate(rng));
            const QString expenseDate = date();
            QVariant category = QStringLiteral("Rent");
            if (shape.reportDetail) {
                const int c = anyCategory(detail);
                category = c < 6 ? QVariant(QString::fromLatin1(categories[c])) : QVariant();
                if (income(detail) == 0) amount = -amount;
            }
            expenses.row({id, b.id, QStringLiteral("Expense %1").arg(i), amount, expenseDate, category});
        }
    }
}

// Version 39 gets the program's own tables and indexes from DatabaseHelper, and version 12 gets
// the old tables.
void generate(const ScaleShape& shape, const QString& path)
{
    if (shape.version == 39) {
        // The helper is destroyed at the end of this statement, before the raw connection opens.
        DatabaseHelper(path).database(); // the program's own tables (and indexes)
    }
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK) throw std::runtime_error("cannot open");
    if (shape.version == 12) createVersion12(db);
    // Writing without syncing is cheap. Since this is still the ".partial" file, a crash leaves
    // nothing that ensure() would reuse.
    exec(db, "PRAGMA synchronous = OFF");
    exec(db, "BEGIN");

    // The first business takes the same random numbers whatever the options, so a shape without
    // them generates what it always did; the options draw from a generator of their own.
    std::mt19937_64 rng(42), detail(4242);
    // The first business's ids start at index 0 and take the full counts.
    fillBusiness(db, shape,
                 {ScaleStore::kBusinessId, 0, shape.parties, 0, shape.items, shape.bills, shape.payments, shape.expenses},
                 rng, detail);
    if (shape.secondBusinessPercent > 0) {
        // At 10%, for example, 5000 parties give 500 and 200000 bills give 20000. A count that
        // would round down to 0 becomes 1, while a shape with no expenses stays at none.
        const auto share = [&](int n) { return std::max(1, n * shape.secondBusinessPercent / 100); };
        // Its parties and items start right after the first business's, at indexes shape.parties
        // and shape.items.
        fillBusiness(db, shape,
                     {ScaleStore::kSecondBusinessId, shape.parties, share(shape.parties), shape.items, share(shape.items),
                      share(shape.bills), share(shape.payments), shape.expenses > 0 ? share(shape.expenses) : 0},
                     rng, detail);
    }
    exec(db, "COMMIT");
    sqlite3_close(db);
}

} // namespace

QDateTime ScaleStore::lastGeneratedDay()
{
    // The last day dayOf can draw, at 20:00. Rows of that day drawn after 20:00 fall later than
    // it.
    return QDateTime(QDate(2024, 4, 1).addDays(729), QTime(20, 0));
}

// The index fills the low half and a fixed tag fills the top 16 bits of the high half. uuid()
// leaves both intact for any index below 2^62, so an index maps to the same id in every file and
// run, which lets makeScaleSale name a party by number.
QString ScaleStore::partyId(int i)
{
    return uuid(0x5a17ull << 48, quint64(i));
}

// Same scheme with a different tag, so item, party and category ids never coincide.
QString ScaleStore::itemId(int i)
{
    return uuid(0x17e3ull << 48, quint64(i));
}

QString ScaleStore::categoryId(int i)
{
    return uuid(0xca7eull << 48, quint64(i));
}

QString ScaleStore::uuid(quint64 a, quint64 b)
{
    // Version-4 UUID text made from 128 given bits, so generated ids look like the program's.
    a = (a & 0xffffffffffff0fffull) | 0x0000000000004000ull;
    // The top two bits of b become 10, the variant bits of a standard UUID.
    b = (b & 0x3fffffffffffffffull) | 0x8000000000000000ull;
    // Each half is padded to 16 hex digits, so the 32 digits split 8-4-4-4-12.
    const QString hex = QStringLiteral("%1%2").arg(a, 16, 16, QChar('0')).arg(b, 16, 16, QChar('0'));
    return hex.mid(0, 8) + '-' + hex.mid(8, 4) + '-' + hex.mid(12, 4) + '-' + hex.mid(16, 4) + '-' + hex.mid(20, 12);
}

QString ScaleStore::ensure(const ScaleShape& shape)
{
    const QString path = QDir(folder()).filePath(fileName(shape));
    // An existing file is returned without checking its content; only its name ties it to the
    // shape.
    if (QFile::exists(path)) return path;
    const QString partial = path + QStringLiteral(".partial");
    // A ".partial" left by an interrupted run is cleared before generating again.
    QFile::remove(partial);
    generate(shape, partial);
    // Only a completed generate() reaches the rename, so an exception leaves the final path
    // absent.
    QFile::rename(partial, path);
    return path;
}

QString ScaleStore::workingCopy(const ScaleShape& shape, const QString& tag)
{
    const QString source = ensure(shape);
    const QString copy = QDir(folder()).filePath(QStringLiteral("work-%1.db").arg(tag));
    // QFile::copy does not overwrite an existing file, so the earlier copy for this tag and its
    // side files are removed first.
    removeStoreFile(copy);
    // Listed once, however often the tag is reused, and removed when the process exits.
    if (!workingCopies().paths.contains(copy)) workingCopies().paths << copy;
    if (!QFile::copy(source, copy)) throw std::runtime_error("cannot copy the generated store");
    return copy;
}

DatabaseHelper::CloudData ScaleStore::cloudData(const ScaleShape& shape, int businesses)
{
    // A fixed seed of its own, independent of the generated files.
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> amount(5, 2000);
    const QDateTime start(QDate(2024, 4, 1), QTime(9, 0));
    // Dates step 397 seconds per row: row 10 is 3970 s, or 1 h 6 min 10 s, after 9:00.
    const auto date = [&](int i) { return start.addSecs(qint64(i) * 397).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")); };
    const auto business = [](int i, int count) { return QStringLiteral("cloud-business-%1").arg(i % count); };
    DatabaseHelper::CloudData d;
    for (int b = 0; b < businesses; ++b)
        d.businesses << QVariantMap{{"id", business(b, businesses)}, {"name", QStringLiteral("Business %1").arg(b)},
                                    {"address", "1 Road"}, {"phone", "98000"}, {"email", "x@y.in"}, {"gstin", ""},
                                    {"updated_at", "2026-01-01T00:00:00.000"}};
    // Row i of every list belongs to business i % businesses.
    for (int i = 0; i < shape.items; ++i)
        d.items << QVariantMap{{"id", itemId(i)}, {"business_id", business(i, businesses)}, {"name", QStringLiteral("Item %1").arg(i)},
                               {"default_rate", amount(rng)}, {"current_stock", 100.0}, {"tax_rate_percent", 18.0},
                               {"unit", "pcs"}, {"category", "General"}, {"min_stock", 5.0}, {"updated_at", "2026-01-01"}};
    for (int i = 0; i < shape.parties; ++i)
        d.parties << QVariantMap{{"id", partyId(i)}, {"business_id", business(i, businesses)}, {"party_type", "customer"},
                                 {"name", QStringLiteral("Party %1").arg(i)}, {"outstanding_balance", 0.0},
                                 {"opening_balance", 0.0}, {"updated_at", "2026-01-01"}};
    // Row n of a list belongs to business n % businesses; a bill refers to parties and items of
    // its own business (the counts divide evenly by the number of businesses).
    const auto ofBusiness = [&](int n, int b, int total) { return (n * businesses + b) % total; };
    for (int i = 0; i < shape.bills; ++i) {
        const int b = i % businesses;
        const QString id = uuid(rng(), rng());
        QVariantList lines;
        double total = 0;
        for (int l = 0; l < shape.linesPerBill; ++l) {
            // Quantity is always 1, so the total is the sum of the line rates.
            const double rate = std::floor(amount(rng));
            total += rate;
            lines << QVariantMap{{"id", uuid(rng(), rng())}, {"transaction_id", id},
                                 {"item_id", itemId(ofBusiness(i * shape.linesPerBill + l, b, shape.items))},
                                 {"quantity", 1.0}, {"rate_applied", rate}, {"discount_amount", 0.0}};
        }
        d.transactions << QVariantMap{{"id", id}, {"business_id", business(i, businesses)}, {"transaction_type", "sale"},
                                      {"party_id", partyId(ofBusiness(i * 7, b, shape.parties))},
                                      {"bill_number", QStringLiteral("CB/%1").arg(i)}, {"date", date(i)}, {"total_amount", total},
                                      {"payment_status", "paid"}, {"pending_amount", 0.0}, {"is_synced", 1},
                                      {"user_id", "uid"}, {"updated_at", "2026-01-01"}, {"items", lines}};
    }
    // Payment i goes to business i % businesses, with the party picked from 3i in the same way.
    for (int i = 0; i < shape.payments; ++i)
        d.payments << QVariantMap{{"id", uuid(rng(), rng())}, {"business_id", business(i, businesses)},
                                  {"party_id", partyId(ofBusiness(i * 3, i % businesses, shape.parties))},
                                  {"amount", amount(rng)}, {"payment_type", "in"}, {"payment_mode", "Cash"}, {"date", date(i)}};
    for (int i = 0; i < shape.expenses; ++i)
        d.expenses << QVariantMap{{"id", uuid(rng(), rng())}, {"business_id", business(i, businesses)}, {"description", "Rent"},
                                  {"amount", amount(rng)}, {"date", date(i)}, {"category", "Rent"}};
    return d;
}
