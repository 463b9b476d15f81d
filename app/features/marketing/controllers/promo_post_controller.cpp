// See promo_post_controller.h.
#include "promo_post_controller.h"

#include <utility>

#include "core/database/store_reader.h"
#include "core/utils/money_formatter.h"
#include "providers/business_provider.h"

// The order fixes the index used by selectTemplate and by the switch in caption: 0 is New Arrival,
// 1 is Deal of the Day, 2 is Visit Us.
const QList<PromoTemplate>& PromoTemplate::all()
{
    static const QList<PromoTemplate> templates = {
        {QStringLiteral("New Arrival"), QColor(0x3F, 0x51, 0xB5), QStringLiteral("JUST IN!")},
        {QStringLiteral("Deal of the Day"), QColor(0xFF, 0x57, 0x22), QStringLiteral("HOT DEAL")},
        {QStringLiteral("Visit Us"), QColor(0x00, 0x96, 0x88), QStringLiteral("STORE OPEN")},
    };
    return templates;
}

namespace {

// The items with what the tab looks them up by, made with the read on the store reader: the tab's
// selector then takes its rows, and finds the chosen item, without a walk over every item.
struct ItemsRead {
    QList<Item> items;
    QList<QVariantMap> choices;
    QHash<QString, int> itemAt;
};

} // namespace

PromoPostController::PromoPostController(AppScope& scope, QObject* parent)
    : ImageShare(scope, QLatin1String(kFileName), QStringLiteral("Error sharing post: "), parent)
{
    // Each change reported by the business provider reloads the items.
    if (scope.business) connect(scope.business, &BusinessProvider::changed, this, &PromoPostController::load);
}

PromoPostController::~PromoPostController()
{
    // The held rows go to releaseRows rather than being dropped with the object.
    releaseRows(std::move(_items));
}

void PromoPostController::load()
{
    // Only the newest read is applied: a read asked before a switch of business must not land
    // after the read asked for the new one.
    const int ticket = ++_loadTicket;
    const QFuture<ItemsRead> rows = scope().storeReader().read<ItemsRead>([](DatabaseHelper& store) {
        ItemsRead read;
        const QList<QVariantMap> rows = store.queryAllItems();
        read.items.reserve(rows.size());
        read.choices.reserve(rows.size());
        read.itemAt.reserve(rows.size());
        for (const QVariantMap& row : rows) {
            const Item item = Item::fromMap(row);
            // A repeated id keeps its first position in itemAt. Items and choices still append
            // every row, so their positions stay aligned with each other.
            if (!read.itemAt.contains(item.id)) read.itemAt.insert(item.id, int(read.items.size()));
            read.choices.append({{QStringLiteral("id"), item.id}, {QStringLiteral("name"), item.name}});
            read.items.append(item);
        }
        return read;
    });
    // A failed read leaves the selector waiting, with the failure in the log.
    onResultReady(
        rows, this,
        [this, ticket](const ItemsRead& read) {
            if (ticket != _loadTicket) return;
            // std::exchange installs the new list and hands the old one to releaseRows in one
            // step.
            releaseRows(std::exchange(_items, read.items));
            _itemAt = read.itemAt;
            _choices.setRows(read.choices);
            _loaded = true;
            if (_selected) {
                // The chosen item as stored now (chosen before the read or while it ran).
                const auto kept = _itemAt.constFind(_selected->id);
                // If the item is no longer in the new read, the selection is cleared. Otherwise it
                // is replaced with the freshly stored copy, so its name and price follow the
                // store.
                _selected = kept == _itemAt.constEnd() ? std::nullopt : std::optional<Item>(_items.at(*kept));
            }
            emit changed();
        },
        "Reading the items for a promotional post");
}

void PromoPostController::selectItem(const QString& id)
{
    const auto at = _itemAt.constFind(id);
    // Unknown ids are ignored, with no changed signal.
    if (at == _itemAt.constEnd()) return;
    _selected = _items.at(*at);
    emit changed();
}

int PromoPostController::selectedRow() const
{
    // For a repeated id this is the first row holding it. The value -1 means nothing is selected
    // or the id is no longer in the lookup.
    return _selected ? _itemAt.value(_selected->id, -1) : -1;
}

void PromoPostController::selectTemplate(int index)
{
    // Indexes that are out of range or unchanged are ignored, so changed fires only on a real
    // switch.
    if (index < 0 || index >= PromoTemplate::all().size() || index == _templateIndex) return;
    _templateIndex = index;
    emit changed();
}

std::optional<BusinessProfile> PromoPostController::activeBusiness() const
{
    return scope().business ? scope().business->activeBusiness() : std::nullopt;
}

QString PromoPostController::priceText(double price)
{
    return MoneyFormatter::format(price);
}

QString PromoPostController::caption(const std::optional<Item>& item, int templateIndex, const std::optional<BusinessProfile>& profile)
{
    if (!item) return QString();
    const QString name = item->name;
    const QString price = priceText(item->defaultRate);
    // Without a profile the shop reads "our store", and the address and phone are empty, leaving
    // those labels with nothing after them.
    const QString shop = profile ? profile->name : QStringLiteral("our store");
    const QString address = profile ? profile->address : QString();
    const QString phone = profile ? profile->phone : QString();
    switch (templateIndex) {
    case 0:
        return QStringLiteral("🔥 JUST ARRIVED: ") + name + QStringLiteral("!\n\nGet it today at ") + shop
            + QStringLiteral(" for just ₹") + price + QStringLiteral(". Best quality guaranteed!\n\n📍 Visit: ") + address
            + QStringLiteral("\n📞 Call to order: ") + phone + QStringLiteral("\n\n#NewArrival #LocalBusiness #Quality #Trending");
    case 1:
        return QStringLiteral("🎯 DEAL OF THE DAY!\n\nGrab your ") + name + QStringLiteral(" now! Only ₹") + price
            + QStringLiteral(" for a limited time at ") + shop + QStringLiteral(".\n\n📍 We are at: ") + address
            + QStringLiteral("\n📞 Contact us: ") + phone + QStringLiteral("\n\n#HotDeal #Savings #ShopLocal #LimitedOffer");
    case 2:
        return QStringLiteral("✨ Quality you can trust.\n\nVisit ") + shop + QStringLiteral(" today! We have ") + name
            + QStringLiteral(" and much more starting from ₹") + price + QStringLiteral(".\n\n📍 Address: ") + address
            + QStringLiteral("\n📞 Phone: ") + phone + QStringLiteral("\n\n#VisitUs #StoreOpen #BestPrices #LocalFavor");
    // Any index outside 0–2 gets the short fallback text.
    default:
        return QStringLiteral("Check out ") + name + QStringLiteral(" at ") + shop + QStringLiteral("!");
    }
}

bool PromoPostController::sharePost(const std::function<QImage()>& capture)
{
    // With nothing selected, no share starts and false is returned, the same answer as when a
    // share is already running.
    if (!_selected) return false;
    // The item and template are copied now, so a later change of selection does not alter the
    // text. The business, by contrast, is read only when share asks for the text after the file is
    // written.
    const std::optional<Item> item = _selected;
    const int index = _templateIndex;
    return share(capture, [this, item, index] { return caption(item, index, activeBusiness()); });
}
