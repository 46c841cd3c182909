/*
 * Stacks a line with two labels over a slider and passes the slider's edits on as its own signal.
 * The value text is not derived from the slider: after an edit or a setValue the owner has to
 * supply the matching text through setValueText.
 */
#include "TitledSliderRow.h"

#include "CornerPercentSlider.h"
#include "PanelFonts.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr double textPixels = 11;
// The track already has ten thousand steps; rounding to as many keeps every place the handle can take.
constexpr double trackResolution = 10000;

// The system's fixed-pitch font gives digits equal widths, so the text does not shift as the value
// changes during a drag.
QFont valueFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(int(textPixels));
    font.setWeight(QFont::DemiBold);
    return font;
}

} // namespace

// The slider's step is the range divided by trackResolution: a range of 0 to 50 gives 50 / 10000 =
// 0.005.
TitledSliderRow::TitledSliderRow(double minValue, double maxValue, QWidget* parent)
    : QWidget(parent)
    , m_title(new QLabel(this))
    , m_value(new QLabel(this))
    , m_slider(new CornerPercentSlider(minValue, maxValue, (maxValue - minValue) / trackResolution, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    m_title->setFont(panelFont(textPixels, QFont::DemiBold));
    m_title->setTextFormat(Qt::PlainText);
    m_value->setFont(valueFont());
    m_value->setTextFormat(Qt::PlainText);
    m_value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(m_title, 0, Qt::AlignVCenter);
    line->addStretch(1);
    line->addWidget(m_value, 0, Qt::AlignVCenter);
    column->addLayout(line);
    column->addWidget(m_slider);
    connect(m_slider, &MappedSlider::valueEdited, this, &TitledSliderRow::valueEdited);
}

// The slider has no visible text of its own, so it takes the title as its accessible label too.
void TitledSliderRow::setTitle(const QString& title)
{
    m_title->setText(title);
    m_slider->setAccessibleLabel(title);
}

void TitledSliderRow::setValueText(const QString& text)
{
    m_value->setText(text);
    m_slider->setAccessibleDescription(text);
}

void TitledSliderRow::setHelp(const QString& help)
{
    m_slider->setToolTip(help);
}

void TitledSliderRow::setValue(double value)
{
    m_slider->setValue(value);
}

// One palette copy serves both labels: the value label receives the title's palette with only
// WindowText replaced.
void TitledSliderRow::setColors(const QColor& title, const QColor& value)
{
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, title);
    m_title->setPalette(palette);
    palette.setColor(QPalette::WindowText, value);
    m_value->setPalette(palette);
}
