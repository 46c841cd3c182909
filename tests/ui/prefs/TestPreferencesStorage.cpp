/*
 * Opens a real preferences sheet over a fixture model, works it with mouse clicks, drag events and
 * accessibility actions, and compares three views of the result: the live settings, the stored
 * defaults and the widgets on screen. Most tests follow one path: write settings, call arrange to
 * open the sheet, act on a control, then compare. Settings written before arrange are what the
 * sheet opens with, while those written after it test how an open sheet follows changes. The
 * folder chooser is replaced by a callback on the model, which must be installed before the click
 * that asks for a folder.
 */
#include "AppSettings.h"
#include "ChooseFolderButton.h"
#include "DropEvents.h"
#include "FormatChip.h"
#include "L10n.h"
#include "ModelTestFixture.h"
#include "PreferencesPathBar.h"
#include "PreferencesSheetHost.h"
#include "PrefsSegmentedPicker.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QTest>
#include <QTextDocument>

#include <functional>

using SaveMode = PreferencesOverlayView::SaveMode;

// The storage group: what each save mode and destination writes and shows, the folder chooser and a
// folder dropped on it, and the file-name suffix and format sections inside the group.
class TestPreferencesStorage : public QObject, public ModelTestFixture
{
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls init before each data row and cleanup after it, not just once per function, so
    // a row does not inherit the sheet or the question count of the row before.
    void init();
    void cleanup();

    // QtTest pairs a slot with its data slot by name alone: the suffix _data must follow the exact
    // test name, or the test runs without its rows.
    void saveModeWritesBothSettings_data();
    void saveModeWritesBothSettings();
    void groupShowsWhatTheModeUses_data();
    void groupShowsWhatTheModeUses();
    void customSegmentAsksForAFolderOnlyWithoutOne_data();
    void customSegmentAsksForAFolderOnlyWithoutOne();
    void theFolderRowShowsAtOnceWhileTheChooserIsOpen();
    void sourceSegmentKeepsTheFolderAndClearRemovesIt();
    void folderDrop_data();
    void folderDrop();
    void dragHoverTintsTheChooseButton();
    void thePathIsShownAsPlainText();
    void suffixExample_data();
    void suffixExample();
    void suffixToggleWritesTheStoredChoice();
    void formatChipsWriteTheirModeInTheirOrder();
    void aScreenReaderHearsAndPressesTheChosenSegment_data();
    void aScreenReaderHearsAndPressesTheChosenSegment();

private:
    // The starting state of the sheet. Tests fill it by position, as in {false, false, true} for a
    // new file in a custom folder, so reordering the fields would silently change what they set
    // up.
    struct Setup
    {
        bool overwrite = false;
        bool exportMode = false;
        // Stores the fixture's folder and selects custom mode as well; a test that wants a stored
        // folder without the mode writes the bookmark itself.
        bool customFolder = false;
    };
    // Writes the settings first and builds the sheet last. Call it once the settings the sheet
    // should open with are in place.
    void arrange(const Setup& setup);
    // The open panel answers with the folder given, or as cancelled with none; counts its questions.
    void answerFolderChooser(const std::optional<QString>& folder);

    // Owns the sheet, which is built over the fixture's model and so must not outlive it.
    std::unique_ptr<PreferencesSheetHost> m_host;
    // Counts how often the runner from answerFolderChooser was asked. One test object serves every
    // row, so init has to set it back to zero.
    int m_chooserQuestions = 0;
};

// Makes the optional string a meta type, so that it can be carried in the "answer" data column.
Q_DECLARE_METATYPE(std::optional<QString>)

void TestPreferencesStorage::init()
{
    setUpModelTest();
    makePixelModel();
    m_chooserQuestions = 0;
}

void TestPreferencesStorage::cleanup()
{
    // The sheet goes first because it was built over *m_model, which belongs to the fixture torn
    // down next.
    m_host.reset();
    tearDownModelTest();
}

void TestPreferencesStorage::arrange(const Setup& setup)
{
    AppSettings& settings = m_model->settings();
    // With customFolder false the destination is left alone, not reset. Tests rely on this when
    // they store a folder themselves and then call arrange({}).
    if (setup.customFolder) {
        const QString folder = m_folder->path();
        // The bookmark is simply the path in UTF-8 here, so tests can work out the expected bytes
        // from the path.
        settings.setOutputDestinationBookmark(folder.toUtf8(), folder);
        settings.setOutputDestinationMode(OutputDestinationMode::customFolder);
    }
    // Both flags are written even when false, so the save mode comes from the setup and not from
    // an earlier value. They follow the destination, so any effect they have on it is kept.
    settings.setExportModeEnabled(setup.exportMode);
    settings.setOverwriteOriginal(setup.overwrite);
    // Built after the writes above, so the sheet reads them as its opening state and does not
    // receive them as changes.
    m_host = std::make_unique<PreferencesSheetHost>(*m_model);
}

// Install this before the click. The answer is given inside the request itself, so the outcome can
// be compared as soon as the click returns.
void TestPreferencesStorage::answerFolderChooser(const std::optional<QString>& folder)
{
    // The folder is captured by value because the model keeps the runner after this function has
    // returned and its argument may be gone.
    m_model->setOpenPanelRunner([this, folder](const auto&, auto completion) {
        ++m_chooserQuestions;
        BorderWorkflowModel::OpenPanelResponse response;
        // A cancelled panel is a response with accepted false and no URLs; the completion is still
        // called, so the asking code gets to finish.
        response.accepted = folder.has_value();
        if (folder)
            response.urls = {QUrl::fromLocalFile(*folder)};
        completion(response);
    });
}

void TestPreferencesStorage::saveModeWritesBothSettings_data()
{
    // The first two columns give the mode the sheet opens in, the last two the flags expected
    // after the click. Each row starts in a mode other than its target, so a click that did
    // nothing would fail.
    QTest::addColumn<bool>("startOverwriting");
    QTest::addColumn<bool>("startExporting");
    QTest::addColumn<int>("segment");
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<bool>("exportMode");

    QTest::newRow("new file after export") << false << true << int(SaveMode::newFile) << false << false;
    QTest::newRow("new file after overwriting") << true << false << int(SaveMode::newFile) << false << false;
    QTest::newRow("overwrite after export")
        << false << true << int(SaveMode::overwriteOriginal) << true << false;
    QTest::newRow("export after overwriting") << true << false << int(SaveMode::exportMode) << false << true;
}

void TestPreferencesStorage::saveModeWritesBothSettings()
{
    QFETCH(bool, startOverwriting);
    QFETCH(bool, startExporting);
    QFETCH(int, segment);
    QFETCH(bool, overwrite);
    QFETCH(bool, exportMode);
    AppSettings& settings = m_model->settings();
    // Starts from PNG so that the return to the original format in the overwriting row is a
    // visible change and not just the value that was there already.
    settings.setOutputFormatMode(OutputFormatMode::png);
    arrange({startOverwriting, startExporting, true});

    auto* picker = m_host->control<PrefsSegmentedPicker>("prefsSaveModePicker");
    // The enum value of the save mode doubles as the segment's position, so changing the order of
    // either one breaks this lookup.
    QTest::mouseClick(picker->segment(segment), Qt::LeftButton);
    QCOMPARE(settings.overwriteOriginal(), overwrite);
    QCOMPARE(settings.exportModeEnabled(), exportMode);
    // The stored defaults are read besides the settings object, to show that the click was written
    // through. Comparing with a filled optional also fails when the key is missing, even where
    // false is expected.
    QCOMPARE(m_file->defaults().boolValue(QStringLiteral("overwriteOriginal")), std::optional(overwrite));
    QCOMPARE(m_file->defaults().boolValue(QStringLiteral("exportModeEnabled")), std::optional(exportMode));
    QCOMPARE(picker->selectedIndex(), segment);
    // Overwriting sends files back to their folder in their own format, yet keeps the chosen folder.
    if (overwrite) {
        QCOMPARE(settings.outputDestinationMode(), OutputDestinationMode::originalFolder);
        QCOMPARE(settings.outputFormatMode(), OutputFormatMode::original);
    }
    QCOMPARE(settings.outputDestinationPath(), std::optional(m_folder->path()));
}

void TestPreferencesStorage::groupShowsWhatTheModeUses_data()
{
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<bool>("exportMode");
    QTest::addColumn<bool>("customFolder");
    QTest::addColumn<bool>("overwriteNotes");
    QTest::addColumn<bool>("exportNotes");
    QTest::addColumn<bool>("destination");
    QTest::addColumn<bool>("suffix");
    QTest::addColumn<QColor>("tint");

    const QColor red = QColor::fromRgbF(1.0f, 0.23f, 0.19f);
    const QColor orange = QColor::fromRgbF(1.0f, 0.58f, 0.0f);
    // The accent depends on the platform's palette, so it is read at run time, while the red and
    // orange are fixed values.
    const QColor accent = QGuiApplication::palette().color(QPalette::Highlight);
    // A custom folder is set here on purpose: overwriting must hide the destination and suffix
    // sections even so.
    QTest::newRow("overwriting: only its notes")
        << true << false << true << true << false << false << false << red;
    QTest::newRow("export to the source folder")
        << false << true << false << false << true << true << true << orange;
    // The one row that hides the suffix while the destination shows. Exporting to the same source
    // folder shows it, and so does a new file once it goes to a custom folder.
    QTest::newRow("new file in the source folder")
        << false << false << false << false << false << true << false << accent;
    QTest::newRow("new file in a custom folder")
        << false << false << true << false << false << true << true << accent;
}

void TestPreferencesStorage::groupShowsWhatTheModeUses()
{
    QFETCH(bool, overwrite);
    QFETCH(bool, exportMode);
    QFETCH(bool, customFolder);
    QFETCH(bool, overwriteNotes);
    QFETCH(bool, exportNotes);
    QFETCH(bool, destination);
    QFETCH(bool, suffix);
    QFETCH(QColor, tint);
    arrange({overwrite, exportMode, customFolder});

    // isVisible is true only when the parents are shown too, so these checks cover sections hidden
    // through a container as well as those hidden directly.
    QCOMPARE(m_host->control<QWidget>("prefsOverwriteNotes")->isVisible(), overwriteNotes);
    QCOMPARE(m_host->control<QWidget>("prefsExportNotes")->isVisible(), exportNotes);
    QCOMPARE(m_host->control<QWidget>("prefsDestinationSection")->isVisible(), destination);
    QCOMPARE(m_host->control<QWidget>("prefsSuffixSection")->isVisible(), suffix);
    // The format follows the destination: hidden exactly while overwriting.
    QCOMPARE(m_host->control<QWidget>("prefsFormatSection")->isVisible(), !overwrite);
    // Needs both parts: in the overwriting row customFolder is true but destination is false, so
    // the folder details are expected to be hidden.
    QCOMPARE(m_host->control<QWidget>("prefsCustomFolderDetails")->isVisible(), destination && customFolder);
    QCOMPARE(m_host->control<PrefsSegmentedPicker>("prefsSaveModePicker")->tint(), tint);
}

void TestPreferencesStorage::customSegmentAsksForAFolderOnlyWithoutOne_data()
{
    QTest::addColumn<bool>("storedFolder");
    // An empty optional means the chooser is cancelled. In the stored-folder row it is not used,
    // since zero questions are expected.
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<int>("questions");
    QTest::addColumn<OutputDestinationMode>("mode");

    QTest::newRow("a stored folder is used again")
        << true << std::optional<QString>() << 0 << OutputDestinationMode::customFolder;
    // Data slots run before init has prepared the fixture for a row, so this is a relative name
    // that the test turns into a path under the fixture's folder.
    QTest::newRow("no folder, one is chosen")
        << false << std::optional(QStringLiteral("chosen")) << 1 << OutputDestinationMode::customFolder;
    QTest::newRow("no folder, the chooser is cancelled")
        << false << std::optional<QString>() << 1 << OutputDestinationMode::originalFolder;
}

void TestPreferencesStorage::customSegmentAsksForAFolderOnlyWithoutOne()
{
    QFETCH(bool, storedFolder);
    QFETCH(std::optional<QString>, answer);
    QFETCH(int, questions);
    QFETCH(OutputDestinationMode, mode);
    AppSettings& settings = m_model->settings();
    const QString stored = m_folder->path();
    // Stores only the folder and not the mode, so it is the click on the custom segment that has
    // to change the mode.
    if (storedFolder)
        settings.setOutputDestinationBookmark(stored.toUtf8(), stored);
    std::optional<QString> chosen;
    if (answer) {
        // Creates the folder so that the chooser answers with one that really exists. mkpath also
        // succeeds if it is already there.
        QVERIFY(QDir(m_folder->path()).mkpath(*answer));
        chosen = QDir(m_folder->path()).filePath(*answer);
    }
    answerFolderChooser(chosen);
    arrange({});

    auto* picker = m_host->control<PrefsSegmentedPicker>("prefsDestinationPicker");
    // Segment 0 is the source folder and segment 1 the custom one.
    QTest::mouseClick(picker->segment(1), Qt::LeftButton);
    QCOMPARE(m_chooserQuestions, questions);
    QCOMPARE(settings.outputDestinationMode(), mode);
    // A missing key would not equal "originalFolder", so after a cancel the source folder must be
    // stored explicitly and not merely be the fallback.
    QCOMPARE(m_file->defaults().textValue(QStringLiteral("outputDestinationMode")),
        std::optional<QString>(
            mode == OutputDestinationMode::customFolder ? "customFolder" : "originalFolder"));
    QCOMPARE(picker->selectedIndex(), mode == OutputDestinationMode::customFolder ? 1 : 0);
    // The cancelled row matches neither branch, so it makes no claim about the path.
    if (chosen)
        QCOMPARE(settings.outputDestinationPath(), chosen);
    else if (storedFolder)
        QCOMPARE(settings.outputDestinationPath(), std::optional(stored));
}

void TestPreferencesStorage::theFolderRowShowsAtOnceWhileTheChooserIsOpen()
{
    // Holds the completion back instead of calling it, which freezes the sheet between the
    // question and the answer, a state that answerFolderChooser passes through too quickly to
    // observe.
    std::function<void(const BorderWorkflowModel::OpenPanelResponse&)> pending;
    m_model->setOpenPanelRunner(
        [&pending](const auto&, auto completion) { pending = std::move(completion); });
    arrange({});

    QTest::mouseClick(
        m_host->control<PrefsSegmentedPicker>("prefsDestinationPicker")->segment(1), Qt::LeftButton);
    // Filled only if the click really asked for a folder; calling an empty std::function below
    // would throw.
    QVERIFY(pending);
    QVERIFY(m_host->control<QWidget>("prefsCustomFolderDetails")->isVisible());
    auto* line = m_host->control<QLabel>("prefsChosenFolderLine");
    QVERIFY(line->isVisible());
    // With no folder chosen yet, the line shows an em dash in place of the path, and there is
    // nothing to clear, so the clear button stays hidden.
    QCOMPARE(line->text(), L10n::tf(L10nKey::prefsChosenFolderFmt, QStringLiteral("\u2014")));
    QVERIFY(!m_host->control<QWidget>("prefsClearFolder")->isVisible());

    // A default response names no folder and counts as a cancel: the mode falls back to the source
    // folder and the row that appeared early goes away again.
    pending(BorderWorkflowModel::OpenPanelResponse {});
    QCOMPARE(m_model->settings().outputDestinationMode(), OutputDestinationMode::originalFolder);
    QVERIFY(!m_host->control<QWidget>("prefsCustomFolderDetails")->isVisible());
}

void TestPreferencesStorage::sourceSegmentKeepsTheFolderAndClearRemovesIt()
{
    AppSettings& settings = m_model->settings();
    arrange({false, false, true});
    auto* picker = m_host->control<PrefsSegmentedPicker>("prefsDestinationPicker");

    // Choosing the source folder changes only the mode. Path and bookmark must both survive, so
    // that the custom segment can use them again without asking.
    QTest::mouseClick(picker->segment(0), Qt::LeftButton);
    QCOMPARE(settings.outputDestinationMode(), OutputDestinationMode::originalFolder);
    QCOMPARE(settings.outputDestinationPath(), std::optional(m_folder->path()));
    QVERIFY(settings.outputDestinationBookmark());

    // Back to custom mode first: this shows the clear button, and makes the return to the source
    // folder after clearing a real change.
    QTest::mouseClick(picker->segment(1), Qt::LeftButton);
    auto* clear = m_host->control<QAbstractButton>("prefsClearFolder");
    QVERIFY(clear->isVisible());
    QTest::mouseClick(clear, Qt::LeftButton);
    QCOMPARE(settings.outputDestinationMode(), OutputDestinationMode::originalFolder);
    QVERIFY(!settings.outputDestinationPath());
    QVERIFY(!settings.outputDestinationBookmark());
    // The key itself must be gone. An optional holding an empty string would still count as true
    // and fail here.
    QVERIFY(!m_file->defaults().textValue(QStringLiteral("outputDestinationPath")));
    QVERIFY(!m_host->control<QWidget>("prefsCustomFolderDetails")->isVisible());
}

void TestPreferencesStorage::aScreenReaderHearsAndPressesTheChosenSegment_data()
{
    QTest::addColumn<QString>("picker");
    // "shown" is the segment selected when the sheet opens with a new file going to a custom
    // folder, which is why the destination rows start at 1.
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("pressed");
    QTest::newRow("save mode: export")
        << QStringLiteral("prefsSaveModePicker") << int(SaveMode::newFile) << int(SaveMode::exportMode);
    QTest::newRow("destination: the source folder") << QStringLiteral("prefsDestinationPicker") << 1 << 0;
    QTest::newRow("size: a limit on the long edge") << QStringLiteral("prefsResolutionPicker") << 0 << 1;
    // Pressing the selected segment must leave it selected; a plain toggle would leave the picker
    // with no choice at all.
    QTest::newRow("the chosen segment again") << QStringLiteral("prefsDestinationPicker") << 1 << 1;
}

void TestPreferencesStorage::aScreenReaderHearsAndPressesTheChosenSegment()
{
    QFETCH(QString, picker);
    QFETCH(int, shown);
    QFETCH(int, pressed);
    AppSettings& settings = m_model->settings();
    arrange({false, false, true});
    auto* segments = m_host->sheet().findChild<PrefsSegmentedPicker*>(picker);
    QVERIFY(segments);
    // Collects every checked index instead of stopping at the first, so two checked segments, or
    // none, fail the comparison with a one-item list.
    const auto readChecked = [segments] {
        QList<int> checked;
        for (int index = 0; index < segments->segmentCount(); ++index) {
            QAccessibleInterface* accessible
                = QAccessible::queryAccessibleInterface(segments->segment(index));
            if (accessible->state().checked)
                checked << index;
        }
        return checked;
    };
    QCOMPARE(segments->selectedIndex(), shown);
    QCOMPARE(readChecked(), QList<int> {shown});

    // Goes through the interface a screen reader uses, with no mouse event, so the press has to
    // work from the accessibility action alone.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(segments->segment(pressed));
    QVERIFY(accessible->state().checkable);
    QCOMPARE(accessible->text(QAccessible::Name), segments->segment(pressed)->text());
    QAccessibleActionInterface* actions = accessible->actionInterface();
    QVERIFY(actions);
    // Press must be the first action listed, as that is the one a client is likely to offer by
    // default.
    QCOMPARE(actions->actionNames().value(0), QAccessibleActionInterface::pressAction());
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(segments->selectedIndex(), pressed);
    QCOMPARE(readChecked(), QList<int> {pressed});
    // A changed selection is not enough: the press must also reach the setting behind the picker.
    // For the size picker, segment 1 is expected to give a long edge of 1500.
    if (picker == QLatin1String("prefsSaveModePicker"))
        QVERIFY(settings.exportModeEnabled());
    else if (picker == QLatin1String("prefsResolutionPicker"))
        QCOMPARE(settings.outputMaxLongEdge(), 1500);
    else
        QCOMPARE(settings.outputDestinationMode(),
            pressed == 0 ? OutputDestinationMode::originalFolder : OutputDestinationMode::customFolder);
}

void TestPreferencesStorage::folderDrop_data()
{
    QTest::addColumn<QStringList>("items"); // "folder", "file", "gone", "web", "text"
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("an existing folder") << QStringList {"folder"} << false << true;
    // The web address is passed over because it is not a local file, so the folder is the first
    // candidate. A local file in front, as in a later row, does settle the matter and the drop is
    // refused.
    QTest::newRow("a web address, then a folder") << QStringList {"web", "folder"} << false << true;
    QTest::newRow("a file") << QStringList {"file"} << false << false;
    QTest::newRow("a file, then a folder: only the first counts")
        << QStringList {"file", "folder"} << false << false;
    QTest::newRow("a folder that no longer exists") << QStringList {"gone"} << false << false;
    QTest::newRow("no URL at all") << QStringList {"text"} << false << false;
    QTest::newRow("a folder while overwriting") << QStringList {"folder"} << true << false;
}

void TestPreferencesStorage::folderDrop()
{
    QFETCH(QStringList, items);
    QFETCH(bool, overwrite);
    QFETCH(bool, accepted);
    AppSettings& settings = m_model->settings();
    const QDir root(m_folder->path());
    QVERIFY(root.mkpath(QStringLiteral("before")));
    QVERIFY(root.mkpath(QStringLiteral("dropped")));
    // A real, empty file, so that the refusal is due to its not being a folder and not to its
    // being absent. The "vanished" path below is the absent case and is not created.
    QFile file(root.filePath(QStringLiteral("photo.jpg")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString before = root.filePath(QStringLiteral("before"));
    const QString dropped = root.filePath(QStringLiteral("dropped"));
    arrange({false, false, true});
    // Replaces the folder that arrange stored with "before", which differs from the dropped one,
    // so an accepted drop and a refused one leave different paths.
    settings.setOutputDestinationBookmark(before.toUtf8(), before);
    settings.setOverwriteOriginal(overwrite);
    // Read after the overwrite flag is set, so a refused drop is compared with the state just
    // before it, whatever the flag did to the mode.
    const OutputDestinationMode modeBefore = settings.outputDestinationMode();

    QMimeData data;
    QList<QUrl> urls;
    for (const QString& item : std::as_const(items)) {
        if (item == QLatin1String("folder"))
            urls << QUrl::fromLocalFile(dropped);
        else if (item == QLatin1String("file"))
            urls << QUrl::fromLocalFile(file.fileName());
        else if (item == QLatin1String("gone"))
            urls << QUrl::fromLocalFile(root.filePath(QStringLiteral("vanished")));
        else if (item == QLatin1String("web"))
            urls << QUrl(QStringLiteral("https://example.org/photos/"));
    }
    // Only the "text" item adds no URL, so this branch gives the drop a payload of plain words.
    if (urls.isEmpty())
        data.setText(QStringLiteral("just some words"));
    else
        data.setUrls(urls);

    // Reached through the sheet's own button, as a drag would.
    auto* button = m_host->sheet().findChild<ChooseFolderButton*>();
    QVERIFY(button);
    QCOMPARE(dropOn(button, data, QRectF(button->rect()).center(), true).dropped, accepted);
    if (accepted) {
        QCOMPARE(settings.outputDestinationMode(), OutputDestinationMode::customFolder);
        QCOMPARE(settings.outputDestinationPath(), std::optional(dropped));
        // Path, bookmark and mode have to change together; a new path beside the old bookmark
        // would point to two different folders.
        QCOMPARE(settings.outputDestinationBookmark(), std::optional(dropped.toUtf8()));
        QCOMPARE(m_host->control<PreferencesPathBar>("prefsPathBar")->pathText(), dropped);
    } else {
        QCOMPARE(settings.outputDestinationMode(), modeBefore);
        QCOMPARE(settings.outputDestinationPath(), std::optional(before));
        QCOMPARE(settings.outputDestinationBookmark(), std::optional(before.toUtf8()));
    }
    // The highlight must end after a drop whether it was accepted or refused.
    QVERIFY(!m_host->sheet().isChooseFolderDropTarget());
}

void TestPreferencesStorage::dragHoverTintsTheChooseButton()
{
    arrange({false, false, true});
    auto* button = m_host->sheet().findChild<ChooseFolderButton*>();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(m_folder->path())});
    // The event is built by hand and sent straight to the button, so no system drag is needed. It
    // keeps only a pointer to the mime data, which must stay alive while it is handled.
    QDragEnterEvent enter(QPoint(4, 4), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &enter);
    QVERIFY(enter.isAccepted());
    QVERIFY(m_host->sheet().isChooseFolderDropTarget());
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(button, &leave);
    QVERIFY(!m_host->sheet().isChooseFolderDropTarget());

    // A drag of words alone may hold no folder: no tint.
    QMimeData words;
    // The text even says "a folder", but the decision has to rest on URLs and not on words.
    words.setText(QStringLiteral("a folder"));
    QDragEnterEvent wordsEnter(QPoint(4, 4), Qt::CopyAction, &words, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &wordsEnter);
    QVERIFY(!m_host->sheet().isChooseFolderDropTarget());
}

void TestPreferencesStorage::thePathIsShownAsPlainText()
{
    // The name holds both a tag and an entity. Shown as markup without escaping, it would read
    // "bold & more". The folder is only stored, not created on disk.
    const QString folder = QDir(m_folder->path()).filePath(QStringLiteral("<b>bold</b> &amp; more"));
    m_model->settings().setOutputDestinationBookmark(folder.toUtf8(), folder);
    m_model->settings().setOutputDestinationMode(OutputDestinationMode::customFolder);
    // Leaves the destination set above untouched, as the setup asks for no custom folder.
    arrange({});
    auto* bar = m_host->control<PreferencesPathBar>("prefsPathBar");
    QCOMPARE(bar->pathText(), folder);
    // The tooltip is markup only to escape the path: its text is the path, character for character.
    QTextDocument tip;
    tip.setHtml(bar->toolTip());
    QCOMPARE(tip.toPlainText(), folder);
}

void TestPreferencesStorage::suffixExample_data()
{
    QTest::addColumn<WidthUnit>("firstUnit");
    QTest::addColumn<int>("firstPixels");
    QTest::addColumn<bool>("twoFrames");
    QTest::addColumn<WidthUnit>("secondUnit");
    QTest::addColumn<int>("secondPixels");
    QTest::addColumn<QColor>("firstColor");
    QTest::addColumn<int>("longEdge");
    QTest::addColumn<OutputFormatMode>("format");
    QTest::addColumn<bool>("suffixOn");
    QTest::addColumn<QString>("output");

    const auto px = WidthUnit::pixel;
    const auto pc = WidthUnit::percent;
    const QColor red(200, 30, 30);
    const auto original = OutputFormatMode::original;
    QTest::newRow("one 25 px ring") << px << 25 << false << px << 20 << red << 0 << original << true
                                    << "IMG_1234-border-25px.jpg";
    QTest::newRow("suffix turned off")
        << px << 25 << false << px << 20 << red << 0 << original << false << "IMG_1234.jpg";
    // A percent ring ignores its pixel column: 52 less the 12 px ring leaves 40 for the first, not
    // 25. The next row gives 60, so the second percent ring adds 20. The test sets no percentages,
    // so these sums depend on the values the settings start with.
    QTest::newRow("percent ring, then 12 px")
        << pc << 25 << true << px << 12 << red << 0 << original << true << "IMG_1234-border-52px.jpg";
    QTest::newRow("two percent rings")
        << pc << 25 << true << pc << 12 << red << 0 << original << true << "IMG_1234-border-60px.jpg";
    // The second ring has a width of 30, but it is switched off, so the name says 25 and not 55.
    QTest::newRow("a second ring that is off counts nothing")
        << px << 25 << false << px << 30 << red << 0 << original << true << "IMG_1234-border-25px.jpg";
    // The files carry no size in their names.
    QTest::newRow("a size limit of 3000")
        << px << 25 << false << px << 20 << red << 3000 << original << true << "IMG_1234-border-25px.jpg";
    QTest::newRow("a white ring says so") << px << 25 << false << px << 20 << QColor(Qt::white) << 0
                                          << original << true << "IMG_1234-border-25px-white.jpg";
    // The widths add up to 25 + 20 = 45. The second ring is black in each row, yet the two-ring
    // rows with a red first ring carry no colour word, so a black second ring alone is not enough.
    QTest::newRow("two black rings say so") << px << 25 << true << px << 20 << QColor(Qt::black) << 0
                                            << original << true << "IMG_1234-border-45px-black.jpg";
    QTest::newRow("as PNG") << px << 25 << false << px << 20 << red << 0 << OutputFormatMode::png << true
                            << "IMG_1234-border-25px.png";
    // The extension follows the format even without a suffix; with the original format it stays
    // that of the sample name.
    QTest::newRow("as TIFF, no suffix")
        << px << 25 << false << px << 20 << red << 0 << OutputFormatMode::tiff << false << "IMG_1234.tif";
}

void TestPreferencesStorage::suffixExample()
{
    QFETCH(WidthUnit, firstUnit);
    QFETCH(int, firstPixels);
    QFETCH(bool, twoFrames);
    QFETCH(WidthUnit, secondUnit);
    QFETCH(int, secondPixels);
    QFETCH(QColor, firstColor);
    QFETCH(int, longEdge);
    QFETCH(OutputFormatMode, format);
    QFETCH(bool, suffixOn);
    QFETCH(QString, output);
    // A new file in a custom folder is one of the combinations that show the suffix section.
    arrange({false, false, true});
    AppSettings& settings = m_model->settings();
    // Set while the sheet shows: the example follows the look as it changes.
    settings.setPrimaryWidthUnit(firstUnit);
    settings.setPrimaryWidthPixel(firstPixels);
    settings.setDoubleBorderEnabled(twoFrames);
    settings.setSecondaryWidthUnit(secondUnit);
    settings.setSecondaryWidthPixel(secondPixels);
    settings.setSecondaryColor(Qt::black);
    settings.setPrimaryColor(firstColor);
    settings.setOutputMaxLongEdge(longEdge);
    settings.setOutputFormatMode(format);
    settings.setAppendBorderInfoToFilename(suffixOn);

    const QString line
        = L10n::tf(L10nKey::prefsNamingSuffixExampleFmt, QStringLiteral("IMG_1234.jpg"), output);
    // Checks the computed line and the label apart, so a right text that did not reach the screen
    // would still fail.
    QCOMPARE(m_host->sheet().namingSuffixExampleLine(), line);
    QCOMPARE(m_host->control<QLabel>("prefsNamingSuffixExample")->text(), line);
}

void TestPreferencesStorage::suffixToggleWritesTheStoredChoice()
{
    // Export mode shows the suffix section even with the source folder as destination, so no
    // custom folder is needed.
    arrange({false, true, false});
    AppSettings& settings = m_model->settings();
    auto* toggle = m_host->control<QCheckBox>("prefsNamingSuffix");
    QVERIFY(toggle->isVisible() && toggle->isChecked());
    // Clicks near the left edge, on the box itself. A check box reacts only over its indicator and
    // label, so the centre of a wide one could miss.
    QTest::mouseClick(toggle, Qt::LeftButton, {}, QPoint(8, toggle->height() / 2));
    QVERIFY(!settings.appendBorderInfoToFilename());
    QCOMPARE(
        m_file->defaults().boolValue(QStringLiteral("appendBorderInfoToFilename")), std::optional(false));
    // With the suffix off, the example gives the same name for input and output.
    QCOMPARE(m_host->sheet().namingSuffixExampleLine(),
        L10n::tf(L10nKey::prefsNamingSuffixExampleFmt, QStringLiteral("IMG_1234.jpg"),
            QStringLiteral("IMG_1234.jpg")));

    // Over the original the choice does not count, and the example carries no suffix either way.
    QTest::mouseClick(
        m_host->control<PrefsSegmentedPicker>("prefsSaveModePicker")->segment(0), Qt::LeftButton);
    QVERIFY(!toggle->isVisible());
    // While overwriting, the effective value reads true although the stored one is still false.
    // Code that wants the user's own choice must read the stored value, which the mode change
    // leaves alone.
    QVERIFY(settings.effectiveAppendBorderInfoToFilename());
    QVERIFY(!settings.appendBorderInfoToFilename());
}

void TestPreferencesStorage::formatChipsWriteTheirModeInTheirOrder()
{
    arrange({});
    AppSettings& settings = m_model->settings();
    QList<FormatChip*> chips = m_host->sheet().findChildren<FormatChip*>();
    // findChildren follows the object tree, not the layout, so the chips are sorted by x to get
    // their order on screen. x is relative to the parent, so this needs them side by side in one
    // container.
    std::sort(chips.begin(), chips.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
    QCOMPARE(chips.size(), 5);
    const QStringList titles {L10n::t(L10nKey::original), "JPEG", "HEIC", "PNG", "TIFF"};
    // Runs parallel to titles: entry i is the mode that the chip with title i must write.
    const OutputFormatMode modes[] = {OutputFormatMode::original, OutputFormatMode::jpeg,
        OutputFormatMode::heic, OutputFormatMode::png, OutputFormatMode::tiff};
    for (int i = 0; i < 5; ++i)
        QCOMPARE(chips[i]->text(), titles[i]);
    // Jumps about and ends on the original format, so that each click moves the selection from
    // another chip. After it, exactly the clicked chip may be selected.
    for (int i : {2, 4, 1, 3, 0}) {
        QTest::mouseClick(chips[i], Qt::LeftButton);
        QCOMPARE(settings.outputFormatMode(), modes[i]);
        for (int j = 0; j < 5; ++j)
            QCOMPARE(chips[j]->isSelected(), j == i);
    }
    // The loop ended on chip 0, so this click is a fresh change to HEIC, and the stored text can
    // be compared with a known word.
    QTest::mouseClick(chips[2], Qt::LeftButton);
    QCOMPARE(
        m_file->defaults().textValue(QStringLiteral("outputFormatMode")), std::optional<QString>("heic"));
}

// Supplies main with an application object, which the widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestPreferencesStorage)
#include "TestPreferencesStorage.moc"
