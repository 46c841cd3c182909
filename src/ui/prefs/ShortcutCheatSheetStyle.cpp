/*
 * Builds the two sets of measures, colours and fonts that the group cards are drawn with. Both
 * builders start from the struct's defaults: the screen form replaces only colours, fonts and the
 * key column's width, while the paper form also scales the spacings and padding and uses fixed
 * blacks on white, whatever the colour scheme. Both take their key font from one helper, so caps
 * differ between the forms in size and hinting, not in face.
 */
#include "ShortcutCheatSheetStyle.h"

#include "AppThemePalette.h"
#include "PanelColors.h"
#include "PanelFonts.h"

#include <QFontDatabase>

#include <cmath>

namespace {

QColor faded(QColor color, double opacity)
{
    // Multiplies the alpha the colour already has rather than replacing it: 0.5 faded by 0.84
    // gives 0.42.
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

// The key caps read in the desktop's fixed-width face, at the panels' pixel sizes.
QFont keyCapFont(double pixels)
{
    QFont font = panelFont(pixels, QFont::Bold);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Only the family is swapped, so the pixel size and bold weight from panelFont stay.
    font.setFamilies({fixed.family()});
    font.setStyleHint(QFont::Monospace);
    return font;
}

} // namespace

ShortcutCheatSheetStyle ShortcutCheatSheetStyle::overlay(ColorScheme scheme, double keyColumnWidth)
{
    const AppThemePalette theme {scheme};
    const bool dark = theme.isDark();
    // Measures not assigned below, such as cardPadding 18 and rowSpacing 11, keep the header's
    // defaults.
    ShortcutCheatSheetStyle style;
    style.cardFill = PanelColors::cardFill(scheme);
    style.cardStroke = dark ? QColor::fromRgbF(1, 1, 1, 0.10f) : QColor::fromRgbF(0, 0, 0, 0.09f);
    style.titleFont = panelFont(17, QFont::Bold);
    style.titleColor = faded(theme.primaryText(), 0.97);
    style.keyColumnWidth = keyColumnWidth;
    style.keyFont = keyCapFont(14);
    // Light on the dark caps; on the light caps white would all but vanish, so they take the text colour.
    style.keyText = dark ? QColor::fromRgbF(1, 1, 1, 0.97f) : faded(theme.primaryText(), 0.9);
    style.keyFill = QColor::fromRgbF(0, 0, 0, dark ? 0.26f : 0.08f);
    style.keyStroke = dark ? QColor::fromRgbF(1, 1, 1, 0.10f) : QColor::fromRgbF(0, 0, 0, 0.08f);
    style.descriptionFont = panelFont(15, QFont::DemiBold);
    style.descriptionColor = faded(theme.primaryText(), 0.84);
    return style;
}

ShortcutCheatSheetStyle ShortcutCheatSheetStyle::paper(double keyColumnWidth, double scale)
{
    // Rounds after scaling, so at scale 2 the 11.5-point key text becomes exactly 23 pixels; at
    // scale 1 it would round to 12.
    const auto scaled = [scale](double points) { return int(std::lround(points * scale)); };
    // Laid out without hinting, as the printer draws, so a line wraps on paper where it did here.
    const auto unhinted = [](QFont font) {
        font.setHintingPreference(QFont::PreferNoHinting);
        return font;
    };
    ShortcutCheatSheetStyle style;
    style.gridSpacing = scaled(16);
    style.cardPadding = scaled(16);
    style.titleSpacing = scaled(12);
    style.rowSpacing = 0;
    style.cardRadius = 18 * scale;
    style.cardFill = Qt::white;
    style.cardStroke = QColor::fromRgbF(0, 0, 0, 0.1f);
    style.titleFont = unhinted(panelFont(scaled(16), QFont::Bold));
    style.titleColor = QColor::fromRgbF(0, 0, 0, 0.9f);
    // A double, so it is scaled without rounding: 120 points become 240 at scale 2.
    style.keyColumnWidth = keyColumnWidth * scale;
    style.keyDescriptionGap = scaled(10);
    style.keyFont = unhinted(keyCapFont(scaled(11.5)));
    style.keyText = QColor::fromRgbF(0, 0, 0, 0.9f);
    style.keyFill = QColor::fromRgbF(0, 0, 0, 0.05f);
    // Zero alpha makes the key cap skip its outline.
    style.keyStroke = Qt::transparent;
    style.keyHorizontalPadding = scaled(10);
    style.keyVerticalPadding = scaled(5);
    style.descriptionFont = unhinted(panelFont(scaled(12), QFont::Medium));
    style.descriptionColor = QColor::fromRgbF(0, 0, 0, 0.82f);
    return style;
}
