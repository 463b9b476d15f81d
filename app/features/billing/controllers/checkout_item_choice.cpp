// CheckoutItemChoice: see checkout_item_choice.h.
#include "checkout_item_choice.h"

#include <algorithm>
#include <utility>

#include "checkout_snapshot.h"
#include "core/database/database_helper.h"
#include "core/database/store_reader.h"
#include "core/screen_controller.h"
#include "core/utils/money.h"
#include "core/utils/money_formatter.h"
#include "core/utils/number_parser.h"
#include "core/widgets/kit_texts.h"
#include "core/widgets/row_list_model.h"
#include "core/widgets/typed_figure.h"
#include "generated/app_localizations_own.h"

namespace {

// Handed to _host.await with each category read in _loadCategory.
const QString kError = QStringLiteral("Error: ");

// The figures parse reads from a cart entry, with the first field it refused.
struct ParsedEntry {
    double quantity, rate, discount;
    // The figure refused, and whether for being finer than it holds (else for being too large to
    // hold to the paisa or the thousandth); none when all hold.
    enum class Field { none, quantity, rate, discount } refused = Field::none;
    // Matters only when refused is not none: true gives the figureTooFine message, false gives
    // figureTooLarge.
    bool tooFine = false;
};

// Blank texts count as quantity 1, the item's selling rate and no discount (so do texts that are
// not numbers, which addToCart refuses). The quantity is taken to the thousandth and the rate and
// the discount to the paisa as typed, or refused; a percentage discount (to the hundredth of a
// percent) becomes that percentage of the rate, rounded once to the paisa. The item's own rate is
// taken as it will be charged, to the paisa.
ParsedEntry parse(const Item& item, const CheckoutItemChoice::CartEntry& entry)
{
    using Field = ParsedEntry::Field;
    const double quantity = NumberParser::parse(entry.quantityText).value_or(1);
    const double rate = NumberParser::parse(entry.rateText).value_or(Money::of(item.defaultRate).rupees());
    const double value = NumberParser::parse(entry.discountText).value_or(0);
    // A text whose decimals cannot be counted counts as having none, so a blank or unreadable text
    // is never refused as too fine.
    const auto fine = [](const QString& text, int decimals) { return NumberParser::decimalsOf(text).value_or(0) > decimals; };
    // The decimals are checked on the typed texts before any range check, in the order quantity,
    // rate, discount. So a figure that is both too fine and too large reports as too fine.
    if (fine(entry.quantityText, TypedFigure::kQuantityDecimals)) return {quantity, rate, value, Field::quantity, true};
    if (fine(entry.rateText, TypedFigure::kMoneyDecimals)) return {quantity, rate, value, Field::rate, true};
    if (fine(entry.discountText, TypedFigure::kMoneyDecimals)) return {quantity, rate, value, Field::discount, true};
    // A none from fromDouble or fromRupees means the figure cannot be held, and is reported as too
    // large.
    const std::optional<Quantity> q = Quantity::fromDouble(quantity);
    const std::optional<Money> r = Money::fromRupees(rate);
    if (!q) return {quantity, rate, value, Field::quantity};
    if (!r) return {quantity, rate, value, Field::rate};
    // The discount is first read as rupees. For a percentage, the same typed value is read again
    // as a percent and becomes that share of the held rate: 10 on a rate of 250 gives 25.00.
    std::optional<Money> d = Money::fromRupees(value);
    if (d && entry.discountType == DiscountType::percentage) {
        const std::optional<Percent> percent = Percent::fromPercent(value);
        // A value that fails as a percent leaves d empty, so the discount field is refused.
        d = percent ? std::optional<Money>(r->percent(*percent)) : std::nullopt;
    }
    if (!d) return {quantity, rate, value, Field::discount};
    // The line's amount itself must hold: 99,999 units at 9,99,99,99,99,999 do not.
    const Field amount = Money::lineAmount(*q, *r - *d).withinLimit() ? Field::none : Field::quantity;
    // The held figures go back, not the raw parsed ones, so callers get the rate and discount to
    // the paisa and the quantity to the thousandth.
    return {q->toDouble(), r->rupees(), d->rupees(), amount};
}

} // namespace

// _cart is a reference to the list the caller passes. Every add, remove and quantity change here
// edits that list in place, so it must outlive this object.
CheckoutItemChoice::CheckoutItemChoice(ScreenController& host, TransactionType type, QList<CartItem>& cart)
    : _host(host), _type(type), _cart(cart)
{
}

CheckoutItemChoice::~CheckoutItemChoice()
{
    // Leaving the checkout would otherwise free ten thousand items and their rows in the turn
    // that closes it.
    releaseRows(std::move(_items));
    releaseRows(std::move(_itemRows));
    releaseRows(std::move(_lowerNames));
    releaseRows(std::move(_allCategories));
    releaseRows(std::move(_categories));
    releaseRows(std::move(_categoryRows));
    releaseRows(std::move(_browseItems));
    releaseRows(std::move(_browseItemRows));
}

// Every list is swapped for the snapshot's before the search runs again.
void CheckoutItemChoice::applyLoaded(const CheckoutSnapshot& s)
{
    ++_listsVersion;
    // The lowered names come made by the reader; the old lists are let go off the UI thread.
    releaseRows(std::exchange(_items, s.items));
    releaseRows(std::exchange(_itemRows, s.itemRows));
    releaseRows(std::exchange(_lowerNames, s.itemLowerNames));
    releaseRows(std::exchange(_allCategories, s.allCategories));
    releaseRows(std::exchange(_categories, s.categories));
    releaseRows(std::exchange(_categoryRows, s.categoryRows));
    releaseRows(std::exchange(_browseItems, s.browseItems));
    releaseRows(std::exchange(_browseItemRows, s.browseItemRows));
    // _searchHits holds positions into _items, so it must be rebuilt after the swap or it would
    // index the old lists.
    _filterItems();
}

// --- Finding items --------------------------------------------------------------------------------

void CheckoutItemChoice::_filterItems()
{
    // Names come lowered, and the search text is lowered here, so matching ignores case.
    const QString wanted = _searchText.toLower();
    _searchHits.clear();
    // A position found in _lowerNames is used on _items and _itemRows as well, so the three lists
    // are taken to share one order.
    for (int i = 0; i < _lowerNames.size(); ++i)
        if (_lowerNames.at(i).contains(wanted)) _searchHits.append(i);
}

// Copies the hit items in hit order, which is the order of the loaded list.
QList<Item> CheckoutItemChoice::searchResults() const
{
    QList<Item> found;
    found.reserve(_searchHits.size());
    for (int i : _searchHits)
        found.append(_items.at(i));
    return found;
}

QList<QVariantMap> CheckoutItemChoice::searchResultRows() const
{
    QList<QVariantMap> rows;
    rows.reserve(_searchHits.size());
    for (int i : _searchHits)
        rows.append(_itemRows.at(i));
    return rows;
}

void CheckoutItemChoice::setSearchText(const QString& text)
{
    // An unchanged text returns without filtering again or notifying.
    if (text == _searchText) return;
    _searchText = text;
    _filterItems();
    emit _host.changed();
}

// Searches for the item's full name and always notifies. Any item whose name contains that name is
// listed too: "Rice" also shows "Brown Rice".
void CheckoutItemChoice::showItem(const Item& item)
{
    _searchText = item.name;
    _filterItems();
    emit _host.changed();
}

void CheckoutItemChoice::setBrowseMode(bool browse)
{
    if (browse == _browseMode) return;
    _browseMode = browse;
    emit _host.changed();
}

void CheckoutItemChoice::openCategory(const Category& category)
{
    // The name is set before the read, so the view can show the opened category while its contents
    // load.
    _categoryId = category.id;
    _categoryName = category.name;
    _loadCategory();
}

void CheckoutItemChoice::backCategory()
{
    // At the top level there is nowhere to go back to.
    if (!_categoryId) return;
    const auto current = std::find_if(
        _allCategories.cbegin(), _allCategories.cend(), [&](const Category& c) { return c.id == *_categoryId; });
    // If the current category, or its parent, is not among the loaded categories, the level stays
    // as it is.
    if (current == _allCategories.cend()) return;
    QString parentName;
    if (current->parentId) {
        const auto parent = std::find_if(_allCategories.cbegin(), _allCategories.cend(),
            [&](const Category& c) { return c.id == *current->parentId; });
        if (parent == _allCategories.cend()) return;
        parentName = parent->name;
    }
    // A top-level category has no parentId, so going back from it reaches the top level with an
    // empty name.
    _categoryId = current->parentId;
    _categoryName = parentName;
    _loadCategory();
}

void CheckoutItemChoice::_loadCategory()
{
    struct Level {
        QList<Category> categories;
        QList<QVariantMap> categoryRows;
        QList<Item> items;
        QList<QVariantMap> itemRows;
    };
    // Each load takes a new serial. A read that finishes after a later load began is dropped. For
    // example, open A (serial 5) then B (6): if A's read lands last, 5 ≠ 6 and it is ignored.
    const quint64 serial = ++_categorySerial;
    const std::optional<QString> id = _categoryId;
    emit _host.changed();
    // The reader lambda captures the id by value and not this, so it reads the category that was
    // asked for even if _categoryId changes meanwhile.
    const QFuture<Level> read = _host.scope().storeReader().read<Level>([id](DatabaseHelper& r) {
        Level level;
        level.categories = CheckoutSnapshot::records<Category>(r.queryCategoriesByParent(id));
        level.categoryRows = CheckoutSnapshot::rowsOf(level.categories);
        // Items are made from the same rows they are listed by, so _browseItems and
        // _browseItemRows share one order.
        level.itemRows = r.queryItemsByCategory(id);
        level.items = CheckoutSnapshot::records<Item>(level.itemRows);
        return level;
    });
    _host.await(
        "Load category", read,
        [this, serial](const Level& level) {
            if (serial != _categorySerial) return;
            releaseRows(std::exchange(_categories, level.categories));
            releaseRows(std::exchange(_categoryRows, level.categoryRows));
            releaseRows(std::exchange(_browseItems, level.items));
            releaseRows(std::exchange(_browseItemRows, level.itemRows));
            ++_listsVersion;
            emit _host.changed();
        },
        kError);
}

// --- Cart -----------------------------------------------------------------------------------------

CheckoutItemChoice::CartEntry CheckoutItemChoice::startCartEntry(const Item& item) const
{
    CartEntry entry;
    // When the item has billed prices, the first billed rate and discount fill the entry instead
    // of the item's own rate. The quantity is left blank, which parse reads as 1.
    if (const auto billed = _billedPrices.constFind(item.id); billed != _billedPrices.cend() && !billed->isEmpty()) {
        entry.rateText = MoneyFormatter::shortest(Money::of(billed->first().rate).rupees());
        // A zero discount leaves the text blank, which parse reads as no discount.
        if (billed->first().discount > 0)
            entry.discountText = MoneyFormatter::shortest(Money::of(billed->first().discount).rupees());
        return entry;
    }
    // As it will be charged: a rate an older version kept finer than a paisa is offered to the paisa.
    entry.rateText = MoneyFormatter::shortest(
        Money::of(_type == TransactionType::purchase ? item.lastPurchaseRate : item.defaultRate).rupees());
    return entry;
}

std::optional<double> CheckoutItemChoice::lastPurchaseRateNote(const Item& item) const
{
    // Only a purchase whose item has a positive last purchase rate gets a note.
    if (_type == TransactionType::purchase && item.lastPurchaseRate > 0) return item.lastPurchaseRate;
    return std::nullopt;
}

QString CheckoutItemChoice::cartEntryProblem(const Item& item, const CartEntry& entry) const
{
    const ParsedEntry e = parse(item, entry);
    if (e.refused != ParsedEntry::Field::none) {
        const AppLocalizations texts = _host.scope().l10n();
        // Chooses the label of the refused field. The discount label carries % or ₹ according to
        // the entry's discount type.
        const QString field = e.refused == ParsedEntry::Field::rate ? texts.rateWithSymbol()
            : e.refused == ParsedEntry::Field::discount
            ? texts.itemDiscountWithSymbol(entry.discountType == DiscountType::percentage ? QStringLiteral("%") : QStringLiteral("₹"))
            : texts.quantityWithUnit(item.unit);
        if (!e.tooFine) return AppLocalizationsOwn(texts).figureTooLarge(field);
        return AppLocalizationsOwn(texts).figureTooFine(
            field, e.refused == ParsedEntry::Field::quantity ? TypedFigure::kQuantityDecimals : TypedFigure::kMoneyDecimals);
    }
    // Written as a negation so that zero, negatives and NaN all fail.
    if (!(e.quantity > 0)) return QStringLiteral("Quantity must be more than 0");
    if (e.rate < 0) return QStringLiteral("Rate cannot be negative");
    // A discount equal to the rate is allowed and leaves the line at zero.
    if (e.discount < 0 || e.discount > e.rate) return QStringLiteral("Discount must be between 0 and the rate");
    // The billed-price check runs last, only on figures that already pass the checks above.
    return _billedPriceProblem(item, e.rate, e.discount);
}

QString CheckoutItemChoice::_billedPriceProblem(const Item& item, double rate, double discount) const
{
    const auto billed = _billedPrices.constFind(item.id);
    if (billed == _billedPrices.cend() || billed->isEmpty()) return {};
    // Compared in paise, so figures that round to the same paisa count as equal.
    const qint64 ratePaise = Money::of(rate).paise(), discountPaise = Money::of(discount).paise();
    for (const BilledPrice& price : *billed)
        if (Money::of(price.rate).paise() == ratePaise && Money::of(price.discount).paise() == discountPaise) return {};
    // The message quotes only the first billed price, even when several would be accepted.
    return AppLocalizationsOwn(_host.scope().l10n())
        .returnAtBilledRate(item.name, Money::of(billed->first().rate).text(), Money::of(billed->first().discount).text());
}

QString CheckoutItemChoice::addToCart(const Item& item, const CartEntry& entry)
{
    // A figure the number rules cannot read is refused, never taken for its default.
    for (const QString& text : {entry.quantityText, entry.rateText, entry.discountText})
        if (!NumberParser::readsAsNumberOrBlank(text))
            return KitTexts::text(KitTexts::Word::InvalidNumber, _host.scope().l10n().languageCode());
    const QString problem = cartEntryProblem(item, entry);
    if (!problem.isEmpty()) return problem;
    // Parsed again after the checks pass; the held figures are what the line stores.
    const ParsedEntry e = parse(item, entry);
    _addLine(item, e.quantity, e.rate, e.discount);
    return {};
}

void CheckoutItemChoice::_addLine(const Item& item, double quantity, double rate, double discount)
{
    // A line added now bears the item's GST rate today: it joins only a line that bears the same
    // (a line an edit keeps from before a rate change stays apart at the rate it was billed at).
    const auto same = std::find_if(_cart.begin(), _cart.end(), [&](const CartItem& line) {
        // Rate and discount are compared exactly. They arrive rounded to the paisa by parse, so
        // the same typed figures merge: adding 2 and then 3 at one rate gives one line of 5.
        return line.item.id == item.id && line.rate == rate && line.discount == discount
            && line.taxRatePercent() == item.taxRatePercent;
    });
    if (same != _cart.end())
        same->quantity += quantity;
    else
        _cart.append(CartItem{item, quantity, rate, discount, std::nullopt});
    // Adding a line clears the search, which shows the whole list again.
    _searchText.clear();
    _filterItems();
    emit _host.changed();
}

void CheckoutItemChoice::removeLine(int index)
{
    // An index outside the cart is ignored.
    if (index < 0 || index >= _cart.size()) return;
    _cart.removeAt(index);
    emit _host.changed();
}

void CheckoutItemChoice::decrementLine(int index)
{
    if (index < 0 || index >= _cart.size()) return;
    // A line at 1 or less, such as 0.5, is removed rather than taken to zero or below.
    if (_cart[index].quantity > 1)
        _cart[index].quantity -= 1;
    else
        _cart.removeAt(index);
    emit _host.changed();
}

void CheckoutItemChoice::incrementLine(int index)
{
    if (index < 0 || index >= _cart.size()) return;
    _cart[index].quantity += 1;
    emit _host.changed();
}

bool CheckoutItemChoice::setLineQuantity(int index, const QString& text)
{
    if (index < 0 || index >= _cart.size()) return false;
    // The text is read to the quantity's decimals and must then be held exactly. If not, or if it
    // is not above zero, false is returned and the line is left unchanged.
    const std::optional<double> typed = NumberParser::parseTo(text, TypedFigure::kQuantityDecimals);
    const std::optional<Quantity> quantity = typed ? Quantity::exactly(*typed) : std::nullopt;
    if (!quantity || quantity->thousandths() <= 0) return false;
    _cart[index].quantity = quantity->toDouble();
    emit _host.changed();
    return true;
}
