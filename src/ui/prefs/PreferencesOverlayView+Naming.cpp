// The file-name suffix with its live example, and the row of format chips.

#include "AppSettings.h"
#include "BorderProcessor+Naming.h"
#include "FormatChip.h"
#include "L10n.h"
#include "PreferencesOverlayView.h"
#include "PrefsTile.h"
#include "RenderConfigurationBuilder.h"
#include "Retranslate.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString exampleSource = QStringLiteral("IMG_1234.jpg");
// Percent rings have no pixel width before there is a photo; the example shows them as these.
constexpr int examplePercentPixels[] = {40, 20};

} // namespace

// The name the batch would give the example photo with the current settings, made by the same
// naming as the files themselves.
QString PreferencesOverlayView::namingSuffixExampleLine() const
{
    const BorderConfiguration configuration = RenderConfigurationBuilder::buildConfiguration(m_settings);
    QList<ResolvedLayer> rings;
    for (qsizetype i = 0; i < configuration.layers.size(); ++i) {
        const BorderLayer& layer = configuration.layers.at(i);
        const int width
            = layer.width.isPixel() ? layer.width.pixels() : examplePercentPixels[std::min<qsizetype>(i, 1)];
        rings.append({std::max(1, width), layer.color});
    }
    const QUrl source = QUrl::fromLocalFile(QStringLiteral("/") + exampleSource);
    const QString output
        = BorderStages::numberedFileName(BorderStages::outputBaseName(source, rings, configuration), 1,
            BorderStages::outputPathExtension(source, configuration));
    return L10n::tf(L10nKey::prefsNamingSuffixExampleFmt, exampleSource, output);
}

QWidget* PreferencesOverlayView::suffixSection()
{
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    m_suffixToggle = new QCheckBox;
    m_suffixToggle->setObjectName(QStringLiteral("prefsNamingSuffix"));
    tone(m_suffixToggle, Tone::primary);
    // The stored choice, not the effective one: the section shows only where the choice counts.
    connect(m_suffixToggle, &QCheckBox::toggled, this,
        [this](bool on) { m_settings.setAppendBorderInfoToFilename(on); });
    m_suffixExample = makeText(10, QFont::Medium, Tone::secondary, 0.92, true);
    m_suffixExample->setObjectName(QStringLiteral("prefsNamingSuffixExample"));
    column->addWidget(m_suffixToggle);
    column->addWidget(m_suffixExample);
    m_suffixSection = insetTile(column, 10, 8);
    m_suffixSection->setObjectName(QStringLiteral("prefsSuffixSection"));
    retranslateWith(m_suffixToggle, [this] {
        m_suffixToggle->setText(L10n::t(L10nKey::prefsNamingSuffix));
        m_suffixToggle->setToolTip(L10n::t(L10nKey::prefsNamingSuffixTooltip));
        m_suffixToggle->setAccessibleName(m_suffixToggle->text());
    });
    return m_suffixSection;
}

QWidget* PreferencesOverlayView::formatSection()
{
    m_formatSection = new QWidget;
    m_formatSection->setObjectName(QStringLiteral("prefsFormatSection"));
    auto* column = new QVBoxLayout(m_formatSection);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    QLabel* caption = makeText(10, QFont::Normal, Tone::secondary);
    column->addWidget(caption);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    // HEIC stands right after JPEG, apart from the order of the modes.
    const std::pair<OutputFormatMode, const char*> chips[] = {
        {OutputFormatMode::original, nullptr},
        {OutputFormatMode::jpeg, "JPEG"},
        {OutputFormatMode::heic, "HEIC"},
        {OutputFormatMode::png, "PNG"},
        {OutputFormatMode::tiff, "TIFF"},
    };
    for (const auto& [mode, title] : chips) {
        auto* chip = new FormatChip;
        chip->setObjectName(QStringLiteral("prefsFormatChip-%1").arg(int(mode)));
        if (title)
            chip->setText(QString::fromLatin1(title));
        m_formatChips.append({chip, mode});
        // Captured as a copy: clang 14 cannot capture a structured binding.
        connect(chip, &QAbstractButton::clicked, this,
            [this, mode = mode] { m_settings.setOutputFormatMode(mode); });
        row->addWidget(chip, 1);
    }
    column->addLayout(row);
    retranslateWith(caption, [this, caption] {
        caption->setText(L10n::t(L10nKey::prefsFormatTitle));
        for (const auto& [chip, mode] : std::as_const(m_formatChips)) {
            if (mode == OutputFormatMode::original)
                chip->setText(L10n::t(L10nKey::original));
            const L10nKey help = mode == OutputFormatMode::original ? L10nKey::prefsFormatOriginal
                : mode == OutputFormatMode::jpeg                    ? L10nKey::prefsFormatJPEG
                : mode == OutputFormatMode::heic                    ? L10nKey::prefsFormatHEIF
                : mode == OutputFormatMode::png                     ? L10nKey::prefsFormatPNG
                                                                    : L10nKey::prefsFormatTIFF;
            chip->setToolTip(L10n::t(help));
            chip->setAccessibleName(chip->text());
            chip->setAccessibleDescription(L10n::t(help));
            chip->updateGeometry();
        }
    });
    return m_formatSection;
}

void PreferencesOverlayView::refreshNaming()
{
    const bool overwriting = m_settings.overwriteOriginal();
    const bool custom = m_settings.outputDestinationMode() == OutputDestinationMode::customFolder;
    // Only where the choice has an effect: a new file beside its source always gets the suffix.
    m_suffixSection->setVisible(!overwriting && (custom || m_settings.exportModeEnabled()));
    {
        const QSignalBlocker blocker(m_suffixToggle);
        m_suffixToggle->setChecked(m_settings.appendBorderInfoToFilename());
    }
    m_suffixExample->setText(namingSuffixExampleLine());

    m_formatSection->setVisible(!overwriting);
    for (const auto& [chip, mode] : std::as_const(m_formatChips))
        chip->setSelected(m_settings.outputFormatMode() == mode);
}
