/*
 * Draws a capsule with a label between two chevrons and lays two see-through buttons over it,
 * whose clicks go out as previousRequested and nextRequested. The pill does no stepping of its
 * own: setLabel() and setActive() tell it from outside what to show. setActive() changes the font
 * weight at once and the colours gradually, through the animated emphasis that paintEvent() mixes
 * with. The size hint and the text area are built from the same insets, so the text gets the room
 * that was measured for it.
 */
#include "SmartColorPill.h"

#include "Animations.h"
#include "PanelColors.h"
#include "PanelFonts.h"
#include "PreviewGlyph.h"
#include "SmartColorStripColors.h"
#include "Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr double labelPixels = 10;
constexpr double chevronWidth = 6;
constexpr double chevronHeight = 8;
constexpr double rowSpacing = 4;
constexpr double horizontalInset = 10;
constexpr double verticalInset = 6;
constexpr double emphasisSeconds = 0.15;

// Replaces the colour's own alpha rather than scaling it; the copy leaves the caller's colour as
// it was.
QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

// A half of the pill: a transparent button over it, named for a screen reader.
class PillHalf : public QAbstractButton
{
public:
    explicit PillHalf(QWidget* parent)
        : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    // The button paints nothing without focus, so the capsule drawn by the parent shows through
    // it.
    void paintEvent(QPaintEvent*) override
    {
        if (!hasFocus())
            return;
        QPainter painter(this);
        painter.setPen(QPen(PanelColors::accent(), 1, Qt::DotLine));
        painter.drawRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
    }
};

} // namespace

SmartColorPill::SmartColorPill(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    for (int half = 0; half < 2; ++half)
        m_halves[half] = new PillHalf(this);
    connect(m_halves[0], &QAbstractButton::clicked, this, &SmartColorPill::previousRequested);
    connect(m_halves[1], &QAbstractButton::clicked, this, &SmartColorPill::nextRequested);
    themeWith(this, [this](const Theme& theme) {
        m_scheme = theme.scheme();
        update();
    });
}

void SmartColorPill::setLabel(const QString& label, const QStringList& candidates)
{
    // Stepping among the same candidates just repaints; the layout is asked again when the list
    // changes.
    const bool resized = candidates != m_candidates;
    m_label = label;
    m_candidates = candidates;
    if (resized)
        updateGeometry();
    update();
}

void SmartColorPill::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    Animations::animate(this, "emphasis", active ? 1.0 : 0.0, emphasisSeconds, Animations::easeInOut());
    // drawnFont() reads m_active directly, so the new weight is due without waiting for the
    // animation.
    update();
}

void SmartColorPill::setEmphasis(double value)
{
    m_emphasis = value;
    update();
}

QFont SmartColorPill::drawnFont() const
{
    return panelFont(labelPixels, m_active ? QFont::DemiBold : QFont::Normal);
}

double SmartColorPill::labelWidth() const
{
    // Measured in the heavier weight, so switching smart colouring on does not widen the pill.
    const QFontMetricsF metrics(panelFont(labelPixels, QFont::DemiBold));
    // The current label counts too, so an empty candidate list still gives it room.
    double widest = metrics.horizontalAdvance(m_label);
    for (const QString& candidate : m_candidates)
        widest = std::max(widest, metrics.horizontalAdvance(candidate));
    return std::ceil(widest);
}

QSize SmartColorPill::sizeHint() const
{
    const QFontMetricsF metrics(panelFont(labelPixels, QFont::DemiBold));
    // Insets, chevrons and gaps take 20 + 12 + 8 = 40 pixels, so a 50-pixel label makes a 90-pixel
    // pill.
    const double width = 2 * horizontalInset + 2 * chevronWidth + 2 * rowSpacing + labelWidth();
    const double height = 2 * verticalInset + std::max(chevronHeight, metrics.height());
    return {int(std::ceil(width)), int(std::ceil(height))};
}

QRectF SmartColorPill::drawnTextArea() const
{
    // The left margin of 20 is taken off on both sides to match the two chevrons, which centres
    // the text in the pill and gives a 90-pixel pill back its 50 pixels of text.
    const double left = horizontalInset + chevronWidth + rowSpacing;
    return QRectF(left, verticalInset, width() - 2 * left, height() - 2 * verticalInset);
}

void SmartColorPill::resizeEvent(QResizeEvent*)
{
    const int half = width() / 2;
    m_halves[0]->setGeometry(0, 0, half, height());
    // The second half takes the odd pixel: 91 splits into 45 and 46, with no dead strip between or
    // beside them.
    m_halves[1]->setGeometry(half, 0, width() - half, height());
}

void SmartColorPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = PanelColors::accent();
    // Inset by half the 0.6-pixel stroke, so the outline is not cut off at the widget's edge.
    const QRectF capsule = QRectF(rect()).adjusted(0.3, 0.3, -0.3, -0.3);
    const double radius = capsule.height() / 2;
    QPainterPath path;
    path.addRoundedRect(capsule, radius, radius);
    painter.fillPath(path,
        SmartColorStripColors::mixed(
            SmartColorStripColors::controlBackground(m_scheme), withAlpha(accent, 0.15), m_emphasis));
    painter.strokePath(path,
        QPen(SmartColorStripColors::mixed(
                 SmartColorStripColors::separator(m_scheme), withAlpha(accent, 0.5), m_emphasis),
            0.6));

    const QColor secondary = PanelColors::secondaryText(m_scheme);
    const QColor chevron = SmartColorStripColors::mixed(secondary, accent, m_emphasis);
    const double middle = height() / 2.0;
    paintPreviewGlyph(painter, PreviewGlyph::chevronLeft,
        QRectF(horizontalInset, middle - chevronHeight / 2, chevronWidth, chevronHeight), chevron);
    paintPreviewGlyph(painter, PreviewGlyph::chevronRight,
        QRectF(width() - horizontalInset - chevronWidth, middle - chevronHeight / 2, chevronWidth,
            chevronHeight),
        chevron);

    painter.setFont(drawnFont());
    painter.setPen(SmartColorStripColors::mixed(secondary, PanelColors::primaryText(m_scheme), m_emphasis));
    painter.drawText(drawnTextArea(), Qt::AlignCenter | Qt::TextSingleLine, m_label);
}
