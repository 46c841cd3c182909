/*
 * Paints the check box's square and hooks that painting into a widget style. Painting through the
 * style ends in the same paint() that other controls can call directly; the style adds the dimming
 * of disabled boxes and the focus ring around it. The styles are made on first request, one for
 * each scheme, and kept for later calls.
 */
#include "PanelCheckBox.h"

#include "FocusRing.h"
#include "PanelColors.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

constexpr double cornerRadius = 3;
constexpr double disabledOpacity = 0.5;

// The desktop's style for everything else; only the check box's square is the panels' own.
class CheckBoxStyle : public QProxyStyle
{
public:
    // The proxy takes ownership of its base style, so it gets a fresh instance made by name rather
    // than the application's own style object.
    explicit CheckBoxStyle(ColorScheme scheme)
        : QProxyStyle(QStyleFactory::create(QApplication::style()->name()))
        , m_scheme(scheme)
    {
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget) const override
    {
        if (element != PE_IndicatorCheckBox) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        painter->save();
        // Set before paint(), whose own save and restore keep it, so the opacity dims fill, tick,
        // outline and ring alike.
        if (!(option->state & State_Enabled))
            painter->setOpacity(disabledOpacity);
        // Half a pixel in, the one-pixel outline fills whole pixels: a 16-pixel rectangle gives a
        // box from 0.5 to 15.5, and its left stroke covers 0 to 1.
        const QRectF box = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
        // A partly checked box shows the same tick as a checked one.
        PanelCheckBox::paint(*painter, box, option->state & (State_On | State_NoChange), m_scheme);
        if ((option->state & State_HasFocus) && (option->state & State_KeyboardFocusChange)) {
            // The box already lies half a pixel in, so the ring's path ends up half a line width
            // inside the option's rectangle and a stroke of that width is not cut off.
            constexpr double inset = FocusRing::lineWidth / 2 - 0.5;
            QPainterPath ring;
            ring.addRoundedRect(box.adjusted(inset, inset, -inset, -inset), cornerRadius, cornerRadius);
            FocusRing::paint(*painter, ring);
        }
        painter->restore();
    }

private:
    const ColorScheme m_scheme;
};

} // namespace

namespace PanelCheckBox {

QColor outline(ColorScheme scheme)
{
    // Just opaque enough to reach 3:1 on the lightest card of the dark appearance (an inset tile on a
    // section card, 3.6:1) and on the darkest of the light one (3.9:1).
    return SchemeColor {QColor::fromRgbF(0, 0, 0, 0.5f), QColor::fromRgbF(1, 1, 1, 0.45f)}.in(scheme);
}

QColor fill(ColorScheme scheme)
{
    return SchemeColor {QColor(Qt::white), QColor::fromRgbF(1, 1, 1, 0.08f)}.in(scheme);
}

void paint(QPainter& painter, const QRectF& box, bool on, ColorScheme scheme)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath square;
    square.addRoundedRect(box, cornerRadius, cornerRadius);
    if (on) {
        painter.fillPath(square, PanelColors::accent());
        QPainterPath tick;
        // Fractions of the box, so the tick scales with it: in a 10-pixel box it runs from (2.4,
        // 5.2) through (4.3, 7.2) to (7.7, 3).
        tick.moveTo(box.left() + box.width() * 0.24, box.top() + box.height() * 0.52);
        tick.lineTo(box.left() + box.width() * 0.43, box.top() + box.height() * 0.72);
        tick.lineTo(box.left() + box.width() * 0.77, box.top() + box.height() * 0.3);
        painter.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(tick);
    } else {
        painter.fillPath(square, fill(scheme));
        painter.setPen(QPen(outline(scheme), 1));
        painter.drawPath(square);
    }
    painter.restore();
}

QStyle* style(ColorScheme scheme)
{
    static QPointer<QStyle> styles[2];
    // The pointer clears itself when the application deletes the style, so a later call makes a
    // new one instead of returning a dangling pointer.
    QPointer<QStyle>& made = styles[scheme == ColorScheme::dark ? 1 : 0];
    if (!made) {
        made = new CheckBoxStyle(scheme);
        made->setParent(qApp);
    }
    return made;
}

} // namespace PanelCheckBox
