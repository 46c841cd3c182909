#include "ShortcutCheatSheetOverlayView.h"

#include "Animations.h"
#include "AppThemePalette.h"
#include "FocusRing.h"
#include "L10n.h"
#include "PanelColors.h"
#include "PanelFonts.h"
#include "ReadingOrderTabChain.h"
#include "Retranslate.h"
#include "ShortcutCheatSheetGrid.h"
#include "ShortcutCheatSheetStyle.h"
#include "ShortcutSheetGlyph.h"
#include "ShortcutSheetToolbarButton.h"
#include "Theme.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {

const Animations::Spring sheetSpring(0.34, 0.9);

constexpr int headerPadding = 22;
constexpr int headerBottomPadding = 14;
constexpr int headerSpacing = 14;
constexpr int buttonSpacing = 10;
constexpr int badgeSide = 58;
constexpr double badgeRadius = 18;
constexpr int titlePixels = 28;
constexpr double titleMinimumScale = 0.84;
constexpr int gridPadding = 22;
// The scroll bar keeps clear of the card's rounded bottom corner; the grid's padding makes up the
// difference, so the cards still sit 22 from the edges.
constexpr int scrollBarRightInset = 4;
constexpr int scrollBarBottomInset = 12;
constexpr int shadowBlur = 24;
constexpr int shadowOffsetY = 16;
constexpr double scrollFocusRadius = 12;
constexpr double scrollFocusInset = 6;

QColor faded(QColor color, double opacity)
{
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

// The sheet's title: one line that shrinks to fit its room down to its least size; a title that
// still does not fit there wraps rather than losing its end.
class FittingTitleLabel : public QLabel
{
public:
    explicit FittingTitleLabel(QWidget* parent)
        : QLabel(parent)
    {
        setTextFormat(Qt::PlainText);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setFont(panelFont(titlePixels, QFont::Bold));
    }

    void setTitle(const QString& title)
    {
        setText(title);
        fit();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        fit();
    }

private:
    bool fitsOneLine(const QFont& font, int room) const
    {
        const QRect needed = QFontMetrics(font).boundingRect(
            QRect(0, 0, room, 10000), Qt::AlignLeft | Qt::TextExpandTabs, text());
        return needed.width() <= room;
    }

    void fit()
    {
        const int room = contentsRect().width();
        if (room <= 0)
            return;
        const int least = int(std::ceil(titlePixels * titleMinimumScale));
        QFont font = panelFont(titlePixels, QFont::Bold);
        bool wraps = false;
        for (int pixels = titlePixels;; --pixels) {
            font.setPixelSize(pixels);
            if (fitsOneLine(font, room))
                break;
            if (pixels == least) {
                wraps = true;
                break;
            }
        }
        if (font != this->font())
            setFont(font);
        if (wraps != wordWrap())
            setWordWrap(wraps);
    }
};

// The sheet's badge: a keyboard on a gradient from the accent to orange.
class SheetBadge : public QWidget
{
public:
    explicit SheetBadge(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(badgeSide, badgeSide);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF area(rect());
        QLinearGradient gradient(area.topLeft(), area.bottomRight());
        gradient.setColorAt(0, faded(PanelColors::accent(), 0.96));
        gradient.setColorAt(1, QColor::fromRgbF(1.0f, 0.58f, 0.0f, 0.88f));
        QPainterPath shape;
        shape.addRoundedRect(area, badgeRadius, badgeRadius);
        painter.fillPath(shape, gradient);
        const double side = 25;
        paintShortcutSheetGlyph(painter, ShortcutSheetGlyph::keyboard,
            QRectF(area.center() - QPointF(side / 2, side / 2), QSizeF(side, side)), Qt::white);
    }
};

// A slim scroll indicator in the sheet's own colours: the desktop's scroll bar would draw a light
// groove across the dark card.
class SheetScrollBar : public QScrollBar
{
public:
    explicit SheetScrollBar(QWidget* parent)
        : QScrollBar(Qt::Vertical, parent)
    {
    }

    void setColor(const QColor& color)
    {
        m_color = color;
        update();
    }

    QSize sizeHint() const override { return {10, QScrollBar::sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        const QRect groove
            = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, this);
        const QRect slider
            = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF handle = QRectF(slider.intersected(groove)).adjusted(2.5, 1, -2.5, -1);
        painter.setPen(Qt::NoPen);
        painter.setBrush(faded(m_color, isSliderDown() ? 0.5 : 0.32));
        painter.drawRoundedRect(handle, handle.width() / 2, handle.width() / 2);
    }

private:
    QColor m_color = Qt::white;
};

} // namespace

ShortcutCheatSheetOverlayView::ShortcutCheatSheetOverlayView(
    const QList<ShortcutCheatSheetGroup>& groups, double keyColumnWidth, QWidget* parent)
    : QWidget(parent)
    , m_scheme(Theme::current().scheme())
    , m_groups(groups)
    , m_keyColumnWidth(keyColumnWidth)
    , m_fade(new QGraphicsOpacityEffect(this))
{
    setObjectName(QStringLiteral("shortcutCheatSheetOverlay"));
    m_fade->setEnabled(false);
    setGraphicsEffect(m_fade);

    m_card = new QWidget(this);
    m_card->setObjectName(QStringLiteral("shortcutCheatSheetCard"));
    auto* column = new QVBoxLayout(m_card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(headerPadding, headerPadding, headerPadding, headerBottomPadding);
    header->setSpacing(headerSpacing);
    m_badge = new SheetBadge(m_card);
    header->addWidget(m_badge, 0, Qt::AlignTop);
    auto* title = new FittingTitleLabel(m_card);
    m_title = title;
    header->addWidget(m_title, 1, Qt::AlignVCenter);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(buttonSpacing);
    m_print = new ShortcutSheetToolbarButton(ShortcutSheetGlyph::printer, m_card);
    m_close = new ShortcutSheetToolbarButton(ShortcutSheetGlyph::closeCircle, m_card);
    buttons->addWidget(m_print);
    buttons->addWidget(m_close);
    header->addLayout(buttons);
    header->setAlignment(buttons, Qt::AlignVCenter);
    column->addLayout(header);

    m_scroll = new QScrollArea(m_card);
    m_scroll->setObjectName(QStringLiteral("shortcutCheatSheetScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFocusPolicy(Qt::StrongFocus);
    m_scroll->setVerticalScrollBar(new SheetScrollBar(m_scroll));
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(
        gridPadding, 0, gridPadding - scrollBarRightInset, gridPadding - scrollBarBottomInset);
    m_grid = new ShortcutCheatSheetGrid(content);
    contentColumn->addWidget(m_grid);
    contentColumn->addStretch(1);
    m_scroll->setWidget(content);
    // The scroll area would paint the window's colour under the cards; the card shows through.
    content->setAutoFillBackground(false);
    content->installEventFilter(this);
    // The groups scroll with the keys while the area has the focus; its ring says so.
    m_scroll->installEventFilter(this);
    m_scroll->viewport()->installEventFilter(this);
    auto* scrollFrame = new QVBoxLayout;
    scrollFrame->setContentsMargins(0, 0, scrollBarRightInset, scrollBarBottomInset);
    scrollFrame->addWidget(m_scroll);
    column->addLayout(scrollFrame, 1);

    connect(m_print, &QAbstractButton::clicked, this, &ShortcutCheatSheetOverlayView::printRequested);
    connect(m_close, &QAbstractButton::clicked, this, &ShortcutCheatSheetOverlayView::closeRequested);

    rebuildGrid();
    retranslateWith(this, [this] { words(); });
    applyColors();
    // The cards are built in the scheme they show: a new scheme builds them afresh.
    connect(&Theme::current(), &Theme::schemeChanged, this, [this](ColorScheme scheme) {
        m_scheme = scheme;
        applyColors();
        rebuildGrid();
    });
    hide();
}

QSize ShortcutCheatSheetOverlayView::cardSize(const QSize& area)
{
    return {std::max(area.width() - areaInset, minimumCardSide),
        std::max(area.height() - areaInset, minimumCardSide)};
}

int ShortcutCheatSheetOverlayView::columnCount(int cardWidth)
{
    return cardWidth >= twoColumnCardWidth ? 2 : 1;
}

void ShortcutCheatSheetOverlayView::setGroups(const QList<ShortcutCheatSheetGroup>& groups)
{
    m_groups = groups;
    rebuildGrid();
}

void ShortcutCheatSheetOverlayView::words()
{
    static_cast<FittingTitleLabel*>(m_title)->setTitle(L10n::t(L10nKey::statusMenuShortcutsTitle));
    m_card->setAccessibleName(m_title->text());
    m_scroll->setAccessibleName(m_title->text());
    m_print->setText(L10n::t(L10nKey::shortcutSheetPrint));
    m_close->setText(L10n::t(L10nKey::close));
    for (ShortcutSheetToolbarButton* button : {m_print, m_close}) {
        button->setAccessibleName(button->text());
        button->updateGeometry();
    }
}

void ShortcutCheatSheetOverlayView::applyColors()
{
    const AppThemePalette theme {m_scheme};
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, theme.primaryText());
    m_title->setPalette(palette);
    // The focus rings in the card's text colour: white around the accent-filled Print would vanish
    // into the light card.
    const QColor focus = theme.primaryText();
    m_print->setColors(faded(PanelColors::accent(), 0.92), Qt::white, focus);
    // White on the faint white fill reads on the dark card only; on the light card the button
    // takes the text colour on a faint shade of it.
    if (theme.isDark())
        m_close->setColors(QColor::fromRgbF(1, 1, 1, 0.08f), Qt::white, focus);
    else
        m_close->setColors(QColor::fromRgbF(0, 0, 0, 0.07f), theme.primaryText(), focus);
    static_cast<SheetScrollBar*>(m_scroll->verticalScrollBar())->setColor(theme.primaryText());
    update();
}

void ShortcutCheatSheetOverlayView::rebuildGrid()
{
    m_grid->setContent(m_groups, ShortcutCheatSheetStyle::overlay(m_scheme, m_keyColumnWidth));
    m_grid->setColumnCount(columnCount(cardSize(size()).width()));
}

QColor ShortcutCheatSheetOverlayView::backdropColor() const
{
    return PanelColors::sheetBackdrop.in(m_scheme);
}

QColor ShortcutCheatSheetOverlayView::cardFill() const
{
    return PanelColors::sheetFill.in(m_scheme);
}

QColor ShortcutCheatSheetOverlayView::cardStroke() const
{
    return PanelColors::raisedEdge.in(m_scheme);
}

QColor ShortcutCheatSheetOverlayView::cardShadowColor() const
{
    return SchemeColor {QColor::fromRgbF(0, 0, 0, 0.14f), QColor::fromRgbF(0, 0, 0, 0.26f)}.in(m_scheme);
}

void ShortcutCheatSheetOverlayView::present()
{
    m_presented = true;
    if (!isVisible() || m_presence <= 0) {
        // Only an insertion rises; a sheet called back while it fades out returns where it stands.
        m_rising = true;
        setPresence(0);
    }
    show();
    raise();
    m_scroll->setFocus(Qt::OtherFocusReason);
    Animations::animate(this, "presence", 1.0, sheetSpring);
}

void ShortcutCheatSheetOverlayView::dismiss(bool animated)
{
    m_presented = false;
    m_rising = false;
    QVariantAnimation* removal
        = animated && isVisible() ? Animations::animate(this, "presence", 0.0, sheetSpring) : nullptr;
    if (!removal) {
        // Stops an insertion still running, so it cannot bring the sheet back.
        Animations::animate(this, "presence", 0.0, 0, Animations::easeOut());
        hide();
        return;
    }
    connect(removal, &QAbstractAnimation::finished, this, [this] {
        if (!m_presented)
            hide();
    });
}

void ShortcutCheatSheetOverlayView::setPresence(double value)
{
    m_presence = std::clamp(value, 0.0, 1.0);
    m_fade->setEnabled(m_presence < 1);
    m_fade->setOpacity(m_presence);
    placeCard();
}

QRect ShortcutCheatSheetOverlayView::cardRect() const
{
    const QSize card = cardSize(size());
    const double rise = m_rising ? insertionRise * (1 - m_presence) : 0;
    return {(width() - card.width()) / 2, (height() - card.height()) / 2 + int(std::lround(rise)),
        card.width(), card.height()};
}

void ShortcutCheatSheetOverlayView::placeCard()
{
    m_card->setGeometry(cardRect());
    update();
}

void ShortcutCheatSheetOverlayView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_grid->setColumnCount(columnCount(cardSize(size()).width()));
    placeCard();
}

bool ShortcutCheatSheetOverlayView::eventFilter(QObject* watched, QEvent* event)
{
    // The scroll area sizes its content by its height for the width only when the area itself
    // changes; cards that grew or moved between columns must tell it, or they are squeezed.
    if (watched == m_scroll->widget() && event->type() == QEvent::LayoutRequest) {
        QEvent request(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(m_scroll, &request);
    }
    if (watched == m_scroll && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        m_scroll->viewport()->update();
    // Drawn before the groups, which leave the viewport's edges free.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Paint && m_scroll->hasFocus()) {
        QPainter painter(m_scroll->viewport());
        // Inside the groups' margin, clear of the card's own outline.
        const double inset = scrollFocusInset + FocusRing::lineWidth / 2;
        QPainterPath ring;
        ring.addRoundedRect(QRectF(m_scroll->viewport()->rect()).adjusted(inset, inset, -inset, -inset),
            scrollFocusRadius, scrollFocusRadius);
        FocusRing::paint(painter, ring);
    }
    return QWidget::eventFilter(watched, event);
}

bool ShortcutCheatSheetOverlayView::focusNextPrevChild(bool next)
{
    if (!m_presented)
        return QWidget::focusNextPrevChild(next);
    QList<QWidget*> stops = ReadingOrderTabChain::readingOrder(m_card);
    stops.removeIf([this](const QWidget* stop) { return !stop->isVisibleTo(this) || !stop->isEnabled(); });
    if (stops.isEmpty())
        return true;
    qsizetype index = -1;
    for (QWidget* focused = window()->focusWidget(); focused && focused != this && index < 0;
         focused = focused->parentWidget())
        index = stops.indexOf(focused);
    const qsizetype count = stops.size();
    const qsizetype target
        = index < 0 ? (next ? 0 : count - 1) : ((index + (next ? 1 : -1)) % count + count) % count;
    stops.at(target)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void ShortcutCheatSheetOverlayView::paintBackground(QPainter& painter) const
{
    painter.fillRect(rect(), backdropColor());
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(cardRect()).adjusted(0.5, 0.5, -0.5, -0.5);

    // The shadow as rings that fade outwards from the card's outline, moved down.
    painter.setPen(Qt::NoPen);
    const QColor shadow = cardShadowColor();
    for (int ring = shadowBlur; ring >= 1; --ring) {
        const double weight = 1.0 - double(ring) / (shadowBlur + 1);
        painter.setBrush(faded(shadow, weight * weight * 0.16));
        painter.drawRoundedRect(card.adjusted(-ring, -ring, ring, ring).translated(0, shadowOffsetY),
            cardRadius + ring, cardRadius + ring);
    }

    QPainterPath shape;
    shape.addRoundedRect(card, cardRadius, cardRadius);
    painter.fillPath(shape, cardFill());
    painter.strokePath(shape, QPen(cardStroke(), 1));
}

void ShortcutCheatSheetOverlayView::paintEvent(QPaintEvent*)
{
    // The backdrop, the shadow and the card change only with the size, the card's place and the
    // appearance; kept as a picture, scrolling the sheet repaints them with one copy.
    const qreal ratio = devicePixelRatioF();
    const BackgroundKey key {size(), cardRect(), m_scheme, ratio};
    if (!(key == m_backgroundKey) || m_background.isNull()) {
        m_background = QPixmap(size() * ratio);
        m_background.setDevicePixelRatio(ratio);
        m_background.fill(Qt::transparent);
        QPainter cache(&m_background);
        paintBackground(cache);
        m_backgroundKey = key;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_background);
}
