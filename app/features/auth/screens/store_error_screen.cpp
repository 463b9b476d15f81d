/*
 * Builds the screen shown when the local store cannot be opened. It has a bold centred title, the
 * reason text as given and one Close button that runs the caller's callback. The title and button
 * texts come from KitTexts in the scope's current language through retranslate(), which the
 * constructor calls once the widgets exist; the reason is set once and never retranslated.
 */
#include "store_error_screen.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/widgets/kit_texts.h"

StoreErrorScreen::StoreErrorScreen(AppScope& scope, const QString& reason, std::function<void()> close, QWidget* parent)
    : Screen(scope, parent)
{
    setObjectName(QStringLiteral("storeErrorScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->setSpacing(16);
    layout->addStretch(1);
    _title = new QLabel(this);
    _title->setObjectName(QStringLiteral("storeErrorTitle"));
    _title->setTextFormat(Qt::PlainText);
    _title->setWordWrap(true);
    _title->setAlignment(Qt::AlignCenter);
    QFont font = _title->font();
    font.setBold(true);
    font.setPixelSize(20);
    _title->setFont(font);
    layout->addWidget(_title);
    // Plain text so any markup in the store's message shows as written, and mouse-selectable so
    // the user can copy it.
    _reason = new QLabel(reason, this);
    _reason->setObjectName(QStringLiteral("storeErrorText"));
    _reason->setTextFormat(Qt::PlainText);
    _reason->setWordWrap(true);
    _reason->setAlignment(Qt::AlignCenter);
    _reason->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(_reason);
    _close = new QPushButton(this);
    _close->setObjectName(QStringLiteral("closeButton"));
    _close->setDefault(true);
    layout->addWidget(_close, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    // The callback is moved into the lambda, and an empty function leaves the button doing
    // nothing.
    connect(_close, &QPushButton::clicked, this, [close = std::move(close)] {
        if (close) close();
    });
    setDefaultFocus(_close);
    retranslate();
}

QString StoreErrorScreen::reason() const
{
    return _reason->text();
}

void StoreErrorScreen::retranslate()
{
    const QString language = l10n().languageCode();
    _title->setText(KitTexts::text(KitTexts::Word::StoreErrorTitle, language));
    _close->setText(KitTexts::text(KitTexts::Word::Close, language));
}
