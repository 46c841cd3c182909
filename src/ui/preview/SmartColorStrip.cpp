/*
 * Builds the smart-colour strip and keeps it in step with one content value. setContent() stores
 * the value, then showContent() hands colours, flags and positions to the chips, pill and dots,
 * and retranslate() sets the texts, which depend on the content too. In the other direction the
 * strip changes nothing itself: clicks on the title, the chips and the pill halves leave as its
 * own signals, and the display changes when setContent() is next called. An animated emphasis
 * tints the title, and resizeEvent() reports a new height when the hint text wraps.
 */
#include "SmartColorStrip.h"

#include "Animations.h"
#include "L10n.h"
#include "PanelColors.h"
#include "PanelFonts.h"
#include "PreviewGlyph.h"
#include "Retranslate.h"
#include "SelfDrawnText.h"
#include "SmartColorChip.h"
#include "SmartColorDots.h"
#include "SmartColorPill.h"
#include "SmartColorStripColors.h"
#include "Theme.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr double emphasisSeconds = 0.2;
constexpr double titlePixels = 14;
constexpr double iconSide = 15;
constexpr double iconSpacing = 5;
constexpr int titleLeftInset = 8;
constexpr int titleRightInset = 10;
// The smallest title font is 14 * 0.8 = 11.2 pixels. The minimum size and drawnFont() must share
// this limit, or the text would not fit the minimum width.
constexpr double minimumTitleScale = 0.8;

// The title: the swatches with a sparkle over their corner and the strip's name.
class StripTitleButton : public QAbstractButton, public SelfDrawnText
{
public:
    explicit StripTitleButton(QWidget* parent)
        : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        themeWith(this, [this](const Theme& theme) {
            m_scheme = theme.scheme();
            update();
        });
    }
    void setEmphasis(double emphasis)
    {
        m_emphasis = emphasis;
        update();
    }
    QSize sizeHint() const override { return sizeAt(1); }
    // A strip short of room shrinks its title before anything else gives way.
    QSize minimumSizeHint() const override { return sizeAt(minimumTitleScale); }
    QString drawnText() const override { return text(); }
    QFont drawnFont() const override
    {
        return fittedPanelFont(
            text(), titlePixels, QFont::DemiBold, drawnTextArea().width(), minimumTitleScale);
    }
    QRectF drawnTextArea() const override
    {
        const double left = titleLeftInset + iconSide + iconSpacing;
        return QRectF(left, 0, std::max(0.0, width() - left - titleRightInset), height());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QColor secondary = PanelColors::secondaryText(m_scheme);
        const QColor iconColor = SmartColorStripColors::mixed(secondary, PanelColors::accent(), m_emphasis);
        // The swatches are 13 pixels wide, from 8 to 21, and the sparkle reaches from 18 to 25,
        // which stays clear of the text starting at 28.
        const QRectF icon(titleLeftInset, (height() - iconSide) / 2, iconSide - 2, iconSide - 2);
        paintPreviewGlyph(painter, PreviewGlyph::swatchPalette, icon.translated(0, 2), iconColor);
        // The sparkle over the top-trailing corner, a little outside it.
        paintPreviewGlyph(
            painter, PreviewGlyph::sparkles, QRectF(icon.right() - 3, icon.top() - 2, 7, 7), iconColor);
        painter.setFont(drawnFont());
        painter.setPen(
            SmartColorStripColors::mixed(secondary, PanelColors::primaryText(m_scheme), m_emphasis));
        painter.drawText(drawnTextArea(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
        if (hasFocus()) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(PanelColors::accent(), 1, Qt::DotLine));
            painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        }
    }

private:
    static QFont titleFont(double scale) { return panelFont(titlePixels * scale, QFont::DemiBold); }
    // Insets, icon and gap add 8 + 15 + 5 + 10 = 38 pixels to the text, so 100 pixels of text give
    // 138. The height ignores the scale, so a shrunken title does not make the strip lower.
    QSize sizeAt(double scale) const
    {
        const QFontMetricsF metrics(titleFont(scale));
        const double width = titleLeftInset + iconSide + iconSpacing
            + std::ceil(metrics.horizontalAdvance(text())) + titleRightInset;
        const double height = std::max(QFontMetricsF(titleFont(1)).height(), iconSide);
        return {int(std::ceil(width)), int(std::ceil(height))};
    }

    ColorScheme m_scheme = ColorScheme::light;
    double m_emphasis = 0;
};

// Seven grey discs where the chips will be once a preview image gave its colours; they do nothing.
class PlaceholderDiscs : public QWidget
{
public:
    static constexpr double disc = 20;
    static constexpr double spacing = 4;

    explicit PlaceholderDiscs(QWidget* parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        themeWith(this, [this](const Theme& theme) {
            m_scheme = theme.scheme();
            update();
        });
    }
    QSize sizeHint() const override
    {
        // Seven discs take 7 * 20 + 6 * 4 = 164 pixels. The height of 24 is that of a chip, so the
        // row keeps its height when the chips replace the discs.
        const int count = SmartColorStripContent::chipCount;
        return {int(count * disc + (count - 1) * spacing), 24};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(SmartColorStripColors::placeholder(m_scheme));
        for (int index = 0; index < SmartColorStripContent::chipCount; ++index)
            painter.drawEllipse(QRectF(index * (disc + spacing), (height() - disc) / 2, disc, disc));
    }

private:
    ColorScheme m_scheme = ColorScheme::light;
};

// The hint under the chips: one line wherever that fits, a second one only in a crowded strip.
class StripHintLabel : public QLabel
{
public:
    explicit StripHintLabel(QWidget* parent)
        : QLabel(parent)
    {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
    }
    // The unwrapped width, which makes one line the preferred shape although wrapping is on.
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        return {metrics.horizontalAdvance(text()) + 1, metrics.height()};
    }
    QSize minimumSizeHint() const override
    {
        // At most two lines: half the text and its longest word, whichever is wider.
        const QFontMetrics metrics(font());
        int longestWord = 0;
        for (const QString& word : text().split(QLatin1Char(' ')))
            longestWord = std::max(longestWord, metrics.horizontalAdvance(word));
        // A 200-pixel text whose longest word is 60 gives 101; a longest word of 130 gives 131, so
        // that the word still fits on its line.
        return {std::max(longestWord, metrics.horizontalAdvance(text()) / 2) + 1, metrics.height()};
    }
};

} // namespace

// One key per chip position, in the order of the chips. retranslate() falls back on this list, so
// it needs at least chipCount entries.
QList<L10nKey> SmartColorStrip::defaultTooltipKeys()
{
    return {L10nKey::smartColorDominant, L10nKey::smartColorVibrant, L10nKey::smartColorLight,
        L10nKey::smartColorDark, L10nKey::smartColorEdge, L10nKey::smartColorAverage,
        L10nKey::smartColorIntense};
}

SmartColorStrip::SmartColorStrip(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("smartColorStrip"));
    // The height is fixed to the hint, so a second line of hint text gets its room through
    // sizeHint(), which accounts for the wrap.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(0);

    auto* title = new StripTitleButton(this);
    m_title = title;
    connect(m_title, &QAbstractButton::clicked, this, &SmartColorStrip::onToggle);
    row->addWidget(m_title, 0, Qt::AlignVCenter);

    auto* chipsColumn = new QVBoxLayout;
    chipsColumn->setSpacing(3);
    chipsColumn->setContentsMargins(0, 0, 0, 0);
    auto* chipsRow = new QHBoxLayout;
    chipsRow->setSpacing(4);
    chipsRow->setContentsMargins(0, 0, 0, 0);
    for (int position = 0; position < SmartColorStripContent::chipCount; ++position) {
        // Indexed without the fallback that retranslate() has, so m_tooltipKeys has to cover every
        // position by now. The colour stays unset until showContent() gives one.
        auto* chip = new SmartColorChip(QColor(), m_tooltipKeys[position], this);
        chip->setObjectName(QStringLiteral("smartColorChip%1").arg(position));
        m_chips[std::size_t(position)] = chip;
        chipsRow->addWidget(chip);
        // The colour is read when the signal comes, so a chip recoloured by later content sends
        // its new colour.
        connect(chip, &SmartColorChip::tapped, this, [this, chip] { Q_EMIT onPickPrimary(chip->color()); });
        connect(chip, &SmartColorChip::longPressed, this,
            [this, chip] { Q_EMIT onPickSecondary(chip->color()); });
    }
    auto* placeholders = new PlaceholderDiscs(this);
    m_placeholders = placeholders;
    // Hidden widgets take no room in a layout, so chips and placeholders can share the row and the
    // visible ones start at its left edge.
    chipsRow->addWidget(m_placeholders);
    chipsRow->addStretch(1);
    chipsColumn->addLayout(chipsRow);
    m_hint = new StripHintLabel(this);
    m_hint->setFont(panelFont(TypeRole::caption));
    chipsColumn->addWidget(m_hint);
    row->addLayout(chipsColumn);

    row->addSpacerItem(new QSpacerItem(12, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));

    auto* pillColumn = new QVBoxLayout;
    pillColumn->setSpacing(5);
    pillColumn->setContentsMargins(0, 0, 0, 0);
    m_pill = new SmartColorPill(this);
    connect(m_pill, &SmartColorPill::previousRequested, this, &SmartColorStrip::onCyclePrev);
    connect(m_pill, &SmartColorPill::nextRequested, this, &SmartColorStrip::onCycleNext);
    pillColumn->addWidget(m_pill, 0, Qt::AlignHCenter);
    m_dots = new SmartColorDots(this);
    pillColumn->addWidget(m_dots, 0, Qt::AlignHCenter);
    row->addLayout(pillColumn);

    row->addSpacerItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));

    // Needs the chips, placeholders, pill and dots, so it comes after they are built.
    showContent();
    themeWith(this, [this](const Theme& theme) {
        QPalette palette = m_hint->palette();
        palette.setColor(QPalette::WindowText, theme.secondaryText());
        m_hint->setPalette(palette);
    });
    retranslateWith(this, [this] { retranslate(); });
}

void SmartColorStrip::setContent(const SmartColorStripContent& content)
{
    if (content == m_content)
        return;
    m_content = content;
    showContent();
    retranslate();
}

void SmartColorStrip::setTooltipKeys(const QList<L10nKey>& keys)
{
    // The list may be shorter than the row; retranslate() fills the missing positions from the
    // defaults.
    m_tooltipKeys = keys;
    retranslate();
}

void SmartColorStrip::setEmphasis(double value)
{
    m_emphasis = value;
    // The cast holds because the constructor puts a StripTitleButton in m_title; that class has no
    // Q_OBJECT, so qobject_cast is no option.
    static_cast<StripTitleButton*>(m_title)->setEmphasis(m_emphasis);
}

QSize SmartColorStrip::sizeHint() const
{
    QSize hint = QWidget::sizeHint();
    // The plain hint counts the hint text as one line. At the strip's real width the text may wrap
    // and need more, so the larger height is taken; before the first layout there may be no width
    // to wrap at.
    if (width() > 0 && layout()->hasHeightForWidth())
        hint.setHeight(std::max(hint.height(), layout()->totalHeightForWidth(width())));
    return hint;
}

void SmartColorStrip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int height = sizeHint().height();
    // The hinted height depends on the width, so a resize can change it. Asking the layout again
    // just when the height differs keeps the resize that follows from asking once more.
    if (height != m_hintedHeight) {
        m_hintedHeight = height;
        updateGeometry();
    }
}

void SmartColorStrip::showContent()
{
    // Colours beyond the last chip are ignored: with seven chips, nine colours show seven and
    // three show three.
    const qsizetype shownChips
        = std::min<qsizetype>(m_content.colors.size(), SmartColorStripContent::chipCount);
    const QSet<int> active = m_content.activeChipIndices();
    for (int position = 0; position < SmartColorStripContent::chipCount; ++position) {
        SmartColorChip* chip = m_chips[std::size_t(position)];
        const bool shown = position < shownChips;
        // A hidden chip keeps its old colour and state, and gets new ones before it is shown
        // again.
        if (shown) {
            chip->setColor(m_content.colors[position]);
            chip->setDoubleBorderEnabled(m_content.doubleBorderEnabled);
            chip->setAutoActive(active.contains(position));
        }
        chip->setVisible(shown);
    }
    m_placeholders->setVisible(shownChips == 0);

    const bool isActive = m_content.isActive();
    m_pill->setActive(isActive);
    m_dots->setPositions(m_content.dotCount(), m_content.currentPosition());
    // Stepping from one active mode to another leaves isActive as it was, so the title's tint
    // animates just when smart colouring goes on or off.
    if (isActive != m_shownActive) {
        m_shownActive = isActive;
        Animations::animate(this, "emphasis", isActive ? 1.0 : 0.0, emphasisSeconds, Animations::easeInOut());
    }
}

// Runs for a change of language and after new content, since the title's tip, the hint and the
// pill label depend on both.
void SmartColorStrip::retranslate()
{
    m_title->setText(L10n::t(L10nKey::smartColorTitle));
    m_title->setAccessibleName(m_title->text());
    const QString tip
        = L10n::t(m_content.isActive() ? L10nKey::smartColorDeactivate : L10nKey::smartColorActivate);
    m_title->setToolTip(tip);
    m_title->setAccessibleDescription(tip);
    m_title->updateGeometry();

    const QList<L10nKey> fallback = defaultTooltipKeys();
    for (int position = 0; position < SmartColorStripContent::chipCount; ++position) {
        const L10nKey key = position < m_tooltipKeys.size() ? m_tooltipKeys[position] : fallback[position];
        m_chips[std::size_t(position)]->setTooltipKey(key);
    }

    // An empty colour list is also what brings out the placeholders, so this hint goes with the
    // grey discs.
    if (m_content.colors.isEmpty())
        m_hint->setText(L10n::t(L10nKey::smartColorLoadHint));
    else
        m_hint->setText(L10n::t(m_content.doubleBorderEnabled ? L10nKey::smartColorClickHintDouble
                                                              : L10nKey::smartColorClickHintSingle));

    // The ghost text joins the candidates so that the pill reserves width for it as well.
    m_pill->setLabel(m_content.autoPillLabel(), m_content.pillLabelCandidates() << m_content.pillGhostText());
    m_pill->previousHalf()->setToolTip(L10n::t(L10nKey::smartColorPrevVariant));
    m_pill->previousHalf()->setAccessibleName(m_pill->previousHalf()->toolTip());
    m_pill->nextHalf()->setToolTip(L10n::t(L10nKey::smartColorNextVariant));
    m_pill->nextHalf()->setAccessibleName(m_pill->nextHalf()->toolTip());
    // The label is drawn, not read: the halves tell what the pill now shows.
    const QString spoken = m_content.spokenPillLabel();
    m_pill->previousHalf()->setAccessibleDescription(spoken);
    m_pill->nextHalf()->setAccessibleDescription(spoken);
}
