#include "data_import_controller.h"

#include <QPointer>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <optional>

#include "core/database/database_helper.h"
#include "core/database/row_check.h"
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

// The cells of one data row as the import reads them, noting each value the row meant to hold and
// did not give: a formula whose result was never saved, an amount that is no number, a GSTIN that
// fails its check. The rules stay (such a value is read as missing, an amount as 0); the note
// lets the import say which rows they were.
class RowCells {
public:
    explicit RowCells(const WorkbookRow& row) : _row(row) {}

    // A cell's text, or none when the cell is absent.
    std::optional<QString> text(int column)
    {
        if (_row.formulasWithoutResult.contains(column)) _incomplete = true;
        const WorkbookCell* cell = _row.cell(column);
        if (!cell) return std::nullopt;
        return cell->text;
    }
    // A cell's text, or none when the cell is absent or its text is empty.
    std::optional<QString> nonEmpty(int column)
    {
        const std::optional<QString> t = text(column);
        if (!t || t->isEmpty()) return std::nullopt;
        return t;
    }
    // A number cell as it is; text read as every number field reads it ("1,00,000", "₹ 499",
    // "(250.00)"); 0 otherwise.
    double amount(int column)
    {
        if (_row.formulasWithoutResult.contains(column)) _incomplete = true;
        const WorkbookCell* cell = _row.cell(column);
        if (!cell) return 0;
        if (cell->isNumber()) return cell->number;
        const std::optional<double> read = NumberParser::parse(cell->text);
        if (!read && !cell->text.trimmed().isEmpty()) _incomplete = true;
        return read.value_or(0);
    }
    // A GSTIN that passes the check every GSTIN form makes; one that fails it is left out.
    std::optional<QString> gstin(int column)
    {
        const std::optional<QString> typed = nonEmpty(column);
        if (!typed || !GstinValidator::validate(typed)) return typed;
        _incomplete = true;
        return std::nullopt;
    }
    bool incomplete() const { return _incomplete; }

private:
    const WorkbookRow& _row;
    bool _incomplete = false;
};

// Every data row of every sheet that has a name in its first column; the others that hold
// anything are skipped and named. A record the store would refuse for a value below 0, or for a
// figure finer than it keeps (a stock finer than a thousandth, money finer than a paisa), is
// named too: a figure is imported as the file holds it or not at all.
template <typename Make>
DataImportController::Plan planOf(const QList<WorkbookSheet>& sheets, const QString& table, Make make)
{
    DataImportController::Plan plan;
    for (const WorkbookSheet& sheet : sheets) {
        for (const WorkbookRow& row : sheet.rows) {
            if (row.number < 2 || (row.cells.isEmpty() && row.formulasWithoutResult.isEmpty())) continue;
            const QString label = QStringLiteral("%1, row %2").arg(sheet.name).arg(row.number);
            RowCells cells(row);
            const std::optional<QString> name = cells.text(1);
            if (!name || name->isEmpty()) {
                plan.skipped << label;
                continue;
            }
            plan.rows << make(cells, *name);
            plan.labels << label;
            if (cells.incomplete()) plan.incomplete << label;
            if (!RowCheck::signProblem(table, plan.rows.last()).isEmpty()) plan.belowZero << label;
            if (!RowCheck::fineProblem(table, plan.rows.last()).isEmpty()) plan.tooFine << label;
        }
    }
    return plan;
}

// " <n> rows <what>: <the first five> and <m> more."; empty for no rows.
QString rows(const QStringList& labels, const char* what)
{
    if (labels.isEmpty()) return QString();
    constexpr int kNamed = 5;
    QString text = QStringLiteral(" %1 %2 %3: ")
                       .arg(labels.size())
                       .arg(labels.size() == 1 ? QStringLiteral("row") : QStringLiteral("rows"), QLatin1String(what));
    text += QStringList(labels.mid(0, kNamed)).join(QStringLiteral("; "));
    if (labels.size() > kNamed) text += QStringLiteral(" and %1 more").arg(labels.size() - kNamed);
    return text + QLatin1Char('.');
}

// What an import left out or read as missing; empty when it read every row whole.
QString leftOut(const DataImportController::Plan& plan)
{
    return rows(plan.skipped, "skipped, without a name")
        + rows(plan.incomplete, "read with a missing or unreadable value, stored as empty or 0");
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
    return planOf(sheets, QStringLiteral("items"), [&](RowCells& row, const QString& name) {
        return QVariantMap{
            {QStringLiteral("id"), newId()},
            {QStringLiteral("business_id"), businessId},
            {QStringLiteral("name"), name},
            {QStringLiteral("category"), row.nonEmpty(2).value_or(QStringLiteral("General"))},
            {QStringLiteral("current_stock"), row.amount(3)},
            {QStringLiteral("default_rate"), row.amount(4)},
            {QStringLiteral("unit"), row.nonEmpty(5).value_or(QStringLiteral("pcs"))},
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
    return planOf(sheets, QStringLiteral("parties"), [&](RowCells& row, const QString& name) {
        Party party;
        party.id = newId();
        party.businessId = businessId;
        party.name = name;
        party.whatsappNumber = row.nonEmpty(2);
        const QString type = row.text(3).value_or(QStringLiteral("customer")).toLower();
        party.partyType = type.contains(QLatin1String("supplier")) ? PartyType::supplier : PartyType::customer;
        party.openingBalance = row.amount(4);
        party.outstandingBalance = party.openingBalance;
        party.gstin = row.gstin(5);
        party.state = GstinValidator::stateOf(party.gstin); // the workbook has no state column
        party.address = row.nonEmpty(6);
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
    _leftOut = false;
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
            // As the store would refuse them, but naming every such row and not only the first.
            if (!r.plan.belowZero.isEmpty())
                return _finish(kind, failure + rows(r.plan.belowZero, "with a value below 0 where 0 or more is needed").mid(1)
                                         + QStringLiteral(" Nothing was imported."));
            if (!r.plan.tooFine.isEmpty())
                return _finish(kind, failure
                                         + rows(r.plan.tooFine, "with a figure finer than it is kept: a stock takes at most 3 "
                                                                "decimals, a rate or a balance 2").mid(1)
                                         + QStringLiteral(" Nothing was imported."));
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
            const QString omitted = leftOut(r.plan);
            _leftOut = !omitted.isEmpty();
            _finish(kind, QStringLiteral("Successfully imported %1 %2!").arg(r.plan.rows.size()).arg(noun(kind)) + omitted);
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
