/*
 * Builds a vertical stack of texts and optional parts, then colours it in a separate pass. The
 * constructor splits the text, creates the optional parts that were given, and keeps a pointer to
 * each label and to the button. applyColors() goes through those pointers, where null means the
 * part was not created and is skipped. A later change of scheme repeats just the colour pass and
 * leaves texts, fonts and layout as they were built.
 */
#include "DropHintText.h"

#include "PaddedTextButton.h"
#include "PanelColors.h"
#include "PanelFonts.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QStringList>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int spacing = 4;
constexpr int sidePadding = 8;
constexpr int footnoteMaximumLines = 3;

// The desktop's red and orange, as the other warnings of the panel use them.
QColor warningRed(ColorScheme scheme)
{
    return SchemeColor {
        QColor::fromRgbF(1.0f, 0.23f, 0.19f, 0.92f), QColor::fromRgbF(1.0f, 0.27f, 0.23f, 0.92f)}
        .in(scheme);
}

// `opacity` replaces the alpha of the scheme's colour rather than scaling it; the capsule asks for
// 0.1 for its fill, 0.36 for its outline and 0.95 for its text.
QColor orange(ColorScheme scheme, double opacity)
{
    QColor color
        = SchemeColor {QColor::fromRgbF(1.0f, 0.58f, 0), QColor::fromRgbF(1.0f, 0.62f, 0.04f)}.in(scheme);
    color.setAlphaF(float(opacity));
    return color;
}

QColor titleColor(ColorScheme scheme)
{
    return SchemeColor {QColor::fromRgbF(0, 0, 0, 0.92f * 0.86f), QColor::fromRgbF(1, 1, 1, 0.92f * 0.86f)}
        .in(scheme);
}

// Starts from the widget's own palette and changes just the two text roles, so its other colours
// stay. Labels draw with WindowText and buttons with ButtonText; setting both lets one helper
// serve either.
void setTextColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

QLabel* addLine(QVBoxLayout* layout, QWidget* parent, const QString& text, const QFont& font, int topPadding)
{
    auto* label = new QLabel(parent);
    // Left to itself, QLabel guesses the format, and a text that contains tags would be rendered
    // as rich text instead of being shown as it is.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setContentsMargins(0, topPadding, 0, 0);
    layout->addWidget(label);
    return label;
}

// A capsule with a tinted fill and outline around one line of text.
class CapsuleActionButton : public PaddedTextButton
{
public:
    CapsuleActionButton(const QString& title, QWidget* parent)
        : PaddedTextButton(9, 4, parent)
    {
        setText(title);
        setAccessibleName(title);
        setFont(panelFont(10, QFont::DemiBold));
        setCursor(Qt::PointingHandCursor);
        // Fixed both ways, so a layout with room to spare leaves the capsule at its size hint
        // instead of stretching it.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    void setColorScheme(ColorScheme scheme)
    {
        m_scheme = scheme;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The outline's pen is 1 wide and straddles its path, so half a unit of inset keeps it
        // inside the widget. A button 20 high gives a capsule 19 high with a radius of 9.5, which
        // makes the ends fully round.
        const QRectF capsule = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const double radius = capsule.height() / 2;
        painter.setPen(QPen(orange(m_scheme, 0.36), 1));
        painter.setBrush(orange(m_scheme, 0.1));
        painter.drawRoundedRect(capsule, radius, radius);
        painter.setPen(orange(m_scheme, 0.95));
        painter.drawText(drawnTextArea(), Qt::AlignCenter | Qt::TextSingleLine, text());
        if (hasFocus()) {
            painter.setPen(QPen(PanelColors::accent(), 1.5));
            // The tinted brush is still set from the fill; without clearing it the tint would be
            // laid a second time, over the text.
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(capsule, radius, radius);
        }
    }

private:
    ColorScheme m_scheme = ColorScheme::light;
};

} // namespace

DropHintText::Pieces DropHintText::split(const QString& text)
{
    // "Drop here\nor click\nto browse" gives the title "Drop here" and a subtitle that still holds
    // the second break. A text that begins with a break gives an empty title.
    const qsizetype cut = text.indexOf(QLatin1Char('\n'));
    if (cut < 0)
        return {text, QString()};
    return {text.left(cut), text.mid(cut + 1)};
}

DropHintText::DropHintText(ColorScheme scheme, const QString& text, const std::optional<QString>& warning,
    const std::optional<QString>& footnote, const std::optional<QString>& ctaTitle,
    std::function<void()> ctaAction, QWidget* details, QWidget* parent)
    : QWidget(parent)
    , m_colorScheme(scheme)
{
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(spacing);
    layout->setContentsMargins(sidePadding, 0, sidePadding, 0);
    // Centred by stretches rather than by the layout's alignment: an aligned layout gives its
    // wrapped lines their one-line height, and they overlap.
    layout->addStretch(1);

    const Pieces pieces = split(text);
    // The title label is created even for an empty text, which is why applyColors() uses it
    // without a null check.
    m_title = addLine(layout, this, pieces.title, panelFont(15, QFont::Bold), 0);
    if (!pieces.subtitle.isEmpty())
        m_subtitle = addLine(layout, this, pieces.subtitle, panelFont(10), 0);
    // The holder adds 2 units of space above the details and centres them at their own width.
    // Adding them to its layout makes them its child, so they are deleted along with this widget.
    if (details) {
        auto* holder = new QWidget(this);
        auto* holderLayout = new QVBoxLayout(holder);
        holderLayout->setContentsMargins(0, 2, 0, 0);
        holderLayout->addWidget(details, 0, Qt::AlignHCenter);
        layout->addWidget(holder);
    }
    if (warning && !warning->isEmpty())
        m_warning = addLine(layout, this, *warning, panelFont(10, QFont::DemiBold), 2);
    if (footnote && !footnote->isEmpty()) {
        m_footnote = addLine(layout, this, *footnote, panelFont(9, QFont::Medium), 1);
        // The height of its first lines as the label lays them out: each probe line holds the
        // whole note, so it is as tall as the note's tallest glyphs, which may come from a fallback
        // font taller than the label's own.
        const QString probe = QStringList(footnoteMaximumLines, *footnote).join(QLatin1Char('\n'));
        // No wrap flag is passed, so a long note is not wrapped here and the breaks between its
        // copies set the number of lines measured.
        const int linesHeight = QFontMetrics(m_footnote->font())
                                    .boundingRect(QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX),
                                        Qt::AlignLeft | Qt::AlignTop, probe)
                                    .height();
        const QMargins margins = m_footnote->contentsMargins();
        m_footnote->setMaximumHeight(linesHeight + margins.top() + margins.bottom());
    }
    // A button needs somewhere to go: a title without an action shows nothing, while an empty title
    // with an action still makes a (small) button.
    if (ctaTitle && ctaAction) {
        auto* button = new CapsuleActionButton(*ctaTitle, this);
        connect(button, &QAbstractButton::clicked, this, [action = std::move(ctaAction)] { action(); });
        auto* holder = new QWidget(this);
        auto* holderLayout = new QVBoxLayout(holder);
        holderLayout->setContentsMargins(0, 2, 0, 0);
        holderLayout->addWidget(button, 0, Qt::AlignHCenter);
        layout->addWidget(holder);
        m_cta = button;
    }
    // Matches the stretch at the top, so spare height is shared equally above and below the block.
    layout->addStretch(1);
    // Has to come after the last part is created: a part added later would stay uncoloured, since
    // setColorScheme() returns early when given the scheme already stored.
    applyColors();
}

void DropHintText::setColorScheme(ColorScheme scheme)
{
    if (scheme == m_colorScheme)
        return;
    m_colorScheme = scheme;
    applyColors();
}

void DropHintText::applyColors()
{
    setTextColor(m_title, titleColor(m_colorScheme));
    if (m_subtitle)
        setTextColor(m_subtitle, PanelColors::secondaryText(m_colorScheme));
    if (m_warning)
        setTextColor(m_warning, warningRed(m_colorScheme));
    if (m_footnote) {
        QColor note = PanelColors::secondaryText(m_colorScheme);
        // Scales the secondary colour's own alpha, so the note stays fainter than the subtitle in
        // either scheme; an alpha of 0.6 would become 0.51.
        note.setAlphaF(note.alphaF() * 0.85f);
        setTextColor(m_footnote, note);
    }
    // The cast holds because the constructor assigns nothing but a CapsuleActionButton to this
    // pointer. The member has the base type since the derived class is local to this source file.
    if (m_cta)
        static_cast<CapsuleActionButton*>(m_cta)->setColorScheme(m_colorScheme);
}
