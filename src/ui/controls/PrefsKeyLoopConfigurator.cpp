/*
 * Keeps Tab inside one card by sorting its focusable controls by position and moving the focus
 * between them by hand. Construction, being shown and layout events of the root only queue
 * configure(), which finds the root again and rebuilds m_loop. The event filter serves both the
 * watched root, whose events queue a rebuild, and the loop's controls, whose Tab keys it answers.
 * m_loop holds guarded pointers, so a control deleted between two rebuilds reads as null and has
 * to be checked for.
 */
#include "PrefsKeyLoopConfigurator.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// Controls whose middles lie within this many pixels of each other share a row.
constexpr double rowTolerance = 0.5;
// The preferences card, for when its name is not found: about 560 wide and taller than 240.
constexpr double cardWidth = 560;
// Compared strictly, so whole widths from 553 to 567 pass.
constexpr double cardWidthTolerance = 8;
constexpr double cardMinimumHeight = 240;
constexpr double minimumOpacity = 0.01;

double opacityOf(const QWidget* widget)
{
    const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(widget->graphicsEffect());
    // A disabled effect is not applied when drawing, so it counts as fully opaque.
    return effect && effect->isEnabled() ? effect->opacity() : 1.0;
}

bool takesTabFocus(const QWidget* widget, const QWidget* root)
{
    // A widget that hands its focus to a proxy is reached through the proxy, which is collected
    // in its own right.
    return (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy() && widget->isEnabled()
        && widget->isVisibleTo(root) && opacityOf(widget) > minimumOpacity;
}

void collectInto(QWidget* widget, QWidget* root, QList<QWidget*>& found)
{
    // Child windows, such as popups, are skipped with everything in them: they have a Tab chain of
    // their own.
    for (QObject* child : widget->children())
        if (auto* childWidget = qobject_cast<QWidget*>(child); childWidget && !childWidget->isWindow())
            collectInto(childWidget, root, found);
    if (takesTabFocus(widget, root))
        found << widget;
}

} // namespace

PrefsKeyLoopConfigurator::PrefsKeyLoopConfigurator(const QString& rootId, QWidget* parent)
    : QWidget(parent)
    , m_rootId(rootId)
{
    // It takes no space, focus or clicks; it sits in the card only to find its root from there and
    // to hear of being shown.
    setFixedSize(0, 0);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    scheduleConfigure();
}

QList<int> PrefsKeyLoopConfigurator::readingOrder(const QList<FocusEntry>& entries)
{
    QList<int> byY(entries.size());
    std::iota(byY.begin(), byY.end(), 0);
    // Stable, as is the sort by x below, so controls at the same position keep the order they were
    // collected in.
    std::stable_sort(byY.begin(), byY.end(), [&](int a, int b) { return entries[a].midY < entries[b].midY; });

    QList<int> order;
    order.reserve(entries.size());
    auto rowStart = byY.begin();
    while (rowStart != byY.end()) {
        auto rowEnd = std::next(rowStart);
        // The gap is measured to the previous entry, not to the row's start. Middles of 10, 10.4
        // and 10.8 with left edges 50, 30 and 5 form one row and come out as 2, 1, 0, although the
        // outer two are 0.8 apart.
        while (
            rowEnd != byY.end() && entries[*rowEnd].midY - entries[*std::prev(rowEnd)].midY <= rowTolerance)
            ++rowEnd;
        QList<int> row(rowStart, rowEnd);
        std::stable_sort(
            row.begin(), row.end(), [&](int a, int b) { return entries[a].minX < entries[b].minX; });
        order << row;
        rowStart = rowEnd;
    }
    return order;
}

QWidget* PrefsKeyLoopConfigurator::findView(const QString& id, QWidget* in)
{
    if (!in)
        return nullptr;
    if (in->objectName() == id)
        return in;
    for (QObject* child : in->children())
        if (auto* childWidget = qobject_cast<QWidget*>(child))
            if (QWidget* found = findView(id, childWidget))
                return found;
    return nullptr;
}

QWidget* PrefsKeyLoopConfigurator::findCardRoot(QWidget* from)
{
    // The window itself is still measured before the walk stops at it, so a card that is its own
    // window is found.
    for (QWidget* widget = from; widget; widget = widget->parentWidget()) {
        if (std::abs(widget->width() - cardWidth) < cardWidthTolerance
            && widget->height() > cardMinimumHeight)
            return widget;
        if (widget->isWindow())
            break;
    }
    return nullptr;
}

QList<QWidget*> PrefsKeyLoopConfigurator::collectFocusableViews(QWidget* root)
{
    QList<QWidget*> found;
    if (root)
        collectInto(root, root, found);
    return found;
}

void PrefsKeyLoopConfigurator::configure()
{
    // Cleared before the early returns: a run that finds no root must not block the next request.
    m_configurePending = false;
    QWidget* window = this->window();
    if (window == this)
        return;
    QWidget* root = findView(m_rootId, window);
    if (!root)
        root = findCardRoot(this);
    if (!root)
        return;
    // Watched before the controls are counted, so a root that has fewer than two so far still
    // triggers a rebuild when more are added.
    watchRoot(root);

    const QList<QWidget*> controls = collectFocusableViews(root);
    if (controls.size() < 2)
        return;
    QList<FocusEntry> entries;
    for (QWidget* control : controls) {
        // Mapped into the root, so controls in different containers can be compared. Using the
        // middle puts a 20 high control at y 10 and a 30 high one at y 5 on the same row, both at
        // 20.
        const QPointF origin = control->mapTo(root, QPointF(0, control->height() / 2.0));
        entries << FocusEntry {origin.y(), origin.x()};
    }

    // Done while the old list still exists; a control that has left the loop would otherwise go on
    // being filtered.
    for (const QPointer<QWidget>& old : std::as_const(m_loop))
        if (old)
            old->removeEventFilter(this);
    m_loop.clear();
    for (int index : readingOrder(entries))
        m_loop << controls[index];
    // Runs front to back, as each call places the second widget right after the first in the
    // window's chain.
    for (qsizetype i = 0; i + 1 < m_loop.size(); ++i)
        QWidget::setTabOrder(m_loop[i], m_loop[i + 1]);
    // Qt keeps one Tab chain per window, so the wrap from the last control to the first (and back)
    // is made here, on the controls' own Tab keys.
    for (const QPointer<QWidget>& control : std::as_const(m_loop))
        control->installEventFilter(this);

    // Focus left on a widget outside the loop is dropped, because Tab keys pressed there do not
    // pass through this filter.
    QWidget* focused = window->focusWidget();
    if (focused && loopIndexOf(focused) < 0)
        focused->clearFocus();
}

QList<QWidget*> PrefsKeyLoopConfigurator::loop() const
{
    QList<QWidget*> controls;
    for (const QPointer<QWidget>& control : m_loop)
        if (control)
            controls << control;
    return controls;
}

int PrefsKeyLoopConfigurator::loopIndexOf(QWidget* focused) const
{
    // Climbs from the given widget, so a child inside a loop control counts as that control.
    for (QWidget* widget = focused; widget; widget = widget->parentWidget()) {
        const qsizetype index = m_loop.indexOf(widget);
        if (index >= 0)
            return int(index);
        if (widget->isWindow())
            break;
    }
    return -1;
}

void PrefsKeyLoopConfigurator::scheduleConfigure()
{
    // A burst of layout events leads to a single rebuild; configure() lowers the flag when it
    // starts.
    if (m_configurePending)
        return;
    m_configurePending = true;
    // After the current layout pass: the controls' positions are final by the next turn.
    QMetaObject::invokeMethod(this, &PrefsKeyLoopConfigurator::configure, Qt::QueuedConnection);
}

void PrefsKeyLoopConfigurator::watchRoot(QWidget* root)
{
    if (m_watchedRoot == root)
        return;
    // Null when the former root has been destroyed, and then there is no filter to remove.
    if (m_watchedRoot)
        m_watchedRoot->removeEventFilter(this);
    m_watchedRoot = root;
    root->installEventFilter(this);
}

void PrefsKeyLoopConfigurator::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    scheduleConfigure();
}

bool PrefsKeyLoopConfigurator::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watchedRoot) {
        switch (event->type()) {
        case QEvent::LayoutRequest:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::ChildAdded:
        case QEvent::ChildRemoved:
            scheduleConfigure();
            break;
        default:
            break;
        }
        // The root's events are only observed and go on to the root.
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool forward = key->key() == Qt::Key_Tab;
    const bool backward = key->key() == Qt::Key_Backtab;
    // Shift is not ruled out, because Shift+Tab arrives as Backtab with Shift held. Combinations
    // with Ctrl or Alt keep their usual meaning.
    if ((!forward && !backward) || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const int index = loopIndexOf(qobject_cast<QWidget*>(watched));
    if (index < 0 || m_loop.size() < 2)
        return false;
    const int count = int(m_loop.size());
    for (int step = 1; step < count; ++step) {
        // The remainder of a negative number is negative in C++, hence the added count: going back
        // from index 0 of 4 gives -1, then 3.
        const int next = ((index + (forward ? step : -step)) % count + count) % count;
        QWidget* target = m_loop[next];
        // Controls deleted, hidden or disabled since the last rebuild are stepped over. If no
        // other control can take the focus, the key is left to Qt.
        if (target && target->isVisible() && target->isEnabled()) {
            target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}
