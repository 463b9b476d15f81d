// The rules of the AI caption tab: the target platform ("Instagram" at first), the selected item
// (a row of the store's item list), the occasion as typed, the caption the companion server wrote
// (editable), and the request in between.
//
// generate() checks that an item is chosen and an occasion typed, then asks the companion server
// for a caption for the active business; a caption that comes back replaces the text, a reply
// without one changes nothing. A failure is told by its kind as the network layer reported it:
// a time-out, an unreachable server, the server's own error (one of which says the AI service
// has no key), or anything else (its own text). The tab shows it with "Retry", which may start a
// second request while one runs; the tab stays busy until every request it started has ended.
#pragma once

#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <chrono>
#include <memory>
#include <optional>

#include "core/screen_controller.h"
#include "services/marketing_service.h"

class CompanionClient;

class AIPromoController : public ScreenController {
    Q_OBJECT
public:
    static constexpr const char* kIncomplete = "Please select an item and enter an occasion";

    explicit AIPromoController(AppScope& scope, std::chrono::milliseconds timeLimit = std::chrono::seconds(90),
                               QObject* parent = nullptr);
    ~AIPromoController() override;

    // "Instagram", "WhatsApp", "Facebook", "LinkedIn".
    static const QStringList& platforms();
    const QString& platform() const { return _platform; }
    void setPlatform(const QString& platform);

    // The items of the active business for the picker, by name, read off the UI thread.
    QFuture<QList<QVariantMap>> readItems();
    const std::optional<QVariantMap>& selectedItem() const { return _item; }
    void selectItem(const QVariantMap& row);
    // "Select Product" / the item's name; "Which item is this for?" / "Rate: ₹" and its rate.
    QString itemTitle() const;
    QString itemSubtitle() const;
    // A rate in its text form ("250.0").
    static QString rateText(const QVariant& rate);

    const QString& occasion() const { return _occasion; }
    void setOccasion(const QString& text) { _occasion = text; }
    const QString& caption() const { return _caption; }
    // The caption as the user edited it.
    void setCaption(const QString& text);

    void generate();
    // Hands the caption to the share sheet as text; nothing when it is empty.
    void shareCaption();

    // The message shown (after "Error: ") for a failure of that kind and text.
    static QString messageFor(MarketingService::FailureKind kind, const QString& errorText);

signals:
    void incomplete(const QString& message);   // nothing was asked: shown for 4 s
    void generationFailed(const QString& text); // "Error: " and the message, shown with "Retry"
    void captionChanged(const QString& caption);

private:
    void _started();
    void _ended();

    std::unique_ptr<CompanionClient> _client;
    std::unique_ptr<MarketingService> _service;
    QString _platform;
    std::optional<QVariantMap> _item;
    QString _occasion;
    QString _caption;
    int _running = 0;
};
