/*
 * Puts the immediate and the preview drop zone into a split view and keeps that view in step with
 * the panel state and the live preview. The divider's position and drag state go into the panel
 * state, and a changed position there comes back to the split view. The section's minimum height
 * combines the height set by the panel, any frozen height and the immediate zone's content, and is
 * worked out again through refreshMinimumHeight(). Requests from the two zones are passed on as
 * the section's own signals.
 */
#include "DropAndSaveSection.h"

#include "BorderWorkflowModel.h"
#include "DropAndSaveContent.h"
#include "ImmediateDropzone.h"
#include "L10n.h"
#include "LivePreview.h"
#include "NativeDropzoneSplitView.h"
#include "PanelState.h"

#include <QVBoxLayout>

#include <cmath>

DropAndSaveSection::DropAndSaveSection(BorderWorkflowModel& model, PanelState& panel, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_panel(panel)
{
    setObjectName(QStringLiteral("ioSection"));
    m_immediate = new ImmediateDropzone(model, panel);
    m_preview = new PreviewDropzone(model, panel);
    m_split = new NativeDropzoneSplitView(m_immediate, m_preview, this);
    m_split->setObjectName(QStringLiteral("ioSectionContent"));
    m_split->setMinLeadingWidth(DropAndSaveContent::minimumLeadingWidth);
    m_split->setDividerWidth(DropAndSaveContent::dividerWidth);
    refreshMinimumPreviewWidth();
    m_split->setFraction(m_panel.measure(PanelState::Measure::previewPaneFraction));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_split);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    // The panel state holds the lasting value of the fraction: drags are written to it here, and
    // the measureChanged connection below applies changes made elsewhere.
    connect(m_split, &NativeDropzoneSplitView::fractionEdited, this,
        [this](double fraction) { m_panel.setMeasure(PanelState::Measure::previewPaneFraction, fraction); });
    connect(m_split, &NativeDropzoneSplitView::resizingChanged, this,
        [this](bool resizing) { m_panel.setFlag(PanelState::Flag::isResizingDropzones, resizing); });
    connect(&m_panel, &PanelState::measureChanged, this, [this](PanelState::Measure which, double value) {
        if (which == PanelState::Measure::previewPaneFraction)
            m_split->setFraction(value);
    });
    // A preview appearing or going away switches the trailing minimum between 288 and 208.
    connect(&m_model.livePreview(), &LivePreview::previewBorderedImageChanged, this,
        [this] { refreshMinimumPreviewWidth(); });

    connect(m_immediate, &ImmediateDropzone::preferencesRequested, this,
        &DropAndSaveSection::preferencesRequested);
    connect(m_preview, &PreviewDropzone::quickLookRequested, this, &DropAndSaveSection::quickLookRequested);
    // The content's height changes as its text wraps differently, for instance after the divider
    // moves, so the minimum has to follow it.
    connect(m_immediate, &ImmediateDropzone::contentHeightChanged, this,
        &DropAndSaveSection::refreshMinimumHeight);
    connect(m_preview, &PreviewDropzone::previewCropDraftChanged, this,
        &DropAndSaveSection::previewCropDraftChanged);
    // No container height has been set yet, so unless a height is frozen the immediate zone's
    // content alone decides this first minimum.
    refreshMinimumHeight();
}

void DropAndSaveSection::refreshMinimumPreviewWidth()
{
    // The split view moves a divider that now leaves the preview too little room.
    m_split->setMinTrailingWidth(
        DropAndSaveContent::minimumPreviewWidth(!m_model.livePreview().previewBorderedImage().isNull()));
}

void DropAndSaveSection::setPreviewContainerHeight(double height)
{
    m_previewContainerHeight = height;
    refreshMinimumHeight();
}

void DropAndSaveSection::setBoundedWindowHeight(double height)
{
    m_preview->setBoundedWindowHeight(height);
}

// Nothing in this class watches the frozen height, so code that sets or clears it must call this
// afterwards, or the old minimum stays in force.
void DropAndSaveSection::refreshMinimumHeight()
{
    const double base
        = DropAndSaveContent::sectionMinimumHeight(m_panel.frozenIOSectionHeight, m_previewContainerHeight);
    // A frozen height holds still during a frame-mode change; otherwise the immediate zone's hint
    // and summary, wrapped at its width, must fit whatever the preview area asks.
    const double needed
        = m_panel.frozenIOSectionHeight ? base : std::max(base, double(m_immediate->contentHeight()));
    // Rounded up so that a fraction of a pixel cannot cut into the content: 240.2 becomes 241.
    setMinimumHeight(int(std::ceil(needed)));
}

void DropAndSaveSection::setProcessingOverlay(QWidget* overlay)
{
    m_immediate->setProcessingOverlay(overlay);
}

void DropAndSaveSection::setPreviewOverlay(PreviewDropzone::OverlaySlot slot, QWidget* overlay)
{
    m_preview->setOverlay(slot, overlay);
}

QString DropAndSaveSection::savePreviewHelpText() const
{
    return DropAndSaveContent::savePreviewHelpText(m_model.settings());
}

// The language is looked up on each call, so a caller has to ask again after the language changes.
QString DropAndSaveSection::saveAllPreviewOverlayText() const
{
    return DropAndSaveContent::saveAllPreviewOverlayText(L10n::currentLanguageCode());
}

QString DropAndSaveSection::saveAllPreviewHelpText() const
{
    return DropAndSaveContent::saveAllPreviewHelpText(L10n::currentLanguageCode());
}
