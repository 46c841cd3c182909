/*
 * Lays out the frame controls in one column and keeps them in step with two sources: AppSettings
 * holds the widths, the colours and the double-border setting, PanelState the visibility and
 * animation flags. A row's edit is written through editLook and comes back to the rows through the
 * settings' signals. Colours wait for lookChanged, and m_shownColors filters out the calls that
 * bring no new one. A swap with two frames locks itself with a panel flag and hands the rows a new
 * token before the settings change. The row height comes from a hook, which is asked again when
 * something it depends on may have changed.
 */
#include "BordersSection.h"

#include "AppSettings.h"
#include "BorderWorkflowModel.h"
#include "ColorSlotStore.h"
#include "FrameLayerRow.h"
#include "FrameModeSwitch.h"
#include "FrameRowsArea.h"
#include "FrameSwapButton.h"
#include "L10n.h"
#include "LivePreview.h"
#include "LookCard.h"
#include "PanelState.h"
#include "Retranslate.h"
#include "Theme.h"

#include <QPainter>
#include <QVBoxLayout>

using Flag = PanelState::Flag;

namespace {

// The rounded box the smart-colour strip sits in, in the row cards' colours.
class SmartColorBox : public QWidget
{
public:
    explicit SmartColorBox(QWidget* parent)
        : QWidget(parent)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(8, 6, 8, 6);
        layout->setSpacing(0);
        themeWith(this, [this](const Theme& theme) {
            m_scheme = theme.scheme();
            update();
        });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        LookCard::paint(painter, rect(), m_scheme);
    }

private:
    ColorScheme m_scheme = ColorScheme::light;
};

} // namespace

BordersSection::BordersSection(
    BorderWorkflowModel& model, PanelState& panel, LookPanelHooks hooks, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_panel(panel)
    , m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("bordersSection"));
    // A fixed vertical policy holds the section to the height of its size hint, so spare room in
    // the panel does not stretch it.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    Theme::current().follow(model.settings());
    m_column = new QVBoxLayout(this);
    // The panel's middle column gives the inset and the gap to the next section.
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(10);

    m_frameModeSwitch = new FrameModeSwitch(this);
    m_column->addWidget(m_frameModeSwitch);
    // The hook may be unset; the setting then stays as it was and the last line puts the switch
    // back.
    connect(m_frameModeSwitch, &FrameModeSwitch::doubleBorderToggled, this, [this](bool on) {
        if (m_hooks.setDoubleBorderEnabledFromUI)
            m_hooks.setDoubleBorderEnabledFromUI(on);
        // The switch shows the setting, which the staged switch changes in its own time or not at all.
        m_frameModeSwitch->setDoubleBorderEnabled(m_model.settings().doubleBorderEnabled());
    });

    ColorSlotStore& slots = m_model.colorSlotStore();
    // Index 0 is the primary frame and 1 the secondary, here and in the methods that take a frame.
    m_rows[0] = new FrameLayerRow(slots, 0);
    m_rows[1] = new FrameLayerRow(slots, 1);
    m_swapButton = new FrameSwapButton;
    connect(m_swapButton, &QAbstractButton::clicked, this, &BordersSection::animateDoubleBorderSwap);
    m_rowsArea = new FrameRowsArea(m_rows[0], m_rows[1], m_swapButton, this);
    m_column->addWidget(m_rowsArea);

    auto* box = new SmartColorBox(this);
    m_smartColorBox = box;
    // Hidden until a strip is given: the column leaves out a hidden widget together with its
    // spacing, so no empty box or double gap shows.
    box->hide();
    m_column->addWidget(box);

    connectRow(0);
    connectRow(1);

    AppSettings& settings = m_model.settings();
    connect(&settings, &AppSettings::primaryWidthUnitChanged, m_rows[0], &FrameLayerRow::setWidthUnit);
    connect(&settings, &AppSettings::primaryWidthPixelChanged, m_rows[0], &FrameLayerRow::setPixelWidth);
    connect(&settings, &AppSettings::primaryWidthPercentChanged, m_rows[0], &FrameLayerRow::setPercentWidth);
    connect(&settings, &AppSettings::secondaryWidthUnitChanged, m_rows[1], &FrameLayerRow::setWidthUnit);
    connect(&settings, &AppSettings::secondaryWidthPixelChanged, m_rows[1], &FrameLayerRow::setPixelWidth);
    connect(
        &settings, &AppSettings::secondaryWidthPercentChanged, m_rows[1], &FrameLayerRow::setPercentWidth);
    // A colour is three settings: the rows take it once all three are written, so the colour slots
    // never see a half-changed colour.
    connect(&settings, &AppSettings::lookChanged, this, [this] {
        showColor(0);
        showColor(1);
    });
    // This updates titles, hex fields and slide edges only. Whether the second row and the swap
    // button are seen follows the panel flags below, which may change at another moment than the
    // setting.
    connect(&settings, &AppSettings::doubleBorderEnabledChanged, this, &BordersSection::showFrameMode);

    connect(&m_panel, &PanelState::flagChanged, this, [this](PanelState::Flag which) {
        switch (which) {
        case Flag::isDoubleBorderSecondaryVisible:
        case Flag::isDoubleBorderSwapControlVisible:
            showVisibilityFlags();
            break;
        case Flag::isDoubleBorderSwapAnimating:
            showSwapAvailability();
            break;
        default:
            break;
        }
    });
    // What the panel's bounded height is worked out from.
    connect(&m_panel, &PanelState::measureChanged, this, [this](PanelState::Measure which) {
        if (which == PanelState::Measure::measuredContentHeight)
            refreshRowHeight();
    });
    connect(&settings, &AppSettings::popoverHeightChanged, this, &BordersSection::refreshRowHeight);
    connect(&settings, &AppSettings::detachedWindowModeChanged, this, &BordersSection::refreshRowHeight);
    connect(
        &m_model.livePreview(), &LivePreview::previewBorderedImageChanged, this, [this](const QImage& image) {
            // Only whether there is a framed preview counts; each new render of it does not.
            const bool present = !image.isNull();
            if (present == m_hadBorderedPreview)
                return;
            m_hadBorderedPreview = present;
            refreshRowHeight();
        });
    // Taken from the current preview, so the next render of an image that is already there does
    // not count as a change.
    m_hadBorderedPreview = !m_model.livePreview().previewBorderedImage().isNull();

    // The signals report only later changes, so the present state is read once here.
    showFrame(0);
    showFrame(1);
    showVisibilityFlags();
    showSwapAvailability();
    refreshRowHeight();
    retranslateWith(this, [this] { showFrameMode(); });
}

// Replaces the bar above the mode switch, or just removes it when given null. Pass a new widget
// each time, as the former one is deleted; deleteLater waits for the event loop, so the call may
// even come from the old bar's own signal.
void BordersSection::setPresetBar(QWidget* bar)
{
    if (m_presetBar)
        m_presetBar->deleteLater();
    m_presetBar = bar;
    if (bar)
        m_column->insertWidget(0, bar);
}

void BordersSection::setSmartColorStrip(QWidget* strip)
{
    QLayout* layout = m_smartColorBox->layout();
    // takeAt hands over the layout item, which has to be deleted here. That does not delete the
    // widget it holds, so the old strip is released separately. The loop ends when takeAt(0)
    // returns null on the empty layout.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* old = item->widget())
            old->deleteLater();
        delete item;
    }
    if (strip)
        layout->addWidget(strip);
    m_smartColorBox->setVisible(strip != nullptr);
}

// Turns one row's edits into edits of the settings. The captured `first` picks the primary or the
// secondary setter when a signal arrives, so both rows share this code.
void BordersSection::connectRow(int frame)
{
    FrameLayerRow* row = m_rows[frame];
    const bool first = frame == 0;
    connect(row, &FrameLayerRow::widthUnitEdited, this, [this, first](WidthUnit unit) {
        m_model.editLook(LookEdit::interactive, [first, unit](AppSettings& s) {
            first ? s.setPrimaryWidthUnit(unit) : s.setSecondaryWidthUnit(unit);
        });
    });
    connect(row, &FrameLayerRow::pixelWidthEdited, this, [this, first](int pixels) {
        m_model.editLook(LookEdit::interactive, [first, pixels](AppSettings& s) {
            first ? s.setPrimaryWidthPixel(pixels) : s.setSecondaryWidthPixel(pixels);
        });
    });
    connect(row, &FrameLayerRow::percentWidthEdited, this, [this, first](double percent) {
        m_model.editLook(LookEdit::interactive, [first, percent](AppSettings& s) {
            first ? s.setPrimaryWidthPercent(percent) : s.setSecondaryWidthPercent(percent);
        });
    });
    connect(row, &FrameLayerRow::colorEdited, this, [this, first](const QColor& color) {
        m_model.editLook(
            first ? LookEdit::firstFrameColor : LookEdit::secondFrameColor, [first, color](AppSettings& s) {
                first ? s.setPrimaryColor(color) : s.setSecondaryColor(color);
            });
    });
    connect(
        row, &FrameLayerRow::hexChanged, this, [this, frame](const QString& text) { writeHex(frame, text); });
}

// Text that parseHex cannot read leaves the settings as they are, so the last valid colour stays
// in force.
void BordersSection::writeHex(int frame, const QString& text)
{
    const std::optional<RGBTriple> rgb = AppSettings::parseHex(text);
    if (!rgb)
        return;
    // A typed colour is not the colour slots' business: the row's slots see the new colour and
    // report it themselves.
    m_model.editLook(LookEdit::fullWithPresets, [frame, c = *rgb](AppSettings& s) {
        if (frame == 0)
            s.setPrimaryRGB(c.red, c.green, c.blue);
        else
            s.setSecondaryRGB(c.red, c.green, c.blue);
    });
}

void BordersSection::animateDoubleBorderSwap()
{
    // A call during a running swap is dropped here as well as at the disabled button, so the lock
    // does not depend on how the method is reached.
    if (m_panel.flag(Flag::isDoubleBorderSwapAnimating))
        return;
    const auto swap = [](AppSettings& s) { s.swapBorderSettings(); };
    if (!m_model.settings().doubleBorderEnabled()) {
        // The second frame is hidden: nothing to watch move, and nothing to wait for.
        m_model.editLook(LookEdit::bothFrameColors, swap);
        return;
    }
    // flagChanged leads to showSwapAvailability, which disables the button until the scheduled
    // call below clears the flag.
    m_panel.setFlag(Flag::isDoubleBorderSwapAnimating, true);
    // The token first: each row takes a picture of its old values to slide away.
    ++m_panel.doubleBorderSwapToken;
    for (FrameLayerRow* row : m_rows)
        row->setContentAnimationToken(m_panel.doubleBorderSwapToken);
    // Only now do the values change, and the settings' signals bring the swapped ones to both
    // rows.
    m_model.editLook(LookEdit::bothFrameColors, swap);
    m_swapUnlock.schedule(
        swapLockSeconds, [this] { m_panel.setFlag(Flag::isDoubleBorderSwapAnimating, false); });
}

void BordersSection::showFrame(int frame)
{
    const AppSettings& s = m_model.settings();
    FrameLayerRow* row = m_rows[frame];
    const bool first = frame == 0;
    row->setWidthUnit(first ? s.primaryWidthUnit() : s.secondaryWidthUnit());
    row->setPixelWidth(first ? s.primaryWidthPixel() : s.secondaryWidthPixel());
    row->setPercentWidth(first ? s.primaryWidthPercent() : s.secondaryWidthPercent());
    showColor(frame);
}

void BordersSection::showColor(int frame)
{
    const AppSettings& s = m_model.settings();
    const bool first = frame == 0;
    const RGBTriple rgb = first ? RGBTriple {s.primaryRed(), s.primaryGreen(), s.primaryBlue()}
                                : RGBTriple {s.secondaryRed(), s.secondaryGreen(), s.secondaryBlue()};
    // Runs on every change of the look, each step of a width slider included: only a new colour
    // is worth the work.
    if (m_shownColors[frame] == rgb)
        return;
    // Noted before the row is touched: should the row's setters lead back here with the same
    // colour, the test above ends that call.
    m_shownColors[frame] = rgb;
    FrameLayerRow* row = m_rows[frame];
    row->setColor(first ? s.primaryColor() : s.secondaryColor());
    row->setHexValue(first ? s.primaryHex() : s.secondaryHex());
}

// With one frame the first row has the plain title, the full hex field and no slide edge. The
// second row gets the same settings in both modes.
void BordersSection::showFrameMode()
{
    const bool twoFrames = m_model.settings().doubleBorderEnabled();
    m_frameModeSwitch->setDoubleBorderEnabled(twoFrames);
    m_rows[0]->setTitle(L10n::t(twoFrames ? L10nKey::frame1 : L10nKey::frame));
    m_rows[1]->setTitle(L10n::t(L10nKey::frame2));
    m_rows[0]->setCompactHexField(twoFrames);
    m_rows[1]->setCompactHexField(true);
    // Both rows' controls slide toward the swap button between them.
    m_rows[0]->setContentTransitionEdge(twoFrames ? std::optional(Qt::RightEdge) : std::nullopt);
    m_rows[1]->setContentTransitionEdge(Qt::LeftEdge);
}

void BordersSection::showVisibilityFlags()
{
    m_rowsArea->setSecondaryVisible(m_panel.flag(Flag::isDoubleBorderSecondaryVisible));
    m_rowsArea->setSwapControlVisible(m_panel.flag(Flag::isDoubleBorderSwapControlVisible));
    showSwapAvailability();
}

void BordersSection::showSwapAvailability()
{
    // Both conditions count: a running swap disables a visible button, and a hidden one stays
    // disabled even when no swap runs.
    m_swapButton->setEnabled(!m_panel.flag(Flag::isDoubleBorderSwapAnimating)
        && m_panel.flag(Flag::isDoubleBorderSwapControlVisible));
}

// Without the hook the rows area keeps the height it has. The values the connected signals carry
// are not used; each signal only has the hook asked again.
void BordersSection::refreshRowHeight()
{
    if (m_hooks.boundedWindowHeight)
        m_rowsArea->setRowHeight(FrameRowsArea::rowHeightFor(m_hooks.boundedWindowHeight()));
}

void BordersSection::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The height may have changed while the section was hidden, so it is asked for again at each
    // showing.
    refreshRowHeight();
}
