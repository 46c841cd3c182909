#pragma once
// The preferences sheet: a dimmed backdrop over the whole panel with one card on it. The card holds
// a header (title, close), the groups in a fixed order (language and launch at login, save mode and
// destination with the file-name suffix and format, quality and compression, size limit) and a
// footer (reset to defaults, close). It has no apply step: every control writes its setting through
// the settings' setter at once, rounded as the control shows it, and every control follows its
// setting when it changes elsewhere. The sheet keeps no state but the size limit's segment and the
// drop hover; whether it is presented is the panel's flag, which closing clears.

#include "ColorScheme.h"
#include "L10nKey.h"
#include "SettingEnums.h"

#include <QList>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class AppSettings;
class ArrowStepNumberField;
class BarSwitch;
class BorderWorkflowModel;
class ChooseFolderButton;
class ContinuousSlider;
class FormatChip;
class PanelState;
class PreferencesPathBar;
class PrefsGlyphButton;
class PrefsSegmentedPicker;
class PrefsTile;
class QAbstractButton;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QMimeData;
class QPushButton;
class QVBoxLayout;

class PreferencesOverlayView : public QWidget
{
    Q_OBJECT
public:
    enum class SaveMode { newFile = 0, overwriteOriginal = 1, exportMode = 2 };

    static constexpr int cardWidth = 620;
    // Slider ends and steps of the output settings.
    static constexpr double qualityStep = 0.01;
    static constexpr double maxEdgeSliderStep = 50;
    static constexpr double maxEdgeSliderMinimum = 400;
    static constexpr double maxEdgeSliderMaximum = 8000;
    // The limit the long-edge segment starts from when there was none.
    static constexpr int defaultMaxEdge = 1500;

    // `panel` holds the flag that presents the sheet; the sheet asks its presenter to clear it.
    PreferencesOverlayView(BorderWorkflowModel& model, PanelState& panel, QWidget* parent = nullptr);
    ~PreferencesOverlayView() override;

    // Asks to close the sheet; the presenter clears the flag and fades it out.
    void dismiss();
    QWidget* card() const;
    // The card's whole height at its fixed width; it never scrolls inside.
    int cardHeight() const;

    // Save mode: derived from the two settings (overwriting wins) and written back into them.
    SaveMode saveMode() const;
    void setSaveMode(SaveMode mode);
    // The destination segment: the custom folder asks for a folder when none is stored yet, and
    // falls back to the source folder when the chooser is cancelled.
    void handleDestinationModeChange(OutputDestinationMode mode);
    // A drop on the choose-folder button: taken only when the first local file it carries is an
    // existing folder, which becomes the custom folder; otherwise nothing changes and the drop is
    // refused. Never while originals are overwritten.
    bool handleCustomFolderDrop(const QMimeData* data);
    bool isChooseFolderDropTarget() const { return m_isChooseFolderDropTarget; }
    // The stored custom folder's path as a file URL; none when there is no path.
    std::optional<QUrl> customFolderURL() const;

    // "Example: IMG_1234.jpg → IMG_1234-border-25px.jpg": the name the batch gives that photo with
    // the current rings, their colours, the format and the save mode.
    QString namingSuffixExampleLine() const;

    // The size limit's segment: 0 the images' own size, 1 a limit on the long edge.
    int resolutionMode() const { return m_resolutionMode; }
    void setResolutionMode(int mode);

    // What the controls write, rounded as the controls show it.
    static double roundedQuality(double value);
    static int roundedWhole(double value);
    static int snappedMaxEdge(double value);

Q_SIGNALS:
    void dismissRequested();
    // The card grew or shrank, as groups appeared or went.
    void cardHeightChanged(int height);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Tone { primary, secondary, red, orange };
    struct TonedText
    {
        QPointer<QWidget> widget;
        Tone tone;
        double opacity;
    };

    // The frame.
    void buildCard();
    QWidget* buildHeaderRow();
    QWidget* buildFooterRow();
    void placeCard();
    // Brings a control that took the focus into view when the card is taller than the panel.
    void scrollToShow(QWidget* control);
    void words();
    void applyColors();
    ColorScheme colorScheme() const;
    // A section card: its title over `content`, at least `minHeight` tall.
    PrefsTile* sectionCard(L10nKey title, std::optional<int> minHeight, QWidget* content);
    // A label in one of the sheet's text colours, re-coloured with the appearance.
    QLabel* makeText(
        double pixels, QFont::Weight weight, Tone tone, double opacity = 1.0, bool wraps = false);
    void tone(QWidget* widget, Tone tone, double opacity = 1.0);
    // An inset tile around `content`, padded as given.
    PrefsTile* insetTile(QBoxLayout* content, int horizontalPadding, int verticalPadding);
    // Runs every group's refresh: each control shows its setting.
    void refresh();

    // Language and launch at login.
    QWidget* generalRow();
    PrefsTile* languageGroup();
    PrefsTile* autostartGroup();
    void refreshGeneral();
    void autostartToggled(bool on);

    // Save mode and destination.
    PrefsTile* storageGroup();
    QWidget* destinationSection();
    QWidget* customFolderDetails();
    void refreshStorage();

    // File-name suffix and format.
    QWidget* suffixSection();
    QWidget* formatSection();
    void refreshNaming();

    // Quality and compression.
    PrefsTile* compressionGroup();
    // A card with a slider over its setting, the value beside it and the meaning of both ends.
    struct SliderCard
    {
        L10nKey title;
        L10nKey recommendedFormat;
        QString recommended;
        QString objectName;
        double minimum;
        double maximum;
        int valueWidth;
        L10nKey leftEnd;
        L10nKey rightEnd;
        std::function<double()> read;
        std::function<void(double)> write; // rounds as the card shows the value
        std::function<QString(double)> valueText;
    };
    QWidget* sliderCard(const SliderCard& card);
    QWidget* qualityCard(L10nKey title, const QString& objectName, std::function<double()> read,
        std::function<void(double)> write, const QString& recommended);
    QWidget* pngCompressionCard();
    QWidget* tiffCompressionCard();
    void refreshCompression();

    // Size limit and sharpening.
    QWidget* bottomUtilityRow();
    PrefsTile* resolutionGroup();
    QWidget* resolutionAdvancedControls();
    void refreshResolution();

    BorderWorkflowModel& m_model;
    AppSettings& m_settings;
    PanelState& m_panel;
    int m_resolutionMode = 0;
    // How far the card is moved up while it is taller than the panel.
    int m_scrollOffset = 0;
    int m_placedHeight = 0;
    bool m_isChooseFolderDropTarget = false;

    PrefsTile* m_card = nullptr;
    QVBoxLayout* m_cardColumn = nullptr;
    QList<TonedText> m_tonedTexts;
    QList<std::function<void()>> m_compressionRefreshers;

    // Controls the refreshers and the colours reach.
    PrefsGlyphButton* m_headerClose = nullptr;
    QComboBox* m_languageMenu = nullptr;
    BarSwitch* m_autostartSwitch = nullptr;
    QLabel* m_autostartFailure = nullptr;
    PrefsSegmentedPicker* m_saveModePicker = nullptr;
    QWidget* m_overwriteNotes = nullptr;
    QWidget* m_exportNotes = nullptr;
    QWidget* m_destinationSection = nullptr;
    PrefsSegmentedPicker* m_destinationPicker = nullptr;
    QWidget* m_customFolderDetails = nullptr;
    PreferencesPathBar* m_pathBar = nullptr;
    ChooseFolderButton* m_chooseFolder = nullptr;
    PrefsGlyphButton* m_clearFolder = nullptr;
    QLabel* m_chosenFolderLine = nullptr;
    QWidget* m_suffixSection = nullptr;
    QCheckBox* m_suffixToggle = nullptr;
    QLabel* m_suffixExample = nullptr;
    QWidget* m_formatSection = nullptr;
    QList<std::pair<FormatChip*, OutputFormatMode>> m_formatChips;
    QComboBox* m_tiffPicker = nullptr;
    PrefsSegmentedPicker* m_resolutionPicker = nullptr;
    QWidget* m_resolutionAdvanced = nullptr;
    ContinuousSlider* m_maxEdgeSlider = nullptr;
    ArrowStepNumberField* m_maxEdgeField = nullptr;
    QCheckBox* m_sharpenToggle = nullptr;
    // Focus moves while the sheet's widgets are torn down, when it is no longer this view.
    QMetaObject::Connection m_focusFollower;
};
