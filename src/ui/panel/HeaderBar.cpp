/*
 * Builds the header row, ties its three switches to the settings and runs the About popover. A
 * toggled switch writes its setting, and the setting's change signal brings showSettings() and,
 * for the detached mode, arrange() back to update the row. The popover follows the panel's
 * showAbout flag: requestAbout() merely sets it, presentAboutIfAsked() opens or closes the window
 * to match, and eventFilter() clears the flag when the window hides. The popover and its sheet
 * exist together, and both pointers are null while it is closed.
 */
#include "HeaderBar.h"

#include "AboutSheetView.h"
#include "AppSettings.h"
#include "BarLabel.h"
#include "BarSwitch.h"
#include "BorderWorkflowModel.h"
#include "HiddenAccessible.h"
#include "L10n.h"
#include "PanelColors.h"
#include "PanelFonts.h"
#include "PanelKeyWindow.h"
#include "PanelState.h"
#include "Retranslate.h"
#include "Theme.h"
#include "WindowDragHandleView.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>
#include <QVBoxLayout>

namespace {

constexpr int iconSide = 28;
constexpr double titlePixels = 18;
// The limit handed to the title label for shrinking: 18 pixels times 0.82 is 14.76.
constexpr double titleMinimumScale = 0.82;

// The application's icon, painted from its drawing at every scale; a picture, so a screen reader
// skips it.
class AppIconView : public QWidget
{
public:
    explicit AppIconView(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(iconSide, iconSide);
        // Mouse events skip the picture and go to the widget behind it, as if the icon were not
        // there.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        HiddenAccessible::hideWidget(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QIcon icon = QApplication::windowIcon();
        if (!icon.isNull()) {
            icon.paint(&painter, rect());
            return;
        }
        // Reached when the application has no window icon set. The drawing is loaded from the
        // resources on each such paint, so nothing has to be kept or refreshed.
        QSvgRenderer drawing(QStringLiteral(":/icons/hicolor/scalable/apps/org.tessaline.Tessaline.svg"));
        drawing.render(&painter, QRectF(rect()));
    }
};

} // namespace

// Depends on its arguments alone, so each mode can be worked out without a window. Detached, with
// the editor closed and a frame from the window manager, it gives top padding 12, no indent, and
// stay on top shown in place of auto close. With the editor open all three show flags are false,
// whatever the mode.
HeaderArrangement headerArrangement(
    bool detachedWindowMode, bool isPreviewImageEditVisible, bool windowManagerDrawsFrame)
{
    HeaderArrangement arrangement;
    arrangement.topPadding = detachedWindowMode ? 12 : 8;
    // Needs both conditions: an attached panel gets no indent even when the window manager draws
    // no frame.
    arrangement.brandIndent = detachedWindowMode && !windowManagerDrawsFrame ? 46 : 0;
    arrangement.showsSwitches = !isPreviewImageEditVisible;
    arrangement.showsAutoClose = arrangement.showsSwitches && !detachedWindowMode;
    arrangement.showsStayOnTop = arrangement.showsSwitches && detachedWindowMode;
    return arrangement;
}

HeaderBar::HeaderBar(BorderWorkflowModel& model, PanelState& panel, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_panel(panel)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    Theme::current().follow(model.settings());
    // Stays outside the row's layout; resizeEvent() stretches it over the whole header, behind the
    // other children.
    m_dragHandle = new WindowDragHandleView(this);

    auto* row = new QHBoxLayout(this);
    row->setSpacing(8);

    m_brand = new QWidget(this);
    auto* brand = new QHBoxLayout(m_brand);
    brand->setContentsMargins(0, 0, 0, 0);
    brand->setSpacing(10);
    m_icon = new AppIconView(m_brand);
    m_title = new BarLabel(m_brand);
    m_title->setFont(panelFont(titlePixels, QFont::Bold));
    m_title->setMinimumScale(titleMinimumScale);
    brand->addWidget(m_icon, 0, Qt::AlignVCenter);
    brand->addWidget(m_title, 1, Qt::AlignVCenter);
    row->addWidget(m_brand, 0, Qt::AlignVCenter);
    row->addStretch(1);

    m_switchGroup = new QWidget(this);
    auto* switches = new QHBoxLayout(m_switchGroup);
    switches->setContentsMargins(0, 0, 0, 0);
    switches->setSpacing(10);
    // The rows are made in the order of the Which values, and that order is also their order on
    // screen. Anything that indexes m_switches, here or in words(), depends on it.
    for (SwitchGroup& group : m_switches) {
        group.row = new QWidget(m_switchGroup);
        auto* line = new QHBoxLayout(group.row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        group.caption = new BarLabel(group.row);
        group.caption->setFont(panelFont(TypeRole::caption));
        group.toggle = new BarSwitch(group.row);
        line->addWidget(group.caption, 1, Qt::AlignVCenter);
        line->addWidget(group.toggle, 0, Qt::AlignVCenter);
        switches->addWidget(group.row, 0, Qt::AlignVCenter);
    }
    // An invisible one pixel widget that marks where the popover belongs. Being a child of the
    // switch group, it disappears with the switches when the image editor opens.
    m_aboutAnchor = new QWidget(m_switchGroup);
    m_aboutAnchor->setFixedSize(1, 1);
    switches->addWidget(m_aboutAnchor, 0, Qt::AlignVCenter);
    row->addWidget(m_switchGroup, 0, Qt::AlignVCenter);

    AppSettings& settings = m_model.settings();
    // Toggled, not clicked: a screen reader's toggle action changes a switch without a click.
    connect(autoCloseSwitch(), &BarSwitch::toggled, this,
        [this](bool on) { m_model.settings().setAutoCloseEnabled(on); });
    connect(stayOnTopSwitch(), &BarSwitch::toggled, this,
        [this](bool on) { m_model.settings().setDetachedWindowStayOnTop(on); });
    connect(detachSwitch(), &BarSwitch::toggled, this,
        [this](bool on) { m_model.settings().setDetachedWindowMode(on); });

    connect(&settings, &AppSettings::autoCloseEnabledChanged, this, &HeaderBar::showSettings);
    connect(&settings, &AppSettings::detachedWindowStayOnTopChanged, this, &HeaderBar::showSettings);
    // This setting also decides the padding, which of the two other switches is shown and whether
    // the header can be dragged, so the row is arranged anew as well.
    connect(&settings, &AppSettings::detachedWindowModeChanged, this, [this] {
        showSettings();
        arrange();
    });
    connect(&settings, &AppSettings::totalProcessedCountChanged, this, [this](qint64 count) {
        if (m_aboutSheet)
            m_aboutSheet->setTotalProcessedCount(count);
    });
    connect(&m_panel, &PanelState::flagChanged, this, [this](PanelState::Flag which) {
        if (which == PanelState::Flag::isPreviewImageEditVisible)
            arrange();
        // Comes after arrange(), because presentAboutIfAsked() checks whether the switch group is
        // shown and must see the new arrangement. Opening the editor therefore closes an open
        // popover.
        if (which == PanelState::Flag::showAbout || which == PanelState::Flag::isPreviewImageEditVisible)
            presentAboutIfAsked();
    });

    showSettings();
    themeWith(this, [this](const Theme& theme) { applyColors(theme); });
    arrange();
    retranslateWith(this, [this] { words(); });
    presentAboutIfAsked();
}

void HeaderBar::words()
{
    m_title->setText(L10n::t(L10nKey::appName));
    m_title->setAccessibleName(m_title->text());
    struct Texts
    {
        L10nKey caption, name, tooltip;
    };
    // Listed in the order of Which: auto close, stay on top, detach. The loop below pairs texts
    // and switches by index alone.
    const std::array<Texts, 3> texts {{
        {L10nKey::autoCloseShort, L10nKey::autoCloseToggle, L10nKey::autoCloseToggle},
        {L10nKey::detachedWindowStayOnTopShort, L10nKey::detachedWindowStayOnTopToggle,
            L10nKey::detachedWindowStayOnTopHelp},
        {L10nKey::detachWindowShort, L10nKey::detachWindowToggle, L10nKey::detachWindowHelp},
    }};
    for (std::size_t i = 0; i < m_switches.size(); ++i) {
        const SwitchGroup& group = m_switches[i];
        group.caption->setText(L10n::t(texts[i].caption));
        group.toggle->setAccessibleName(L10n::t(texts[i].name));
        const QString tooltip = L10n::t(texts[i].tooltip);
        group.row->setToolTip(tooltip);
        group.caption->setToolTip(tooltip);
        group.toggle->setToolTip(tooltip);
        group.toggle->setAccessibleDescription(tooltip);
    }
    // A sheet worded in the old language is made again, so every part of it follows the new one.
    if (m_aboutSheet)
        buildAboutSheet();
}

// Applies the arrangement for the current mode and can be repeated at will. The detach switch has
// no rule of its own: it shows whenever the group does, so the way back from the detached mode
// remains.
void HeaderBar::arrange()
{
    const HeaderArrangement arrangement = headerArrangement(
        m_model.settings().detachedWindowMode(), m_panel.flag(PanelState::Flag::isPreviewImageEditVisible));
    layout()->setContentsMargins(12, arrangement.topPadding, 12, 6);
    m_brand->layout()->setContentsMargins(arrangement.brandIndent, 0, 0, 0);
    m_switchGroup->setVisible(arrangement.showsSwitches);
    m_switches[autoClose].row->setVisible(arrangement.showsAutoClose);
    m_switches[stayOnTop].row->setVisible(arrangement.showsStayOnTop);
    // Dragging the header is enabled in the detached mode only.
    m_dragHandle->setDragEnabled(m_model.settings().detachedWindowMode());
}

void HeaderBar::showSettings()
{
    const AppSettings& settings = m_model.settings();
    autoCloseSwitch()->showValue(settings.autoCloseEnabled());
    stayOnTopSwitch()->showValue(settings.detachedWindowStayOnTop());
    detachSwitch()->showValue(settings.detachedWindowMode());
}

void HeaderBar::applyColors(const Theme& theme)
{
    m_colorScheme = theme.scheme();
    m_title->setColor(theme.primaryText());
    for (const SwitchGroup& group : m_switches)
        group.caption->setColor(theme.secondaryText());
    // The About popover is a window of its own: it does not inherit the panel window's colours.
    if (m_aboutPopover)
        m_aboutPopover->setPalette(theme.palette());
    update();
}

// Brings the popover in line with the flag, and is called again whenever the flag changes. The
// anchor's visibility is tested relative to the header, so a panel that is not on screen yet does
// not count as a hidden anchor.
void HeaderBar::presentAboutIfAsked()
{
    const bool asked = m_panel.flag(PanelState::Flag::showAbout);
    if (!asked) {
        closeAbout();
        return;
    }
    // Without its anchor the popover cannot show; a request kept for later would surprise the user
    // when the editor closes.
    if (!m_switchGroup->isVisibleTo(this)) {
        closeAbout();
        // Cleared explicitly, since closeAbout() does nothing when no popover is open and the flag
        // would then stay set.
        m_panel.setFlag(PanelState::Flag::showAbout, false);
        return;
    }
    // Already open: a repeated request neither moves the popover nor builds a second one.
    if (m_aboutPopover)
        return;
    m_aboutPopover = new QWidget(this, Qt::Popup | Qt::FramelessWindowHint);
    PanelKeyWindow::markAsPanelPart(m_aboutPopover);
    // The window deletes itself once closed, so m_aboutPopover must be dropped by then; the event
    // filter installed below does that on the hide event.
    m_aboutPopover->setAttribute(Qt::WA_DeleteOnClose);
    m_aboutPopover->setAutoFillBackground(true);
    m_aboutPopover->setPalette(PanelColors::palette(m_colorScheme));
    m_aboutPopover->installEventFilter(this);
    auto* layout = new QVBoxLayout(m_aboutPopover);
    layout->setContentsMargins(0, 0, 0, 0);
    buildAboutSheet();
    // The position is computed from the popover's width, so it must have its final size first.
    m_aboutPopover->adjustSize();
    // Below the anchor, centred on it, kept on the anchor's screen.
    const QPoint anchor = m_aboutAnchor->mapToGlobal(QPoint(0, 0));
    QPoint origin(anchor.x() - m_aboutPopover->width() / 2, anchor.y() + height() - m_aboutAnchor->y());
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires, when the popover is wider than the screen. On an area from 0 to 1919 a popover
        // 400 wide may start between 0 and 1519; with its anchor at 1900 it would start at 1700
        // and is moved to 1519.
        origin.setX(std::clamp(
            origin.x(), area.left(), std::max(area.left(), area.right() - m_aboutPopover->width())));
    }
    m_aboutPopover->move(origin);
    m_aboutPopover->show();
}

// Needs an open popover that has its layout. presentAboutIfAsked() creates both beforehand, and
// words() calls this only while a sheet exists. The old sheet is deleted first, which does nothing
// on the first build, so the popover never holds two.
void HeaderBar::buildAboutSheet()
{
    delete m_aboutSheet;
    m_aboutSheet = new AboutSheetView(m_model.settings().totalProcessedCount(), m_aboutPopover);
    m_aboutPopover->layout()->addWidget(m_aboutSheet);
    connect(m_aboutSheet, &AboutSheetView::dismissRequested, this,
        [this] { m_panel.setFlag(PanelState::Flag::showAbout, false); });
}

void HeaderBar::requestAbout()
{
    m_panel.setFlag(PanelState::Flag::showAbout, true);
}

// Leaves the pointers alone: closing hides the window, and eventFilter() resets them from there.
void HeaderBar::closeAbout()
{
    if (m_aboutPopover)
        m_aboutPopover->close();
}

bool HeaderBar::eventFilter(QObject* watched, QEvent* event)
{
    // However the popover goes (a click elsewhere, Escape, the sheet's close button), the request
    // ends with it.
    if (watched == m_aboutPopover && event->type() == QEvent::Hide) {
        // The pointers are cleared before the flag, because setting the flag can lead through
        // presentAboutIfAsked() to closeAbout(), which must find no popover to close again.
        m_aboutPopover = nullptr;
        m_aboutSheet = nullptr;
        m_panel.setFlag(PanelState::Flag::showAbout, false);
    }
    // The hide event is only observed and still reaches the popover.
    return QWidget::eventFilter(watched, event);
}

void HeaderBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), PanelColors::barBackground(m_colorScheme));
}

void HeaderBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_dragHandle->setGeometry(rect());
    // Keeps the handle beneath the brand and the switches; on top, it would cover them and take
    // their clicks.
    m_dragHandle->lower();
}
