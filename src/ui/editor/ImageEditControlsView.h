#pragma once
// The image editor's adjustment panel: the histogram of the preview picture, the sliders of the
// basics or the black-and-white tab and, in the one-column layout, the tone curve. It edits the
// adjustments it is given and reports every edit as the whole adjustments value; the owner decides
// what an edit leads to and gives the result back through setSettings. The black-and-white
// conversion follows the tab: on for the black-and-white tab, off for the others.

#include "ColorScheme.h"
#include "ImageEditEnums.h"
#include "ImageEditSettings.h"
#include "SliderDefinition.h"

#include <QImage>
#include <QList>
#include <QWidget>

class AdjustmentSliderRow;
class EditorSectionHeader;
class HistogramData;
class HistogramView;
class QAbstractButton;
class QLabel;
class QVBoxLayout;
class ToneCurveEditorView;

class ImageEditControlsView : public QWidget
{
    Q_OBJECT
public:
    // One column with titled sections and the tone curve, or the compact two-column grid.
    explicit ImageEditControlsView(bool singleColumn, QWidget* parent = nullptr);
    ~ImageEditControlsView() override;

    ImageEditSettings settings() const { return m_settings; }
    // The adjustments from the owner: the controls show them, nothing is reported.
    void setSettings(const ImageEditSettings& settings);
    ImageEditWorkspaceTab selectedTab() const { return m_selectedTab; }
    // The toneCurve tab shows the basics. Once shown, a tab whose black-and-white state differs from
    // the adjustments' reports the adjustments with the flag set to match.
    void setSelectedTab(ImageEditWorkspaceTab tab);
    bool singleColumn() const { return m_singleColumn; }
    void setSingleColumn(bool singleColumn);
    // The picture whose histogram is shown; a null picture empties it.
    void setPreviewImage(const QImage& image);
    // Whether the exposure row offers the Auto button, which asks autoExposureRequested.
    void setAutoExposureAvailable(bool available);

    HistogramData& histogram() const { return *m_histogram; }

    // What the current tab and layout show, top to bottom, then left to right within a grid.
    QList<AdjustmentSliderRow*> rows() const { return m_rows; }
    AdjustmentSliderRow* row(SliderDefinition::Field field) const;
    // Section titles as the user reads them, upper-cased aside; the histogram's comes first.
    QStringList sectionTitles() const;
    // The tone-curve section's parts; none in the two-column layout.
    ToneCurveEditorView* toneCurveEditor() const { return m_curve; }
    QList<QAbstractButton*> curvePresetButtons() const { return m_presetButtons; }
    QAbstractButton* curveResetButton() const { return m_curveReset; }
    HistogramView* histogramView() const { return m_histogramView; }

Q_SIGNALS:
    // Every edit: the whole adjustments with the change made.
    void settingsEdited(const ImageEditSettings& settings);
    void autoExposureRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    QWidget* buildHistogramSection(QWidget* parent);
    QWidget* buildSliderSection(
        QWidget* parent, const char* de, const char* en, const QList<SliderDefinition::Field>& fields);
    QWidget* buildSliderGrid(QWidget* parent, const QList<SliderDefinition::Field>& fields);
    QWidget* buildToneCurveSection(QWidget* parent);
    AdjustmentSliderRow* buildRow(QWidget* parent, SliderDefinition::Field field);
    EditorSectionHeader* buildHeader(QWidget* parent, int spacing, const char* de, const char* en);

    void write(const ImageEditSettings& settings);
    void syncBlackAndWhiteMode(ImageEditWorkspaceTab tab);
    void refresh();
    void restyle();

    ImageEditSettings m_settings;
    ImageEditWorkspaceTab m_selectedTab = ImageEditWorkspaceTab::basics;
    bool m_singleColumn;
    QImage m_previewImage;
    ColorScheme m_scheme = ColorScheme::dark;
    bool m_autoExposureAvailable = false;
    HistogramData* m_histogram;

    QVBoxLayout* m_layout;
    QWidget* m_content = nullptr;
    QList<AdjustmentSliderRow*> m_rows;
    QList<EditorSectionHeader*> m_headers;
    HistogramView* m_histogramView = nullptr;
    ToneCurveEditorView* m_curve = nullptr;
    QList<QAbstractButton*> m_presetButtons;
    QAbstractButton* m_curveReset = nullptr;
    QLabel* m_curveHint = nullptr;
};
