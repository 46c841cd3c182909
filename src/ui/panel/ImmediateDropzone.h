#pragma once
// The left drop zone of the panel: files and folders dropped on it, or chosen after a click on it,
// are processed at once. It shows the drop hint with the save settings, warns while the originals
// are at risk, offers the overwrite toggle and the settings button in its top-right corner, and
// hosts the batch's progress card and the green flash of a completed batch.

#include "ColorScheme.h"

#include <QPointer>
#include <QWidget>

class BorderWorkflowModel;
class DropHintText;
class DropzoneGlyphButton;
class DropzoneSettingsSummaryView;
class PanelState;
class QCheckBox;
class QMimeData;

// A drop on the immediate zone: the model takes the files as a panel batch; a drop accepted while
// idle arms the completion flash for the batch it starts (one that joins a running batch does not).
bool handleImmediateDrop(BorderWorkflowModel& model, PanelState& panel, const QMimeData* data);

class ImmediateDropzone : public QWidget
{
    Q_OBJECT
public:
    ImmediateDropzone(BorderWorkflowModel& model, PanelState& panel, QWidget* parent = nullptr);

    // The progress card, shown centred over the zone while the panel asks for it; the zone takes it
    // as a child. A later card replaces the earlier one.
    void setProcessingOverlay(QWidget* overlay);

    DropHintText* hint() const { return m_hint; }
    DropzoneSettingsSummaryView* settingsSummary() const { return m_summary; }
    QCheckBox* overwriteToggle() const { return m_toggle; }
    DropzoneGlyphButton* settingsButton() const { return m_settingsButton; }
    // The green completion flash; it fades in and out through its opacity effect.
    QWidget* completionFlash() const { return m_flash; }

    // The height the zone needs at its width for the hint and the bar above it, without the hint
    // running under the bar; 0 before the zone has a width.
    int contentHeight() const;

Q_SIGNALS:
    // The settings button: the panel shows its preferences.
    void preferencesRequested();
    // The content's height changed: a hint with more lines, or a new width.
    void contentHeightChanged();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private Q_SLOTS:
    // What a click does; the keyboard and a screen reader press the zone the same way.
    void chooseFiles();

private:
    ColorScheme scheme() const;
    void showCompletionFlash(bool shown);
    void rebuildHint();
    void refreshCorner();
    void refreshOverlays();
    void layoutChildren();
    void keepHintFromCard();
    int m_reportedContentHeight = 0;

    BorderWorkflowModel& m_model;
    PanelState& m_panel;
    DropHintText* m_hint = nullptr;
    DropzoneSettingsSummaryView* m_summary = nullptr;
    QWidget* m_flash = nullptr;
    QPointer<QWidget> m_processingOverlay;
    QWidget* m_corner = nullptr;
    QWidget* m_toggleSlot = nullptr;
    QWidget* m_toggleCapsule = nullptr;
    QCheckBox* m_toggle = nullptr;
    DropzoneGlyphButton* m_settingsButton = nullptr;
    bool m_pressed = false;
};
