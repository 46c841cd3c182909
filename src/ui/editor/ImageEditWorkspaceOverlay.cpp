/*
 * Shows, hides and moves the editor's workspace by one number, the presence: setWanted() sends it
 * to 1 or 0, by spring or at once, and each step goes through setPresence(), which sets the
 * opacity and has place() compute the shift. The widget stays visible until an animated removal
 * has ended.
 */
#include "ImageEditWorkspaceOverlay.h"

#include "Animations.h"
#include "ImageEditWorkspaceView.h"

#include <QAbstractAnimation>
#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {
// The editor opens and closes on the panel's interactive spring.
const Animations::Spring overlaySpring(0.34, 0.9);
} // namespace

ImageEditWorkspaceOverlay::ImageEditWorkspaceOverlay(QWidget* parent)
    : QWidget(parent)
    , m_workspace(new ImageEditWorkspaceView(this))
    , m_fade(new QGraphicsOpacityEffect(this))
{
    setObjectName(QStringLiteral("imageEditWorkspaceOverlay"));
    m_fade->setEnabled(false);
    setGraphicsEffect(m_fade);
    hide();
}

void ImageEditWorkspaceOverlay::setInset(double inset)
{
    if (m_inset == inset)
        return;
    m_inset = inset;
    place();
}

void ImageEditWorkspaceOverlay::setWanted(bool wanted, bool animated)
{
    if (m_wanted == wanted)
        return;
    m_wanted = wanted;
    // An overlay about to be inserted is itself hidden, so the parent's visibility decides there.
    animated = animated && (wanted ? parentWidget() && parentWidget()->isVisible() : isVisible());
    if (wanted) {
        // Only an insertion rises; a screen called back while it sinks returns from where it is.
        if (!isVisible() || m_presence <= 0) {
            // Set before setPresence(), whose place() call already reads it to choose the travel.
            m_rising = true;
            setPresence(0);
        }
        show();
        raise();
        if (animated) {
            Animations::animate(this, "presence", 1.0, overlaySpring);
        } else {
            Animations::animate(this, "presence", 1.0, 0, Animations::easeOut());
        }
        return;
    }
    m_rising = false;
    QVariantAnimation* removal
        = animated ? Animations::animate(this, "presence", 0.0, overlaySpring) : nullptr;
    if (!removal) {
        // Stops an insertion still running, so it cannot bring the screen back.
        Animations::animate(this, "presence", 0.0, 0, Animations::easeOut());
        hide();
        return;
    }
    connect(removal, &QAbstractAnimation::finished, this, [this] {
        // The screen may have been wanted again before this runs, and must then stay.
        if (!m_wanted)
            hide();
    });
}

void ImageEditWorkspaceOverlay::setPresence(double value)
{
    m_presence = std::clamp(value, 0.0, 1.0);
    // At full presence the effect is off, which spares the offscreen drawing.
    m_fade->setEnabled(m_presence < 1);
    m_fade->setOpacity(m_presence);
    place();
}

void ImageEditWorkspaceOverlay::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void ImageEditWorkspaceOverlay::place()
{
    // Rising at presence 0.25 gives 18 x 0.75 = 13.5, so 14 pixels down; sinking at the same
    // presence gives 7.5, so 8.
    const double shift = (m_rising ? insertionRise : removalDrop) * (1 - m_presence);
    const int inset = int(std::lround(m_inset));
    m_workspace->setGeometry(
        rect().adjusted(inset, inset, -inset, -inset).translated(0, int(std::lround(shift))));
}
