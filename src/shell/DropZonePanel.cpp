/*
 * Builds a frameless window filled by one view and runs its life through window opacity: present()
 * fades it in, dismiss() fades it out and deletes it. Both go through fadeTo(), which keeps a
 * single animation running.
 */
#include "DropZonePanel.h"

#include "Clock.h"

#include <QPropertyAnimation>
#include <QVBoxLayout>

DropZonePanel::DropZonePanel(const QRect& frame, const DropZonePanelView::Appearance& appearance)
    : QWidget(nullptr,
        Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
            | Qt::X11BypassWindowManagerHint | Qt::NoDropShadowWindowHint)
{
    // The user is dragging in another application: taking the focus or the activation from it
    // could end that drag.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::NoFocus);
    setObjectName("dropZonePanel");

    m_view = new DropZonePanelView(appearance, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    setGeometry(frame);
}

void DropZonePanel::present()
{
    setWindowOpacity(0);
    show();
    fadeTo(1);
}

void DropZonePanel::dismiss(bool animated)
{
    // Window and view both stop taking drops first, so a panel that is fading out cannot receive
    // one.
    setAcceptDrops(false);
    m_view->setAcceptDrops(false);
    if (!animated) {
        // Deferred: this may run inside the panel's own drop handling.
        hide();
        deleteLater();
        return;
    }
    fadeTo(0);
    // Another dismissal without animation can delete the panel before the delay ends; the pointer
    // is then null.
    QPointer<DropZonePanel> self(this);
    Clock::shared().schedule(seconds(fadeSeconds), this, [self] {
        if (self) {
            self->hide();
            self->deleteLater();
        }
    });
}

void DropZonePanel::fadeTo(double opacity)
{
    // Stopping deletes the old animation. The new one starts from the current opacity, so a
    // dismissal at 0.5 fades from there without a jump.
    if (m_fade)
        m_fade->stop();
    m_fade = new QPropertyAnimation(this, "windowOpacity", this);
    m_fade->setDuration(int(fadeSeconds * 1000));
    m_fade->setStartValue(windowOpacity());
    m_fade->setEndValue(opacity);
    m_fade->start(QAbstractAnimation::DeleteWhenStopped);
}
