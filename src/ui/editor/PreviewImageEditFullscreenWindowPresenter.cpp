#include "PreviewImageEditFullscreenWindowPresenter.h"

#include "HiddenAccessible.h"
#include "PanelColors.h"
#include "PreviewImageEditFullscreenWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

PreviewImageEditFullscreenWindowPresenter::PreviewImageEditFullscreenWindowPresenter(QWidget* parent)
    : QWidget(parent)
{
    HiddenAccessible::hideEveryWidgetOfClass("PreviewImageEditFullscreenWindowPresenter");
    setObjectName(QStringLiteral("previewImageEditFullscreenWindowPresenter"));
    // It only watches which window it is in: nothing to see, click or focus.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(0, 0);
    // The parent given here arrives before this class sees its own events.
    if (parent)
        scheduleAttach();
}

PreviewImageEditFullscreenWindowPresenter::~PreviewImageEditFullscreenWindowPresenter()
{
    // The host may be in the middle of its own destruction: no signal reaches it, nothing is
    // moved into this half-gone tree, and its window is given back only once it is known to live.
    blockSignals(true);
    m_visibilityCheck.cancel();
    // The root view goes along: with the large window, or as a child of this presenter.
    m_rootView = nullptr;
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    forgetWindow();
    restoreHostLater();
}

void PreviewImageEditFullscreenWindowPresenter::setPresented(bool presented)
{
    if (presented == m_presented)
        return;
    m_presented = presented;
    inputChanged();
}

void PreviewImageEditFullscreenWindowPresenter::setRootView(QWidget* view)
{
    if (view == m_rootView)
        return;
    QWidget* previous = m_rootView;
    m_rootView = view;
    if (previous) {
        if (m_window && m_window->content() == previous)
            m_window->setContent(nullptr);
        previous->hide();
        previous->setParent(this);
        // Later: the old screen may be the one whose button led here.
        previous->deleteLater();
    }
    if (m_window)
        m_window->setContent(view);
    else
        parkRootView();
    inputChanged();
}

void PreviewImageEditFullscreenWindowPresenter::setAppearance(ColorScheme appearance)
{
    if (m_appearance == appearance)
        return;
    m_appearance = appearance;
    inputChanged();
}

bool PreviewImageEditFullscreenWindowPresenter::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
        if (!parentWidget()) {
            detach();
            break;
        }
        // Moved here by hand: shown with its new window, so that it hears of later moves.
        if (isHidden() && !testAttribute(Qt::WA_WState_ExplicitShowHide) && parentWidget()->isVisible())
            show();
        // Back in a window while the large one is still wanted: a new one is made for it.
        if (m_presented && !m_window)
            updateFromInputs();
        scheduleAttach();
        break;
    case QEvent::Show:
        // Shown again, perhaps in another window than before.
        scheduleAttach();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void PreviewImageEditFullscreenWindowPresenter::inputChanged()
{
    updateFromInputs();
    scheduleAttach();
}

void PreviewImageEditFullscreenWindowPresenter::updateFromInputs()
{
    if (!m_presented) {
        m_visibilityCheck.cancel();
        if (m_window)
            m_window->hide();
        writeWindowVisible(false);
        restoreHostWindowPresentation();
        return;
    }
    PreviewImageEditFullscreenWindow* window = ensureWindow();
    if (m_appearance)
        window->setPalette(PanelColors::palette(*m_appearance));
    window->setContent(m_rootView);
    attach(m_hostWindow);
    positionWindow();
    bringWindowForward();
    publishWindowVisibility();
    scheduleVisibilityVerification();
    updateHostWindowPresentation();
}

void PreviewImageEditFullscreenWindowPresenter::scheduleAttach()
{
    // After the change that led here has settled, with the window the presenter is in by then.
    QMetaObject::invokeMethod(
        this, [this] { attach(trackedWindow()); }, Qt::QueuedConnection);
}

QWidget* PreviewImageEditFullscreenWindowPresenter::trackedWindow() const
{
    return parentWidget() ? window() : nullptr;
}

void PreviewImageEditFullscreenWindowPresenter::attach(QWidget* window)
{
    QWidget* host = window ? window : resolvedHostWindow();
    // A host hidden for the large window is given back before another takes its place; left as it
    // is, it would stay invisible and let every click through.
    if (host != m_hostWindow)
        restoreHostWindowPresentation();
    m_hostWindow = host;
    if (m_presented) {
        positionWindow();
        updateHostWindowPresentation();
    }
}

void PreviewImageEditFullscreenWindowPresenter::detach()
{
    m_visibilityCheck.cancel();
    if (m_window) {
        disconnect(m_window, nullptr, this, nullptr);
        m_window->hide();
    }
    writeWindowVisible(false);
    restoreHostWindowPresentation();
    forgetWindow();
    m_hostWindow = nullptr;
    m_hasAppliedInitialFrame = false;
}

PreviewImageEditFullscreenWindow* PreviewImageEditFullscreenWindowPresenter::ensureWindow()
{
    if (m_window)
        return m_window;
    auto* window = new PreviewImageEditFullscreenWindow;
    m_window = window;
    connect(window, &PreviewImageEditFullscreenWindow::closing, this,
        &PreviewImageEditFullscreenWindowPresenter::windowClosing);
    connect(window, &PreviewImageEditFullscreenWindow::frameChanged, this,
        &PreviewImageEditFullscreenWindowPresenter::persistWindowFrame);
    connect(window, &PreviewImageEditFullscreenWindow::visibilityMayHaveChanged, this,
        &PreviewImageEditFullscreenWindowPresenter::publishWindowVisibility);

    const QWidget* host = resolvedHostWindow();
    const QScreen* screen = host ? host->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        // Made now, so the platform can tell the frame's margins.
        window->winId();
        const QRect area = clientArea(*screen);
        const QSize minimum = PreviewImageEditFullscreenWindow::minimumFrameSize;
        window->setMinimumSize(minimumSizeOn(area, minimum));
        if (const auto frame = restoredFullscreenFrame(area, minimum)) {
            window->setGeometry(*frame);
            m_hasAppliedInitialFrame = true;
        }
    }
    return window;
}

void PreviewImageEditFullscreenWindowPresenter::forgetWindow()
{
    if (!m_window)
        return;
    PreviewImageEditFullscreenWindow* window = m_window;
    m_window = nullptr;
    window->hide();
    window->setContent(nullptr);
    parkRootView();
    // Later: the user's click inside it may be what took the presenter out of its window.
    window->deleteLater();
}

void PreviewImageEditFullscreenWindowPresenter::parkRootView()
{
    if (!m_rootView || m_rootView->parentWidget() == this)
        return;
    m_rootView->hide();
    m_rootView->setParent(this);
}

void PreviewImageEditFullscreenWindowPresenter::bringWindowForward()
{
    if (m_window->isMinimized())
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void PreviewImageEditFullscreenWindowPresenter::publishWindowVisibility()
{
    if (!m_window) {
        writeWindowVisible(false);
        return;
    }
    writeWindowVisible(m_window->isShownAndUncovered());
    updateHostWindowPresentation();
}

void PreviewImageEditFullscreenWindowPresenter::scheduleVisibilityVerification()
{
    m_visibilityCheck.schedule(visibilityVerificationDelay, [this] {
        publishWindowVisibility();
        if (!m_presented || m_windowVisible)
            return;
        // Never reached the screen: the host comes back, while the wish for the large window stays.
        if (m_window)
            m_window->hide();
        writeWindowVisible(false);
        restoreHostWindowPresentation();
    });
}

void PreviewImageEditFullscreenWindowPresenter::windowClosing()
{
    if (m_presented) {
        m_presented = false;
        Q_EMIT presentedWritten(false);
    }
    writeWindowVisible(false);
    restoreHostWindowPresentation();
}

void PreviewImageEditFullscreenWindowPresenter::writeWindowVisible(bool visible)
{
    if (visible == m_windowVisible)
        return;
    m_windowVisible = visible;
    Q_EMIT windowVisibleWritten(visible);
}
