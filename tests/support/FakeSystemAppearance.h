#pragma once
// A desktop whose light or dark scheme the test switches. Installs itself as the shared observer.

#include "SystemAppearance.h"

class FakeSystemAppearance final : public SystemAppearance
{
public:
    FakeSystemAppearance() { SystemAppearance::setShared(this); }
    ~FakeSystemAppearance() override { SystemAppearance::setShared(nullptr); }

    ColorScheme currentScheme() const override { return m_scheme; }
    // Changes the scheme and sends the change notification, as the desktop would.
    void switchTo(ColorScheme scheme)
    {
        m_scheme = scheme;
        Q_EMIT themeChanged();
    }
    // Changes the scheme silently: what the desktop reports when asked, before it notifies.
    void setScheme(ColorScheme scheme) { m_scheme = scheme; }

private:
    ColorScheme m_scheme = ColorScheme::light;
};
