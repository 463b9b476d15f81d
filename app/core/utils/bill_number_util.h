// Proposals for the number of a new bill: prefix "/" financial-year code "/" sequence for the
// first bill of a kind (QU/2526/1), and the latest bill's number with its trailing digits
// incremented for every bill after it. Stateless; the caller supplies the latest number of the
// bill's kind from the store.
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

class BillNumberUtil {
public:
    // First two characters of the trimmed name, upper case; "QU" for an absent or blank name.
    // A character outside the Basic Multilingual Plane counts as one character.
    static QString getFirmPrefix(const std::optional<QString>& businessName);

    // Four digits: the last two of the year the Indian financial year (1 April to 31 March)
    // starts in, then the last two of the next year. 1 April 2025 and 31 March 2026 give "2526".
    static QString getAccountingYear(const QDateTime& date);

    // prefix/year/1 when there is no latest number. Otherwise the latest number with its
    // trailing run of ASCII digits plus one, at the run's width or one digit wider on overflow,
    // whatever the run's length; a latest number without trailing digits gets "/1" appended.
    // The sequence therefore continues across financial years.
    static QString generateNextBillNumber(const std::optional<QString>& latestBillNumber,
                                          const QString& prefix, const QString& year);
};
