// The launch-at-login preference: the setting and the login item kept in step.

#include "AppSettings.h"
#include "BorderWorkflowModel.h"
#include "L10n.h"
#include "LaunchAtLoginManager.h"

namespace {

QString localizedDescription(const LaunchAtLoginManager::Error& error)
{
    if (error.kind == LaunchAtLoginManager::Error::Kind::unsupported || error.detail.isEmpty())
        return L10n::t(L10nKey::errAutostartUnsupported);
    return error.detail;
}

} // namespace

void BorderWorkflowModel::applyLaunchAtLoginPreferenceOnStartup()
{
    if (const auto error = LaunchAtLoginManager::setEnabled(m_settings->launchAtLogin()))
        setStatusText(L10n::tf(L10nKey::statusAutostartInitFailedFmt, localizedDescription(*error)));
}

void BorderWorkflowModel::updateLaunchAtLogin(bool enabled)
{
    // Stored first, so the switch moves at once; it moves back if the login item cannot follow.
    m_settings->setLaunchAtLogin(enabled);
    if (const auto error = LaunchAtLoginManager::setEnabled(enabled)) {
        m_settings->setLaunchAtLogin(!enabled);
        setStatusText(L10n::tf(L10nKey::statusAutostartChangeFailedFmt, localizedDescription(*error)));
        return;
    }
    setStatusText(L10n::t(enabled ? L10nKey::statusAutostartEnabled : L10nKey::statusAutostartDisabled));
}
