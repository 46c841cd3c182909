/*
 * Takes file drags and paints the callout. Entering a drag decides whether its files are usable
 * and stores that as the highlight; move events rely on this flag, and leaving or dropping clears
 * it. The drop reads the files again and passes on what the resolver keeps. Painting derives
 * everything from the widget's size, the appearance, the highlight and the current language.
 */
#include "DropZonePanelView.h"

#include "ImageInputResolver.h"
#include "L10n.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetricsF>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>

DropZonePanelView::DropZonePanelView(const Appearance& appearance, QWidget* parent)
    : QWidget(parent)
    , m_appearance(appearance)
{
    setAcceptDrops(true);
    setAttribute(Qt::WA_TranslucentBackground);
    // The texts are looked up at each paint, so a repaint is enough to change their language. The
    // overload selects update() without arguments.
    connect(&L10n::notifier(), &L10nNotifier::languageChanged, this, qOverload<>(&QWidget::update));
}

QList<QUrl> DropZonePanelView::fileURLs(const QMimeData* mimeData)
{
    QList<QUrl> files;
    if (!mimeData || !mimeData->hasUrls())
        return files;
    for (const QUrl& url : mimeData->urls()) {
        if (url.isLocalFile())
            files.append(url);
    }
    return files;
}

void DropZonePanelView::dragEnterEvent(QDragEnterEvent* event)
{
    const QList<QUrl> files = fileURLs(event->mimeData());
    const bool usable = !files.isEmpty() && ImageInputResolver().containsPotentialInput(files);
    setHighlighted(usable);
    if (!usable) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void DropZonePanelView::dragMoveEvent(QDragMoveEvent* event)
{
    // Reuses the verdict from the enter event, so the files are not resolved again for each
    // pointer movement.
    if (!m_isHighlighted) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void DropZonePanelView::dragLeaveEvent(QDragLeaveEvent* event)
{
    setHighlighted(false);
    event->accept();
}

void DropZonePanelView::dropEvent(QDropEvent* event)
{
    // Qt sends no leave event after a drop, so the highlight has to be cleared here.
    setHighlighted(false);
    const QList<QUrl> files = fileURLs(event->mimeData());
    const QList<QUrl> accepted
        = files.isEmpty() ? QList<QUrl>() : ImageInputResolver().sanitizeInputURLs(files);
    // Being highlighted does not guarantee a drop: the stricter question is whether any URL is
    // left after sanitizing.
    if (accepted.isEmpty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // Runs last, once the event is settled and no member is needed any more. An unset
    // std::function would throw when called.
    if (onDropURLs)
        onDropURLs(accepted);
}

void DropZonePanelView::setHighlighted(bool highlighted)
{
    if (m_isHighlighted == highlighted)
        return;
    m_isHighlighted = highlighted;
    update();
}

void DropZonePanelView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    const auto callout = DropZoneGeometry::callout(size(), m_appearance.arrowX, m_appearance.edge);
    QColor fill = palette().color(QPalette::Active, QPalette::Highlight);
    fill.setAlphaF(m_isHighlighted ? 0.97 : 0.9);

    QPainterPath bubble;
    bubble.addRoundedRect(callout.bubble, 12, 12);
    painter.fillPath(bubble, fill);
    QPainterPath arrow;
    arrow.moveTo(callout.arrowTip);
    arrow.lineTo(callout.arrowBaseRight);
    arrow.lineTo(callout.arrowBaseLeft);
    arrow.closeSubpath();
    painter.fillPath(arrow, fill);
    // Only the bubble gets the thin edge; on the arrow it would read as a seam.
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, m_isHighlighted ? 0.45 : 0.2), 1));
    painter.drawPath(bubble);

    QFont titleFont = font();
    titleFont.setPixelSize(14);
    titleFont.setBold(true);
    QFont subtitleFont = font();
    subtitleFont.setPixelSize(11);
    const QString title = L10n::t(L10nKey::dropZoneCalloutTitle);
    const QString subtitle = L10n::t(L10nKey::dropZoneCalloutSubtitle);
    const QFontMetricsF titleMetrics(titleFont);
    const QFontMetricsF subtitleMetrics(subtitleFont);
    const qreal tw = titleMetrics.horizontalAdvance(title);
    const qreal th = titleMetrics.height();
    const qreal sw = subtitleMetrics.horizontalAdvance(subtitle);
    const qreal sh = subtitleMetrics.height();

    // Title on top; under it the frame-colour dots and the subtitle, the block centred in the bubble.
    const int dots = m_appearance.doubleBorderEnabled ? 2 : 1;
    // Each dot is 10 wide with a gap of 4 between two: one dot takes 10, two take 24.
    const qreal dotsWidth = 10 * dots + 4 * (dots - 1);
    const QRectF r = callout.bubble;
    const qreal blockWidth = sw + dotsWidth + 8;
    // Title height, a gap of 4 and the dots' 10. A title 17 high gives 31, which in a bubble 70
    // high leaves 19.5 above and below.
    const qreal blockHeight = th + 4 + 10;
    const qreal bx = r.left() + (r.width() - blockWidth) / 2;
    const qreal blockTop = r.top() + (r.height() - blockHeight) / 2;
    const qreal rowBottom = blockTop + blockHeight;

    painter.setPen(Qt::white);
    painter.setFont(titleFont);
    // The title is centred by its own width, apart from the row below. One too wide for the bubble
    // starts at x 18 and not further left; the extra pixel of width leaves room for rounding.
    painter.drawText(QRectF(std::max<qreal>(18, r.left() + (r.width() - tw) / 2), blockTop, tw + 1, th),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, title);

    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.4), 0.5));
    painter.setBrush(m_appearance.primaryColor);
    painter.drawEllipse(QRectF(bx, rowBottom - 10, 10, 10));
    if (dots == 2) {
        painter.setBrush(m_appearance.secondaryColor);
        // The offset 14 is the first dot's width plus the gap, matching dotsWidth.
        painter.drawEllipse(QRectF(bx + 14, rowBottom - 10, 10, 10));
    }

    painter.setPen(QColor::fromRgbF(1, 1, 1, 0.75));
    painter.setFont(subtitleFont);
    // Text and dots share the bottom line rowBottom. A subtitle taller than 10 therefore grows
    // upwards, into the gap under the title.
    painter.drawText(QRectF(bx + dotsWidth + 6, rowBottom - sh, sw + 1, sh),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, subtitle);
}
