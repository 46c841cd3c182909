#pragma once
// The black-and-white dropdown of the options' compact row: a button that names the current state
// (colour, or the look with its filter's letter) and a dropdown of four chips (colour and the three
// looks) over a card with the colour filters and the strength. Every choice edits the look at once
// and leaves the dropdown open; only the colour chip turns the conversion off.

#include "CompactDropdownControl.h"
#include "SettingEnums.h"

#include <array>

class DropdownChip;
class QLabel;
class TitledSliderRow;

class BlackAndWhiteCompactControl : public CompactDropdownControl
{
    Q_OBJECT
public:
    BlackAndWhiteCompactControl(
        BorderWorkflowModel& model, PanelState& panel, LookPanelHooks hooks, QWidget* parent = nullptr);

    // The button's text: colour while the conversion is off, else the look and the filter's letter.
    static QString selectedText(bool enabled, BlackAndWhiteLook look, BlackAndWhiteColorFilter filter);
    // Narrower as the corners and the second frame take room in the compact row.
    static double fieldWidth(bool roundedCorners, bool beveledCorners, bool doubleBorder);
    // The inline panel's arrow sits over the middle of a button this wide.
    static double arrowLeading(double buttonWidth);
    static QString label(BlackAndWhiteLook look);
    static QString tooltip(BlackAndWhiteColorFilter filter);
    // "—" for no filter, else the filter's letter.
    static QString chipText(BlackAndWhiteColorFilter filter);
    // The strength, to the nearest whole percent.
    static QString intensityText(double intensity);

    DropdownChip* colorChip() const { return m_colorChip; }
    DropdownChip* lookChip(BlackAndWhiteLook look) const { return m_lookChips.at(std::size_t(look)); }
    DropdownChip* filterChip(BlackAndWhiteColorFilter filter) const
    {
        return m_filterChips.at(std::size_t(filter));
    }
    // The card of the filters and the strength; it takes no input while the conversion is off.
    QWidget* filterCard() const { return m_card; }
    TitledSliderRow* intensityRow() const { return m_intensity; }

protected:
    void applyColors() override;

private:
    QWidget* buildContent();
    void showSettings();
    void words();

    QLabel* m_title = nullptr;
    DropdownChip* m_colorChip = nullptr;
    std::array<DropdownChip*, 3> m_lookChips {};
    std::array<DropdownChip*, 5> m_filterChips {};
    QWidget* m_card = nullptr;
    QWidget* m_filterGlyph = nullptr;
    TitledSliderRow* m_intensity = nullptr;
};
