/*
 * Holds the one colour scheme the panels paint in and pushes its changes out to the widgets. A
 * signal from the followed settings reaches takeFromSettings, which hands the resolved scheme to
 * setScheme; that emits schemeChanged, and the connections made by themeWith run their callbacks
 * again. The colour getters look up PanelColors when called, so a caller that stores a colour has
 * to fetch it again after a change.
 */
#include "Theme.h"

#include "AppSettings.h"
#include "PanelColors.h"

Theme& Theme::current()
{
    static Theme instance;
    return instance;
}

void Theme::setScheme(ColorScheme scheme)
{
    if (scheme == m_scheme)
        return;
    // Stored before the signal goes out, because the callbacks read their colours back from this
    // object.
    m_scheme = scheme;
    Q_EMIT schemeChanged(scheme);
}

void Theme::follow(AppSettings& settings)
{
    if (m_settings == &settings)
        return;
    // This also drops the destroyed watch; otherwise the end of the earlier settings would switch
    // to light while others are followed.
    for (const auto& watch : std::as_const(m_watches))
        disconnect(watch);
    m_watches.clear();
    m_settings = &settings;
    m_watches << connect(
        &settings, &AppSettings::interfaceAppearanceModeChanged, this, &Theme::takeFromSettings)
              << connect(&settings, &AppSettings::observedSystemColorSchemeChanged, this,
                     &Theme::takeFromSettings)
              << connect(&settings, &QObject::destroyed, this, [this] {
                     m_watches.clear();
                     setScheme(ColorScheme::light);
                 });
    takeFromSettings();
}

void Theme::takeFromSettings()
{
    if (m_settings)
        setScheme(m_settings->resolvedColorScheme());
}

QColor Theme::barBackground() const
{
    return PanelColors::barBackground(m_scheme);
}

QColor Theme::primaryText() const
{
    return PanelColors::primaryText(m_scheme);
}

QColor Theme::primaryText(double factor) const
{
    return PanelColors::primaryText(m_scheme, factor);
}

QColor Theme::secondaryText() const
{
    return PanelColors::secondaryText(m_scheme);
}

QColor Theme::cardFill() const
{
    return PanelColors::cardFill(m_scheme);
}

QPalette Theme::palette() const
{
    return PanelColors::palette(m_scheme);
}

void themeWith(QObject* owner, std::function<void(const Theme&)> apply)
{
    Theme& theme = Theme::current();
    // Runs before this function returns, so whatever `apply` touches must already exist.
    apply(theme);
    // The owner is the connection's context: a destroyed widget is never recoloured again.
    QObject::connect(
        &theme, &Theme::schemeChanged, owner, [apply = std::move(apply), &theme] { apply(theme); });
}
