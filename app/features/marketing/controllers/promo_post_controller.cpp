// See promo_post_controller.h.
#include "promo_post_controller.h"

#include <algorithm>

#include "core/database/store_reader.h"
#include "core/utils/money_formatter.h"
#include "providers/business_provider.h"

const QList<PromoTemplate>& PromoTemplate::all()
{
    static const QList<PromoTemplate> templates = {
        {QStringLiteral("New Arrival"), QColor(0x3F, 0x51, 0xB5), QStringLiteral("JUST IN!")},
        {QStringLiteral("Deal of the Day"), QColor(0xFF, 0x57, 0x22), QStringLiteral("HOT DEAL")},
        {QStringLiteral("Visit Us"), QColor(0x00, 0x96, 0x88), QStringLiteral("STORE OPEN")},
    };
    return templates;
}

PromoPostController::PromoPostController(AppScope& scope, QObject* parent)
    : ImageShare(scope, QLatin1String(kFileName), QStringLiteral("Error sharing post: "), parent)
{
    if (scope.business) connect(scope.business, &BusinessProvider::changed, this, &PromoPostController::load);
}

void PromoPostController::load()
{
    // Only the newest read is applied: a read asked before a switch of business must not land
    // after the read asked for the new one.
    const int ticket = ++_loadTicket;
    const QFuture<QList<Item>> rows = scope().storeReader().read<QList<Item>>([](DatabaseHelper& store) {
        QList<Item> items;
        for (const QVariantMap& row : store.queryAllItems()) items.append(Item::fromMap(row));
        return items;
    });
    // A failed read leaves the selector waiting, with the failure in the log.
    onResultReady(
        rows, this,
        [this, ticket](const QList<Item>& items) {
            if (ticket != _loadTicket) return;
            _items = items;
            _loaded = true;
            if (_selected) {
                const QString id = _selected->id;
                const auto kept = std::find_if(_items.begin(), _items.end(), [&](const Item& i) { return i.id == id; });
                _selected = kept == _items.end() ? std::nullopt : std::optional<Item>(*kept);
            }
            emit changed();
        },
        "Reading the items for a promotional post");
}

void PromoPostController::selectItem(const QString& id)
{
    for (const Item& item : _items) {
        if (item.id != id) continue;
        _selected = item;
        emit changed();
        return;
    }
}

void PromoPostController::selectTemplate(int index)
{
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
    default:
        return QStringLiteral("Check out ") + name + QStringLiteral(" at ") + shop + QStringLiteral("!");
    }
}

bool PromoPostController::sharePost(const std::function<QImage()>& capture)
{
    if (!_selected) return false;
    const std::optional<Item> item = _selected;
    const int index = _templateIndex;
    return share(capture, [this, item, index] { return caption(item, index, activeBusiness()); });
}
