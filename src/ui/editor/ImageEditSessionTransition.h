#pragma once
// A change of the editing session (the editor closed, another photo shown): what the comparison
// keeps of its before picture afterwards, and what the panel shows.

#include <QString>

#include <optional>

struct ImageEditSessionTransition
{
    bool showingBefore = false; // the panel's: the before picture is shown afterwards
    std::optional<QString> baselineSourcePath;
    int baselineSelectionIndex = 0;
    bool baselineNeedsRefresh = false;
    bool shouldClearSnapshots = false; // both before pictures go
    bool shouldResetToFitPending = false; // the panel's: fit the zoom once the next preview arrives
};
