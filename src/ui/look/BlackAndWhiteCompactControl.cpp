/*
 * Builds the dropdown's chips, filter card and strength slider, and keeps them and the row's
 * button in step with the settings. Control runs in a loop: a click or slider move goes through
 * editLook to AppSettings, whose change signals lead to showSettings, which sets the controls from
 * the settings alone; no click handler here touches a chip itself. showSettings ends in
 * applyColors, because the chip colours depend on the active states it has just set. The content
 * must be built before words() or showSettings() runs, as both use its widgets without a null
 * test.
 */
#include "BlackAndWhiteCompactControl.h"

#include "AppSettings.h"
#include "BorderWorkflowModel.h"
#include "CompactDropdownColors.h"
#include "CompactDropdownPresenter.h"
#include "DropdownChip.h"
#include "L10n.h"
#include "LookEdit.h"
#include "PanelColors.h"
#include "PanelFonts.h"
#include "Retranslate.h"
#include "TitledSliderRow.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The enum value, not the place in this list, picks the slot in m_lookChips and the grid cell, so
// the values must be distinct and lie in 0 to 2. A fourth look would need a longer array in the
// header as well as an entry here and a case in label().
constexpr std::array<BlackAndWhiteLook, 3> looks {
    BlackAndWhiteLook::neutral, BlackAndWhiteLook::highContrast, BlackAndWhiteLook::matte};
// This order is the chips' order in their row, while m_filterChips is indexed by the enum value,
// which has to stay within 0 to 4.
constexpr std::array<BlackAndWhiteColorFilter, 5> filters {BlackAndWhiteColorFilter::none,
    BlackAndWhiteColorFilter::yellow, BlackAndWhiteColorFilter::red, BlackAndWhiteColorFilter::green,
    BlackAndWhiteColorFilter::blue};
constexpr double offCardOpacity = 0.58;
constexpr double cardRadius = 11;

// The card of the filters and the strength, a rounded rectangle in the card colours.
class FilterCard : public QWidget
{
public:
    using QWidget::QWidget;
    void setColors(const QColor& fill, const QColor& border)
    {
        m_fill = fill;
        m_border = border;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(m_border, 1));
        painter.setBrush(m_fill);
        // A 1-point pen reaches half a point to each side of its path, so the path is inset by
        // 0.5: on a width of 100 it runs from 0.5 to 99.5 and the stroke ends at 0 and 100 instead
        // of being cut off.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cardRadius, cardRadius);
    }

private:
    QColor m_fill;
    QColor m_border;
};

// The filters' glyph at the head of their row.
class FilterGlyph : public QWidget
{
public:
    explicit FilterGlyph(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(12, 12);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setColor(const QColor& color)
    {
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintDropdownGlyph(painter, DropdownGlyph::colorFilters, rect(), m_color);
    }

private:
    QColor m_color;
};

// The idle fill and border come from the caller because the chips lie on two different grounds; an
// active chip gets the same accent tints on either.
DropdownChip::Colors chipColors(
    ColorScheme scheme, bool active, const QColor& idleFill, const QColor& idleBorder)
{
    DropdownChip::Colors colors;
    colors.text = active ? PanelColors::primaryText(scheme) : CompactDropdownColors::dimmedText(scheme);
    colors.caption = colors.text;
    colors.fill = active ? CompactDropdownColors::accent(0.18) : idleFill;
    colors.border = active ? CompactDropdownColors::accent(0.46) : idleBorder;
    return colors;
}

} // namespace

BlackAndWhiteCompactControl::BlackAndWhiteCompactControl(
    BorderWorkflowModel& model, PanelState& panel, LookPanelHooks hooks, QWidget* parent)
    : CompactDropdownControl(model, panel, std::move(hooks), PanelState::Dropdown::blackAndWhite,
        PanelState::Measure::bwCompactButtonWidth, CompactDropdownButton::Style {9, 4, 0.72}, parent)
{
    setObjectName(QStringLiteral("blackAndWhiteCompactControl"));
    setContent(buildContent());
    presenter().setPopupAnchorPoint(QPointF(0.33, 0.05));
    // The button's width less panelWidth is negative for a panel wider than the button, which then
    // reaches out to the left. A callback is used because fieldWidth() changes the button's width
    // with the settings.
    presenter().setInlinePlacement([this] {
        // The panel's trailing edge is the button's; the arrow is drawn a point to the right of
        // its place over the button's middle.
        return CompactDropdownPresenter::InlinePlacement {button()->width() - panelWidth,
            arrowLeading(m_panel.measure(PanelState::Measure::bwCompactButtonWidth)) + 1};
    });

    AppSettings& settings = m_model.settings();
    // The corners and the double border are followed too because fieldWidth() depends on them. The
    // loop works only while these four signals share one signature, as the braced list must deduce
    // to a single type.
    for (auto signal : {&AppSettings::blackAndWhiteEnabledChanged, &AppSettings::roundedCornersEnabledChanged,
             &AppSettings::beveledCornersEnabledChanged, &AppSettings::doubleBorderEnabledChanged})
        connect(&settings, signal, this, &BlackAndWhiteCompactControl::showSettings);
    connect(
        &settings, &AppSettings::blackAndWhiteLookChanged, this, &BlackAndWhiteCompactControl::showSettings);
    connect(&settings, &AppSettings::blackAndWhiteColorFilterChanged, this,
        &BlackAndWhiteCompactControl::showSettings);
    connect(&settings, &AppSettings::blackAndWhiteIntensityChanged, this,
        &BlackAndWhiteCompactControl::showSettings);
    retranslateWith(this, [this] { words(); });
}

QWidget* BlackAndWhiteCompactControl::buildContent()
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("blackAndWhitePanel"));
    QVBoxLayout* column = startPanelContent(content, m_title);

    const DropdownChip::Style modeStyle {11, 9, 5, 30, 8, 6, 0.85};
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    m_colorChip = new DropdownChip(modeStyle, content);
    m_colorChip->setGlyph(DropdownGlyph::palette);
    connect(m_colorChip, &QAbstractButton::clicked, this, [this] {
        // Only the switch is written here. Look, filter and strength are left alone, so a later
        // click on a look chip brings back the filter and strength chosen before.
        m_model.editLook(LookEdit::full, [](AppSettings& s) { s.setBlackAndWhiteEnabled(false); });
    });
    grid->addWidget(m_colorChip, 0, 0);
    for (const BlackAndWhiteLook look : looks) {
        auto* chip = new DropdownChip(modeStyle, content);
        connect(chip, &QAbstractButton::clicked, this, [this, look] {
            // The switch and the look go into one edit, so a click on a look while colour is
            // active also turns the conversion on.
            m_model.editLook(LookEdit::full, [look](AppSettings& s) {
                s.setBlackAndWhiteEnabled(true);
                s.setBlackAndWhiteLook(look);
            });
        });
        m_lookChips.at(std::size_t(look)) = chip;
        // Cell 0 is the colour chip, so the looks start at 1 in the two-column grid: value 0 goes
        // to row 0, column 1; value 1 to cell 2, which is row 1, column 0; value 2 to row 1,
        // column 1.
        const int cell = 1 + int(look);
        grid->addWidget(chip, cell / 2, cell % 2);
    }
    column->addLayout(grid);

    auto* card = new FilterCard(content);
    m_card = card;
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(8, 8, 8, 8);
    cardColumn->setSpacing(8);
    auto* filterRow = new QHBoxLayout;
    filterRow->setSpacing(6);
    m_filterGlyph = new FilterGlyph(card);
    filterRow->addWidget(m_filterGlyph, 0, Qt::AlignVCenter);
    const DropdownChip::Style filterStyle {11, 9, 5, 28, 8, 4, 1};
    for (const BlackAndWhiteColorFilter filter : filters) {
        auto* chip = new DropdownChip(filterStyle, card);
        // The letters are not translated, so they are set once here and words() leaves them alone.
        chip->setText(chipText(filter));
        connect(chip, &QAbstractButton::clicked, this, [this, filter] {
            m_model.editLook(LookEdit::full, [filter](AppSettings& s) {
                s.setBlackAndWhiteEnabled(true);
                s.setBlackAndWhiteColorFilter(filter);
            });
        });
        m_filterChips.at(std::size_t(filter)) = chip;
        filterRow->addWidget(chip, 1);
    }
    cardColumn->addLayout(filterRow);
    m_intensity = new TitledSliderRow(0, 100, card);
    // Each movement replaces the pending render, so the preview follows once the handle rests.
    connect(m_intensity, &TitledSliderRow::valueEdited, this, [this](double value) {
        m_model.editLook(LookEdit::full, [value](AppSettings& s) {
            s.setBlackAndWhiteEnabled(true);
            s.setBlackAndWhiteIntensity(value);
        });
    });
    cardColumn->addWidget(m_intensity);
    // The card owns the effect. showSettings fetches it with graphicsEffect() and casts it
    // unchecked, so an effect of another type must not take its place.
    card->setGraphicsEffect(new QGraphicsOpacityEffect(card));
    column->addWidget(card);
    return content;
}

void BlackAndWhiteCompactControl::words()
{
    m_title->setText(L10n::t(L10nKey::blackAndWhite));
    const QString help = L10n::t(L10nKey::blackAndWhiteTooltip);
    button()->setToolTip(help);
    m_colorChip->setText(L10n::t(L10nKey::color));
    m_colorChip->setAccessibleName(m_colorChip->text());
    m_colorChip->setToolTip(help);
    for (const BlackAndWhiteLook look : looks) {
        DropdownChip* chip = lookChip(look);
        chip->setText(label(look));
        chip->setAccessibleName(chip->text());
        chip->setToolTip(help);
    }
    for (const BlackAndWhiteColorFilter filter : filters) {
        DropdownChip* chip = filterChip(filter);
        chip->setToolTip(tooltip(filter));
        // The chip shows just a letter or a dash, so a screen reader gets the longer tooltip,
        // which has to be set first because it is read back here.
        chip->setAccessibleName(chip->toolTip());
    }
    m_intensity->setTitle(L10n::t(L10nKey::blackAndWhiteContrast));
    m_intensity->setHelp(help);
    // The button's text and accessible name hold translated words too, but are put together in
    // showSettings.
    showSettings();
}

void BlackAndWhiteCompactControl::showSettings()
{
    const AppSettings& settings = m_model.settings();
    const bool on = settings.blackAndWhiteEnabled();
    button()->setFieldWidth(fieldWidth(
        settings.roundedCornersEnabled(), settings.beveledCornersEnabled(), settings.doubleBorderEnabled()));
    button()->setText(selectedText(on, settings.blackAndWhiteLook(), settings.blackAndWhiteColorFilter()));
    // The text is read back from the button, so this has to follow setText.
    button()->setAccessibleName(
        QStringLiteral("%1: %2").arg(L10n::t(L10nKey::blackAndWhite), button()->text()));
    m_colorChip->setActive(!on);
    for (const BlackAndWhiteLook look : looks)
        lookChip(look)->setActive(on && settings.blackAndWhiteLook() == look);
    for (const BlackAndWhiteColorFilter filter : filters) {
        // With the conversion off no filter is highlighted, though the settings may still hold
        // one; it lights up again when the conversion comes back.
        filterChip(filter)->setActive(on && settings.blackAndWhiteColorFilter() == filter);
        filterChip(filter)->setEnabled(on);
    }
    m_intensity->setValue(settings.blackAndWhiteIntensity());
    m_intensity->setValueText(intensityText(settings.blackAndWhiteIntensity()));
    // While the conversion is off the card is only a preview of what it would do: faded, and every
    // click on it falls through to the dropdown around it.
    m_card->setEnabled(on);
    m_card->setAttribute(Qt::WA_TransparentForMouseEvents, !on);
    static_cast<QGraphicsOpacityEffect*>(m_card->graphicsEffect())->setOpacity(on ? 1.0 : offCardOpacity);
    applyColors();
}

// Changes colours only, and reads each chip's state back with isActive() instead of comparing the
// settings again. It can therefore run on its own, provided showSettings has set those states.
void BlackAndWhiteCompactControl::applyColors()
{
    const ColorScheme scheme = colorScheme();
    const bool on = m_model.settings().blackAndWhiteEnabled();
    button()->setGlyph(on ? DropdownGlyph::halfFilledCircle : DropdownGlyph::palette,
        on ? CompactDropdownColors::accent(0.88) : CompactDropdownColors::dimmedText(scheme));
    button()->setCapsuleColors(
        on ? CompactDropdownColors::accent(0.14) : CompactDropdownColors::panelFill(scheme),
        on ? CompactDropdownColors::accent(0.42) : CompactDropdownColors::panelBorder(scheme));
    button()->setTextColor(PanelColors::primaryText(scheme), CompactDropdownColors::dimmedText(scheme));

    QPalette titlePalette = m_title->palette();
    titlePalette.setColor(QPalette::WindowText, PanelColors::secondaryText(scheme));
    m_title->setPalette(titlePalette);
    const QColor cardFill = CompactDropdownColors::cardFill(scheme);
    const QColor cardBorder = CompactDropdownColors::cardBorder(scheme);
    m_colorChip->setColors(chipColors(scheme, m_colorChip->isActive(), cardFill, cardBorder));
    for (DropdownChip* chip : m_lookChips)
        chip->setColors(chipColors(scheme, chip->isActive(), cardFill, cardBorder));
    // These chips lie on the card, which is itself painted in cardFill, so when idle they take the
    // panel's colours to stand out from it.
    for (DropdownChip* chip : m_filterChips)
        chip->setColors(chipColors(scheme, chip->isActive(), CompactDropdownColors::panelFill(scheme),
            CompactDropdownColors::panelBorder(scheme)));
    // FilterCard and FilterGlyph are local to this source file, so the header can hold them only
    // as QWidget pointers. The casts rely on buildContent having created exactly these types.
    static_cast<FilterCard*>(m_card)->setColors(cardFill, cardBorder);
    static_cast<FilterGlyph*>(m_filterGlyph)->setColor(PanelColors::secondaryText(scheme));
    m_intensity->setColors(PanelColors::secondaryText(scheme), CompactDropdownColors::dimmedText(scheme));
}

// With the conversion off, look and filter are ignored. No filter gives the look alone, without
// the dash its chip shows; yellow gives the look's name, a space and Y.
QString BlackAndWhiteCompactControl::selectedText(
    bool enabled, BlackAndWhiteLook look, BlackAndWhiteColorFilter filter)
{
    if (!enabled)
        return L10n::t(L10nKey::color);
    if (filter == BlackAndWhiteColorFilter::none)
        return label(look);
    return label(look) + QLatin1Char(' ') + chipText(filter);
}

// The narrowest case is tested first, since the second test would also catch it. Rounded corners
// with a double border give 96, other cases with rounded or beveled corners 108, and the rest 142,
// a double border on its own included.
double BlackAndWhiteCompactControl::fieldWidth(bool roundedCorners, bool beveledCorners, bool doubleBorder)
{
    if (roundedCorners && doubleBorder)
        return 96;
    if (roundedCorners || beveledCorners)
        return 108;
    return 142;
}

// Panel and button end at the same edge, so the button's middle lies half its width in from there:
// a width of 142 gives panelWidth - 80 before the limits. The result is then kept between 12 and
// 256, however wide or narrow the button is.
double BlackAndWhiteCompactControl::arrowLeading(double buttonWidth)
{
    return std::min(256.0, std::max(12.0, panelWidth - 9 - buttonWidth / 2));
}

QString BlackAndWhiteCompactControl::label(BlackAndWhiteLook look)
{
    switch (look) {
    case BlackAndWhiteLook::neutral:
        return L10n::t(L10nKey::blackAndWhiteNeutral);
    case BlackAndWhiteLook::highContrast:
        return L10n::t(L10nKey::blackAndWhiteHighContrast);
    case BlackAndWhiteLook::matte:
        return L10n::t(L10nKey::blackAndWhiteMatte);
    }
    // Reached only by a value outside the enum. Without a default case the compiler can warn when
    // a new look has no label.
    return {};
}

QString BlackAndWhiteCompactControl::tooltip(BlackAndWhiteColorFilter filter)
{
    switch (filter) {
    case BlackAndWhiteColorFilter::none:
        return L10n::t(L10nKey::blackAndWhiteFilterNoneTooltip);
    case BlackAndWhiteColorFilter::yellow:
        return L10n::t(L10nKey::blackAndWhiteFilterYellowTooltip);
    case BlackAndWhiteColorFilter::red:
        return L10n::t(L10nKey::blackAndWhiteFilterRedTooltip);
    case BlackAndWhiteColorFilter::green:
        return L10n::t(L10nKey::blackAndWhiteFilterGreenTooltip);
    case BlackAndWhiteColorFilter::blue:
        return L10n::t(L10nKey::blackAndWhiteFilterBlueTooltip);
    }
    return {};
}

QString BlackAndWhiteCompactControl::chipText(BlackAndWhiteColorFilter filter)
{
    switch (filter) {
    case BlackAndWhiteColorFilter::none:
        return QString(QChar(0x2014));
    case BlackAndWhiteColorFilter::yellow:
        return QStringLiteral("Y");
    case BlackAndWhiteColorFilter::red:
        return QStringLiteral("R");
    case BlackAndWhiteColorFilter::green:
        return QStringLiteral("G");
    case BlackAndWhiteColorFilter::blue:
        return QStringLiteral("B");
    }
    return {};
}

QString BlackAndWhiteCompactControl::intensityText(double intensity)
{
    // lround takes halves away from zero: 62.4 gives 62% and 62.5 gives 63%.
    return QString::number(std::lround(intensity)) + QLatin1Char('%');
}
