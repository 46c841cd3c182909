#pragma once
// The shadow's offset and blur share the bevel depth's track: one mapping under two names.

#include "LogBevelSlider.h"

using LogSmallPercentSlider = LogBevelSlider;
