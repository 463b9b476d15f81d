// A screen that is not built yet: it says so by name, offers the way back, and keeps the arguments
// it was opened with so tests can check what its caller passed.
#pragma once

#include <QString>
#include <QVariantMap>
#include <QWidget>

class PlaceholderScreen : public QWidget {
    Q_OBJECT
public:
    PlaceholderScreen(const QString& screenName, const QVariantMap& arguments, QWidget* parent = nullptr);

    const QString& screenName() const { return _screenName; }
    const QVariantMap& arguments() const { return _arguments; }

private:
    QString _screenName;
    QVariantMap _arguments;
};
