#pragma once
// The shadow's switch at the end of the compact row: the shadow glyph on a chip that shows the
// accent while the shadow is on. A click goes to the panel's animated shadow switch, the same one
// the panel's shadow key uses, which writes the setting, holds the popover's height and asks for the
// render.

#include "LookPanelHooks.h"
#include "LookToggleChip.h"

class AppSettings;

class ShadowCompactToggle : public LookToggleChip
{
    Q_OBJECT
public:
    static constexpr double glyphSide = 15;

    ShadowCompactToggle(AppSettings& settings, LookPanelHooks hooks, QWidget* parent = nullptr);

private:
    AppSettings& m_settings;
    LookPanelHooks m_hooks;
};
