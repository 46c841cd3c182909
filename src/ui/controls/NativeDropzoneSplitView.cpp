/*
 * Lays out two panes and a divider from a fraction, the trailing pane's share. A fraction or limit
 * set from outside is turned into a leading width and then into geometry; a drag starts from the
 * pointer and sets the leading width directly. Both ways then read the fraction back from the
 * geometry and emit it if it differs. The dragging flag keeps outside changes from moving the
 * divider under the user's pointer.
 */
#include "NativeDropzoneSplitView.h"

#include "L10n.h"
#include "Retranslate.h"
#include "SplitGeometry.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

// The divider: transparent, with a small grip in its middle, and the place a drag starts.
class SplitDivider : public QWidget
{
public:
    explicit SplitDivider(NativeDropzoneSplitView* view)
        : QWidget(view)
        , m_view(view)
    {
        setCursor(Qt::SplitHCursor);
        setAttribute(Qt::WA_TranslucentBackground);
        retranslateWith(this, [this] { setAccessibleName(L10n::t(L10nKey::dropzoneDividerName)); });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPointF middle = QRectF(rect()).center();
        QPainterPath grip;
        // A radius of 2 is half the grip's width of 4, so its ends are fully round.
        grip.addRoundedRect(QRectF(middle.x() - 2, middle.y() - 23, 4, 46), 2, 2);
        painter.fillPath(grip, QColor::fromRgbF(0, 0, 0, 0.2f));
        painter.strokePath(grip, QPen(QColor::fromRgbF(1, 1, 1, 0.35f), 0.6));
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return QWidget::mousePressEvent(event);
        // Remembers where inside the divider the press landed, so the divider does not jump:
        // grabbed 5 pixels in, a pointer at 305 in the view proposes 300.
        m_grabOffset = event->position().x();
        m_view->beginDividerDrag();
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        // Event positions are relative to the divider, which itself moves during the drag, so they
        // are mapped to the view first.
        if (m_view->isResizing())
            m_view->dragDividerTo(mapToParent(event->position()).x() - m_grabOffset);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && m_view->isResizing())
            m_view->endDividerDrag();
    }

private:
    NativeDropzoneSplitView* m_view;
    double m_grabOffset = 0;
};

NativeDropzoneSplitView::NativeDropzoneSplitView(QWidget* leading, QWidget* trailing, QWidget* parent)
    : QWidget(parent)
    , m_leading(leading)
    , m_trailing(trailing)
    , m_divider(new SplitDivider(this))
{
    m_leading->setParent(this);
    m_trailing->setParent(this);
    // The panes became children after the divider and would stack above it.
    m_divider->raise();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void NativeDropzoneSplitView::setFraction(double fraction)
{
    m_fraction = fraction;
    applyFractionIfNeeded(false);
}

void NativeDropzoneSplitView::setMinLeadingWidth(double width)
{
    m_minLeadingWidth = width;
    applyFractionIfNeeded(false);
}

void NativeDropzoneSplitView::setMinTrailingWidth(double width)
{
    m_minTrailingWidth = width;
    applyFractionIfNeeded(false);
}

void NativeDropzoneSplitView::setDividerWidth(double width)
{
    m_dividerWidth = width;
    // applyFractionIfNeeded() may find no move necessary and lay out nothing, so the new thickness
    // is applied here first.
    layoutPanes();
    applyFractionIfNeeded(false);
}

void NativeDropzoneSplitView::resizeEvent(QResizeEvent*)
{
    // A new width keeps the stored share; the share is then read back, so a limit the new width
    // imposes is what gets stored.
    if (m_dragging) {
        // The leading width stays where the drag put it, and the trailing pane absorbs the change.
        layoutPanes();
        return;
    }
    applyFractionIfNeeded(true);
    // The call above may not have placed the divider, yet the panes still have to follow the new
    // height and width.
    layoutPanes();
}

double NativeDropzoneSplitView::sharedWidth() const
{
    // What the panes divide between them: a view 414 wide with a divider of 14 leaves 400.
    return width() - m_dividerWidth;
}

void NativeDropzoneSplitView::applyFractionIfNeeded(bool force)
{
    if (m_dragging) // the user's drag is never overridden
        return;
    const double shared = sharedWidth();
    if (shared <= 1) // not laid out yet
        return;
    const auto range = SplitGeometry::limits(shared, m_minLeadingWidth, m_minTrailingWidth);
    const double wanted = SplitGeometry::leadingWidthFor(m_fraction, shared, range);
    if (SplitGeometry::dividerNeedsMove(m_leadingWidth, wanted, force))
        placeDivider(wanted);
}

void NativeDropzoneSplitView::syncFraction()
{
    const double shared = sharedWidth();
    // With no room to share, a fraction read back would be meaningless and would replace the
    // caller's.
    if (shared <= 1)
        return;
    const auto range = SplitGeometry::limits(shared, m_minLeadingWidth, m_minTrailingWidth);
    // This is the pane's actual geometry, so layoutPanes() must have run since the leading width
    // last changed.
    const double trailingWidth = m_trailing->width();
    const double fraction = SplitGeometry::fractionFor(trailingWidth, shared, range);
    if (!SplitGeometry::fractionNeedsWrite(fraction, m_fraction))
        return;
    // Stored before the signal, so listeners that ask for fraction() get the new share.
    m_fraction = fraction;
    Q_EMIT fractionEdited(fraction);
}

void NativeDropzoneSplitView::placeDivider(double leadingWidth)
{
    m_leadingWidth = leadingWidth;
    layoutPanes();
    syncFraction();
}

void NativeDropzoneSplitView::layoutPanes()
{
    // Panes take whole pixels; the divider sits where the leading pane ends.
    const int leading = std::max(0, int(std::lround(m_leadingWidth)));
    const int divider = std::max(0, int(std::lround(m_dividerWidth)));
    m_leading->setGeometry(0, 0, leading, height());
    m_divider->setGeometry(leading, 0, divider, height());
    // The trailing pane takes the remainder, so rounding leaves no gap: 500 wide with a leading
    // width of 242.6 and a divider of 14 gives 243, 14 and 243. The floor of 0 covers a view too
    // narrow for the other two.
    m_trailing->setGeometry(leading + divider, 0, std::max(0, width() - leading - divider), height());
}

void NativeDropzoneSplitView::beginDividerDrag()
{
    if (m_dragging)
        return;
    m_dragging = true;
    Q_EMIT resizingChanged(true);
}

void NativeDropzoneSplitView::dragDividerTo(double proposedPosition)
{
    // applyFractionIfNeeded() does nothing during a drag, so the minimum widths are passed in
    // here.
    m_leadingWidth = SplitGeometry::constrainedDividerPosition(
        proposedPosition, width(), m_dividerWidth, m_minLeadingWidth, m_minTrailingWidth);
    layoutPanes();
    syncFraction(); // the stored share follows the drag
}

void NativeDropzoneSplitView::endDividerDrag()
{
    // Cleared before the signal, so a listener can already move the divider through setFraction().
    m_dragging = false;
    // A fraction set from outside during the drag was stored but not shown; reading the divider
    // back lets the user's position win.
    syncFraction();
    Q_EMIT resizingChanged(false);
}
