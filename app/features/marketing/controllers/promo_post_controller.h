// The rules of the promotional-post tab: the active business's items (read off the UI thread, in
// the store's order by name), the selected item (none at first) and template (the first), the
// caption of each template, and the share of the drawn post as "promo_post.png" with the caption
// for the business active at that moment.
//
// The items are read again when the active business changes; a selected item that the new list
// does not hold is let go, so a post never mixes one business's item with another's name.
#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

#include "core/widgets/row_list_model.h"
#include "image_share.h"
#include "models/business_profile.h"
#include "models/item.h"

struct PromoTemplate {
    QString name;
    QColor color;
    QString tag;

    // "New Arrival", "Deal of the Day" and "Visit Us", by index.
    static const QList<PromoTemplate>& all();
};

class PromoPostController : public ImageShare {
    Q_OBJECT
public:
    static constexpr const char* kFileName = "promo_post.png";

    explicit PromoPostController(AppScope& scope, QObject* parent = nullptr);
    ~PromoPostController() override; // ten thousand items are freed off the UI thread

    void load();
    bool isLoaded() const { return _loaded; }
    const QList<Item>& items() const { return _items; }
    // One row ("id", "name") per item, in the items' order: the product selector's model. Its rows
    // are replaced only when a read lands, with rows made on the store reader.
    RowListModel* itemChoices() { return &_choices; }

    const std::optional<Item>& selectedItem() const { return _selected; }
    // The selected item's row in items() and itemChoices(), -1 without one.
    int selectedRow() const;
    void selectItem(const QString& id);
    int templateIndex() const { return _templateIndex; }
    const PromoTemplate& selectedTemplate() const { return PromoTemplate::all().at(_templateIndex); }
    void selectTemplate(int index);

    std::optional<BusinessProfile> activeBusiness() const;

    // The price as the post and the captions write it: the shortest decimal with ".0" for a whole
    // number (250 as "250.0", 99.5 as "99.5").
    static QString priceText(double price);
    // The caption of the template for the item and the business (none: "our store" and empty
    // address and phone); the empty text without an item.
    static QString caption(const std::optional<Item>& item, int templateIndex, const std::optional<BusinessProfile>& profile);

    // Shares the post that capture draws; false without an item or while a share runs.
    bool sharePost(const std::function<QImage()>& capture);

private:
    QList<Item> _items;
    RowListModel _choices;
    QHash<QString, int> _itemAt; // id -> row, the first item with the id
    bool _loaded = false;
    int _loadTicket = 0;
    std::optional<Item> _selected;
    int _templateIndex = 0;
};
