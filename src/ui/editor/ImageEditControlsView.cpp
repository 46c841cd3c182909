/*
 * Builds the adjustment panel for the current tab and layout and keeps its controls in step with
 * one adjustments value. An edit in a control copies that value, changes one part of it and goes
 * through write(), which stores it, refreshes the controls and then emits. Values from the owner
 * take setSettings() instead and are shown without being emitted. A new layout, or a step onto or
 * off the black-and-white tab, throws the content widget away and builds another; the adjustments,
 * the preview picture and the histogram data live outside it and carry over.
 */
#include "ImageEditControlsView.h"

#include "AdjustmentSliderRow.h"
#include "EditorSectionHeader.h"
#include "HistogramData.h"
#include "HistogramView.h"
#include "ImageEditText.h"
#include "PaddedTextButton.h"
#include "PanelColors.h"
#include "PanelFonts.h"
#include "Retranslate.h"
#include "SymbolGlyph.h"
#include "Theme.h"
#include "ToneCurveEditorView.h"
#include "ToneCurvePreset.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QShowEvent>
#include <QVBoxLayout>

using PanelColors::withOpacity;

namespace {

using Field = SliderDefinition::Field;

// The order in these three lists is the order on screen: top to bottom in a titled section and,
// once two lists are interleaved, top to bottom within one grid column.
const QList<Field> basicsToneFields {&ImageEditSettings::exposure, &ImageEditSettings::shadows,
    &ImageEditSettings::highlights, &ImageEditSettings::contrast};
const QList<Field> colorFields {&ImageEditSettings::temperature, &ImageEditSettings::tint,
    &ImageEditSettings::clarity, &ImageEditSettings::saturation};
const QList<Field> channelFields {&ImageEditSettings::channelMixRed, &ImageEditSettings::channelMixYellow,
    &ImageEditSettings::channelMixGreen, &ImageEditSettings::channelMixBlue};

// a0, b0, a1, b1, ... up to the longer list's length; the shorter list's missing places are skipped.
QList<Field> interleaved(const QList<Field>& a, const QList<Field>& b)
{
    // In a two-column grid the first list fills the left column and the second the right one, as
    // long as the first is no more than one longer. Five tone fields and four colour fields give
    // exposure, temperature, shadows, tint and so on, with vignette last and alone on the left.
    QList<Field> result;
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        if (i < a.size())
            result.append(a.at(i));
        if (i < b.size())
            result.append(b.at(i));
    }
    return result;
}

// A widget holding a column without margins, but `top` points above it.
QVBoxLayout* columnIn(QWidget* widget, int spacing, int top = 0)
{
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(0, top, 0, 0);
    column->setSpacing(spacing);
    return column;
}

QString inlineText(const char* de, const char* en)
{
    // The bytes are read as UTF-8, which the umlaut in the German reset text needs.
    return ImageEditText::value(QString::fromUtf8(de), QString::fromUtf8(en));
}

// A small bordered button with the preset's name, in the accent colour while its curve is the one
// the adjustments hold; it is checked then, so a screen reader tells it too.
class CurvePresetButton : public PaddedTextButton
{
public:
    explicit CurvePresetButton(const QString& label, QWidget* parent)
        : PaddedTextButton(7, 2, parent)
    {
        setText(label);
        setFont(panelFont(10, QFont::DemiBold));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setCheckable(true);
    }
    void setLook(ColorScheme scheme, bool active)
    {
        m_scheme = scheme;
        // setChecked() sets the state directly and does not pass through nextCheckState(), so the
        // empty override below blocks clicks but not this. It does not emit clicked() either, so
        // showing a state cannot write a curve.
        setChecked(active);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Half a pixel inwards on each side, so the one-pixel outline falls on whole pixels and is
        // not cut off at the widget's edge.
        const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(PanelColors::primaryText(m_scheme, hasFocus() ? 0.4 : 0.16), 1));
        painter.setBrush(PanelColors::primaryText(m_scheme, isDown() ? 0.16 : 0.07));
        painter.drawRoundedRect(bounds, 4, 4);
        painter.setFont(drawnFont());
        painter.setPen(isChecked() ? PanelColors::accent() : PanelColors::primaryText(m_scheme, 0.65));
        painter.drawText(drawnTextArea(), Qt::AlignCenter, text());
    }
    // Whether it is checked is the adjustments' to say: a click only writes the preset's curve.
    void nextCheckState() override { }

private:
    ColorScheme m_scheme = ColorScheme::dark;
};

// The curve's way back to the diagonal: a turning arrow without a frame.
class CurveResetButton : public QAbstractButton
{
public:
    explicit CurveResetButton(QWidget* parent)
        : QAbstractButton(parent)
    {
        setFixedSize(16, 16);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        // This button follows the theme by itself, unlike the preset buttons, which get the scheme
        // from the panel through setLook().
        themeWith(this, [this](const Theme& theme) {
            m_scheme = theme.scheme();
            update();
        });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QColor color = PanelColors::primaryText(m_scheme, isDown() ? 0.85 : 0.55);
        // Ten points of glyph with 3 on each side fill the fixed size of 16.
        paintSymbolGlyph(painter, SymbolGlyph::arrowCounterclockwise, QRectF(3, 3, 10, 10), color);
        if (hasFocus()) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(withOpacity(PanelColors::accent(), 0.8), 1));
            painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        }
    }

private:
    ColorScheme m_scheme = ColorScheme::dark;
};

void setTextColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

} // namespace

ImageEditControlsView::ImageEditControlsView(bool singleColumn, QWidget* parent)
    : QWidget(parent)
    , m_singleColumn(singleColumn)
    , m_histogram(new HistogramData(this))
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(8);
    // The blue channel's signal stands for all three here, so the red and green bins must already
    // be up to date when it is emitted.
    connect(m_histogram, &HistogramData::bBinsChanged, this, [this] {
        if (m_histogramView)
            m_histogramView->setBins(m_histogram->rBins(), m_histogram->gBins(), m_histogram->bBins());
    });
    // The rows, headers, histogram and curve take their colours themselves; the first content
    // below is styled as it is built.
    themeWith(this, [this](const Theme& theme) {
        m_scheme = theme.scheme();
        if (m_content)
            restyle();
    });
    rebuild();
}

ImageEditControlsView::~ImageEditControlsView() = default;

void ImageEditControlsView::setSettings(const ImageEditSettings& settings)
{
    // write() stores the value before it emits, so an owner that hands the same value straight
    // back ends here and the controls are not set a second time.
    if (settings == m_settings)
        return;
    m_settings = settings;
    refresh();
}

void ImageEditControlsView::setSelectedTab(ImageEditWorkspaceTab tab)
{
    if (tab == m_selectedTab)
        return;
    // Read before the tab is replaced, since only a change of this answer needs new rows. From
    // basics to toneCurve it stays false and the rows are kept; from basics to blackAndWhite it
    // turns true and they are rebuilt.
    const bool bwBefore = m_selectedTab == ImageEditWorkspaceTab::blackAndWhite;
    m_selectedTab = tab;
    // Basics and toneCurve show the same page.
    if (bwBefore != (tab == ImageEditWorkspaceTab::blackAndWhite))
        rebuild();
    // While the panel is hidden no edit is reported; showEvent() makes up for it with the tab
    // selected by then. It comes after the rebuild, so the refresh in write() reaches the new
    // rows.
    if (isVisible())
        syncBlackAndWhiteMode(tab);
}

void ImageEditControlsView::setSingleColumn(bool singleColumn)
{
    if (singleColumn == m_singleColumn)
        return;
    m_singleColumn = singleColumn;
    rebuild();
}

void ImageEditControlsView::setPreviewImage(const QImage& image)
{
    // Copies of a QImage share their cache key, so being given the same picture again costs no new
    // histogram.
    if (image.cacheKey() == m_previewImage.cacheKey() && image.isNull() == m_previewImage.isNull())
        return;
    m_previewImage = image;
    // A hidden panel only remembers the picture; showEvent() has its histogram worked out later.
    if (isVisible())
        m_histogram->update(m_previewImage);
}

void ImageEditControlsView::setAutoExposureAvailable(bool available)
{
    // There is no early return for an unchanged value: rebuild() calls this with the stored value
    // to bring a newly made exposure row up to date, and that row would otherwise miss the
    // setting.
    m_autoExposureAvailable = available;
    // Found by its adjustment, not its title, so it is there in every language.
    if (AdjustmentSliderRow* exposure = row(&ImageEditSettings::exposure))
        exposure->setAutoButtonShown(available);
}

AdjustmentSliderRow* ImageEditControlsView::row(SliderDefinition::Field field) const
{
    // Only the rows of the current page are searched, so a field the page does not offer, such as
    // temperature on the black-and-white tab, gives null.
    for (AdjustmentSliderRow* candidate : m_rows) {
        if (candidate->field() == field)
            return candidate;
    }
    return nullptr;
}

QStringList ImageEditControlsView::sectionTitles() const
{
    QStringList titles;
    // Headers are appended as they are built, which is from top to bottom.
    for (const EditorSectionHeader* header : m_headers)
        titles.append(header->title());
    return titles;
}

void ImageEditControlsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, for example when a minimized window returns.
    // Only a show by the program has to catch up on what was held back while the panel was hidden.
    if (event->spontaneous())
        return;
    syncBlackAndWhiteMode(m_selectedTab);
    m_histogram->update(m_previewImage);
}

void ImageEditControlsView::rebuild()
{
    // Later, not now: the owner may answer an edit from one of these rows with a new tab, while the
    // row is still sending it.
    if (m_content) {
        // Deletion waits for the event loop, so the old content is hidden and taken out of the
        // layout now; otherwise it would stand beside the new one until then.
        m_content->hide();
        m_layout->removeWidget(m_content);
        m_content->deleteLater();
    }
    // The old controls still exist at this point. Forgetting them here keeps refresh(), row() and
    // the histogram's signal from reaching widgets that are about to be deleted.
    m_rows.clear();
    m_headers.clear();
    m_presetButtons.clear();
    m_histogramView = nullptr;
    m_curve = nullptr;
    m_curveReset = nullptr;
    m_curveHint = nullptr;

    m_content = new QWidget(this);
    const bool blackAndWhite = m_selectedTab == ImageEditWorkspaceTab::blackAndWhite;
    QVBoxLayout* column = columnIn(m_content, blackAndWhite ? 4 : 6);

    // Each section keeps 4 points below it; the tone curve keeps 4 above.
    const auto addSection = [column](QWidget* section) {
        column->addWidget(section);
        column->addSpacing(4);
    };
    addSection(buildHistogramSection(m_content));
    if (!blackAndWhite && m_singleColumn) {
        addSection(buildSliderSection(m_content, "Tonwerte", "Tone", basicsToneFields));
        addSection(buildSliderSection(m_content, "Farbe & Struktur", "Color & Presence", colorFields));
        addSection(buildSliderSection(m_content, "Finish", "Finish", {&ImageEditSettings::vignette}));
        column->addWidget(buildToneCurveSection(m_content));
    } else if (!blackAndWhite) {
        // Vignette makes the left list five long against four, so it ends up alone in the left
        // cell of the fifth row.
        column->addWidget(buildSliderGrid(m_content,
            interleaved(basicsToneFields + QList<Field> {&ImageEditSettings::vignette}, colorFields)));
    } else if (m_singleColumn) {
        // Clarity joins the tone sliders here, because the colour section it belongs to on the
        // basics page is left out; temperature, tint and saturation have no row on this tab.
        addSection(buildSliderSection(m_content, "Tonwerte", "Tone",
            basicsToneFields + QList<Field> {&ImageEditSettings::clarity, &ImageEditSettings::vignette}));
        addSection(buildSliderSection(m_content, "Kanalmischer", "Channel Mixer", channelFields));
        column->addWidget(buildToneCurveSection(m_content));
    } else {
        // Tone sliders stand on the left and channel sliders on the right, so exposure shares its
        // row with the red channel.
        column->addWidget(buildSliderGrid(m_content, interleaved(basicsToneFields, channelFields)));
        column->addWidget(
            buildSliderGrid(m_content, {&ImageEditSettings::clarity, &ImageEditSettings::vignette}));
    }
    // Takes up spare height, so the sections stay together at the top.
    column->addStretch(1);
    m_layout->addWidget(m_content);
    setAutoExposureAvailable(m_autoExposureAvailable);
    refresh();
    restyle();
}

EditorSectionHeader* ImageEditControlsView::buildHeader(
    QWidget* parent, int spacing, const char* de, const char* en)
{
    auto* header = new EditorSectionHeader(spacing, parent);
    // The callback keeps the bare pointers and reads them again whenever it runs, so de and en
    // must outlive the header. String literals, as passed here, do.
    retranslateWith(header, [header, de, en] { header->setTitle(inlineText(de, en)); });
    m_headers.append(header);
    return header;
}

QWidget* ImageEditControlsView::buildHistogramSection(QWidget* parent)
{
    auto* section = new QWidget(parent);
    QVBoxLayout* column = columnIn(section, 6);
    column->addWidget(buildHeader(section, 7, "Histogramm", "Histogram"));
    m_histogramView = new HistogramView(section);
    // The strip is 60 points high in a frame of 62 in one column; the grid's frame of 56 holds it
    // at that height.
    const int frameHeight = m_singleColumn ? 62 : 56;
    m_histogramView->setFixedHeight(std::min(60, frameHeight));
    auto* frame = new QWidget(section);
    frame->setFixedHeight(frameHeight);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    // Only the vertical alignment is given, so the view keeps the full width. In one column its 60
    // points sit in the frame of 62 with 1 above and 1 below; in the grid min(60, 56) makes it
    // fill the frame.
    frameLayout->addWidget(m_histogramView, 0, Qt::AlignVCenter);
    column->addWidget(frame);
    // A rebuild does not recompute the histogram, so the new view has to be given the bins that
    // are already there instead of waiting for a signal.
    m_histogramView->setBins(m_histogram->rBins(), m_histogram->gBins(), m_histogram->bBins());
    return section;
}

QWidget* ImageEditControlsView::buildSliderSection(
    QWidget* parent, const char* de, const char* en, const QList<SliderDefinition::Field>& fields)
{
    auto* section = new QWidget(parent);
    QVBoxLayout* column = columnIn(section, 9);
    column->addWidget(buildHeader(section, 7, de, en));
    auto* rows = new QVBoxLayout;
    rows->setContentsMargins(2, 0, 2, 0);
    rows->setSpacing(10);
    for (const Field field : fields)
        rows->addWidget(buildRow(section, field));
    column->addLayout(rows);
    return section;
}

QWidget* ImageEditControlsView::buildSliderGrid(QWidget* parent, const QList<SliderDefinition::Field>& fields)
{
    auto* grid = new QWidget(parent);
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(8);
    layout->setVerticalSpacing(6);
    for (int column = 0; column < 2; ++column) {
        // Two columns of at least 180 and the gap of 8 make the grid at least 368 wide; beyond
        // that both columns grow equally.
        layout->setColumnMinimumWidth(column, 180);
        layout->setColumnStretch(column, 1);
    }
    // Fills row by row: index 3 goes to row 1, right column, and index 8 to row 4, left column.
    for (int i = 0; i < fields.size(); ++i)
        layout->addWidget(buildRow(grid, fields.at(i)), i / 2, i % 2, Qt::AlignTop);
    return grid;
}

AdjustmentSliderRow* ImageEditControlsView::buildRow(QWidget* parent, SliderDefinition::Field field)
{
    auto* row = new AdjustmentSliderRow(field, m_settings.*field, parent);
    connect(row, &AdjustmentSliderRow::valueEdited, this, [this, field](double value) {
        // The copy is taken when the edit arrives, not when the row is built, so edits from
        // different rows build on each other instead of undoing one another.
        ImageEditSettings edited = m_settings;
        edited.*field = value;
        write(edited);
    });
    // Resets write the default as it stands, past the slider's rounding and threshold.
    connect(row, &AdjustmentSliderRow::resetRequested, this, [this, row, field] {
        ImageEditSettings edited = m_settings;
        edited.*field = row->definition().defaultValue;
        write(edited);
    });
    // Passed straight on: the panel changes no value for Auto and waits for the owner to set the
    // outcome.
    connect(row, &AdjustmentSliderRow::autoRequested, this, &ImageEditControlsView::autoExposureRequested);
    m_rows.append(row);
    return row;
}

QWidget* ImageEditControlsView::buildToneCurveSection(QWidget* parent)
{
    auto* section = new QWidget(parent);
    QVBoxLayout* column = columnIn(section, 8, 4);

    EditorSectionHeader* header = buildHeader(section, 6, "Kurve", "Curve");
    // Pushes the preset and reset buttons to the trailing end of the title's row.
    header->row()->addStretch(1);
    for (const ToneCurvePreset& preset : ToneCurvePreset::all()) {
        auto* button = new CurvePresetButton(preset.label, header);
        // The points are captured by value, so the click does not depend on the preset object of
        // this loop.
        connect(button, &QAbstractButton::clicked, this, [this, points = preset.points] {
            ImageEditSettings edited = m_settings;
            edited.toneCurvePoints = points;
            write(edited);
        });
        retranslateWith(button, [button, label = preset.label] {
            button->setAccessibleName(inlineText("Kurve", "Curve") + QLatin1Char(' ') + label);
        });
        header->row()->addWidget(button, 0, Qt::AlignVCenter);
        // Button i must stay the button of preset i in ToneCurvePreset::all(), since refresh()
        // pairs the two by index.
        m_presetButtons.append(button);
    }
    auto* reset = new CurveResetButton(header);
    retranslateWith(reset, [reset] {
        reset->setToolTip(inlineText("Kurve zurücksetzen", "Reset Curve"));
        reset->setAccessibleName(reset->toolTip());
    });
    connect(reset, &QAbstractButton::clicked, this, [this] {
        ImageEditSettings edited = m_settings;
        // Neutral points make refresh() hide this very button while its click is still being
        // handled. That works because it is only hidden, not deleted.
        edited.toneCurvePoints = ToneCurvePoint::neutralPoints();
        write(edited);
    });
    header->row()->addWidget(reset, 0, Qt::AlignVCenter);
    m_curveReset = reset;
    column->addWidget(header);

    m_curve = new ToneCurveEditorView(section);
    m_curve->setFixedHeight(140);
    // Set before the connection below is made, so this first fill cannot come back as an edit.
    m_curve->setPoints(m_settings.toneCurvePoints);
    connect(m_curve, &ToneCurveEditorView::pointsChanged, this, [this](const QList<ToneCurvePoint>& points) {
        ImageEditSettings edited = m_settings;
        edited.toneCurvePoints = points;
        write(edited);
    });
    column->addWidget(m_curve);

    m_curveHint = new QLabel(section);
    m_curveHint->setTextFormat(Qt::PlainText);
    m_curveHint->setWordWrap(true);
    m_curveHint->setFont(panelFont(9.5, QFont::Medium));
    retranslateWith(m_curveHint, [hint = m_curveHint] {
        hint->setText(
            inlineText("Doppelklick auf einen Punkt setzt ihn zurück.", "Double-click a point to reset it."));
    });
    column->addWidget(m_curveHint);
    return section;
}

void ImageEditControlsView::write(const ImageEditSettings& settings)
{
    // The order matters: the value is stored and shown before the signal goes out, because the
    // owner may answer from within it with new settings or another tab. Nothing after the signal
    // touches the rows, which a rebuild may have replaced by then.
    m_settings = settings;
    refresh();
    Q_EMIT settingsEdited(m_settings);
}

void ImageEditControlsView::syncBlackAndWhiteMode(ImageEditWorkspaceTab tab)
{
    const bool wanted = tab == ImageEditWorkspaceTab::blackAndWhite;
    // Without this check each show and each tab change would report an edit, even when nothing
    // differs. With the flag on and the basics tab selected, a copy with just the flag turned off
    // is written.
    if (m_settings.blackAndWhiteEnabled == wanted)
        return;
    ImageEditSettings edited = m_settings;
    edited.blackAndWhiteEnabled = wanted;
    write(edited);
}

void ImageEditControlsView::refresh()
{
    // The arrow binds tighter than the member-pointer operator, so this reads the member of
    // m_settings that the row's field points to.
    for (AdjustmentSliderRow* row : m_rows)
        row->setValue(m_settings.*row->field());
    // The curve's parts are null and the preset list is empty in the two-column layout, so each
    // part below is skipped there.
    if (m_curve)
        m_curve->setPoints(m_settings.toneCurvePoints);
    if (m_curveReset)
        m_curveReset->setVisible(m_settings.toneCurvePoints != ToneCurvePoint::neutralPoints());
    // The cast holds because buildToneCurveSection() alone appends to this list, and it appends
    // only CurvePresetButton objects. A button is lit when the points equal its preset's exactly,
    // so moving one point puts it out.
    for (int i = 0; i < m_presetButtons.size(); ++i)
        static_cast<CurvePresetButton*>(m_presetButtons.at(i))
            ->setLook(m_scheme, m_settings.toneCurvePoints == ToneCurvePreset::all().at(i).points);
    if (m_histogramView)
        m_histogramView->setBlackAndWhite(m_selectedTab == ImageEditWorkspaceTab::blackAndWhite);
}

void ImageEditControlsView::restyle()
{
    // Child widgets without a text colour of their own inherit this one through the palette; the
    // hint gets its fainter colour separately.
    setTextColor(this, PanelColors::primaryText(m_scheme));
    if (m_curveHint)
        setTextColor(m_curveHint, PanelColors::primaryText(m_scheme, 0.46));
    // The preset buttons learn the scheme only through setLook(), which refresh() calls, so a
    // theme change has to end with it.
    refresh();
}
