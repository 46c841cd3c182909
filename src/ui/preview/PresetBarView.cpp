/*
 * Lays out the preset bar, a header above a tray of slots, and connects it to the preset store,
 * the settings and the panel's flags. A tap or a file drop applies a slot's look and a long press
 * saves the current one, but neither redraws the slots directly: the store's signals lead back to
 * showPresets and showMarks, which read everything from the store again. Collapsing works the same
 * way, with the button setting a panel flag and the flag's signal starting the animation. That
 * animation drives setReveal, which folds the tray and the card's margins together.
 */
#include "PresetBarView.h"

#include "Animations.h"
#include "AppSettings.h"
#include "BatchQueue.h"
#include "BorderWorkflowModel.h"
#include "L10n.h"
#include "LivePreview.h"
#include "PanelColors.h"
#include "PanelFonts.h"
#include "PanelState.h"
#include "PresetBarColors.h"
#include "PresetCollapseButton.h"
#include "PresetCollapsedSummary.h"
#include "PresetInvalidator.h"
#include "PresetSlotButton.h"
#include "PresetStore.h"
#include "PresetTray.h"
#include "PresetTrayArea.h"
#include "PresetUnsavedBadge.h"
#include "Retranslate.h"
#include "SmartLooks.h"
#include "Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using Flag = PanelState::Flag;
using Trigger = BatchQueue::InputProcessingTrigger;

namespace {
constexpr int sideInset = 10;
constexpr int openInset = 8;
constexpr int foldedInset = 6;
constexpr int cardSpacing = 5;
constexpr int collapseButtonGap = 8;
constexpr double titlePixels = 11;
constexpr double hintPixels = 9;
} // namespace

PresetBarView::PresetBarView(BorderWorkflowModel& model, PanelState& panel, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_panel(panel)
{
    setObjectName(QStringLiteral("presetBar"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    Theme::current().follow(model.settings());
    m_card = new QVBoxLayout(this);
    m_card->setContentsMargins(sideInset, openInset, sideInset, openInset);
    // The gap between the header and the tray belongs to the tray, so it folds away with it.
    m_card->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(0);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("presetBarTitle"));
    m_title->setFont(panelFont(titlePixels, QFont::DemiBold));
    m_title->setTextFormat(Qt::PlainText);
    header->addWidget(m_title, 0, Qt::AlignVCenter);
    m_summary = new PresetCollapsedSummary(this);
    header->addWidget(m_summary, 0, Qt::AlignVCenter);
    header->addStretch(1);
    m_badge = new PresetUnsavedBadge(this);
    header->addWidget(m_badge, 0, Qt::AlignVCenter);
    header->addSpacing(collapseButtonGap);
    m_collapseButton = new PresetCollapseButton(this);
    header->addWidget(m_collapseButton, 0, Qt::AlignVCenter);
    m_card->addLayout(header);

    m_trayArea = new PresetTrayArea(PresetStore::slotCount, cardSpacing, this);
    m_trayArea->hint()->setFont(panelFont(hintPixels));
    m_card->addWidget(m_trayArea);

    const QList<PresetSlotButton*>& slots = m_trayArea->tray()->slots();
    for (PresetSlotButton* slot : slots) {
        // Copied into the lambdas below, which run long after this loop has ended.
        const int index = slot->index();
        slot->setSlotRadius(slotRadius);
        connect(slot, &PresetSlotButton::tapped, this, [this, index] { activatePreset(index); });
        connect(slot, &PresetSlotButton::longPressed, this, [this, index] { saveCurrentLook(index); });
        slot->setOnDropFiles([this, index](const QMimeData* data) { return dropFiles(index, data); });
    }

    // The click changes only the flag. The handler below does the visible work, so a change of the
    // flag from elsewhere folds the bar just the same.
    connect(m_collapseButton, &QAbstractButton::clicked, this,
        [this] { m_panel.setFlag(Flag::presetsCollapsed, !isCollapsed()); });
    connect(&m_panel, &PanelState::flagChanged, this, [this](Flag which) {
        if (which == Flag::presetsCollapsed)
            showCollapsed(true);
    });

    PresetStore& store = m_model.presetStore();
    // New presets refresh slots, marks and tooltips; a change of the active or modified index
    // needs only the marks.
    connect(&store, &PresetStore::presetsChanged, this, &PresetBarView::showPresets);
    connect(&store, &PresetStore::activeIndexChanged, this, &PresetBarView::showMarks);
    connect(&store, &PresetStore::modifiedIndexChanged, this, &PresetBarView::showMarks);

    AppSettings& settings = m_model.settings();

    // Turns null when the model is destroyed, so the callback can tell that it has nothing left to
    // notify.
    QPointer<BorderWorkflowModel> watchedModel(&m_model);
    m_invalidator = new PresetInvalidator(settings, this, [watchedModel] {
        if (watchedModel)
            watchedModel->notifySettingsChanged();
    });

    // The signals report later changes only, so the present state is shown once by hand, and
    // without animation because the bar is just being built.
    showPresets();
    showCollapsed(false);
    themeWith(this, [this](const Theme& theme) { applyColors(theme); });
    retranslateWith(this, [this] {
        m_title->setText(L10n::t(L10nKey::presets));
        m_trayArea->hint()->setText(L10n::t(L10nKey::presetHint));
        showTooltips();
    });
}

bool PresetBarView::isCollapsed() const
{
    return m_panel.flag(Flag::presetsCollapsed);
}

PresetSlotButton* PresetBarView::slotButton(int index) const
{
    const QList<PresetSlotButton*>& slots = m_trayArea->tray()->slots();
    // An index outside the tray gives null, which callers have to expect.
    return index >= 0 && index < slots.size() ? slots.at(index) : nullptr;
}

void PresetBarView::activatePreset(int index)
{
    PresetStore& store = m_model.presetStore();
    // An index with no preset behind it leaves both the store and the settings untouched.
    if (index < 0 || index >= store.presets().size())
        return;
    // The store first: its pause then covers the many setter changes of the applied look, so the
    // slot stays active while the look and the markers still reach the preview image.
    store.setActive(index);
    // A copy, so the look being applied stays whole even if the store's list changes meanwhile.
    const PresetData preset = store.presets().at(index);
    QPointer<BorderWorkflowModel> model(&m_model);
    // The callback holds a guarded pointer in case the model is gone by the time it runs. It deals
    // with the smart colours before it asks for the preview refresh.
    m_model.settings().apply(preset, [model] {
        if (!model)
            return;
        model->smartLooks().reapplyFarbklangColorsIfActive();
        model->livePreview().scheduleInteractivePreviewRefresh(false);
    });
}

void PresetBarView::saveCurrentLook(int index)
{
    // Takes the settings as they are now. Nothing is redrawn here; the bar follows the store's
    // signals.
    m_model.presetStore().save(m_model.settings().currentPresetSnapshot(), index);
}

bool PresetBarView::dropFiles(int index, const QMimeData* data)
{
    // The look goes first, so the batch is frozen with it when the files are taken in.
    activatePreset(index);
    return m_model.batchQueue().processDroppedProviders(data, Trigger::external);
}

void PresetBarView::setReveal(double reveal)
{
    // 0 is folded and 1 is open. The margin moves from 6 to 8 pixels, so 0.5 gives 7. It is
    // clamped because a spring may run past its target: 1.2 still gives 8. The tray receives the
    // value unclamped.
    m_reveal = reveal;
    m_trayArea->setReveal(reveal);
    const int vertical
        = int(std::lround(foldedInset + (openInset - foldedInset) * std::clamp(reveal, 0.0, 1.0)));
    m_card->setContentsMargins(sideInset, vertical, sideInset, vertical);
}

void PresetBarView::showCollapsed(bool animated)
{
    const bool collapsed = isCollapsed();
    // The button and the summary switch at once; only the reveal takes time.
    m_collapseButton->setCollapsed(collapsed);
    m_summary->setVisible(collapsed);
    const double target = collapsed ? 0.0 : 1.0;
    // The property is named by a string, so renaming it means changing this call as well.
    if (animated)
        Animations::animate(this, "reveal", target, Animations::Spring(collapseResponse, collapseDamping));
    else
        setReveal(target);
}

void PresetBarView::showPresets()
{
    const QList<PresetData>& presets = m_model.presetStore().presets();
    // value() returns a default preset when the store has none at that index, so a slot without an
    // entry is still filled.
    for (PresetSlotButton* slot : m_trayArea->tray()->slots())
        slot->setPreset(presets.value(slot->index()));
    showMarks();
    showTooltips();
}

void PresetBarView::showMarks()
{
    const PresetStore& store = m_model.presetStore();
    const std::optional<int> active = store.activeIndex();
    const std::optional<int> modified = store.modifiedIndex();
    // An empty optional equals no index, so without an active or modified slot every mark is
    // cleared.
    for (PresetSlotButton* slot : m_trayArea->tray()->slots())
        slot->setMarks(active == slot->index(), modified == slot->index());
    m_summary->setState(store.presets(), active, modified);
    m_badge->setShown(modified.has_value());
}

void PresetBarView::showTooltips()
{
    // Also called when the language changes, since the tooltips contain translated words.
    const QList<PresetData>& presets = m_model.presetStore().presets();
    for (PresetSlotButton* slot : m_trayArea->tray()->slots())
        slot->setTooltipText(presetTooltip(presets.value(slot->index()), slot->index()));
}

void PresetBarView::applyColors(const Theme& theme)
{
    // Kept for paintEvent, which picks the card's colours by it.
    m_colorScheme = theme.scheme();
    // The label's palette is copied, changed and set again, which leaves its other colour roles as
    // they were.
    QPalette title = m_title->palette();
    title.setColor(QPalette::WindowText, PanelColors::secondaryText(m_colorScheme));
    m_title->setPalette(title);
    QPalette hint = m_trayArea->hint()->palette();
    // Half the secondary label's opacity is too faint to read on the card: made just dark (or
    // light) enough.
    const QColor hintColor
        = PanelColors::legibleOn(PanelColors::withOpacity(PanelColors::secondaryText(m_colorScheme), 0.5),
            PresetBarColors::cardFill(m_colorScheme));
    hint.setColor(QPalette::WindowText, hintColor);
    m_trayArea->hint()->setPalette(hint);
    // The card is painted by this widget itself, so the new palettes of the labels alone would not
    // repaint it.
    update();
}

void PresetBarView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // The inset of half a pixel centres the 1 wide stroke within the outermost row of pixels. On
    // the bare edge half of it would fall outside the widget and be cut off.
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    painter.fillPath(card, PresetBarColors::cardFill(m_colorScheme));
    painter.strokePath(card, QPen(PresetBarColors::cardStroke(m_colorScheme), 1));
}
