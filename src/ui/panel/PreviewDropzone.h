#pragma once
// The right drop zone of the panel: an image dropped on it, or chosen after a click on it, becomes
// the preview image. It shows the live bordered preview, or a hint while there is none, and carries
// the preview's overlays (source controls, save and share actions, Quick Look, session navigation),
// which the preview section fills in. The overlays show while the pointer is over the zone or the
// keyboard is on it or on their buttons, so Tab walks from the zone into them and back.

#include "ColorScheme.h"

#include <QPointer>
#include <QWidget>

#include <array>

class BorderWorkflowModel;
class DropHintText;
struct ImageContentTransform;
class PanelState;
class PreviewCanvasView;
class PreviewCropSession;

class PreviewDropzone : public QWidget
{
    Q_OBJECT
public:
    // Where each overlay sits, front to back in this order.
    enum class OverlaySlot {
        sourceControls, // bottom
        hoverActions, // top-trailing corner
        quickLook, // top-leading corner
        sessionNavigation, // centre
        sessionDots, // bottom
    };
    static constexpr int overlaySlotCount = 5;

    PreviewDropzone(BorderWorkflowModel& model, PanelState& panel, QWidget* parent = nullptr);
    ~PreviewDropzone() override;

    // The zone takes the overlay as a child, in place of what the slot held, and keeps it at the
    // slot's place at its own preferred size.
    void setOverlay(OverlaySlot slot, QWidget* overlay);
    QWidget* overlay(OverlaySlot slot) const { return m_overlays[std::size_t(slot)]; }

    // The window's bounded height decides the canvas's margin.
    void setBoundedWindowHeight(double height);

    // The crop session whose draft the canvas shows while the crop editor is open; without one the
    // canvas shows the photo uncropped there.
    void setCropSession(const PreviewCropSession* session);
    // The draft crop changed; the canvas shows it while the crop editor is open.
    void refreshLiveTransform();

    // Present only while there is a preview, resp. only while there is none.
    PreviewCanvasView* canvas() const { return m_canvas; }
    DropHintText* hint() const { return m_hint; }

Q_SIGNALS:
    // A double click outside the crop and image editors.
    void quickLookRequested();
    // The canvas's crop gestures: interactive while a drag or pinch is under way.
    void previewCropDraftChanged(const ImageContentTransform& transform, bool interactive);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private Q_SLOTS:
    // What a click does: without a preview, and with no editor open, the user chooses one. The
    // keyboard and a screen reader press the zone the same way.
    void choosePreviewImage();

private:
    ColorScheme scheme() const;
    bool editorOpen() const;
    void refreshContent();
    void refreshCanvas();
    void refreshMask();
    void rebuildHint();
    void layoutChildren();
    void setHovered(bool hovered);
    // Whether `widget` is the zone or one of the controls on it.
    bool holds(const QWidget* widget) const;
    // The zone's last control in the Tab chain that Tab can reach now, or nothing.
    QWidget* lastShownStop() const;

    BorderWorkflowModel& m_model;
    PanelState& m_panel;
    // The application's focus watch; ended before this zone or its panel's state is taken down, as
    // the focus moves while widgets are being deleted.
    QMetaObject::Connection m_focusWatch;
    PreviewCanvasView* m_canvas = nullptr;
    QPointer<const PreviewCropSession> m_cropSession;
    DropHintText* m_hint = nullptr;
    std::array<QPointer<QWidget>, overlaySlotCount> m_overlays;
    double m_boundedWindowHeight = 760;
    bool m_pressed = false;
    // The shown preview's outer edge, which the zone's fill must let stand out.
    QList<QColor> m_previewEdges;
};
