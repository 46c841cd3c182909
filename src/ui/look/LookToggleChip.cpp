/*
 * Draws a checkable chip whose state belongs to its owner. A click and a screen reader's toggle
 * both end in flipRequested, and the chip takes on a new state when the owner calls setOn. Two
 * flags hold that state, m_on for painting and Qt's check state for accessibility, and they are
 * brought back together after a request. The size hint and the two rectangles rest on the same
 * insets and gaps, so they must change together.
 */
#include "LookToggleChip.h"

#include "OptionsCard.h"
#include "PanelCheckBox.h"
#include "PanelColors.h"
#include "Theme.h"
#include "ToggleGlyph.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr double checkBoxSide = 12;
constexpr double checkBoxGap = 4;
constexpr double verticalInset = 3;

double horizontalInset(LookToggleChip::Kind kind)
{
    return kind == LookToggleChip::Kind::checkBox ? 5 : 4;
}

} // namespace

LookToggleChip::LookToggleChip(Kind kind, GlyphPainter glyph, double glyphSide, QWidget* parent)
    : QAbstractButton(parent)
    , m_kind(kind)
    , m_glyph(std::move(glyph))
    , m_glyphSide(glyphSide)
{
    // Checkable, so a screen reader announces the state; the state itself follows setOn only.
    setCheckable(true);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    // A screen reader's toggle action flips the check state without a click: the same request.
    connect(this, &QAbstractButton::toggled, this, [this](bool checked) {
        if (checked == m_on)
            return;
        Q_EMIT flipRequested(checked);
        // If the owner has answered with setOn, the two flags agree by now; if not, the check
        // state goes back to the old one. Going back emits toggled once more, and the guard above
        // ends it there.
        if (isChecked() != m_on)
            setChecked(m_on);
    });
    themeWith(this, [this](const Theme& theme) {
        m_colorScheme = theme.scheme();
        update();
    });
}

void LookToggleChip::setOn(bool on)
{
    // Stored before setChecked, whose toggled signal would otherwise look like a user's request
    // and emit flipRequested.
    m_on = on;
    setChecked(on);
    update();
}

void LookToggleChip::nextCheckState()
{
    // The click is a request; the owner decides and answers with setOn.
    Q_EMIT flipRequested(!m_on);
}

QColor LookToggleChip::chipFill() const
{
    if (m_on)
        return ToggleGlyph::withOpacity(PanelColors::accent(), 0.14);
    if (m_kind == Kind::checkBox)
        return Qt::transparent;
    return PanelColors::inputBoxFill.in(m_colorScheme);
}

QColor LookToggleChip::chipOutline() const
{
    if (m_on)
        return ToggleGlyph::withOpacity(PanelColors::accent(), 0.42);
    return PanelColors::hairline.in(m_colorScheme);
}

// A check-box chip with a 14-pixel glyph comes to 2 * 5 + 14 + 12 + 4 = 40 wide and 2 * 3 + 14 =
// 20 high.
QSize LookToggleChip::sizeHint() const
{
    const double inset = horizontalInset(m_kind);
    double width = 2 * inset + m_glyphSide;
    if (m_kind == Kind::checkBox)
        width += checkBoxSide + checkBoxGap;
    return {int(std::ceil(width)), int(std::ceil(2 * verticalInset + m_glyphSide))};
}

QRectF LookToggleChip::checkBoxRect() const
{
    const double top = (height() - checkBoxSide) / 2;
    return {horizontalInset(m_kind), top, checkBoxSide, checkBoxSide};
}

QRectF LookToggleChip::glyphRect() const
{
    double left = horizontalInset(m_kind);
    if (m_kind == Kind::checkBox)
        left += checkBoxSide + checkBoxGap;
    return {left, (height() - m_glyphSide) / 2, m_glyphSide, m_glyphSide};
}

void LookToggleChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath chip;
    chip.addRoundedRect(bounds, chipRadius, chipRadius);
    painter.fillPath(chip, chipFill());
    painter.setPen(QPen(chipOutline(), 1));
    painter.drawPath(chip);

    if (m_kind == Kind::checkBox)
        PanelCheckBox::paint(painter, checkBoxRect().adjusted(0.5, 0.5, -0.5, -0.5), m_on, m_colorScheme);
    if (hasFocus()) {
        painter.setPen(QPen(ToggleGlyph::withOpacity(PanelColors::accent(), 0.8), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(chip);
    }
    painter.setPen(Qt::NoPen);
    m_glyph(painter, glyphRect(), m_colorScheme);
}
