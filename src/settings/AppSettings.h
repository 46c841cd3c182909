/*
 * Holds the user's settings in memory, hands them out through inline getters and passes changes on
 * to Qt signals and the user defaults. The settings that make up the border's look sit together in
 * one `BorderLook`, and `publishLook` changes them by finding the setting's row in the look table,
 * which supplies the clamp and the key. The other settings are members of their own, for which
 * `publish` takes the key and the signal from its caller. Both run in the order store, signal,
 * write, so a slot already reads the new value through the getter while the user defaults may
 * still hold the old one. `LookChangeScope` surrounds writes to the look, and the depth count its
 * instances share lets nested operations end in a single `lookChanged`.
 */
#pragma once
// The one settings object. Every user setting is a published property persisted in the user defaults
// under a key equal to its name; only the operations here change a setting, and each clamps,
// publishes and writes its key at once. Main thread only.

#include "BorderColorCoding.h"
#include "BorderLook.h"
#include "ColorScheme.h"
#include "OutputAspectRatioPreset.h"
#include "PresetData.h"
#include "SettingEnums.h"
#include "SmartColorMode.h"
#include "SmartColorTarget.h"

#include <QByteArray>
#include <QColor>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// A forward declaration is enough here because the header just keeps a reference; code that calls
// into it needs the full definition.
class UserDefaults;

// The properties have READ and NOTIFY but no WRITE, so `setProperty` or a two-way binding cannot
// change one of them. A change has to come through a C++ setter, which is where the clamping and
// the rules between settings are applied.
class AppSettings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(WidthUnit primaryWidthUnit READ primaryWidthUnit NOTIFY primaryWidthUnitChanged)
    Q_PROPERTY(int primaryWidthPixel READ primaryWidthPixel NOTIFY primaryWidthPixelChanged)
    Q_PROPERTY(double primaryWidthPercent READ primaryWidthPercent NOTIFY primaryWidthPercentChanged)
    Q_PROPERTY(int primaryRed READ primaryRed NOTIFY primaryRedChanged)
    Q_PROPERTY(int primaryGreen READ primaryGreen NOTIFY primaryGreenChanged)
    Q_PROPERTY(int primaryBlue READ primaryBlue NOTIFY primaryBlueChanged)
    Q_PROPERTY(bool doubleBorderEnabled READ doubleBorderEnabled NOTIFY doubleBorderEnabledChanged)
    Q_PROPERTY(WidthUnit secondaryWidthUnit READ secondaryWidthUnit NOTIFY secondaryWidthUnitChanged)
    Q_PROPERTY(int secondaryWidthPixel READ secondaryWidthPixel NOTIFY secondaryWidthPixelChanged)
    Q_PROPERTY(double secondaryWidthPercent READ secondaryWidthPercent NOTIFY secondaryWidthPercentChanged)
    Q_PROPERTY(int secondaryRed READ secondaryRed NOTIFY secondaryRedChanged)
    Q_PROPERTY(int secondaryGreen READ secondaryGreen NOTIFY secondaryGreenChanged)
    Q_PROPERTY(int secondaryBlue READ secondaryBlue NOTIFY secondaryBlueChanged)
    Q_PROPERTY(bool overwriteOriginal READ overwriteOriginal NOTIFY overwriteOriginalChanged)
    Q_PROPERTY(bool exportModeEnabled READ exportModeEnabled NOTIFY exportModeEnabledChanged)
    Q_PROPERTY(bool appendBorderInfoToFilename READ appendBorderInfoToFilename NOTIFY
            appendBorderInfoToFilenameChanged)
    Q_PROPERTY(bool roundedCornersEnabled READ roundedCornersEnabled NOTIFY roundedCornersEnabledChanged)
    Q_PROPERTY(double cornerRadiusPercent READ cornerRadiusPercent NOTIFY cornerRadiusPercentChanged)
    Q_PROPERTY(bool roundedCornersOuterBorderStraight READ roundedCornersOuterBorderStraight NOTIFY
            roundedCornersOuterBorderStraightChanged)
    Q_PROPERTY(bool beveledCornersEnabled READ beveledCornersEnabled NOTIFY beveledCornersEnabledChanged)
    Q_PROPERTY(double bevelDepthPercent READ bevelDepthPercent NOTIFY bevelDepthPercentChanged)
    Q_PROPERTY(bool shadowEnabled READ shadowEnabled NOTIFY shadowEnabledChanged)
    Q_PROPERTY(double shadowOffsetPercent READ shadowOffsetPercent NOTIFY shadowOffsetPercentChanged)
    Q_PROPERTY(double shadowBlurPercent READ shadowBlurPercent NOTIFY shadowBlurPercentChanged)
    Q_PROPERTY(double shadowOpacityPercent READ shadowOpacityPercent NOTIFY shadowOpacityPercentChanged)
    Q_PROPERTY(double shadowAngleDegrees READ shadowAngleDegrees NOTIFY shadowAngleDegreesChanged)
    Q_PROPERTY(bool blackAndWhiteEnabled READ blackAndWhiteEnabled NOTIFY blackAndWhiteEnabledChanged)
    Q_PROPERTY(BlackAndWhiteLook blackAndWhiteLook READ blackAndWhiteLook NOTIFY blackAndWhiteLookChanged)
    Q_PROPERTY(double blackAndWhiteIntensity READ blackAndWhiteIntensity NOTIFY blackAndWhiteIntensityChanged)
    Q_PROPERTY(BlackAndWhiteColorFilter blackAndWhiteColorFilter READ blackAndWhiteColorFilter NOTIFY
            blackAndWhiteColorFilterChanged)
    Q_PROPERTY(OutputAspectRatioPreset outputAspectRatioPreset READ outputAspectRatioPreset NOTIFY
            outputAspectRatioPresetChanged)
    Q_PROPERTY(OutputAspectMode outputAspectMode READ outputAspectMode NOTIFY outputAspectModeChanged)
    Q_PROPERTY(OutputBackgroundStyle outputBackgroundStyle READ outputBackgroundStyle NOTIFY
            outputBackgroundStyleChanged)
    Q_PROPERTY(NimbusTone nimbusTone READ nimbusTone NOTIFY nimbusToneChanged)
    Q_PROPERTY(double nimbusIntensityPercent READ nimbusIntensityPercent NOTIFY nimbusIntensityPercentChanged)
    Q_PROPERTY(double nimbusSpreadPercent READ nimbusSpreadPercent NOTIFY nimbusSpreadPercentChanged)
    Q_PROPERTY(double nimbusFocusPercent READ nimbusFocusPercent NOTIFY nimbusFocusPercentChanged)
    Q_PROPERTY(OutputDestinationMode outputDestinationMode READ outputDestinationMode NOTIFY
            outputDestinationModeChanged)
    Q_PROPERTY(std::optional<QByteArray> outputDestinationBookmark READ outputDestinationBookmark NOTIFY
            outputDestinationBookmarkChanged)
    Q_PROPERTY(std::optional<QString> outputDestinationPath READ outputDestinationPath NOTIFY
            outputDestinationPathChanged)
    Q_PROPERTY(OutputFormatMode outputFormatMode READ outputFormatMode NOTIFY outputFormatModeChanged)
    Q_PROPERTY(double jpegQuality READ jpegQuality NOTIFY jpegQualityChanged)
    Q_PROPERTY(double heicQuality READ heicQuality NOTIFY heicQualityChanged)
    Q_PROPERTY(int pngCompression READ pngCompression NOTIFY pngCompressionChanged)
    Q_PROPERTY(
        TiffCompressionMode tiffCompressionMode READ tiffCompressionMode NOTIFY tiffCompressionModeChanged)
    Q_PROPERTY(int outputMaxLongEdge READ outputMaxLongEdge NOTIFY outputMaxLongEdgeChanged)
    Q_PROPERTY(bool sharpenAfterDownscale READ sharpenAfterDownscale NOTIFY sharpenAfterDownscaleChanged)
    Q_PROPERTY(
        bool preserveSharpnessOnCrop READ preserveSharpnessOnCrop NOTIFY preserveSharpnessOnCropChanged)
    Q_PROPERTY(bool launchAtLogin READ launchAtLogin NOTIFY launchAtLoginChanged)
    Q_PROPERTY(bool autoCloseEnabled READ autoCloseEnabled NOTIFY autoCloseEnabledChanged)
    Q_PROPERTY(bool detachedWindowMode READ detachedWindowMode NOTIFY detachedWindowModeChanged)
    Q_PROPERTY(
        bool detachedWindowStayOnTop READ detachedWindowStayOnTop NOTIFY detachedWindowStayOnTopChanged)
    Q_PROPERTY(
        bool randomizeBordersEnabled READ randomizeBordersEnabled NOTIFY randomizeBordersEnabledChanged)
    Q_PROPERTY(quint64 randomizeBordersSeed READ randomizeBordersSeed NOTIFY randomizeBordersSeedChanged)
    Q_PROPERTY(SmartColorMode smartColorMode READ smartColorMode NOTIFY smartColorModeChanged)
    Q_PROPERTY(SmartColorTarget smartColorTarget READ smartColorTarget NOTIFY smartColorTargetChanged)
    Q_PROPERTY(int smartColorPairIndex READ smartColorPairIndex NOTIFY smartColorPairIndexChanged)
    Q_PROPERTY(
        bool smartColorFeatureEnabled READ smartColorFeatureEnabled NOTIFY smartColorFeatureEnabledChanged)
    Q_PROPERTY(qint64 totalProcessedCount READ totalProcessedCount NOTIFY totalProcessedCountChanged)
    Q_PROPERTY(
        int reviewPromptNextThreshold READ reviewPromptNextThreshold NOTIFY reviewPromptNextThresholdChanged)
    Q_PROPERTY(std::optional<int> reviewPromptPendingThreshold READ reviewPromptPendingThreshold NOTIFY
            reviewPromptPendingThresholdChanged)
    Q_PROPERTY(bool reviewPromptDisabled READ reviewPromptDisabled NOTIFY reviewPromptDisabledChanged)
    Q_PROPERTY(bool reviewPromptForceOnNextLaunch READ reviewPromptForceOnNextLaunch NOTIFY
            reviewPromptForceOnNextLaunchChanged)
    Q_PROPERTY(std::optional<QString> preferredLanguageCode READ preferredLanguageCode NOTIFY
            preferredLanguageCodeChanged)
    Q_PROPERTY(InterfaceAppearanceMode interfaceAppearanceMode READ interfaceAppearanceMode NOTIFY
            interfaceAppearanceModeChanged)
    Q_PROPERTY(double popoverHeight READ popoverHeight NOTIFY popoverHeightChanged)
    Q_PROPERTY(ColorScheme observedSystemColorScheme READ observedSystemColorScheme NOTIFY
            observedSystemColorSchemeChanged)

public:
    // Loads every setting; needs the application object, since it asks for the system appearance.
    explicit AppSettings(QObject* parent = nullptr);
    ~AppSettings() override;

    // Getters that read `m_look` can be called from inside a change signal: `publishLook` stores
    // the clamped value before it announces it, so a slot gets the new value here and not the
    // previous one.
    WidthUnit primaryWidthUnit() const { return m_look.primaryWidthUnit; }
    int primaryWidthPixel() const { return m_look.primaryWidthPixel; }
    double primaryWidthPercent() const { return m_look.primaryWidthPercent; }
    int primaryRed() const { return m_look.primaryRed; }
    int primaryGreen() const { return m_look.primaryGreen; }
    int primaryBlue() const { return m_look.primaryBlue; }
    bool doubleBorderEnabled() const { return m_look.doubleBorderEnabled; }
    WidthUnit secondaryWidthUnit() const { return m_look.secondaryWidthUnit; }
    int secondaryWidthPixel() const { return m_look.secondaryWidthPixel; }
    double secondaryWidthPercent() const { return m_look.secondaryWidthPercent; }
    int secondaryRed() const { return m_look.secondaryRed; }
    int secondaryGreen() const { return m_look.secondaryGreen; }
    int secondaryBlue() const { return m_look.secondaryBlue; }
    // This value and the two after it live outside `m_look`. `LookChangeScope` compares
    // `BorderLook` values, so a change to one of them alone does not count as a change of the
    // look.
    bool overwriteOriginal() const { return m_overwriteOriginal; }
    bool exportModeEnabled() const { return m_exportModeEnabled; }
    // This is the user's stored choice, not the final decision. While the original is being
    // overwritten it can be true and `effectiveAppendBorderInfoToFilename()` still false, so code
    // that builds an output name needs the effective value.
    bool appendBorderInfoToFilename() const { return m_appendBorderInfoToFilename; }
    bool roundedCornersEnabled() const { return m_look.roundedCornersEnabled; }
    double cornerRadiusPercent() const { return m_look.cornerRadiusPercent; }
    bool roundedCornersOuterBorderStraight() const { return m_look.roundedCornersOuterBorderStraight; }
    bool beveledCornersEnabled() const { return m_look.beveledCornersEnabled; }
    double bevelDepthPercent() const { return m_look.bevelDepthPercent; }
    bool shadowEnabled() const { return m_look.shadowEnabled; }
    double shadowOffsetPercent() const { return m_look.shadowOffsetPercent; }
    double shadowBlurPercent() const { return m_look.shadowBlurPercent; }
    double shadowOpacityPercent() const { return m_look.shadowOpacityPercent; }
    double shadowAngleDegrees() const { return m_look.shadowAngleDegrees; }
    bool blackAndWhiteEnabled() const { return m_look.blackAndWhiteEnabled; }
    BlackAndWhiteLook blackAndWhiteLook() const { return m_look.blackAndWhiteLook; }
    double blackAndWhiteIntensity() const { return m_look.blackAndWhiteIntensity; }
    BlackAndWhiteColorFilter blackAndWhiteColorFilter() const { return m_look.blackAndWhiteColorFilter; }
    OutputAspectRatioPreset outputAspectRatioPreset() const { return m_look.outputAspectRatioPreset; }
    OutputAspectMode outputAspectMode() const { return m_look.outputAspectMode; }
    OutputBackgroundStyle outputBackgroundStyle() const { return m_look.outputBackgroundStyle; }
    NimbusTone nimbusTone() const { return m_look.nimbusTone; }
    double nimbusIntensityPercent() const { return m_look.nimbusIntensityPercent; }
    double nimbusSpreadPercent() const { return m_look.nimbusSpreadPercent; }
    double nimbusFocusPercent() const { return m_look.nimbusFocusPercent; }
    OutputDestinationMode outputDestinationMode() const { return m_outputDestinationMode; }
    // An empty optional means that no bookmark is held, which is different from holding an empty
    // byte array. The caller receives its own copy, cheap because Qt shares the bytes until one
    // side changes them.
    std::optional<QByteArray> outputDestinationBookmark() const { return m_outputDestinationBookmark; }
    std::optional<QString> outputDestinationPath() const { return m_outputDestinationPath; }
    OutputFormatMode outputFormatMode() const { return m_outputFormatMode; }
    double jpegQuality() const { return m_jpegQuality; }
    double heicQuality() const { return m_heicQuality; }
    int pngCompression() const { return m_pngCompression; }
    TiffCompressionMode tiffCompressionMode() const { return m_tiffCompressionMode; }
    int outputMaxLongEdge() const { return m_outputMaxLongEdge; }
    bool sharpenAfterDownscale() const { return m_sharpenAfterDownscale; }
    bool preserveSharpnessOnCrop() const { return m_preserveSharpnessOnCrop; }
    bool launchAtLogin() const { return m_launchAtLogin; }
    bool autoCloseEnabled() const { return m_autoCloseEnabled; }
    bool detachedWindowMode() const { return m_detachedWindowMode; }
    bool detachedWindowStayOnTop() const { return m_detachedWindowStayOnTop; }
    bool randomizeBordersEnabled() const { return m_randomizeBordersEnabled; }
    quint64 randomizeBordersSeed() const { return m_randomizeBordersSeed; }
    SmartColorMode smartColorMode() const { return m_look.smartColorMode; }
    // Unlike the mode above and the pair index below, the target is not part of `m_look`.
    // Switching it is announced by its own signal, and code that watches just `lookChanged` will
    // not hear of it.
    SmartColorTarget smartColorTarget() const { return m_smartColorTarget; }
    // Not limited to the size of the pair table, so code that indexes with it has to check the
    // range first.
    int smartColorPairIndex() const { return m_look.smartColorPairIndex; }
    bool smartColorFeatureEnabled() const { return m_smartColorFeatureEnabled; }
    qint64 totalProcessedCount() const { return m_totalProcessedCount; }
    int reviewPromptNextThreshold() const { return m_reviewPromptNextThreshold; }
    std::optional<int> reviewPromptPendingThreshold() const { return m_reviewPromptPendingThreshold; }
    bool reviewPromptDisabled() const { return m_reviewPromptDisabled; }
    bool reviewPromptForceOnNextLaunch() const { return m_reviewPromptForceOnNextLaunch; }
    std::optional<QString> preferredLanguageCode() const { return m_preferredLanguageCode; }
    InterfaceAppearanceMode interfaceAppearanceMode() const { return m_interfaceAppearanceMode; }
    double popoverHeight() const { return m_popoverHeight; }
    ColorScheme observedSystemColorScheme() const { return m_observedSystemColorScheme; }

    // The look as one value; each of its settings is also a property of its own above.
    const BorderLook& look() const { return m_look; }
    // One setting of the look: clamped to its row's range, published, written under its key; then
    // `lookChanged` if the look moved. The named setters below are this with their rules around it.
    template <typename T>
    void setLookValue(T BorderLook::*member, T value)
    {
        // Has to be a named local created before the write. Its constructor runs while the look
        // still has the old value, and its destructor runs after the setting has been stored,
        // signalled and written, so `lookChanged` comes last. An unnamed temporary would be
        // destroyed at the semicolon, before `publishLook` had changed anything.
        const LookChangeScope scope(*this);
        publishLook(member, value);
    }
    // The same for a value the render takes as it is, which lives in the look's engine half.
    template <typename T>
    void setLookValue(T EngineLook::*member, T value)
    {
        // `BorderLook` inherits these fields from `EngineLook`, and in C++ the address of an
        // inherited field has the base class's type even when written as `&BorderLook::field`.
        // Template deduction would therefore reject the overload above; the cast turns the pointer
        // into the form it takes. T is deduced from both arguments, so the value must have the
        // field's exact type: an int literal for a double field does not compile.
        setLookValue(static_cast<T BorderLook::*>(member), value);
    }

    // Derived values, computed on each read.
    QColor primaryColor() const;
    // Colours and hex texts are not properties and have no signal of their own. A view that shows
    // one has to follow the red, green and blue signals, or `lookChanged`.
    QColor secondaryColor() const;
    QString primaryHex() const;
    QString secondaryHex() const;
    // For `system` none: the windows follow the desktop.
    std::optional<ColorScheme> resolvedNSAppearance() const;
    // Gives a definite light or dark scheme, where the function above may give none; code that has
    // to pick one set of colours needs this one.
    ColorScheme resolvedColorScheme() const;
    // Whether output names carry the border suffix: never over the original, always for a new
    // file beside its source, else as the user chose.
    bool effectiveAppendBorderInfoToFilename() const;

    // Plain setters: clamp, publish, write the key (also when the value did not change).
    void setPrimaryWidthUnit(WidthUnit value);
    void setPrimaryWidthPixel(int value);
    void setPrimaryWidthPercent(double value);
    void setDoubleBorderEnabled(bool value);
    void setSecondaryWidthUnit(WidthUnit value);
    void setSecondaryWidthPixel(int value);
    void setSecondaryWidthPercent(double value);
    void setAppendBorderInfoToFilename(bool value);
    void setCornerRadiusPercent(double value);
    void setRoundedCornersOuterBorderStraight(bool value);
    void setBevelDepthPercent(double value);
    void setShadowEnabled(bool value);
    void setShadowOffsetPercent(double value);
    void setShadowBlurPercent(double value);
    void setShadowOpacityPercent(double value);
    void setShadowAngleDegrees(double value);
    void setBlackAndWhiteEnabled(bool value);
    void setBlackAndWhiteLook(BlackAndWhiteLook value);
    void setBlackAndWhiteIntensity(double value);
    void setBlackAndWhiteColorFilter(BlackAndWhiteColorFilter value);
    void setOutputAspectRatioPreset(OutputAspectRatioPreset value);
    void setOutputAspectMode(OutputAspectMode value);
    void setOutputBackgroundStyle(OutputBackgroundStyle value);
    void setNimbusTone(NimbusTone value);
    void setNimbusIntensityPercent(double value);
    void setNimbusSpreadPercent(double value);
    void setNimbusFocusPercent(double value);
    void setOutputDestinationMode(OutputDestinationMode value);
    // The capitals belong to the setter's name alone: the property, and with it the key, is
    // `jpegQuality`. The HEIC and PNG setters follow the same pattern.
    void setJPEGQuality(double value);
    void setHEICQuality(double value);
    void setPNGCompression(int value);
    void setTiffCompressionMode(TiffCompressionMode value);
    void setOutputMaxLongEdge(int value);
    void setSharpenAfterDownscale(bool value);
    void setPreserveSharpnessOnCrop(bool value);
    void setLaunchAtLogin(bool value);
    void setAutoCloseEnabled(bool value);
    void setDetachedWindowMode(bool value);
    void setDetachedWindowStayOnTop(bool value);
    void setRandomizeBordersEnabled(bool value);
    void setReviewPromptDisabled(bool value);
    void setReviewPromptForceOnNextLaunch(bool value);
    void setInterfaceAppearanceMode(InterfaceAppearanceMode value);
    // Setters with rules between settings.
    void setOverwriteOriginal(bool value); // on: export off, original folder, original format
    // Together with the setter above this keeps overwriting and exporting from both being on. When
    // both are requested in turn, the later call wins.
    void setExportModeEnabled(bool value); // on: overwriting off
    // Order matters to a caller that changes both settings: asking for another format while
    // overwriting is on still leaves `original`, so overwriting has to be turned off first.
    void setOutputFormatMode(OutputFormatMode value); // `original` while overwriting
    // The exclusion between rounded and beveled corners belongs to these two setters.
    // `setLookValue` called directly with `roundedCornersEnabled` writes that one field and leaves
    // bevels as they are, so use the named setter when the rule must hold. Both being off is a
    // valid state.
    void setRoundedCornersEnabled(bool value); // on: bevels off
    void setBeveledCornersEnabled(bool value); // on: rounded corners off
    // Writes each one given and removes the key of each one absent; the destination mode stays.
    void setOutputDestinationBookmark(
        const std::optional<QByteArray>& bookmark, const std::optional<QString>& pathDisplay);
    void clearCustomOutputFolder();
    void setPrimaryColor(const QColor& color);
    void setSecondaryColor(const QColor& color);
    // Each component given is clamped to 0...255 and written; one not given stays.
    void setPrimaryRGB(std::optional<int> red, std::optional<int> green, std::optional<int> blue);
    // The same rules as for the primary colour. For example, red 300, no green and blue -5 write
    // red 255 and blue 0, and green keeps its value and its key.
    void setSecondaryRGB(std::optional<int> red, std::optional<int> green, std::optional<int> blue);
    void swapBorderSettings();
    void rollRandomizeBordersSeed();
    void setSmartColorMode(SmartColorMode value);
    void setSmartColorPairIndex(int value); // not clamped: an index into the pair table
    void incrementTotalProcessed(qint64 count);
    void setReviewPromptNextThreshold(int value); // at least 100
    // Publishes the value as given; writes it when it is at least 1, else removes the key.
    void setReviewPromptPendingThreshold(std::optional<int> value);
    // A supported code (any case) becomes the manual language; anything else follows the system.
    void setPreferredLanguageCode(const std::optional<QString>& code);
    // Ignores changes smaller than one point.
    void setPopoverHeight(double value);
    void resetOutputPreferencesToDefaults();

    // Re-reads the system's light or dark scheme 0.05 s from now; observedSystemColorSchemeChanged
    // follows only when the scheme read differs from the one observed.
    void refreshObservedSystemColorScheme();

    // The whole look at once: every setting clamped, written and announced, and `lookChanged` once.
    // Replaces the settings' look in one operation where a caller would otherwise call each setter.
    void setLook(const BorderLook& look);
    // The look as a preset, and a preset written back as the settings' look; then `schedulePreview`.
    PresetData currentPresetSnapshot() const;
    // Leaving out `schedulePreview` passes an empty `std::function`. Calling an empty one throws
    // `std::bad_function_call`, so it has to be tested before the call.
    void apply(const PresetData& preset, const std::function<void()>& schedulePreview = {});

    // Text typed into a hex field: "#abc", "AABBCC", " #a1b2c3\n" ... to a triple, or none.
    static std::optional<RGBTriple> parseHex(const QString& text);

Q_SIGNALS:
    // A change signal carries the value after clamping, and `publishLook` and `publish` emit it
    // even when the value is the same as before. A slot that answers by setting the same setting
    // again would therefore recurse without end unless it compares first.
    void primaryWidthUnitChanged(WidthUnit value);
    void primaryWidthPixelChanged(int value);
    void primaryWidthPercentChanged(double value);
    // Colour components are published one at a time, so a slot here can see a half-changed colour.
    // Going from 10, 20, 30 to 200, 210, 220, a slot on the red signal may read 200, 20, 30. Code
    // that needs the finished colour should wait for `lookChanged`.
    void primaryRedChanged(int value);
    void primaryGreenChanged(int value);
    void primaryBlueChanged(int value);
    void doubleBorderEnabledChanged(bool value);
    void secondaryWidthUnitChanged(WidthUnit value);
    void secondaryWidthPixelChanged(int value);
    void secondaryWidthPercentChanged(double value);
    void secondaryRedChanged(int value);
    void secondaryGreenChanged(int value);
    void secondaryBlueChanged(int value);
    // For settings outside the look this signal is the one notice of a change, since `lookChanged`
    // covers just the fields of `BorderLook`.
    void overwriteOriginalChanged(bool value);
    void exportModeEnabledChanged(bool value);
    void appendBorderInfoToFilenameChanged(bool value);
    void roundedCornersEnabledChanged(bool value);
    void cornerRadiusPercentChanged(double value);
    void roundedCornersOuterBorderStraightChanged(bool value);
    void beveledCornersEnabledChanged(bool value);
    void bevelDepthPercentChanged(double value);
    void shadowEnabledChanged(bool value);
    void shadowOffsetPercentChanged(double value);
    void shadowBlurPercentChanged(double value);
    void shadowOpacityPercentChanged(double value);
    void shadowAngleDegreesChanged(double value);
    void blackAndWhiteEnabledChanged(bool value);
    void blackAndWhiteLookChanged(BlackAndWhiteLook value);
    void blackAndWhiteIntensityChanged(double value);
    void blackAndWhiteColorFilterChanged(BlackAndWhiteColorFilter value);
    void outputAspectRatioPresetChanged(OutputAspectRatioPreset value);
    void outputAspectModeChanged(OutputAspectMode value);
    void outputBackgroundStyleChanged(OutputBackgroundStyle value);
    void nimbusToneChanged(NimbusTone value);
    void nimbusIntensityPercentChanged(double value);
    void nimbusSpreadPercentChanged(double value);
    void nimbusFocusPercentChanged(double value);
    void outputDestinationModeChanged(OutputDestinationMode value);
    // The optional is passed by reference, and in a direct connection it refers to the sender's
    // value. A slot that wants to keep it beyond the call has to copy it; a queued connection
    // makes that copy itself.
    void outputDestinationBookmarkChanged(const std::optional<QByteArray>& value);
    void outputDestinationPathChanged(const std::optional<QString>& value);
    void outputFormatModeChanged(OutputFormatMode value);
    void jpegQualityChanged(double value);
    void heicQualityChanged(double value);
    void pngCompressionChanged(int value);
    void tiffCompressionModeChanged(TiffCompressionMode value);
    void outputMaxLongEdgeChanged(int value);
    void sharpenAfterDownscaleChanged(bool value);
    void preserveSharpnessOnCropChanged(bool value);
    void launchAtLoginChanged(bool value);
    void autoCloseEnabledChanged(bool value);
    void detachedWindowModeChanged(bool value);
    void detachedWindowStayOnTopChanged(bool value);
    void randomizeBordersEnabledChanged(bool value);
    void randomizeBordersSeedChanged(quint64 value);
    void smartColorModeChanged(SmartColorMode value);
    void smartColorTargetChanged(SmartColorTarget value);
    void smartColorPairIndexChanged(int value);
    void smartColorFeatureEnabledChanged(bool value);
    void totalProcessedCountChanged(qint64 value);
    void reviewPromptNextThresholdChanged(int value);
    void reviewPromptPendingThresholdChanged(const std::optional<int>& value);
    void reviewPromptDisabledChanged(bool value);
    void reviewPromptForceOnNextLaunchChanged(bool value);
    void preferredLanguageCodeChanged(const std::optional<QString>& value);
    void interfaceAppearanceModeChanged(InterfaceAppearanceMode value);
    void popoverHeightChanged(double value);
    void observedSystemColorSchemeChanged(ColorScheme value);
    // Once for each operation that leaves `currentPresetSnapshot()` different from before it,
    // however many of the look's settings it wrote: the panel and the preset bar watch the look
    // through this one signal.
    void lookChanged();

private:
    // Held by every operation that may write a setting of the look. Only the outermost one
    // compares, so an operation built from other setters (a swap, a preset) announces once.
    class LookChangeScope
    {
    public:
        // Must run before the operation's first write to the look, because the look as it is at
        // this moment is what the result is compared with. A scope opened after a write would miss
        // that change.
        explicit LookChangeScope(AppSettings& settings);
        // The comparison belongs here because the destructor runs once the operation's writes are
        // done, and also on an early return. That keeps the shared depth count balanced on every
        // way out. With a scope around two nested setter calls, the inner scopes end without an
        // announcement and the outer one decides.
        ~LookChangeScope();
        // Copying is ruled out because a copy would run the destructor a second time for one
        // constructor call, and the depth count would no longer match the scopes alive.
        LookChangeScope(const LookChangeScope&) = delete;
        LookChangeScope& operator=(const LookChangeScope&) = delete;

    private:
        // A plain reference is enough because a scope is meant as a local variable inside a call
        // on the settings object, which outlives it.
        AppSettings& m_settings;
        // The look from before the operation, kept as a full copy because the fields in `m_look`
        // are overwritten in place. It is optional since a nested scope does not compare and needs
        // no copy.
        std::optional<BorderLook> m_before;
    };

    // Stores the setting clamped, announces it through its property's signal (a setting without a
    // property of its own has only `lookChanged`) and writes its key, also when it did not change.
    template <typename T>
    void publishLook(T BorderLook::*member, T value)
    {
        // Walks the rows of the look table. The rows have different types, so the generic lambda
        // is compiled once per row type, and `if constexpr` drops the body where the type is not
        // T; without it, comparing pointers to members of unlike types would not compile. Setting
        // `primaryRed` to 300, for instance, skips bool and double rows at compile time, passes
        // over the other int rows at run time and stores 255 through the red row.
        forEachLookField([&](const auto& field) {
            if constexpr (std::is_same_v<decltype(field.member), T BorderLook::*>) {
                // Several settings share a type, so the address decides which row is meant. The
                // `return` leaves the lambda for this one row and the walk goes on. A field
                // without a row in the table matches nothing, and the call then stores, announces
                // and writes nothing, so a new field needs its row before a setter can work.
                if (field.member != member)
                    return;
                // The clamped value goes into the look first because both steps below read it back
                // from there. Signal and user defaults thus get the limited value, not the one the
                // caller passed.
                m_look.*member = field.clamped(value);
                // `announceLook` is an ordinary function and cannot see T, so it gets the address
                // of the stored value along with the runtime type describing it. The two have to
                // agree, or the bytes would be read as the wrong type.
                announceLook(field.key, &(m_look.*member), QMetaType::fromType<T>());
                // Comes after the signal and reads the look again. If a slot has set the same
                // setting to something else in the meantime, the newer value is what gets written
                // here, so memory and user defaults agree at the end.
                writeLook(field);
            }
        });
    }
    // Needed for the same reason as the second `setLookValue`: pointers to inherited fields have
    // the base class's type. The table compares `BorderLook` pointers, so the pointer is converted
    // before the search.
    template <typename T>
    void publishLook(T EngineLook::*member, T value)
    {
        publishLook(static_cast<T BorderLook::*>(member), value);
    }
    // Neither the value nor its type says which setting this is; the key alone links it to a
    // property. A look row's key and the `Q_PROPERTY` name therefore have to stay equal when
    // either is renamed. The pointer refers into `m_look` and is meant for the length of the call.
    void announceLook(const char* key, const void* value, QMetaType type);
    template <typename T>
    void writeLook(const LookField<T>& field)
    {
        // The key is also the name under which earlier runs stored the setting, so changing it in
        // the table leaves the value already saved behind under the old name.
        const QString key = QString::fromLatin1(field.key);
        // Settings of this kind are saved as a number. Without the cast an enum would go to the
        // enum overload of `write` and be saved as text, a different format from values already
        // stored. Other kinds pick their overload by type: bool, int and double as they are, enums
        // as the text from `rawValue`.
        if constexpr (kindOf<decltype(field)> == LookFieldKind::numberedChoice)
            write(key, static_cast<int>(m_look.*field.member));
        else
            write(key, m_look.*field.member);
    }

    void load();
    void scheduleSystemSchemeRead();

    // For settings outside the look. There is no table here, so the caller clamps beforehand and
    // names the key and the signal itself; a wrong pairing of the same value type would compile. T
    // also needs a matching `write` overload: an optional has none and a `quint64` is ambiguous
    // between the number overloads, so such settings cannot go through this function.
    template <typename T, typename Signal>
    void publish(T& member, const T& value, const QString& key, Signal signal)
    {
        // Stored before the signal so that slots calling the getter see the new value.
        member = value;
        Q_EMIT(this->*signal)(member);
        // Writes the member and not the argument. If a slot set the setting again during the
        // signal, the inner call has already written the newer value, and writing `value` here
        // would put the older one back in the user defaults.
        write(key, member);
    }
    // The overload is chosen by the argument's type, which fixes the format in the user defaults.
    // A string literal would convert to bool and end up here, so text has to go to `writeText`.
    void write(const QString& key, bool value);
    void write(const QString& key, int value);
    // Keeps 64-bit counts such as `totalProcessedCount` whole; as an int, anything above
    // 2147483647 would not fit.
    void write(const QString& key, qint64 value);
    void write(const QString& key, double value);
    // The constraint limits this template to enums. Without it, it would be an exact match for
    // types such as `quint64` and win over the number overloads. What is saved is the text from
    // `rawValue`, so changing that text for an enumerator means that settings saved earlier no
    // longer match it.
    template <typename E>
    requires std::is_enum_v<E>
    void write(const QString& key, E value) { writeText(key, rawValue(value)); }
    void writeText(const QString& key, const QString& value);

    // Bound at construction and not owned: this object does not delete it, and it has to stay
    // alive as long as setters can be called, since they write through it.
    UserDefaults& m_defaults;

    // The single store for the look: getters, `publishLook` and the comparison in
    // `LookChangeScope` all work on it. Assigning to it directly would skip the clamp, the
    // property signals and the keys.
    BorderLook m_look;

    // From here on come the settings outside the look and some internal state. The initial values
    // are what the members hold until loading or a setter replaces them.
    bool m_overwriteOriginal = false;
    bool m_exportModeEnabled = false;
    bool m_appendBorderInfoToFilename = true;
    OutputDestinationMode m_outputDestinationMode = OutputDestinationMode::originalFolder;
    // The bookmark and the path below are separate optionals and are given together to one setter,
    // which can keep one and clear the other; having a path does not prove that there is a
    // bookmark.
    std::optional<QByteArray> m_outputDestinationBookmark = std::nullopt;
    std::optional<QString> m_outputDestinationPath = std::nullopt;
    OutputFormatMode m_outputFormatMode = OutputFormatMode::original;
    double m_jpegQuality = 0.95;
    double m_heicQuality = 0.95;
    int m_pngCompression = 6;
    TiffCompressionMode m_tiffCompressionMode = TiffCompressionMode::original;
    int m_outputMaxLongEdge = 0;
    bool m_sharpenAfterDownscale = false;
    bool m_preserveSharpnessOnCrop = true;
    bool m_launchAtLogin = false;
    bool m_autoCloseEnabled = true;
    bool m_detachedWindowMode = false;
    bool m_detachedWindowStayOnTop = false;
    bool m_randomizeBordersEnabled = false;
    // Uses the full unsigned 64-bit range, for which there is no `write` overload. A cast to
    // `qint64` would turn values from 2^63 up into negative numbers, so reading one back has to
    // reverse the same conversion.
    quint64 m_randomizeBordersSeed = 0;
    SmartColorTarget m_smartColorTarget = SmartColorTarget::primary;
    bool m_smartColorFeatureEnabled = true;
    qint64 m_totalProcessedCount = 0;
    // Starts at the lowest value its setter accepts.
    int m_reviewPromptNextThreshold = 100;
    // Memory and user defaults can differ here: given 0, the setter publishes 0 but removes the
    // key, so the value is not there to be loaded at the next start.
    std::optional<int> m_reviewPromptPendingThreshold = std::nullopt;
    bool m_reviewPromptDisabled = false;
    bool m_reviewPromptForceOnNextLaunch = false;
    std::optional<QString> m_preferredLanguageCode = std::nullopt;
    InterfaceAppearanceMode m_interfaceAppearanceMode = InterfaceAppearanceMode::system;
    // The setter's tolerance is measured in the same unit: with 760 held, 760.6 is ignored and 762
    // is taken. That spares a signal and a write for tiny layout changes.
    double m_popoverHeight = 760;
    // A starting value until the system's scheme has been read for the first time, not a
    // preference of the user; that is `m_interfaceAppearanceMode`.
    ColorScheme m_observedSystemColorScheme = ColorScheme::light;
    // Kept so that the connection can be ended on purpose. Destroying the handle does not
    // disconnect anything, and a default-constructed one stands for no connection.
    QMetaObject::Connection m_themeObserver;
    // Counts the `LookChangeScope` objects alive, and is 0 between operations. If it failed to
    // return to 0, later scopes would all take themselves for nested ones and `lookChanged` would
    // stop coming. A plain int is enough because the settings are used on the main thread.
    int m_lookChangeDepth = 0;
};
