/*
 * Lays out two frame rows with a swap button between them and animates the change between one row
 * and two. The visibility setters store a flag first, then start animations toward the arrangement
 * that settledGeometry() derives from the flags. The running values arrive in setPrimaryWidth(),
 * setSecondaryReveal() and setSwapReveal(), and place() turns width and reveal into positions.
 * Until the second row is fully revealed, a picture stands in for it and the real row stays
 * hidden.
 */
#include "FrameRowsArea.h"

#include "Animations.h"
#include "FrameLayerRow.h"
#include "FrameSwapButton.h"

#include <QGraphicsBlurEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double hiddenRowScale = 0.95;
constexpr double hiddenRowBlur = 3;

const Animations::Spring primaryWidthSpring {0.46, 0.9};
const Animations::Spring secondaryRowSpring {0.4, 0.88};
constexpr double swapControlSeconds = 0.18;

// Draws the picture through a temporary scene, which is what applies the graphics effect. The
// scene owns the item and the item owns the effect, so both go with it.
QPixmap blurred(const QPixmap& picture, double radius)
{
    QGraphicsScene scene;
    auto* item = scene.addPixmap(picture);
    auto* blur = new QGraphicsBlurEffect;
    blur->setBlurRadius(radius);
    blur->setBlurHints(QGraphicsBlurEffect::QualityHint);
    item->setGraphicsEffect(blur);
    QPixmap result(picture.size());
    // Keeps the logical size on high-density screens: 200 pixels at ratio 2 are 100 units wide.
    result.setDevicePixelRatio(picture.devicePixelRatio());
    result.fill(Qt::transparent);
    QPainter painter(&result);
    // Equal source and target rectangles keep the scale at 1; blur reaching past the picture's
    // edges is cut off.
    scene.render(&painter, QRectF(QPointF(0, 0), picture.deviceIndependentSize()),
        QRectF(QPointF(0, 0), picture.deviceIndependentSize()));
    return result;
}

// The second row while it comes or goes: a picture of it, lifted, shrunk toward its top edge,
// faded and blurred by how far it is from shown. Above the first row, like the row itself, and
// never in the way of a click.
class SecondRowGhost : public QWidget
{
public:
    explicit SecondRowGhost(QWidget* parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

    // Blurs once per picture, so each animation step merely mixes two finished images. A null
    // picture clears both.
    void setPicture(const QPixmap& picture)
    {
        m_sharp = picture;
        m_blurred = picture.isNull() ? QPixmap() : blurred(picture, hiddenRowBlur);
    }
    bool hasPicture() const { return !m_sharp.isNull(); }
    void setReveal(double reveal)
    {
        m_reveal = reveal;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_sharp.isNull() || m_reveal <= 0)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Runs from 0.95 near reveal 0 through 0.975 at one half to 1. The two translations around
        // the scaling keep the middle of the top edge in place.
        const double scale = hiddenRowScale + (1 - hiddenRowScale) * m_reveal;
        const QSizeF size = m_sharp.deviceIndependentSize();
        painter.translate(size.width() / 2, 0);
        painter.scale(scale, scale);
        painter.translate(-size.width() / 2, 0);
        // The blur fades out as the row comes into focus.
        painter.setOpacity(m_reveal * m_reveal);
        painter.drawPixmap(QPointF(0, 0), m_sharp);
        // The two opacities add up to the reveal: 0.25 and 0.25 at one half, 0.81 and 0.09 at 0.9.
        painter.setOpacity(m_reveal * (1 - m_reveal));
        painter.drawPixmap(QPointF(0, 0), m_blurred);
    }

private:
    QPixmap m_sharp;
    QPixmap m_blurred;
    double m_reveal = 0;
};

// The cast is unchecked: pass it nothing but the ghost made in the FrameRowsArea constructor.
SecondRowGhost* ghostOf(QWidget* widget)
{
    return static_cast<SecondRowGhost*>(widget);
}

} // namespace

FrameRowsGeometry FrameRowsGeometry::compute(
    double width, double rowHeight, bool secondaryVisible, bool swapControlVisible)
{
    const double w = std::max(width, 1.0);
    FrameRowsGeometry g;
    g.half = std::max((w - swapColumnWidth - 2 * gap) / 2, 0.0);
    const double reserved
        = (secondaryVisible ? g.half + gap : 0) + (swapControlVisible ? swapColumnWidth + gap : 0);
    // With both parts visible this comes to exactly `half`, so the rows are equally wide; with
    // neither it is the full width. The lower bound matters when the area is too narrow for the
    // gaps.
    g.primaryWidth = std::max(w - reserved, g.half);
    g.firstRow = QRectF(0, 0, g.primaryWidth, rowHeight);
    g.swapColumn = QRectF(g.primaryWidth + gap, swapButtonTop, swapColumnWidth, rowHeight);
    // Anchored to the right edge even while hidden, so the row appears where it will stay.
    g.secondRow = QRectF(w - g.half, 0, g.half, rowHeight);
    return g;
}

int FrameRowsArea::rowHeightFor(double boundedWindowHeight)
{
    return boundedWindowHeight < shortPanelBelow ? shortRowHeight : rowHeight;
}

FrameRowsArea::FrameRowsArea(
    FrameLayerRow* first, FrameLayerRow* second, FrameSwapButton* swap, QWidget* parent)
    : QWidget(parent)
    , m_first(first)
    , m_second(second)
    , m_swap(swap)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(m_rowHeight);
    // Siblings added later lie on top, so this order puts the second row above the first and the
    // ghost above both.
    m_first->setParent(this);
    m_swap->setParent(this);
    m_second->setParent(this);
    m_secondGhost = new SecondRowGhost(this);
    m_second->hide();
    m_swap->hide();
    m_swap->setReveal(0);
    place();
}

QSize FrameRowsArea::sizeHint() const
{
    return {m_first->sizeHint().width(), m_rowHeight};
}

// Lets the area become narrower than its rows would ask for.
QSize FrameRowsArea::minimumSizeHint() const
{
    return {1, m_rowHeight};
}

FrameRowsGeometry FrameRowsArea::settledGeometry() const
{
    return FrameRowsGeometry::compute(width(), m_rowHeight, m_secondaryVisible, m_swapControlVisible);
}

void FrameRowsArea::setRowHeight(int height)
{
    if (height == m_rowHeight)
        return;
    m_rowHeight = height;
    setFixedHeight(height);
    place();
}

void FrameRowsArea::setSecondaryVisible(bool visible)
{
    if (visible == m_secondaryVisible)
        return;
    m_secondaryVisible = visible;
    Animations::animate(this, "secondaryReveal", visible ? 1.0 : 0.0, secondaryRowSpring);
    // Must follow the flag change, because the target width is computed from the flags.
    settlePrimaryWidth(true);
}

void FrameRowsArea::setSwapControlVisible(bool visible)
{
    if (visible == m_swapControlVisible)
        return;
    m_swapControlVisible = visible;
    // Out of reach at once when it goes; clickable once it is there.
    m_swap->setAttribute(Qt::WA_TransparentForMouseEvents, !visible);
    // Shown before the animation starts, as setSwapReveal() hides the button but does not show it.
    if (visible)
        m_swap->show();
    Animations::animate(this, "swapReveal", visible ? 1.0 : 0.0, swapControlSeconds, Animations::easeOut());
    settlePrimaryWidth(true);
}

void FrameRowsArea::settlePrimaryWidth(bool animated)
{
    const double target = settledGeometry().primaryWidth;
    if (animated)
        Animations::animate(this, "primaryWidth", target, primaryWidthSpring);
    else
        Animations::animate(this, "primaryWidth", target, 0, Animations::easeOut());
}

void FrameRowsArea::setPrimaryWidth(double width)
{
    m_primaryWidth = width;
    place();
}

void FrameRowsArea::setSecondaryReveal(double reveal)
{
    const bool settledShown = reveal >= 1;
    if (!settledShown && m_second->isVisible()) {
        // On its way out: the picture moves, the row itself is out of reach at once.
        takeSecondRowPicture();
        m_second->hide();
    }
    m_secondaryReveal = reveal;
    if (settledShown) {
        m_secondGhost->hide();
        // Dropping the picture makes the next run take a new one with the row's current contents.
        ghostOf(m_secondGhost)->setPicture({});
        m_second->show();
    } else if (reveal > 0) {
        // On the way in there is no picture yet; on the way out the one taken above is kept for
        // the whole run.
        if (!ghostOf(m_secondGhost)->hasPicture())
            takeSecondRowPicture();
        m_secondGhost->show();
        m_secondGhost->raise();
    } else {
        m_secondGhost->hide();
        ghostOf(m_secondGhost)->setPicture({});
    }
    ghostOf(m_secondGhost)->setReveal(reveal);
    place();
}

void FrameRowsArea::setSwapReveal(double reveal)
{
    m_swapReveal = reveal;
    m_swap->setReveal(reveal);
    // The flag is tested too, so a first step at 0 on the way in does not hide the button again.
    if (reveal <= 0 && !m_swapControlVisible)
        m_swap->hide();
}

void FrameRowsArea::takeSecondRowPicture()
{
    const FrameRowsGeometry g = settledGeometry();
    // Sized first, so that the picture shows the row at its final width even if it is hidden.
    m_second->setGeometry(g.secondRow.toAlignedRect());
    ghostOf(m_secondGhost)->setPicture(m_second->grab());
}

void FrameRowsArea::resizeEvent(QResizeEvent*)
{
    // A new width is no change of arrangement: the first row takes its width at once.
    settlePrimaryWidth(false);
    // The second row hangs on the right edge and has to move even if the first row's width stays
    // the same.
    place();
}

void FrameRowsArea::place()
{
    const FrameRowsGeometry g = settledGeometry();
    const double h = m_rowHeight;
    // The first row and the button follow the animated width, while the second row uses the
    // settled arrangement. A width below zero is held at 0.
    m_first->setGeometry(QRectF(0, 0, std::max(m_primaryWidth, 0.0), h).toAlignedRect());
    m_swap->move(
        int(std::lround(m_primaryWidth + FrameRowsGeometry::gap)), int(FrameRowsGeometry::swapButtonTop));
    // The full lift applies at reveal 0, half of it at 0.5 and none at 1, where the real row takes
    // over without a jump.
    const double lift = -FrameRowsGeometry::hiddenRowLift * (1 - m_secondaryReveal);
    const QRect second = g.secondRow.translated(0, lift).toAlignedRect();
    m_second->setGeometry(g.secondRow.toAlignedRect());
    m_secondGhost->setGeometry(second);
}
