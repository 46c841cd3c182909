/*
 * Fills a presenter with three capture-free callbacks, each fetching the shared controller only
 * when called, so building it touches no window.
 */
#include "QuickLookWindowPresenter.h"

#include "PreviewWindowController.h"

OutputActions::QuickLookPresenter quickLookWindowPresenter()
{
    OutputActions::QuickLookPresenter presenter;
    presenter.show = [](const QUrl& url, const QString& title) {
        PreviewWindowController::shared().show(url, title, false);
    };
    presenter.isShown = [] {
        const PreviewWindowController& window = PreviewWindowController::shared();
        // A panel that exists but is hidden counts as not shown.
        return window.panelExists() && window.isPanelVisible();
    };
    presenter.hide = [] { PreviewWindowController::shared().hide(); };
    return presenter;
}
