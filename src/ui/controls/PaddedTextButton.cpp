/*
 * Computes the size the button asks for and the area its text is drawn in, taking the same
 * paddings off as were added.
 */
#include "PaddedTextButton.h"

#include <QFontMetricsF>

#include <cmath>

PaddedTextButton::PaddedTextButton(int horizontalPadding, int verticalPadding, QWidget* parent)
    : QAbstractButton(parent)
    , m_horizontalPadding(horizontalPadding)
    , m_verticalPadding(verticalPadding)
{
}

QSize PaddedTextButton::sizeHint() const
{
    const QFontMetricsF metrics(font());
    return {int(std::ceil(metrics.horizontalAdvance(text()))) + 2 * m_horizontalPadding,
        int(std::ceil(metrics.height())) + 2 * m_verticalPadding};
}

QRectF PaddedTextButton::drawnTextArea() const
{
    // Room beyond the size hint goes to the text area, while the padding stays fixed.
    return QRectF(rect()).adjusted(
        m_horizontalPadding, m_verticalPadding, -m_horizontalPadding, -m_verticalPadding);
}
