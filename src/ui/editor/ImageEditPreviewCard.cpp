/*
 * Shows the edited photo under a bar of zoom controls, or a placeholder while there is no picture.
 * The setters store what changed and call refresh(), which works out the picture to show, its
 * before picture, the fit scale and the slider's state afresh and hands them to the child widgets.
 * The zoom is relative to the fit, so 1 means fitted at every card size. Zooms made by the user
 * pass through writeZoom(), which also reports them, while setPreviewZoom() applies the owner's
 * zoom silently.
 */
#include "ImageEditPreviewCard.h"

#include "EditorCardStyle.h"
#include "EditorLabelButton.h"
#include "ImageEditText.h"
#include "ImageEditZoom.h"
#include "L10n.h"
#include "PanelColors.h"
#include "PanelFonts.h"
#include "PreviewGlyph.h"
#include "ResettableZoomSlider.h"
#include "Retranslate.h"
#include "Theme.h"
#include "ZoomableEditPreview.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

using PanelColors::withOpacity;

namespace {

// The least width and height of the photo area used for the fit, so a card that is tiny or not yet
// laid out never leads to a zero or negative size.
constexpr double minimumViewportSide = 40;

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

// Two pictures are the same when they share their pixels, or are both missing.
bool samePicture(const QImage& a, const QImage& b)
{
    return a.isNull() == b.isNull() && (a.isNull() || a.cacheKey() == b.cacheKey());
}

// Tells whether the stored picture was replaced, so the setters refresh only for a picture that is
// really new.
bool replacePicture(QImage& stored, const QImage& given)
{
    if (samePicture(stored, given))
        return false;
    stored = given;
    return true;
}

QLabel* plainLabel(QWidget* parent, const QFont& font)
{
    auto* label = new QLabel(parent);
    // Text is shown as it stands, never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    return label;
}

} // namespace

ImageEditPreviewCard::ImageEditPreviewCard(QWidget* parent)
    : QWidget(parent)
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);

    m_content = new QWidget(this);
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->setSpacing(0);

    m_zoomBar = new QWidget(m_content);
    auto* bar = new QHBoxLayout(m_zoomBar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(10);
    // This stretch and the equal one at the end of the bar share the spare width, which keeps the
    // controls centred.
    bar->addStretch(1);
    m_zoomLabel = plainLabel(m_zoomBar, panelFont(11, QFont::DemiBold));
    // The same word in every language.
    m_zoomLabel->setText(QStringLiteral("Zoom"));
    bar->addWidget(m_zoomLabel);
    m_slider = new ResettableZoomSlider(m_zoomBar);
    m_slider->setFixedHeight(18);
    m_slider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    bar->addWidget(m_slider, 1);
    QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    digits.setPixelSize(11);
    digits.setWeight(QFont::Bold);
    m_percent = plainLabel(m_zoomBar, digits);
    // The fixed width, together with digits of equal width, keeps the bar from shifting when the
    // number grows from 99% to 100%.
    m_percent->setFixedWidth(48);
    m_percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bar->addWidget(m_percent);

    m_compare = new EditorLabelButton(symbolGlyphPainter(SymbolGlyph::rectangleSplit2x1), 11, m_zoomBar);
    m_compare->setFont(panelFont(11, QFont::DemiBold));
    m_compare->setPadding(11, 5);
    // Clicking it leaves the keyboard focus where it was.
    m_compare->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(m_compare);
    m_pixelPerfect = new EditorLabelButton(GlyphPainter(), 0, m_zoomBar);
    m_fit = new EditorLabelButton(GlyphPainter(), 0, m_zoomBar);
    for (EditorLabelButton* button : {m_pixelPerfect, m_fit}) {
        button->setFont(panelFont(11));
        bar->addWidget(button);
    }
    bar->addStretch(1);
    m_contentLayout->addWidget(m_zoomBar);

    m_zoomableFrame = new QWidget(m_content);
    auto* frame = new QVBoxLayout(m_zoomableFrame);
    m_zoomable = new ZoomableEditPreview(m_zoomableFrame);
    m_zoomable->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    frame->addWidget(m_zoomable);
    // The stretch gives the frame all the height the zoom bar leaves, which is the split that
    // viewport() calculates.
    m_contentLayout->addWidget(m_zoomableFrame, 1);
    m_column->addWidget(m_content, 1);

    // Content and placeholder share the column, and refresh() shows exactly one of them; the
    // hidden one takes no space.
    m_placeholder = new QWidget(this);
    auto* placeholder = new QVBoxLayout(m_placeholder);
    placeholder->setContentsMargins(0, 0, 0, 0);
    placeholder->setSpacing(8);
    placeholder->addStretch(1);
    m_placeholderIcon = new EditorGlyphView(
        [](QPainter& painter, const QRectF& area, const QColor& color) {
            paintPreviewGlyph(painter, PreviewGlyph::photo, area, color);
        },
        26, m_placeholder);
    placeholder->addWidget(m_placeholderIcon, 0, Qt::AlignHCenter);
    m_placeholderText = plainLabel(m_placeholder, panelFont(12, QFont::DemiBold));
    m_placeholderText->setAlignment(Qt::AlignCenter);
    placeholder->addWidget(m_placeholderText, 0, Qt::AlignHCenter);
    placeholder->addStretch(1);
    m_column->addWidget(m_placeholder, 1);

    m_slider->onValueChanged = [this](double value) { writeSliderValue(value); };
    // The picture and the viewport are looked up at the moment of the double-click, so the toggle
    // works with the current fit.
    m_slider->onDoubleClick = [this] { toggleFitAndPixelPerfect(displayedImage(), viewport()); };
    connect(m_compare, &QAbstractButton::clicked, this, &ImageEditPreviewCard::toggleBeforeAfterRequested);
    connect(m_pixelPerfect, &QAbstractButton::clicked, this, &ImageEditPreviewCard::showPixelPerfect);
    connect(m_fit, &QAbstractButton::clicked, this, &ImageEditPreviewCard::showFit);
    // Pinches, wheel zooms and double-clicks on the photo.
    connect(m_zoomable, &ZoomableEditPreview::zoomChanged, this, [this](double zoom) {
        // setPreviewZoom() hands the zoom to this view, which may answer with this signal. Without
        // the check, a zoom set by the owner could be reported back as if the user had made it.
        if (m_applyingZoom)
            return;
        writeZoom(zoom);
    });

    // Margins, look and texts are set before the closing refresh(), because viewport() asks the
    // zoom bar for its height and that depends on them.
    relayout();
    themeWith(this, [this](const Theme& theme) {
        m_scheme = theme.scheme();
        restyle();
    });
    retranslateWith(this, [this] { retranslate(); });
    refresh();
}

double ImageEditPreviewCard::imageFitZoomScale(
    const QImage& image, const QSizeF& viewport, double displayScale)
{
    return ImageEditZoom::imageFitZoomScale(image.size(), viewport, displayScale);
}

QSizeF ImageEditPreviewCard::viewport(const QSizeF& cardSize, bool expanded, double zoomBarHeight)
{
    // The inset counts on both sides, and the bar takes height only. With an inset of 10 and a bar
    // of 30, a card of 600 by 400 leaves 580 by 350; a card 60 high would leave 10, which is
    // raised to 40.
    const double margins = 2.0 * photoInset(expanded);
    const double width = cardSize.width() - margins;
    const double height = cardSize.height() - zoomBarHeight - margins;
    return QSizeF(std::max(width, minimumViewportSide), std::max(height, minimumViewportSide));
}

QSizeF ImageEditPreviewCard::viewport() const
{
    // The bar is given the height it asks for; the photo's frame takes the rest.
    return viewport(QSizeF(size()), m_expanded, m_zoomBar->sizeHint().height());
}

QImage ImageEditPreviewCard::displayedImage() const
{
    // Each style falls back to the other picture when its own is missing, so the result is null
    // only when both are.
    if (m_previewStyle == ImageEditPreviewStyle::imageOnly)
        return m_imageOnlyPreview.isNull() ? m_borderedPreview : m_imageOnlyPreview;
    return m_borderedPreview.isNull() ? m_imageOnlyPreview : m_borderedPreview;
}

QImage ImageEditPreviewCard::displayedBeforeImage() const
{
    const QImage shown = displayedImage();
    if (shown.isNull())
        return {};
    // Chosen by the kind of picture shown, so a missing framed preview brings the bare before
    // picture with the bare photo.
    const bool showsFramed = m_previewStyle == ImageEditPreviewStyle::withFrame ? !m_borderedPreview.isNull()
                                                                                : m_imageOnlyPreview.isNull();
    // There is no fallback to the other kind here: if the matching before picture is missing, the
    // result is null, and a framed picture is never compared with a bare one.
    return showsFramed ? m_beforeBorderedPreview : m_beforeImageOnlyPreview;
}

double ImageEditPreviewCard::fitScale() const
{
    // Depends on the shown picture, the card's size and the display scale, so it is worked out on
    // each call and not stored.
    return imageFitZoomScale(displayedImage(), viewport(), m_displayScale);
}

int ImageEditPreviewCard::effectiveZoomPercent(const QImage& image, const QSizeF& viewport) const
{
    // Uses the picture and viewport passed in but the card's own zoom and display scale.
    return ImageEditZoom::effectiveZoomPercent(imageFitZoomScale(image, viewport, m_displayScale), m_zoom);
}

void ImageEditPreviewCard::toggleFitAndPixelPerfect(const QImage& image, const QSizeF& viewport)
{
    const double fit = imageFitZoomScale(image, viewport, m_displayScale);
    writeZoom(ImageEditZoom::toggledFitAndPixelPerfectZoom(fit, m_zoom));
    // The offset belongs to the old zoom, so after a jump between the two zooms the photo starts
    // centred again.
    clearPan();
}

void ImageEditPreviewCard::showPixelPerfect()
{
    // The stored zoom is relative to the fit, so the value that means one-to-one differs with
    // picture and card size and has to be derived at each click.
    writeZoom(ImageEditZoom::pixelPerfectZoom(fitScale()));
    clearPan();
}

void ImageEditPreviewCard::showFit()
{
    writeZoom(1);
    clearPan();
}

void ImageEditPreviewCard::writeSliderValue(double effectiveScale)
{
    // Worked out before anything is written, because it needs the zoom and the pan offset as they
    // were before the slider moved. The slider works in effective scale, while the card stores the
    // zoom relative to the fit.
    const ImageEditZoom::SliderWrite write
        = ImageEditZoom::sliderWrite(effectiveScale, fitScale(), m_zoom, m_zoomable->panOffset());
    writeZoom(write.zoom);
    m_zoomable->setPanOffset(write.panOffset);
    // Both offsets are set to the same value, here and in clearPan(), so the starting offset does
    // not keep a position from before the zoom.
    m_zoomable->setPanStartOffset(write.panOffset);
}

void ImageEditPreviewCard::writeZoom(double zoom)
{
    // Compared first, since setPreviewZoom() overwrites m_zoom and the two would be equal
    // afterwards. The signal goes out last, when the card already shows the new zoom.
    const bool changed = zoom != m_zoom;
    setPreviewZoom(zoom);
    if (changed)
        Q_EMIT previewZoomWritten(zoom);
}

void ImageEditPreviewCard::clearPan()
{
    m_zoomable->setPanOffset(QSizeF(0, 0));
    m_zoomable->setPanStartOffset(QSizeF(0, 0));
}

void ImageEditPreviewCard::setBorderedPreview(const QImage& image)
{
    if (replacePicture(m_borderedPreview, image))
        refresh();
}

void ImageEditPreviewCard::setImageOnlyPreview(const QImage& image)
{
    if (replacePicture(m_imageOnlyPreview, image))
        refresh();
}

void ImageEditPreviewCard::setBeforeBorderedPreview(const QImage& image)
{
    if (replacePicture(m_beforeBorderedPreview, image))
        refresh();
}

void ImageEditPreviewCard::setBeforeImageOnlyPreview(const QImage& image)
{
    if (replacePicture(m_beforeImageOnlyPreview, image))
        refresh();
}

void ImageEditPreviewCard::setCompareRenderable(bool renderable)
{
    if (renderable == m_compareRenderable)
        return;
    m_compareRenderable = renderable;
    refresh();
}

void ImageEditPreviewCard::setCompareLoadingVisible(bool visible)
{
    if (visible == m_compareLoadingVisible)
        return;
    m_compareLoadingVisible = visible;
    refresh();
}

void ImageEditPreviewCard::setExpandedLayout(bool expanded)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    // The zoom bar's margins change first, as refresh() calculates the photo area from the bar's
    // height: its top margin is 6 when expanded and 16 otherwise.
    relayout();
    refresh();
}

void ImageEditPreviewCard::setShowingBefore(bool showing)
{
    if (showing == m_showingBefore)
        return;
    m_showingBefore = showing;
    // The compare button's colours depend on this flag and are set only in restyle(); refresh()
    // then switches the comparison in the photo view.
    restyle();
    refresh();
}

void ImageEditPreviewCard::setPreviewStyle(ImageEditPreviewStyle style)
{
    if (style == m_previewStyle)
        return;
    m_previewStyle = style;
    refresh();
}

void ImageEditPreviewCard::setPreviewZoom(double zoom)
{
    // Both values are compared because they can differ: after a pinch the view already has the new
    // zoom while m_zoom still holds the old one, and the label and slider have yet to follow.
    if (zoom == m_zoom && zoom == m_zoomable->zoom())
        return;
    m_zoom = zoom;
    // Raised only around this call. The view lives in the same thread, so a signal it emits from
    // within setZoom() has been handled before the flag is lowered.
    m_applyingZoom = true;
    m_zoomable->setZoom(zoom);
    m_applyingZoom = false;
    refresh();
}

void ImageEditPreviewCard::setDisplayScale(double scale)
{
    if (scale == m_displayScale)
        return;
    m_displayScale = scale;
    refresh();
}

void ImageEditPreviewCard::refresh()
{
    const QImage shown = displayedImage();
    m_content->setVisible(!shown.isNull());
    m_placeholder->setVisible(shown.isNull());

    // Handing over what the view already has would only make it draw the large photo again.
    if (!samePicture(m_zoomable->preview(), shown))
        m_zoomable->setPreview(shown);
    const QImage before = displayedBeforeImage();
    // The card remembers the before picture it last handed over, so an unchanged one is not set
    // again.
    if (!samePicture(m_shownBefore, before)) {
        m_shownBefore = before;
        m_zoomable->setBeforePreview(before);
    }
    // Comparing and its loading state both need the before view to be on; the stored flags alone
    // show nothing and take effect once it is.
    m_zoomable->setCompareEnabled(m_showingBefore && m_compareRenderable);
    m_zoomable->setCompareLoading(m_showingBefore && m_compareLoadingVisible);
    const QSizeF area = viewport();
    const double fit = imageFitZoomScale(shown, area, m_displayScale);
    // The viewport, like the display scale below, is passed on only when it differs from the last
    // one given.
    if (m_shownViewport != area) {
        m_shownViewport = area;
        m_zoomable->setViewportSize(area);
    }
    // Passed on at every refresh, as a new picture, size or display scale can each change it.
    m_zoomable->setFitZoomScale(fit);
    if (m_shownDisplayScale != m_displayScale) {
        m_shownDisplayScale = m_displayScale;
        m_zoomable->setDisplayScale(m_displayScale);
    }

    const ImageEditZoom::SliderRange range = ImageEditZoom::sliderRange(fit);
    // The range goes before the value: both follow from the new fit, and the previous range might
    // not contain the new value.
    m_slider->setRange(range.lower, range.upper);
    m_slider->setZoomValue(ImageEditZoom::sliderValue(fit, m_zoom));
    // One text serves the label, its accessible name and the slider, so what is read aloud matches
    // what is seen.
    const QString percent
        = QString::number(ImageEditZoom::effectiveZoomPercent(fit, m_zoom)) + QLatin1Char('%');
    m_percent->setText(percent);
    m_percent->setAccessibleName(percent);
    m_slider->setAccessibleDescription(percent);
    m_slider->setValueText(percent);
}

void ImageEditPreviewCard::relayout()
{
    const int horizontal = m_expanded ? 8 : 16;
    const int top = m_expanded ? 6 : 16;
    // No bottom margin, because the photo frame's own inset already separates the two. Callers
    // must refresh() afterwards, since these margins and the inset change the photo area.
    m_zoomBar->layout()->setContentsMargins(horizontal, top, horizontal, 0);
    m_slider->setMaximumWidth(m_expanded ? 178 : 210);
    const int inset = photoInset(m_expanded);
    m_zoomableFrame->layout()->setContentsMargins(inset, inset, inset, inset);
}

void ImageEditPreviewCard::restyle()
{
    const ColorScheme scheme = m_scheme;
    setTextColor(m_zoomLabel, PanelColors::primaryText(scheme, 0.78));
    setTextColor(m_percent, PanelColors::primaryText(scheme, 0.72));
    setTextColor(m_placeholderText, PanelColors::primaryText(scheme, 0.72));
    m_placeholderIcon->setColor(PanelColors::primaryText(scheme, 0.45));
    for (EditorLabelButton* button : {m_pixelPerfect, m_fit})
        button->setLook(EditorLabelButton::borderedLook(scheme));

    EditorLabelButton::Look compare;
    compare.radius = -1;
    // While the before picture is shown the button is filled with the accent colour, so it reads
    // as switched on; otherwise it looks like a quiet chip in the scheme's colours.
    if (m_showingBefore) {
        compare.fill = PanelColors::accent();
        // A factor of 115 divides the brightness by 1.15, leaving about 87 percent of it while
        // pressed.
        compare.pressedFill = PanelColors::accent().darker(115);
        compare.stroke = Qt::transparent;
        compare.text = Qt::white;
    } else {
        compare.fill = EditorChipColors::fill(scheme);
        compare.pressedFill = PanelColors::primaryText(scheme, 0.16);
        compare.stroke = withOpacity(EditorChipColors::edge(scheme), 0.9);
        compare.text = PanelColors::primaryText(scheme, 0.9);
    }
    m_compare->setLook(compare);
    update();
}

void ImageEditPreviewCard::retranslate()
{
    // German and English are the plain arguments, and the other languages are set by field name.
    // C++ requires such named fields in the order they are declared, so a new language has to go
    // in its declared place.
    m_compare->setText(ImageEditText::value(u("Vorher/Nachher"), u("Before/After"),
        {.fr = u("Avant/Après"),
            .es = u("Antes/Después"),
            .it = u("Prima/Dopo"),
            .pt = u("Antes/Depois"),
            .nl = u("Voor/Na"),
            .pl = u("Przed/Po"),
            .ja = u("前/後"),
            .zh = u("前/后"),
            .sv = u("Före/Efter"),
            .tr = u("Önce/Sonra")}));
    // Read back from the button, so the text has to be set first; the same holds for the two
    // buttons below.
    m_compare->setAccessibleName(m_compare->text());
    m_pixelPerfect->setText(L10n::t(L10nKey::oneToOne));
    m_pixelPerfect->setAccessibleName(m_pixelPerfect->text());
    // German or English only, as the placeholder below.
    m_fit->setText(ImageEditText::value(u("Anpassen"), u("Fit")));
    m_fit->setAccessibleName(m_fit->text());
    m_placeholderText->setText(
        ImageEditText::value(u("Lade zuerst ein Vorschaubild."), u("Load a preview image first.")));
}

void ImageEditPreviewCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    EditorCardStyle::previewCard(m_scheme).paintSurface(painter, QRectF(rect()));
}

void ImageEditPreviewCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The fit follows the card's size, so a zoom of 1 stays fitted.
    refresh();
}
