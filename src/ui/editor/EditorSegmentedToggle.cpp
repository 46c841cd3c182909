/*
 * Paints a capsule track with a sliding highlight and lays one child button per option over it,
 * each painting only its label through paintSegment(). A click runs through choose() to
 * setSelection(), which checks the matching button and animates the highlight's position; each
 * change of that position repaints the track and the labels, whose brightness depends on it.
 * selectionEdited() is emitted for a click alone, so an owner calling setSelection() does not hear
 * its own change back.
 */
#include "EditorSegmentedToggle.h"

#include "Animations.h"
#include "PanelColors.h"
#include "PanelFonts.h"
#include "Retranslate.h"
#include "Theme.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

using PanelColors::withOpacity;

namespace {

QPainterPath capsule(const QRectF& rect)
{
    QPainterPath path;
    // Half the shorter side, so the ends stay round even where a narrow segment is taller than it
    // is wide: 60 by 22 gives 11, 16 by 22 gives 8.
    const double radius = std::min(rect.width(), rect.height()) / 2;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

} // namespace

// One segment: it takes the clicks and the keyboard focus of its option and paints its label; the
// track and the highlight beneath are the control's.
class EditorSegmentButton : public QAbstractButton
{
public:
    EditorSegmentButton(EditorSegmentedToggle* toggle, int index)
        : QAbstractButton(toggle)
        , m_toggle(toggle)
        , m_index(index)
    {
        setCheckable(true);
        // In an exclusive group Qt refuses to uncheck the checked button, so a selection that
        // matches no option could not clear it. setSelection() sets the state of every segment
        // itself.
        setAutoExclusive(false);
        setCursor(Qt::PointingHandCursor);
        // Reached by Tab; a click leaves the keyboard focus where it was.
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        m_toggle->paintSegment(painter, m_index, QRectF(rect()));
    }
    // Checking is the control's: a click only reports the choice.
    void nextCheckState() override { }

private:
    EditorSegmentedToggle* m_toggle;
    int m_index;
};

EditorSegmentedToggle::EditorSegmentedToggle(QList<QVariant> options, Title title,
    std::optional<double> width, double height, double fontSize, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_title(std::move(title))
    , m_icon([](const QVariant&) { return std::optional<SymbolGlyph>(); })
    , m_width(width.value_or(200))
    , m_height(height)
    , m_fontSize(fontSize)
{
    // As wide as asked unless the owner has less room; the segments share whatever width it gets.
    setFixedHeight(int(std::lround(m_height)));
    setMaximumWidth(int(std::lround(m_width)));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    resize(sizeHint());
    for (int i = 0; i < m_options.size(); ++i) {
        auto* segment = new EditorSegmentButton(this, i);
        connect(segment, &QAbstractButton::clicked, this, [this, i] { choose(i); });
        m_segments.append(segment);
    }
    // The segments did not exist yet when resize() ran, so they get their first geometry here.
    layoutSegments();
    retranslateWith(this, [this] {
        for (int i = 0; i < m_segments.size(); ++i)
            m_segments[i]->setAccessibleName(m_title(m_options.at(i)));
        update();
        for (QAbstractButton* segment : m_segments)
            segment->update();
    });
    themeWith(this, [this](const Theme& theme) {
        m_isDark = theme.isDark();
        update();
        for (QAbstractButton* segment : m_segments)
            segment->update();
    });
    // value() gives an invalid QVariant for an empty list, where at() would read out of range.
    setSelection(m_options.value(0));
}

void EditorSegmentedToggle::setIcon(Icon icon)
{
    m_icon = std::move(icon);
    for (QAbstractButton* segment : m_segments)
        segment->update();
}

void EditorSegmentedToggle::setSelection(const QVariant& option)
{
    // An option that is not in the list unchecks every segment and sends the highlight to segment
    // 0, while titleOpacity() keeps all titles dim. Of equal options each is checked, but the
    // highlight goes to the first.
    m_selection = option;
    for (int i = 0; i < m_segments.size(); ++i)
        m_segments[i]->setChecked(m_options.at(i) == option);
    Animations::animate(this, "highlightPosition", double(selectedIndex()), 0.16, Animations::easeInOut());
}

int EditorSegmentedToggle::selectedIndex() const
{
    const qsizetype index = m_options.indexOf(m_selection);
    return index < 0 ? 0 : int(index);
}

double EditorSegmentedToggle::segmentWidth() const
{
    // With no options the divisor is still 1, and a width of 0 counts as 1, so callers never
    // divide by zero or get an empty segment.
    const qsizetype count = m_options.size() < 2 ? 1 : m_options.size();
    return std::max(double(width()), 1.0) / count;
}

QRectF EditorSegmentedToggle::highlightRect() const
{
    const double segment = segmentWidth();
    // With a width of 200 and four options a segment is 50 wide; at position 1.5, halfway between
    // the second and the third, the highlight starts at 77 and is 46 wide.
    return {m_highlightPosition * segment + 2, 0, std::max(segment - 4, 0.0), double(height())};
}

double EditorSegmentedToggle::iconSize() const
{
    return std::max(m_fontSize - 2, 9.0);
}

double EditorSegmentedToggle::titleOpacity(int index) const
{
    // At rest only the selected title is bright; while the highlight slides, the titles it leaves
    // and reaches cross-fade with it.
    if (!m_options.contains(m_selection))
        return 0.76;
    // At position 1.25 segment 1 has a nearness of 0.75 and an opacity of 0.925, segment 2 has
    // 0.25 and 0.815, and segment 0 is more than one segment away and stays at 0.76.
    const double nearness = std::max(0.0, 1 - std::abs(m_highlightPosition - index));
    return 0.76 + (0.98 - 0.76) * nearness;
}

void EditorSegmentedToggle::setHighlightPosition(double position)
{
    m_highlightPosition = position;
    update();
    for (QAbstractButton* segment : m_segments)
        segment->update();
}

QSize EditorSegmentedToggle::sizeHint() const
{
    return {int(std::lround(m_width)), int(std::lround(m_height))};
}

void EditorSegmentedToggle::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutSegments();
}

void EditorSegmentedToggle::choose(int index)
{
    // The selection is stored before the signal goes out, so a receiver that reads selection()
    // finds the new option.
    setSelection(m_options.at(index));
    Q_EMIT selectionEdited(m_options.at(index));
}

void EditorSegmentedToggle::layoutSegments()
{
    const double segment = segmentWidth();
    for (int i = 0; i < m_segments.size(); ++i) {
        // Both edges are rounded from the exact position instead of adding up a rounded width, so
        // neighbours meet without gaps and the last one ends at the control's edge: 200 over three
        // options gives edges 0, 67, 133 and 200.
        const int left = int(std::lround(i * segment));
        const int right = int(std::lround((i + 1) * segment));
        m_segments[i]->setGeometry(left, 0, right - left, height());
    }
}

void EditorSegmentedToggle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    const QColor text = PanelColors::primaryText(m_isDark ? ColorScheme::dark : ColorScheme::light);
    const QColor edge = m_isDark ? QColor::fromRgbF(1, 1, 1, 0.16f) : QColor::fromRgbF(0, 0, 0, 0.14f);
    const QColor track
        = m_isDark ? QColor::fromRgbF(1, 1, 1, 0.06f) : QColor::fromRgbF(0.92f, 0.93f, 0.948f, 0.9f);

    painter.setPen(Qt::NoPen);
    painter.setBrush(track);
    painter.drawPath(capsule(bounds));

    const QRectF highlight = highlightRect();
    painter.setBrush(withOpacity(text, m_isDark ? 0.18 : 0.12));
    painter.drawPath(capsule(highlight));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(withOpacity(edge, 0.35), 1));
    // Moved in by half the pen's width, so the line lies inside the highlight instead of
    // straddling its edge.
    painter.drawPath(capsule(highlight.adjusted(0.5, 0.5, -0.5, -0.5)));

    // The outline lies over everything; the segments above paint only their labels, well inside it.
    painter.setPen(QPen(withOpacity(edge, 0.72), 1));
    painter.drawPath(capsule(bounds.adjusted(0.5, 0.5, -0.5, -0.5)));
}

void EditorSegmentedToggle::paintSegment(QPainter& painter, int index, const QRectF& area) const
{
    const QColor text = withOpacity(
        PanelColors::primaryText(m_isDark ? ColorScheme::dark : ColorScheme::light), titleOpacity(index));
    const QVariant& option = m_options.at(index);
    const QString title = m_title(option);
    const std::optional<SymbolGlyph> icon = m_icon(option);
    const QFont font = panelFont(m_fontSize, QFont::DemiBold);
    const QFontMetricsF metrics(font);
    const double spacing = 5;
    const double iconSide = icon ? iconSize() : 0;
    // The title may take what is left after 8 of side room and the icon with its spacing: in a
    // segment 50 wide with an icon of 9, that is 50 - 8 - 14 = 28. A segment too narrow for even
    // that gets a title width of 0, not a negative one.
    const double titleWidth = std::min(
        metrics.horizontalAdvance(title), std::max(area.width() - 8 - (icon ? iconSide + spacing : 0), 0.0));
    const double total = titleWidth + (icon ? iconSide + spacing : 0);
    // Icon and title are centred together as one group, so x is the left edge of whichever comes
    // first.
    double x = area.center().x() - total / 2;
    if (icon) {
        paintSymbolGlyph(
            painter, *icon, QRectF(x, area.center().y() - iconSide / 2, iconSide, iconSide), text);
        x += iconSide + spacing;
    }
    painter.setFont(font);
    painter.setPen(text);
    // The extra 0.5 keeps rounding from eliding a title that fits exactly.
    painter.drawText(QRectF(x, area.top(), titleWidth, area.height()), Qt::AlignVCenter | Qt::AlignLeft,
        metrics.elidedText(title, Qt::ElideRight, titleWidth + 0.5));
    // Segments take focus by Tab and not by click, so this ring does not appear for someone using
    // the mouse.
    if (m_segments.value(index) && m_segments.at(index)->hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(withOpacity(PanelColors::accent(), 0.8), 1.5));
        painter.drawPath(capsule(area.adjusted(3, 3, -3, -3)));
    }
}
