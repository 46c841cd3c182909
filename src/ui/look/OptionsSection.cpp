/*
 * Builds the options row, with its corner toggles, shared corner value and compact controls, and
 * the shadow card beneath it. Controls do not change their own state for good: an edit goes
 * through the model into the settings, and the settings' change signals lead back to showCorners
 * or showShadowCard, which set the widgets from what is stored. The corner slider and field serve
 * both corner styles, so the flags decide which setting they read and write. The widgets must be
 * built before the signals are connected, because the handlers use them without checking.
 */
#include "OptionsSection.h"

#include "Animations.h"
#include "AppSettings.h"
#include "ArrowStepNumberField.h"
#include "BeveledToggleIcon.h"
#include "BorderWorkflowModel.h"
#include "Clock.h"
#include "CornerPercentSlider.h"
#include "L10n.h"
#include "LogBevelSlider.h"
#include "LookEdit.h"
#include "LookToggleChip.h"
#include "OptionsCard.h"
#include "OuterStraightToggleIcon.h"
#include "PanelColors.h"
#include "PanelFonts.h"
#include "PanelState.h"
#include "Retranslate.h"
#include "ShadowCard.h"
#include "ShadowCompactToggle.h"
#include "Theme.h"
#include "ToggleGlyph.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {

constexpr double cornerGlyphSide = 14;
// The narrowest the corner slider gets when the compact row needs the room.
constexpr int cornerSliderMinimumWidth = 40;
// The section's spring whenever the shadow card comes or goes.
const Animations::Spring shadowSpring(0.38, 0.78);

// The rounded-corner toggle's glyph: a plain ring, stroked a little heavier than the line glyphs.
void paintRoundedGlyph(QPainter& painter, const QRectF& area, ColorScheme scheme)
{
    constexpr double lineWidth = 1.6;
    // In a 14-pixel square the inset leaves a ring 10 across. The line reaches 0.8 beyond that
    // path on either side, so the ring stays clear of the edge.
    const QRectF square = ToggleGlyph::centredSquare(area).adjusted(2, 2, -2, -2);
    painter.save();
    painter.setPen(QPen(ToggleGlyph::withOpacity(ToggleGlyph::labelColor(scheme), 0.9), lineWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(square);
    painter.restore();
}

// Holds the corner slider at the row's width for it, and lets it give way when the compact row
// needs the room.
class SliderHolder : public QWidget
{
public:
    explicit SliderHolder(QWidget* parent)
        : QWidget(parent)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setMinimumWidth(cornerSliderMinimumWidth);
    }
    void setPreferredWidth(int width)
    {
        m_width = width;
        // The maximum equals the preferred width, so the holder can shrink to 40 but the layout's
        // stretch cannot widen it past the row's measure.
        setMaximumWidth(width);
        // The size hint is read from m_width, and the parent layout would keep using the old one
        // without this call.
        updateGeometry();
    }
    QSize sizeHint() const override { return {m_width, QWidget::sizeHint().height()}; }
    QSize minimumSizeHint() const override
    {
        return {cornerSliderMinimumWidth, QWidget::minimumSizeHint().height()};
    }

private:
    int m_width = 127;
};

// The thin upright line between the corner controls and the compact row.
class RowDivider : public QWidget
{
public:
    explicit RowDivider(QWidget* parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setColor(const QColor& color)
    {
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_color); }

private:
    QColor m_color;
};

// Installs the row on its owner and clears the style's default margins. Spacing, and margins where
// the measures give them, are set later by arrange.
QHBoxLayout* plainRow(QWidget* owner)
{
    auto* layout = new QHBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

} // namespace

OptionsSection::OptionsSection(
    BorderWorkflowModel& model, PanelState& panel, LookPanelHooks hooks, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_panel(panel)
    , m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("optionsSection"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    Theme::current().follow(model.settings());
    build();
    connectSettings();
    themeWith(this, [this](const Theme& theme) { applyColors(theme); });
    // The corner value and the card are there or not from the start; only later changes animate.
    m_cornerValueShown
        = m_model.settings().roundedCornersEnabled() || m_model.settings().beveledCornersEnabled();
    // The shown flag already matches the settings here, so showCorners finds nothing to change in
    // showCornerValue and starts no fade.
    m_cornerValueBox->setVisible(m_cornerValueShown);
    showCorners();
    m_shadowReveal = m_model.settings().shadowEnabled() ? 1 : 0;
    // Called directly rather than through showShadowCard, so the card is simply there or hidden,
    // without the spring.
    setShadowReveal(m_shadowReveal);
    followDropdowns();
    retranslateWith(this, [this] { words(); });
}

void OptionsSection::build()
{
    m_column = new QVBoxLayout(this);
    // The panel's middle column gives the side inset, as it does to the cards above and below.
    m_column->setContentsMargins(0, 6, 0, 6);
    m_column->setSpacing(6);

    m_cornersCard = new OptionsCard(this);
    m_cornersCard->setObjectName(QStringLiteral("cornersRowCard"));
    m_row = plainRow(m_cornersCard);

    m_cornerGroup = new QWidget(m_cornersCard);
    // Never wider than its controls; narrower only as far as the slider gives way.
    m_cornerGroup->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    m_groupLayout = plainRow(m_cornerGroup);
    m_rounded = new LookToggleChip(
        LookToggleChip::Kind::checkBox, &paintRoundedGlyph, cornerGlyphSide, m_cornerGroup);
    m_outerStraight = new LookToggleChip(
        LookToggleChip::Kind::checkBox, &OuterStraightToggleIcon::paint, cornerGlyphSide, m_cornerGroup);
    m_beveled = new LookToggleChip(
        LookToggleChip::Kind::checkBox, &BeveledToggleIcon::paint, cornerGlyphSide, m_cornerGroup);

    m_cornerValueBox = new QWidget(m_cornerGroup);
    m_cornerValueLayout = plainRow(m_cornerValueBox);
    m_sliderHolder = new SliderHolder(m_cornerValueBox);
    m_radiusSlider = new CornerPercentSlider(0, 100, 1, m_sliderHolder);
    m_depthSlider = new LogBevelSlider(0.1, 100, m_sliderHolder);
    // Both sliders live in the one holder, and showCorners keeps exactly one of them visible, so
    // they take turns in the same place.
    m_sliderHolder->layout()->addWidget(m_radiusSlider);
    m_sliderHolder->layout()->addWidget(m_depthSlider);
    m_cornerField = new ArrowStepNumberField(cornerValue(), NumberFormatter::cornerPercentFormatter(), 1,
        true, QStringLiteral("%"), m_cornerValueBox);
    m_cornerField->setFont(panelFont(TypeRole::body));
    m_fieldFade = new QGraphicsOpacityEffect(m_cornerField);
    // Qt's opacity effect starts at 0.7, and a field shown from the start never gets a fade that
    // would bring it to 1.
    m_fieldFade->setOpacity(1);
    m_cornerField->setGraphicsEffect(m_fieldFade);
    // The stretch gives the slider the spare width, while the field keeps the fixed width that
    // arrange sets.
    m_cornerValueLayout->addWidget(m_sliderHolder, 1);
    m_cornerValueLayout->addWidget(m_cornerField, 0);

    for (QWidget* item : {static_cast<QWidget*>(m_rounded), static_cast<QWidget*>(m_outerStraight),
             static_cast<QWidget*>(m_beveled)})
        m_groupLayout->addWidget(item, 0, Qt::AlignVCenter);
    m_groupLayout->addWidget(m_cornerValueBox, 1, Qt::AlignVCenter);

    m_divider = new RowDivider(m_cornersCard);
    m_row->addWidget(m_cornerGroup, 0, Qt::AlignVCenter);
    m_spacer = new QSpacerItem(m_measures.spacerMinimum, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
    // The layout owns the spacer from here on; the pointer is kept so that arrange can resize it.
    m_row->addSpacerItem(m_spacer);
    m_row->addWidget(m_divider, 0, Qt::AlignVCenter);
    m_row->addWidget(buildCompactRow(), 0, Qt::AlignVCenter);
    m_column->addWidget(m_cornersCard);

    m_shadowCard = new ShadowCard(m_model, this);
    m_shadowCard->setObjectName(QStringLiteral("shadowCard"));
    m_shadowFade = new QGraphicsOpacityEffect(m_shadowCard);
    m_shadowCard->setGraphicsEffect(m_shadowFade);
    m_column->addWidget(m_shadowCard);

    // The chips only ask for a change. The first argument says which of the two style flags the
    // request is for.
    connect(
        m_rounded, &LookToggleChip::flipRequested, this, [this](bool on) { changeCornerStyle(true, on); });
    connect(
        m_beveled, &LookToggleChip::flipRequested, this, [this](bool on) { changeCornerStyle(false, on); });
    connect(m_outerStraight, &LookToggleChip::flipRequested, this, [this](bool on) {
        // Only the outer corners change: the preview keeps its height, so nothing is held.
        m_model.editLook(
            LookEdit::full, [on](AppSettings& s) { s.setRoundedCornersOuterBorderStraight(on); });
    });
    // Both sliders and the field report to the same slot, which picks the setting to write from
    // the current style and not from the sender.
    for (MappedSlider* slider : {m_radiusSlider, m_depthSlider})
        connect(slider, &MappedSlider::valueEdited, this, &OptionsSection::setCornerValue);
    connect(m_cornerField, &ArrowStepNumberField::valueEdited, this, &OptionsSection::setCornerValue);
}

QWidget* OptionsSection::buildCompactRow()
{
    m_compactRow = new QWidget(m_cornersCard);
    m_compactRow->setObjectName(QStringLiteral("compactRow"));
    // Keeps its width when the row is short of room; the corner slider gives way instead.
    m_compactRow->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_compactLayout = plainRow(m_compactRow);
    m_shadowToggle = new ShadowCompactToggle(m_model.settings(), m_hooks, m_compactRow);
    m_compactLayout->addWidget(m_shadowToggle, 0, Qt::AlignVCenter);
    return m_compactRow;
}

void OptionsSection::connectSettings()
{
    AppSettings& settings = m_model.settings();
    // All of these lead to the same full refresh. It reads everything from the settings again, so
    // it does not matter which signal came or how many follow one edit.
    for (auto changed :
        {&AppSettings::roundedCornersEnabledChanged, &AppSettings::beveledCornersEnabledChanged,
            &AppSettings::roundedCornersOuterBorderStraightChanged, &AppSettings::doubleBorderEnabledChanged})
        connect(&settings, changed, this, &OptionsSection::showCorners);
    for (auto changed : {&AppSettings::cornerRadiusPercentChanged, &AppSettings::bevelDepthPercentChanged})
        connect(&settings, changed, this, &OptionsSection::showCorners);
    connect(&settings, &AppSettings::shadowEnabledChanged, this, &OptionsSection::showShadowCard);
    connect(&m_panel, &PanelState::openDropdownChanged, this, &OptionsSection::followDropdowns);
}

// The radius counts only while rounded corners are on; the bevel depth stands for the other cases,
// including neither style. Must choose by the same flag as setCornerValue, or an edit would go to
// a setting that is not the one displayed.
double OptionsSection::cornerValue() const
{
    const AppSettings& settings = m_model.settings();
    return settings.roundedCornersEnabled() ? settings.cornerRadiusPercent() : settings.bevelDepthPercent();
}

void OptionsSection::setCornerValue(double value)
{
    // The flag is read inside the edit, from the settings being changed, so the choice and the
    // write use the same object.
    m_model.editLook(LookEdit::full, [value](AppSettings& s) {
        if (s.roundedCornersEnabled())
            s.setCornerRadiusPercent(value);
        else
            s.setBevelDepthPercent(value);
    });
}

MappedSlider* OptionsSection::cornerSlider() const
{
    return m_model.settings().beveledCornersEnabled() ? m_depthSlider : m_radiusSlider;
}

void OptionsSection::changeCornerStyle(bool rounded, bool on)
{
    // The preview's height follows the corner style: the popover posts its height once the row
    // has settled, not at every step.
    m_panel.suppressHeightPublishUntil = Clock::shared().now() + seconds(cornerHeightSuppressionSeconds);
    // Comes after the deadline is set, so the hold is already in force when the edit changes the
    // preview.
    m_model.editLook(LookEdit::full, [rounded, on](AppSettings& s) {
        if (rounded)
            s.setRoundedCornersEnabled(on);
        else
            s.setBeveledCornersEnabled(on);
    });
}

// Brings the whole corner row in line with the settings: measures first, then the toggles, then
// the slider, field and texts. The last step decides whether the value controls are shown at all.
void OptionsSection::showCorners()
{
    const AppSettings& settings = m_model.settings();
    const bool rounded = settings.roundedCornersEnabled();
    const bool beveled = settings.beveledCornersEnabled();
    // Only rounded corners on two frames need the third toggle. The slider then drops from 127 to
    // 98 and the field from 54 to 50, which frees 33 pixels towards that toggle's 40; the narrower
    // gaps and insets give more.
    const bool tight = rounded && settings.doubleBorderEnabled();
    m_measures = OptionsRowMeasures::forLayout(tight);
    // Reads m_measures, so it must follow the assignment above.
    arrange();

    m_rounded->setOn(rounded);
    m_beveled->setOn(beveled);
    m_outerStraight->setOn(settings.roundedCornersOuterBorderStraight());
    m_outerStraight->setVisible(tight);

    // The slider kind follows the bevel flag, the value the rounded one; the setters keep the two
    // flags from both being on.
    m_radiusSlider->setVisible(!beveled);
    m_depthSlider->setVisible(beveled);
    const double value = cornerValue();
    cornerSlider()->setValue(value);
    m_cornerField->setValue(value);
    // The hint and the accessible names mention the corner style, so they are renewed here as well
    // as on a language change.
    words();
    showCornerValue(rounded || beveled);
}

// Shows or hides the slider and field as a pair. Only the field fades; the slider appears at once
// and goes when the box is hidden.
void OptionsSection::showCornerValue(bool styleOn)
{
    // Most refreshes do not change this, for example each step of a slider drag, and without the
    // return they would restart the fade.
    if (styleOn == m_cornerValueShown)
        return;
    m_cornerValueShown = styleOn;
    if (styleOn) {
        m_cornerValueBox->show();
        // Set to 0 before the animation starts, so the field fades in from nothing even if an
        // earlier fade-out was cut short.
        m_fieldFade->setOpacity(0);
        Animations::animate(m_fieldFade, "opacity", 1.0, cornerGroupSeconds, Animations::easeInOut());
        return;
    }
    QVariantAnimation* fade
        = Animations::animate(m_fieldFade, "opacity", 0.0, cornerGroupSeconds, Animations::easeInOut());
    // Without an animation there is no finished signal to wait for, so the box is hidden straight
    // away.
    if (!fade) {
        m_cornerValueBox->hide();
        return;
    }
    // A style may be switched on again during the fade, so the flag is checked at the end rather
    // than trusting the state at the start. The box stays until then, or the field would vanish
    // before its fade could be seen.
    connect(fade, &QAbstractAnimation::finished, m_cornerValueBox, [this] {
        if (!m_cornerValueShown)
            m_cornerValueBox->hide();
    });
}

void OptionsSection::arrange()
{
    const OptionsRowMeasures& m = m_measures;
    m_row->setSpacing(m.cardItemSpacing);
    m_row->setContentsMargins(
        m.cardInsetHorizontal, m.cardInsetVertical, m.cardInsetHorizontal, m.cardInsetVertical);
    m_groupLayout->setSpacing(m.cornerGroupSpacing);
    m_groupLayout->setContentsMargins(m.cornerGroupSideInset, 2, m.cornerGroupSideInset, 2);
    m_cornerValueLayout->setSpacing(m.cornerGroupSpacing);
    // The cast holds because build always creates this widget as a SliderHolder.
    static_cast<SliderHolder*>(m_sliderHolder)->setPreferredWidth(m.cornerSliderWidth);
    m_cornerField->setFixedWidth(m.cornerFieldWidth);
    m_spacer->changeSize(m.spacerMinimum, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_divider->setFixedSize(1, m.dividerHeight);
    m_compactLayout->setSpacing(m.compactRowSpacing);
    m_compactLayout->setContentsMargins(m.compactRowSideInset, 2, m.compactRowSideInset, 2);
    // A spacer does not tell its layout about changeSize, so the row must be invalidated for the
    // new minimum to count.
    m_row->invalidate();
}

void OptionsSection::showShadowCard()
{
    // The target comes from the setting and not from the card, so a switch in the middle of the
    // motion simply turns it round.
    const double target = m_model.settings().shadowEnabled() ? 1.0 : 0.0;
    // A hidden card starts from nothing. One still on its way out is not hidden yet and keeps its
    // present reveal, which avoids a jump.
    if (target > 0 && m_shadowCard->isHidden())
        setShadowReveal(0);
    // A spring's last frame stops a hair short of its target: land on it exactly.
    if (QVariantAnimation* spring = Animations::animate(this, "shadowReveal", target, shadowSpring))
        connect(spring, &QAbstractAnimation::finished, this, [this, target] { setShadowReveal(target); });
}

// Turns the reveal into room and opacity. With a size hint 120 high, 0.5 allows 60 pixels at half
// opacity, while 1.05 lifts the height limit and the opacity is held at 1.
void OptionsSection::setShadowReveal(double reveal)
{
    m_shadowReveal = reveal;
    const bool on = m_model.settings().shadowEnabled();
    // Both conditions are needed: at 0 with the shadow on, the card has to be shown at no height
    // so that it can grow. Lifting the limit on the way out leaves no old cap on the hidden card.
    if (reveal <= 0 && !on) {
        m_shadowCard->hide();
        m_shadowCard->setMaximumHeight(QWIDGETSIZE_MAX);
        return;
    }
    m_shadowCard->show();
    // The card opens its room from the top while it fades in; past 1 (the spring's overshoot) it
    // has all of it.
    if (reveal >= 1)
        m_shadowCard->setMaximumHeight(QWIDGETSIZE_MAX);
    else
        m_shadowCard->setMaximumHeight(
            int(std::lround(std::max(reveal, 0.0) * m_shadowCard->sizeHint().height())));
    m_shadowFade->setOpacity(std::clamp(reveal, 0.0, 1.0));
}

// Raising changes only which sibling is drawn on top, not the layout. The constructor calls this
// once, so the order is right before any dropdown has opened.
void OptionsSection::followDropdowns()
{
    // An open dropdown drawn from the compact row lies over the shadow card, else the card lies over
    // the row's lower edge.
    if (m_panel.isAnyCompactPopoverOpen())
        m_cornersCard->raise();
    else
        m_shadowCard->raise();
}

// Puts a control into its slot, just left of the given widget. The row becomes the control's
// parent, and the control it replaces is deleted, so callers must not keep using the old pointer.
// Null empties the slot.
void OptionsSection::placeCompactControl(QWidget*& slot, QWidget* control, QWidget* before)
{
    // Setting the same control again must stop here, or it would be deleted and then inserted.
    if (slot == control)
        return;
    if (slot) {
        m_compactLayout->removeWidget(slot);
        delete slot;
    }
    slot = control;
    if (!control)
        return;
    control->setParent(m_compactRow);
    m_compactLayout->insertWidget(m_compactLayout->indexOf(before), control, 0, Qt::AlignVCenter);
    // Changing a widget's parent hides it in Qt, so it has to be shown again.
    control->show();
    m_compactRow->updateGeometry();
}

// The format control stands left of the black-and-white one if that is there, else left of the
// shadow toggle. The order is therefore the same whichever of the two is set first.
void OptionsSection::setFormatCompactControl(QWidget* control)
{
    QWidget* before = m_blackAndWhiteControl ? m_blackAndWhiteControl : static_cast<QWidget*>(m_shadowToggle);
    placeCompactControl(m_formatControl, control, before);
}

void OptionsSection::setBlackAndWhiteCompactControl(QWidget* control)
{
    placeCompactControl(m_blackAndWhiteControl, control, m_shadowToggle);
}

void OptionsSection::words()
{
    struct Texts
    {
        LookToggleChip* toggle;
        L10nKey name;
        L10nKey tooltip;
    };
    for (const Texts& texts : {
             Texts {m_rounded, L10nKey::roundedCorners, L10nKey::roundedCornersTooltip},
             Texts {m_outerStraight, L10nKey::roundedCornersOuterBorderStraight,
                 L10nKey::roundedCornersOuterBorderStraightTooltip},
             Texts {m_beveled, L10nKey::beveledCorners, L10nKey::beveledCornersTooltip},
         }) {
        texts.toggle->setAccessibleName(L10n::t(texts.name));
        texts.toggle->setToolTip(L10n::t(texts.tooltip));
    }
    // Follows the same flag as cornerValue, so the words name the style whose value is shown.
    const QString style = L10n::t(
        m_model.settings().roundedCornersEnabled() ? L10nKey::roundedCorners : L10nKey::beveledCorners);
    const QString hint = L10n::tf(L10nKey::cornerSharedHintFmt, style);
    // Both sliders get the texts, so the hidden one is ready when the style changes.
    for (MappedSlider* slider : {m_radiusSlider, m_depthSlider}) {
        slider->setToolTip(hint);
        slider->setAccessibleLabel(style);
    }
    m_cornerField->setToolTip(hint);
    m_cornerField->setAccessibleName(style);
}

void OptionsSection::applyColors(const Theme& theme)
{
    QPalette palette = theme.palette();
    // The fields sit in the panel's input boxes.
    palette.setColor(QPalette::Base, theme.pick(PanelColors::inputBoxFill));
    // Child widgets inherit the palette, which is how the base colour reaches the number field.
    setPalette(palette);
    // The divider paints with a colour of its own and not from the palette, so it needs to be
    // handed the new one.
    static_cast<RowDivider*>(m_divider)->setColor(OptionsCard::divider(theme.scheme()));
}
