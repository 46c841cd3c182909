#pragma once
// The image editor's controls card: a header with the tab switch, the black-and-white preset menu
// (on the black-and-white tab only) and the reset-all button, a divider, and the adjustment panel
// below. It comes embedded in the panel (the compact grid) or in the large window's side column
// (one column with the tone curve). The card also gives the panel's Auto button its action: the
// automatic exposure of the photo before the edits, else of the edited photo, written into the
// adjustments one value after another.
//
// The adjustments and the tab are the screen owner's. The card reports each write and shows what
// it is given; until the owner answers, it goes on from its own last write, so several writes in a
// row build on each other whether or not the owner writes back at once.

#include "ColorScheme.h"
#include "ImageEditEnums.h"
#include "ImageEditSettings.h"

#include <QImage>
#include <QWidget>

class EditorLabelButton;
class EditorSegmentedToggle;
class ImageEditControlsView;
class QHBoxLayout;
class QMenu;
class QVBoxLayout;

class ImageEditControlsCard : public QWidget
{
    Q_OBJECT
public:
    explicit ImageEditControlsCard(QWidget* parent = nullptr);

    // Embedded: the two-column grid and the centred tab switch; expanded: one column and a header
    // that starts at the leading edge.
    void setConfiguration(bool singleColumn, bool expanded);
    bool isExpanded() const { return m_expanded; }
    void setSettings(const ImageEditSettings& settings);
    ImageEditSettings settings() const { return m_settings; }
    void setSelectedTab(ImageEditWorkspaceTab tab);
    ImageEditWorkspaceTab selectedTab() const { return m_selectedTab; }
    void setImageOnlyPreview(const QImage& image);
    void setBeforeImageOnlyPreview(const QImage& image);

    // The localized name of the adjustments' black-and-white preset.
    QString currentBlackAndWhitePresetTitle() const;
    // What the Auto button does.
    void runAutoExposure();

    EditorSegmentedToggle* tabPicker() const { return m_tabPicker; }
    EditorLabelButton* blackAndWhitePresetPicker() const { return m_presetPicker; }
    QMenu* blackAndWhitePresetMenu() const { return m_presetMenu; }
    EditorLabelButton* resetButton() const { return m_reset; }
    ImageEditControlsView* controlsView() const { return m_controls; }

Q_SIGNALS:
    void settingsWritten(const ImageEditSettings& settings);
    void selectedTabWritten(ImageEditWorkspaceTab tab);
    void resetSettingsRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void writeSettings(const ImageEditSettings& settings);
    void writeTab(ImageEditWorkspaceTab tab);
    void choosePreset(ImageEditBlackAndWhitePreset preset);
    void relayout();
    void restyle();
    void retranslate();
    void updatePresetPicker();
    void updatePresetPickerShown(bool animated);

    bool m_singleColumn = false;
    bool m_expanded = false;
    ImageEditSettings m_settings;
    ImageEditWorkspaceTab m_selectedTab = ImageEditWorkspaceTab::basics;
    QImage m_imageOnlyPreview;
    QImage m_beforeImageOnlyPreview;
    ColorScheme m_scheme = ColorScheme::dark;

    QVBoxLayout* m_column;
    QWidget* m_header;
    QHBoxLayout* m_headerRow;
    QWidget* m_divider;
    QWidget* m_controlsFrame;
    EditorSegmentedToggle* m_tabPicker;
    QWidget* m_pickerArea;
    EditorLabelButton* m_presetPicker;
    QMenu* m_presetMenu;
    EditorLabelButton* m_reset;
    ImageEditControlsView* m_controls;
};
