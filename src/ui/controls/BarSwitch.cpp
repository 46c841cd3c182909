/*
 * Paints a checkable button as a rounded track with a knob at the left when off and at the right
 * when on. QAbstractButton handles clicks, keys and the checked state; the theme callback stores
 * the scheme and requests a repaint, and paintEvent() draws from the state it finds.
 */
#include "BarSwitch.h"

#include "PanelColors.h"
#include "Theme.h"

#include <QPainter>
#include <QSignalBlocker>

namespace {

// The track of a switch that is off; on, it takes the accent.
const SchemeColor offTrack {QColor::fromRgbF(0, 0, 0, 0.14f), QColor::fromRgbF(1, 1, 1, 0.18f)};

} // namespace

BarSwitch::BarSwitch(QWidget* parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    // Reached by Tab but not by clicking, so a click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    themeWith(this, [this](const Theme& theme) {
        m_colorScheme = theme.scheme();
        update();
    });
}

void BarSwitch::showValue(bool on)
{
    // Without the blocker, setChecked() would emit toggled() and a connected handler would take
    // the owner's update for a new change.
    const QSignalBlocker blocker(this);
    setChecked(on);
    update();
}

QSize BarSwitch::sizeHint() const
{
    return {26, 15};
}

void BarSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor trackColor = isChecked() ? PanelColors::accent() : offTrack.in(m_colorScheme);
    if (!isEnabled())
        trackColor.setAlphaF(trackColor.alphaF() * 0.5f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(trackColor);
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    const double knob = track.height() - 2;
    // At the hinted 26 by 15 the track is 25 by 14 and the knob 12 wide, so its left edge moves
    // from 1.5 to 12.5.
    const double x = isChecked() ? track.right() - 1 - knob : track.left() + 1;
    painter.setBrush(QColor::fromRgbF(1, 1, 1, 0.98f));
    painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.12f), 0.5));
    painter.drawEllipse(QRectF(x, track.top() + 1, knob, knob));
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(PanelColors::accent(), 1.5));
        painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    }
}
