#include "CompactDropdownDismissHitArea.h"

#include "HiddenAccessible.h"
#include "PanelState.h"

#include <QEvent>

CompactDropdownDismissHitArea::CompactDropdownDismissHitArea(
    QWidget* area, PanelState& panel, std::function<void()> dismiss)
    : NativeClickArea(area)
    , m_panel(panel)
{
    HiddenAccessible::hideEveryWidgetOfClass("CompactDropdownDismissHitArea");
    setObjectName(QStringLiteral("compactDropdownDismissHitArea"));
    setFocusPolicy(Qt::NoFocus);
    setGeometry(area->rect());
    area->installEventFilter(this);
    connect(this, &NativeClickArea::actionTriggered, this, [dismiss = std::move(dismiss)] {
        if (dismiss)
            dismiss();
    });
    connect(&m_panel, &PanelState::flagChanged, this, [this](PanelState::Flag which) {
        if (which == PanelState::Flag::showFormatPopover || which == PanelState::Flag::showAuraPopover
            || which == PanelState::Flag::showBlackAndWhitePopover)
            follow();
    });
    // Hidden explicitly, so showing the panel does not show it along with its other children.
    hide();
    follow();
}

void CompactDropdownDismissHitArea::follow()
{
    const bool open = m_panel.isAnyCompactPopoverOpen();
    if (open == !isHidden())
        return;
    // Raised only when the first dropdown opens: a dropdown that stacked itself above the layer
    // stays there while the buttons switch from one dropdown to another.
    if (open) {
        setGeometry(parentWidget()->rect());
        raise();
    }
    setVisible(open);
}

bool CompactDropdownDismissHitArea::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return NativeClickArea::eventFilter(watched, event);
}
