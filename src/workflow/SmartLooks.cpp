// Frame colours taken from the preview photo: its seven smart colours, read once per file off the
// main thread, and the strip's switch and steps through the modes and pairs.

#include "SmartLooks.h"

#include "AppSettings.h"
#include "BackgroundTask.h"
#include "BorderWorkflowModel.h"
#include "LivePreview.h"
#include "PresetStore.h"
#include "SmartColorApplication.h"
#include "SmartColorPair.h"

#include <QThreadPool>

#include <algorithm>

namespace {

constexpr int pairCycleLength = 27; // off, then the 26 pairs

// The stored index is not clamped: one outside the table still steps into the cycle, without
// overflowing at the ends of the integer range.
int stepPairIndex(int stored, int step)
{
    // The remainder keeps the sign of the dividend, so a negative one is lifted by a full cycle:
    // stored 26 and step 1 give 0, stored -5 and step 1 give -4 and then 23.
    const long long index = (static_cast<long long>(stored) + step) % pairCycleLength;
    return static_cast<int>(index < 0 ? index + pairCycleLength : index);
}

} // namespace

SmartLooks::SmartLooks(BorderWorkflowModel& model, QObject* parent)
    : QObject(parent)
    , m_model(model)
{
    forgetRandomLookBaseAspectWhenTheUserSetsTheAspect();
}

void SmartLooks::setExtractedColors(const QList<QColor>& colors)
{
    // An equal list sends no signal, so listeners hear only of real changes.
    if (m_extractedColors == colors)
        return;
    m_extractedColors = colors;
    Q_EMIT extractedColorsChanged(m_extractedColors);
}

void SmartLooks::applyExtractedResult(const std::optional<ColorExtractor::Result>& result)
{
    // Stored before the signal goes out and before the frames are coloured, because both apply
    // methods read m_extractedResult. A failed read empties the strip's list but leaves the frame
    // colours as they are.
    m_extractedResult = result;
    setExtractedColors(result ? result->all() : QList<QColor> {});
    if (!result || !m_model.settings().smartColorFeatureEnabled())
        return;
    // The frames change because the photo changed, not because the user edited the look: the
    // active preset slot must not turn "modified" over it.
    if (m_model.settings().doubleBorderEnabled()) {
        const int index = m_model.settings().smartColorPairIndex();
        m_model.presetStore().suppressTracking();
        applyPairIfActive(index);
    } else {
        const SmartColorMode mode = m_model.settings().smartColorMode();
        m_model.presetStore().suppressTracking();
        applyExtractedIfActive(mode);
    }
}

void SmartLooks::applyCachedExtractedColors(const QString& path)
{
    // A path whose read failed is not in the cache, so it counts as unknown here and the current
    // colours stay.
    const auto cached = m_extractedColorCache.constFind(path);
    if (cached != m_extractedColorCache.constEnd())
        applyExtractedResult(*cached);
}

void SmartLooks::clearExtractedColors()
{
    setExtractedColors({});
    m_extractedResult.reset();
}

void SmartLooks::extractColorsFromPreview(const QUrl& url)
{
    const QString path = url.path();
    // Noted before the cache is looked at, so a cached file also supersedes a slower read still
    // running for another one.
    m_extractionRequestPath = path;
    const auto cached = m_extractedColorCache.constFind(path);
    if (cached != m_extractedColorCache.constEnd()) {
        applyExtractedResult(*cached);
        return;
    }
    // The work captures only a copy of the URL and touches no member; cache and settings are left
    // to the second function, which gets the result.
    runInBackground(
        *QThreadPool::globalInstance(), TaskPriority::utility, this,
        [url] { return ColorExtractor::extract(url); },
        [this, path](const std::optional<ColorExtractor::Result>& result) {
            // Kept even when the photo is no longer wanted, so going back to it needs no second
            // read. A failure is not kept, so the next request tries again.
            if (result)
                m_extractedColorCache.insert(path, *result);
            // Another photo was asked for meanwhile: its colours, not these, belong on the frames,
            // even when this slower read finishes last.
            if (m_extractionRequestPath != path)
                return;
            applyExtractedResult(result);
        });
}

void SmartLooks::prewarmExtractedColors(const QList<QUrl>& urls)
{
    for (const QUrl& url : urls) {
        const QString path = url.path();
        // Only finished reads are found here. A path still being read is read again, and the later
        // insert replaces the entry under the same key.
        if (m_extractedColorCache.contains(path))
            continue;
        runInBackground(
            *QThreadPool::globalInstance(), TaskPriority::background, this,
            [url] { return ColorExtractor::extract(url); },
            [this, path](const std::optional<ColorExtractor::Result>& result) {
                if (result)
                    m_extractedColorCache.insert(path, *result);
            });
    }
}

void SmartLooks::applyPairIfActive(int index)
{
    // Index 0 means off and gives no pair, so the frames keep their last colours and no refresh is
    // scheduled. The same holds while no photo has been read.
    const std::optional<SmartColorPair> pair = SmartColorPair::atIndex(index);
    if (!pair || !m_extractedResult)
        return;
    // Each half is set by itself: a mode that yields no colour leaves its own frame alone and does
    // not hold back the other.
    if (const std::optional<QColor> color = extractedColor(*m_extractedResult, pair->primaryMode))
        m_model.settings().setPrimaryColor(*color);
    if (const std::optional<QColor> color = extractedColor(*m_extractedResult, pair->secondaryMode))
        m_model.settings().setSecondaryColor(*color);
    m_model.livePreview().schedulePreviewRefresh(false);
}

void SmartLooks::applyExtractedIfActive(SmartColorMode mode)
{
    if (!m_extractedResult)
        return;
    // For none there is no colour, so stepping to off leaves the last smart colour on the frames.
    const std::optional<QColor> color = extractedColor(*m_extractedResult, mode);
    if (!color)
        return;
    // The target is honoured as stored, also with a single frame: the secondary colour then waits
    // for the second frame.
    switch (m_model.settings().smartColorTarget()) {
    case SmartColorTarget::primary:
        m_model.settings().setPrimaryColor(*color);
        break;
    case SmartColorTarget::secondary:
        m_model.settings().setSecondaryColor(*color);
        break;
    case SmartColorTarget::both:
        m_model.settings().setPrimaryColor(*color);
        m_model.settings().setSecondaryColor(*color);
        break;
    }
    m_model.livePreview().schedulePreviewRefresh(false);
}

void SmartLooks::toggleFarbklang()
{
    if (m_model.settings().doubleBorderEnabled()) {
        const int current = m_model.settings().smartColorPairIndex();
        // With pair 5 on, the first call remembers 5 and stores 0, and the next finds 0 and brings
        // 5 back. The lower bound of 1 keeps the switch from turning on the off position.
        if (current < 1) {
            const int index = std::max(m_lastActivePairIndex, 1);
            m_model.settings().setSmartColorPairIndex(index);
            applyPairIfActive(index);
        } else {
            m_lastActivePairIndex = current;
            // Only the index changes; the frames keep the colours the pair gave them.
            m_model.settings().setSmartColorPairIndex(0);
        }
        return;
    }
    const SmartColorMode current = m_model.settings().smartColorMode();
    if (current != SmartColorMode::none) {
        // Remembered before the setting is overwritten, or the next switch on could not restore
        // it.
        m_lastActiveMode = current;
        m_model.settings().setSmartColorMode(SmartColorMode::none);
        return;
    }
    // Restoring none would leave the switch off, so dominant stands in for it.
    const SmartColorMode mode
        = m_lastActiveMode == SmartColorMode::none ? SmartColorMode::dominant : m_lastActiveMode;
    m_model.settings().setSmartColorMode(mode);
    applyExtractedIfActive(mode);
}

void SmartLooks::cycleSmartColorMode()
{
    if (m_model.settings().doubleBorderEnabled()) {
        // From pair 26 this wraps to 0, where applyPairIfActive does nothing. The remembered pair
        // is not touched by stepping; toggleFarbklang takes it from the setting when it switches
        // off.
        const int index = stepPairIndex(m_model.settings().smartColorPairIndex(), 1);
        m_model.settings().setSmartColorPairIndex(index);
        applyPairIfActive(index);
        return;
    }
    const SmartColorMode mode = next(m_model.settings().smartColorMode());
    m_model.settings().setSmartColorMode(mode);
    applyExtractedIfActive(mode);
}

void SmartLooks::cycleSmartColorModePrev()
{
    if (m_model.settings().doubleBorderEnabled()) {
        // In a cycle of 27, 26 steps forward are one step back: 5 + 26 = 31 gives 4, and 0 + 26
        // gives pair 26.
        const int index = stepPairIndex(m_model.settings().smartColorPairIndex(), pairCycleLength - 1);
        m_model.settings().setSmartColorPairIndex(index);
        applyPairIfActive(index);
        return;
    }
    const SmartColorMode mode = prev(m_model.settings().smartColorMode());
    // Stored before the colour is applied, so the setting moves on even when no photo has been
    // read yet.
    m_model.settings().setSmartColorMode(mode);
    applyExtractedIfActive(mode);
}
