/*
 * Lays a dimming sheet over its whole area with a card in the middle that asks for a review. Two
 * buttons open links through a replaceable opener; the other two only emit signals, and the owner
 * decides what follows. The wording depends on the language, the threshold and the German flag,
 * the link buttons on the flag and the links, and the colours on the theme, so each has its own
 * refresh step. The constructor builds the widgets before it runs these steps, because they use
 * the labels and buttons directly.
 */
#include "ReviewPromptOverlayView.h"

#include "L10n.h"
#include "PanelColors.h"
#include "PanelFonts.h"
#include "Retranslate.h"
#include "SelfDrawnText.h"
#include "SymbolGlyph.h"
#include "Theme.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

#ifndef TESSALINE_REVIEW_SHOP_DE_URL
// The build may define each of these addresses; the guard lets such a definition take precedence
// over the default here.
#define TESSALINE_REVIEW_SHOP_DE_URL ""
#endif
#ifndef TESSALINE_REVIEW_SHOP_EN_URL
#define TESSALINE_REVIEW_SHOP_EN_URL ""
#endif
#ifndef TESSALINE_REVIEW_MAP_URL
#define TESSALINE_REVIEW_MAP_URL ""
#endif

namespace {

constexpr int cardWidth = 480;
constexpr int cardPadding = 18;
constexpr int cardSpacing = 14;
constexpr int rowSpacing = 10;
constexpr double cardRadius = 16;
constexpr double buttonRadius = 10;
constexpr int glyphSize = 13;

QColor dimming(ColorScheme scheme)
{
    return PanelColors::sheetBackdrop.in(scheme);
}

QColor cardFill(ColorScheme scheme)
{
    return PanelColors::sheetFill.in(scheme);
}

QColor cardStroke(ColorScheme scheme)
{
    return PanelColors::hairline.in(scheme);
}

QColor laterFill(ColorScheme scheme)
{
    // Translucent, so the card's fill shows through, unlike the solid fills of the other three
    // buttons.
    return SchemeColor {QColor::fromRgbF(0, 0, 0, 0.10f), QColor::fromRgbF(1, 1, 1, 0.12f)}.in(scheme);
}

const QColor shopFill = QColor::fromRgbF(0.16f, 0.62f, 0.28f);
const QColor mapFill = QColor::fromRgbF(0.17f, 0.43f, 0.86f);
const QColor neverFill = QColor::fromRgbF(0.84f, 0.24f, 0.21f);

QColor faded(QColor color, double opacity)
{
    // Multiplies the alpha the colour already has: 0.8 faded by 0.9 gives 0.72.
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

void setTextColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    // WindowText is the role a label draws its text in; the rest of the palette stays as it was.
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

QLabel* wrappingLabel(QWidget* parent, const QFont& font)
{
    auto* label = new QLabel(parent);
    // Plain text keeps the label from reading characters in a translation as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(font);
    // The minimum policy keeps the layout from squeezing the label below its hinted height.
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    return label;
}

// A flat button of the card: glyph and title on a rounded fill, stretched to its share of the row.
class ReviewPromptButton : public QAbstractButton, public SelfDrawnText
{
public:
    ReviewPromptButton(SymbolGlyph glyph, QWidget* parent)
        : QAbstractButton(parent)
        , m_glyph(glyph)
    {
        setFont(panelFont(11.5, QFont::DemiBold));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    void setColors(const QColor& fill, const QColor& foreground)
    {
        m_fill = fill;
        m_foreground = foreground;
        update();
    }

    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(font());
        // A text 100 wide needs 13 + 5 + 100 = 118, and 142 with the padding on both sides. The
        // height follows the taller of text and glyph.
        const double content = glyphSize + glyphGap + metrics.horizontalAdvance(text());
        return QSize(int(std::ceil(content)) + 2 * horizontalPadding,
            int(std::ceil(std::max<double>(metrics.height(), glyphSize))) + 2 * verticalPadding);
    }

    QString drawnText() const override { return text(); }
    QFont drawnFont() const override { return font(); }
    // The glyph and the text are centred together; the text takes no more than the room the
    // padding leaves beside the glyph.
    QRectF drawnTextArea() const override
    {
        // In a button 217 wide the text has 217 - 24 - 13 - 5 = 175. A text of 100 puts the glyph
        // at 49.5 and the text at 67.5. A text of 300 is held to 175, which puts the glyph at 12,
        // exactly the padding. In a button too narrow for any text the width stays at 0.
        const double room = width() - 2 * horizontalPadding - glyphSize - glyphGap;
        const double textWidth
            = std::max(0.0, std::min<double>(QFontMetricsF(font()).horizontalAdvance(text()), room));
        const double left = (width() - (glyphSize + glyphGap + textWidth)) / 2;
        return {left + glyphSize + glyphGap, 0, textWidth, double(height())};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(isDown() ? 0.8 : 1.0);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), buttonRadius, buttonRadius);
        painter.fillPath(shape, m_fill);
        if (hasFocus())
            painter.strokePath(shape, QPen(PanelColors::accent(), 2));

        const QRectF textArea = drawnTextArea();
        // Worked back from the text area, so that the painted glyph and the area reported by
        // drawnTextArea cannot drift apart.
        const double glyphLeft = textArea.left() - glyphGap - glyphSize;
        paintSymbolGlyph(painter, m_glyph,
            QRectF(glyphLeft, (height() - glyphSize) / 2.0, glyphSize, glyphSize), m_foreground);
        painter.setPen(m_foreground);
        // A text wider than its area ends in an ellipsis; the full text remains the button's
        // accessible name.
        painter.drawText(textArea, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
            QFontMetricsF(font()).elidedText(text(), Qt::ElideRight, textArea.width()));
    }

private:
    static constexpr int horizontalPadding = 12;
    static constexpr int verticalPadding = 8;
    static constexpr int glyphGap = 5;
    SymbolGlyph m_glyph;
    QColor m_fill;
    QColor m_foreground;
};

QPixmap titleGlyph(const QColor& color, qreal devicePixelRatio)
{
    // At ratio 2 the pixmap has 30 by 30 pixels, yet painting still uses 15 by 15 units because
    // the ratio is set before the painter starts.
    QPixmap pixmap(QSize(15, 15) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    // A new pixmap's contents are undefined until it is filled.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintSymbolGlyph(painter, SymbolGlyph::starBubble, QRectF(0, 0, 15, 15), color);
    return pixmap;
}

} // namespace

ReviewPromptOverlayView::Links ReviewPromptOverlayView::Links::configured()
{
    // The values are matched by position, so their order must follow that of the members of Links.
    return {QUrl(QString::fromUtf8(TESSALINE_REVIEW_SHOP_DE_URL)),
        QUrl(QString::fromUtf8(TESSALINE_REVIEW_SHOP_EN_URL)),
        QUrl(QString::fromUtf8(TESSALINE_REVIEW_MAP_URL))};
}

ReviewPromptOverlayView::ReviewPromptOverlayView(int threshold, bool isGerman, Links links, QWidget* parent)
    : QWidget(parent)
    , m_threshold(threshold)
    , m_isGerman(isGerman)
    , m_links(std::move(links))
    , m_openUrl([](const QUrl& url) { return QDesktopServices::openUrl(url); })
{
    m_card = new QWidget(this);
    m_card->setFixedWidth(cardWidth);
    // The card is a plain widget without a paint method of its own; eventFilter draws its
    // background.
    m_card->installEventFilter(this);
    auto* shadow = new QGraphicsDropShadowEffect(m_card);
    shadow->setColor(QColor::fromRgbF(0, 0, 0, 0.16f));
    shadow->setBlurRadius(28);
    shadow->setOffset(0, 6);
    // The card takes ownership of the effect.
    m_card->setGraphicsEffect(shadow);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Centred, the card keeps its own size instead of filling the overlay, and the dimming stays
    // visible around it.
    outer->addWidget(m_card, 0, Qt::AlignCenter);

    auto* layout = new QVBoxLayout(m_card);
    layout->setContentsMargins(cardPadding, cardPadding, cardPadding, cardPadding);
    layout->setSpacing(cardSpacing);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    m_titleIcon = new QLabel(m_card);
    m_title = wrappingLabel(m_card, panelFont(16, QFont::Bold));
    titleRow->addWidget(m_titleIcon, 0, Qt::AlignVCenter);
    titleRow->addWidget(m_title, 1);
    layout->addLayout(titleRow);
    m_body = wrappingLabel(m_card, panelFont(12.5, QFont::Medium));
    layout->addWidget(m_body);
    m_hint = wrappingLabel(m_card, panelFont(11, QFont::Medium));
    layout->addWidget(m_hint);

    // Equal stretch divides the row evenly. The card leaves 480 - 36 = 444 inside its padding, so
    // two buttons get (444 - 10) / 2 = 217 each.
    auto addRow = [this, layout](QAbstractButton* left, QAbstractButton* right) {
        auto* row = new QHBoxLayout;
        row->setSpacing(rowSpacing);
        row->addWidget(left, 1, Qt::AlignVCenter);
        row->addWidget(right, 1, Qt::AlignVCenter);
        layout->addLayout(row);
    };
    m_shop = new ReviewPromptButton(SymbolGlyph::bag, m_card);
    m_map = new ReviewPromptButton(SymbolGlyph::mapPin, m_card);
    m_later = new ReviewPromptButton(SymbolGlyph::clockArrow, m_card);
    m_never = new ReviewPromptButton(SymbolGlyph::bellSlash, m_card);
    addRow(m_shop, m_map);
    addRow(m_later, m_never);

    // The link, the flag and the opener are read at the click, so later calls to setIsGerman and
    // setUrlOpener take effect without connecting again.
    connect(m_shop, &QAbstractButton::clicked, this, [this] { m_openUrl(m_links.shop(m_isGerman)); });
    connect(m_map, &QAbstractButton::clicked, this, [this] { m_openUrl(m_links.mapReview); });
    connect(m_later, &QAbstractButton::clicked, this, &ReviewPromptOverlayView::laterRequested);
    connect(m_never, &QAbstractButton::clicked, this, &ReviewPromptOverlayView::neverRequested);

    // Calls words at once, so every label and button must exist by now.
    retranslateWith(this, [this] { words(); });
    updateLinkButtons();
    themeWith(this, [this](const Theme& theme) {
        // The scheme is stored before the colours are applied, because applyColors and both paint
        // steps read it from the member.
        m_colorScheme = theme.scheme();
        applyColors();
    });
}

void ReviewPromptOverlayView::setThreshold(int threshold)
{
    m_threshold = threshold;
    // The number is part of the body text, so the text has to be built again.
    words();
}

void ReviewPromptOverlayView::setIsGerman(bool isGerman)
{
    m_isGerman = isGerman;
    // The flag picks both the shop button's label and its link, and the second may change whether
    // the button is shown; both steps are needed.
    words();
    updateLinkButtons();
}

void ReviewPromptOverlayView::setUrlOpener(UrlOpener opener)
{
    m_openUrl = std::move(opener);
}

void ReviewPromptOverlayView::words()
{
    m_title->setText(L10n::t(L10nKey::reviewPromptTitle));
    m_body->setText(L10n::tf(L10nKey::reviewPromptBodyFmt, m_threshold));
    m_hint->setText(L10n::t(L10nKey::reviewPromptLinkHint));
    const auto name = [](QAbstractButton* button, const QString& text) {
        button->setText(text);
        button->setAccessibleName(text);
    };
    name(m_shop, L10n::t(m_isGerman ? L10nKey::reviewPromptShopButtonDE : L10nKey::reviewPromptShopButtonEN));
    name(m_map, L10n::t(L10nKey::reviewPromptGoogleButton));
    name(m_later, L10n::t(L10nKey::reviewPromptLater));
    name(m_never, L10n::t(L10nKey::reviewPromptNever));
    // Taken from the title label, so it must come after the title has been set.
    m_card->setAccessibleName(m_title->text());
    // The size hint depends on the text, so the layout has to ask for it again.
    for (QAbstractButton* button : {m_shop, m_map, m_later, m_never})
        button->updateGeometry();
}

void ReviewPromptOverlayView::updateLinkButtons()
{
    // A button that could not open anything is not offered at all; the other takes the row.
    m_shop->setVisible(Links::leadsSomewhere(m_links.shop(m_isGerman)));
    m_map->setVisible(Links::leadsSomewhere(m_links.mapReview));
}

void ReviewPromptOverlayView::applyColors()
{
    const QColor primary = PanelColors::primaryText(m_colorScheme);
    setTextColor(m_title, primary);
    setTextColor(m_body, faded(primary, 0.9));
    setTextColor(m_hint, faded(primary, 0.7));
    // The icon is a finished picture, so a new accent colour reaches it only by drawing it again.
    m_titleIcon->setPixmap(titleGlyph(PanelColors::accent(), devicePixelRatioF()));
    // The casts hold because the constructor creates all four as ReviewPromptButton. A button of
    // another class put in one of these members would break them.
    static_cast<ReviewPromptButton*>(m_shop)->setColors(shopFill, Qt::white);
    static_cast<ReviewPromptButton*>(m_map)->setColors(mapFill, Qt::white);
    static_cast<ReviewPromptButton*>(m_later)->setColors(laterFill(m_colorScheme), primary);
    static_cast<ReviewPromptButton*>(m_never)->setColors(neverFill, Qt::white);
    // The dimming and the card's background are painted from m_colorScheme, so both widgets need a
    // repaint.
    update();
    m_card->update();
}

void ReviewPromptOverlayView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), dimming(m_colorScheme));
}

bool ReviewPromptOverlayView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_card && event->type() == QEvent::Paint) {
        QPainter painter(m_card);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // Inset by half a unit so that the outline, 1 wide and centred on the path, stays inside
        // the card: on a width of 480 the path runs from 0.5 to 479.5.
        shape.addRoundedRect(QRectF(m_card->rect()).adjusted(0.5, 0.5, -0.5, -0.5), cardRadius, cardRadius);
        painter.fillPath(shape, cardFill(m_colorScheme));
        painter.strokePath(shape, QPen(cardStroke(m_colorScheme), 1));
        // The card's own painting is skipped. Its labels and buttons receive paint events of their
        // own and still appear on top.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
