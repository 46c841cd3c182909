// Where the large window goes: the frame the user left it at when it still fits a screen, else a
// default frame centred on the screen; and the frame's text in the user defaults.

#include "PreviewImageEditFullscreenWindow.h"
#include "PreviewImageEditFullscreenWindowPresenter.h"
#include "UserDefaults.h"

#include <QCursor>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

// A saved frame this far beside the free area can still be taken back by its title bar.
constexpr double reachHorizontal = 160;
constexpr double reachVertical = 120;
// Beyond any screen; also keeps the whole-pixel rectangle within integers.
constexpr double largestCoordinate = 1 << 24;

} // namespace

QString PreviewImageEditFullscreenWindowPresenter::frameText(const QRect& frame)
{
    return QStringLiteral("{{%1, %2}, {%3, %4}}")
        .arg(frame.x())
        .arg(frame.y())
        .arg(frame.width())
        .arg(frame.height());
}

QRectF PreviewImageEditFullscreenWindowPresenter::parseFrameText(const QString& text)
{
    static const QRegularExpression pattern([] {
        const QString number = QStringLiteral(R"(([-+]?(?:\d+(?:\.\d*)?|\.\d+)(?:[eE][-+]?\d+)?))");
        const QString pair = QStringLiteral(R"(\{\s*%1\s*,\s*%1\s*\})").arg(number);
        return QStringLiteral(R"(^\s*\{\s*%1\s*,\s*%1\s*\}\s*$)").arg(pair);
    }());
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return {};
    double values[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = match.captured(i + 1).toDouble(&ok);
        if (!ok || !std::isfinite(values[i]) || std::abs(values[i]) > largestCoordinate)
            return {};
    }
    return QRectF(values[0], values[1], values[2], values[3]);
}

QSize PreviewImageEditFullscreenWindowPresenter::minimumSizeOn(
    const QRect& visibleArea, const QSize& minimumSize)
{
    if (visibleArea.isEmpty())
        return minimumSize;
    return minimumSize.boundedTo(visibleArea.size());
}

std::optional<QRect> PreviewImageEditFullscreenWindowPresenter::restoredFullscreenFrame(
    const QRect& visibleArea, const QSize& minimumSize)
{
    const auto text = UserDefaults::standard().textValue(QLatin1String(fullscreenWindowFrameDefaultsKey));
    if (!text)
        return std::nullopt;
    const QRectF frame = parseFrameText(*text);
    const QSize least = minimumSizeOn(visibleArea, minimumSize);
    if (frame.width() < least.width() || frame.height() < least.height())
        return std::nullopt;
    const QRectF reach
        = QRectF(visibleArea).adjusted(-reachHorizontal, -reachVertical, reachHorizontal, reachVertical);
    if (!frame.intersects(reach))
        return std::nullopt;
    // Where the user left it, as far as the screen allows: no larger than the free area and
    // wholly on it.
    const QRect aligned = frame.toAlignedRect();
    const QSize size = aligned.size().boundedTo(visibleArea.size());
    const int x
        = std::clamp(aligned.x(), visibleArea.x(), visibleArea.x() + visibleArea.width() - size.width());
    const int y
        = std::clamp(aligned.y(), visibleArea.y(), visibleArea.y() + visibleArea.height() - size.height());
    return QRect(QPoint(x, y), size);
}

QRect PreviewImageEditFullscreenWindowPresenter::defaultFullscreenFrame(
    const std::optional<QRect>& visibleArea, const QSize& minimumSize)
{
    const QRectF area = visibleArea ? QRectF(*visibleArea) : QRectF(0, 0, 1440, 900);
    const QSize least = minimumSizeOn(area.toRect(), minimumSize);
    const double targetWidth = std::min(1840.0, area.width() * 0.94);
    const double targetHeight = std::min(1240.0, area.height() * 0.93);
    // Never below the minimum, which is never more than the screen holds.
    const double width = least.width() <= targetWidth ? targetWidth : least.width();
    const double height = least.height() <= targetHeight ? targetHeight : least.height();
    const QPointF centre = area.center();
    const QRect frame
        = QRectF(centre.x() - width / 2, centre.y() - height / 2, width, height).toAlignedRect();
    // Widening to whole pixels must not take it over the edge.
    return visibleArea ? frame.intersected(*visibleArea) : frame;
}

void PreviewImageEditFullscreenWindowPresenter::positionWindow()
{
    if (!m_presented || !m_window)
        return;
    if (m_hasAppliedInitialFrame) {
        publishWindowVisibility();
        return;
    }
    const QScreen* screen = m_hostWindow ? m_hostWindow->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const auto area = screen ? std::optional(clientArea(*screen)) : std::nullopt;
    if (area)
        m_window->setMinimumSize(minimumSizeOn(*area, PreviewImageEditFullscreenWindow::minimumFrameSize));
    m_window->setGeometry(defaultFullscreenFrame(area, PreviewImageEditFullscreenWindow::minimumFrameSize));
    m_hasAppliedInitialFrame = true;
    publishWindowVisibility();
}

QRect PreviewImageEditFullscreenWindowPresenter::clientArea(const QScreen& screen) const
{
    const QRect area = screen.availableGeometry();
    const QWindow* handle = m_window ? m_window->windowHandle() : nullptr;
    return handle ? area.marginsRemoved(handle->frameMargins()) : area;
}

void PreviewImageEditFullscreenWindowPresenter::persistWindowFrame()
{
    if (!m_window)
        return;
    UserDefaults::standard().setText(
        QLatin1String(fullscreenWindowFrameDefaultsKey), frameText(m_window->geometry()));
}
