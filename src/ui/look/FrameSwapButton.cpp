/*
 * Paints the swap button from a single number, the reveal, which the paint step turns into opacity
 * and scale. Setting it only stores the number and asks for a repaint. The disc is built on a
 * separate image, so cutting the arrows out of it leaves the widget's background whole.
 */
#include "FrameSwapButton.h"

#include "FrameModeSwitch.h"
#include "L10n.h"
#include "PanelColors.h"
#include "Retranslate.h"
#include "Theme.h"

#include <QImage>
#include <QPainter>

FrameSwapButton::FrameSwapButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setFixedSize(width, height);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    retranslateWith(this, [this] {
        setToolTip(L10n::t(L10nKey::swapFrames));
        setAccessibleName(L10n::t(L10nKey::swapFrames));
    });
    themeWith(this, [this](const Theme& theme) {
        m_colorScheme = theme.scheme();
        update();
    });
}

void FrameSwapButton::setReveal(double reveal)
{
    m_reveal = reveal;
    update();
}

void FrameSwapButton::paintEvent(QPaintEvent*)
{
    if (m_reveal <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    double opacity = m_reveal;
    if (!isEnabled())
        opacity *= 0.45;
    else if (isDown())
        opacity *= 0.7;
    painter.setOpacity(opacity);
    // Shrinks toward the middle of its top edge.
    const double scale = hiddenScale + (1 - hiddenScale) * m_reveal;
    // Scaling works about the origin, so the middle of the top edge, x = 17, is moved there and
    // back. At a reveal of 0.5 the scale is 0.92 + 0.08 * 0.5 = 0.96.
    painter.translate(width / 2.0, 0);
    painter.scale(scale, scale);
    painter.translate(-width / 2.0, 0);

    // Drawn on a layer of its own, so the arrows cut through the disc to whatever lies behind.
    const qreal ratio = devicePixelRatioF();
    // Sized in device pixels: at a ratio of 2 the image is 68 by 56, while the drawing below still
    // counts in 34 by 28.
    QImage layer(QSize(width, height) * ratio, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        QPainter glyph(&layer);
        glyph.setRenderHint(QPainter::Antialiasing);
        const QPointF centre(width / 2.0, glyphDiameter / 2.0 + 1);
        const double r = glyphDiameter / 2;
        glyph.setPen(Qt::NoPen);
        glyph.setBrush(PanelColors::primaryText(m_colorScheme));
        glyph.drawEllipse(centre, r, r);
        // This mode erases the disc where the source is opaque, so only the pen's alpha counts and
        // its black never shows.
        glyph.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        FrameModeSwitch::paintSwapArrows(
            glyph, centre, r, QPen(Qt::black, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    painter.drawImage(QPointF(0, 0), layer);
}
