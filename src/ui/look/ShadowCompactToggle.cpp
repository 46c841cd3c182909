/*
 * Ties a chip to the shadow setting in both directions without letting the click write it: the
 * click calls the hook, and the setting's change signal sets the chip.
 */
#include "ShadowCompactToggle.h"

#include "AppSettings.h"
#include "L10n.h"
#include "Retranslate.h"
#include "ShadowToggleIcon.h"

ShadowCompactToggle::ShadowCompactToggle(AppSettings& settings, LookPanelHooks hooks, QWidget* parent)
    : LookToggleChip(Kind::plainButton, &ShadowToggleIcon::paint, glyphSide, parent)
    , m_settings(settings)
    , m_hooks(std::move(hooks))
{
    // The signal below reports only later changes, so the starting state is set by hand.
    setOn(m_settings.shadowEnabled());
    connect(this, &LookToggleChip::flipRequested, this, [this] {
        // The negation of the setting as it is now, not of what the chip last showed.
        if (m_hooks.toggleShadowEnabledFromUI)
            m_hooks.toggleShadowEnabledFromUI(!m_settings.shadowEnabled());
    });
    connect(&m_settings, &AppSettings::shadowEnabledChanged, this, &LookToggleChip::setOn);
    retranslateWith(this, [this] {
        setToolTip(L10n::t(L10nKey::shadowToggleTooltip));
        setAccessibleName(L10n::t(L10nKey::shadow));
    });
}
