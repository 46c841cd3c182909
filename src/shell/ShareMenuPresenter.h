#pragma once
// The model's share menu: the desktop's share menu for the copy, opened under the anchor the tray
// controller gives.

#include "OutputActions.h"

OutputActions::SharePickerPresenter shareMenuPresenter();
