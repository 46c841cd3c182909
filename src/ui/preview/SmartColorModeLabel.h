#pragma once
// The short name of a smart-colour mode shown on the panel's pills: the localized mode name without
// its explanation in brackets and without the word for "colour".

#include "SmartColorMode.h"

#include <QString>

QString pillLabel(SmartColorMode mode);
