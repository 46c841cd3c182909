#pragma once
// Whether the desktop is light or dark: the freedesktop settings portal's "color-scheme" where a
// portal answers, else the lightness of the application palette. Emits themeChanged on every change.

#include "ColorScheme.h"

#include <QDBusMessage>
#include <QObject>

#include <optional>

class SystemAppearance : public QObject
{
    Q_OBJECT
public:
    static SystemAppearance& shared();
    // Installs `appearance` (not owned) as the shared observer; nullptr goes back to the real one.
    static void setShared(SystemAppearance* appearance);

    explicit SystemAppearance(QObject* parent = nullptr);

    virtual ColorScheme currentScheme() const;

Q_SIGNALS:
    void themeChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private Q_SLOTS:
    void portalSettingChanged(const QDBusMessage& message);

private:
    void watchPortal();
    void takePortalValue(const QVariant& value);

    // 1 prefers dark, 2 prefers light, 0 (or no portal) leaves it to the palette.
    std::optional<uint> m_portalScheme;
};
