#pragma once
// The measures of the corners row, in pixels. With rounded corners on two frames the row holds a
// third corner toggle and tightens every gap so the compact row keeps its width.

struct OptionsRowMeasures
{
    int cardItemSpacing = 8;
    int cardInsetHorizontal = 10;
    int cardInsetVertical = 8;
    int cornerGroupSpacing = 8;
    int cornerGroupSideInset = 0;
    int spacerMinimum = 6;
    int dividerHeight = 30;
    int compactRowSpacing = 4;
    int compactRowSideInset = 0;
    int cornerSliderWidth = 127;
    int cornerFieldWidth = 54;

    static OptionsRowMeasures forLayout(bool tight)
    {
        if (!tight)
            return {};
        return {6, 8, 7, 6, 2, 0, 28, 3, 2, 98, 50};
    }
};
