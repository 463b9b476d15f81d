// Look-ups over the GST state table.
#include "core/utils/gst_state_codes.h"

QStringList gstStateNames()
{
    QStringList names;
    for (const GstStateCode& s : gstStateCodes) names << QString::fromUtf8(s.name);
    return names;
}

std::optional<QString> gstStateCodeOf(const QString& stateName)
{
    for (const GstStateCode& s : gstStateCodes)
        if (stateName == QLatin1String(s.name)) return QString::fromLatin1(s.code);
    return std::nullopt;
}
