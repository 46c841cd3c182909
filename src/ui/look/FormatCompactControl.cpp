/*
 * Shows the output ratio and mode held in the settings and turns taps into edits of them. A tap
 * does not touch the chips: it edits the settings, whose change signals run showSettings, which
 * updates the button and chips and ends in applyColors. The static functions hold the rules and
 * take the current state as arguments. Eight cells cover both orientations because a preset is
 * matched to its cell directly or through swappedOrientation.
 */
#include "FormatCompactControl.h"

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

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using Preset = OutputAspectRatioPreset;

// Multiplies the alpha the colour already has: 0.5 at an opacity of 0.58 becomes 0.29.
QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

bool isInstagram(Preset preset)
{
    return preset == Preset::square1x1 || preset == Preset::portrait4x5 || preset == Preset::story9x16
        || preset == Preset::instagramLandscape191x1;
}

QString presetText(Preset preset)
{
    return preset == Preset::original ? L10n::t(L10nKey::formatOriginal) : shortLabel(preset);
}

} // namespace

// The position in this list is also the index into m_cells and the place in the grid, four to a
// row: classic3x2 at index 5 lands in the second row, second column. A change in length must be
// made in the type of m_cells too.
const std::array<OutputAspectRatioPreset, 8> FormatCompactControl::aspectMenuPresets {Preset::original,
    Preset::square1x1, Preset::portrait4x5, Preset::story9x16, Preset::instagramLandscape191x1,
    Preset::classic3x2, Preset::classic4x3, Preset::landscape7x5};

FormatCompactControl::FormatCompactControl(
    BorderWorkflowModel& model, PanelState& panel, LookPanelHooks hooks, QWidget* parent)
    : CompactDropdownControl(model, panel, std::move(hooks), PanelState::Dropdown::format,
        PanelState::Measure::formatCompactButtonWidth, CompactDropdownButton::Style {9, 5, 0.9}, parent)
{
    setObjectName(QStringLiteral("formatCompactControl"));
    // The content has to be built before the signals below are connected, because words,
    // showSettings and applyColors use the title and chips without checking for null.
    setContent(buildContent());
    presenter().setPopupAnchorPoint(QPointF(0.5, 0));
    // The width is read at each call, so the placement follows a button that has been measured
    // again. The shift is negated because the panel reaches out to the left.
    presenter().setInlinePlacement([this] {
        const double width = m_panel.measure(PanelState::Measure::formatCompactButtonWidth);
        return CompactDropdownPresenter::InlinePlacement {-inlineShift(width), arrowLeading(width)};
    });

    AppSettings& settings = m_model.settings();
    connect(
        &settings, &AppSettings::outputAspectRatioPresetChanged, this, &FormatCompactControl::showSettings);
    connect(&settings, &AppSettings::outputAspectModeChanged, this, &FormatCompactControl::showSettings);
    connect(&settings, &AppSettings::roundedCornersEnabledChanged, this, &FormatCompactControl::showSettings);
    connect(&settings, &AppSettings::beveledCornersEnabledChanged, this, &FormatCompactControl::showSettings);
    retranslateWith(this, [this] { words(); });
}

QWidget* FormatCompactControl::buildContent()
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("formatPanel"));
    QVBoxLayout* column = startPanelContent(content, m_title);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    // The values follow the field order of DropdownChip::Style: title 11, no glyph or spacing,
    // height at least 40, radius 9, inset 4. The last one, 1, means a long title is cut, not
    // shrunk.
    const DropdownChip::Style cellStyle {11, 0, 0, 40, 9, 4, 1};
    for (std::size_t i = 0; i < aspectMenuPresets.size(); ++i) {
        const Preset entry = aspectMenuPresets.at(i);
        auto* chip = new DropdownChip(cellStyle, content);
        if (isInstagram(entry))
            chip->setCaption(QStringLiteral("Instagram"));
        // The entry is captured by value because the loop's variable is gone by the time of a
        // click; the current preset is read at the click itself.
        connect(chip, &QAbstractButton::clicked, this, [this, entry] {
            choosePreset(presetAfterCellTap(entry, m_model.settings().outputAspectRatioPreset()));
        });
        m_cells.at(i) = chip;
        grid->addWidget(chip, int(i) / 4, int(i) % 4);
    }
    for (int col = 0; col < 4; ++col)
        grid->setColumnStretch(col, 1);
    column->addLayout(grid);

    auto* chips = new QHBoxLayout;
    chips->setSpacing(6);
    const DropdownChip::Style chipStyle {11, 10, 5, 30, 8, 6, 1};
    m_polaroidChip = new DropdownChip(chipStyle, content);
    m_polaroidChip->setGlyph(DropdownGlyph::photo);
    connect(m_polaroidChip, &QAbstractButton::clicked, this, [this] {
        m_model.editLook(LookEdit::fullWithPresets,
            [](AppSettings& s) { s.setOutputAspectMode(modeAfterPolaroidTap(s.outputAspectMode())); });
    });
    m_swapChip = new DropdownChip(chipStyle, content);
    m_swapChip->setGlyph(DropdownGlyph::arrowLeftRight);
    connect(m_swapChip, &QAbstractButton::clicked, this,
        [this] { choosePreset(presetAfterSwap(m_model.settings().outputAspectRatioPreset())); });
    chips->addWidget(m_polaroidChip, 1);
    chips->addWidget(m_swapChip, 1);
    column->addLayout(chips);
    return content;
}

void FormatCompactControl::choosePreset(OutputAspectRatioPreset preset)
{
    // Stored even when unchanged: the tap still counts as the user's edit of the look.
    m_model.editLook(
        LookEdit::fullWithPresets, [preset](AppSettings& s) { s.setOutputAspectRatioPreset(preset); });
}

// Finds exact entries only. A preset that shows through its partner gives null, so pass it through
// selectedAspectMenuPreset first.
DropdownChip* FormatCompactControl::cell(OutputAspectRatioPreset entry) const
{
    const auto at = std::find(aspectMenuPresets.begin(), aspectMenuPresets.end(), entry);
    return at == aspectMenuPresets.end() ? nullptr : m_cells.at(std::size_t(at - aspectMenuPresets.begin()));
}

void FormatCompactControl::words()
{
    m_title->setText(L10n::t(L10nKey::format));
    button()->setToolTip(L10n::t(L10nKey::formatDropdownTooltip));
    for (std::size_t i = 0; i < aspectMenuPresets.size(); ++i) {
        const Preset entry = aspectMenuPresets.at(i);
        m_cells.at(i)->setText(presetText(entry));
        m_cells.at(i)->setToolTip(formatLabel(entry));
        m_cells.at(i)->setAccessibleName(formatLabel(entry));
    }
    m_polaroidChip->setText(L10n::t(L10nKey::formatPolaroid));
    m_polaroidChip->setAccessibleName(m_polaroidChip->text());
    m_swapChip->setText(L10n::t(L10nKey::formatSwapOrientation));
    m_swapChip->setAccessibleName(m_swapChip->text());
    // The button's text and accessible name contain translated words too, and showSettings is what
    // composes them.
    showSettings();
}

void FormatCompactControl::showSettings()
{
    const AppSettings& settings = m_model.settings();
    const Preset current = settings.outputAspectRatioPreset();
    const OutputAspectMode mode = settings.outputAspectMode();
    button()->setFieldWidth(
        fieldWidth(current, mode, settings.roundedCornersEnabled() || settings.beveledCornersEnabled()));
    button()->setText(selectedText(current, mode));
    button()->setAccessibleName(QStringLiteral("%1: %2").arg(L10n::t(L10nKey::format), button()->text()));
    const Preset selected = selectedAspectMenuPreset(current);
    for (std::size_t i = 0; i < aspectMenuPresets.size(); ++i)
        m_cells.at(i)->setActive(aspectMenuPresets.at(i) == selected);
    m_polaroidChip->setActive(mode == OutputAspectMode::polaroid);
    // While the swap chip is hidden, the row's layout gives its space to the polaroid chip.
    m_swapChip->setVisible(showsSwapChip(current));
    // Lit when the current preset is the other orientation of the highlighted cell, not the cell's
    // own entry.
    m_swapChip->setActive(current == swappedOrientation(selected));
    // Has to come last, since the chips' colours depend on the active states set above.
    applyColors();
}

void FormatCompactControl::applyColors()
{
    const ColorScheme scheme = colorScheme();
    const QColor text = PanelColors::primaryText(scheme);
    button()->setGlyph(DropdownGlyph::arrowLeftRight, withOpacity(text, 0.85));
    button()->setCapsuleColors(
        CompactDropdownColors::panelFill(scheme), CompactDropdownColors::panelBorder(scheme));
    button()->setTextColor(text, CompactDropdownColors::dimmedText(scheme));

    QPalette titlePalette = m_title->palette();
    titlePalette.setColor(QPalette::WindowText, PanelColors::secondaryText(scheme));
    m_title->setPalette(titlePalette);
    for (DropdownChip* chip : m_cells) {
        const bool selected = chip->isActive();
        // The order is that of DropdownChip::Colors: text, caption, fill, border.
        chip->setColors({text, withOpacity(text, 0.58),
            selected ? CompactDropdownColors::accent(0.16) : CompactDropdownColors::cardFill(scheme),
            selected ? CompactDropdownColors::accent(0.46) : CompactDropdownColors::cardBorder(scheme)});
    }
    for (DropdownChip* chip : {m_polaroidChip, m_swapChip}) {
        const bool active = chip->isActive();
        const QColor chipText = active ? text : CompactDropdownColors::dimmedText(scheme);
        chip->setColors({chipText, chipText,
            active ? CompactDropdownColors::accent(0.14) : CompactDropdownColors::cardFill(scheme),
            active ? CompactDropdownColors::accent(0.40) : CompactDropdownColors::cardBorder(scheme)});
    }
}

QString FormatCompactControl::selectedText(OutputAspectRatioPreset preset, OutputAspectMode mode)
{
    QString text = presetText(preset);
    if (mode == OutputAspectMode::polaroid)
        text += QStringLiteral(" (P)");
    return text;
}

// The widths are fixed for each case, not measured from the text, so a longer translation of the
// original format's name does not widen the field. The original format without polaroid gets 114,
// or 102 with corners on; in polaroid mode, which adds " (P)", it gets 122 or 110.
double FormatCompactControl::fieldWidth(OutputAspectRatioPreset preset, OutputAspectMode mode, bool cornersOn)
{
    const bool polaroid = mode == OutputAspectMode::polaroid;
    if (preset == Preset::original)
        return polaroid ? (cornersOn ? 110 : 122) : (cornersOn ? 102 : 114);
    return polaroid ? (cornersOn ? 102 : 112) : (cornersOn ? 92 : 100);
}

bool FormatCompactControl::isAspectMenuPresetSelected(
    OutputAspectRatioPreset entry, OutputAspectRatioPreset current)
{
    return current == entry || current == swappedOrientation(entry);
}

OutputAspectRatioPreset FormatCompactControl::selectedAspectMenuPreset(OutputAspectRatioPreset current)
{
    for (const Preset entry : aspectMenuPresets)
        if (isAspectMenuPresetSelected(entry, current))
            return entry;
    // No cell stands for this preset, so showSettings highlights none.
    return current;
}

QString FormatCompactControl::formatLabel(OutputAspectRatioPreset preset)
{
    if (preset == Preset::original)
        return L10n::t(L10nKey::formatOriginal);
    if (isInstagram(preset))
        return L10n::tf(L10nKey::formatInstagramFmt, shortLabel(preset));
    return shortLabel(preset);
}

// With portrait4x5 as the entry, its partner as the current preset stays as it is; any other
// current preset gives portrait4x5. Tapping a highlighted cell therefore never turns the format
// round; that is left to presetAfterSwap.
OutputAspectRatioPreset FormatCompactControl::presetAfterCellTap(
    OutputAspectRatioPreset entry, OutputAspectRatioPreset current)
{
    const Preset partner = swappedOrientation(entry);
    return current == partner ? partner : entry;
}

// Goes back and forth between a cell's entry and its partner: from portrait4x5 the first tap gives
// the partner, and the second finds portrait4x5 as the cell's entry and returns to it.
OutputAspectRatioPreset FormatCompactControl::presetAfterSwap(OutputAspectRatioPreset current)
{
    const Preset menu = selectedAspectMenuPreset(current);
    return current == menu ? swappedOrientation(menu) : menu;
}

// The mode before polaroid is not remembered, so two taps end in fit wherever they began.
OutputAspectMode FormatCompactControl::modeAfterPolaroidTap(OutputAspectMode mode)
{
    return mode == OutputAspectMode::polaroid ? OutputAspectMode::fit : OutputAspectMode::polaroid;
}

bool FormatCompactControl::showsSwapChip(OutputAspectRatioPreset current)
{
    const Preset selected = selectedAspectMenuPreset(current);
    return selected != Preset::original && selected != Preset::square1x1;
}

// A button 100 wide leaves 186 of the panel's 286, and 0.66 of that puts the panel 122.76 to its
// left. A button as wide as the panel or wider gives no shift.
double FormatCompactControl::inlineShift(double buttonWidth)
{
    return 0.66 * std::max(0.0, panelWidth - buttonWidth);
}

// Measured from the panel's left edge. For a button 100 wide its middle lies at 122.76 + 50 =
// 172.76, and the arrow starts 9 before it, at 163.76. The limits of 12 and 256 keep the arrow off
// the panel's ends.
double FormatCompactControl::arrowLeading(double buttonWidth)
{
    return std::min(256.0, std::max(12.0, inlineShift(buttonWidth) + 0.5 * buttonWidth - 9));
}
