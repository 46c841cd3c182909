#pragma once
// The model's Quick Look: the application's one preview window.

#include "OutputActions.h"

OutputActions::QuickLookPresenter quickLookWindowPresenter();
