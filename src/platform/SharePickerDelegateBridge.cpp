#include "SharePickerDelegateBridge.h"

SharePickerDelegateBridge::SharePickerDelegateBridge(QObject* parent)
    : QObject(parent)
{
}

void SharePickerDelegateBridge::sharingServicePickerDidChoose(bool serviceChosen)
{
    emitOnce(serviceChosen);
}

void SharePickerDelegateBridge::sharingServiceDidShare()
{
    emitOnce(true);
}

void SharePickerDelegateBridge::sharingServiceDidFailToShare(const QString&)
{
    // A failed service was still a choice: the caller only needs to know the menu is gone.
    emitOnce(true);
}

void SharePickerDelegateBridge::emitOnce(bool value)
{
    if (m_hasEmitted)
        return;
    m_hasEmitted = true;
    if (onChoose)
        onChoose(value);
}
