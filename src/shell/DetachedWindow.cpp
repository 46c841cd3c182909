/*
 * Keeps the panel in a top-level window and stores its client geometry as four integers in the
 * user defaults. Moves and resizes pass through one save step, which drops those made while the
 * window is hidden or being restored. Restoring runs the other way: the text is parsed, checked
 * against the present screens and only then applied. The placement helpers work on plain
 * rectangles and leave the window alone.
 */
#include "DetachedWindow.h"

#include "L10n.h"
#include "PanelContent.h"
#include "PanelWindowMarks.h"
#include "UserDefaults.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// CustomizeWindowHint turns off the default title bar buttons, so only the title and the close
// button are asked for.
constexpr Qt::WindowFlags baseFlags
    = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
// Enough of the title bar to take hold of the window again.
constexpr int reachableSide = 48;
} // namespace

DetachedWindow::DetachedWindow(QWidget* parent)
    : QWidget(parent, baseFlags)
{
    setProperty(PanelWindowMarks::panelWindowProperty, true);
    setObjectName(QStringLiteral("tessalineDetachedWindow"));
    setWindowTitle(L10n::t(L10nKey::appName));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void DetachedWindow::setContent(QWidget* content)
{
    replacePanelContent(this, m_content, content);
}

// Returns early when nothing changes, because setting the flag would hide and show the window
// again for no gain.
void DetachedWindow::setStayOnTop(bool stayOnTop)
{
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == stayOnTop)
        return;
    // Has to be read before the flag changes; afterwards the window is hidden and would stay so.
    const bool wasVisible = isVisible();
    // Changing a top-level's flags hides it; it comes back where it was.
    setWindowFlag(Qt::WindowStaysOnTopHint, stayOnTop);
    if (wasVisible)
        show();
}

// Missing text, malformed text and a frame out of reach all end in false with the geometry
// untouched, so the caller can choose a place itself.
bool DetachedWindow::restoreSavedFrame()
{
    const auto text = UserDefaults::standard().textValue(QLatin1String(frameDefaultsKey));
    const auto frame = text ? parseFrame(*text) : std::nullopt;
    if (!frame)
        return false;
    QList<QRect> areas;
    const auto screens = QGuiApplication::screens();
    for (const QScreen* screen : screens)
        areas.append(screen->availableGeometry());
    if (!frameIsReachable(*frame, areas))
        return false;
    // setGeometry can deliver move and resize events at once; the flag keeps saveFrame from
    // storing half-applied values over the saved ones.
    m_restoring = true;
    setGeometry(*frame);
    m_restoring = false;
    return true;
}

// "10 20 400 600" gives a 400 by 600 rectangle at (10, 20). Negative positions pass, since a
// screen may lie left of or above the primary one; "10 20 0 600" is refused for its width.
std::optional<QRect> DetachedWindow::parseFrame(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 4)
        return std::nullopt;
    int values[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts.at(i).toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    if (values[2] <= 0 || values[3] <= 0)
        return std::nullopt;
    return QRect(values[0], values[1], values[2], values[3]);
}

QString DetachedWindow::formatFrame(const QRect& frame)
{
    return QStringLiteral("%1 %2 %3 %4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
}

bool DetachedWindow::frameIsReachable(const QRect& frame, const QList<QRect>& availableGeometries)
{
    for (const QRect& area : availableGeometries) {
        // A 400 wide frame at x 1872 on a 1920 wide area overlaps by 48 and passes; at x 1890 only
        // 30 remain and it fails. Frames smaller than 48 need to lie fully inside in that
        // direction.
        const QRect overlap = area.intersected(frame);
        if (overlap.width() >= std::min(reachableSide, frame.width())
            && overlap.height() >= std::min(reachableSide, frame.height()))
            return true;
    }
    return false;
}

QRect DetachedWindow::keptInside(const QRect& frame, const QRect& available)
{
    QRect result = frame;
    const int top = available.y() + resizeMargin;
    const int bottom = available.y() + available.height() - resizeMargin;
    const int left = available.x() + resizeMargin;
    const int right = available.x() + available.width() - resizeMargin;
    if (result.y() + result.height() > bottom)
        result.moveTop(bottom - result.height());
    // Checked after the bottom edge so that the top wins. With an area 1080 high, a frame 1100
    // high is first moved to y -28, then back to 8.
    if (result.y() < top)
        result.moveTop(top);
    if (result.x() + result.width() > right)
        result.moveLeft(right - result.width());
    if (result.x() < left)
        result.moveLeft(left);
    return result;
}

QPoint DetachedWindow::originNearStatusItem(
    const QSize& frameSize, const QRect& available, bool panelAtBottom)
{
    const int x = available.x() + available.width() - frameSize.width() - placementMargin;
    const int y = panelAtBottom ? available.y() + available.height() - frameSize.height() - placementMargin
                                : available.y() + placementMargin;
    return QPoint(x, y);
}

void DetachedWindow::closeEvent(QCloseEvent* event)
{
    // An accepted close event would hide the window here; ignoring it leaves that to whoever
    // handles the signal.
    event->ignore();
    Q_EMIT closeRequested();
}

void DetachedWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    saveFrame();
}

void DetachedWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    saveFrame();
}

void DetachedWindow::saveFrame()
{
    // Only where the user can see it: the sizes set up before the first showing are not theirs.
    if (m_restoring || !isVisible())
        return;
    UserDefaults::standard().setText(QLatin1String(frameDefaultsKey), formatFrame(geometry()));
}
