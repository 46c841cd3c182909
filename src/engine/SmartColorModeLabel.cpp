/*
 * Gives an empty label for every mode, whichever is passed.
 */
#include "SmartColorModeLabel.h"

QString pillLabel(SmartColorMode)
{
    return {};
}
