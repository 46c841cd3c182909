/*
 * Builds a row of checkable buttons over a painted track and keeps the choice in one place, the
 * picker's selected index. The segments' check marks only mirror it, and they read index, tint and
 * colour scheme from the picker when they paint. A click goes to the picker, which updates the
 * index and then emits indexChosen(); a value set by the owner takes the same setter but emits
 * nothing.
 */
#include "PrefsSegmentedPicker.h"

#include "PanelColors.h"
#include "PanelFonts.h"
#include "PrefsTile.h"
#include "PressableAccessible.h"
#include "SelfDrawnText.h"
#include "Theme.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

namespace {
constexpr int inset = 2;
constexpr int textPadding = 8;
constexpr double segmentRadius = 6;
} // namespace

// One segment: its text, centred, in white on the tint while chosen. It is checked while chosen, so
// a screen reader tells which one is; a press chooses it as a click does.
class PrefsSegment : public QAbstractButton, public SelfDrawnText
{
    Q_OBJECT
public:
    PrefsSegment(PrefsSegmentedPicker* picker, int index)
        : QAbstractButton(picker)
        , m_picker(picker)
        , m_index(index)
    {
        PressableAccessible::pressEveryWidgetOfClass(staticMetaObject, "click");
        setCheckable(true);
        // The picker's index is already 0 while its constructor builds the segments, so the first
        // one starts checked.
        setChecked(picker->selectedIndex() == index);
        setFont(panelFont(11, QFont::Medium));
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        // The width is rounded up so the text is not cut: 40.3 gives 41 + 16 = 57. The height is
        // 24 - 4 = 20, the track less its inset above and below.
        const QFontMetricsF metrics(font());
        return {int(std::ceil(metrics.horizontalAdvance(text()))) + 2 * textPadding,
            PrefsSegmentedPicker::height - 2 * inset};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

    QString drawnText() const override { return text(); }
    QFont drawnFont() const override { return font(); }
    QRectF drawnTextArea() const override
    {
        // Only half the padding is taken off, 4 a side, which leaves the text some slack beyond
        // its measured width.
        return QRectF(rect()).adjusted(textPadding / 2.0, 0, -textPadding / 2.0, 0);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool chosen = m_picker->selectedIndex() == m_index;
        if (chosen) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(m_picker->tint());
            painter.drawRoundedRect(QRectF(rect()), segmentRadius, segmentRadius);
        }
        QColor textColor = chosen ? QColor(Qt::white) : PanelColors::primaryText(m_picker->m_colorScheme);
        if (isDown())
            textColor.setAlphaF(textColor.alphaF() * 0.7f);
        painter.setPen(textColor);
        painter.setFont(font());
        painter.drawText(drawnTextArea(), Qt::AlignCenter | Qt::TextSingleLine, text());
        if (hasFocus()) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(PanelColors::accent(), 1.5));
            painter.drawRoundedRect(
                QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), segmentRadius, segmentRadius);
        }
    }
    // The base class would flip the check on each click, so a click on the chosen segment would
    // uncheck it. With this empty, the check moves only through setSelectedIndex() once the
    // segment is built.
    void nextCheckState() override { }

private:
    PrefsSegmentedPicker* m_picker;
    int m_index;
};

PrefsSegmentedPicker::PrefsSegmentedPicker(int segmentCount, QWidget* parent)
    : QWidget(parent)
    , m_tint(PanelColors::accent())
{
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(inset, inset, inset, inset);
    row->setSpacing(inset);
    for (int index = 0; index < segmentCount; ++index) {
        auto* segment = new PrefsSegment(this, index);
        m_segments << segment;
        // Equal stretch shares the width evenly, as far as the minimum widths of the texts allow.
        row->addWidget(segment, 1);
        connect(segment, &QAbstractButton::clicked, this, [this, index] {
            if (index == m_selected)
                return;
            // The index is stored before the signal goes out, so a listener that reads
            // selectedIndex() gets the new one.
            setSelectedIndex(index);
            Q_EMIT indexChosen(index);
        });
    }
    themeWith(this, [this](const Theme& theme) {
        m_colorScheme = theme.scheme();
        update();
        for (QAbstractButton* segment : std::as_const(m_segments))
            segment->update();
    });
}

void PrefsSegmentedPicker::setSegmentText(int index, const QString& text)
{
    // An index outside the row yields null here and is ignored.
    if (QAbstractButton* segment = m_segments.value(index)) {
        segment->setText(text);
        segment->setAccessibleName(text);
        segment->updateGeometry();
    }
}

// An index outside the row, such as -1, is stored as well and leaves no segment chosen; a click on
// any segment then counts as a change.
void PrefsSegmentedPicker::setSelectedIndex(int index)
{
    m_selected = index;
    for (int at = 0; at < segmentCount(); ++at) {
        m_segments.at(at)->setChecked(at == index);
        m_segments.at(at)->update();
    }
}

void PrefsSegmentedPicker::setTint(const QColor& tint)
{
    m_tint = tint;
    for (QAbstractButton* segment : std::as_const(m_segments))
        segment->update();
}

void PrefsSegmentedPicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(PrefsTile::outline(m_colorScheme), 1));
    painter.setBrush(PrefsTile::fill(PrefsTile::Kind::inset, m_colorScheme));
    // The radius is 6 + 2 = 8, so the track's corners run parallel to those of the segments lying
    // 2 pixels inside it.
    painter.drawRoundedRect(track, segmentRadius + inset, segmentRadius + inset);
}

#include "PrefsSegmentedPicker.moc"
