/*
 * Builds a slider row that shows a value its owner holds. Slider input passes through the
 * definition's sliderInput and leaves as valueEdited, without being stored here; the owner answers
 * with setValue, which updates the slider and the header. Resets and Auto clicks are likewise only
 * signalled. restyle derives the header's look from m_value, m_definition and m_scheme, so it has
 * to run after the value or the scheme changes.
 */
#include "AdjustmentSliderRow.h"

#include "PaddedTextButton.h"
#include "PanelColors.h"
#include "PanelFonts.h"
#include "ResettableSlider.h"
#include "ResettableSliderTrack.h"
#include "Retranslate.h"
#include "Theme.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

using PanelColors::withOpacity;

namespace {

// Labels draw their text with WindowText and buttons with ButtonText, so both are set. Starting
// from the widget's own palette keeps its other colours.
void setTextColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

// A filled shape in one colour that the mouse passes through: the default dot and the zero tick.
class Mark : public QWidget
{
public:
    Mark(bool round, QWidget* parent)
        : QWidget(parent)
        , m_round(round)
    {
        // The zero tick lies on top of the slider; without this a press on it would not reach the
        // slider.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setColor(const QColor& color)
    {
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        if (m_round)
            painter.drawEllipse(QRectF(rect()));
        else
            painter.drawRect(QRectF(rect()));
    }

private:
    bool m_round;
    QColor m_color;
};

// The value text: a double-click anywhere on it resets the row.
class ValueText : public QLabel
{
public:
    ValueText(std::function<void()> onDoubleClick, QWidget* parent)
        : QLabel(parent)
        , m_onDoubleClick(std::move(onDoubleClick))
    {
        setTextFormat(Qt::PlainText);
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        // Other buttons are ignored, and the callback is called unchecked, so it must not be
        // empty.
        if (event->button() == Qt::LeftButton)
            m_onDoubleClick();
    }

private:
    std::function<void()> m_onDoubleClick;
};

// "Auto" on a faint accent capsule.
class AutoButton : public PaddedTextButton
{
public:
    // Text, padding and font are all set here because the row also builds a temporary button
    // without a parent just to read its size hint.
    explicit AutoButton(QWidget* parent)
        : PaddedTextButton(5, 2, parent)
    {
        setText(QStringLiteral("Auto"));
        setAccessibleName(text());
        setFont(panelFont(9.5, QFont::DemiBold));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor accent = PanelColors::accent();
        const QRectF bounds(rect());
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(accent, isDown() ? 0.22 : 0.12));
        painter.drawRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
        if (hasFocus()) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(withOpacity(accent, 0.8), 1));
            // The ring is inset by half its pen width so that the whole line stays inside the
            // widget, and the radius shrinks by the same 0.5 to keep the ends round.
            painter.drawRoundedRect(
                bounds.adjusted(0.5, 0.5, -0.5, -0.5), bounds.height() / 2 - 0.5, bounds.height() / 2 - 0.5);
        }
        painter.setFont(drawnFont());
        painter.setPen(withOpacity(accent, 0.85));
        painter.drawText(drawnTextArea(), Qt::AlignCenter, text());
    }
};

// Size and weight come from the panel font, bold once the value is off its default. The families
// are then replaced by the system's fixed-width ones, so digits keep their width while the value
// changes.
QFont valueFont(bool atDefault)
{
    QFont font = panelFont(10.5, atDefault ? QFont::Normal : QFont::Bold);
    font.setFamilies(QFontDatabase::systemFont(QFontDatabase::FixedFont).families());
    font.setStyleHint(QFont::Monospace);
    return font;
}

constexpr int sliderHeight = 18;

} // namespace

// The child widgets are created first and the theme callback is registered last: themeWith calls
// restyle at once, and restyle uses the title, dot, value text and tick.
AdjustmentSliderRow::AdjustmentSliderRow(SliderDefinition::Field field, double value, QWidget* parent)
    : QWidget(parent)
    , m_field(field)
    , m_definition(SliderDefinition::forField(field))
    , m_value(value)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(5);
    m_title = new QLabel(this);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(panelFont(11.5, QFont::Medium));
    // Every header is as tall as the exposure row's with its Auto button, so the sliders of a grid
    // row line up.
    m_title->setMinimumHeight(AutoButton(nullptr).sizeHint().height());
    m_dot = new Mark(true, this);
    m_dot->setFixedSize(4, 4);
    m_valueText = new ValueText([this] { Q_EMIT resetRequested(); }, this);
    header->addWidget(m_title);
    header->addWidget(m_dot);
    header->addStretch(1);
    header->addWidget(m_valueText);
    column->addLayout(header);

    // The slider and, above it, the tick that marks its zero.
    auto* layer = new QWidget(this);
    layer->setFixedHeight(sliderHeight);
    m_slider = new ResettableSlider(layer);
    m_slider->setFixedHeight(sliderHeight);
    m_slider->setRange(m_definition.lowerBound, m_definition.upperBound);
    m_slider->slider()->setKeyStep(m_definition.keyStep());
    // Reads m_definition at the time of the call, so the text follows the definition that a change
    // of language puts in place.
    m_slider->slider()->valueText = [this](double shown) { return m_definition.valueText(shown); };
    m_slider->slider()->setDoubleValue(value);
    m_slider->setValue(value);
    auto* sliderLayout = new QHBoxLayout(layer);
    sliderLayout->setContentsMargins(0, 0, 0, 0);
    sliderLayout->addWidget(m_slider);
    // The tick is in no layout, since it has to overlap the slider; eventFilter places it whenever
    // the layer is resized.
    m_zeroTick = new Mark(false, layer);
    m_zeroTick->resize(1, 6);
    m_zeroTick->raise();
    // Installed before the layer joins the column, so the first resize already positions the tick.
    layer->installEventFilter(this);
    column->addWidget(layer);

    connect(m_slider, &ResettableSlider::valueEdited, this, [this](double proposed) {
        // The proposal is compared with m_value, the last value the owner set. An empty result
        // means there is nothing to report.
        if (const std::optional<double> rounded = m_definition.sliderInput(proposed, m_value))
            Q_EMIT valueEdited(*rounded);
    });
    connect(m_slider, &ResettableSlider::doubleClicked, this, &AdjustmentSliderRow::resetRequested);

    retranslateWith(this, [this] {
        // The definition carries the translated title, so it is fetched again for the field rather
        // than kept from construction.
        m_definition = SliderDefinition::forField(m_field);
        m_title->setText(m_definition.title);
        // The value text is read as it shows; the title names the slider.
        m_slider->setAccessibleLabel(m_definition.title);
    });
    themeWith(this, [this](const Theme& theme) {
        m_scheme = theme.scheme();
        restyle();
    });
}

SliderDefinition AdjustmentSliderRow::definition() const
{
    return m_definition;
}

void AdjustmentSliderRow::setValue(double value)
{
    m_value = value;
    m_slider->setValue(value);
    restyle();
}

void AdjustmentSliderRow::setAutoButtonShown(bool shown)
{
    // The pointer itself records whether the button is shown, so a repeated request neither adds a
    // second button nor deletes twice.
    if (shown == (m_auto != nullptr))
        return;
    if (!shown) {
        // Deleted at once, which also takes it out of the header layout. A pointer obtained
        // earlier from autoButton() is invalid afterwards.
        delete m_auto;
        m_auto = nullptr;
        return;
    }
    m_auto = new AutoButton(this);
    connect(m_auto, &QAbstractButton::clicked, this, &AdjustmentSliderRow::autoRequested);
    // Relies on the header being the first item of the column, as the constructor adds it.
    // Inserting before the value text puts the button after the stretch, at the right-hand side.
    auto* header = static_cast<QHBoxLayout*>(static_cast<QVBoxLayout*>(layout())->itemAt(0)->layout());
    header->insertWidget(header->indexOf(m_valueText), m_auto);
}

QAbstractButton* AdjustmentSliderRow::autoButton() const
{
    return m_auto;
}

bool AdjustmentSliderRow::isDefaultDotShown() const
{
    // isHidden reports the dot's own state, so the answer holds even while the row or its window
    // is not on screen; isVisible would be false then.
    return !m_dot->isHidden();
}

void AdjustmentSliderRow::restyle()
{
    // This one test drives the whole header: at the default the title is dimmer, the dot hidden
    // and the value faint and in normal weight; off it the title is stronger, the dot shown and
    // the value bold in the accent colour.
    const bool atDefault = m_definition.isAtDefault(m_value);
    setTextColor(m_title, PanelColors::primaryText(m_scheme, atDefault ? 0.72 : 0.95));
    static_cast<Mark*>(m_dot)->setColor(withOpacity(PanelColors::accent(), 0.9));
    m_dot->setVisible(!atDefault);
    m_valueText->setText(m_definition.valueText(m_value));
    m_valueText->setFont(valueFont(atDefault));
    setTextColor(m_valueText,
        atDefault ? PanelColors::primaryText(m_scheme, 0.32) : withOpacity(PanelColors::accent(), 0.9));
    static_cast<Mark*>(m_zeroTick)->setColor(PanelColors::primaryText(m_scheme, 0.18));
}

bool AdjustmentSliderRow::eventFilter(QObject* watched, QEvent* event)
{
    // The zero tick sits at the middle of the slider, 1 point above its bottom edge.
    if (event->type() == QEvent::Resize) {
        const auto* layer = static_cast<QWidget*>(watched);
        // A layer 200 wide gives 99.5, which rounds to x = 100; with a height of 18 and a tick of
        // 6 the top is 18 - 1 - 6 = 11.
        m_zeroTick->move(
            int(std::lround(layer->width() / 2.0 - 0.5)), layer->height() - 1 - m_zeroTick->height());
    }
    // The event is passed on, so the layer still handles its own resize.
    return QWidget::eventFilter(watched, event);
}
