/*
 * Two auto-exclusive buttons lie on a painted track, and m_unit records which one counts as
 * chosen. A user's press toggles a segment, which leads through choose to unitChosen; the owner's
 * setUnit changes the same state with the segments' signals blocked, so it reports nothing. The
 * parent paints the track and each segment paints its own plate, text and focus ring above it.
 */
#include "WidthUnitSwitch.h"

#include "FocusRing.h"
#include "L10n.h"
#include "PanelColors.h"
#include "PanelFonts.h"
#include "Retranslate.h"
#include "SelfDrawnText.h"
#include "Theme.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr double outerRadius = 6;
constexpr double segmentRadius = 5;
// The track both segments lie in, and the plate under the chosen one.
const SchemeColor trackFill {QColor::fromRgbF(0, 0, 0, 0.06f), QColor::fromRgbF(1, 1, 1, 0.06f)};
const SchemeColor plateFill {QColor::fromRgbF(1, 1, 1, 1), QColor::fromRgbF(1, 1, 1, 0.16f)};
const SchemeColor plateStroke {QColor::fromRgbF(0, 0, 0, 0.10f), QColor::fromRgbF(1, 1, 1, 0.12f)};
// The gap between the track's edge and the segments, used for the layout margins and for the
// segments' height.
constexpr int inset = 2;

// One segment: its label, raised on a plate while it is the chosen one.
class UnitSegment : public QAbstractButton, public SelfDrawnText
{
public:
    explicit UnitSegment(QWidget* parent)
        : QAbstractButton(parent)
    {
        // Checkable and auto-exclusive together make Qt treat sibling buttons as a radio group:
        // checking one unchecks the other, and pressing the chosen one again does not clear it.
        // This works only while both segments have the same parent.
        setCheckable(true);
        setAutoExclusive(true);
        setFocusPolicy(Qt::TabFocus);
        setFont(panelFont(TypeRole::footnote, QFont::Medium));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        themeWith(this, [this](const Theme& theme) {
            m_scheme = theme.scheme();
            update();
        });
    }

    // With the switch at 110 x 20 this asks for 55 x 16. The margins leave 106 for the two, and
    // the expanding policy lets the row settle them at 53 each.
    QSize sizeHint() const override
    {
        return {WidthUnitSwitch::width / 2, WidthUnitSwitch::height - 2 * inset};
    }

    QString drawnText() const override { return text(); }
    QFont drawnFont() const override { return font(); }
    QRectF drawnTextArea() const override { return rect(); }

protected:
    // The two segments are one stop for Tab, in either direction: the chosen unit takes the focus,
    // and the arrow keys move it to the other.
    void focusInEvent(QFocusEvent* event) override
    {
        // Only focus that arrives with a Tab reason is passed on; a focus set for another reason
        // stays on the segment that got it.
        const bool tabbed
            = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
        if (tabbed && !isChecked() && parentWidget()) {
            for (auto* sibling : parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
                // The early return skips the base handler, as the focus has already moved on. If
                // no sibling is checked, the loop falls through and this segment keeps the focus.
                if (sibling != this && sibling->isChecked()) {
                    sibling->setFocus(event->reason());
                    return;
                }
            }
        }
        QAbstractButton::focusInEvent(event);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (isChecked()) {
            QPainterPath plate;
            // Half a pixel in on each side, so the one-pixel outline is centred on pixel rows and
            // is not cut off at the widget's edge.
            plate.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), segmentRadius, segmentRadius);
            painter.fillPath(plate, plateFill.in(m_scheme));
            painter.strokePath(plate, QPen(plateStroke.in(m_scheme), 1));
        }
        QColor text = PanelColors::primaryText(m_scheme);
        if (!isChecked())
            text.setAlphaF(text.alphaF() * 0.72f);
        painter.setPen(text);
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, this->text());
        if (hasFocus()) {
            // The stroke is centred on its path, so moving the path in by half the line width
            // keeps the whole ring inside the segment.
            constexpr double ringInset = FocusRing::lineWidth / 2;
            QPainterPath ring;
            ring.addRoundedRect(QRectF(rect()).adjusted(ringInset, ringInset, -ringInset, -ringInset),
                segmentRadius, segmentRadius);
            FocusRing::paint(painter, ring);
        }
    }

private:
    ColorScheme m_scheme = ColorScheme::light;
};

} // namespace

WidthUnitSwitch::WidthUnitSwitch(QWidget* parent)
    : QWidget(parent)
    , m_pixel(new UnitSegment(this))
    , m_percent(new UnitSegment(this))
{
    setFixedSize(width, height);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(inset, inset, inset, inset);
    row->setSpacing(0);
    row->addWidget(m_pixel);
    row->addWidget(m_percent);
    // Matches m_unit's initial value, and is done before the connections below so that
    // construction triggers no choice.
    m_pixel->setChecked(true);
    // Toggled, not clicked: a screen reader's press changes a segment without a click.
    connect(m_pixel, &QAbstractButton::toggled, this, [this](bool on) {
        // A switch toggles both segments, one off and one on. Going from pixel to percent, the
        // pixel segment's off is ignored here and the percent segment's on makes the one call to
        // choose.
        if (on)
            choose(WidthUnit::pixel);
    });
    connect(m_percent, &QAbstractButton::toggled, this, [this](bool on) {
        if (on)
            choose(WidthUnit::percent);
    });
    themeWith(this, [this](const Theme& theme) {
        m_colorScheme = theme.scheme();
        update();
    });
    retranslateWith(this, [this] {
        const QString tooltip = L10n::t(L10nKey::unit);
        setToolTip(tooltip);
        setAccessibleName(tooltip);
        m_pixel->setText(L10n::t(L10nKey::pixel));
        m_percent->setText(L10n::t(L10nKey::percent));
        for (QAbstractButton* segment : {m_pixel, m_percent}) {
            segment->setToolTip(tooltip);
            segment->setAccessibleDescription(tooltip);
        }
    });
}

QAbstractButton* WidthUnitSwitch::segment(WidthUnit unit) const
{
    return unit == WidthUnit::pixel ? m_pixel : m_percent;
}

// Stores the unit first and then moves the check mark with signals blocked, so a value from the
// owner never comes back as unitChosen. An unchanged unit returns at once.
void WidthUnitSwitch::setUnit(WidthUnit unit)
{
    if (unit == m_unit)
        return;
    m_unit = unit;
    const QSignalBlocker blockPixel(m_pixel);
    const QSignalBlocker blockPercent(m_percent);
    // The new segment is checked before the old one is unchecked, because Qt refuses to uncheck
    // the checked button of an exclusive group.
    segment(unit)->setChecked(true);
    segment(unit == WidthUnit::pixel ? WidthUnit::percent : WidthUnit::pixel)->setChecked(false);
    m_pixel->update();
    m_percent->update();
}

// m_unit is updated before the signal, so a listener that reads unit() sees the new choice, and
// one that answers with setUnit of the same unit returns early.
void WidthUnitSwitch::choose(WidthUnit unit)
{
    if (unit == m_unit)
        return;
    m_unit = unit;
    Q_EMIT unitChosen(unit);
}

void WidthUnitSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath track;
    track.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), outerRadius, outerRadius);
    painter.fillPath(track, trackFill.in(m_colorScheme));
    painter.strokePath(track, QPen(PanelColors::hairline.in(m_colorScheme), 1));
}
