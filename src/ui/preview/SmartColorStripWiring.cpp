/*
 * Connects model and strip in both directions. A change of the extracted colours or of a setting
 * rebuilds the whole content and hands it to the strip; the strip's signals become look edits or
 * calls on SmartLooks. The strip is not updated directly after an action: it changes once the
 * model reports the change.
 */
#include "SmartColorStripWiring.h"

#include "AppSettings.h"
#include "BorderWorkflowModel.h"
#include "SmartColorStrip.h"
#include "SmartLooks.h"
#include "Theme.h"

// The strip is the QObject parent, so it deletes this object and the connections end with it. The
// model is held by reference and has to outlive the strip.
SmartColorStripWiring::SmartColorStripWiring(BorderWorkflowModel& model, SmartColorStrip& strip)
    : QObject(&strip)
    , m_model(model)
    , m_strip(strip)
{
    AppSettings& settings = m_model.settings();
    Theme::current().follow(settings);
    // One slot serves all four signals: it ignores what changed and reads every value again, so
    // the content never mixes old and new settings.
    const auto show = [this] { showSettings(); };
    connect(&m_model.smartLooks(), &SmartLooks::extractedColorsChanged, this, show);
    connect(&settings, &AppSettings::doubleBorderEnabledChanged, this, show);
    connect(&settings, &AppSettings::smartColorModeChanged, this, show);
    connect(&settings, &AppSettings::smartColorPairIndexChanged, this, show);

    // A colour from the strip is a look edit of its own: only the render follows it at once; the
    // preset bar hears of it through the look watch.
    connect(&m_strip, &SmartColorStrip::onPickPrimary, this, [this](const QColor& color) {
        m_model.editLook(LookEdit::full, [color](AppSettings& s) { s.setPrimaryColor(color); });
    });
    connect(&m_strip, &SmartColorStrip::onPickSecondary, this, [this](const QColor& color) {
        m_model.editLook(LookEdit::full, [color](AppSettings& s) { s.setSecondaryColor(color); });
    });
    connect(&m_strip, &SmartColorStrip::onCycleNext, this,
        [this] { m_model.smartLooks().cycleSmartColorMode(); });
    connect(&m_strip, &SmartColorStrip::onCyclePrev, this,
        [this] { m_model.smartLooks().cycleSmartColorModePrev(); });
    connect(&m_strip, &SmartColorStrip::onToggle, this, [this] { m_model.smartLooks().toggleFarbklang(); });
    // The signals report only later changes, so the strip gets its first content here.
    showSettings();
}

SmartColorStrip* SmartColorStripWiring::makeStrip(BorderWorkflowModel& model)
{
    auto* strip = new SmartColorStrip;
    // Not a leak: the constructor makes the strip its parent. The strip itself has no parent yet,
    // so the caller takes it over.
    new SmartColorStripWiring(model, *strip);
    return strip;
}

void SmartColorStripWiring::showSettings()
{
    const AppSettings& settings = m_model.settings();
    SmartColorStripContent content;
    content.colors = m_model.smartLooks().extractedColors();
    content.doubleBorderEnabled = settings.doubleBorderEnabled();
    content.autoMode = settings.smartColorMode();
    content.autoPairIndex = settings.smartColorPairIndex();
    m_strip.setContent(content);
}
