// Bill header row conversion; reading rules in row_reader.h.
#include "models/transaction_record.h"

#include "models/row_reader.h"
#include "models/row_writer.h"

// Reads every column through one RowReader; required columns throw when missing or mistyped, while
// the others fall back to defaults that match the member initialisers, so a sparse row reads like
// a fresh record.
TransactionRecord TransactionRecord::fromMap(const QVariantMap& row)
{
    const RowReader r(row, "TransactionRecord");
    TransactionRecord t;
    t.id = r.requiredText(QStringLiteral("id"));

    // Exact name match through transactionTypeFromName; a name that matches no value throws rather
    // than defaulting to sale.
    t.transactionType = r.byName(QStringLiteral("transaction_type"), transactionTypeFromName);
    t.partyId = r.requiredText(QStringLiteral("party_id"));
    t.billNumber = r.requiredText(QStringLiteral("bill_number"));
    t.date = r.requiredDate(QStringLiteral("date"));
    t.totalAmount = r.requiredNumber(QStringLiteral("total_amount"));
    t.discountAmount = r.number(QStringLiteral("discount_amount"), 0);
    t.discountValue = r.number(QStringLiteral("discount_value"), 0);

    // Unlike the other enumerations an unknown discount type never fails the bill: it is flat.
    const auto discountName = r.optionalText(QStringLiteral("discount_type"));
    // Absent or null gives flat, and so does a name that discountTypeFromName does not recognise;
    // only a recognised name picks another type.
    t.discountType = discountName ? discountTypeFromName(*discountName).value_or(DiscountType::flat)
                                  : DiscountType::flat;

    // INR and 1.0 mean a row with no currency columns reads as a rupee bill whose amounts need no
    // conversion.
    t.currencyCode = r.text(QStringLiteral("currency_code"), QStringLiteral("INR"));
    t.exchangeRate = r.number(QStringLiteral("exchange_rate"), 1.0);
    t.pendingAmount = r.number(QStringLiteral("pending_amount"), 0.0);

    // Like the transaction type, an unknown payment status throws; it does not fall back to
    // pending.
    t.paymentStatus = r.byName(QStringLiteral("payment_status"), paymentStatusFromName);

    t.taxAmount = r.number(QStringLiteral("tax_amount"), 0.0);
    t.cgst = r.number(QStringLiteral("cgst"), 0.0);
    t.sgst = r.number(QStringLiteral("sgst"), 0.0);
    t.igst = r.number(QStringLiteral("igst"), 0.0);
    // The optional dates stay none when the column is absent or null; the required `date` above
    // has no such fallback.
    t.dueDate = r.optionalDate(QStringLiteral("due_date"));
    t.attachmentPath = r.optionalText(QStringLiteral("attachment_path"));
    t.attachmentUrl = r.optionalText(QStringLiteral("attachment_url"));
    // A missing or null `is_synced` reads as not synced.
    t.isSynced = r.flag(QStringLiteral("is_synced"), false);
    t.ewayBillNo = r.optionalText(QStringLiteral("eway_bill_no"));
    t.ewayBillDate = r.optionalDate(QStringLiteral("eway_bill_date"));
    t.ackNo = r.optionalText(QStringLiteral("ack_no"));
    t.ackDate = r.optionalDate(QStringLiteral("ack_date"));
    t.irn = r.optionalText(QStringLiteral("irn"));
    t.carrier = r.optionalText(QStringLiteral("carrier"));
    t.lrNo = r.optionalText(QStringLiteral("lr_no"));
    t.vehicleNo = r.optionalText(QStringLiteral("vehicle_no"));
    t.transportName = r.optionalText(QStringLiteral("transport_name"));
    t.supplyType = r.optionalText(QStringLiteral("supply_type"));
    // Parcel counts must be whole numbers, so 3 reads as 3 while 2.5 throws; absent or null stays
    // none.
    t.cases = r.optionalWholeNumber(QStringLiteral("cases"));
    t.pkgs = r.optionalWholeNumber(QStringLiteral("pkgs"));
    // After reading, both weights always hold a value: a stored null becomes 0.0, not none.
    t.grossWeight = r.number(QStringLiteral("gross_weight"), 0.0);
    t.netWeight = r.number(QStringLiteral("net_weight"), 0.0);
    t.shipToName = r.optionalText(QStringLiteral("ship_to_name"));
    t.shipToAddress = r.optionalText(QStringLiteral("ship_to_address"));
    t.shipToState = r.optionalText(QStringLiteral("ship_to_state"));
    return t;
}

// The inverse of fromMap: enumerations are written by bare name, every date goes through
// RowWriter::date, and optionals go through RowWriter::nullable, so none is stored as null.
QVariantMap TransactionRecord::toMap() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("transaction_type"), toName(transactionType)},
        {QStringLiteral("party_id"), partyId},
        {QStringLiteral("bill_number"), billNumber},
        {QStringLiteral("date"), RowWriter::date(date)},
        {QStringLiteral("total_amount"), totalAmount},
        {QStringLiteral("discount_amount"), discountAmount},
        {QStringLiteral("discount_value"), discountValue},
        {QStringLiteral("discount_type"), toName(discountType)},
        {QStringLiteral("currency_code"), currencyCode},
        {QStringLiteral("exchange_rate"), exchangeRate},
        {QStringLiteral("pending_amount"), pendingAmount},
        {QStringLiteral("payment_status"), toName(paymentStatus)},
        {QStringLiteral("tax_amount"), taxAmount},
        {QStringLiteral("cgst"), cgst},
        {QStringLiteral("sgst"), sgst},
        {QStringLiteral("igst"), igst},
        {QStringLiteral("due_date"), RowWriter::date(dueDate)},
        {QStringLiteral("attachment_path"), RowWriter::nullable(attachmentPath)},
        {QStringLiteral("attachment_url"), RowWriter::nullable(attachmentUrl)},
        {QStringLiteral("is_synced"), RowWriter::flag(isSynced)},
        {QStringLiteral("eway_bill_no"), RowWriter::nullable(ewayBillNo)},
        {QStringLiteral("eway_bill_date"), RowWriter::date(ewayBillDate)},
        {QStringLiteral("ack_no"), RowWriter::nullable(ackNo)},
        {QStringLiteral("ack_date"), RowWriter::date(ackDate)},
        {QStringLiteral("irn"), RowWriter::nullable(irn)},
        {QStringLiteral("carrier"), RowWriter::nullable(carrier)},
        {QStringLiteral("lr_no"), RowWriter::nullable(lrNo)},
        {QStringLiteral("vehicle_no"), RowWriter::nullable(vehicleNo)},
        {QStringLiteral("transport_name"), RowWriter::nullable(transportName)},
        {QStringLiteral("supply_type"), RowWriter::nullable(supplyType)},
        {QStringLiteral("cases"), RowWriter::nullable(cases)},
        {QStringLiteral("pkgs"), RowWriter::nullable(pkgs)},
        {QStringLiteral("gross_weight"), RowWriter::nullable(grossWeight)},
        {QStringLiteral("net_weight"), RowWriter::nullable(netWeight)},
        {QStringLiteral("ship_to_name"), RowWriter::nullable(shipToName)},
        {QStringLiteral("ship_to_address"), RowWriter::nullable(shipToAddress)},
        {QStringLiteral("ship_to_state"), RowWriter::nullable(shipToState)},
    };
}

// The same columns toMap writes, in the same order; built once and returned by reference, so this
// list and toMap must change together.
const QStringList& TransactionRecord::keys()
{
    static const QStringList k{
        QStringLiteral("id"), QStringLiteral("transaction_type"), QStringLiteral("party_id"),
        QStringLiteral("bill_number"), QStringLiteral("date"), QStringLiteral("total_amount"),
        QStringLiteral("discount_amount"), QStringLiteral("discount_value"),
        QStringLiteral("discount_type"), QStringLiteral("currency_code"),
        QStringLiteral("exchange_rate"), QStringLiteral("pending_amount"),
        QStringLiteral("payment_status"), QStringLiteral("tax_amount"), QStringLiteral("cgst"),
        QStringLiteral("sgst"), QStringLiteral("igst"), QStringLiteral("due_date"),
        QStringLiteral("attachment_path"), QStringLiteral("attachment_url"),
        QStringLiteral("is_synced"), QStringLiteral("eway_bill_no"),
        QStringLiteral("eway_bill_date"), QStringLiteral("ack_no"), QStringLiteral("ack_date"),
        QStringLiteral("irn"), QStringLiteral("carrier"), QStringLiteral("lr_no"),
        QStringLiteral("vehicle_no"), QStringLiteral("transport_name"),
        QStringLiteral("supply_type"), QStringLiteral("cases"), QStringLiteral("pkgs"),
        QStringLiteral("gross_weight"), QStringLiteral("net_weight"),
        QStringLiteral("ship_to_name"), QStringLiteral("ship_to_address"),
        QStringLiteral("ship_to_state")};
    return k;
}
