#pragma once
// The image editor's screen: a toolbar above the preview card and the controls card, stacked in
// one column inside the panel (or any space narrower than 720 points) and side by side, with the
// controls in a scrolling column of 394 points, when it fills the large editor window.
//
// Its owner gives it every value through the setters, whenever a value changes (an unchanged value
// costs nothing), and hears the user's changes through the ...Written signals and the requests. The
// screen does not wait for an answer: it goes on from what it reported until the owner gives it
// something else, so an owner may write a value back at once, later, or not at all. Its own state
// is the pan, hover, drag and pointer state of the preview and the display scale.

#include "ColorScheme.h"
#include "ImageEditEnums.h"
#include "ImageEditSettings.h"

#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QWidget>

#include <optional>

class ImageEditControlsCard;
class ImageEditControlsView;
class ImageEditPreviewCard;
class ImageEditWorkspaceToolbar;
class QScrollArea;
class QVBoxLayout;
class QHBoxLayout;
class WindowDisplayScaleReader;

class ImageEditWorkspaceView : public QWidget
{
    Q_OBJECT
public:
    explicit ImageEditWorkspaceView(QWidget* parent = nullptr);

    void setImageName(const QString& name);
    QString imageName() const { return m_imageName; }
    // A null picture is none.
    void setBorderedPreview(const QImage& image);
    QImage borderedPreview() const { return m_borderedPreview; }
    void setImageOnlyPreview(const QImage& image);
    QImage imageOnlyPreview() const { return m_imageOnlyPreview; }
    void setBeforeBorderedPreview(const QImage& image);
    QImage beforeBorderedPreview() const { return m_beforeBorderedPreview; }
    void setBeforeImageOnlyPreview(const QImage& image);
    QImage beforeImageOnlyPreview() const { return m_beforeImageOnlyPreview; }
    void setCompareRenderable(bool renderable);
    bool compareRenderable() const { return m_compareRenderable; }
    void setCompareLoadingVisible(bool visible);
    bool compareLoadingVisible() const { return m_compareLoadingVisible; }
    // Each change of a token acts once: the reset returns the zoom to fit, the toggle switches
    // between fit and 100 %. The first value a screen is given is where it starts from, so a screen
    // made while the owner's tokens already count does not act on them.
    void setResetToFitToken(int token);
    int resetToFitToken() const { return m_resetToFitToken.value_or(0); }
    void setZoomToggleToken(int token);
    // Takes the token as it is without toggling: for a screen that is not on show, whose viewport
    // is not the one the user sees.
    void adoptZoomToggleToken(int token) { m_zoomToggleToken = token; }
    int zoomToggleToken() const { return m_zoomToggleToken.value_or(0); }
    void setExpandedLayout(bool expanded);
    bool isExpandedLayout() const { return m_expandedLayout; }
    void setShowingBefore(bool showing);
    bool isShowingBefore() const { return m_showingBefore; }
    void setPreviewStyle(ImageEditPreviewStyle style);
    ImageEditPreviewStyle previewStyle() const { return m_previewStyle; }
    void setPreviewZoom(double zoom);
    double previewZoom() const;
    void setSelectedTab(ImageEditWorkspaceTab tab);
    ImageEditWorkspaceTab selectedTab() const;
    void setSettings(const ImageEditSettings& settings);
    ImageEditSettings settings() const;
    void setCanPasteSettings(bool canPaste);
    bool canPasteSettings() const { return m_canPasteSettings; }
    ColorScheme colorScheme() const { return m_scheme; }
    // The starting value; afterwards the screen follows the screen it is shown on. Below 1 counts as
    // 1, and a change of 0.001 or less is no change.
    void setDisplayScale(double scale);
    double displayScale() const { return m_displayScale; }

    // The screen's own view state.
    QSizeF previewPanOffset() const;
    QSizeF previewPanStartOffset() const;
    bool isHoveringZoomedPreview() const;
    bool isDraggingZoomedPreview() const;
    bool isHoveringCompareHandle() const;
    bool isDraggingCompareHandle() const;
    QPointF lastPreviewPointerLocation() const;

    // Narrower than 720 points: one column with the compact toolbar.
    bool isNarrow() const { return m_narrow; }
    // The side-by-side arrangement of the large window.
    bool isSideBySide() const { return m_expandedLayout && !m_narrow; }

    ImageEditWorkspaceToolbar* toolbar() const { return m_toolbar; }
    ImageEditPreviewCard* previewCard() const { return m_previewCard; }
    ImageEditControlsCard* controlsCard() const { return m_controlsCard; }
    ImageEditControlsView* controlsView() const;
    QScrollArea* controlsScrollArea() const { return m_controlsScroll; }
    WindowDisplayScaleReader* displayScaleReader() const { return m_displayScaleReader; }

Q_SIGNALS:
    void expandedLayoutWritten(bool expanded);
    void showingBeforeWritten(bool showing);
    void previewStyleWritten(ImageEditPreviewStyle style);
    void previewZoomWritten(double zoom);
    void selectedTabWritten(ImageEditWorkspaceTab tab);
    void settingsWritten(const ImageEditSettings& settings);
    void copySettingsRequested();
    void pasteSettingsRequested();
    void resetSettingsRequested();
    void toggleBeforeAfterRequested();
    void cancelRequested();
    void doneRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();
    void reportedDisplayScale(double scale);
    void toggleZoomFromKeyboard();

    QString m_imageName;
    QImage m_borderedPreview;
    QImage m_imageOnlyPreview;
    QImage m_beforeBorderedPreview;
    QImage m_beforeImageOnlyPreview;
    bool m_compareRenderable = false;
    bool m_compareLoadingVisible = false;
    std::optional<int> m_resetToFitToken;
    std::optional<int> m_zoomToggleToken;
    bool m_expandedLayout = false;
    bool m_showingBefore = false;
    ImageEditPreviewStyle m_previewStyle = ImageEditPreviewStyle::imageOnly;
    bool m_canPasteSettings = false;
    ColorScheme m_scheme = ColorScheme::dark;
    double m_displayScale = 2;
    bool m_narrow = false;
    // Which arrangement the children are in; none before the first.
    std::optional<std::pair<bool, bool>> m_arrangement;

    QVBoxLayout* m_outer;
    QHBoxLayout* m_sideBySide;
    ImageEditWorkspaceToolbar* m_toolbar;
    ImageEditPreviewCard* m_previewCard;
    ImageEditControlsCard* m_controlsCard;
    QScrollArea* m_controlsScroll;
    QWidget* m_controlsColumn;
    WindowDisplayScaleReader* m_displayScaleReader;
};
