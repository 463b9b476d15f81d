#include "data_import_controller.h"

#include <QPointer>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <optional>

#include "core/database/database_helper.h"
#include "core/utils/gstin_validator.h"
#include "core/utils/number_parser.h"
#include "models/party.h"
#include "platform/platform_services.h"

namespace {

using Kind = DataImportController::Kind;

QString noun(Kind kind)
{
    return kind == Kind::Items ? QStringLiteral("items") : QStringLiteral("parties");
}

// A cell's text, or none when the cell is absent.
std::optional<QString> textOf(const WorkbookRow& row, int column)
{
    const WorkbookCell* cell = row.cell(column);
    if (!cell) return std::nullopt;
    return cell->text;
}

// A number cell as it is; text read as an amount as shops write it ("1,00,000", "₹ 499",
// "(250.00)"); 0 otherwise.
double numberOf(const WorkbookRow& row, int column)
{
    const WorkbookCell* cell = row.cell(column);
    if (!cell) return 0;
    if (cell->isNumber()) return cell->number;
    return NumberParser::parseAmount(cell->text).value_or(0);
}

// A cell's text, or none when the cell is absent or its text is empty.
std::optional<QString> nonEmpty(const std::optional<QString>& text)
{
    if (!text || text->isEmpty()) return std::nullopt;
    return text;
}

// Every data row of every sheet that has a name in its first column.
template <typename Make>
DataImportController::Plan planOf(const QList<WorkbookSheet>& sheets, Make make)
{
    DataImportController::Plan plan;
    for (const WorkbookSheet& sheet : sheets) {
        for (const WorkbookRow& row : sheet.rows) {
            if (row.number < 2 || row.cells.isEmpty()) continue;
            const std::optional<QString> name = textOf(row, 1);
            if (!name || name->isEmpty()) continue;
            plan.rows << make(row, *name);
            plan.labels << QStringLiteral("%1, row %2").arg(sheet.name).arg(row.number);
        }
    }
    return plan;
}

// What the reading thread hands back: the records, or why there are none.
struct Reading {
    DataImportController::Plan plan;
    QString error;
};

} // namespace

DataImportController::DataImportController(AppScope& scope, QObject* parent) : ScreenController(scope, parent) {}

QString DataImportController::newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

DataImportController::Plan DataImportController::itemsOf(const QList<WorkbookSheet>& sheets, const QString& businessId,
                                                         const NewId& newId)
{
    return planOf(sheets, [&](const WorkbookRow& row, const QString& name) {
        return QVariantMap{
            {QStringLiteral("id"), newId()},
            {QStringLiteral("business_id"), businessId},
            {QStringLiteral("name"), name},
            {QStringLiteral("category"), nonEmpty(textOf(row, 2)).value_or(QStringLiteral("General"))},
            {QStringLiteral("current_stock"), numberOf(row, 3)},
            {QStringLiteral("default_rate"), numberOf(row, 4)},
            {QStringLiteral("unit"), nonEmpty(textOf(row, 5)).value_or(QStringLiteral("pcs"))},
            {QStringLiteral("min_stock"), 5.0},
            {QStringLiteral("tax_rate_percent"), 0.0},
            {QStringLiteral("last_purchase_rate"), 0.0},
            {QStringLiteral("category_id"), QVariant()},
            {QStringLiteral("barcode"), QVariant()},
            {QStringLiteral("hsn_code"), QVariant()},
        };
    });
}

DataImportController::Plan DataImportController::partiesOf(const QList<WorkbookSheet>& sheets, const QString& businessId,
                                                           const NewId& newId)
{
    return planOf(sheets, [&](const WorkbookRow& row, const QString& name) {
        Party party;
        party.id = newId();
        party.businessId = businessId;
        party.name = name;
        party.whatsappNumber = nonEmpty(textOf(row, 2));
        const QString type = textOf(row, 3).value_or(QStringLiteral("customer")).toLower();
        party.partyType = type.contains(QLatin1String("supplier")) ? PartyType::supplier : PartyType::customer;
        party.openingBalance = numberOf(row, 4);
        party.outstandingBalance = party.openingBalance;
        party.gstin = nonEmpty(textOf(row, 5));
        party.state = GstinValidator::stateOf(party.gstin); // the workbook has no state column
        party.address = nonEmpty(textOf(row, 6));
        return party.toMap();
    });
}

void DataImportController::pick(Kind kind)
{
    if (_importing) return;
    FilePicker* picker = scope().services().filePicker;
    if (!picker) {
        _finish(kind, QStringLiteral("Error importing %1: no file dialog is available").arg(noun(kind)));
        return;
    }
    QPointer<DataImportController> self(this);
    picker->pickFile(QStringLiteral("Select Excel File"), {QStringLiteral("xlsx"), QStringLiteral("xls")},
                     [self, kind](std::optional<QString> path) {
                         if (self && path) self->importFile(kind, *path);
                     });
}

void DataImportController::importFile(Kind kind, const QString& path)
{
    if (_importing) return;
    _importing = true;
    _setBusy(true);
    _status = kind == Kind::Items ? QStringLiteral("Parsing Items Excel...") : QStringLiteral("Parsing Parties Excel...");
    emit changed();

    std::optional<QString> businessId;
    if (!run("Read the active business", [&] { businessId = scope().db().getActiveBusinessId(); })) {
        _finish(kind, QStringLiteral("Error importing %1: the store cannot be read").arg(noun(kind)));
        return;
    }
    const WorkbookLimits limits = _limits;
    const QString business = businessId.value_or(QString());
    QFuture<Reading> reading = QtConcurrent::run([kind, path, limits, business] {
        Reading r;
        try {
            const QList<WorkbookSheet> sheets = WorkbookReader::readFile(path, limits);
            r.plan = kind == Kind::Items ? itemsOf(sheets, business, newUuid) : partiesOf(sheets, business, newUuid);
        } catch (...) {
            r.error = AppError::current().message();
        }
        return r;
    });
    onSettled(
        reading, this,
        [this, kind](const Reading& r) {
            const QString failure = QStringLiteral("Error importing %1: ").arg(noun(kind));
            if (!r.error.isEmpty()) return _finish(kind, failure + r.error);
            try {
                if (kind == Kind::Items)
                    scope().db().importItems(r.plan.rows, r.plan.labels);
                else
                    scope().db().importParties(r.plan.rows, r.plan.labels);
            } catch (...) {
                const AppError error = AppError::current();
                qWarning().noquote() << QStringLiteral("Import from a workbook failed: ") + error.logText();
                return _finish(kind, failure + error.message());
            }
            _finish(kind, QStringLiteral("Successfully imported %1 %2!").arg(r.plan.rows.size()).arg(noun(kind)));
        },
        [this, kind](const AppError& error) {
            _finish(kind, QStringLiteral("Error importing %1: ").arg(noun(kind)) + error.message());
        });
}

void DataImportController::_finish(Kind, const QString& status)
{
    _status = status;
    _importing = false;
    _setBusy(false);
    emit changed();
}
