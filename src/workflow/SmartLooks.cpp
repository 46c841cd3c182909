// Frame colours taken from the preview photo: its seven smart colours, read once per file off the
// main thread, and the strip's switch and steps through the modes and pairs.

#include "AppSettings.h"
#include "BackgroundTask.h"
#include "BorderWorkflowModel.h"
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
    const long long index = (static_cast<long long>(stored) + step) % pairCycleLength;
    return static_cast<int>(index < 0 ? index + pairCycleLength : index);
}

} // namespace

void BorderWorkflowModel::setExtractedColors(const QList<QColor>& colors)
{
    if (m_extractedColors == colors)
        return;
    m_extractedColors = colors;
    Q_EMIT extractedColorsChanged(m_extractedColors);
}

void BorderWorkflowModel::applyExtractedResult(const std::optional<ColorExtractor::Result>& result)
{
    m_extractedResult = result;
    setExtractedColors(result ? result->all() : QList<QColor> {});
    if (!result || !m_settings->smartColorFeatureEnabled())
        return;
    // The frames change because the photo changed, not because the user edited the look: the
    // active preset slot must not turn "modified" over it.
    if (m_settings->doubleBorderEnabled()) {
        const int index = m_settings->smartColorPairIndex();
        m_presetStore->suppressTracking();
        applyPairIfActive(index);
    } else {
        const SmartColorMode mode = m_settings->smartColorMode();
        m_presetStore->suppressTracking();
        applyExtractedIfActive(mode);
    }
}

void BorderWorkflowModel::extractColorsFromPreview(const QUrl& url)
{
    const QString path = url.path();
    m_extractionRequestPath = path;
    const auto cached = m_extractedColorCache.constFind(path);
    if (cached != m_extractedColorCache.constEnd()) {
        applyExtractedResult(*cached);
        return;
    }
    runInBackground(
        *QThreadPool::globalInstance(), TaskPriority::utility, this,
        [url] { return ColorExtractor::extract(url); },
        [this, path](const std::optional<ColorExtractor::Result>& result) {
            if (result)
                m_extractedColorCache.insert(path, *result);
            // Another photo was asked for meanwhile: its colours, not these, belong on the frames,
            // even when this slower read finishes last.
            if (m_extractionRequestPath != path)
                return;
            applyExtractedResult(result);
        });
}

void BorderWorkflowModel::prewarmExtractedColors(const QList<QUrl>& urls)
{
    for (const QUrl& url : urls) {
        const QString path = url.path();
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

void BorderWorkflowModel::applyPairIfActive(int index)
{
    const std::optional<SmartColorPair> pair = SmartColorPair::atIndex(index);
    if (!pair || !m_extractedResult)
        return;
    if (const std::optional<QColor> color = extractedColor(*m_extractedResult, pair->primaryMode))
        m_settings->setPrimaryColor(*color);
    if (const std::optional<QColor> color = extractedColor(*m_extractedResult, pair->secondaryMode))
        m_settings->setSecondaryColor(*color);
    schedulePreviewRefresh(false);
}

void BorderWorkflowModel::applyExtractedIfActive(SmartColorMode mode)
{
    if (!m_extractedResult)
        return;
    const std::optional<QColor> color = extractedColor(*m_extractedResult, mode);
    if (!color)
        return;
    // The target is honoured as stored, also with a single frame: the secondary colour then waits
    // for the second frame.
    switch (m_settings->smartColorTarget()) {
    case SmartColorTarget::primary:
        m_settings->setPrimaryColor(*color);
        break;
    case SmartColorTarget::secondary:
        m_settings->setSecondaryColor(*color);
        break;
    case SmartColorTarget::both:
        m_settings->setPrimaryColor(*color);
        m_settings->setSecondaryColor(*color);
        break;
    }
    schedulePreviewRefresh(false);
}

void BorderWorkflowModel::toggleFarbklang()
{
    if (m_settings->doubleBorderEnabled()) {
        const int current = m_settings->smartColorPairIndex();
        if (current < 1) {
            const int index = std::max(m_lastActivePairIndex, 1);
            m_settings->setSmartColorPairIndex(index);
            applyPairIfActive(index);
        } else {
            m_lastActivePairIndex = current;
            m_settings->setSmartColorPairIndex(0);
        }
        return;
    }
    const SmartColorMode current = m_settings->smartColorMode();
    if (current != SmartColorMode::none) {
        m_lastActiveMode = current;
        m_settings->setSmartColorMode(SmartColorMode::none);
        return;
    }
    const SmartColorMode mode
        = m_lastActiveMode == SmartColorMode::none ? SmartColorMode::dominant : m_lastActiveMode;
    m_settings->setSmartColorMode(mode);
    applyExtractedIfActive(mode);
}

void BorderWorkflowModel::cycleSmartColorMode()
{
    if (m_settings->doubleBorderEnabled()) {
        const int index = stepPairIndex(m_settings->smartColorPairIndex(), 1);
        m_settings->setSmartColorPairIndex(index);
        applyPairIfActive(index);
        return;
    }
    const SmartColorMode mode = next(m_settings->smartColorMode());
    m_settings->setSmartColorMode(mode);
    applyExtractedIfActive(mode);
}

void BorderWorkflowModel::cycleSmartColorModePrev()
{
    if (m_settings->doubleBorderEnabled()) {
        const int index = stepPairIndex(m_settings->smartColorPairIndex(), pairCycleLength - 1);
        m_settings->setSmartColorPairIndex(index);
        applyPairIfActive(index);
        return;
    }
    const SmartColorMode mode = prev(m_settings->smartColorMode());
    m_settings->setSmartColorMode(mode);
    applyExtractedIfActive(mode);
}
