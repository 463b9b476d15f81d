// The stock-ageing figures of the reports hub's ageing dialog: the items of the business in three
// buckets by the days since their latest bill (active under 30, slow 30 to 89, dormant 90 or
// more or never on a bill), each with its count and its share of all items.
// (1) With no items the shares are 0, never a division by zero: "0 items (0.0%)".
#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <array>

#include "report_controller.h"

class AgingController : public ReportController {
    Q_OBJECT
public:
    enum class Bucket { Active, Slow, Dormant };
    static const QList<Bucket>& buckets();
    static QString key(Bucket bucket); // "active", "slow", "dormant"

    explicit AgingController(AppScope& scope, QObject* parent = nullptr) : ReportController(scope, true, parent) {}

    void load();

    const QList<QVariantMap>& items(Bucket bucket) const;
    int count(Bucket bucket) const { return int(items(bucket).size()); }
    int total() const;
    double fraction(Bucket bucket) const;
    // count + " items (" + percentage with one decimal + "%)": "1 items (33.3%)".
    QString rowText(Bucket bucket) const;

    // What a row of the details list shows: the name ("Unknown Item" without one), the stock
    // ("Stock: 12.0 pcs" through the catalogue's stockWithUnit) and the days dormant ("45" or
    // "Never").
    static QString itemName(const QVariantMap& item);
    static QString stockNumber(const QVariantMap& item);
    static QString unit(const QVariantMap& item);
    static QString daysDormant(const QVariantMap& item);

private:
    std::array<QList<QVariantMap>, 3> _buckets;
};
