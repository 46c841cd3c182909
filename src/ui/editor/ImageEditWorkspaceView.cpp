/*
 * Builds the editor's screen and passes values down to the toolbar, the preview card and the
 * controls card, and their signals up to the owner. Zoom, tab, settings and pan are read back from
 * the cards; the other values are also kept here for the getters. One method, relayout, arranges
 * the widgets: the constructor runs it last, and later a changed expanded flag or a resize across
 * the width limit runs it again. The controls card moves between two parents, this view and the
 * scrolling column, and whichever holds it paints its shadow.
 */
#include "ImageEditWorkspaceView.h"

#include "EditorCardStyle.h"
#include "ImageEditControlsCard.h"
#include "ImageEditPreviewCard.h"
#include "ImageEditWorkspaceToolbar.h"
#include "Theme.h"
#include "WindowDisplayScaleReader.h"
#include "ZoomableEditPreview.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The comparison is strict: 719 is narrow, 720 is not.
constexpr int narrowBelow = 720;
constexpr int controlsCardWidth = 390;
// Four points wider than the card, so the centred card has 2 on each side.
constexpr int controlsColumnWidth = 394;

// The scrolling column's content: the controls card at the top, its shadow beneath it.
class ControlsColumn : public QWidget
{
public:
    using QWidget::QWidget;
    ColorScheme scheme = ColorScheme::dark;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QList<QPair<const QWidget*, EditorCardStyle>> cards;
        // The card is a direct child only while the screen is side by side; otherwise the list
        // stays empty and no shadow is drawn here.
        for (const QWidget* child : findChildren<ImageEditControlsCard*>(Qt::FindDirectChildrenOnly))
            cards.append({child, EditorCardStyle::controlsCard(scheme)});
        paintEditorCardShadows(painter, this, cards);
    }
};

} // namespace

ImageEditWorkspaceView::ImageEditWorkspaceView(QWidget* parent)
    : QWidget(parent)
{
    // Stays empty until relayout at the end of the constructor fills it.
    m_outer = new QVBoxLayout(this);
    m_sideBySide = nullptr;

    m_toolbar = new ImageEditWorkspaceToolbar(this);
    m_previewCard = new ImageEditPreviewCard(this);
    m_previewCard->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_controlsCard = new ImageEditControlsCard(this);
    // The fixed vertical policy holds the card at its hinted height, so spare height goes to the
    // preview card or to the column's stretch.
    m_controlsCard->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    m_controlsScroll = new QScrollArea(this);
    m_controlsScroll->setFrameShape(QFrame::NoFrame);
    m_controlsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With no bar the column keeps the full width; the wheel still scrolls it.
    m_controlsScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_controlsScroll->setWidgetResizable(true);
    m_controlsScroll->setFixedWidth(controlsColumnWidth);
    m_controlsScroll->viewport()->setAutoFillBackground(false);
    m_controlsColumn = new ControlsColumn;
    auto* column = new QVBoxLayout(m_controlsColumn);
    // The card is centred in the column; below it stays room for its shadow.
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(0);
    // The stretch stays last and takes the spare height; relayout inserts the card at index 0,
    // above it.
    column->addStretch(1);
    // The scroll area takes ownership of the column here. The call also turns on the column's
    // background filling, so turning it off has to come afterwards.
    m_controlsScroll->setWidget(m_controlsColumn);
    // The scroll area fills what it is given; the column shows the screen's background through.
    m_controlsColumn->setAutoFillBackground(false);
    m_controlsScroll->hide();

    m_displayScaleReader = new WindowDisplayScaleReader(this);
    m_displayScaleReader->onChange = [this](double scale) { reportedDisplayScale(scale); };

    connect(m_toolbar, &ImageEditWorkspaceToolbar::copyRequested, this,
        &ImageEditWorkspaceView::copySettingsRequested);
    connect(m_toolbar, &ImageEditWorkspaceToolbar::pasteRequested, this,
        &ImageEditWorkspaceView::pasteSettingsRequested);
    // The style is applied before the signal goes out, so an owner that reads previewStyle() in
    // its slot gets the new value. The setter emits nothing, so writing the value back starts no
    // loop.
    connect(
        m_toolbar, &ImageEditWorkspaceToolbar::previewStyleChosen, this, [this](ImageEditPreviewStyle style) {
            setPreviewStyle(style);
            Q_EMIT previewStyleWritten(style);
        });
    connect(m_toolbar, &ImageEditWorkspaceToolbar::expandedLayoutToggled, this, [this] {
        const bool expanded = !m_expandedLayout;
        setExpandedLayout(expanded);
        Q_EMIT expandedLayoutWritten(expanded);
    });
    connect(m_toolbar, &ImageEditWorkspaceToolbar::cancelRequested, this,
        &ImageEditWorkspaceView::cancelRequested);
    connect(
        m_toolbar, &ImageEditWorkspaceToolbar::doneRequested, this, &ImageEditWorkspaceView::doneRequested);
    connect(m_previewCard, &ImageEditPreviewCard::previewZoomWritten, this,
        &ImageEditWorkspaceView::previewZoomWritten);
    // Only passed on: m_showingBefore changes when setShowingBefore is called, not here.
    connect(m_previewCard, &ImageEditPreviewCard::toggleBeforeAfterRequested, this,
        &ImageEditWorkspaceView::toggleBeforeAfterRequested);
    connect(m_controlsCard, &ImageEditControlsCard::settingsWritten, this,
        &ImageEditWorkspaceView::settingsWritten);
    connect(m_controlsCard, &ImageEditControlsCard::selectedTabWritten, this,
        &ImageEditWorkspaceView::selectedTabWritten);
    connect(m_controlsCard, &ImageEditControlsCard::resetSettingsRequested, this,
        &ImageEditWorkspaceView::resetSettingsRequested);

    // The toolbar and the cards take their colours themselves; the column paints their shadows.
    themeWith(this, [this](const Theme& theme) {
        m_scheme = theme.scheme();
        // The cast holds because the constructor always makes this widget a ControlsColumn; the
        // header knows it only as a QWidget, since the class is local to this file.
        static_cast<ControlsColumn*>(m_controlsColumn)->scheme = m_scheme;
        m_controlsColumn->update();
        update();
    });
    // Later reports reach the card only when they differ from m_displayScale, so the starting
    // value has to be handed over here.
    m_previewCard->setDisplayScale(m_displayScale);
    relayout();
}

void ImageEditWorkspaceView::setImageName(const QString& name)
{
    if (name == m_imageName)
        return;
    m_imageName = name;
    m_toolbar->setImageName(name);
}

void ImageEditWorkspaceView::setBorderedPreview(const QImage& image)
{
    m_borderedPreview = image;
    m_previewCard->setBorderedPreview(image);
}

// Unlike the bordered picture, this one also goes to the controls card.
void ImageEditWorkspaceView::setImageOnlyPreview(const QImage& image)
{
    m_imageOnlyPreview = image;
    m_previewCard->setImageOnlyPreview(image);
    m_controlsCard->setImageOnlyPreview(image);
}

void ImageEditWorkspaceView::setBeforeBorderedPreview(const QImage& image)
{
    m_beforeBorderedPreview = image;
    m_previewCard->setBeforeBorderedPreview(image);
}

void ImageEditWorkspaceView::setBeforeImageOnlyPreview(const QImage& image)
{
    m_beforeImageOnlyPreview = image;
    m_previewCard->setBeforeImageOnlyPreview(image);
    m_controlsCard->setBeforeImageOnlyPreview(image);
}

void ImageEditWorkspaceView::setCompareRenderable(bool renderable)
{
    m_compareRenderable = renderable;
    m_previewCard->setCompareRenderable(renderable);
}

void ImageEditWorkspaceView::setCompareLoadingVisible(bool visible)
{
    m_compareLoadingVisible = visible;
    m_previewCard->setCompareLoadingVisible(visible);
}

void ImageEditWorkspaceView::setResetToFitToken(int token)
{
    // An empty optional means no token yet, so the first value is only stored. Given 5, 5, 6, only
    // the 6 calls showFit. Any different value counts, a lower one too.
    const bool changed = m_resetToFitToken && *m_resetToFitToken != token;
    m_resetToFitToken = token;
    if (changed)
        m_previewCard->showFit();
}

void ImageEditWorkspaceView::setZoomToggleToken(int token)
{
    const bool changed = m_zoomToggleToken && *m_zoomToggleToken != token;
    // Stored before the toggle and whether or not a picture is shown, so a token that arrives
    // without a picture is used up and not acted on later.
    m_zoomToggleToken = token;
    if (changed)
        toggleZoomFromKeyboard();
}

void ImageEditWorkspaceView::toggleZoomFromKeyboard()
{
    // The same picture and viewport as the card's own toggle.
    const QImage shown = m_previewCard->displayedImage();
    if (shown.isNull())
        return;
    m_previewCard->toggleFitAndPixelPerfect(shown, m_previewCard->viewport());
}

void ImageEditWorkspaceView::setExpandedLayout(bool expanded)
{
    if (expanded == m_expandedLayout)
        return;
    m_expandedLayout = expanded;
    relayout();
}

void ImageEditWorkspaceView::setShowingBefore(bool showing)
{
    m_showingBefore = showing;
    m_previewCard->setShowingBefore(showing);
}

void ImageEditWorkspaceView::setPreviewStyle(ImageEditPreviewStyle style)
{
    m_previewStyle = style;
    m_previewCard->setPreviewStyle(style);
    m_toolbar->setPreviewStyle(style);
}

void ImageEditWorkspaceView::setPreviewZoom(double zoom)
{
    m_previewCard->setPreviewZoom(zoom);
}

double ImageEditWorkspaceView::previewZoom() const
{
    return m_previewCard->previewZoom();
}

void ImageEditWorkspaceView::setSelectedTab(ImageEditWorkspaceTab tab)
{
    m_controlsCard->setSelectedTab(tab);
}

ImageEditWorkspaceTab ImageEditWorkspaceView::selectedTab() const
{
    return m_controlsCard->selectedTab();
}

// No copy is kept here; settings() asks the controls card, so the two cannot drift apart.
void ImageEditWorkspaceView::setSettings(const ImageEditSettings& settings)
{
    m_controlsCard->setSettings(settings);
}

ImageEditSettings ImageEditWorkspaceView::settings() const
{
    return m_controlsCard->settings();
}

void ImageEditWorkspaceView::setCanPasteSettings(bool canPaste)
{
    m_canPasteSettings = canPaste;
    m_toolbar->setCanPasteSettings(canPaste);
}

void ImageEditWorkspaceView::setDisplayScale(double scale)
{
    reportedDisplayScale(scale);
}

void ImageEditWorkspaceView::reportedDisplayScale(double scale)
{
    // A screen reported below 1 would enlarge the pixels; tiny differences are rounding.
    const double value = std::max(scale, 1.0);
    // Compared with the last applied value, so small steps add up until they count. From 2, a
    // report of 2.0005 is dropped and 1.5 is passed on; 0.5 becomes 1. The negated test also drops
    // a NaN, for which every comparison is false.
    if (!(std::abs(value - m_displayScale) > 0.001))
        return;
    m_displayScale = value;
    m_previewCard->setDisplayScale(value);
}

QSizeF ImageEditWorkspaceView::previewPanOffset() const
{
    return m_previewCard->zoomableView()->panOffset();
}

QSizeF ImageEditWorkspaceView::previewPanStartOffset() const
{
    return m_previewCard->zoomableView()->panStartOffset();
}

bool ImageEditWorkspaceView::isHoveringZoomedPreview() const
{
    return m_previewCard->zoomableView()->isHovering();
}

bool ImageEditWorkspaceView::isDraggingZoomedPreview() const
{
    return m_previewCard->zoomableView()->isDragging();
}

bool ImageEditWorkspaceView::isHoveringCompareHandle() const
{
    return m_previewCard->zoomableView()->isHoveringCompareHandle();
}

bool ImageEditWorkspaceView::isDraggingCompareHandle() const
{
    return m_previewCard->zoomableView()->isDraggingCompareHandle();
}

QPointF ImageEditWorkspaceView::lastPreviewPointerLocation() const
{
    return m_previewCard->zoomableView()->pointerLocation();
}

ImageEditControlsView* ImageEditWorkspaceView::controlsView() const
{
    return m_controlsCard->controlsView();
}

void ImageEditWorkspaceView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only crossing the limit matters: 900 to 800 leaves the arrangement alone, 800 to 700
    // rebuilds it.
    if ((width() < narrowBelow) != m_narrow)
        relayout();
}

void ImageEditWorkspaceView::relayout()
{
    m_narrow = width() < narrowBelow;
    // Both flags are compared, not just the side-by-side result: a narrow screen is stacked either
    // way, but the toolbar and the preview card still need to hear that the expanded flag changed.
    const std::pair<bool, bool> arrangement {m_narrow, m_expandedLayout};
    if (m_arrangement == arrangement)
        return;
    m_arrangement = arrangement;

    // Empty the column; the widgets stay and are placed again below.
    // A nested layout is its own item; deleting it leaves its widgets alone.
    while (QLayoutItem* item = m_outer->takeAt(0))
        delete item;
    // The loop has just deleted this layout if there was one, so the pointer must not outlive it.
    m_sideBySide = nullptr;

    const bool sideBySide = isSideBySide();
    // Expanded at 900 wide gives 0, not expanded at 900 gives 10, and 600 gives 8 in both cases.
    const int padding = m_narrow ? 8 : (m_expandedLayout ? 0 : 10);
    m_outer->setContentsMargins(padding, padding, padding, padding);
    m_toolbar->setArrangement(m_narrow, m_expandedLayout);
    m_previewCard->setExpandedLayout(m_expandedLayout);
    // Takes the effective arrangement, so an expanded but narrow screen configures the card as
    // stacked.
    m_controlsCard->setConfiguration(sideBySide, sideBySide);
    m_outer->addWidget(m_toolbar);
    if (sideBySide) {
        m_outer->setSpacing(4);
        // Lifts the 240 or 320 minimum that the stacked form sets.
        m_previewCard->setMinimumHeight(0);
        auto* column = static_cast<QVBoxLayout*>(m_controlsColumn->layout());
        m_controlsCard->setFixedWidth(controlsCardWidth);
        // Adding the card to this layout also makes the column its parent, which moves the shadow
        // painting there.
        column->insertWidget(0, m_controlsCard, 0, Qt::AlignHCenter | Qt::AlignTop);
        m_controlsScroll->show();
        m_sideBySide = new QHBoxLayout;
        m_sideBySide->setSpacing(2);
        m_sideBySide->addWidget(m_previewCard, 1);
        m_sideBySide->addWidget(m_controlsScroll, 0);
        m_outer->addLayout(m_sideBySide, 1);
    } else {
        m_outer->setSpacing(m_narrow ? 6 : 8);
        m_previewCard->setMinimumHeight(m_narrow ? 240 : 320);
        // A fixed width sets both minimum and maximum, so both are released to let the card fill
        // the single column again.
        m_controlsCard->setMinimumWidth(0);
        m_controlsCard->setMaximumWidth(QWIDGETSIZE_MAX);
        // Takes the card out of the scrolling column before that is hidden. Changing the parent
        // hides a widget, hence the show() that follows; on the first run the parent is already
        // this view and nothing moves.
        m_controlsCard->setParent(this);
        m_controlsCard->show();
        m_controlsScroll->hide();
        m_outer->addWidget(m_previewCard, 1);
        m_outer->addWidget(m_controlsCard, 0);
    }
    update();
}

void ImageEditWorkspaceView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QList<QPair<const QWidget*, EditorCardStyle>> cards {{m_toolbar, EditorCardStyle::toolbar(m_scheme)}};
    // In the side-by-side form the card belongs to the column, which paints the shadow itself so
    // that it scrolls along with the card.
    if (m_controlsCard->parentWidget() == this)
        cards.append({m_controlsCard, EditorCardStyle::controlsCard(m_scheme)});
    paintEditorCardShadows(painter, this, cards);
}
