// The storage group: how output files are saved (a new file, over the original, or an export that
// sends the original to the trash), where new files go, and a folder dropped on the chooser.

#include "AppSettings.h"
#include "BatchQueue.h"
#include "BorderWorkflowModel.h"
#include "ChooseFolderButton.h"
#include "L10n.h"
#include "PanelColors.h"
#include "PreferencesOverlayView.h"
#include "PreferencesPathBar.h"
#include "PrefsGlyphButton.h"
#include "PrefsSegmentedPicker.h"
#include "PrefsTile.h"
#include "Retranslate.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QVBoxLayout>

namespace {

// The new-file case leaves the switch and shares the last return, which also covers a value
// outside the enum. Red and orange carry the same numbers as systemRed() and systemOrange() in
// PreferencesOverlayView.cpp, so the picker matches the warning shown under it; change them
// together.
QColor saveModeTint(PreferencesOverlayView::SaveMode mode)
{
    switch (mode) {
    case PreferencesOverlayView::SaveMode::overwriteOriginal:
        return QColor::fromRgbF(1.0f, 0.23f, 0.19f);
    case PreferencesOverlayView::SaveMode::exportMode:
        return QColor::fromRgbF(1.0f, 0.58f, 0.0f);
    case PreferencesOverlayView::SaveMode::newFile:
        break;
    }
    return PanelColors::accent();
}

// The first local file a drag lists, in its order; none when it lists none.
std::optional<QUrl> firstLocalFile(const QMimeData* data)
{
    if (!data)
        return std::nullopt;
    for (const QUrl& listed : data->urls()) {
        const std::optional<QUrl> url = BatchQueue::extractFileURL(QVariant::fromValue(listed));
        if (url && url->isLocalFile() && !url->toLocalFile().isEmpty())
            return url;
    }
    return std::nullopt;
}

// A tooltip reads text that looks like markup as markup; a path is shown as it is, on one line.
QString plainToolTip(const QString& text)
{
    // Qt shows no tooltip for an empty string, but the wrapped paragraph would not be empty, so
    // empty text has to leave here.
    if (text.isEmpty())
        return {};
    // Escaping keeps an angle bracket or ampersand in a folder name from being read as a tag or
    // entity. The pre style keeps runs of spaces and stops line wrapping.
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
}

} // namespace

PreferencesOverlayView::SaveMode PreferencesOverlayView::saveMode() const
{
    // The order of the tests settles the one ambiguous state: with both flags on the result is
    // overwriteOriginal, and newFile needs both off. Nothing is cached, so a call gives the mode
    // the settings hold now.
    if (m_settings.overwriteOriginal())
        return SaveMode::overwriteOriginal;
    if (m_settings.exportModeEnabled())
        return SaveMode::exportMode;
    return SaveMode::newFile;
}

// Each case writes both flags, so none is left over from the previous mode. The flag to be cleared
// is written first: going from exportMode to overwriteOriginal passes briefly through newFile and
// not through a state with both on.
void PreferencesOverlayView::setSaveMode(SaveMode mode)
{
    switch (mode) {
    case SaveMode::newFile:
        m_settings.setOverwriteOriginal(false);
        m_settings.setExportModeEnabled(false);
        break;
    case SaveMode::overwriteOriginal:
        // Overwriting also sends new files to the source folder and keeps the original format; the
        // custom folder stays stored for when the user comes back.
        m_settings.setExportModeEnabled(false);
        m_settings.setOverwriteOriginal(true);
        break;
    case SaveMode::exportMode:
        m_settings.setOverwriteOriginal(false);
        m_settings.setExportModeEnabled(true);
        break;
    }
}

void PreferencesOverlayView::handleDestinationModeChange(OutputDestinationMode mode)
{
    m_settings.setOutputDestinationMode(mode);
    if (mode != OutputDestinationMode::customFolder || m_settings.outputDestinationBookmark())
        return;
    // No folder yet: ask for one, and go back to the source folder if none is chosen.
    AppSettings* settings = &m_settings;
    // The callback holds the settings pointer and not this, so it touches no member of the view if
    // the sheet is destroyed before the chooser ends. It does need the settings to outlive the
    // chooser.
    m_model.chooseCustomOutputFolder(
        [settings] { settings->setOutputDestinationMode(OutputDestinationMode::originalFolder); });
}

std::optional<QUrl> PreferencesOverlayView::customFolderURL() const
{
    const std::optional<QString> path = m_settings.outputDestinationPath();
    // An empty path counts as none; otherwise the caller would get an optional that holds an empty
    // URL.
    if (!path || path->isEmpty())
        return std::nullopt;
    return QUrl::fromLocalFile(*path);
}

// The result goes back to the button through the drop handler set in customFolderDetails(). The
// checks all come before the first write, so a refused drop leaves the settings as they were. An
// accepted path is made absolute and cleaned: /photos/new/../done/ is stored as /photos/done.
bool PreferencesOverlayView::handleCustomFolderDrop(const QMimeData* data)
{
    if (m_settings.overwriteOriginal())
        return false;
    const std::optional<QUrl> url = firstLocalFile(data);
    if (!url)
        return false;
    // Only a folder that exists now; a file, or a folder gone since the drag began, changes nothing.
    const QFileInfo folder(url->toLocalFile());
    // Only the first local file counts, so a photo followed by a folder is refused. QFileInfo
    // follows symbolic links, so a link to an existing folder is accepted.
    if (!folder.exists() || !folder.isDir())
        return false;
    // With no sandbox, a folder's bookmark is its absolute path, as the folder chooser stores it.
    const QString path = QDir::cleanPath(folder.absoluteFilePath());
    // Set straight on the settings: handleDestinationModeChange() would open the folder chooser
    // when no bookmark is stored yet, although the drop has just supplied the folder.
    m_settings.setOutputDestinationMode(OutputDestinationMode::customFolder);
    // One call stores both forms of the path. refreshStorage() reads the bookmark to decide on the
    // clear button and the path to fill the path bar.
    m_settings.setOutputDestinationBookmark(path.toUtf8(), path);
    return true;
}

// Creates, itself or through destinationSection() and customFolderDetails(), the widgets that
// refreshStorage() uses without a null check, so it must run before the first refresh. The widgets
// are made without a parent and get one when a layout installed on a widget takes them in.
PrefsTile* PreferencesOverlayView::storageGroup()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    m_saveModePicker = new PrefsSegmentedPicker(3);
    m_saveModePicker->setObjectName(QStringLiteral("prefsSaveModePicker"));
    // The segment number is cast straight to the mode, so the enum's values 0 to 2 are also the
    // segments' positions: a click on the middle one gives 1, overwriteOriginal. The texts below
    // are placed by the same numbers.
    connect(m_saveModePicker, &PrefsSegmentedPicker::indexChosen, this,
        [this](int index) { setSaveMode(SaveMode(index)); });
    column->addWidget(m_saveModePicker);

    // Overwriting: three notes, and nothing else.
    m_overwriteNotes = new QWidget;
    m_overwriteNotes->setObjectName(QStringLiteral("prefsOverwriteNotes"));
    auto* overwriteColumn = new QVBoxLayout(m_overwriteNotes);
    overwriteColumn->setContentsMargins(0, 0, 0, 0);
    overwriteColumn->setSpacing(10);
    QLabel* overwriteWarning = makeText(11, QFont::DemiBold, Tone::red, 0.9, true);
    QLabel* destinationHint = makeText(10, QFont::Medium, Tone::secondary, 1.0, true);
    QLabel* formatHint = makeText(10, QFont::Medium, Tone::secondary, 1.0, true);
    for (QLabel* note : {overwriteWarning, destinationHint, formatHint})
        overwriteColumn->addWidget(note);
    column->addWidget(m_overwriteNotes);

    // Exporting: the warning in orange, then what export does.
    m_exportNotes = new QWidget;
    m_exportNotes->setObjectName(QStringLiteral("prefsExportNotes"));
    auto* exportColumn = new QVBoxLayout(m_exportNotes);
    exportColumn->setContentsMargins(0, 0, 0, 0);
    exportColumn->setSpacing(10);
    QLabel* exportWarning = makeText(11, QFont::DemiBold, Tone::orange, 0.95, true);
    QLabel* exportHint = makeText(10, QFont::Medium, Tone::secondary, 1.0, true);
    exportColumn->addWidget(exportWarning);
    exportColumn->addWidget(exportHint);
    column->addWidget(m_exportNotes);

    // The sections for the different modes all stay in the column. A hidden widget takes no room
    // in a box layout, so refreshStorage() switches the notes and the destination by visibility
    // alone, and the widgets keep their connections.
    column->addWidget(destinationSection());
    column->addWidget(suffixSection());
    column->addWidget(formatSection());

    // The labels are locals, so their pointers are copied into the lambda; captured by reference,
    // they would dangle once this function has returned.
    retranslateWith(content, [=, this] {
        m_saveModePicker->setSegmentText(int(SaveMode::newFile), L10n::t(L10nKey::prefsSaveModeNewFile));
        m_saveModePicker->setSegmentText(
            int(SaveMode::overwriteOriginal), L10n::t(L10nKey::overwriteOriginal));
        m_saveModePicker->setSegmentText(int(SaveMode::exportMode), L10n::t(L10nKey::prefsSaveModeExport));
        overwriteWarning->setText(L10n::t(L10nKey::overwriteWarningDrop));
        destinationHint->setText(L10n::t(L10nKey::prefsDestinationDisabledOverwriteHint));
        formatHint->setText(L10n::t(L10nKey::prefsFormatDisabledOverwriteTooltip));
        exportWarning->setText(L10n::t(L10nKey::overwriteWarningDrop));
        exportHint->setText(L10n::t(L10nKey::prefsSaveModeExportTooltip));
    });
    PrefsTile* group = sectionCard(L10nKey::prefsStorageTitle, std::nullopt, content);
    group->setObjectName(QStringLiteral("prefsStorageGroup"));
    return group;
}

QWidget* PreferencesOverlayView::destinationSection()
{
    m_destinationSection = new QWidget;
    m_destinationSection->setObjectName(QStringLiteral("prefsDestinationSection"));
    auto* column = new QVBoxLayout(m_destinationSection);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    QLabel* caption = makeText(10, QFont::Normal, Tone::secondary);
    m_destinationPicker = new PrefsSegmentedPicker(2);
    m_destinationPicker->setObjectName(QStringLiteral("prefsDestinationPicker"));
    // Goes through the handler and not the setter, so that picking the custom folder can open the
    // chooser. Index 1 is the custom folder; any other index means the source folder.
    connect(m_destinationPicker, &PrefsSegmentedPicker::indexChosen, this, [this](int index) {
        handleDestinationModeChange(
            index == 1 ? OutputDestinationMode::customFolder : OutputDestinationMode::originalFolder);
    });
    column->addWidget(caption);
    column->addWidget(m_destinationPicker);
    column->addWidget(customFolderDetails());
    retranslateWith(caption, [this, caption] {
        caption->setText(L10n::t(L10nKey::prefsDestinationTitle));
        m_destinationPicker->setSegmentText(0, L10n::t(L10nKey::prefsDestinationOriginal));
        m_destinationPicker->setSegmentText(1, L10n::t(L10nKey::prefsDestinationCustom));
    });
    return m_destinationSection;
}

QWidget* PreferencesOverlayView::customFolderDetails()
{
    m_customFolderDetails = new QWidget;
    m_customFolderDetails->setObjectName(QStringLiteral("prefsCustomFolderDetails"));
    auto* column = new QVBoxLayout(m_customFolderDetails);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    m_pathBar = new PreferencesPathBar;
    m_pathBar->setObjectName(QStringLiteral("prefsPathBar"));
    m_chooseFolder = new ChooseFolderButton;
    m_chooseFolder->setObjectName(QStringLiteral("prefsChooseFolder"));
    m_chooseFolder->setDropHandler([this](const QMimeData* data) { return handleCustomFolderDrop(data); });
    connect(m_chooseFolder, &ChooseFolderButton::dropTargetChanged, this,
        [this](bool hovering) { m_isChooseFolderDropTarget = hovering; });
    // Cancelling the chooser here changes nothing: the folder shown stays.
    connect(m_chooseFolder, &QPushButton::clicked, this, [this] { m_model.chooseCustomOutputFolder(); });
    m_clearFolder = new PrefsGlyphButton(PrefsGlyphButton::Glyph::closeCircle, 13, true);
    m_clearFolder->setObjectName(QStringLiteral("prefsClearFolder"));
    tone(m_clearFolder, Tone::secondary, 0.85);
    connect(m_clearFolder, &QAbstractButton::clicked, this, [this] { m_settings.clearCustomOutputFolder(); });
    row->addWidget(m_pathBar, 1);
    row->addStretch(0);
    row->addWidget(m_chooseFolder);
    row->addWidget(m_clearFolder);
    column->addWidget(insetTile(row, 10, 7));

    m_chosenFolderLine = makeText(11, QFont::Medium, Tone::secondary);
    m_chosenFolderLine->setObjectName(QStringLiteral("prefsChosenFolderLine"));
    column->addWidget(m_chosenFolderLine);
    retranslateWith(m_customFolderDetails, [this] {
        m_chooseFolder->setText(L10n::t(L10nKey::prefsChooseFolder));
        m_chooseFolder->setToolTip(L10n::t(L10nKey::prefsChooseFolder));
        m_chooseFolder->setAccessibleName(L10n::t(L10nKey::prefsChooseFolder));
        m_clearFolder->setToolTip(L10n::t(L10nKey::prefsClearFolderTooltip));
        m_clearFolder->setAccessibleName(L10n::t(L10nKey::prefsClearFolder));
        // A dash stands in place of a name because refreshStorage() shows this line only while no
        // bookmark is stored.
        m_chosenFolderLine->setText(L10n::tf(L10nKey::prefsChosenFolderFmt, QStringLiteral("\u2014")));
    });
    return m_customFolderDetails;
}

void PreferencesOverlayView::refreshStorage()
{
    const SaveMode mode = saveMode();
    const bool overwriting = mode == SaveMode::overwriteOriginal;
    const bool custom = m_settings.outputDestinationMode() == OutputDestinationMode::customFolder;
    const bool hasBookmark = m_settings.outputDestinationBookmark().has_value();

    m_saveModePicker->setSelectedIndex(int(mode));
    m_saveModePicker->setTint(saveModeTint(mode));
    const L10nKey tip = overwriting    ? L10nKey::overwriteOriginalTooltip
        : mode == SaveMode::exportMode ? L10nKey::prefsSaveModeExportTooltip
                                       : L10nKey::prefsSaveModeNewFile;
    m_saveModePicker->setToolTip(L10n::t(tip));
    m_saveModePicker->setAccessibleName(L10n::t(L10nKey::prefsStorageTitle));

    // In export mode with the custom folder chosen but no bookmark, the export notes, the
    // destination section, the folder details and the chosen-folder line are shown, while the
    // overwrite notes and the clear button are hidden.
    m_overwriteNotes->setVisible(overwriting);
    m_exportNotes->setVisible(mode == SaveMode::exportMode);
    m_destinationSection->setVisible(!overwriting);
    m_destinationPicker->setSelectedIndex(custom ? 1 : 0);
    m_destinationPicker->setAccessibleName(L10n::t(L10nKey::prefsDestinationTitle));
    m_customFolderDetails->setVisible(!overwriting && custom);
    m_pathBar->setUrl(customFolderURL());
    // With no stored path, the empty string passes through plainToolTip() unchanged and removes
    // the tooltip.
    m_pathBar->setToolTip(plainToolTip(m_settings.outputDestinationPath().value_or(QString())));
    m_clearFolder->setVisible(hasBookmark);
    m_chosenFolderLine->setVisible(!hasBookmark);
}
