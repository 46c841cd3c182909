/*
 * Builds the footer row, keeps its controls in step with the settings and swaps the image count
 * for a status message for a limited time. User input is written to the settings or the model, and
 * their change signals lead back to showSettings(), words() and showStatus(), which refresh what
 * is shown. The count and the status line share one place in the row, with showStatus() and
 * showCount() switching between them. The hold on a message runs only while the footer is on
 * screen, so the show and hide events take part in it too.
 */
#include "FooterBar.h"

#include "AppSettings.h"
#include "BarLabel.h"
#include "BarSwitch.h"
#include "BorderWorkflowModel.h"
#include "L10n.h"
#include "PanelColors.h"
#include "PanelFonts.h"
#include "PanelState.h"
#include "Retranslate.h"
#include "SmartLooks.h"
#include "Theme.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>

#include <cmath>

namespace {

QColor withOpacity(QColor color, double factor)
{
    color.setAlphaF(float(color.alphaF() * factor));
    return color;
}

QColor hairline(ColorScheme scheme)
{
    return PanelColors::hairline.in(scheme);
}

constexpr double glyphSpacing = 4;

} // namespace

// An unselected button gets a transparent fill and stroke, so just its dimmed glyph shows. A
// selected one gets a nearly opaque glyph, with a faint white capsule on dark and a nearly solid
// light one otherwise.
AppearanceButtonLook appearanceButtonLook(bool selected, ColorScheme scheme)
{
    const bool dark = scheme == ColorScheme::dark;
    if (!selected)
        return {withOpacity(PanelColors::primaryText(scheme), 0.58), Qt::transparent, Qt::transparent};
    return {
        dark ? QColor::fromRgbF(1, 1, 1, 0.96f) : QColor::fromRgbF(0, 0, 0, 0.92f),
        dark ? QColor::fromRgbF(1, 1, 1, 0.10f) : QColor::fromRgbF(0.995f, 0.997f, 1.0f, 0.99f),
        dark ? QColor::fromRgbF(1, 1, 1, 0.16f) : QColor::fromRgbF(0, 0, 0, 0.14f),
    };
}

BarButton::BarButton(BarGlyph glyph, double glyphPixels, QMargins padding, QWidget* parent)
    : QAbstractButton(parent)
    , m_glyph(glyph)
    , m_glyphPixels(glyphPixels)
    , m_padding(padding)
{
    setCursor(Qt::PointingHandCursor);
    // Reached with Tab alone: a mouse click does not move the focus here, so no focus ring appears
    // after a click.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void BarButton::setColor(const QColor& color)
{
    m_color = color;
    update();
}

// Adds glyph, gap and text side by side, takes the taller of glyph and text, rounds up and then
// adds the padding. The die has no text: a 12 pixel glyph with padding 3, 2, 3, 2 asks for 18 by
// 16. Rounding up keeps a fractional text width from being cut short.
QSize BarButton::sizeHint() const
{
    const QFontMetricsF metrics(font());
    double width = m_glyphPixels;
    double height = m_glyphPixels;
    if (!text().isEmpty()) {
        width += glyphSpacing + metrics.horizontalAdvance(text());
        height = std::max(height, metrics.height());
    }
    return {int(std::ceil(width)) + m_padding.left() + m_padding.right(),
        int(std::ceil(height)) + m_padding.top() + m_padding.bottom()};
}

// Starts where sizeHint() assumed the text would: with left padding 2, a 10.5 pixel glyph and the
// gap of 4, the text begins at x = 16.5. paintEvent() draws into this same area, so the three have
// to change together.
QRectF BarButton::drawnTextArea() const
{
    return QRectF(rect())
        .marginsRemoved(m_padding.toMarginsF())
        .adjusted(m_glyphPixels + glyphSpacing, 0, 0, 0);
}

void BarButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF content = QRectF(rect()).marginsRemoved(m_padding.toMarginsF());
    // The pressed state is shown by fading glyph and text alike, on top of whatever alpha the
    // colour was given.
    const QColor color = isDown() ? withOpacity(m_color, 0.6) : m_color;
    paintBarGlyph(painter, m_glyph,
        QRectF(content.left(), content.center().y() - m_glyphPixels / 2, m_glyphPixels, m_glyphPixels),
        color);
    if (!text().isEmpty()) {
        painter.setFont(font());
        painter.setPen(color);
        const QRectF textArea = drawnTextArea();
        // Elided to the area's width, so a button squeezed below its size hint ends in an ellipsis
        // and does not draw over its neighbour.
        painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetricsF(font()).elidedText(text(), Qt::ElideRight, textArea.width()));
    }
    if (hasFocus()) {
        painter.setPen(QPen(PanelColors::accent(), 1.5));
        painter.setBrush(Qt::NoBrush);
        // The inset is half the pen's width, which keeps the whole stroke inside the widget where
        // it would otherwise be clipped.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 6, 6);
    }
}

AppearanceButton::AppearanceButton(InterfaceAppearanceMode mode, BarGlyph glyph, QWidget* parent)
    : QAbstractButton(parent)
    , m_mode(mode)
    , m_glyph(glyph)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    themeWith(this, [this](const Theme& theme) {
        m_colorScheme = theme.scheme();
        update();
    });
}

// Limits presses to the rounded outline. At the hinted 28 by 22 the radius is 11, so the corner
// points of the rectangle, which show no button, do not react.
bool AppearanceButton::hitButton(const QPoint& position) const
{
    QPainterPath capsule;
    capsule.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    return capsule.contains(position);
}

void AppearanceButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppearanceButtonLook look = appearanceButtonLook(isChecked(), m_colorScheme);
    // Half a pixel in on each side centres the 1 pixel outline within the widget: 28 by 22 becomes
    // a capsule of 27 by 21 with radius 10.5.
    const QRectF capsule = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setBrush(look.fill);
    painter.setPen(QPen(look.stroke, 1));
    painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    constexpr double glyphPixels = 11;
    paintBarGlyph(painter, m_glyph,
        QRectF(QPointF(0, 0), QSizeF(glyphPixels, glyphPixels))
            .translated(capsule.center() - QPointF(glyphPixels / 2, glyphPixels / 2)),
        look.symbol);
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(PanelColors::accent(), 1.5));
        painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    }
}

FooterBar::FooterBar(BorderWorkflowModel& model, PanelState& panel, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_panel(panel)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    Theme::current().follow(model.settings());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(7);

    m_statistics = new BarLabel(this);
    m_statistics->setFont(panelFont(TypeRole::label, QFont::Medium));
    m_statistics->setGlyph(BarGlyph::photoStack, 10);
    m_statistics->setLeadingPadding(8);
    // The count gives up its width first, so the controls after it keep their size.
    m_statistics->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Count and status line both have stretch 1, but one of them is hidden at a time and a hidden
    // widget takes no room in the layout, so the one showing gets all the spare width.
    row->addWidget(m_statistics, 1, Qt::AlignVCenter);

    // In the count's place and giving up its width the same way; one line, ending in an ellipsis
    // when it is too long, the whole message in its tooltip.
    m_statusLine = new BarLabel(this);
    m_statusLine->setFont(panelFont(TypeRole::label, QFont::Medium));
    m_statusLine->setLeadingPadding(8);
    m_statusLine->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Hidden explicitly, since showEvent() reads this flag to tell whether a message is waiting.
    m_statusLine->hide();
    row->addWidget(m_statusLine, 1, Qt::AlignVCenter);

    m_shortcutSheet = new BarButton(BarGlyph::commandSquare, 10.5, QMargins(2, 3, 2, 3), this);
    m_shortcutSheet->setFont(panelFont(TypeRole::label, QFont::DemiBold));
    connect(m_shortcutSheet, &BarButton::clicked, this, &FooterBar::shortcutSheetRequested);
    row->addWidget(m_shortcutSheet, 0, Qt::AlignVCenter);

    m_appearanceControl = new QWidget(this);
    auto* appearance = new QHBoxLayout(m_appearanceControl);
    appearance->setContentsMargins(0, 0, 0, 0);
    appearance->setSpacing(4);
    const std::array<std::pair<InterfaceAppearanceMode, BarGlyph>, 3> modes {{
        {InterfaceAppearanceMode::system, BarGlyph::halfFilledCircle},
        {InterfaceAppearanceMode::light, BarGlyph::sun},
        {InterfaceAppearanceMode::dark, BarGlyph::moon},
    }};
    for (const auto& [mode, glyph] : modes) {
        auto* button = new AppearanceButton(mode, glyph, m_appearanceControl);
        // The slot is the mode's numeric value, which appearanceButton() uses for its lookup.
        // words() fills the same array by position and so relies on system, light and dark being
        // 0, 1 and 2.
        m_appearance[std::size_t(mode)] = button;
        appearance->addWidget(button);
        // Toggled, not clicked: a screen reader's toggle action changes the button without a click.
        connect(button, &AppearanceButton::toggled, this, [this, mode = mode](bool on) {
            // The buttons are in no exclusive group. Choosing one writes the setting, and
            // showSettings() then unchecks the others.
            if (on)
                m_model.settings().setInterfaceAppearanceMode(mode);
            // Unchecking the chosen button changes no setting: it shows as chosen again.
            showSettings();
        });
    }
    row->addWidget(m_appearanceControl, 0, Qt::AlignVCenter);

    m_randomGroup = new QWidget(this);
    auto* random = new QHBoxLayout(m_randomGroup);
    random->setContentsMargins(8, 0, 0, 0);
    random->setSpacing(5);
    m_randomCaption = new BarLabel(m_randomGroup);
    m_randomCaption->setFont(panelFont(TypeRole::label, QFont::Medium));
    m_randomSwitch = new BarSwitch(m_randomGroup);
    m_die = new BarButton(BarGlyph::dieFive, 12, QMargins(3, 2, 3, 2), m_randomGroup);
    random->addWidget(m_randomCaption, 0, Qt::AlignVCenter);
    random->addWidget(m_randomSwitch, 0, Qt::AlignVCenter);
    random->addWidget(m_die, 0, Qt::AlignVCenter);
    row->addWidget(m_randomGroup, 0, Qt::AlignVCenter);

    // Random looks go through the model: switching them on rolls and shows a look at once.
    connect(m_randomSwitch, &BarSwitch::toggled, this,
        [this](bool on) { m_model.smartLooks().setRandomizeBordersEnabledFromUI(on); });
    connect(m_die, &BarButton::clicked, this, &FooterBar::rollRandomLook);

    AppSettings& settings = m_model.settings();
    connect(&settings, &AppSettings::totalProcessedCountChanged, this, &FooterBar::words);
    connect(&settings, &AppSettings::randomizeBordersEnabledChanged, this, &FooterBar::showSettings);
    connect(&settings, &AppSettings::interfaceAppearanceModeChanged, this, &FooterBar::showSettings);
    connect(&m_model, &BorderWorkflowModel::statusTextChanged, this, &FooterBar::showStatus);

    // Runs after all buttons and the switch exist, because it dereferences each of them.
    showSettings();
    themeWith(this, [this](const Theme& theme) { applyColors(theme); });
    retranslateWith(this, [this] { words(); });
    // A panel made after the message was written (the detached window) still shows it.
    showStatus(m_model.statusText());
}

// The model decides whether there is something to say: while its status is ready the count returns
// at once, whatever the text. Otherwise the message takes the count's place, and the hold is
// scheduled if the footer is visible or left to showEvent() if not.
void FooterBar::showStatus(const QString& text)
{
    if (m_model.statusIsReady()) {
        showCount();
        return;
    }
    // Line breaks of a message with a system's reason in it would not fit the one line.
    m_statusLine->setText(text.simplified());
    m_statusLine->setToolTip(text);
    m_statusLine->setAccessibleName(text);
    m_statistics->hide();
    m_statusLine->show();
    // The hold starts once the message is on screen: one written while the panel was closed is
    // still there when it opens.
    if (isVisible())
        m_statusHold.schedule(statusHoldSeconds, [this] { showCount(); });
    else
        m_statusHold.cancel();
    // Every message is news, also one that repeats the last: a screen reader reads it out.
    QAccessibleEvent changed(m_statusLine, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

// Serves both as the end of the hold and as the direct way back when the status turns ready.
// Cancelling first keeps a hold that is still pending from firing later and cutting short the next
// message.
void FooterBar::showCount()
{
    m_statusHold.cancel();
    m_statusLine->hide();
    m_statistics->show();
}

void FooterBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // isHidden() looks at the label's own flag, not at whether it is on screen, so it tells a
    // waiting message from none even as the panel is just opening. A hold already pending is left
    // to run and not started over.
    if (!m_statusLine->isHidden() && !m_statusHold.isPending())
        m_statusHold.schedule(statusHoldSeconds, [this] { showCount(); });
}

void FooterBar::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Not read yet if the panel closed under it: the next showing gives it its full time again.
    m_statusHold.cancel();
}

void FooterBar::rollRandomLook()
{
    // A new look whether or not random looks are on: the die is a request for one.
    m_model.editLook(LookEdit::full, [this](AppSettings& settings) {
        // The order matters: the seed is rolled before the borders are applied, and the change is
        // announced last, when the settings already hold the new look.
        settings.rollRandomizeBordersSeed();
        m_model.smartLooks().applyRandomBordersToSettingsForCurrentContext(true);
        m_model.notifySettingsChanged();
    });
}

// Runs for a change of language and also whenever the processed count changes, so it has to be
// repeatable: it only sets texts and creates or connects nothing.
void FooterBar::words()
{
    m_statistics->setText(
        L10n::tf(L10nKey::totalProcessedImagesFmt, m_model.settings().totalProcessedCount()));
    m_statistics->setAccessibleName(m_statistics->text());
    m_statistics->setToolTip(m_statistics->text());

    m_shortcutSheet->setText(L10n::t(L10nKey::statusMenuShortcutsTitle));
    m_shortcutSheet->setAccessibleName(m_shortcutSheet->text());
    m_shortcutSheet->setToolTip(m_shortcutSheet->text());
    // The button has a fixed size policy and a size hint built from its text, so the row must
    // measure it again when the words get longer or shorter.
    m_shortcutSheet->updateGeometry();

    m_appearanceControl->setAccessibleName(L10n::t(L10nKey::prefsAppearanceTitle));
    m_appearanceControl->setToolTip(L10n::t(L10nKey::prefsAppearanceTooltip));
    const std::array<std::pair<L10nKey, L10nKey>, 3> appearanceTexts {{
        {L10nKey::languageSystem, L10nKey::appearanceSystemTooltip},
        {L10nKey::appearanceLight, L10nKey::appearanceLightTooltip},
        {L10nKey::appearanceDark, L10nKey::appearanceDarkTooltip},
    }};
    // Entry i describes the button of the mode with value i; reordering either side alone would
    // put the wrong name and tooltip on a button.
    for (std::size_t i = 0; i < m_appearance.size(); ++i) {
        m_appearance[i]->setAccessibleName(L10n::t(appearanceTexts[i].first));
        m_appearance[i]->setToolTip(L10n::t(appearanceTexts[i].second));
    }

    const QString randomHelp = L10n::t(L10nKey::randomFramesHelp);
    m_randomGroup->setToolTip(randomHelp);
    m_randomCaption->setText(L10n::t(L10nKey::randomFramesShort));
    m_randomCaption->setToolTip(randomHelp);
    m_randomSwitch->setAccessibleName(L10n::t(L10nKey::randomFramesToggle));
    m_randomSwitch->setToolTip(randomHelp);
    m_die->setAccessibleName(L10n::t(L10nKey::randomFramesRerollHelp));
    m_die->setToolTip(L10n::t(L10nKey::randomFramesRerollHelp));
}

void FooterBar::showSettings()
{
    const AppSettings& settings = m_model.settings();
    for (AppearanceButton* button : m_appearance) {
        // setChecked() emits toggled on a change, and the constructor's handler for it calls this
        // method again. Blocking the signal lets the buttons follow the setting without writing it
        // back or recursing.
        const QSignalBlocker blocker(button);
        button->setChecked(button->mode() == settings.interfaceAppearanceMode());
        button->update();
    }
    m_randomSwitch->showValue(settings.randomizeBordersEnabled());
}

// Each part is the theme's primary text at its own strength: a status message at 0.86 stands out
// more than the count it replaces at 0.72. The scheme is kept because paintEvent() picks the
// background and the hairline by it.
void FooterBar::applyColors(const Theme& theme)
{
    m_colorScheme = theme.scheme();
    const QColor primary = theme.primaryText();
    m_statistics->setColor(withOpacity(primary, 0.72));
    m_statusLine->setColor(withOpacity(primary, 0.86));
    m_randomCaption->setColor(withOpacity(primary, 0.72));
    m_shortcutSheet->setColor(withOpacity(primary, 0.78));
    m_die->setColor(withOpacity(primary, 0.72));
    update();
}

void FooterBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), PanelColors::barBackground(m_colorScheme));
    // Painted after the background, which would otherwise cover this one pixel line along the top
    // edge.
    painter.fillRect(QRect(0, 0, width(), 1), hairline(m_colorScheme));
}
