// CheckoutItemChoice: how the checkout's items are chosen and the cart kept. It holds the items
// and categories the last load read, the search over item names (any case), the category browser
// (one level read at a time on the store reader; the answer of an older step never replaces a
// newer one) and the lines of the form's cart: an entry is checked, then merged with a line of
// the same item, rate and discount or added as a new line. Part of CheckoutController, which
// owns it and the form; it tells the views through the controller's signals.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

#include "cart_item.h"
#include "models/category.h"
#include "models/discount_type.h"
#include "models/item.h"
#include "models/transaction_type.h"

class ScreenController;
struct CheckoutSnapshot;

class CheckoutItemChoice {
public:
    // The add-to-cart dialog's texts.
    struct CartEntry {
        QString quantityText = QStringLiteral("1");
        QString rateText;
        QString discountText;
        DiscountType discountType = DiscountType::flat;
    };

    CheckoutItemChoice(ScreenController& host, TransactionType type, QList<CartItem>& cart);
    ~CheckoutItemChoice();

    // A return against a bill: the rates and discounts per unit each item was billed at (one a
    // line of the bill), which an entry of that item starts from instead of today's rate. A
    // return takes an item back only at a rate and discount it was billed at: another is refused
    // (returnAtBilledRate), and the add-to-cart dialog offers none to change. Empty otherwise.
    struct BilledPrice {
        double rate = 0;
        double discount = 0;
    };
    void setBilledPrices(QHash<QString, QList<BilledPrice>> prices) { _billedPrices = std::move(prices); }
    bool keepsBilledPrices() const { return !_billedPrices.isEmpty(); }

    // The items and categories of a load; the search is applied to the new items.
    void applyLoaded(const CheckoutSnapshot& snapshot);
    // Counts the changes of the lists (a load, which also brings the parties; a category move).
    quint64 listsVersion() const { return _listsVersion; }
    const QList<Item>& items() const { return _items; }

    const QString& searchText() const { return _searchText; }
    void setSearchText(const QString& text);
    QList<Item> searchResults() const;
    QList<QVariantMap> searchResultRows() const;
    // A quick-added item: the search shows it (the caller reads the lists again).
    void showItem(const Item& item);

    bool isBrowseMode() const { return _browseMode; }
    void setBrowseMode(bool browse);
    const std::optional<QString>& currentCategoryId() const { return _categoryId; }
    const QString& currentCategoryName() const { return _categoryName; }
    const QList<Category>& categories() const { return _categories; }
    const QList<QVariantMap>& categoryRows() const { return _categoryRows; } // made with them, on the reader
    const QList<Item>& browseItems() const { return _browseItems; }
    const QList<QVariantMap>& browseItemRows() const { return _browseItemRows; }
    void openCategory(const Category& category);
    void backCategory();

    CartEntry startCartEntry(const Item& item) const;
    std::optional<double> lastPurchaseRateNote(const Item& item) const;
    QString cartEntryProblem(const Item& item, const CartEntry& entry) const;
    QString addToCart(const Item& item, const CartEntry& entry);
    void removeLine(int index);
    void decrementLine(int index);
    void incrementLine(int index);
    bool setLineQuantity(int index, const QString& text);

private:
    void _filterItems();
    void _loadCategory();
    void _addLine(const Item& item, double quantity, double rate, double discount);
    // Why a return against a bill cannot take the item back at this rate and discount; empty when
    // the bill sold it so (or did not sell it at all, which the return's own check says).
    QString _billedPriceProblem(const Item& item, double rate, double discount) const;

    ScreenController& _host;
    const TransactionType _type;
    QList<CartItem>& _cart;

    quint64 _listsVersion = 0;
    quint64 _categorySerial = 0;
    QList<Item> _items;
    QList<QVariantMap> _itemRows; // the store's rows of _items
    QStringList _lowerNames; // _items' names in lower case, for the search (made by the reader)
    QList<Category> _allCategories;

    QString _searchText;
    QList<int> _searchHits; // indexes into _items
    bool _browseMode = false;
    std::optional<QString> _categoryId;
    QString _categoryName;
    QList<Category> _categories;
    QList<QVariantMap> _categoryRows;
    QList<Item> _browseItems;
    QList<QVariantMap> _browseItemRows;
    QHash<QString, QList<BilledPrice>> _billedPrices;
};
