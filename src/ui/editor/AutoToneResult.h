#pragma once
// What the automatic exposure proposes: exposure in stops (-2.5...2.5), shadows and highlights
// (-80...80 each), already within the adjustments' ranges.

struct AutoToneResult
{
    double exposure = 0;
    double shadows = 0;
    double highlights = 0;
};
