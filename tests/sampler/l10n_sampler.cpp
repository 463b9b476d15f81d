// Shows every language of the catalogue with the fonts shipped in data/fonts: the language's own
// name as the language dialog lists it, then a few messages read through AppLocalizations::of,
// once in the light and once in the dark theme. With --grab <file.png> it saves the window and
// quits; otherwise it stays open.
#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "generated/app_localizations.h"
#include "providers/app_theme.h"

namespace {

const struct {
    const char* code;
    const char* name;
} kLanguages[] = {
    {"en", "English"},           {"hi", "Hindi (हिन्दी)"},      {"bn", "Bengali (বাংলা)"},
    {"mr", "Marathi (मराठी)"},   {"te", "Telugu (తెలుగు)"},     {"ta", "Tamil (தமிழ்)"},
    {"gu", "Gujarati (ગુજરાતી)"}, {"ur", "Urdu (اردو)"},         {"kn", "Kannada (ಕನ್ನಡ)"},
    {"or", "Odia (ଓଡ଼ିଆ)"},       {"ml", "Malayalam (മലയാളം)"}, {"pa", "Punjabi (ਪੰਜਾਬੀ)"},
};

// Builds one card for one language. Its localizations are installed on the row, and the text label
// is given the row as parent before AppLocalizations::of reads it, so the messages are looked up
// from inside the row that carries this language.
QWidget* languageRow(const char* code, const char* name, const AppTheme& theme)
{
    auto* row = new QFrame;
    theme.decorateCard(row);
    // The codes are plain ASCII, so Latin-1 is enough to build the QLocale passed to the lookup.
    AppLocalizations::install(row, AppLocalizations::lookupAppLocalizations(QLocale(QString::fromLatin1(code))));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(10, 2, 10, 2);

    // Names hold native scripts such as Devanagari and Arabic, so they must be read as UTF-8.
    auto* title = new QLabel(QString::fromUtf8(name));
    title->setFont(AppTheme::headlineFont(title->font()));
    title->setMinimumWidth(150);
    layout->addWidget(title);

    auto* texts = new QLabel(row);
    const auto l = AppLocalizations::of(texts);
    // The label shows three lines: three short messages, then the low-stock alert, then the
    // balance sheet with the rate label and a fixed rupee sample.
    texts->setText(l->newSale() + QStringLiteral(" · ") + l->dashboard() + QStringLiteral(" · ") + l->toPay()
                   + QStringLiteral("\n") + l->lowStockAlert() + QStringLiteral("\n") + l->balanceSheet()
                   + QStringLiteral(" · ") + l->rateWithSymbol() + QStringLiteral(" ₹ 1250.00"));
    texts->setWordWrap(true);
    layout->addWidget(texts, 1);

    auto* button = new QPushButton(l->addEntry(), row);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setMinimumWidth(120);
    layout->addWidget(button);
    return row;
}

QWidget* panel(bool dark)
{
    // AppTheme::forMode(dark) picks the light or dark theme, and its palette and style sheet are
    // set on the panel itself, so the heading and every language row placed in it share that
    // theme.
    const AppTheme theme = AppTheme::forMode(dark);
    auto* p = new QWidget;
    p->setAutoFillBackground(true);
    p->setPalette(theme.palette());
    p->setStyleSheet(theme.styleSheet());
    auto* layout = new QVBoxLayout(p);
    layout->setSpacing(4);
    auto* heading = new QLabel(dark ? QStringLiteral("Dark") : QStringLiteral("Light"));
    heading->setProperty("appBarTitle", true);
    layout->addWidget(heading);
    // Adds one card per entry of kLanguages, in table order, below the heading, so the two panels
    // list the languages in the same order side by side.
    for (const auto& language : kLanguages) layout->addWidget(languageRow(language.code, language.name, theme));
    return p;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The bundled fonts are registered before the application font names AppTheme's families, so
    // those family names can resolve to them.
    const QDir fonts(QStringLiteral(QUILLORA_DATA_DIR "/fonts"));
    for (const QString& file : fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files))
        QFontDatabase::addApplicationFont(fonts.filePath(file));
    QFont font = app.font();
    font.setFamilies(AppTheme::fontFamilies());
    font.setPixelSize(13);
    app.setFont(font);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Catalogue sampler"));
    auto* layout = new QHBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel(false));
    layout->addWidget(panel(true));
    QGuiApplication::setLayoutDirection(Qt::LeftToRight); // the rows carry their own direction
    window.resize(1400, 1000);
    window.move(0, 0);
    window.show();

    const QStringList args = app.arguments();
    // indexOf gives -1 when the flag is absent; grab > 0 also skips index 0, the program path.
    // Example: {"sampler", "--grab", "out.png"} gives grab = 1, and 2 < 3, so out.png is used.
    const int grab = args.indexOf(QStringLiteral("--grab"));
    if (grab > 0 && grab + 1 < args.size()) {
        const QString path = args.at(grab + 1);
        // The 500 ms delay lets the shown window lay out and paint before it is grabbed; quitting
        // then makes app.exec return.
        QTimer::singleShot(500, &window, [&window, path] {
            window.grab().save(path);
            QCoreApplication::quit();
        });
    }
    return app.exec();
}
