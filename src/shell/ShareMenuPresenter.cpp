#include "ShareMenuPresenter.h"

#include "SharePicker.h"
#include "SharePickerDelegateBridge.h"

#include <QWidget>

OutputActions::SharePickerPresenter shareMenuPresenter()
{
    return [](const QString& filePath, const OutputActions::SharePickerAnchor& anchor,
               std::shared_ptr<SharePickerDelegateBridge> bridge) {
        auto* picker = new SharePicker(filePath, anchor.widget);
        picker->setDelegate(bridge.get());
        // The bridge lives as long as the menu can answer, also after the safety release.
        QObject::connect(picker, &QObject::destroyed, [bridge] {});
        picker->showRelativeTo(anchor.widget, anchor.rect);
    };
}
