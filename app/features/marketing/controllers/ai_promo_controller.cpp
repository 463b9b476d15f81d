// See ai_promo_controller.h.
#include "ai_promo_controller.h"

#include "core/database/store_reader.h"
#include "core/utils/money_formatter.h"
#include "platform/platform_services.h"
#include "providers/business_provider.h"
#include "services/companion_client.h"
#include "services/report_hand_over.h"

namespace {

// What a request ended with, as the tab reads it.
struct CaptionOutcome {
    // On success, failure stays empty and caption carries the reply's caption, which may itself be
    // absent. Either failure path leaves caption empty and fills failure and errorText.
    std::optional<QString> caption;
    std::optional<MarketingService::FailureKind> failure;
    QString errorText; // "Exception: " and the failure's message
};

} // namespace

// _platform starts as the first entry of platforms(). The client and service are built only when
// the scope has both settings and a platform; without them _service stays null, and generate()
// reports the server as unavailable.
AIPromoController::AIPromoController(AppScope& scope, std::chrono::milliseconds timeLimit, QObject* parent)
    : ScreenController(scope, parent), _platform(platforms().first())
{
    if (scope.settings && scope.platform) {
        _client = std::make_unique<CompanionClient>(CompanionClient::setupFrom(*scope.settings, *scope.platform));
        _service = std::make_unique<MarketingService>(*_client, timeLimit);
    }
}

AIPromoController::~AIPromoController() = default;

const QStringList& AIPromoController::platforms()
{
    static const QStringList names = {QStringLiteral("Instagram"), QStringLiteral("WhatsApp"), QStringLiteral("Facebook"),
                                      QStringLiteral("LinkedIn")};
    return names;
}

void AIPromoController::setPlatform(const QString& platform)
{
    // Unknown names and the current platform are ignored, so changed fires only on a real switch.
    if (!platforms().contains(platform) || platform == _platform) return;
    _platform = platform;
    emit changed();
}

QFuture<QList<QVariantMap>> AIPromoController::readItems()
{
    // The query runs through the store reader and hands back a future instead of blocking the
    // caller.
    return scope().storeReader().read<QList<QVariantMap>>([](DatabaseHelper& store) { return store.queryAllItems(); });
}

void AIPromoController::selectItem(const QVariantMap& row)
{
    _item = row;
    emit changed();
}

QString AIPromoController::rateText(const QVariant& rate)
{
    return MoneyFormatter::format(rate.toDouble());
}

QString AIPromoController::itemTitle() const
{
    return _item ? _item->value(QStringLiteral("name")).toString() : QStringLiteral("Select Product");
}

QString AIPromoController::itemSubtitle() const
{
    return _item ? QStringLiteral("Rate: ₹") + rateText(_item->value(QStringLiteral("default_rate")))
                 : QStringLiteral("Which item is this for?");
}

void AIPromoController::setCaption(const QString& text)
{
    // Equal text returns early, so echoing the editor's own text back raises no captionChanged.
    if (_caption == text) return;
    _caption = text;
    emit captionChanged(_caption);
}

QString AIPromoController::messageFor(MarketingService::FailureKind kind, const QString& errorText)
{
    using Kind = MarketingService::FailureKind;
    switch (kind) {
    case Kind::timedOut:
        return QStringLiteral("AI is taking too long. If using a physical phone, ensure MarketingService.serverIp is set to "
                              "your computer's IP and your server is running.");
    case Kind::unreachable:
        return QStringLiteral("Cannot reach the backend server. 1. Ensure \"npm run dev\" is running. 2. If on a physical "
                              "phone, use your PC's IP (e.g. 192.168.1.x) in MarketingService.");
    case Kind::serverError:
        // The server's own words for an AI service without its key.
        if (errorText.startsWith(QStringLiteral("Exception: Gemini API Key not configured")))
            return QStringLiteral("AI is not configured. You MUST add a valid GEMINI_API_KEY to your backend/.env file.");
        break;
    case Kind::other:
        break;
    }
    // Any other server error, and the other kind, fall through to show the failure's own text
    // unchanged.
    return errorText;
}

void AIPromoController::generate()
{
    // When the item or occasion is missing, nothing is started and the busy count is left
    // untouched.
    if (!_item || _occasion.isEmpty()) {
        emit incomplete(QLatin1String(kIncomplete));
        return;
    }
    // Counted before any early failure. Every path below ends through failWith or the success
    // handler, each calling _ended once, so the count returns to where it was.
    _started();
    // Without a business provider the profile counts as absent.
    const std::optional<BusinessProfile> business = scope().business ? scope().business->activeBusiness() : std::nullopt;
    // The service has logged its own failures; this only shows them.
    auto failWith = [this](const QString& message) {
        emit generationFailed(QStringLiteral("Error: ") + message);
        _ended();
    };
    if (!business) {
        qDebug().noquote() << QStringLiteral("AI Generation failed: Exception: Business profile not found");
        return failWith(QStringLiteral("Exception: Business profile not found"));
    }
    // Reached when the constructor could not build the service.
    if (!_service) return failWith(QStringLiteral("Exception: The companion server is not available here"));

    using Failure = MarketingService::Failure;
    // The chain turns every ending into a CaptionOutcome. The first onFailed catches the service's
    // typed Failure and keeps its kind; the second catches anything else as kind other, with the
    // text of AppError::current().
    QFuture<CaptionOutcome> outcome =
        _service
            ->generateAICaption(_item->value(QStringLiteral("name")).toString(), _platform, _occasion, business->name,
                                _item->value(QStringLiteral("default_rate")).toDouble())
            .then([](const std::optional<QString>& caption) { return CaptionOutcome{caption, std::nullopt, QString()}; })
            .onFailed([](const Failure& e) { return CaptionOutcome{std::nullopt, e.kind(), e.toString()}; })
            .onFailed([] {
                const AppError error = AppError::current();
                return CaptionOutcome{std::nullopt, MarketingService::FailureKind::other, error.toString()};
            });
    onSettled(
        outcome, this,
        [this, failWith](const CaptionOutcome& o) {
            // A failure becomes the message for its kind. A success without a caption leaves the
            // current caption as it is.
            if (o.failure) return failWith(messageFor(*o.failure, o.errorText));
            if (o.caption) setCaption(*o.caption);
            _ended();
        },
        [failWith](const AppError& error) { failWith(error.toString()); });
}

void AIPromoController::shareCaption()
{
    // An empty caption shares nothing.
    if (_caption.isEmpty()) return;
    run("Sharing the AI caption", [this] {
        ReportHandOver::shareText(scope(), _caption, ReportHandOver::reportTo(this, "Sharing the AI caption"));
    });
}

void AIPromoController::_started()
{
    // The post-increment turns busy on only when the first request starts. Two overlapping
    // requests take the count 0→1 (busy on), then 1→2. Their ends take it 2→1, then 1→0, and only
    // that last step clears busy.
    if (_running++ == 0) _setBusy(true);
}

void AIPromoController::_ended()
{
    // The > 0 guard keeps an extra _ended from driving the count below zero.
    if (_running > 0 && --_running == 0) _setBusy(false);
}
