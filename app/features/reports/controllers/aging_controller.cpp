/*
 * Sorts the store's ageing stats into three lists of item rows, one per bucket, and derives each
 * bucket's count, share of the total and row text from those lists. The per-item helpers each read
 * one field of an item row for the details list. Until load()'s second callback runs, every list
 * is empty, so every count is 0 and every share is 0.
 */
#include "aging_controller.h"

#include "core/utils/money_formatter.h"
#include "report_text.h"

const QList<AgingController::Bucket>& AgingController::buckets()
{
    // The order is the enum's order, Active 0, Slow 1, Dormant 2, and load() and items() use that
    // value as the index into the array of lists.
    static const QList<Bucket> all = {Bucket::Active, Bucket::Slow, Bucket::Dormant};
    return all;
}

QString AgingController::key(Bucket bucket)
{
    switch (bucket) {
    case Bucket::Active:
        return QStringLiteral("active");
    case Bucket::Slow:
        return QStringLiteral("slow");
    case Bucket::Dormant:
        return QStringLiteral("dormant");
    }
    // The three cases return before this line, so only a value outside the enum reaches it; its
    // empty key matches no stats entry.
    return {};
}

void AgingController::load()
{
    using Lists = std::array<QList<QVariantMap>, 3>;
    // The rows are unpacked on the reader's thread: a store of 10k items makes 10k maps.
    read<Lists>(
        "Read the stock ageing",
        [](DatabaseHelper& store) {
            // The stats map holds one list of item rows under each bucket's key; each row is
            // turned into a map here.
            const QVariantMap stats = store.getInventoryAgingStats();
            Lists lists;
            for (Bucket b : buckets())
                for (const QVariant& row : stats.value(key(b)).toList()) lists[int(b)].append(row.toMap());
            return lists;
        },
        [this](Lists lists) { _buckets = std::move(lists); });
}

const QList<QVariantMap>& AgingController::items(Bucket bucket) const
{
    // The index is the bucket's enum value, so Slow reads _buckets[1].
    return _buckets[int(bucket)];
}

int AgingController::total() const
{
    return count(Bucket::Active) + count(Bucket::Slow) + count(Bucket::Dormant);
}

double AgingController::fraction(Bucket bucket) const
{
    const int all = total();
    // For example, 1 slow item out of 3 gives 0.333..., which rowText() writes as "33.3".
    return all < 1 ? 0.0 : double(count(bucket)) / all;
}

QString AgingController::rowText(Bucket bucket) const
{
    return QString::number(count(bucket)) + QStringLiteral(" items (") + MoneyFormatter::format(fraction(bucket) * 100, 1) +
           QStringLiteral("%)");
}

QString AgingController::itemName(const QVariantMap& item)
{
    const QString name = item.value(QStringLiteral("name")).toString();
    // A missing, null and empty name all give the placeholder.
    return name.isEmpty() ? QStringLiteral("Unknown Item") : name;
}

QString AgingController::stockNumber(const QVariantMap& item)
{
    // ReportText::number reads the stored value as a number before it is written as a quantity.
    return MoneyFormatter::quantity(ReportText::number(item.value(QStringLiteral("current_stock"))));
}

QString AgingController::unit(const QVariantMap& item)
{
    return item.value(QStringLiteral("unit")).toString();
}

QString AgingController::daysDormant(const QVariantMap& item)
{
    // This is the stored value as text, with no formatting of its own.
    return item.value(QStringLiteral("days_dormant")).toString();
}
