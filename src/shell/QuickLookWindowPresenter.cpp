#include "QuickLookWindowPresenter.h"

#include "FinderQuickLookController.h"

BorderWorkflowModel::QuickLookPresenter quickLookWindowPresenter()
{
    BorderWorkflowModel::QuickLookPresenter presenter;
    presenter.show = [](const QUrl& url, const QString& title) {
        FinderQuickLookController::shared().show(url, title, false);
    };
    presenter.isShown = [] {
        const FinderQuickLookController& window = FinderQuickLookController::shared();
        return window.panelExists() && window.isPanelVisible();
    };
    presenter.hide = [] { FinderQuickLookController::shared().hide(); };
    return presenter;
}
