#include "PresetInvalidator.h"

#include "AppSettings.h"

#include <QEvent>
#include <QWidget>

PresetInvalidator::PresetInvalidator(AppSettings& settings, QWidget* host, std::function<void()> invalidate)
    : QObject(host)
    , m_settings(settings)
    , m_host(host)
    , m_invalidate(std::move(invalidate))
{
    // Every setter announces itself, also when it writes the value already there; the comparison
    // with the last look tells a change from a rewrite.
    const auto watch
        = [this](auto signal) { connect(&m_settings, signal, this, &PresetInvalidator::scheduleCheck); };
    watch(&AppSettings::primaryWidthPixelChanged);
    watch(&AppSettings::primaryWidthPercentChanged);
    watch(&AppSettings::primaryWidthUnitChanged);
    watch(&AppSettings::primaryRedChanged);
    watch(&AppSettings::primaryGreenChanged);
    watch(&AppSettings::primaryBlueChanged);
    watch(&AppSettings::doubleBorderEnabledChanged);
    watch(&AppSettings::secondaryWidthPixelChanged);
    watch(&AppSettings::secondaryWidthPercentChanged);
    watch(&AppSettings::secondaryWidthUnitChanged);
    watch(&AppSettings::secondaryRedChanged);
    watch(&AppSettings::secondaryGreenChanged);
    watch(&AppSettings::secondaryBlueChanged);
    watch(&AppSettings::roundedCornersEnabledChanged);
    watch(&AppSettings::cornerRadiusPercentChanged);
    watch(&AppSettings::beveledCornersEnabledChanged);
    watch(&AppSettings::bevelDepthPercentChanged);
    watch(&AppSettings::shadowEnabledChanged);
    watch(&AppSettings::shadowOffsetPercentChanged);
    watch(&AppSettings::shadowBlurPercentChanged);
    watch(&AppSettings::shadowOpacityPercentChanged);
    watch(&AppSettings::shadowAngleDegreesChanged);
    watch(&AppSettings::blackAndWhiteEnabledChanged);
    watch(&AppSettings::blackAndWhiteLookChanged);
    watch(&AppSettings::blackAndWhiteIntensityChanged);
    watch(&AppSettings::blackAndWhiteColorFilterChanged);
    watch(&AppSettings::outputAspectRatioPresetChanged);
    watch(&AppSettings::outputAspectModeChanged);
    watch(&AppSettings::smartColorModeChanged);
    watch(&AppSettings::smartColorPairIndexChanged);

    host->installEventFilter(this);
    if (host->isVisible()) {
        m_watching = true;
        m_seen = watchedValues(m_settings);
    }
}

PresetInvalidator::Values PresetInvalidator::watchedValues(const AppSettings& s)
{
    const auto index = [](auto value) { return double(static_cast<int>(value)); };
    return {
        double(s.primaryWidthPixel()),
        s.primaryWidthPercent(),
        index(s.primaryWidthUnit()),
        double(s.primaryRed()),
        double(s.primaryGreen()),
        double(s.primaryBlue()),
        index(s.doubleBorderEnabled()),
        double(s.secondaryWidthPixel()),
        s.secondaryWidthPercent(),
        index(s.secondaryWidthUnit()),
        double(s.secondaryRed()),
        double(s.secondaryGreen()),
        double(s.secondaryBlue()),
        index(s.roundedCornersEnabled()),
        s.cornerRadiusPercent(),
        index(s.beveledCornersEnabled()),
        s.bevelDepthPercent(),
        index(s.shadowEnabled()),
        s.shadowOffsetPercent(),
        s.shadowBlurPercent(),
        s.shadowOpacityPercent(),
        s.shadowAngleDegrees(),
        index(s.blackAndWhiteEnabled()),
        index(s.blackAndWhiteLook()),
        s.blackAndWhiteIntensity(),
        index(s.blackAndWhiteColorFilter()),
        index(s.outputAspectRatioPreset()),
        index(s.outputAspectMode()),
        index(s.smartColorMode()),
        double(s.smartColorPairIndex()),
    };
}

bool PresetInvalidator::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host) {
        if (event->type() == QEvent::Show) {
            // What changed while the host was away is the look it comes back to, not a change.
            m_watching = true;
            m_seen = watchedValues(m_settings);
        } else if (event->type() == QEvent::Hide) {
            m_watching = false;
        }
    }
    return QObject::eventFilter(watched, event);
}

void PresetInvalidator::scheduleCheck()
{
    if (!m_watching || m_checkQueued)
        return;
    m_checkQueued = true;
    // Compared once the operation that wrote the settings is through, so a look written by many
    // setters (a preset, a swap, a colour's three components) is judged whole, never half-written.
    QMetaObject::invokeMethod(this, &PresetInvalidator::check, Qt::QueuedConnection);
}

void PresetInvalidator::check()
{
    m_checkQueued = false;
    if (!m_watching)
        return;
    const Values now = watchedValues(m_settings);
    if (now == m_seen)
        return;
    m_seen = now;
    m_invalidate();
}
