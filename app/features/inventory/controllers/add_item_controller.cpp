/*
 * Backs the add and edit item form: it works out the form's opening values from an edited item,
 * finds and tracks the item's category through reads on the store reader, checks typed values, and
 * builds and writes the item record. Category reads are asynchronous. Each read takes a ticket
 * from _pathsAsked, and only the newest ticket may set _pathText and _selectedId, so a pick made
 * in the picker is not overwritten by a slower preselection read. The loading flag starts true, is
 * cleared when loadCategories settles, and is raised again while save writes. save runs check
 * first, then build and the database write, then the cloud push and saved().
 */
#include "add_item_controller.h"

#include <QHash>
#include <QSet>
#include <QUuid>

#include "core/async/guarded.h"
#include "core/database/database_helper.h"
#include "core/database/store_reader.h"
#include "core/utils/display_text.h"
#include "core/utils/money_formatter.h"
#include "core/utils/number_parser.h"
#include "core/widgets/kit_texts.h"
#include "core/widgets/typed_figure.h"
#include "providers/business_provider.h"
#include "services/live_push.h"

namespace {

// Shown as the path whenever no category resolves, and the starting value of _pathText.
const QString kUncategorized = QStringLiteral("Uncategorized");
// categoryPath joins names with this separator and lastName splits on it, so both must use the
// same text.
const QString kPathSeparator = QStringLiteral(" > ");

// Lets an optional field be stored as none when it holds only whitespace; otherwise the trimmed
// text is kept, so "  8901 " is stored as "8901".
std::optional<QString> noneIfBlank(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

// The name of the chosen category: what follows the path's last separator.
QString lastName(const QString& path)
{
    const qsizetype at = path.lastIndexOf(kPathSeparator);
    // For "Grocery > Oil > Mustard Oil" the last separator is found and the text after its three
    // characters, "Mustard Oil", is returned; a path without a separator, such as "Uncategorized",
    // is returned whole.
    return at < 0 ? path : path.mid(at + kPathSeparator.size());
}

} // namespace

AddItemController::AddItemController(AppScope& scope, std::optional<Item> item,
    std::optional<QString> initialCategoryName, std::optional<QString> initialCategoryId, QObject* parent)
    : ScreenController(scope, parent), _editing(std::move(item)), _initialCategoryName(std::move(initialCategoryName)),
      _initialCategoryId(std::move(initialCategoryId))
{
    // An edited item shows its stored category id and name straight away; loadCategories later
    // replaces the name with the full path.
    if (_editing) {
        _selectedId = _editing->categoryId;
        _pathText = _editing->category;
    }
}

const QList<GstUnit>& AddItemController::units()
{
    // A function-local static, so the table is built once on the first call; the row order is the
    // order the unit list offers.
    static const QList<GstUnit> table = [] {
        const char* const rows[][2] = {{"NOS", "NUMBERS"}, {"PCS", "PIECES"}, {"KGS", "KILOGRAMS"},
            {"GMS", "GRAMMES"}, {"MLT", "MILLI LITRE"}, {"LTR", "LITRE"}, {"MET", "METERS"}, {"UNT", "UNITS"},
            {"BAG", "BAGS"}, {"BOX", "BOX"}, {"BTL", "BOTTLES"}, {"BDL", "BUNDLES"}, {"CAN", "CANS"}, {"CAS", "CASE"},
            {"CBM", "CUBIC METERS"}, {"CCM", "CENTIMETERS"}, {"CTN", "CARTONS"}, {"DOZ", "DOZENS"}, {"DRM", "DRUMS"},
            {"KLR", "KILOLITRE"}, {"PAC", "PACKS"}, {"PRS", "PAIRS"}, {"QTL", "QUINTAL"}, {"ROL", "ROLLS"},
            {"SET", "SETS"}, {"SQM", "SQUARE METERS"}, {"TBS", "TABLETS"}, {"TGM", "TEN GROSS"}, {"THD", "THOUSANDS"},
            {"TON", "TONNES"}, {"TUB", "TUBES"}, {"UGS", "US GALLONS"}, {"YDS", "YARDS"}, {"OTH", "OTHERS"}};
        QList<GstUnit> list;
        for (const auto& row : rows)
            list.append({QLatin1String(row[0]), QLatin1String(row[1])});
        return list;
    }();
    return table;
}

QString AddItemController::unitCodeFor(const QString& storedUnit)
{
    // The match is made on upper-cased text, so a stored "kgs" opens as "KGS".
    const QString upper = storedUnit.toUpper();
    for (const GstUnit& unit : units())
        if (unit.code == upper) return upper;
    // Only these four spellings are mapped. Any other unknown unit, an empty one included, falls
    // back to NOS, and "ml" becomes "ML" and then "MLT".
    static const QHash<QString, QString> spellings = {{QStringLiteral("KG"), QStringLiteral("KGS")},
        {QStringLiteral("G"), QStringLiteral("GMS")}, {QStringLiteral("ML"), QStringLiteral("MLT")},
        {QStringLiteral("METER"), QStringLiteral("MET")}};
    return spellings.value(upper, QStringLiteral("NOS"));
}

ItemFormValues AddItemController::initialValues() const
{
    ItemFormValues v;
    // A new item opens with ItemFormValues' defaults: "0.0", "5.0" and "NOS".
    if (!_editing) return v;
    const Item& item = *_editing;
    v.name = item.name;
    v.barcode = item.barcode.value_or(QString());
    v.sellingRate = DisplayText::shortestDecimal(item.defaultRate);
    v.openingStock = MoneyFormatter::quantity(item.currentStock);
    v.minStock = MoneyFormatter::quantity(item.minStock);
    v.taxRate = DisplayText::shortestDecimal(item.taxRatePercent);
    v.hsnCode = item.hsnCode.value_or(QString());
    // Mapped so the stored unit matches one of the codes in units().
    v.unit = unitCodeFor(item.unit);
    return v;
}

bool AddItemController::isGstOn() const
{
    const std::optional<BusinessProfile>& profile = scope().businessProvider().activeBusiness();
    // Having no profile counts as GST on, so the tax fields are then shown, checked and saved.
    return !profile || profile->isGstEnabled;
}

void AddItemController::_setLoading(bool loading)
{
    // changed() is emitted only when the flag actually flips.
    if (_loading == loading) return;
    _loading = loading;
    emit changed();
}

void AddItemController::loadCategories()
{
    // Resolved is the value the store-reader read passes back. When found is false, the path and
    // selection already shown are left as they are.
    struct Resolved {
        QString path = kUncategorized;
        std::optional<QString> selectedId;
        bool found = false; // a path or a choice was resolved
    };
    // Copies are taken so the lambda running on the store reader reads no member of this
    // controller.
    const std::optional<QString> initialId = _initialCategoryId;
    const std::optional<QString> editedId = _editing ? _editing->categoryId : std::nullopt;
    const std::optional<QString> initialName = _initialCategoryName;
    // This ticket is compared with _pathsAsked when the answer arrives, and a later selectCategory
    // raises _pathsAsked.
    const int asked = ++_pathsAsked;
    onSettled(
        scope().storeReader().read<Resolved>([initialId, editedId, initialName](DatabaseHelper& db) {
            Resolved r;
            if (initialId) {
                // An initial id sets both the path and the selection.
                r = {getCategoryPath(db, initialId), initialId, true};
            } else if (editedId) {
                // For an edited item only the path is set; the constructor already selected the
                // same id.
                r.path = getCategoryPath(db, editedId);
                r.found = true;
            } else if (initialName) {
                // Every category is scanned; the name must match exactly, and the first match
                // wins.
                for (const QVariantMap& row : db.queryAllCategories()) {
                    const Category category = Category::fromMap(row);
                    if (category.name != *initialName) continue;
                    r = {getCategoryPath(db, category.id), category.id, true};
                    break;
                }
            }
            return r;
        }),
        this,
        [this, asked](const Resolved& r) {
            // A choice made in the picker while this read ran wins over the preselection.
            if (asked == _pathsAsked && r.found) {
                _pathText = r.path;
                if (r.selectedId) _selectedId = r.selectedId;
            }
            // The flag is cleared even when nothing was found or the ticket is stale, so the form
            // does not stay in the loading state.
            _loading = false;
            emit changed();
        },
        [this](const AppError& error) {
            // After a failure the path stays as it was: "Uncategorized" for a new item, or the
            // stored name for an edited one.
            report("Load categories", error, QStringLiteral("Error: "));
            _loading = false;
            emit changed();
        });
}

QString AddItemController::getCategoryPath(DatabaseHelper& db, const std::optional<QString>& id)
{
    // Reads the whole category table and hands it to categoryPath, which needs no database.
    QList<Category> all;
    for (const QVariantMap& row : db.queryAllCategories())
        all.append(Category::fromMap(row));
    return categoryPath(all, id);
}

QString AddItemController::categoryPath(const QList<Category>& all, const std::optional<QString>& id)
{
    // The pointers point into `all` and are used only within this call.
    QHash<QString, const Category*> byId;
    for (const Category& category : all)
        byId.insert(category.id, &category);
    QStringList names;
    std::optional<QString> current = id;
    // Each parent's name is prepended, so the root comes first. The cap also ends a loop: if A's
    // parent is B and B's parent is A, asking for A collects ten names and stops.
    while (current && names.size() < kMaxPathNames) {
        const Category* category = byId.value(*current);
        // An unknown id, or a parent link to a missing category, ends the walk and keeps the names
        // gathered so far.
        if (!category) break;
        names.prepend(category->name);
        current = category->parentId;
    }
    // A none id, or one that matches no category, yields "Uncategorized".
    return names.isEmpty() ? kUncategorized : names.join(kPathSeparator);
}

AddItemController::Level AddItemController::categoriesUnder(DatabaseHelper& db, const std::optional<QString>& parentId)
{
    Level level;
    for (const QVariantMap& row : db.queryCategoriesByParent(parentId))
        level.categories.append(Category::fromMap(row));
    // Collects every id that appears as some row's parent; top-level rows have a null parent_id
    // and add nothing.
    QSet<QString> parents;
    for (const QVariantMap& row : db.queryAllCategories()) {
        const QVariant parent = row.value(QStringLiteral("parent_id"));
        if (!parent.isNull()) parents.insert(parent.toString());
    }
    // hasChildren runs parallel to categories: entry i is for category i.
    level.hasChildren.reserve(level.categories.size());
    for (const Category& category : std::as_const(level.categories))
        level.hasChildren.append(parents.contains(category.id));
    return level;
}

QFuture<AddItemController::Level> AddItemController::readLevel(const std::optional<QString>& parentId)
{
    // Only parentId is captured and categoriesUnder is static, so the read touches no controller
    // state off the UI thread.
    return scope().storeReader().read<Level>([parentId](DatabaseHelper& db) { return categoriesUnder(db, parentId); });
}

void AddItemController::selectCategory(const QString& id)
{
    // Raising the ticket here makes any loadCategories or earlier selectCategory still running
    // discard its answer.
    const int asked = ++_pathsAsked;
    onSettled(
        scope().storeReader().read<QString>([id](DatabaseHelper& db) { return getCategoryPath(db, id); }), this,
        [this, asked, id](const QString& path) {
            if (asked != _pathsAsked) return;
            _pathText = path;
            _selectedId = id;
            emit changed();
        },
        [this](const AppError& error) { report("Choose category", error, QStringLiteral("Error: ")); });
}

std::optional<Category> AddItemController::quickCreateCategory(const std::optional<QString>& parentId, const QString& name)
{
    // A name that is only whitespace is refused; the stored name is trimmed.
    if (name.trimmed().isEmpty()) return std::nullopt;
    Category category;
    category.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    category.name = name.trimmed();
    category.parentId = parentId;
    // run reports a thrown insert and returns false, and then nothing is pushed.
    if (!run("Add category", [&] { scope().db().insertCategory(category.toMap()); }, QStringLiteral("Error: ")))
        return std::nullopt;
    LivePush::start(scope());
    return category;
}

QString AddItemController::taxRateError(const QString& taxRate, const QString& hsnCode)
{
    const QString rate = taxRate.trimmed();
    // No message when the rate is empty, reads as 0, or an HSN code is given. "18" with no HSN
    // gets the message; "0" with no HSN does not.
    if (rate.isEmpty() || NumberParser::parse(rate) == 0.0 || !hsnCode.trimmed().isEmpty()) return {};
    return QStringLiteral("HSN is compulsory if tax rate is provided");
}

QString AddItemController::hsnCodeError(const QString& taxRate, const QString& hsnCode)
{
    // No message when the HSN is empty or the parser reads the rate; "0" reads, so "0" with HSN
    // "1006" passes.
    if (hsnCode.trimmed().isEmpty() || NumberParser::parse(taxRate)) return {};
    return QStringLiteral("Tax rate is compulsory if HSN is provided");
}

ItemFormCheck AddItemController::check(const ItemFormValues& v) const
{
    ItemFormCheck result;
    // The other checks still run after a missing name, so every field's message can show at once.
    if (v.name.trimmed().isEmpty()) result.name = scope().l10n().nameRequired();
    // A figure the number rules cannot read is refused, never stored as 0; a rate, a tax rate and
    // a minimum below 0 are refused too (later bills would carry negative prices or GST). A stock
    // may be below 0: the form is also where a stock that went below 0 is corrected. A figure
    // finer than its field holds (stocks to the thousandth, the rates to the hundredth) or too
    // large to hold is refused naming the field as the form labels it, never stored as another.
    const AppLocalizations texts = scope().l10n();
    const QString language = texts.languageCode();
    const auto number = [&](const QString& text, bool mayBeNegative, int decimals, const QString& field) {
        if (!NumberParser::readsAsNumberOrBlank(text)) return KitTexts::text(KitTexts::Word::InvalidNumber, language);
        if (QString why = TypedFigure::problem(text, decimals, field, texts); !why.isEmpty()) return why;
        // value_or(0) makes a blank field count as 0, not as negative.
        if (!mayBeNegative && NumberParser::parse(text).value_or(0) < 0) return KitTexts::text(KitTexts::Word::NotNegative, language);
        return QString();
    };
    using TypedFigure::kMoneyDecimals;
    using TypedFigure::kQuantityDecimals;
    result.sellingRate = number(v.sellingRate, false, kMoneyDecimals, texts.sellingRate() + QStringLiteral(" (₹)"));
    result.openingStock = number(v.openingStock, true, kQuantityDecimals, texts.openingStock());
    result.minStock = number(v.minStock, false, kQuantityDecimals, texts.minStockAlertLevel());
    // The rate and HSN fields are shown, and so checked, only while the business charges GST.
    if (!isGstOn()) return result;
    result.taxRate = number(v.taxRate, false, kMoneyDecimals, texts.taxRate());
    // An unreadable tax rate returns before the cross checks, so the field shows only one message.
    if (!result.taxRate.isEmpty()) return result;
    result.taxRate = taxRateError(v.taxRate, v.hsnCode);
    result.hsnCode = hsnCodeError(v.taxRate, v.hsnCode);
    if (!result.passed()) return result;
    // Left through by the field checks only for a rate of 0 without HSN code.
    if (!v.taxRate.trimmed().isEmpty() && v.hsnCode.trimmed().isEmpty()) result.snack = scope().l10n().hsnTaxRequired();
    return result;
}

Item AddItemController::build(const ItemFormValues& v, const QString& businessId) const
{
    Item item;
    item.id = _editing ? _editing->id : QUuid::createUuid().toString(QUuid::WithoutBraces);
    item.businessId = businessId;
    item.name = v.name.trimmed();
    item.defaultRate = NumberParser::parse(v.sellingRate).value_or(0.0);
    item.currentStock = NumberParser::parse(v.openingStock).value_or(0.0);
    item.minStock = NumberParser::parse(v.minStock).value_or(5.0);
    if (isGstOn()) {
        item.taxRatePercent = v.taxRate.trimmed().isEmpty() ? 5.0 : NumberParser::parse(v.taxRate).value_or(5.0);
        item.hsnCode = noneIfBlank(v.hsnCode);
    } else if (_editing) {
        item.taxRatePercent = _editing->taxRatePercent;
        item.hsnCode = _editing->hsnCode;
    } else {
        item.taxRatePercent = 0;
        item.hsnCode = std::nullopt;
    }
    item.unit = v.unit;
    // Only the lowest name is stored: the path "Grocery > Oil" stores "Oil", and no category
    // stores "Uncategorized".
    item.category = lastName(_pathText);
    item.categoryId = _selectedId;
    item.barcode = noneIfBlank(v.barcode);
    item.lastPurchaseRate = _editing ? _editing->lastPurchaseRate : 0.0;
    return item;
}

bool AddItemController::save(const ItemFormValues& values)
{
    // Stored before returning so the form can show the messages through lastCheck().
    _lastCheck = check(values);
    if (!_lastCheck.passed()) return false;
    _setLoading(true);
    Item written;
    const bool ok = run(
        "Save item",
        [&] {
            DatabaseHelper& db = scope().db();
            // The business id is read inside run, so a failure to read it is reported like a write
            // failure; with no active business the id is empty.
            written = build(values, db.getActiveBusinessId().value_or(QString()));
            db.insertItem(written.toMap());
        },
        QStringLiteral("Error: "));
    // Cleared whether or not the write succeeded, so a failure does not leave the form loading.
    _setLoading(false);
    if (!ok) return false;
    LivePush::start(scope());
    emit saved(written);
    return true;
}
