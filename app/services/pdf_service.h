// The builder of the bill documents: the A4 tax invoice (a credit note for a sale return, a debit
// note for a purchase return) and the 58 mm roll receipt; and of the report statements: the party
// ledger, balance sheet, profit and loss account and trial balance (pdf_service_statements.cpp,
// laid out by PdfStatement). Each operation takes the business's
// items, its profile (or none), the bill's line rows, the party and the bill, paints a fresh
// document with QPainter on QPdfWriter and hands back the finished bytes; nothing is stored and
// no state is kept between calls. No widget is involved, so the builders run in any program.
//
// Amounts print as the stored amount divided by the bill's exchange rate (a rate that is not
// above 0 counts as 1); stored amounts are never changed. A bill in another currency than INR
// labels its net amount with that currency's symbol and words it with the currency code. The
// documents embed their fonts (PdfFonts), so names written in Indian scripts print as typed.
//
// The document is built on the calling thread (about 10 ms for a bill of ten lines) and the
// future comes back finished: callers chain on it or read result() right away.
//
// Failures: a line whose `quantity` or `rate_applied` is missing or not a number fails the
// operation with AppException; the returned future then holds that exception and no bytes.
// A logo that cannot be read or decoded is left out, as if there were none.
#pragma once

#include "services/export_progress.h"

#include <QByteArray>
#include <QFuture>
#include <QImage>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

#include "models/business_profile.h"
#include "models/item.h"
#include "models/party.h"
#include "models/transaction_record.h"
#include "services/pdf_statement.h"

class InstallationSettings;
class LedgerRows;
class PdfBlock;
struct PdfBillLine;
struct PdfTextStyle;

class PdfService {
public:
    // The A4 document; normally one page, a long bill continues its item table on further pages.
    static QFuture<QByteArray> generateReceipt(const QList<Item>& items,
                                               const std::optional<BusinessProfile>& profile,
                                               const QList<QVariantMap>& lines, const Party& party,
                                               const TransactionRecord& bill);

    // The 58 mm roll receipt: one page exactly as tall as its content.
    static QFuture<QByteArray> generateThermalReceipt(const QList<Item>& items,
                                                      const std::optional<BusinessProfile>& profile,
                                                      const QList<QVariantMap>& lines, const Party& party,
                                                      const TransactionRecord& bill);

    // The statements, each opening with the business header (the profile's, or placeholders
    // without one). Ledger rows are those of DatabaseHelper::getPartyLedger, optionally after an
    // opening-balance row (ledger_type "opening_balance", amount, payment_type "out" for an amount
    // the party owes); statement maps those of ReportService. A ledger row other than the opening
    // one whose date does not read, or a statement value of the wrong kind, fails the document
    // with AppException. The header's tagline, phone and website are the installation's.
    static QFuture<QByteArray> generatePartyLedger(const std::optional<BusinessProfile>& profile,
                                                   const QList<QVariantMap>& rows, const QString& partyName,
                                                   const InstallationSettings& installation);
    // The same statement from rows read a batch at a time (LedgerRows): the rows are walked three
    // times (closing balance and widest figures, the pages' layout, the painting) and never held
    // whole, so a ledger of any length takes the memory of a batch and a page. `progress`, when
    // given, hears the share of the work done (0 to 1) as it goes and, once the pages are laid
    // out, the pages painted of all, from the calling thread.
    static QByteArray writePartyLedger(const std::optional<BusinessProfile>& profile, LedgerRows& rows,
                                       const QString& partyName, const InstallationSettings& installation,
                                       const ExportProgressHeard& progress = {});
    static QFuture<QByteArray> generateBalanceSheet(const std::optional<BusinessProfile>& profile,
                                                    const QVariantMap& balanceSheet,
                                                    const InstallationSettings& installation);
    static QFuture<QByteArray> generatePLReport(const std::optional<BusinessProfile>& profile,
                                                const QVariantMap& profitLoss, const InstallationSettings& installation);
    static QFuture<QByteArray> generateTrialBalance(const std::optional<BusinessProfile>& profile,
                                                    const QList<QVariantMap>& rows,
                                                    const InstallationSettings& installation);

private:
    static QByteArray _buildReceipt(const QList<Item>& items, const std::optional<BusinessProfile>& profile,
                                    const QList<QVariantMap>& lines, const Party& party,
                                    const TransactionRecord& bill);
    static QByteArray _buildThermalReceipt(const QList<Item>& items, const std::optional<BusinessProfile>& profile,
                                           const QList<QVariantMap>& lines, const Party& party,
                                           const TransactionRecord& bill);

    // Parts of the A4 document, top to bottom.
    static PdfBlock _titleBand(const TransactionRecord& bill);
    static PdfBlock _sellerRow(const std::optional<BusinessProfile>& profile, const TransactionRecord& bill);
    static PdfBlock _referenceRows(const TransactionRecord& bill);
    static PdfBlock _partiesTable(const Party& party, const TransactionRecord& bill);
    static PdfBlock _packingTable(const TransactionRecord& bill);
    static QList<QList<PdfBlock>> _itemRows(const QList<PdfBillLine>& lines); // header row first
    static PdfBlock _summaryRow(const std::optional<BusinessProfile>& profile, const TransactionRecord& bill);
    static PdfBlock _footerTable(const std::optional<BusinessProfile>& profile);

    // Cells of the A4 document's tables.
    static PdfBlock _tableHeaderCell(const QString& text, const PdfTextStyle& style);
    static PdfBlock _tableDataCell(const QString& text, const PdfTextStyle& style, bool alignRight = false,
                                   bool center = false);
    static PdfBlock _tableInfoBlock(const QString& label, const QString& value, bool hasLeftBorder = false,
                                    bool isBold = false);
    static PdfBlock _buildTotalLine(const QString& label, const QString& amount, const PdfTextStyle& style);

    static QByteArray _buildBalanceSheet(const std::optional<BusinessProfile>& profile, const QVariantMap& sheet,
                                         const InstallationSettings& installation);
    static QByteArray _buildPLReport(const std::optional<BusinessProfile>& profile, const QVariantMap& pl,
                                     const InstallationSettings& installation);
    static QByteArray _buildTrialBalance(const std::optional<BusinessProfile>& profile, const QList<QVariantMap>& rows,
                                         const InstallationSettings& installation);

    // Parts of the statements: the title and business box that opens each, and the two-sided
    // account table (label, amount, label, amount; sides of unequal length leave empty cells)
    // with its totals row last.
    static PdfBlock _buildBusinessHeader(const std::optional<BusinessProfile>& profile, const QString& title,
                                         const InstallationSettings& installation);
    static PdfStatement::Table _buildTTable(const QStringList& headers, const QList<std::pair<QString, QString>>& left,
                                            const QList<std::pair<QString, QString>>& right, const QStringList& totals);
    // The profile's logo decoded for a document, no larger than a document needs; a null image
    // when there is none or it cannot be decoded within the memory limit.
    static QImage _loadLogo(const std::optional<BusinessProfile>& profile);
};
