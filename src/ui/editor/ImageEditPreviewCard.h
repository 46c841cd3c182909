#pragma once
// The image editor's preview card: the photo being edited in the zoomable before/after view, under
// a zoom bar (slider, percentage, before/after, 1:1, fit), or a placeholder while there is no
// preview. It also holds the editor's zoom rules as the screen applies them: the viewport the photo
// is fitted into, which picture is shown, and what the slider and the buttons make of the zoom.
// The zoom is the screen's owner's; the card reports every change it makes and shows whatever it
// is given. The pan, hover, drag and pointer state are its own, kept by the zoomable view.

#include "ColorScheme.h"
#include "ImageEditEnums.h"

#include <QImage>
#include <QSizeF>
#include <QWidget>

class EditorGlyphView;
class EditorLabelButton;
class QLabel;
class QVBoxLayout;
class ResettableZoomSlider;
class ZoomableEditPreview;

class ImageEditPreviewCard : public QWidget
{
    Q_OBJECT
public:
    explicit ImageEditPreviewCard(QWidget* parent = nullptr);

    // What the screen gives.
    void setBorderedPreview(const QImage& image);
    void setImageOnlyPreview(const QImage& image);
    void setBeforeBorderedPreview(const QImage& image);
    void setBeforeImageOnlyPreview(const QImage& image);
    void setCompareRenderable(bool renderable);
    void setCompareLoadingVisible(bool visible);
    void setExpandedLayout(bool expanded);
    void setShowingBefore(bool showing);
    void setPreviewStyle(ImageEditPreviewStyle style);
    void setPreviewZoom(double zoom);
    double previewZoom() const { return m_zoom; }
    void setDisplayScale(double scale);

    // The fit scale: the smaller of the viewport's side ratios to the picture's size in image points
    // (pixels over the display scale, when that is above 1); 1 for an empty picture or viewport.
    static double imageFitZoomScale(const QImage& image, const QSizeF& viewport, double displayScale);
    // The area the photo is drawn in: the card's size less the zoom bar (`zoomBarHeight`, its top
    // margin included) and the margins around the photo, each side at least 40. Fitted into
    // anything larger, the photo would be cut at the sides and the cut part out of the pan's reach.
    QSizeF viewport() const;
    static QSizeF viewport(const QSizeF& cardSize, bool expanded, double zoomBarHeight);
    // Around the photo: 18 in the panel, 8 in the large window.
    static int photoInset(bool expanded) { return expanded ? 8 : 18; }
    // The framed picture when that is asked for and present, else the bare one, or the other way
    // round; null when neither exists. The before picture is the one of the same kind.
    QImage displayedImage() const;
    QImage displayedBeforeImage() const;
    double fitScale() const;
    // Fit x zoom in percent, halves away from zero.
    int effectiveZoomPercent(const QImage& image, const QSizeF& viewport) const;
    // Within 3 % of 100 % back to fit, else to 100 %; the pan goes back to the centre either way.
    void toggleFitAndPixelPerfect(const QImage& image, const QSizeF& viewport);
    // 1:1, fit, and a reset from the owner (also to fit); each clears the pan.
    void showPixelPerfect();
    void showFit();
    // Moves the zoom slider to an effective scale as a hand would.
    void writeSliderValue(double effectiveScale);

    ZoomableEditPreview* zoomableView() const { return m_zoomable; }
    ResettableZoomSlider* zoomSlider() const { return m_slider; }
    QLabel* percentLabel() const { return m_percent; }
    EditorLabelButton* compareToggle() const { return m_compare; }
    EditorLabelButton* pixelPerfectButton() const { return m_pixelPerfect; }
    EditorLabelButton* fitButton() const { return m_fit; }
    QWidget* zoomBar() const { return m_zoomBar; }
    QWidget* placeholder() const { return m_placeholder; }
    QLabel* placeholderLabel() const { return m_placeholderText; }

Q_SIGNALS:
    void previewZoomWritten(double zoom);
    void toggleBeforeAfterRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void writeZoom(double zoom);
    void clearPan();
    void refresh();
    void relayout();
    void restyle();
    void retranslate();

    QImage m_borderedPreview;
    QImage m_imageOnlyPreview;
    QImage m_beforeBorderedPreview;
    QImage m_beforeImageOnlyPreview;
    bool m_compareRenderable = false;
    bool m_compareLoadingVisible = false;
    bool m_expanded = false;
    bool m_showingBefore = false;
    ImageEditPreviewStyle m_previewStyle = ImageEditPreviewStyle::imageOnly;
    double m_zoom = 1;
    double m_displayScale = 2;
    ColorScheme m_scheme = ColorScheme::dark;
    // What the zoomable view was last given.
    QImage m_shownBefore;
    QSizeF m_shownViewport;
    double m_shownDisplayScale = 0;
    // While the card itself hands a zoom to the zoomable view, whose echo is no user's change.
    bool m_applyingZoom = false;

    QVBoxLayout* m_column;
    QWidget* m_content;
    QVBoxLayout* m_contentLayout;
    QWidget* m_zoomBar;
    QLabel* m_zoomLabel;
    ResettableZoomSlider* m_slider;
    QLabel* m_percent;
    EditorLabelButton* m_compare;
    EditorLabelButton* m_pixelPerfect;
    EditorLabelButton* m_fit;
    QWidget* m_zoomableFrame;
    ZoomableEditPreview* m_zoomable;
    QWidget* m_placeholder;
    EditorGlyphView* m_placeholderIcon;
    QLabel* m_placeholderText;
};
