/*
 * Draws a row of dots and moves the highlight between two of them. setPositions() remembers the
 * old and the new position and restarts progress at 0; the animation raises it to 1 through
 * setProgress(), and paintEvent() turns it into size and colour, the current dot growing as the
 * previous one shrinks.
 */
#include "SmartColorDots.h"

#include "Animations.h"
#include "PanelColors.h"
#include "SmartColorStripColors.h"
#include "Theme.h"

#include <QPainter>

namespace {

constexpr double smallDot = 4;
constexpr double largeDot = 5;
constexpr double spacing = 3;
constexpr double moveSeconds = 0.15;

} // namespace

SmartColorDots::SmartColorDots(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    themeWith(this, [this](const Theme& theme) {
        m_scheme = theme.scheme();
        update();
    });
}

void SmartColorDots::setPositions(int count, std::optional<int> current)
{
    // An index outside the row counts as no highlight: with 8 dots, 7 is kept and 8 is dropped.
    if (current && (*current < 0 || *current >= count))
        current.reset();
    if (count == m_count && current == m_current)
        return;
    const bool countChanged = count != m_count;
    m_count = count;
    // An old index means nothing in a row of another length, so no dot fades out then.
    m_previous = countChanged ? std::nullopt : m_current;
    m_current = current;
    if (countChanged)
        updateGeometry();
    m_progress = 0;
    Animations::animate(this, "progress", 1.0, moveSeconds, Animations::easeInOut());
    update();
}

void SmartColorDots::setProgress(double value)
{
    m_progress = value;
    update();
}

QSize SmartColorDots::sizeHint() const
{
    // Eight dots need 8 * 4 + 7 * 3 + 1 = 54 pixels, the last one being room for the enlarged dot.
    const double width = m_count * smallDot + (m_count - 1) * spacing + (largeDot - smallDot);
    return {int(std::ceil(width)), int(largeDot)};
}

void SmartColorDots::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor rest = PanelColors::secondaryText(m_scheme);
    rest.setAlphaF(rest.alphaF() * 0.25f);
    const QColor accent = PanelColors::accent();
    double x = 0;
    const double middle = height() / 2.0;
    for (int index = 0; index < m_count; ++index) {
        double emphasis = 0;
        if (index == m_current)
            emphasis = m_progress;
        else if (index == m_previous)
            emphasis = 1 - m_progress;
        const double diameter = smallDot + (largeDot - smallDot) * emphasis;
        painter.setBrush(SmartColorStripColors::mixed(rest, accent, emphasis));
        painter.drawEllipse(QPointF(x + diameter / 2, middle), diameter / 2, diameter / 2);
        // The two emphases add up to 1 during a move, so the dots beyond both keep their place.
        x += diameter + spacing;
    }
}
