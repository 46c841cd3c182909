// The size group: the images' own size or a limit on their long edge, the limit's slider and field,
// and the sharpening that follows a reduction.

#include "AppSettings.h"
#include "ArrowStepNumberField.h"
#include "BorderProcessor+Output.h"
#include "ContinuousSlider.h"
#include "L10n.h"
#include "PanelFonts.h"
#include "PreferencesOverlayView.h"
#include "PrefsSegmentedPicker.h"
#include "PrefsTile.h"
#include "Retranslate.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
constexpr int groupMinimumHeight = 86;
constexpr int advancedHeight = 54;
constexpr int fieldWidth = 74;
} // namespace

QWidget* PreferencesOverlayView::bottomUtilityRow()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(resolutionGroup(), 1);
    return row;
}

PrefsTile* PreferencesOverlayView::resolutionGroup()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(9);
    body->setMinimumHeight(groupMinimumHeight);

    m_resolutionPicker = new PrefsSegmentedPicker(2);
    m_resolutionPicker->setObjectName(QStringLiteral("prefsResolutionPicker"));
    connect(m_resolutionPicker, &PrefsSegmentedPicker::indexChosen, this,
        &PreferencesOverlayView::setResolutionMode);
    column->addWidget(m_resolutionPicker);
    column->addWidget(resolutionAdvancedControls());
    column->addStretch(1);
    retranslateWith(m_resolutionPicker, [this] {
        m_resolutionPicker->setSegmentText(0, L10n::t(L10nKey::prefsResolutionOriginal));
        m_resolutionPicker->setSegmentText(1, L10n::t(L10nKey::prefsResolutionMaxEdge));
        m_resolutionPicker->setAccessibleName(L10n::t(L10nKey::prefsResolutionTitle));
    });
    PrefsTile* group = sectionCard(L10nKey::prefsResolutionTitle, groupMinimumHeight, body);
    group->setObjectName(QStringLiteral("prefsResolutionGroup"));
    return group;
}

QWidget* PreferencesOverlayView::resolutionAdvancedControls()
{
    m_resolutionAdvanced = new QWidget;
    m_resolutionAdvanced->setObjectName(QStringLiteral("prefsResolutionAdvanced"));
    // The same height in both modes, so the card does not jump when the segment changes. With the
    // own size chosen the controls stay in their place, dimmed and out of reach, so the card is not
    // half empty and shows what the other segment offers.
    m_resolutionAdvanced->setFixedHeight(advancedHeight);
    auto* column = new QVBoxLayout(m_resolutionAdvanced);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    m_maxEdgeSlider = new ContinuousSlider(maxEdgeSliderMinimum, maxEdgeSliderMaximum);
    m_maxEdgeSlider->setObjectName(QStringLiteral("prefsMaxEdgeSlider"));
    m_maxEdgeField = new ArrowStepNumberField(m_settings.outputMaxLongEdge(),
        NumberFormatter(double(BorderStages::minimumLimitedEdge), 20000.0, 0), maxEdgeSliderStep, true,
        QString::number(defaultMaxEdge));
    // The field offers the limits the engine keeps; a smaller one would be raised in the output.
    m_maxEdgeField->setSmallestValue(BorderStages::minimumLimitedEdge);
    m_maxEdgeField->setObjectName(QStringLiteral("prefsMaxEdgeField"));
    m_maxEdgeField->setFixedWidth(fieldWidth);
    QLabel* unit = makeText(11, QFont::Medium, Tone::secondary);
    auto* fieldRow = new QHBoxLayout;
    fieldRow->setSpacing(6);
    fieldRow->addWidget(m_maxEdgeField);
    fieldRow->addWidget(unit);
    row->addWidget(m_maxEdgeSlider, 1);
    row->addLayout(fieldRow);
    column->addLayout(row);

    m_sharpenToggle = new QCheckBox;
    m_sharpenToggle->setObjectName(QStringLiteral("prefsSharpenAfterDownscale"));
    m_sharpenToggle->setFont(panelFont(10, QFont::Medium));
    // The label of a control that takes input: dimmed only while the controls are out of reach.
    tone(m_sharpenToggle, Tone::primary);
    column->addWidget(m_sharpenToggle);

    // Multiples of 50 from the slider; whole pixels from the field; the setter bounds both.
    connect(m_maxEdgeSlider, &ContinuousSlider::valueEdited, this,
        [this](double v) { m_settings.setOutputMaxLongEdge(snappedMaxEdge(v)); });
    connect(m_maxEdgeField, &ArrowStepNumberField::valueEdited, this,
        [this](double v) { m_settings.setOutputMaxLongEdge(roundedWhole(v)); });
    connect(m_sharpenToggle, &QCheckBox::toggled, this,
        [this](bool on) { m_settings.setSharpenAfterDownscale(on); });
    retranslateWith(m_resolutionAdvanced, [this, unit] {
        unit->setText(L10n::t(L10nKey::pixel));
        m_maxEdgeField->setToolTip(L10n::t(L10nKey::prefsResolutionMaxEdgeHint));
        m_maxEdgeField->setAccessibleName(L10n::t(L10nKey::prefsResolutionMaxEdgeHint));
        m_maxEdgeSlider->setAccessibleLabel(L10n::t(L10nKey::prefsResolutionMaxEdge));
        m_sharpenToggle->setText(L10n::t(L10nKey::prefsResolutionSharpen));
        m_sharpenToggle->setToolTip(L10n::t(L10nKey::prefsResolutionSharpenTooltip));
        m_sharpenToggle->setAccessibleName(m_sharpenToggle->text());
    });
    return m_resolutionAdvanced;
}

void PreferencesOverlayView::setResolutionMode(int mode)
{
    if (mode == m_resolutionMode)
        return;
    if (mode == 0)
        m_settings.setOutputMaxLongEdge(0);
    else if (m_settings.outputMaxLongEdge() == 0)
        m_settings.setOutputMaxLongEdge(defaultMaxEdge);
    refreshResolution();
}

void PreferencesOverlayView::refreshResolution()
{
    // The segment follows the setting, also after a reset: no limit stored is the images' own size.
    m_resolutionMode = m_settings.outputMaxLongEdge() > 0 ? 1 : 0;
    m_resolutionPicker->setSelectedIndex(m_resolutionMode);
    const bool limited = m_resolutionMode == 1;
    // Out of reach in the own-size mode; a screen reader offers them as unavailable.
    m_resolutionAdvanced->setEnabled(limited);
    m_resolutionAdvanced->setAttribute(Qt::WA_TransparentForMouseEvents, !limited);
    // Without a limit the dimmed controls show the one the other segment starts from.
    const int limit = limited ? m_settings.outputMaxLongEdge() : defaultMaxEdge;
    // A limit beyond the track shows at its end and stays as it is until the slider is moved.
    m_maxEdgeSlider->setValue(limit);
    m_maxEdgeField->setValue(limit);
    const QSignalBlocker blocker(m_sharpenToggle);
    m_sharpenToggle->setChecked(m_settings.sharpenAfterDownscale());
}
