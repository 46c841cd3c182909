#include "BorderWorkflowModel.h"

void BorderWorkflowModel::setOpenPanelRunner(OpenPanelRunner runner) { m_openPanelRunner = std::move(runner); }

void BorderWorkflowModel::runStandardOpenPanel(
    const OpenPanelRequest& request, std::function<void(const OpenPanelResponse&)> completion)
{
    if (m_openPanelRunner)
        m_openPanelRunner(request, std::move(completion));
    else
        completion({});
}
