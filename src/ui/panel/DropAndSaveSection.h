#pragma once
// The panel's lower block: the immediate drop zone and the preview drop zone side by side, split by
// a divider the user drags. The preview's share of the width and the drag are panel state; the
// section also words the preview's save buttons.

#include "PreviewDropzone.h"

#include <QWidget>

class BorderWorkflowModel;
class ImmediateDropzone;
class NativeDropzoneSplitView;
class PanelState;

class DropAndSaveSection : public QWidget
{
    Q_OBJECT
public:
    DropAndSaveSection(BorderWorkflowModel& model, PanelState& panel, QWidget* parent = nullptr);

    // The heights the panel works out for its window: the preview area is the section's least
    // height, the bounded window height sets the canvas's margin.
    void setPreviewContainerHeight(double height);
    void setBoundedWindowHeight(double height);
    // Follows a frame-mode transition's frozen height at its start and end.
    void refreshMinimumHeight();

    // Slots for what other parts of the panel build: the batch's progress card over the immediate
    // zone, and the preview's overlays.
    void setProcessingOverlay(QWidget* overlay);
    void setPreviewOverlay(PreviewDropzone::OverlaySlot slot, QWidget* overlay);

    // Texts of the preview's save buttons, for the current settings and language.
    QString savePreviewHelpText() const;
    QString saveAllPreviewOverlayText() const;
    QString saveAllPreviewHelpText() const;

    ImmediateDropzone* immediateDropzone() const { return m_immediate; }
    PreviewDropzone* previewDropzone() const { return m_preview; }
    NativeDropzoneSplitView* splitView() const { return m_split; }

Q_SIGNALS:
    void preferencesRequested();
    void quickLookRequested();
    void previewCropDraftChanged(const ImageContentTransform& transform, bool interactive);

private:
    void refreshMinimumPreviewWidth();

    BorderWorkflowModel& m_model;
    PanelState& m_panel;
    ImmediateDropzone* m_immediate;
    PreviewDropzone* m_preview;
    NativeDropzoneSplitView* m_split;
    double m_previewContainerHeight = 0;
};
