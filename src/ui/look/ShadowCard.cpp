/*
 * A table of member pointers drives the card: the constructor turns each row into a ShadowControl
 * whose callbacks read the model's settings and write through editLook. An edit runs from the
 * control through editLook to the row's setter, and the setting's change signal then calls
 * showValues to refresh the controls. The table, the Value enum and m_controls share one index, so
 * their orders must agree. The theme and language callbacks are registered last, when the labels
 * they work on exist.
 */
#include "ShadowCard.h"

#include "AppSettings.h"
#include "BorderWorkflowModel.h"
#include "L10n.h"
#include "LookEdit.h"
#include "PanelColors.h"
#include "PanelFonts.h"
#include "Retranslate.h"
#include "ShadowControl.h"
#include "Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Everything that differs between the four controls. A row's position is also its
// ShadowCard::Value: row 2 is opacity, gets formatterFor(opacity) and is what control(opacity)
// returns, so moving a row without the enum would pair a setting with the wrong formatter.
struct Row
{
    L10nKey title;
    L10nKey tooltip;
    double (AppSettings::*read)() const;
    void (AppSettings::*write)(double);
    bool useLogSlider;
    ShadowControl::Range sliderRange;
    double step;
};

// In the order the card shows them.
const std::array<Row, 4> rows {{
    {L10nKey::shadowOffset, L10nKey::shadowOffsetTooltip, &AppSettings::shadowOffsetPercent,
        &AppSettings::setShadowOffsetPercent, true, {0.1, 20}, 0.1},
    {L10nKey::shadowBlur, L10nKey::shadowBlurTooltip, &AppSettings::shadowBlurPercent,
        &AppSettings::setShadowBlurPercent, true, {0.1, 20}, 0.1},
    {L10nKey::shadowOpacity, L10nKey::shadowOpacityTooltip, &AppSettings::shadowOpacityPercent,
        &AppSettings::setShadowOpacityPercent, false, {0, 100}, 1},
    {L10nKey::shadowAngle, L10nKey::shadowAngleTooltip, &AppSettings::shadowAngleDegrees,
        &AppSettings::setShadowAngleDegrees, false, {0, 360}, 1},
}};

NumberFormatter formatterFor(ShadowCard::Value which)
{
    switch (which) {
    case ShadowCard::offset:
    case ShadowCard::blur:
        return NumberFormatter::shadowRangeFormatter();
    case ShadowCard::opacity:
        return NumberFormatter::cornerPercentFormatter();
    case ShadowCard::angle:
        break;
    }
    // Whole degrees; the angle does not wrap, its setter keeps it within a turn.
    return NumberFormatter(0.0, 360.0, 0);
}

} // namespace

ShadowCard::ShadowCard(BorderWorkflowModel& model, QWidget* parent)
    : OptionsCard(parent)
    , m_model(model)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(6);

    m_header = new QLabel(this);
    m_header->setTextFormat(Qt::PlainText);
    m_header->setFont(panelFont(10, QFont::DemiBold));
    m_header->setIndent(1);
    column->addWidget(m_header);

    auto* controls = new QHBoxLayout;
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(8);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        // The member pointers are copied into the closures, which are called long after this loop
        // has ended. The closures also reach m_model through the card, so the model has to outlive
        // it.
        ShadowControl::Value value {
            [this, read = row.read] { return (m_model.settings().*read)(); },
            [this, write = row.write](double v) {
                m_model.editLook(LookEdit::full, [write, v](AppSettings& s) { (s.*write)(v); });
            },
        };
        m_controls[i] = new ShadowControl(L10n::t(row.title), L10n::t(row.tooltip), std::move(value),
            formatterFor(Value(i)), row.step, row.useLogSlider, row.sliderRange, fieldWidth, this);
        // Equal stretch gives the four controls equal shares of the width, and the top alignment
        // keeps their titles on one line.
        controls->addWidget(m_controls[i], 1, Qt::AlignTop);
    }
    column->addLayout(controls);

    // One change of any of the four refreshes all the controls. This is also how a field follows
    // its own slider during a drag: the edit only writes the setting, and the signal brings the
    // new value back to both.
    AppSettings& settings = m_model.settings();
    for (auto changed : {&AppSettings::shadowOffsetPercentChanged, &AppSettings::shadowBlurPercentChanged,
             &AppSettings::shadowOpacityPercentChanged, &AppSettings::shadowAngleDegreesChanged})
        connect(&settings, changed, this, &ShadowCard::showValues);

    // After the card's own colours: the labels take the scheme the card already has.
    themeWith(this, [this](const Theme&) { applyColors(); });
    retranslateWith(this, [this] { words(); });
}

void ShadowCard::words()
{
    m_header->setText(L10n::t(L10nKey::shadow));
    for (std::size_t i = 0; i < rows.size(); ++i)
        m_controls[i]->setTexts(L10n::t(rows[i].title), L10n::t(rows[i].tooltip));
}

void ShadowCard::showValues()
{
    for (ShadowControl* control : m_controls)
        control->showValue();
}

// The search is recursive, so it reaches the title labels inside the ShadowControls as well as the
// header. It finds only labels that already exist, so it has to run after the controls are built.
void ShadowCard::applyColors()
{
    // The titles and the header in the dimmer text colour; the fields and sliders keep the panel's.
    for (QLabel* label : findChildren<QLabel*>()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, PanelColors::secondaryText(colorScheme()));
        label->setPalette(palette);
    }
}
