#include "CompactDropdownPresenter.h"

#include "CompactDropdownColors.h"
#include "DropdownArrowDown.h"
#include "PanelColors.h"
#include "PanelKeyWindow.h"
#include "Theme.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

constexpr double panelRadius = 13;
// Room around the inline panel for its shadow: black at 18 %, blurred over 10 points, 5 points down.
constexpr int shadowSide = 12;
constexpr int shadowTop = 8;
constexpr int shadowBottom = 16;
constexpr double shadowBlur = 10;
constexpr double shadowOffsetY = 5;
constexpr double shadowOpacity = 0.18;
// The arrow is drawn this far below the panel, without taking room of its own.
constexpr double arrowDrop = 1.4;
// Between the popup window and the anchor's upper edge.
constexpr int popupGap = 4;

// The inline panel: the content on a rounded panel, the arrow under it and the shadow of both. A
// click on it that no control inside takes ends here, so it never reaches the panel's own handler
// for clicks on empty spots; a click on the shadow around it does.
class InlineDropdownPanel : public QWidget
{
public:
    explicit InlineDropdownPanel(QWidget* host)
        : QWidget(host)
    {
        setObjectName(QStringLiteral("compactDropdownInlinePanel"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(shadowSide, shadowTop, shadowSide,
            int(std::ceil(CompactDropdownPresenter::arrowHeight)) + shadowBottom);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        themeWith(this, [this](const Theme& theme) {
            m_scheme = theme.scheme();
            update();
        });
    }

    void setArrowLeading(double leading)
    {
        m_arrowLeading = leading;
        update();
    }
    QRectF panelRect() const
    {
        const QMargins margins = layout()->contentsMargins();
        return QRectF(rect()).adjusted(margins.left(), margins.top(), -margins.right(), -margins.bottom());
    }
    QRectF arrowRect() const
    {
        const QRectF panel = panelRect();
        return QRectF(panel.left() + m_arrowLeading, panel.bottom() + arrowDrop,
            CompactDropdownPresenter::arrowWidth, CompactDropdownPresenter::arrowHeight);
    }
    // The panel and its arrow, where a click belongs to the dropdown.
    QPainterPath outline() const
    {
        QPainterPath path;
        path.addRoundedRect(panelRect(), panelRadius, panelRadius);
        return path.united(DropdownArrowDown::path(arrowRect()));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPainterPath shape = outline();
        // The blur as rings that fade outwards: close enough to a blurred shadow at this size, and
        // cheap enough to redraw on every move.
        painter.setPen(Qt::NoPen);
        const int rings = int(shadowBlur);
        for (int ring = rings; ring >= 1; --ring) {
            QPainterPathStroker stroker;
            stroker.setWidth(2.0 * ring);
            stroker.setJoinStyle(Qt::RoundJoin);
            const QPainterPath grown = stroker.createStroke(shape).united(shape);
            const double weight = 1.0 - double(ring) / (rings + 1);
            painter.setBrush(QColor::fromRgbF(0, 0, 0, float(shadowOpacity * weight * weight / 3.0)));
            painter.drawPath(grown.translated(0, shadowOffsetY));
        }
        painter.setBrush(CompactDropdownColors::panelFill(m_scheme));
        painter.setPen(QPen(CompactDropdownColors::panelBorder(m_scheme), 1));
        painter.drawRoundedRect(panelRect().adjusted(0.5, 0.5, -0.5, -0.5), panelRadius, panelRadius);
        painter.drawPath(DropdownArrowDown::path(arrowRect().adjusted(0.5, 0.5, -0.5, -0.5)));
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (outline().contains(event->position()))
            event->accept();
        else
            event->ignore();
    }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }

private:
    double m_arrowLeading = 0;
    ColorScheme m_scheme = ColorScheme::light;
};

// The popup window of the detached window. A click outside closes it; a click on the dropdown's
// own button only closes it, so the button does not open it again at once.
class DropdownPopupWindow : public QWidget
{
public:
    DropdownPopupWindow(QWidget* window, QWidget* anchor)
        : QWidget(window, Qt::Popup | Qt::FramelessWindowHint)
        , m_anchor(anchor)
    {
        setObjectName(QStringLiteral("compactDropdownPopup"));
        PanelKeyWindow::markAsPanelPart(this);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(1, 1, 1, 1);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        themeWith(this, [this](const Theme& theme) {
            m_scheme = theme.scheme();
            setPalette(theme.palette());
            update();
        });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Window));
        painter.fillRect(rect(), CompactDropdownColors::panelFill(m_scheme));
        painter.setPen(CompactDropdownColors::panelBorder(m_scheme));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        const bool onAnchor = m_anchor && m_anchor->isVisible()
            && m_anchor->rect().contains(m_anchor->mapFromGlobal(event->globalPosition().toPoint()));
        setAttribute(Qt::WA_NoMouseReplay, onAnchor);
        QWidget::mousePressEvent(event);
    }

private:
    QPointer<QWidget> m_anchor;
    ColorScheme m_scheme = ColorScheme::light;
};

} // namespace

CompactDropdownPresenter::CompactDropdownPresenter(QWidget* anchor, QWidget* content, QObject* parent)
    : QObject(parent)
    , m_anchor(anchor)
    , m_content(content)
{
    m_content->hide();
    m_content->installEventFilter(this);
    m_anchor->installEventFilter(this);
}

CompactDropdownPresenter::~CompactDropdownPresenter()
{
    m_hidingOurselves = true;
    followAnchorAncestors(false);
    delete m_content;
    delete m_inline;
    delete m_popup;
}

QWidget* CompactDropdownPresenter::surface() const
{
    if (m_inline && m_inline->isVisible())
        return m_inline;
    if (m_popup && m_popup->isVisible())
        return m_popup;
    return nullptr;
}

void CompactDropdownPresenter::present(bool inPopupWindow)
{
    if (m_presented && m_inPopupWindow == inPopupWindow && surface())
        return;
    hideSurfaces();
    m_presented = true;
    m_inPopupWindow = inPopupWindow;
    if (m_anchor && m_anchor->isVisible())
        show();
}

void CompactDropdownPresenter::dismiss()
{
    m_presented = false;
    hideSurfaces();
}

void CompactDropdownPresenter::show()
{
    QWidget* window = m_anchor->window();
    if (m_inPopupWindow) {
        if (!m_popup || m_popup->parentWidget() != window) {
            delete m_popup;
            m_popup = new DropdownPopupWindow(window, m_anchor);
            m_popup->installEventFilter(this);
        }
        m_popup->layout()->addWidget(m_content);
        m_content->show();
        m_popup->adjustSize();
        placePopup();
        m_popup->show();
        return;
    }
    if (!m_inline || m_inline->parentWidget() != window) {
        delete m_inline;
        m_inline = new InlineDropdownPanel(window);
        m_inline->installEventFilter(this);
    }
    m_inline->layout()->addWidget(m_content);
    m_content->show();
    m_inline->adjustSize();
    placeInline();
    m_inline->show();
    m_inline->raise();
    followAnchorAncestors(true);
    // A sibling that raises itself when it hears of the same change may do so after us; stacking
    // once more when the event loop comes round keeps the panel on top whatever the order.
    QMetaObject::invokeMethod(
        m_inline,
        [panel = m_inline] {
            if (panel && panel->isVisible())
                panel->raise();
        },
        Qt::QueuedConnection);
}

void CompactDropdownPresenter::hideSurfaces()
{
    m_hidingOurselves = true;
    followAnchorAncestors(false);
    if (m_inline)
        m_inline->hide();
    if (m_popup)
        m_popup->hide();
    m_hidingOurselves = false;
}

void CompactDropdownPresenter::placeInline()
{
    if (!m_inline || !m_anchor)
        return;
    auto* panel = static_cast<InlineDropdownPanel*>(m_inline.data());
    const InlinePlacement placement = m_placement ? m_placement() : InlinePlacement {};
    panel->setArrowLeading(placement.arrowLeading);
    const QPoint anchorOrigin = m_anchor->mapTo(panel->parentWidget(), QPoint(0, 0));
    const QMargins margins = panel->layout()->contentsMargins();
    const QRectF panelRect = panel->panelRect();
    const double panelLeft = anchorOrigin.x() + placement.panelLeft;
    const double panelBottom = anchorOrigin.y() + m_anchor->height() - inlineRise - arrowHeight;
    panel->move(int(std::lround(panelLeft - margins.left())),
        int(std::lround(panelBottom - panelRect.height() - margins.top())));
}

void CompactDropdownPresenter::placePopup()
{
    if (!m_popup || !m_anchor)
        return;
    const QPoint point = m_anchor->mapToGlobal(QPoint(int(std::lround(m_popupAnchor.x() * m_anchor->width())),
        int(std::lround(m_popupAnchor.y() * m_anchor->height()))));
    const QSize size = m_popup->size();
    QPoint origin(point.x() - size.width() / 2, point.y() - popupGap - size.height());
    if (const QScreen* screen = m_anchor->screen()) {
        const QRect area = screen->availableGeometry();
        // Below the anchor when there is no room above it.
        if (origin.y() < area.top())
            origin.setY(m_anchor->mapToGlobal(QPoint(0, m_anchor->height())).y() + popupGap);
        origin.setX(std::clamp(origin.x(), area.left(), std::max(area.left(), area.right() - size.width())));
    }
    m_popup->move(origin);
}

void CompactDropdownPresenter::followAnchorAncestors(bool follow)
{
    for (const QPointer<QWidget>& widget : std::as_const(m_followed))
        if (widget && widget != m_anchor)
            widget->removeEventFilter(this);
    m_followed.clear();
    if (!follow || !m_anchor)
        return;
    // The anchor moves in its window when any widget between them moves or resizes.
    for (QWidget* widget = m_anchor->parentWidget(); widget; widget = widget->parentWidget()) {
        widget->installEventFilter(this);
        m_followed.append(widget);
        if (widget->isWindow())
            break;
    }
}

void CompactDropdownPresenter::endByItself()
{
    if (!m_presented)
        return;
    dismiss();
    Q_EMIT dismissedByItself();
}

bool CompactDropdownPresenter::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == m_anchor) {
        // A dropdown whose button leaves the screen (its window hides, say) stays presented and
        // shows again with the button.
        if (type == QEvent::Show && m_presented && !surface())
            show();
        else if (type == QEvent::Hide && !m_hidingOurselves)
            hideSurfaces();
        else if ((type == QEvent::Move || type == QEvent::Resize) && m_presented)
            m_inPopupWindow ? placePopup() : placeInline();
    } else if (watched == m_popup) {
        // The popup window closed by itself: a click elsewhere or Escape.
        if (type == QEvent::Hide && !m_hidingOurselves && m_anchor && m_anchor->isVisible())
            endByItself();
    } else if (watched == m_content) {
        if (type == QEvent::LayoutRequest && surface())
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (QWidget* shown = surface()) {
                        shown->adjustSize();
                        m_inPopupWindow ? placePopup() : placeInline();
                    }
                },
                Qt::QueuedConnection);
    } else if ((type == QEvent::Move || type == QEvent::Resize) && m_inline && m_inline->isVisible()) {
        placeInline();
    }
    return QObject::eventFilter(watched, event);
}
