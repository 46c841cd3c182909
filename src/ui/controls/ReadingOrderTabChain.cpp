#include "ReadingOrderTabChain.h"

#include <QEvent>

#include <algorithm>
#include <numeric>

namespace {

constexpr double settleSeconds = 0.2;

bool takesTabFocus(const QWidget* widget)
{
    return widget->focusPolicy() & Qt::TabFocus;
}

// A widget whose focus goes to a part of its own (the track of a slider) is one stop, whatever its
// own policy: Tab lands on it and passes the focus to the part, so the chain holds the widget and Qt
// puts its parts after it.
bool isCompound(const QWidget* widget)
{
    const QWidget* proxy = widget->focusProxy();
    return proxy && widget->isAncestorOf(proxy);
}

// The stops inside `container`, in reading order; empty when it holds none.
QList<QWidget*> stopsIn(QWidget* container)
{
    QList<QList<QWidget*>> parts;
    QList<QRect> boxes;
    for (QObject* child : container->children()) {
        auto* childWidget = qobject_cast<QWidget*>(child);
        if (!childWidget || childWidget->isWindow())
            continue;
        QList<QWidget*> stops;
        if (isCompound(childWidget)) {
            stops << childWidget;
        } else {
            // A widget that hands its focus to one elsewhere is reached through that one.
            if (takesTabFocus(childWidget) && !childWidget->focusProxy())
                stops << childWidget;
            stops << stopsIn(childWidget);
        }
        if (stops.isEmpty())
            continue;
        parts << stops;
        boxes << childWidget->geometry();
    }
    QList<QWidget*> found;
    for (int index : ReadingOrderTabChain::orderOfBoxes(boxes))
        found << parts[index];
    return found;
}

} // namespace

ReadingOrderTabChain::ReadingOrderTabChain(QWidget* root)
    : QObject(root)
    , m_root(root)
{
    root->installEventFilter(this);
    schedule();
}

QList<int> ReadingOrderTabChain::orderOfBoxes(const QList<QRect>& boxes)
{
    QList<int> byTop(boxes.size());
    std::iota(byTop.begin(), byTop.end(), 0);
    std::stable_sort(byTop.begin(), byTop.end(), [&](int a, int b) {
        return boxes[a].top() != boxes[b].top() ? boxes[a].top() < boxes[b].top()
                                                : boxes[a].left() < boxes[b].left();
    });
    QList<int> order;
    order.reserve(boxes.size());
    qsizetype rowStart = 0;
    while (rowStart < byTop.size()) {
        // A box joins the row while its height overlaps the row's first box by half the smaller one.
        const QRect& first = boxes[byTop[rowStart]];
        qsizetype rowEnd = rowStart + 1;
        while (rowEnd < byTop.size()) {
            const QRect& box = boxes[byTop[rowEnd]];
            const int overlap = std::min(first.bottom(), box.bottom()) - std::max(first.top(), box.top());
            if (overlap < std::min(first.height(), box.height()) / 2)
                break;
            ++rowEnd;
        }
        QList<int> row(byTop.begin() + rowStart, byTop.begin() + rowEnd);
        std::stable_sort(
            row.begin(), row.end(), [&](int a, int b) { return boxes[a].left() < boxes[b].left(); });
        order << row;
        rowStart = rowEnd;
    }
    return order;
}

QList<QWidget*> ReadingOrderTabChain::readingOrder(QWidget* root)
{
    return root ? stopsIn(root) : QList<QWidget*> {};
}

void ReadingOrderTabChain::apply()
{
    m_pending = false;
    if (!m_root)
        return;
    // Most layout changes move nothing past another: the chain is left alone then.
    const QList<QWidget*> order = readingOrder(m_root);
    QList<QPointer<QWidget>> guarded(order.cbegin(), order.cend());
    if (guarded == m_applied)
        return;
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    m_applied = std::move(guarded);
}

void ReadingOrderTabChain::schedule()
{
    if (m_pending)
        return;
    m_pending = true;
    // After the current layout pass: the controls' places are final by the next turn.
    QMetaObject::invokeMethod(this, &ReadingOrderTabChain::apply, Qt::QueuedConnection);
}

bool ReadingOrderTabChain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_root) {
        switch (event->type()) {
        case QEvent::Show:
            schedule();
            break;
        case QEvent::LayoutRequest:
            // A drag relays the panel out at every step; the chain follows once the layout rests.
            m_afterLayout.schedule(settleSeconds, [this] { apply(); });
            break;
        default:
            break;
        }
    }
    return false;
}
