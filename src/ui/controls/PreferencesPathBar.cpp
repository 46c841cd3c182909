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

std::optional<QString> PreferencesPathBar::shortenedPath(
    const QString& path, const std::function<bool(const QString&)>& fits)
{
    if (fits(path))
        return path;
    // Whole folder names only: the ones left out in the middle become one "…". The first name
    // tells where the path starts and the last is the folder itself; between two cuts that keep as
    // many names, the one keeping the first name wins, then the one keeping more of the end.
    const QChar separator = QDir::separator();
    QStringList names = path.split(separator);
    const bool rooted = names.size() > 1 && names.first().isEmpty();
    if (rooted)
        names.removeFirst();
    const QString root = rooted ? QString(separator) : QString();
    const QString ellipsis(QChar(0x2026));
    const qsizetype count = names.size();
    for (qsizetype kept = count - 1; kept >= 1; --kept) {
        QList<qsizetype> heads {1, 0};
        for (qsizetype head = 2; head < kept; ++head)
            heads << head;
        for (const qsizetype head : std::as_const(heads)) {
            const qsizetype tail = kept - head;
            if (tail < 1)
                continue;
            const QString text = root
                + (names.mid(0, head) + QStringList {ellipsis} + names.mid(count - tail)).join(separator);
            if (fits(text))
                return text;
        }
    }
    return std::nullopt;
}

QString PreferencesPathBar::fittedText(const QString& path, const QFontMetricsF& metrics, double width)
{
    width = std::max(0.0, width);
    const auto fits
        = [&metrics, width](const QString& text) { return metrics.horizontalAdvance(text) <= width; };
    if (const std::optional<QString> shortened = shortenedPath(path, fits))
        return *shortened;
    // Not even the folder's own name fits: it is cut at its end, after the "…" that stands for the
    // folders above it.
    const QChar separator = QDir::separator();
    if (path.section(separator, 0, -2).isEmpty())
        return metrics.elidedText(path, Qt::ElideRight, width);
    const QString root = path.startsWith(separator) ? QString(separator) : QString();
    return metrics.elidedText(
        root + QChar(0x2026) + separator + path.section(separator, -1), Qt::ElideRight, width);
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
