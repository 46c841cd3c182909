#include "BorderWorkflowModel.h"

void BorderWorkflowModel::cancelQuickLookPrewarm() { ++m_quickLookPrewarmGeneration; }
void BorderWorkflowModel::scheduleQuickLookPrewarmAfterIdle(const QUrl&) { }
void BorderWorkflowModel::discardQuickLookCache()
{
    m_quickLookCachedURL.reset();
    m_quickLookCachedSignature.reset();
    m_quickLookCachedMaxEdge.reset();
}
