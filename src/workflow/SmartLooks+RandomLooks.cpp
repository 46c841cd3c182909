// Random looks made visible: the look a file gets from the seed is written into the settings, so the
// frame rows show it and the preview renders it, and the smart colours move on with it. The batch
// derives every file's look again from the same seed and path, so both agree.

#include "AppSettings.h"
#include "BorderProcessor.h"
#include "BorderWorkflowModel.h"
#include "LivePreview.h"
#include "PresetData.h"
#include "RandomBorderStyleFactory.h"
#include "SmartColorApplication.h"
#include "SmartColorPair.h"
#include "SmartLooks.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace {

// The seed path of a look made without a preview source. It is part of every such look's seed, so
// changing it would change the looks users have rolled.
const QString noSourceSeedPath = QStringLiteral("/QuorvelPro-Random-UI");

constexpr double defaultReferenceShortEdge = 1000;
constexpr double smallestPercentWidth = 0.05;

// Every mode that colours a frame, in the type's order: all of them but none, which comes first.
static_assert(allSmartColorModes.front() == SmartColorMode::none);
constexpr std::span<const SmartColorMode> activeSmartColorModes = std::span(allSmartColorModes).subspan<1>();

// One frame's width in the unit the user keeps, else in the look's own unit.
void setFrameWidth(WidthUnit& unit, int& pixels, double& percent, const WidthSpec& width,
    std::optional<WidthUnit> preservedUnit, double referenceShortEdge)
{
    unit = preservedUnit.value_or(width.isPixel() ? WidthUnit::pixel : WidthUnit::percent);
    if (unit == WidthUnit::percent) {
        percent = width.isPercent()
            ? width.percentValue()
            : std::max(width.pixels() / referenceShortEdge * 100.0, smallestPercentWidth);
    } else {
        pixels = SmartLooks::widthPixelValue(width, referenceShortEdge);
    }
}

WidthSpec widthOf(WidthUnit unit, int pixels, double percent)
{
    return unit == WidthUnit::pixel ? WidthSpec::pixel(pixels) : WidthSpec::percent(percent);
}

} // namespace

int SmartLooks::widthPixelValue(const WidthSpec& width, double referenceShortEdge)
{
    if (width.isPixel())
        return std::max(width.pixels(), 1);
    const long value = std::lround(width.percentValue() * referenceShortEdge / 100.0);
    return static_cast<int>(std::max(value, 1L));
}

void SmartLooks::setRandomizeBordersEnabledFromUI(bool enabled)
{
    if (enabled) {
        if (!m_manualPresetSnapshotBeforeRandomize)
            m_manualPresetSnapshotBeforeRandomize
                = std::make_shared<const PresetData>(m_model.settings().currentPresetSnapshot());
        m_model.settings().setRandomizeBordersEnabled(true);
        m_model.settings().rollRandomizeBordersSeed();
        applyRandomBordersToSettingsForCurrentContext(true);
    } else {
        // The last random look stays in the settings as the user's look from now on.
        m_model.settings().setRandomizeBordersEnabled(false);
        m_manualPresetSnapshotBeforeRandomize.reset();
        m_randomLookBaseAspect.reset();
        m_randomLookAspectChosenByUser = false;
    }
    m_model.notifySettingsChanged();
    m_model.livePreview().schedulePreviewRefresh(false);
}

void SmartLooks::applyRandomBordersToSettingsForCurrentContext(bool force)
{
    AppSettings& s = m_model.settings();
    if (!force && !s.randomizeBordersEnabled())
        return;

    const WidthUnit primaryUnit = s.primaryWidthUnit();
    const WidthUnit secondaryUnit = s.secondaryWidthUnit();
    const bool wasEnabled = s.smartColorFeatureEnabled()
        && (s.doubleBorderEnabled() ? s.smartColorPairIndex() > 0
                                    : s.smartColorMode() != SmartColorMode::none);
    SmartColorMode preferredMode = SmartColorMode::dominant;
    if (s.smartColorMode() != SmartColorMode::none)
        preferredMode = s.smartColorMode();
    else if (m_lastActiveMode != SmartColorMode::none)
        preferredMode = m_lastActiveMode;
    const int preferredPair
        = s.smartColorPairIndex() >= 1 ? s.smartColorPairIndex() : std::max(m_lastActivePairIndex, 1);

    // Seeded exactly as the batch seeds this file, so the preview shows what the batch will write.
    const QString path
        = m_model.livePreview().previewSourceURL().isEmpty() ? noSourceSeedPath : m_model.livePreview().previewSourceURL().path();
    const BorderLook user = s.look();
    const RandomLookBaseAspect baseAspect {s.outputAspectRatioPreset(), s.outputAspectMode()};
    // A new look draws its own aspect, from the one the user has.
    const BorderLook drawn = RandomBorderStyleFactory::randomLookForFile(
        user, s.randomizeBordersSeed(), path, {baseAspect.preset, baseAspect.mode, false});

    // Widths are converted against the source's own size: the preview scales pixel widths to the
    // full picture, so a percent taken of the reduced preview picture would draw a much wider frame
    // than the batch writes. The preview picture serves only while the file's size is unreadable.
    std::optional<QSize> referenceSize;
    if (!m_model.livePreview().previewSourceURL().isEmpty())
        referenceSize = BorderProcessor::sourcePixelSize(m_model.livePreview().previewSourceURL());
    if (!referenceSize && !m_model.livePreview().previewOriginalImage().isNull())
        referenceSize = m_model.livePreview().previewOriginalImage().size();

    BorderLook next = withWidthUnitsKept(drawn, user, primaryUnit, secondaryUnit, referenceSize);
    // What the model renders is always on the solid background, so the settings say so too.
    next.outputBackgroundStyle = OutputBackgroundStyle::solid;
    s.setLook(next);
    // After the look's own aspect is written: writing it is no choice of the user's.
    m_randomLookBaseAspect = baseAspect;
    m_randomLookAspectChosenByUser = false;
    reconcileSmartColorStateAfterRandomize(wasEnabled, preferredMode, preferredPair);
}

void SmartLooks::forgetRandomLookBaseAspectWhenTheUserSetsTheAspect()
{
    // An aspect the user picks is what the preview shows from then on, so the batch must give it to
    // every file, neither drawing from the aspect the shown look came from nor drawing a new one.
    const auto forget = [this] {
        m_randomLookBaseAspect.reset();
        m_randomLookAspectChosenByUser = true;
    };
    connect(&m_model.settings(), &AppSettings::outputAspectRatioPresetChanged, this, forget);
    connect(&m_model.settings(), &AppSettings::outputAspectModeChanged, this, forget);
}

BorderLook SmartLooks::withWidthUnitsKept(const BorderLook& drawn, const BorderLook& user,
    std::optional<WidthUnit> primaryUnit, std::optional<WidthUnit> secondaryUnit,
    std::optional<QSize> referenceImageSize)
{
    double shortEdge = defaultReferenceShortEdge;
    if (referenceImageSize && referenceImageSize->width() > 0 && referenceImageSize->height() > 0)
        shortEdge = std::max(1, std::min(referenceImageSize->width(), referenceImageSize->height()));

    BorderLook next = drawn;
    const WidthSpec primary
        = widthOf(drawn.primaryWidthUnit, drawn.primaryWidthPixel, drawn.primaryWidthPercent);
    next.primaryWidthPixel = user.primaryWidthPixel;
    next.primaryWidthPercent = user.primaryWidthPercent;
    setFrameWidth(next.primaryWidthUnit, next.primaryWidthPixel, next.primaryWidthPercent, primary,
        primaryUnit, shortEdge);
    // The second frame's values stay for when the user switches it back on.
    if (next.doubleBorderEnabled) {
        const WidthSpec secondary
            = widthOf(drawn.secondaryWidthUnit, drawn.secondaryWidthPixel, drawn.secondaryWidthPercent);
        next.secondaryWidthPixel = user.secondaryWidthPixel;
        next.secondaryWidthPercent = user.secondaryWidthPercent;
        // The outer frame's percent is taken of the picture with the inner frame around it, so its
        // width converts against that larger side, or the outer frame would come out narrower or
        // wider than the look draws it.
        const double framedShortEdge = shortEdge + 2.0 * widthPixelValue(primary, shortEdge);
        setFrameWidth(next.secondaryWidthUnit, next.secondaryWidthPixel, next.secondaryWidthPercent,
            secondary, secondaryUnit, framedShortEdge);
    }
    return next;
}

void SmartLooks::reconcileSmartColorStateAfterRandomize(
    bool wasEnabled, SmartColorMode preferredSingleMode, int preferredDoublePairIndex)
{
    AppSettings& s = m_model.settings();
    if (s.doubleBorderEnabled()) {
        s.setSmartColorMode(SmartColorMode::none);
        if (!wasEnabled) {
            s.setSmartColorPairIndex(0);
            return;
        }
        const int pairCount = static_cast<int>(SmartColorPair::all.size());
        const int index = std::clamp(preferredDoublePairIndex, 1, pairCount) % pairCount + 1;
        m_lastActivePairIndex = index;
        s.setSmartColorPairIndex(index);
        applyPairIfActive(index);
        return;
    }
    s.setSmartColorPairIndex(0);
    if (!wasEnabled) {
        s.setSmartColorMode(SmartColorMode::none);
        return;
    }
    const auto found
        = std::find(activeSmartColorModes.begin(), activeSmartColorModes.end(), preferredSingleMode);
    const std::size_t position
        = found == activeSmartColorModes.end() ? 0 : std::size_t(found - activeSmartColorModes.begin());
    const SmartColorMode mode = activeSmartColorModes[(position + 1) % activeSmartColorModes.size()];
    m_lastActiveMode = mode;
    s.setSmartColorMode(mode);
    applyExtractedIfActive(mode);
}

void SmartLooks::reapplyFarbklangColorsIfActive()
{
    AppSettings& s = m_model.settings();
    if (!s.smartColorFeatureEnabled() || !m_extractedResult)
        return;
    if (s.doubleBorderEnabled()) {
        if (const std::optional<SmartColorPair> pair = SmartColorPair::atIndex(s.smartColorPairIndex())) {
            if (const std::optional<QColor> color = extractedColor(*m_extractedResult, pair->primaryMode))
                s.setPrimaryColor(*color);
            if (const std::optional<QColor> color = extractedColor(*m_extractedResult, pair->secondaryMode))
                s.setSecondaryColor(*color);
            return;
        }
    }
    // A preset carries one smart colour for the inner frame; the target is the strip's business.
    if (const std::optional<QColor> color = extractedColor(*m_extractedResult, s.smartColorMode()))
        s.setPrimaryColor(*color);
}
