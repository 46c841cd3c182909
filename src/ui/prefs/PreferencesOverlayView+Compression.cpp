// The compression group: JPEG and HEIC quality, PNG level and TIFF compression, each written at
// once and always editable, whatever the output format: which one applies is the writer's choice,
// by the type of each file.

#include "AppSettings.h"
#include "ContinuousSlider.h"
#include "L10n.h"
#include "PanelFonts.h"
#include "PreferencesOverlayView.h"
#include "PrefsTile.h"
#include "Retranslate.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Fixed widths for the numbers beside the sliders, so a track keeps its length while its number
// changes.
constexpr int qualityValueWidth = 44;
constexpr int levelValueWidth = 22;

// "0.95" with a point in every language, as the recommended value beside it is written.
QString qualityText(double value)
{
    return QString::asprintf("%.2f", value);
}

// Digits of equal width keep the number from shifting as it changes. The families set here replace
// those of the panel font, whose size and weight stay; the style hint guides the fallback when no
// such family is found.
QFont valueFont()
{
    QFont font = panelFont(11, QFont::DemiBold);
    font.setStyleHint(QFont::Monospace);
    font.setFamilies({QStringLiteral("monospace")});
    return font;
}

} // namespace

// Builds the cards without putting any stored value in them: refreshCompression does that, and
// needs this method to have run first, since it uses the picker and the refreshers made on the
// way.
PrefsTile* PreferencesOverlayView::compressionGroup()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto pair = [column](QWidget* left, QWidget* right) {
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        // Equal shares, whatever the two cards' texts need.
        for (QWidget* card : {left, right}) {
            // Ignored takes the width hint out of the layout's sum, so stretch 1 against 1 halves
            // the row even when one title is much longer. The vertical policy is kept, and the top
            // alignment leaves a shorter card at its own height.
            card->setSizePolicy(QSizePolicy::Ignored, card->sizePolicy().verticalPolicy());
            row->addWidget(card, 1, Qt::AlignTop);
        }
        column->addLayout(row);
    };
    // The callbacks ask the settings each time they run, so one pair serves every later refresh
    // and edit. The object name is a stem, to which sliderCard adds "Slider" and "Value".
    pair(qualityCard(
             L10nKey::prefsJPEGQuality, QStringLiteral("prefsJPEGQuality"),
             [this] { return m_settings.jpegQuality(); }, [this](double v) { m_settings.setJPEGQuality(v); },
             QStringLiteral("0.95")),
        qualityCard(
            L10nKey::prefsHEIFQuality, QStringLiteral("prefsHEIFQuality"),
            [this] { return m_settings.heicQuality(); }, [this](double v) { m_settings.setHEICQuality(v); },
            QStringLiteral("0.95")));
    pair(pngCompressionCard(), tiffCompressionCard());
    PrefsTile* group = sectionCard(L10nKey::prefsCompressionTitle, std::nullopt, content);
    group->setObjectName(QStringLiteral("prefsCompressionGroup"));
    return group;
}

namespace {

// A card's header: its title, then the recommended value at the far end.
QHBoxLayout* headerRow(QLabel* title, QLabel* recommended)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(title);
    row->addStretch(1);
    // The TIFF card passes null, having no recommended value; the stretch still holds its title at
    // the near end.
    if (recommended)
        row->addWidget(recommended);
    return row;
}

} // namespace

// Shared by the quality and PNG cards, which differ only in the SliderCard they pass. An edit goes
// out through card.write alone; the number beside the slider changes when the refresher stored
// here next reads the setting back, so it shows what was kept and not the raw slider position.
QWidget* PreferencesOverlayView::sliderCard(const SliderCard& card)
{
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    QLabel* heading = makeText(11, QFont::DemiBold, Tone::primary);
    QLabel* hint = makeText(10, QFont::DemiBold, Tone::secondary, 0.92);
    column->addLayout(headerRow(heading, hint));

    auto* slider = new ContinuousSlider(card.minimum, card.maximum);
    slider->setObjectName(card.objectName + QStringLiteral("Slider"));
    QLabel* value = makeText(11, QFont::DemiBold, Tone::secondary);
    value->setObjectName(card.objectName + QStringLiteral("Value"));
    value->setFont(valueFont());
    value->setFixedWidth(card.valueWidth);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* sliderRow = new QHBoxLayout;
    sliderRow->setSpacing(10);
    sliderRow->addWidget(slider, 1);
    sliderRow->addWidget(value);
    QLabel* leftEnd = makeText(10, QFont::Medium, Tone::secondary, 0.9);
    QLabel* rightEnd = makeText(10, QFont::Medium, Tone::secondary, 0.9);
    auto* ends = new QHBoxLayout;
    ends->addWidget(leftEnd);
    ends->addStretch(1);
    ends->addWidget(rightEnd);
    auto* controls = new QVBoxLayout;
    controls->setSpacing(4);
    controls->addLayout(sliderRow);
    controls->addLayout(ends);
    column->addLayout(controls);

    connect(slider, &ContinuousSlider::valueEdited, this, card.write);
    // The two functions are copied because card refers to the caller's temporary, gone once the
    // card is built. The widgets are held as plain pointers, so they must live as long as this
    // entry in the list.
    m_compressionRefreshers << [slider, value, read = card.read, valueText = card.valueText] {
        slider->setValue(read());
        value->setText(valueText(read()));
    };
    // Capturing by value copies the whole SliderCard behind the reference, so its keys and texts
    // are still there at a later language change. The heading is set first, because the slider's
    // label is taken from it.
    retranslateWith(heading, [=] {
        heading->setText(L10n::t(card.title));
        hint->setText(L10n::tf(card.recommendedFormat, card.recommended));
        leftEnd->setText(L10n::t(card.leftEnd));
        rightEnd->setText(L10n::t(card.rightEnd));
        slider->setAccessibleLabel(heading->text());
    });
    return insetTile(column, 8, 8);
}

QWidget* PreferencesOverlayView::qualityCard(L10nKey title, const QString& objectName,
    std::function<double()> read, std::function<void(double)> write, const QString& recommended)
{
    // The braces fill SliderCard by position, so a field added or moved there has to be followed
    // here and in the PNG card.
    return sliderCard({title, L10nKey::prefsQualityRecommendedFmt, recommended, objectName, 0.05, 1.0,
        qualityValueWidth, L10nKey::prefsQualitySmallFile, L10nKey::prefsQualityMaxQuality, std::move(read),
        // Steps of a hundredth, never outside 0.05...1.
        [write = std::move(write)](double v) { write(roundedQuality(v)); }, qualityText});
}

QWidget* PreferencesOverlayView::pngCompressionCard()
{
    // The slider glides between 0 and 9 while the setting takes whole levels, so the write rounds
    // first. The text is made from the setting read back, which is why it has no fraction.
    return sliderCard({L10nKey::prefsPNGCompression, L10nKey::prefsPNGRecommendedFmt, QStringLiteral("6"),
        QStringLiteral("prefsPNGCompression"), 0, 9, levelValueWidth, L10nKey::prefsPNGFast,
        L10nKey::prefsPNGSmallFile, [this] { return double(m_settings.pngCompression()); },
        [this](double v) { m_settings.setPNGCompression(roundedWhole(v)); },
        [](double level) { return QString::number(int(level)); }});
}

QWidget* PreferencesOverlayView::tiffCompressionCard()
{
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    QLabel* heading = makeText(11, QFont::DemiBold, Tone::primary);
    column->addLayout(headerRow(heading, nullptr));
    m_tiffPicker = new QComboBox;
    m_tiffPicker->setObjectName(QStringLiteral("prefsTIFFCompressionPicker"));
    // The order here is the order of the rows, and the texts below are set by row number: a mode
    // added or moved needs its setItemText line changed too.
    const TiffCompressionMode modes[] = {TiffCompressionMode::original, TiffCompressionMode::none,
        TiffCompressionMode::lzw, TiffCompressionMode::zip};
    for (TiffCompressionMode mode : modes)
        m_tiffPicker->addItem(QString(), QVariant::fromValue(int(mode)));
    // The card's title names the picker, for the eye and, as its buddy, for a screen reader; a
    // label beside the picker would only say it again.
    heading->setBuddy(m_tiffPicker);
    auto* controls = new QVBoxLayout;
    controls->setSpacing(4);
    controls->addWidget(m_tiffPicker);
    column->addLayout(controls);
    column->addStretch(1);

    // Sent only when the user picks an entry, not when refreshCompression sets the index. The mode
    // comes from the item's data, so storing it does not depend on the row's position or wording.
    connect(m_tiffPicker, &QComboBox::activated, this, [this](int index) {
        m_settings.setTiffCompressionMode(TiffCompressionMode(m_tiffPicker->itemData(index).toInt()));
    });
    retranslateWith(heading, [this, heading] {
        heading->setText(L10n::t(L10nKey::prefsTIFFCompression));
        m_tiffPicker->setItemText(0, L10n::t(L10nKey::prefsTIFFCompressionOriginal));
        m_tiffPicker->setItemText(1, L10n::t(L10nKey::prefsTIFFCompressionNone));
        m_tiffPicker->setItemText(2, L10n::t(L10nKey::prefsTIFFCompressionLZW));
        m_tiffPicker->setItemText(3, L10n::t(L10nKey::prefsTIFFCompressionZIP));
        m_tiffPicker->setToolTip(L10n::t(L10nKey::prefsTIFFCompressionTooltip));
        m_tiffPicker->setAccessibleName(L10n::t(L10nKey::prefsTIFFCompression));
    });
    return insetTile(column, 8, 8);
}

// Brings every card of the group in line with the settings, and writes nothing back.
void PreferencesOverlayView::refreshCompression()
{
    for (const auto& refresher : std::as_const(m_compressionRefreshers))
        refresher();
    // A stored mode without a row gives -1, which is raised to 0: the picker then shows the first
    // entry, the original mode, and the setting itself is left alone.
    const int index = m_tiffPicker->findData(int(m_settings.tiffCompressionMode()));
    const QSignalBlocker blocker(m_tiffPicker);
    m_tiffPicker->setCurrentIndex(std::max(0, index));
}
