/*
 * Shows a Quick Look button over the preview and, while the pointer is on it, a bubble that fades
 * and slides out beside it. Hover goes through the panel: the button reports it, the column stores
 * it in a flag, and the flag's change comes back to set the button's look and start the bubble's
 * animation. The bubble's hidden state decides whether sizing and layout count it, so it must be
 * shown before they run and hidden only after the fade. The preview image and the resizing of the
 * dropzones can take the whole column away whatever the pointer does.
 */
#include "PreviewToolColumn.h"

#include "Animations.h"
#include "BorderWorkflowModel.h"
#include "L10n.h"
#include "LivePreview.h"
#include "PanelFonts.h"
#include "PreviewGlyph.h"
#include "Retranslate.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

using Flag = PanelState::Flag;

namespace {

constexpr double revealSeconds = 0.14;
constexpr double slideDistance = 8;
// Room for the button's shadow: 3 pixels of blur, moved 1 down.
constexpr QMargins buttonShadow(3, 2, 3, 4);

// The round Quick Look button; darker while the pointer is on it.
class QuickLookButton : public QAbstractButton
{
public:
    explicit QuickLookButton(QWidget* parent)
        : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("previewQuickLookButton"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setAttribute(Qt::WA_Hover);
    }
    // The button only reports the pointer here; its darker look changes through setHovering(), so
    // it also ends when the panel clears the flag with no leave event.
    std::function<void(bool)> onHoverChanged;
    bool isHovering() const { return m_hovering; }
    void setHovering(bool hovering)
    {
        m_hovering = hovering;
        update();
    }
    QSize sizeHint() const override
    {
        return QSize(PreviewToolColumn::buttonSide, PreviewToolColumn::buttonSide).grownBy(buttonShadow);
    }

protected:
    // Clicks count in the square around the disc, corners included, but not in the shadow's
    // margin.
    bool hitButton(const QPoint& pos) const override { return circle().contains(pos); }
    void enterEvent(QEnterEvent*) override
    {
        if (onHoverChanged)
            onHoverChanged(true);
    }
    void leaveEvent(QEvent*) override
    {
        if (onHoverChanged)
            onHoverChanged(false);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF disc = circle();
        painter.setPen(Qt::NoPen);
        // Three discs laid over each other make a soft edge: the outermost ring gets one layer of
        // 0.06, the next about 0.12 and the innermost about 0.17. The largest reaches 2 pixels
        // above the disc and 4 below, just what the margins hold.
        for (int step = 3; step >= 1; --step) {
            painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.18f / 3));
            painter.drawEllipse(disc.translated(0, 1).adjusted(-step, -step, step, step));
        }
        painter.setBrush(QColor::fromRgbF(0, 0, 0, m_hovering ? 0.56f : 0.45f));
        painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.28f), 0.8));
        painter.drawEllipse(disc.adjusted(0.4, 0.4, -0.4, -0.4));
        QRectF glyph(0, 0, 15, 15);
        glyph.moveCenter(disc.center());
        paintPreviewGlyph(painter, PreviewGlyph::eye, glyph, Qt::white);
        if (hasFocus()) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(QColor(Qt::white), 1.5));
            painter.drawEllipse(disc.adjusted(1.5, 1.5, -1.5, -1.5));
        }
    }

private:
    QRectF circle() const { return QRectF(rect().marginsRemoved(buttonShadow)); }
    bool m_hovering = false;
};

// The tooltip beside the button: white text on a dark rounded card.
class ToolTipBubble : public QLabel
{
public:
    explicit ToolTipBubble(QWidget* parent)
        : QLabel(parent)
    {
        setObjectName(QStringLiteral("previewQuickLookTooltip"));
        // Keeps a translated text from being read as markup.
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        setFont(panelFont(TypeRole::footnote, QFont::DemiBold));
        setContentsMargins(8, 5, 8, 5);
        // The pointer passes through to the layer below, so moving onto the bubble leaves the
        // button but still counts as being over the column.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, QColor::fromRgbF(1, 1, 1, 0.97f));
        setPalette(palette);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        {
            // This painter must end before QLabel opens its own: a widget takes one painter at a
            // time, hence the inner block.
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath path;
            path.addRoundedRect(QRectF(rect()).adjusted(0.4, 0.4, -0.4, -0.4), 8, 8);
            painter.fillPath(path, QColor::fromRgbF(0, 0, 0, 0.78f));
            painter.strokePath(path, QPen(QColor::fromRgbF(1, 1, 1, 0.16f), 0.8));
        }
        QLabel::paintEvent(event);
    }
};

} // namespace

PreviewToolColumn::PreviewToolColumn(
    BorderWorkflowModel& model, PanelState& panel, PreviewOverlayHooks hooks, QWidget* parent)
    : PreviewOverlayLayer(panel, Flag::isPreviewToolOverlayHovered, parent)
    , m_model(model)
    , m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("previewToolColumn"));
    auto* button = new QuickLookButton(content());
    m_button = button;
    button->onHoverChanged = [this](bool hovering) { m_panel.setFlag(Flag::isQuickLookHovered, hovering); };
    connect(m_button, &QAbstractButton::clicked, this, [this] {
        if (m_model.livePreview().previewBorderedImage().isNull())
            return;
        // Calling an empty std::function throws, so an unset hook is passed over.
        if (m_hooks.toggleQuickLookPreview)
            m_hooks.toggleQuickLookPreview();
    });
    m_bubble = new ToolTipBubble(content());
    // setBubbleReveal() casts the bubble's effect to this type without a check; another kind of
    // effect here would break it.
    m_bubble->setGraphicsEffect(new QGraphicsOpacityEffect(m_bubble));
    m_bubble->hide();

    connect(&m_panel, &PanelState::flagChanged, this, [this](Flag which) {
        switch (which) {
        case Flag::isPreviewHovered:
        case Flag::isPreviewFocused:
        case Flag::isPreviewToolOverlayHovered:
        case Flag::isResizingDropzones:
            refreshVisibility();
            break;
        // Visibility goes first: it may clear this flag again, for instance during a resize, and
        // followButtonHover() then reads the cleared flag instead of opening the bubble.
        case Flag::isQuickLookHovered:
            refreshVisibility();
            followButtonHover();
            break;
        default:
            break;
        }
    });
    connect(&m_model.livePreview(), &LivePreview::previewBorderedImageChanged, this,
        [this] { refreshVisibility(); });
    retranslateWith(this, [this] {
        const QString text = L10n::t(L10nKey::quickLookHelp);
        m_bubble->setText(text);
        m_button->setAccessibleName(text);
        // The bubble's size comes from its text, so both its place and the column's size are
        // worked out again.
        layoutChildren();
        refreshPlacement();
    });
    refreshVisibility();
}

void PreviewToolColumn::refreshVisibility()
{
    const bool attended = m_panel.flag(Flag::isPreviewHovered) || m_panel.flag(Flag::isPreviewFocused)
        || m_panel.flag(Flag::isPreviewToolOverlayHovered) || m_panel.flag(Flag::isQuickLookHovered);
    const bool shown = !m_model.livePreview().previewBorderedImage().isNull() && attended
        && !m_panel.flag(Flag::isResizingDropzones);
    setShown(shown);
    // This flag counts as attention above. Left on, it would bring the column back once the
    // resizing ended, with the pointer long gone.
    if (!shown)
        m_panel.setFlag(Flag::isQuickLookHovered, false);
}

void PreviewToolColumn::followButtonHover()
{
    const bool hovered = m_panel.flag(Flag::isQuickLookHovered);
    static_cast<QuickLookButton*>(m_button)->setHovering(hovered);
    if (hovered) {
        // Shown before the layout, because layoutChildren() and sizeHint() leave a hidden bubble
        // out.
        m_bubble->show();
        layoutChildren();
        refreshPlacement();
    }
    QVariantAnimation* slide = Animations::animate(
        this, "bubbleReveal", hovered ? 1.0 : 0.0, revealSeconds, Animations::easeInOut());
    if (!hovered && slide)
        connect(slide, &QVariantAnimation::finished, this, [this] {
            // The pointer may have come back during the fade; the flag is read again so that a
            // bubble in use is not hidden.
            if (!m_panel.flag(Flag::isQuickLookHovered)) {
                m_bubble->hide();
                refreshPlacement();
            }
        });
    // Covers a bubble that is already fully faded, with no need to wait for an animation to
    // finish.
    if (!hovered && m_bubbleReveal <= 0) {
        m_bubble->hide();
        refreshPlacement();
    }
}

// One value drives both the opacity and, through layoutChildren(), the offset from the button.
void PreviewToolColumn::setBubbleReveal(double value)
{
    m_bubbleReveal = value;
    static_cast<QGraphicsOpacityEffect*>(m_bubble->graphicsEffect())->setOpacity(value);
    layoutChildren();
}

QSize PreviewToolColumn::bubbleSize() const
{
    const int room = availableWidth() - 2 * inset - buttonSide - rowSpacing;
    // The bubble keeps at least 40 pixels, even where a narrow preview leaves less room beside the
    // button.
    const int maximum = std::max(40, std::min(bubbleMaximumWidth, room));
    const QFontMetrics metrics(m_bubble->font());
    const QMargins margins = m_bubble->contentsMargins();
    // The extra pixel keeps rounding from wrapping a text that fits on one line.
    const int natural = metrics.horizontalAdvance(m_bubble->text()) + 1 + margins.left() + margins.right();
    const int width = std::min(natural, maximum);
    // A text wider than the maximum wraps, and the label works out the height its lines need.
    return {width, m_bubble->heightForWidth(width)};
}

QSize PreviewToolColumn::sizeHint() const
{
    int width = inset + buttonSide + inset;
    int height = inset + buttonSide + inset;
    if (!m_bubble->isHidden()) {
        const QSize bubble = bubbleSize();
        width += rowSpacing + bubble.width();
        // The taller of button and bubble sets the height, as rowHeight does in layoutChildren().
        height = std::max(height, inset + bubble.height() + inset);
    }
    return {width, height};
}

void PreviewToolColumn::resizeEvent(QResizeEvent* event)
{
    PreviewOverlayLayer::resizeEvent(event);
    layoutChildren();
}

void PreviewToolColumn::layoutChildren()
{
    const int rowHeight = m_bubble->isHidden() ? buttonSide : std::max(buttonSide, bubbleSize().height());
    const QRect circle(inset, inset + (rowHeight - buttonSide) / 2, buttonSide, buttonSide);
    // The button's widget is larger than its disc by the shadow; its circle() takes the same
    // margins off, so the disc lands exactly on this square.
    m_button->setGeometry(circle.marginsAdded(buttonShadow));
    if (m_bubble->isHidden())
        return;
    const QSize bubble = bubbleSize();
    // The bubble slides out from the button's side as it fades in.
    const int slide = int(std::lround((1 - m_bubbleReveal) * -slideDistance));
    // At reveal 0 the bubble sits 8 pixels nearer the button, at 0.5 it is 4 nearer, and at 1 it
    // is in place. The + 1 is there because QRect::right() is the last pixel inside the square,
    // not its edge.
    m_bubble->setGeometry(QRect(
        QPoint(circle.right() + 1 + rowSpacing + slide, inset + (rowHeight - bubble.height()) / 2), bubble));
}
