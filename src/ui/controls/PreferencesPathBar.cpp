#include "PreferencesPathBar.h"

#include "PanelFonts.h"

#include <QDir>
#include <QIcon>
#include <QPainter>

#include <cmath>

namespace {
constexpr int iconSize = 14;
constexpr int iconGap = 4;
constexpr int barHeight = 20;
} // namespace

PreferencesPathBar::PreferencesPathBar(QWidget* parent)
    : QWidget(parent)
{
    setFont(panelFont(11, QFont::Medium));
    setFocusPolicy(Qt::NoFocus);
    // Preferred but with a tiny minimum: the bar shrinks before the buttons beside it do.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    hide();
}

void PreferencesPathBar::setUrl(const std::optional<QUrl>& url)
{
    m_url = url && !url->isEmpty() ? url : std::nullopt;
    setAccessibleName(pathText());
    setVisible(m_url.has_value());
    updateGeometry();
    update();
}

QString PreferencesPathBar::pathText() const
{
    if (!m_url)
        return {};
    return m_url->isLocalFile() ? QDir::toNativeSeparators(m_url->toLocalFile())
                                : m_url->toDisplayString(QUrl::PreferLocalFile);
}

QString PreferencesPathBar::fittedText(const QString& path, const QFontMetricsF& metrics, double width)
{
    return metrics.elidedText(path, Qt::ElideMiddle, std::max(0.0, width));
}

QRectF PreferencesPathBar::textRect() const
{
    return QRectF(rect()).adjusted(iconSize + iconGap, 0, 0, 0);
}

QString PreferencesPathBar::displayedText() const
{
    return fittedText(pathText(), QFontMetricsF(font()), textRect().width());
}

QSize PreferencesPathBar::sizeHint() const
{
    const double textWidth = QFontMetricsF(font()).horizontalAdvance(pathText());
    return QSize(iconSize + iconGap + int(std::ceil(textWidth)) + 1, barHeight);
}

QSize PreferencesPathBar::minimumSizeHint() const
{
    return QSize(iconSize + iconGap + QFontMetrics(font()).horizontalAdvance(QStringLiteral("…")), barHeight);
}

void PreferencesPathBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QIcon folder = QIcon::fromTheme(QStringLiteral("folder"));
    if (!folder.isNull()) {
        const QRect iconRect(0, (height() - iconSize) / 2, iconSize, iconSize);
        folder.paint(&painter, iconRect);
    }
    painter.setPen(palette().color(QPalette::WindowText));
    // drawText with a plain string: a path is never read as markup.
    painter.drawText(textRect(), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, displayedText());
}
