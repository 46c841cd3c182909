/*
 * Stores the clamped settings before signalling, so receivers read the new value.
 */
#include "ImageEditCopyPasteStore.h"

void ImageEditCopyPasteStore::copy(const ImageEditSettings& settings)
{
    m_copiedSettings = settings.clamped();
    Q_EMIT copiedSettingsChanged(m_copiedSettings);
}
