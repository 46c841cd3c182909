/*
 * Measures and paints a capsule button with a glyph before its title. The size hints, the text
 * area and the painting all work from the same insets, so changing one constant moves them
 * together. Given less than its full hint, the button picks a smaller font for the room left to
 * the text, and cuts the title only if the smallest size is still too wide.
 */
#include "PreviewSourceButton.h"

#include "PanelColors.h"
#include "PanelFonts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr double titlePixels = 10.5;
constexpr double minimumTitleScale = 0.84;
constexpr double horizontalInset = 12;
constexpr double verticalInset = 7;
constexpr double glyphSide = 11;
constexpr double glyphSpacing = 4;

} // namespace

PreviewSourceButton::PreviewSourceButton(PreviewGlyph glyph, QWidget* parent)
    : QAbstractButton(parent)
    , m_glyph(glyph)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void PreviewSourceButton::setTitle(const QString& title)
{
    setText(title);
    // The tooltip carries the whole title, even when the painted one is cut short.
    setToolTip(title);
    setAccessibleName(title);
    updateGeometry();
}

QFont PreviewSourceButton::titleFont(double scale) const
{
    return panelFont(titlePixels * scale, QFont::DemiBold);
}

QSize PreviewSourceButton::sizeHint() const
{
    const QFontMetricsF metrics(titleFont());
    // The sum mirrors drawnTextArea(): a title 60.3 wide asks for 24 + 11 + 4 + 61 = 100, and at
    // that width the text area is 100 - 27 - 12 = 61, so nothing shrinks.
    const double width
        = 2 * horizontalInset + glyphSide + glyphSpacing + std::ceil(metrics.horizontalAdvance(text()));
    return {int(std::ceil(width)), int(std::ceil(2 * verticalInset + metrics.height()))};
}

QSize PreviewSourceButton::minimumSizeHint() const
{
    const QFontMetricsF metrics(titleFont(minimumTitleScale));
    const double width
        = 2 * horizontalInset + glyphSide + glyphSpacing + std::ceil(metrics.horizontalAdvance(text()));
    // The height stays that of the full-size title, so a squeezed button keeps its height beside
    // the others.
    return {int(std::ceil(width)), sizeHint().height()};
}

QRectF PreviewSourceButton::drawnTextArea() const
{
    const double left = horizontalInset + glyphSide + glyphSpacing;
    return QRectF(left, 0, std::max(0.0, width() - left - horizontalInset), height());
}

QFont PreviewSourceButton::drawnFont() const
{
    return fittedPanelFont(text(), titlePixels, QFont::DemiBold, drawnTextArea().width(), minimumTitleScale);
}

void PreviewSourceButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half the 0.8 outline's width, so that the stroke is not cut off at the widget's edge.
    const QRectF capsule = QRectF(rect()).adjusted(0.4, 0.4, -0.4, -0.4);
    const double radius = capsule.height() / 2;
    QPainterPath path;
    path.addRoundedRect(capsule, radius, radius);
    painter.fillPath(path, QColor::fromRgbF(0, 0, 0, isDown() ? 0.7f : 0.58f));
    painter.strokePath(path, QPen(QColor::fromRgbF(1, 1, 1, 0.2f), 0.8));

    const QFont font = drawnFont();
    const QFontMetricsF metrics(font);
    const QRectF area = drawnTextArea();
    const QString shown = metrics.elidedText(text(), Qt::ElideRight, area.width());
    // The glyph sits just before the title, the pair centred in the capsule.
    const double textWidth = std::min(area.width(), metrics.horizontalAdvance(shown));
    const double pairWidth = glyphSide + glyphSpacing + textWidth;
    const double left = (width() - pairWidth) / 2;
    paintPreviewGlyph(
        painter, m_glyph, QRectF(left, (height() - glyphSide) / 2, glyphSide, glyphSide), Qt::white);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // One pixel more than measured, so rounding does not clip the last letter.
    painter.drawText(QRectF(left + glyphSide + glyphSpacing, 0, textWidth + 1, height()),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    if (hasFocus()) {
        painter.setPen(QPen(PanelColors::accent(), 1.5));
        painter.drawPath(path);
    }
}
