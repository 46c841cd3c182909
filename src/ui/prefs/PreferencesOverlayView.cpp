/*
 * Builds the sheet's card, places it over the panel, colours it and keeps its controls in step
 * with the settings. The constructor builds the widgets first, because applyColors() and
 * refreshStorage() use their pointers without null checks. A control writes to the settings
 * object, whose change signals come back to refresh(), which runs the five group refreshers.
 * makeText() and tone() list widgets in m_tonedTexts, and applyColors() walks that list. Wheel,
 * focus, resize and layout requests all meet in placeCard(), which limits m_scrollOffset and moves
 * the card.
 */
#include "PreferencesOverlayView.h"

#include "AppSettings.h"
#include "BorderWorkflowModel.h"
#include "L10n.h"
#include "PanelCheckBox.h"
#include "PanelColors.h"
#include "PanelFonts.h"
#include "PanelState.h"
#include "PrefsGlyphButton.h"
#include "PrefsKeyLoopConfigurator.h"
#include "PrefsSegmentedPicker.h"
#include "PrefsTile.h"
#include "Retranslate.h"
#include "Theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr int cardPadding = 12;
constexpr int cardSpacing = 8;
constexpr int sectionPadding = 12;
constexpr int sectionSpacing = 10;
constexpr int shadowRadius = 12;
constexpr int shadowDrop = 6;
constexpr double disabledTextOpacity = 0.5;

QColor systemRed()
{
    return QColor::fromRgbF(1.0f, 0.23f, 0.19f);
}

QColor systemOrange()
{
    return QColor::fromRgbF(1.0f, 0.58f, 0.0f);
}

// Scales the alpha the colour already has instead of replacing it: alpha 0.6 with factor 0.5 gives
// 0.3. The colour is passed by value, so the caller's stays as it was.
QColor withOpacity(QColor color, double factor)
{
    color.setAlphaF(float(color.alphaF() * factor));
    return color;
}

} // namespace

PreferencesOverlayView::PreferencesOverlayView(BorderWorkflowModel& model, PanelState& panel, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_settings(model.settings())
    , m_panel(panel)
{
    setObjectName(QStringLiteral("preferencesOverlay"));
    Theme::current().follow(m_settings);
    // The segment follows the stored limit each time the sheet is made.
    m_resolutionMode = m_settings.outputMaxLongEdge() > 0 ? 1 : 0;
    buildCard();
    retranslateWith(this, [this] { words(); });
    refresh();
    themeWith(this, [this](const Theme&) { applyColors(); });

    // Every control shows its setting, whoever changed it: the panel's own save controls, the
    // footer's reset, the folder chooser, a look edit that changes the example name.
    const auto follow
        = [this](auto changed) { connect(&m_settings, changed, this, &PreferencesOverlayView::refresh); };
    // The auto parameter accepts a signal whatever arguments it carries; refresh() takes none, and
    // Qt lets a slot ignore the extra ones. An action that changes several settings can run
    // refresh() several times, so the refreshers must give the same result when repeated.
    follow(&AppSettings::overwriteOriginalChanged);
    follow(&AppSettings::exportModeEnabledChanged);
    follow(&AppSettings::outputDestinationModeChanged);
    follow(&AppSettings::outputDestinationBookmarkChanged);
    follow(&AppSettings::outputDestinationPathChanged);
    follow(&AppSettings::appendBorderInfoToFilenameChanged);
    follow(&AppSettings::primaryWidthUnitChanged);
    follow(&AppSettings::primaryWidthPixelChanged);
    follow(&AppSettings::secondaryWidthUnitChanged);
    follow(&AppSettings::secondaryWidthPixelChanged);
    follow(&AppSettings::doubleBorderEnabledChanged);
    // A ring all black or all white names the file too.
    for (const auto changed : {&AppSettings::primaryRedChanged, &AppSettings::primaryGreenChanged,
             &AppSettings::primaryBlueChanged, &AppSettings::secondaryRedChanged,
             &AppSettings::secondaryGreenChanged, &AppSettings::secondaryBlueChanged})
        connect(&m_settings, changed, this, &PreferencesOverlayView::refreshNaming);
    follow(&AppSettings::outputFormatModeChanged);
    follow(&AppSettings::jpegQualityChanged);
    follow(&AppSettings::heicQualityChanged);
    follow(&AppSettings::pngCompressionChanged);
    follow(&AppSettings::tiffCompressionModeChanged);
    follow(&AppSettings::outputMaxLongEdgeChanged);
    follow(&AppSettings::sharpenAfterDownscaleChanged);
    follow(&AppSettings::launchAtLoginChanged);
    follow(&AppSettings::preferredLanguageCodeChanged);
}

PreferencesOverlayView::~PreferencesOverlayView()
{
    // Qt would cut this connection by itself only in the QObject destructor, after QWidget's has
    // deleted the child widgets. Here it is cut before both.
    disconnect(m_focusFollower);
}

QWidget* PreferencesOverlayView::card() const
{
    return m_card;
}

void PreferencesOverlayView::buildCard()
{
    m_card = new PrefsTile(PrefsTile::Kind::card, this);
    // The key-view loop finds the card by this name.
    m_card->setObjectName(QStringLiteral("prefs-card"));
    m_card->setFixedWidth(cardWidth);
    m_cardColumn = new QVBoxLayout(m_card);
    m_cardColumn->setContentsMargins(cardPadding, cardPadding, cardPadding, cardPadding);
    m_cardColumn->setSpacing(cardSpacing);

    m_cardColumn->addWidget(buildHeaderRow());
    auto* groups = new QVBoxLayout;
    groups->setSpacing(cardSpacing);
    // The configurator gets the name read back from the card, so the name must be set before this
    // line.
    groups->addWidget(new PrefsKeyLoopConfigurator(m_card->objectName(), m_card));
    groups->addWidget(generalRow());
    groups->addWidget(storageGroup());
    groups->addWidget(compressionGroup());
    groups->addWidget(bottomUtilityRow());
    m_cardColumn->addLayout(groups);
    m_cardColumn->addSpacing(2);
    m_cardColumn->addWidget(buildFooterRow());
    m_card->installEventFilter(this);
    m_focusFollower = connect(
        qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { scrollToShow(now); });
}

QWidget* PreferencesOverlayView::buildHeaderRow()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    QLabel* title = makeText(14, QFont::Bold, Tone::primary);
    title->setObjectName(QStringLiteral("prefsTitle"));
    m_headerClose = new PrefsGlyphButton(PrefsGlyphButton::Glyph::closeCircle, 16, true);
    m_headerClose->setObjectName(QStringLiteral("prefsHeaderClose"));
    tone(m_headerClose, Tone::secondary, 0.85);
    layout->addWidget(title);
    layout->addStretch(1);
    layout->addWidget(m_headerClose);
    connect(m_headerClose, &QAbstractButton::clicked, this, &PreferencesOverlayView::dismiss);
    retranslateWith(row, [this, title] {
        title->setText(L10n::t(L10nKey::prefsTitle));
        m_headerClose->setToolTip(L10n::t(L10nKey::close));
        m_headerClose->setAccessibleName(L10n::t(L10nKey::close));
    });
    return row;
}

QWidget* PreferencesOverlayView::buildFooterRow()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* reset = new QPushButton;
    reset->setObjectName(QStringLiteral("prefsResetDefaults"));
    auto* close = new QPushButton;
    close->setObjectName(QStringLiteral("prefsFooterClose"));
    for (QPushButton* button : {reset, close}) {
        button->setFont(panelFont(12, QFont::DemiBold));
        // With auto-default on, Enter pressed elsewhere in a dialog can press a button; with it
        // off, neither reset nor close is taken that way.
        button->setAutoDefault(false);
    }
    layout->addWidget(reset);
    layout->addStretch(1);
    layout->addWidget(close);
    // No confirmation: the controls show the restored values at once, and the sheet stays open.
    connect(reset, &QPushButton::clicked, this, [this] { m_settings.resetOutputPreferencesToDefaults(); });
    connect(close, &QPushButton::clicked, this, &PreferencesOverlayView::dismiss);
    retranslateWith(row, [reset, close] {
        reset->setText(L10n::t(L10nKey::prefsResetDefaults));
        reset->setToolTip(L10n::t(L10nKey::prefsResetDefaultsTooltip));
        reset->setAccessibleName(reset->text());
        close->setText(L10n::t(L10nKey::close));
        close->setAccessibleName(close->text());
    });
    return row;
}

PrefsTile* PreferencesOverlayView::sectionCard(L10nKey title, std::optional<int> minHeight, QWidget* content)
{
    auto* card = new PrefsTile(PrefsTile::Kind::section);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(sectionPadding, sectionPadding, sectionPadding, sectionPadding);
    column->setSpacing(sectionSpacing);
    QLabel* heading = makeText(12, QFont::Bold, Tone::primary, 0.92);
    column->addWidget(heading);
    column->addWidget(content);
    column->addStretch(1);
    if (minHeight)
        card->setMinimumHeight(*minHeight);
    retranslateWith(heading, [heading, title] { heading->setText(L10n::t(title)); });
    return card;
}

PrefsTile* PreferencesOverlayView::insetTile(QBoxLayout* content, int horizontalPadding, int verticalPadding)
{
    auto* tile = new PrefsTile(PrefsTile::Kind::inset);
    content->setContentsMargins(horizontalPadding, verticalPadding, horizontalPadding, verticalPadding);
    // setLayout() hands the layout and the widgets in it to the tile, so the caller must pass a
    // layout that belongs to no other widget yet.
    tile->setLayout(content);
    return tile;
}

QLabel* PreferencesOverlayView::makeText(
    double pixels, QFont::Weight weight, Tone tone, double opacity, bool wraps)
{
    auto* label = new QLabel;
    // Texts here are the sheet's own or paths and names; none is ever read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(panelFont(pixels, weight));
    label->setWordWrap(wraps);
    if (wraps)
        label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    this->tone(label, tone, opacity);
    return label;
}

// Only records the widget; its colour is set at the next applyColors(), so a widget added after
// that pass waits for another. The entry holds a QPointer, which turns null when the widget is
// deleted, and applyColors() then skips it.
void PreferencesOverlayView::tone(QWidget* widget, Tone tone, double opacity)
{
    m_tonedTexts << TonedText {widget, tone, opacity};
}

void PreferencesOverlayView::dismiss()
{
    Q_EMIT dismissRequested();
}

void PreferencesOverlayView::refresh()
{
    refreshGeneral();
    refreshStorage();
    refreshNaming();
    refreshCompression();
    refreshResolution();
}

void PreferencesOverlayView::words()
{
    setAccessibleName(L10n::t(L10nKey::prefsTitle));
    // Texts filled from settings are worded by the refreshers.
    refresh();
}

ColorScheme PreferencesOverlayView::colorScheme() const
{
    return Theme::current().scheme();
}

void PreferencesOverlayView::applyColors()
{
    const ColorScheme scheme = colorScheme();
    // Set before the loop, because the palettes changed there start from what each widget inherits
    // and so need the new scheme's colours in it.
    setPalette(PanelColors::palette(scheme));
    for (QCheckBox* box : {m_suffixToggle, m_sharpenToggle})
        if (box->style() != PanelCheckBox::style(scheme))
            box->setStyle(PanelCheckBox::style(scheme));
    for (const TonedText& text : std::as_const(m_tonedTexts)) {
        if (!text.widget)
            continue;
        QColor color;
        switch (text.tone) {
        case Tone::primary:
            color = PanelColors::primaryText(scheme);
            break;
        case Tone::secondary:
            color = PanelColors::secondaryText(scheme);
            break;
        case Tone::red:
            color = systemRed();
            break;
        case Tone::orange:
            color = systemOrange();
            break;
        }
        // The text's own opacity is applied first and the disabled factor on top of it: a tone at
        // 0.85 keeps 0.85 times 0.5, or 0.425, of its alpha when the widget is disabled.
        color = withOpacity(color, text.opacity);
        // A control that is out of reach reads dimmer than one that takes input, whatever its tone.
        const QColor unavailable = withOpacity(color, disabledTextOpacity);
        QPalette palette = text.widget->palette();
        // Labels draw with WindowText and push buttons with ButtonText, so setting both lets one
        // list serve both kinds. Active and Inactive get the same colour, so the text does not
        // change when the window loses focus.
        for (const auto role : {QPalette::WindowText, QPalette::ButtonText}) {
            palette.setColor(QPalette::Active, role, color);
            palette.setColor(QPalette::Inactive, role, color);
            palette.setColor(QPalette::Disabled, role, unavailable);
        }
        text.widget->setPalette(palette);
        if (auto* glyph = qobject_cast<PrefsGlyphButton*>(text.widget))
            glyph->setColor(color);
    }
    // Colours that the refreshers set, such as the picker's tint from saveModeTint(), are set
    // again after the change of appearance.
    refresh();
    update();
}

int PreferencesOverlayView::cardHeight() const
{
    // Wrapped labels make the height depend on the width. heightForWidth() gives -1 when the
    // layout has no such dependence, and the size hint is used then.
    const int forWidth = m_card->heightForWidth(cardWidth);
    return forWidth > 0 ? forWidth : m_card->sizeHint().height();
}

void PreferencesOverlayView::placeCard()
{
    const int height = cardHeight();
    const int x = (width() - cardWidth) / 2;
    // Centred. A card taller than the panel keeps its full height and starts at the top; the wheel
    // and the focus move it, so its last control can always be reached.
    const int overflow = std::max(0, height - this->height());
    // Callers change the offset freely and rely on this clamp. With a card of 900 in a panel of
    // 700 the overflow is 200, an offset of 250 becomes 200 and y is -200, so the card's end meets
    // the panel's. A card of 500 has no overflow: the offset drops to 0 and y is 100.
    m_scrollOffset = std::clamp(m_scrollOffset, 0, overflow);
    const int y = overflow > 0 ? -m_scrollOffset : (this->height() - height) / 2;
    m_card->setGeometry(x, y, cardWidth, height);
    update();
    if (height != m_placedHeight) {
        // Stored before the signal, so if a listener's resize leads back here with the same
        // height, nothing is emitted again.
        m_placedHeight = height;
        Q_EMIT cardHeightChanged(height);
    }
}

void PreferencesOverlayView::scrollToShow(QWidget* control)
{
    if (!control || !m_card->isAncestorOf(control) || m_card->height() <= height())
        return;
    const QRect shown(control->mapTo(this, QPoint(0, 0)), control->size());
    constexpr int margin = 8;
    // The position already includes the present offset, so the offset is adjusted and not
    // replaced. A top at -30 lowers it by 38, which puts the top at 8; in a sheet 700 high, a
    // bottom at 720 raises it by 28. placeCard() limits the result.
    if (shown.top() < margin)
        m_scrollOffset -= margin - shown.top();
    else if (shown.bottom() > height() - margin)
        m_scrollOffset += shown.bottom() - (height() - margin);
    placeCard();
}

void PreferencesOverlayView::wheelEvent(QWheelEvent* event)
{
    // What no control took: the card moves when it is taller than the panel.
    const int step = event->pixelDelta().y() != 0 ? event->pixelDelta().y() : event->angleDelta().y() / 3;
    // A pixel delta, as trackpads send, is used as it is; a wheel notch of 120 angle units gives a
    // step of 40. A positive step lowers the offset, so the card moves down.
    m_scrollOffset -= step;
    placeCard();
    event->accept();
}

void PreferencesOverlayView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeCard();
}

// An event filter runs before the watched object handles the event, so the placement is queued:
// placeCard() measures the card after it has dealt with the request. The event itself still goes
// on to the card.
bool PreferencesOverlayView::eventFilter(QObject* watched, QEvent* event)
{
    // A group that grows or shrinks (export notes, the suffix section) changes the card's height.
    if (watched == m_card && event->type() == QEvent::LayoutRequest)
        QMetaObject::invokeMethod(this, &PreferencesOverlayView::placeCard, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

void PreferencesOverlayView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), PanelColors::sheetBackdrop.in(colorScheme()));
    // The card's shadow: a few widening rounded outlines, fading outwards, dropped downwards.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF card = QRectF(m_card->geometry()).translated(0, shadowDrop);
    // The shapes are filled and overlap, so the darkness builds up towards the card, which as a
    // child widget is painted over the middle. The share runs from 0 at ring 12 to 5/6 at ring 2,
    // where the alpha is 0.14 times 0.694 divided by 3, about 0.032.
    for (int ring = shadowRadius; ring >= 1; ring -= 2) {
        const double share = 1.0 - double(ring) / shadowRadius;
        painter.setBrush(QColor::fromRgbF(0, 0, 0, float(0.14 * share * share / 3)));
        const double radius = PrefsTile::cornerRadius(PrefsTile::Kind::card) + ring;
        painter.drawRoundedRect(card.adjusted(-ring, -ring, ring, ring), radius, radius);
    }
}

void PreferencesOverlayView::mousePressEvent(QMouseEvent* event)
{
    // The card takes its own clicks; what reaches the sheet itself fell on the dimmed backdrop.
    if (event->button() == Qt::LeftButton && !m_card->geometry().contains(event->position().toPoint()))
        dismiss();
    // Accepted whatever the button, so that a click does not go on to the parent widget.
    event->accept();
}

double PreferencesOverlayView::roundedQuality(double value)
{
    // Half a step rounds up, away from zero; the setter clamps once more.
    const double stepped = std::round(value / qualityStep) * qualityStep;
    // 0.847 is 84.7 steps, rounded to 85, which gives 0.85; 0.02 is raised to 0.05.
    return std::clamp(stepped, 0.05, 1.0);
}

int PreferencesOverlayView::roundedWhole(double value)
{
    // NaN would pass through the clamp below, and turning it into an int is undefined. It gives 0,
    // and so do both infinities.
    if (!std::isfinite(value))
        return 0;
    return int(std::clamp(
        std::round(value), double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

// 1530 is 30.6 steps, rounded to 31, and gives 1550. The result is not held to the slider's ends:
// 20 gives 0.
int PreferencesOverlayView::snappedMaxEdge(double value)
{
    return roundedWhole(std::round(value / maxEdgeSliderStep) * maxEdgeSliderStep);
}
