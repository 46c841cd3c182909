/*
 * Takes dropped or chosen files into the batch queue and draws the zone, its hint, its flash and
 * its corner bar, all children placed by hand instead of by a layout. A settings or language
 * change goes through rebuildHint, which replaces the hint, refreshes the corner bar and lays the
 * zone out again. Flags in the shared PanelState drive the drop highlight, the flash and the
 * progress card. Placement goes through layoutChildren, which reports a new content height, sets
 * the geometries and last masks the hint under the card. A drop that starts a batch, a click and a
 * key press all store the queue's completion pulse in PanelState.
 */
#include "ImmediateDropzone.h"

#include "Animations.h"
#include "AppSettings.h"
#include "BatchQueue.h"
#include "BorderWorkflowModel.h"
#include "DropAndSaveContent.h"
#include "DropHintText.h"
#include "DropzoneGlyphButton.h"
#include "DropzoneProcessingFeedback.h"
#include "DropzoneSettingsSummaryView.h"
#include "DropzoneSurface.h"
#include "L10n.h"
#include "PanelCheckBox.h"
#include "PanelColors.h"
#include "PanelFonts.h"
#include "PanelState.h"
#include "PressableAccessible.h"
#include "Retranslate.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QVariantAnimation>

namespace {

// The gap between the corner bar and the zone's edges; contentHeight counts it as well, so
// placement and reported height stay in step.
constexpr int cornerPadding = 10;

// The green of a completed batch, over the whole zone; it takes no clicks.
class CompletionFlash : public QWidget
{
public:
    explicit CompletionFlash(QWidget* parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bounds = QRectF(rect());
        painter.fillPath(DropzoneSurface::shape(bounds), QColor::fromRgbF(0.2f, 0.78f, 0.35f, 0.24f));
        painter.setPen(QPen(QColor::fromRgbF(0.2f, 0.78f, 0.35f, 0.62f), 1.1));
        // A stroke is centred on its path: insetting by 0.55, half the 1.1 pen, keeps the whole
        // line inside the widget instead of clipping its outer half.
        painter.drawPath(DropzoneSurface::shape(bounds.adjusted(0.55, 0.55, -0.55, -0.55)));
    }
};

// The overwrite toggle sits on a capsule that turns red while the originals are overwritten.
class ToggleCapsule : public QWidget
{
public:
    ToggleCapsule(QCheckBox* toggle, QWidget* parent)
        : QWidget(parent)
        , m_toggle(toggle)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(6, 4, 6, 4);
        // The layout makes the toggle a child of the capsule, so the pointer kept for painting
        // stays valid as long as the toggle is not deleted separately.
        layout->addWidget(toggle);
    }
    void setScheme(ColorScheme scheme)
    {
        m_scheme = scheme;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The checked state is read at each paint rather than stored, so only the colour scheme
        // has to be handed to the capsule.
        const auto colors = DropAndSaveContent::overwriteToggleColors(m_scheme, m_toggle->isChecked());
        const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(colors.border, 1));
        painter.setBrush(colors.fill);
        painter.drawRoundedRect(bounds, 9, 9);
    }

private:
    QCheckBox* m_toggle;
    ColorScheme m_scheme = ColorScheme::light;
};

} // namespace

bool handleImmediateDrop(BorderWorkflowModel& model, PanelState& panel, const QMimeData* data)
{
    // Read before the drop is handed over, because that call may itself start a batch; afterwards
    // a started batch and a joined one would look the same.
    const bool wasProcessing = model.batchQueue().isProcessing();
    const bool accepted
        = model.batchQueue().processDroppedProviders(data, BatchQueue::InputProcessingTrigger::dropzone);
    // A refused drop, or one that joins a running batch, leaves the pulse armed earlier untouched.
    if (accepted && !wasProcessing)
        panel.armedDropCompletionPulse = model.batchQueue().processingCompletionPulse();
    return accepted;
}

// The flash, the corner bar and its controls are created before anything is connected, because
// rebuildHint and layoutChildren use them without null checks. The progress card comes later,
// through setProcessingOverlay, and is checked for null wherever it is used.
ImmediateDropzone::ImmediateDropzone(BorderWorkflowModel& model, PanelState& panel, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_panel(panel)
{
    setObjectName(QStringLiteral("immediateDropzone"));
    setAcceptDrops(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // The slot is given by its name in a string, so renaming chooseFiles means changing it here
    // too; the compiler will not notice a mismatch.
    PressableAccessible::pressEveryWidgetOfClass(staticMetaObject, "chooseFiles");

    m_flash = new CompletionFlash(this);
    // The flash owns the effect. showCompletionFlash casts it back to this type without a check,
    // so another kind of effect here would break the fade.
    m_flash->setGraphicsEffect(new QGraphicsOpacityEffect(m_flash));
    m_flash->hide();

    m_corner = new QWidget(this);
    auto* cornerRow = new QHBoxLayout(m_corner);
    cornerRow->setContentsMargins(0, 0, 0, 0);
    cornerRow->setSpacing(8);
    m_toggle = new QCheckBox(m_corner);
    m_toggle->setObjectName(QStringLiteral("overwriteOriginalDropzoneToggle"));
    m_toggle->setFont(panelFont(10, QFont::DemiBold));
    // The hand cursor of the zone would otherwise be inherited by the toggle.
    m_toggle->setCursor(Qt::ArrowCursor);
    m_toggleCapsule = new ToggleCapsule(m_toggle, m_corner);
    // The slot is shown and hidden as a whole, so the capsule, its margin and the row's spacing
    // vanish together. While it shows, the gap to the settings button is 2 of margin plus 8 of
    // spacing, 10 in all.
    auto* toggleSlot = new QWidget(m_corner);
    m_toggleSlot = toggleSlot;
    auto* toggleSlotLayout = new QHBoxLayout(toggleSlot);
    toggleSlotLayout->setContentsMargins(0, 0, 2, 0);
    toggleSlotLayout->addWidget(m_toggleCapsule);
    cornerRow->addWidget(toggleSlot);
    m_settingsButton = new DropzoneGlyphButton(DropzoneGlyphButton::Glyph::gear, m_corner);
    m_settingsButton->setObjectName(QStringLiteral("dropzoneSettingsButton"));
    m_settingsButton->setGlyphMetrics(12, 8);
    cornerRow->addWidget(m_settingsButton);

    // The setting comes back through refreshCorner, whose setChecked emits toggled only if the
    // state really differs, so an echo of the same value ends there.
    connect(m_toggle, &QCheckBox::toggled, this,
        [this](bool on) { m_model.settings().setOverwriteOriginal(on); });
    connect(m_settingsButton, &QAbstractButton::clicked, this, &ImmediateDropzone::preferencesRequested);

    AppSettings& settings = m_model.settings();
    // One lambda serves signals with different arguments, since Qt lets a functor take fewer than
    // the signal sends. A further setting that the hint is to reflect needs its own connection
    // below.
    const auto rebuild = [this] { rebuildHint(); };
    connect(&settings, &AppSettings::overwriteOriginalChanged, this, rebuild);
    connect(&settings, &AppSettings::exportModeEnabledChanged, this, rebuild);
    connect(&settings, &AppSettings::outputDestinationModeChanged, this, rebuild);
    connect(&settings, &AppSettings::outputDestinationPathChanged, this, rebuild);
    connect(&settings, &AppSettings::outputDestinationBookmarkChanged, this, rebuild);
    connect(&settings, &AppSettings::outputFormatModeChanged, this, rebuild);
    connect(&settings, &AppSettings::jpegQualityChanged, this, rebuild);
    connect(&settings, &AppSettings::heicQualityChanged, this, rebuild);
    connect(&settings, &AppSettings::pngCompressionChanged, this, rebuild);
    connect(&settings, &AppSettings::tiffCompressionModeChanged, this, rebuild);
    connect(&settings, &AppSettings::outputMaxLongEdgeChanged, this, rebuild);
    connect(&settings, &AppSettings::interfaceAppearanceModeChanged, this, rebuild);
    connect(&settings, &AppSettings::observedSystemColorSchemeChanged, this, rebuild);
    connect(&m_panel, &PanelState::flagChanged, this, [this](PanelState::Flag which, bool) {
        switch (which) {
        case PanelState::Flag::isDropTargeted:
            // The highlight is chosen in paintEvent from this flag, so a repaint is enough and no
            // geometry changes.
            update();
            break;
        case PanelState::Flag::dropzoneCompletionFlash:
            showCompletionFlash(m_panel.flag(which));
            refreshOverlays();
            break;
        case PanelState::Flag::showDropzoneProcessingOverlay:
            refreshOverlays();
            break;
        default:
            break;
        }
    });

    // The accessible names of the toggle and the button are copied from the text or tooltip set
    // just before, so each pair must keep its order. The hint holds finished text and is therefore
    // rebuilt, which also fits the corner bar to the new label.
    retranslateWith(this, [this] {
        const QString text = L10n::t(L10nKey::dropHint);
        setToolTip(text);
        setAccessibleName(DropHintText::split(text).title);
        m_toggle->setText(L10n::t(L10nKey::overwriteOriginal));
        m_toggle->setAccessibleName(m_toggle->text());
        m_toggleCapsule->setToolTip(L10n::t(L10nKey::overwriteOriginalTooltip));
        m_toggle->setToolTip(m_toggleCapsule->toolTip());
        m_settingsButton->setToolTip(L10n::t(L10nKey::prefsOpen));
        m_settingsButton->setAccessibleName(m_settingsButton->toolTip());
        rebuildHint();
    });
    refreshOverlays();
}

ColorScheme ImmediateDropzone::scheme() const
{
    return m_model.settings().resolvedColorScheme();
}

// Replaces the hint and its summary instead of updating them, so pointers obtained from hint() or
// settingsSummary() must not be kept across a settings or language change.
void ImmediateDropzone::rebuildHint()
{
    // The old hint may be the sender of the change (its call to action, a clear button): it goes
    // once that click has returned.
    if (m_hint) {
        m_hint->hide();
        m_hint->deleteLater();
    }
    AppSettings& settings = m_model.settings();
    const ColorScheme colorScheme = scheme();
    const DropAndSaveContent::ImmediateHint content = DropAndSaveContent::immediateHint(settings);
    m_summary = new DropzoneSettingsSummaryView(settings, colorScheme);
    // Stays empty when there is no call to action. Otherwise it leaves export mode, and the
    // resulting settings signal can bring control back here while the old hint's click is still
    // running.
    std::function<void()> leave;
    if (content.callToAction)
        leave = [this] { DropAndSaveContent::leaveExportMode(m_model.settings()); };
    m_hint = new DropHintText(colorScheme, content.text, content.warning, content.footnote,
        content.callToAction, std::move(leave), m_summary, this);
    m_hint->setObjectName(QStringLiteral("immediateDropHint"));
    if (QAbstractButton* cta = m_hint->ctaButton())
        cta->setAccessibleName(cta->text());
    // A child added to a parent that is already visible stays hidden until shown. It also starts
    // on top of its siblings, so it is moved below the flash, and with that below the card and the
    // corner bar.
    m_hint->show();
    m_hint->stackUnder(m_flash);
    // Comes before the layout, which reads the corner bar's size hint; that depends on whether the
    // toggle is shown.
    refreshCorner();
    layoutChildren();
    update();
}

void ImmediateDropzone::refreshCorner()
{
    AppSettings& settings = m_model.settings();
    const ColorScheme colorScheme = scheme();
    m_toggle->setChecked(settings.overwriteOriginal());
    m_toggleSlot->setVisible(DropAndSaveContent::showsOverwriteToggle(settings));
    // The header knows the capsule only as a QWidget, because its class is local to this source
    // file.
    static_cast<ToggleCapsule*>(m_toggleCapsule)->setScheme(colorScheme);
    QPalette palette = m_toggle->palette();
    palette.setColor(QPalette::WindowText, PanelColors::primaryText(colorScheme));
    m_toggle->setPalette(palette);
    // Setting a style polishes the widget again, and this runs at every rebuild of the hint, so an
    // unchanged style is left alone.
    if (m_toggle->style() != PanelCheckBox::style(colorScheme))
        m_toggle->setStyle(PanelCheckBox::style(colorScheme));
    const auto disc = DropAndSaveContent::settingsButtonColors(colorScheme);
    m_settingsButton->setColors(DropAndSaveContent::settingsGlyphColor(colorScheme), disc.fill, disc.border);
    m_corner->adjustSize();
}

// Passing null removes the card, and passing the current one again keeps it. The card is held by a
// QPointer, so one destroyed elsewhere reads as null here.
void ImmediateDropzone::setProcessingOverlay(QWidget* overlay)
{
    if (m_processingOverlay && m_processingOverlay != overlay)
        m_processingOverlay->deleteLater();
    m_processingOverlay = overlay;
    if (overlay) {
        // setParent hides the widget, so the closing refreshOverlays is needed to bring back the
        // visibility that the panel's flag asks for.
        overlay->setParent(this);
        // The card shows, hides and moves on its own (its fade ends hidden): the hint follows.
        overlay->installEventFilter(this);
    }
    refreshOverlays();
}

void ImmediateDropzone::showCompletionFlash(bool shown)
{
    auto* fade = static_cast<QGraphicsOpacityEffect*>(m_flash->graphicsEffect());
    if (shown) {
        // Only a hidden flash starts from 0. One caught halfway through its fade-out, say at 0.4,
        // keeps that opacity instead of dropping to nothing first.
        if (m_flash->isHidden())
            fade->setOpacity(0);
        m_flash->show();
        Animations::animate(
            fade, "opacity", 1.0, DropzoneProcessingFeedback::flashFadeInSeconds, Animations::easeOut());
        return;
    }
    if (m_flash->isHidden())
        return;
    QVariantAnimation* leaving = Animations::animate(
        fade, "opacity", 0.0, DropzoneProcessingFeedback::flashFadeOutSeconds, Animations::easeIn());
    // Without an animation no finished signal would come to hide the flash, so it is hidden at
    // once.
    if (!leaving) {
        m_flash->hide();
        return;
    }
    // A new flash before the end stops this fade, and the flash stays.
    connect(leaving, &QVariantAnimation::finished, m_flash, [this] {
        // The flag is read when the fade ends, not when it began, so a flash requested in the
        // meantime is not hidden.
        if (!m_panel.flag(PanelState::Flag::dropzoneCompletionFlash))
            m_flash->hide();
    });
}

// Each raise() puts its widget on top, so the last one called ends in front. The hint is never
// raised and so stays at the back.
void ImmediateDropzone::refreshOverlays()
{
    if (m_processingOverlay)
        m_processingOverlay->setVisible(m_panel.flag(PanelState::Flag::showDropzoneProcessingOverlay));
    // Back to front: hint, flash, progress card, corner bar.
    m_flash->raise();
    if (m_processingOverlay)
        m_processingOverlay->raise();
    m_corner->raise();
    layoutChildren();
}

int ImmediateDropzone::contentHeight() const
{
    if (width() <= 0 || !m_hint)
        return 0;
    // The hint is centred, so the bar's room is kept at the bottom too.
    const int bar = cornerPadding + m_corner->sizeHint().height();
    // With a corner bar 30 high, bar is 10 + 30 = 40; a hint of 100 then asks for 100 + 2 * 40 =
    // 180.
    return DropzoneSurface::hintHeight(m_hint, width()) + 2 * bar;
}

void ImmediateDropzone::layoutChildren()
{
    // The new height is stored before the signal goes out: a listener that resizes the zone
    // re-enters this method, finds the same height and does not set off the signal again. The
    // zone's rectangle is read only afterwards, so it includes such a resize.
    if (const int needed = contentHeight(); needed != m_reportedContentHeight) {
        m_reportedContentHeight = needed;
        Q_EMIT contentHeightChanged();
    }
    const QRect bounds = rect();
    m_flash->setGeometry(bounds);
    DropzoneSurface::centreHint(m_hint, bounds);
    if (m_processingOverlay) {
        // No wider than the zone; a narrower card is taller, as its lines wrap.
        const int width = std::min(m_processingOverlay->sizeHint().width(), bounds.width());
        const int height = m_processingOverlay->hasHeightForWidth()
            ? m_processingOverlay->heightForWidth(width)
            : m_processingOverlay->sizeHint().height();
        // In a zone of 200 by 120, a card that prefers a width of 260 gets 200; if it then needs a
        // height of 140, it is cut to 120 so that it stays within the zone.
        QRect area(0, 0, width, std::min(height, bounds.height()));
        area.moveCenter(bounds.center());
        m_processingOverlay->setGeometry(area);
    }
    // In a narrow zone the bar keeps to the zone's left edge rather than leaving it.
    const QSize corner = m_corner->sizeHint();
    // QRect::right() is one less than the width here, hence the + 1. A bar 120 wide in a zone of
    // 300 starts at 300 - 10 - 120 = 170; in a zone of 100 the sum is -30, and the padding of 10
    // wins.
    const int left = std::max(cornerPadding, bounds.right() + 1 - cornerPadding - corner.width());
    m_corner->setGeometry(QRect(QPoint(left, cornerPadding), corner));
    keepHintFromCard();
}

void ImmediateDropzone::keepHintFromCard()
{
    if (!m_hint)
        return;
    // The card is translucent, so lines of the hint under it would read through its own text:
    // while it is up, the hint and its summary leave out what the card and its shadow cover.
    if (!m_processingOverlay || m_processingOverlay->isHidden()) {
        m_hint->clearMask();
        return;
    }
    // The card's geometry is in the zone's coordinates, a mask in the hint's own. With the hint at
    // (20, 30), a card at (50, 40) becomes (30, 10). The hint must therefore have its final
    // position before this runs.
    const QRect card = m_processingOverlay->geometry().translated(-m_hint->pos());
    m_hint->setMask(QRegion(m_hint->rect()).subtracted(QRegion(card)));
}

// Only watches the card: the event is passed on, and events of a card that has since been replaced
// match nothing.
bool ImmediateDropzone::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_processingOverlay) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
            keepHintFromCard();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ImmediateDropzone::resizeEvent(QResizeEvent*)
{
    layoutChildren();
}

bool ImmediateDropzone::event(QEvent* event)
{
    // A child's preferred size changed (the card gained a row, the corner bar a wider text): the
    // zone has no layout to place it again, so it does so itself.
    if (event->type() == QEvent::LayoutRequest)
        layoutChildren();
    return QWidget::event(event);
}

void ImmediateDropzone::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DropzoneSurface::paint(painter, QRectF(rect()),
        DropAndSaveContent::immediateZoneColors(scheme(), m_panel.flag(PanelState::Flag::isDropTargeted)));
    // QWidget repaints itself when focus comes or goes, so the ring needs no focus handler here.
    if (hasFocus())
        DropzoneSurface::paintFocusRing(painter, QRectF(rect()));
}

void ImmediateDropzone::dragEnterEvent(QDragEnterEvent* event)
{
    // An ignored enter event means Qt sends this zone no drop for the drag, so the highlight is
    // set only for drags that can be dropped.
    if (!DropAndSaveContent::carriesLocalFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    m_panel.setFlag(PanelState::Flag::isDropTargeted, true);
}

void ImmediateDropzone::dragLeaveEvent(QDragLeaveEvent*)
{
    m_panel.setFlag(PanelState::Flag::isDropTargeted, false);
}

void ImmediateDropzone::dropEvent(QDropEvent* event)
{
    // A drop is not followed by a leave event, so the highlight has to be cleared here as well,
    // whether or not the files are accepted.
    m_panel.setFlag(PanelState::Flag::isDropTargeted, false);
    if (handleImmediateDrop(m_model, m_panel, event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ImmediateDropzone::mousePressEvent(QMouseEvent* event)
{
    // Pressing another button while the left one is held clears this, so the pending click is
    // given up.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void ImmediateDropzone::mouseReleaseEvent(QMouseEvent* event)
{
    // The release must fall inside the zone as well, so dragging off it before letting go cancels
    // the click.
    const bool click
        = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        chooseFiles();
}

void ImmediateDropzone::keyPressEvent(QKeyEvent* event)
{
    if (DropzoneSurface::takePressKey(*event))
        chooseFiles();
    else
        QWidget::keyPressEvent(event);
}

void ImmediateDropzone::chooseFiles()
{
    // Files can still be dropped while a batch runs; the open panel waits for it to end.
    if (m_model.batchQueue().isProcessing())
        return;
    // Armed before the panel opens: cancelling it leaves the flash armed for the next batch.
    m_panel.armedDropCompletionPulse = m_model.batchQueue().processingCompletionPulse();
    m_model.batchQueue().selectAndProcessImages(BatchQueue::InputProcessingTrigger::dropzone);
}
