/*
 * Records each print job with its callback for the test to answer, or throws AppException with
 * failWith before recording anything.
 */
#include "fake_printing.h"

#include "core/utils/app_exception.h"

void FakePrinting::printPdf(const QByteArray& pdf, const QString& jobName, std::function<void(PlatformOutcome)> done)
{
    if (!failWith.isEmpty()) throw AppException(failWith);
    jobs << Job{pdf, jobName, std::move(done)};
}
