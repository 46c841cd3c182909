#pragma once
// The model's smart looks: the seven colours read from the preview photo with the strip's switch and
// steps through their modes and pairs, and the random looks, written into the settings so the panel
// shows them. Main thread only; the model hands it out as `smartLooks()`.

#include "BorderLayer.h"
#include "BorderLook.h"
#include "ColorExtractor.h"
#include "OutputAspectRatioPreset.h"
#include "SettingEnums.h"
#include "SmartColorMode.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class BorderWorkflowModel;
struct PresetData;

class SmartLooks : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<QColor> extractedColors READ extractedColors NOTIFY extractedColorsChanged)

public:
    // Starts following the user's choices of aspect at once: they decide which aspect the batch
    // gives a random look.
    explicit SmartLooks(BorderWorkflowModel& model, QObject* parent = nullptr);

    // ==== smart colours (SmartLooks.cpp) ====
    // The seven colours of the current preview source for the smart-colour strip; empty: none yet.
    QList<QColor> extractedColors() const { return m_extractedColors; }
    std::optional<ColorExtractor::Result> extractedResult() const { return m_extractedResult; }
    // What switching colour harmony or the single smart colour back on restores.
    int lastActivePairIndex() const { return m_lastActivePairIndex; }
    SmartColorMode lastActiveMode() const { return m_lastActiveMode; }

    // Makes the file's colours current: at once when known, else once they are read off the main
    // thread (the latest request wins); colours the frames when smart colours are on.
    void extractColorsFromPreview(const QUrl& url);
    // Reads the colours of the other loaded preview images ahead of need; applies nothing.
    void prewarmExtractedColors(const QList<QUrl>& urls);
    // The colours already read for this path made current, as a finished read makes them; nothing
    // when none are known yet.
    void applyCachedExtractedColors(const QString& path);
    // Forgets the current colours, as when the preview source is gone; the read ones stay known.
    void clearExtractedColors();
    // Both frames from pair `index` (1...26) of the current colours; anything else does nothing.
    void applyPairIfActive(int index);
    // The frame(s) the target setting names from one colour; `none` does nothing.
    void applyExtractedIfActive(SmartColorMode mode);
    // The strip's switch: harmony with a double frame, the single smart colour otherwise.
    void toggleFarbklang();
    // The strip's next and previous steps through the pairs (0 = off) or the modes (`none` = off).
    void cycleSmartColorMode();
    void cycleSmartColorModePrev();

    // ==== random looks (SmartLooks+RandomLooks.cpp) ====
    // The random-borders switch: on rolls a new seed and shows the look; off keeps the last look.
    void setRandomizeBordersEnabledFromUI(bool enabled);
    // Writes the random look of the preview source (or of no source) into the settings, keeping the
    // user's frame units; without `force` only while random borders are on.
    void applyRandomBordersToSettingsForCurrentContext(bool force);
    // A drawn look with each frame's width in the unit kept for it (without one, in the unit it was
    // drawn in), converted against the shorter side of the reference size (1000 without one); of
    // each frame's two widths, the one in the other unit stays the user's.
    static BorderLook withWidthUnitsKept(const BorderLook& drawn, const BorderLook& user,
        std::optional<WidthUnit> primaryUnit, std::optional<WidthUnit> secondaryUnit,
        std::optional<QSize> referenceImageSize);
    // Moves the smart colour on by one mode or pair after a new look, across a change of frame count.
    void reconcileSmartColorStateAfterRandomize(
        bool wasEnabled, SmartColorMode preferredSingleMode, int preferredDoublePairIndex);
    // After a preset was applied: the current harmony or smart colour into the frames again.
    void reapplyFarbklangColorsIfActive();
    // A ring width in pixels on a picture with this shorter side; at least 1.
    static int widthPixelValue(const WidthSpec& width, double referenceShortEdge);
    // The manual look as it was when random borders were switched on; null once they are off.
    const PresetData* manualPresetSnapshotBeforeRandomize() const
    {
        return m_manualPresetSnapshotBeforeRandomize.get();
    }
    // The aspect the last random look was derived from. A batch seeded with the settings' aspect
    // instead (which now hold the look's own) redraws a new aspect differently for that file. None
    // once the user sets an aspect: the batch then gives every file the user's.
    struct RandomLookBaseAspect
    {
        OutputAspectRatioPreset preset = OutputAspectRatioPreset::original;
        OutputAspectMode mode = OutputAspectMode::fit;
    };
    std::optional<RandomLookBaseAspect> randomLookBaseAspect() const { return m_randomLookBaseAspect; }
    // The user set the aspect since the last random look was drawn; until the next one.
    bool randomLookAspectChosenByUser() const { return m_randomLookAspectChosenByUser; }

Q_SIGNALS:
    void extractedColorsChanged(const QList<QColor>& colors);

private:
    void forgetRandomLookBaseAspectWhenTheUserSetsTheAspect();
    void applyExtractedResult(const std::optional<ColorExtractor::Result>& result);
    void setExtractedColors(const QList<QColor>& colors);

    BorderWorkflowModel& m_model;
    QList<QColor> m_extractedColors;
    std::optional<ColorExtractor::Result> m_extractedResult;
    QHash<QString, ColorExtractor::Result> m_extractedColorCache;
    int m_lastActivePairIndex = 1;
    SmartColorMode m_lastActiveMode = SmartColorMode::dominant;
    // The path of the newest extraction request: an older one that finishes later is only cached.
    QString m_extractionRequestPath;
    // Shared, not optional: the header knows the preset type only by name.
    std::shared_ptr<const PresetData> m_manualPresetSnapshotBeforeRandomize;
    std::optional<RandomLookBaseAspect> m_randomLookBaseAspect;
    bool m_randomLookAspectChosenByUser = false;
};
