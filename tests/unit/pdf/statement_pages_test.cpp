// The party ledger statement page by page: a ledger of many pages, a long party name and figures
// of crores carries, on every page, the same lines of text as the statement that was laid out as
// one document in memory (the expected pages, read back once from that writer, are kept in
// statement_pages/ledger_pages.txt).
#include <QDateTime>
#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

#include "core/settings/installation_settings.h"
#include "services/pdf_service.h"
#include "pdf_probe.h"

namespace {

BusinessProfile shop()
{
    BusinessProfile p;
    p.name = "Shree Venkatesh Traders";
    p.address = "12 Market Road, Pune";
    p.phone = "9822012345";
    p.email = "shree@example.in";
    p.gstin = "27AAACR4837R1ZP";
    return p;
}

// Bills of every kind, payments both ways with and without a mode, figures up to crores, one
// entry a minute from 1 April 2025.
QList<QVariantMap> longLedger()
{
    QList<QVariantMap> rows{{{"ledger_type", "opening_balance"}, {"date", "Opening"}, {"amount", 250000.5}, {"payment_type", "out"}}};
    static const char* kinds[] = {"sale", "purchase", "saleReturn", "purchaseReturn"};
    for (int i = 0; i < 430; ++i) {
        const QString date =
            QDateTime(QDate(2025, 4, 1), QTime(9, 0)).addSecs(60 * i).toString("yyyy-MM-ddTHH:mm:ss.zzz");
        const double amount = (i % 7 == 0 ? 12345678.9 : 1000.25) + i * 1013.37;
        if (i % 5 == 4)
            rows << QVariantMap{{"ledger_type", "payment"}, {"payment_type", i % 10 == 4 ? "in" : "out"}, {"amount", amount},
                                {"payment_mode", i % 15 == 4 ? QVariant() : QVariant(i % 2 ? "UPI" : "Cheque 004512")},
                                {"date", date}};
        else
            rows << QVariantMap{{"ledger_type", "transaction"}, {"transaction_type", kinds[i % 4 == 0 ? 0 : i % 4]},
                                {"total_amount", amount}, {"bill_number", QStringLiteral("SVT/2526/%1").arg(i, 6, 10, QChar('0'))},
                                {"date", date}};
    }
    return rows;
}

// The lines of each page: its words grouped by the line they stand on, top to bottom, each line
// left to right, joined by one blank.
QStringList pageLines(const PdfProbe& probe, int page)
{
    QMap<int, QMap<double, QString>> lines; // by the word's top in tenths of a point, then left edge
    for (const PdfProbe::Word& w : probe.words(page)) {
        // Words of one line stand within a point of each other (the footer is smaller).
        int key = qRound(w.box.top() * 10);
        for (auto it = lines.keyBegin(); it != lines.keyEnd(); ++it)
            if (std::abs(*it - key) <= 10) key = *it;
        QString& at = lines[key][w.box.left()];
        at = at.isEmpty() ? w.text : at + " " + w.text;
    }
    QStringList out;
    for (const auto& line : lines) out << QStringList(line.values()).join(' ');
    return out;
}

QString pagesText(const QByteArray& pdf)
{
    const PdfProbe probe(pdf);
    QString text;
    for (int page = 0; page < probe.pageCount(); ++page) {
        text += QStringLiteral("=== page %1\n").arg(page + 1);
        for (const QString& line : pageLines(probe, page)) text += line + '\n';
    }
    return text;
}

} // namespace

TEST(StatementPages, EveryPageOfALongLedgerCarriesTheTextItAlwaysHad)
{
    const QString name = "Shri Venkateshwara Agro Industries and Cold Storage Private Limited, Plot 14, MIDC Ambad, Nashik";
    const QByteArray pdf = PdfService::generatePartyLedger(shop(), longLedger(), name, InstallationSettings()).result();
    const QString actual = pagesText(pdf);

    const QString path = QStringLiteral(QUILLORA_SOURCE_DIR "/tests/unit/pdf/statement_pages/ledger_pages.txt");
    QFile expectedFile(path);
    if (!expectedFile.open(QIODevice::ReadOnly)) {
        QFile out(QStringLiteral("ledger_pages.actual.txt"));
        out.open(QIODevice::WriteOnly);
        out.write(actual.toUtf8());
        FAIL() << "no expected pages at " << path.toStdString() << "; these pages were written to ledger_pages.actual.txt";
    }
    const QStringList expected = QString::fromUtf8(expectedFile.readAll()).split("=== ", Qt::SkipEmptyParts);
    const QStringList got = actual.split("=== ", Qt::SkipEmptyParts);
    ASSERT_GE(expected.size(), 8) << "the ledger spans many pages";
    EXPECT_EQ(got.size(), expected.size()) << "page count";
    for (qsizetype p = 0; p < std::min(got.size(), expected.size()); ++p)
        EXPECT_EQ(got[p].toStdString(), expected[p].toStdString());
}
