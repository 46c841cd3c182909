#pragma once
// How the shortcut sheet's group cards look: on screen in the panel's appearance, and on paper,
// always black on white. Both forms lay the same content out with these measures and colours.

#include "ColorScheme.h"

#include <QColor>
#include <QFont>

struct ShortcutCheatSheetStyle
{
    // the grid of group cards
    int gridSpacing = 16;

    // a group card
    int cardPadding = 18;
    // between the title and the first row
    int titleSpacing = 14;
    int rowSpacing = 11;
    double cardRadius = 18;
    QColor cardFill;
    QColor cardStroke;
    QFont titleFont;
    QColor titleColor;

    // a row: the key cap right-aligned in its column, then the description
    double keyColumnWidth = 138;
    int keyDescriptionGap = 12;
    QFont keyFont;
    // The key text may shrink to this share of its size before the column widens.
    double keyMinimumScale = 0.88;
    QColor keyText;
    QColor keyFill;
    // Transparent draws no outline.
    QColor keyStroke;
    int keyHorizontalPadding = 11;
    int keyVerticalPadding = 8;
    QFont descriptionFont;
    QColor descriptionColor;

    // The cards inside the panel's overlay.
    static ShortcutCheatSheetStyle overlay(ColorScheme scheme, double keyColumnWidth);
    // The printed page, laid out `scale` times its size in points (fonts only come in whole pixels).
    static ShortcutCheatSheetStyle paper(double keyColumnWidth, double scale);
};
