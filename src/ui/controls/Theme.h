#pragma once
// The panels' colours for the appearance the user sees. Widgets take them through themeWith, the
// twin of retranslateWith: a change of appearance recolours every window of the application at once,
// and no parent hands the scheme down to its children.

#include "ColorScheme.h"
#include "SchemeColor.h"

#include <QColor>
#include <QMetaObject>
#include <QObject>
#include <QPalette>
#include <QPointer>

#include <functional>

class AppSettings;

class Theme : public QObject
{
    Q_OBJECT
    Q_PROPERTY(ColorScheme scheme READ scheme NOTIFY schemeChanged)
public:
    // The application's one theme: light until it follows the settings or is given a scheme.
    static Theme& current();

    ColorScheme scheme() const { return m_scheme; }
    bool isDark() const { return m_scheme == ColorScheme::dark; }
    // Announces `scheme` only when it really changed: the same scheme again repaints nothing, so a
    // repeated appearance notice cannot start a round of repaints.
    void setScheme(ColorScheme scheme);
    // Takes the scheme `settings` resolve (the chosen appearance, else the system's) now and after
    // every change of either, until the settings are gone (then light again). Following other
    // settings lets go of the first; following the same ones again changes nothing.
    void follow(AppSettings& settings);

    // The colour of `color` in this scheme.
    QColor pick(const SchemeColor& color) const { return color.in(m_scheme); }
    // The colours the panels share (PanelColors), in this scheme.
    QColor barBackground() const;
    QColor primaryText() const;
    QColor primaryText(double factor) const;
    QColor secondaryText() const;
    QColor cardFill() const;
    QPalette palette() const;

Q_SIGNALS:
    void schemeChanged(ColorScheme scheme);

private:
    void takeFromSettings();

    ColorScheme m_scheme = ColorScheme::light;
    QPointer<AppSettings> m_settings;
    QList<QMetaObject::Connection> m_watches;
};

// Runs `apply` with the theme now and after every change of scheme, for as long as `owner` lives.
void themeWith(QObject* owner, std::function<void(const Theme&)> apply);
