#pragma once
// An invisible layer over the whole panel while a compact dropdown is open: a click anywhere outside
// the dropdown closes it instead of reaching the control underneath. While no dropdown is open it is
// hidden and every click goes through. Screen readers never see it; the dropdowns have their own
// ways to close.

#include "NativeClickArea.h"

#include <functional>

class PanelState;

class CompactDropdownDismissHitArea : public NativeClickArea
{
    Q_OBJECT
public:
    // Becomes a child of `area` and keeps covering it; a click calls `dismiss`. A dropdown drawn
    // inside `area` must stack itself above this layer once it opens.
    CompactDropdownDismissHitArea(QWidget* area, PanelState& panel, std::function<void()> dismiss);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();

    PanelState& m_panel;
};
