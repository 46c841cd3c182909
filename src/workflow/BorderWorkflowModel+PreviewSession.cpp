#include "BorderWorkflowModel.h"

bool BorderWorkflowModel::hasPreviewSourceLoaded() const
{
    return !m_previewSourceURL.isEmpty() || !m_previewOriginalImage.isNull() || !m_previewBorderedImage.isNull();
}

void BorderWorkflowModel::setPreviewSources(const QList<QUrl>& urls, int)
{
    if (!urls.isEmpty())
        setPreviewSourceURL(urls.first());
}
