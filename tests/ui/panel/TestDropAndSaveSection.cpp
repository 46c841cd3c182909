#include "Animations.h"
#include "AppSettings.h"
#include "BatchQueue.h"
#include "DropAndSaveContent.h"
#include "DropAndSaveSection.h"
#include "DropEvents.h"
#include "DropHintText.h"
#include "DropzoneGlyphButton.h"
#include "DropzoneProcessingFeedback.h"
#include "DropzoneSettingsSummaryView.h"
#include "EdgeContrast.h"
#include "ImmediateDropzone.h"
#include "L10n.h"
#include "LivePreview.h"
#include "ModelTestFixture.h"
#include "NativeDropzoneSplitView.h"
#include "PanelColors.h"
#include "PanelState.h"
#include "PreviewCanvasView.h"
#include "PreviewDropzone.h"
#include "RenderGate.h"
#include "RunningAnimation.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

namespace {

// Files a drag can carry, made for the tables before any test runs.
QString draggedFile(const QString& name, const QByteArray& bytes)
{
    // Static, because the tables only keep paths: a local folder would delete its files on return,
    // before a test could use them. It is made on the first call and stays until the program ends.
    static QTemporaryDir folder;
    QFile file(folder.filePath(name));
    // Opening for writing truncates, so asking for the same name again, as the drop table does
    // with empty.jpg, gives the same file. If opening fails, the path comes back all the same.
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return file.fileName();
}
QString emptyFile(const QString& name)
{
    // The file is made but gets no bytes, so it exists with a photo's name and a size of zero.
    return draggedFile(name, {});
}
QString textFile(const QString& name)
{
    // The opposite case: it has content, but neither its name nor its bytes are those of an image.
    return draggedFile(name, "shopping list");
}

} // namespace

using Model = BorderWorkflowModel;
using Trigger = BatchQueue::InputProcessingTrigger;
using DropAndSaveContent::SummaryClear;

// The panel's lower block: what the immediate zone's hint and summary show for the save settings,
// what its controls change, what clicks and drops on both zones do, and the preview's sizes.
class TestDropAndSaveSection : public QObject, public ModelTestFixture
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void hintWarnsWhileOriginalsAreAtRisk_data();
    void hintWarnsWhileOriginalsAreAtRisk();
    void summaryRows_data();
    void summaryRows();
    void theSummaryKeepsALongPathToItsLines_data();
    void theSummaryKeepsALongPathToItsLines();
    void leavingExportModeTurnsBothModesOffAndWritesThem();
    void theOverwriteToggleIsHiddenInExportModeAndSetsTheSetting();
    void aClearButtonResetsItsSetting();
    void aClickOnTheImmediateZoneArmsTheFlashAndOpensThePanelOnlyWhileIdle();
    void dropsTakeOnlyLocalFiles_data();
    void dropsTakeOnlyLocalFiles();
    void aDropJoiningARunningBatchDoesNotArmTheFlash();
    void theCompletionFlashFadesInAndOut();
    void aPhotoDroppedOnThePreviewZoneShowsThere();
    void clicksOnThePreviewZone();
    void thePreviewZoneSetsAFrameOff_data();
    void thePreviewZoneSetsAFrameOff();
    void theZoneFillChangesOnlyForAFrameCloseToIt_data();
    void theZoneFillChangesOnlyForAFrameCloseToIt();
    void theKeyboardAndAScreenReaderPressAZoneAsAClick_data();
    void theKeyboardAndAScreenReaderPressAZoneAsAClick();
    void thePreviewCanvasIsNamed();
    void hoverIsIgnoredWhileTheDividerIsDragged();
    void canvasHeight_data();
    void canvasHeight();
    void sectionHeightFollowsTheFrozenHeight();
    void sectionHoldsTheImmediateZonesWrappedText();
    void savePreviewTexts_data();
    void savePreviewTexts();

private:
    // Puts a recorder in place of the file dialog. The list is captured by reference and the
    // runner stays in the model until teardown, so the list has to live as long as anything can
    // still ask for the panel.
    void clickRequests(QList<Model::OpenPanelRequest>& into);
    // Makes the fixture's photo the preview and waits for the zone to show it.
    bool showsThePhoto(PreviewDropzone& zone);
    // Made anew in init(), so no flag, measure or armed flash carries over from one test to the
    // next.
    std::unique_ptr<PanelState> m_panel;
};

void TestDropAndSaveSection::clickRequests(QList<Model::OpenPanelRequest>& into)
{
    m_model->setOpenPanelRunner([&into](const Model::OpenPanelRequest& request, auto completion) {
        into.append(request);
        // Answers within the call and with an empty response, which amounts to a cancelled dialog.
        // A test can therefore count the requests right after its click, and no photo is loaded
        // behind its back.
        completion(Model::OpenPanelResponse {});
    });
}

bool TestDropAndSaveSection::showsThePhoto(PreviewDropzone& zone)
{
    m_model->livePreview().setPreviewSourceURL(m_photo);
    m_model->livePreview().schedulePreviewRefresh(false);
    // The preview arrives after asynchronous work, so settle() runs on each poll until the canvas
    // exists. After 20 seconds the result is false, which is why the callers wrap this in QVERIFY.
    return QTest::qWaitFor(
        [&] {
            settle();
            return zone.canvas() != nullptr;
        },
        20000);
}

void TestDropAndSaveSection::initTestCase()
{
    // With animations off, changes show at once. theCompletionFlashFadesInAndOut() turns them on
    // for itself.
    Animations::setEnabled(false);
}

void TestDropAndSaveSection::init()
{
    setUpModelTest();
    makePixelModel();
    // A 3:2 picture. thePreviewZoneSetsAFrameOff() counts on that shape to leave free zone on both
    // sides.
    m_photo = photoFixture(QStringLiteral("photo.jpg"), 120, 80);
    m_panel = std::make_unique<PanelState>();
}

void TestDropAndSaveSection::cleanup()
{
    // The panel state goes before the model, the reverse of the order in init().
    m_panel.reset();
    tearDownModelTest();
}

void TestDropAndSaveSection::hintWarnsWhileOriginalsAreAtRisk_data()
{
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<bool>("exportMode");
    QTest::addColumn<bool>("warning");
    QTest::addColumn<bool>("footnoteAndWayOut");
    // The two settings exclude each other, so there is no row with both on: turning export mode on
    // takes overwriting off.
    QTest::newRow("new files: no warning") << false << false << false << false;
    QTest::newRow("overwriting: a warning only") << true << false << true << false;
    QTest::newRow("export: warning, note and way out") << false << true << true << true;
}

void TestDropAndSaveSection::hintWarnsWhileOriginalsAreAtRisk()
{
    QFETCH(bool, overwrite);
    QFETCH(bool, exportMode);
    QFETCH(bool, warning);
    QFETCH(bool, footnoteAndWayOut);
    AppSettings& settings = m_model->settings();
    // Overwriting is set first, because turning export mode on changes it. In the other order the
    // export row would not end in the state its name says.
    settings.setOverwriteOriginal(overwrite);
    settings.setExportModeEnabled(exportMode);

    const auto hint = DropAndSaveContent::immediateHint(settings);
    QCOMPARE(hint.text, L10n::t(L10nKey::dropHint));
    QCOMPARE(hint.warning.has_value(), warning);
    QCOMPARE(hint.footnote.has_value(), footnoteAndWayOut);
    // The optional is read only in the export row, where it has a value. U+FE0E after the arrow
    // asks for the plain text glyph instead of the emoji one.
    if (footnoteAndWayOut)
        QCOMPARE(*hint.callToAction,
            QStringLiteral("\u21A9\uFE0E ") + L10n::t(L10nKey::prefsSaveModeExport) + QLatin1Char(' ')
                + L10n::t(L10nKey::quitApp));
    else
        QVERIFY(!hint.callToAction);

    // The zone shows the same lines.
    ImmediateDropzone zone(*m_model, *m_panel);
    // An absent line is a null pointer and not a hidden label, so the comparison with nullptr
    // tells whether the hint was built with it.
    QCOMPARE(zone.hint()->warningLabel() != nullptr, warning);
    QCOMPARE(zone.hint()->ctaButton() != nullptr, footnoteAndWayOut);
}

void TestDropAndSaveSection::summaryRows_data()
{
    // A row carries its settings as a function, because the table is filled before init() makes
    // the model that the row will run on. The std::function is spelled out since a bare lambda
    // would not have the column's type.
    QTest::addColumn<std::function<void(AppSettings&)>>("arrange");
    // The row's place in the summary: 0 for the save mode, 1 for the destination, 2 for the format
    // and 3 for the size limit.
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("value");
    QTest::addColumn<SummaryClear>("clear");

    QTest::newRow("new files") << std::function<void(AppSettings&)>([](AppSettings&) {}) << 0
                               << QStringLiteral("prefsSaveModeNewFile") << SummaryClear::none;
    // The quality 0.9 is padded to two decimals, giving 0.90, while the PNG level below stays a
    // bare 6.
    QTest::newRow("jpeg quality with two decimals") << std::function<void(AppSettings&)>([](AppSettings& s) {
        s.setOutputFormatMode(OutputFormatMode::jpeg);
        s.setJPEGQuality(0.9);
    }) << 2 << QStringLiteral("JPEG (0.90)") << SummaryClear::format;
    QTest::newRow("png compression as an integer") << std::function<void(AppSettings&)>([](AppSettings& s) {
        s.setOutputFormatMode(OutputFormatMode::png);
        s.setPNGCompression(6);
    }) << 2 << QStringLiteral("PNG (6)") << SummaryClear::format;
    QTest::newRow("tiff with lzw, literally") << std::function<void(AppSettings&)>([](AppSettings& s) {
        s.setOutputFormatMode(OutputFormatMode::tiff);
        s.setTiffCompressionMode(TiffCompressionMode::lzw);
    }) << 2 << QStringLiteral("TIFF (LZW)") << SummaryClear::format;
    // With neither a path nor a bookmark there is no folder to show and none to clear, so the row
    // reads as the original place.
    QTest::newRow("custom folder with an empty path and no bookmark") << std::function<void(AppSettings&)>(
        [](AppSettings& s) {
            s.setOutputDestinationMode(OutputDestinationMode::customFolder);
            s.setOutputDestinationBookmark(std::nullopt, QString());
        }) << 1 << QStringLiteral("prefsDestinationOriginal") << SummaryClear::none;
    // The text is the same as in the row above, but a bookmark is stored, so there is something
    // for the clear button to remove.
    QTest::newRow("custom folder with an empty path and a bookmark") << std::function<void(AppSettings&)>(
        [](AppSettings& s) {
            s.setOutputDestinationMode(OutputDestinationMode::customFolder);
            s.setOutputDestinationBookmark(QByteArray("/tmp/out"), QString());
        }) << 1 << QStringLiteral("prefsDestinationOriginal") << SummaryClear::destination;
    QTest::newRow("custom folder shows its path") << std::function<void(AppSettings&)>([](AppSettings& s) {
        s.setOutputDestinationMode(OutputDestinationMode::customFolder);
        // The tags are part of the folder's name and have to appear as typed, which is also what
        // the plain-text check in summaryRows() is for.
        s.setOutputDestinationBookmark(QByteArray("/tmp/<b>out</b>"), QStringLiteral("/tmp/<b>out</b>"));
    }) << 1 << QStringLiteral("/tmp/<b>out</b>") << SummaryClear::destination;
    QTest::newRow("no size limit") << std::function<void(AppSettings&)>([](AppSettings&) {}) << 3
                                   << QStringLiteral("prefsResolutionOriginal") << SummaryClear::none;
    // Overwriting hides a chosen folder and format, as the rows below show, but the size limit
    // still applies and so keeps its clear button.
    QTest::newRow("a size limit still clears while overwriting") << std::function<void(AppSettings&)>(
        [](AppSettings& s) {
            s.setOverwriteOriginal(true);
            s.setOutputMaxLongEdge(2000);
        }) << 3 << QStringLiteral("2000px") << SummaryClear::resolution;
    QTest::newRow("overwriting: no destination clear")
        << std::function<void(AppSettings&)>([](AppSettings& s) {
               // The folder is chosen before overwriting is turned on, and the row still has to
               // read as the original place, with nothing to clear.
               s.setOutputDestinationBookmark(QByteArray("/tmp/out"), QStringLiteral("/tmp/out"));
               s.setOutputDestinationMode(OutputDestinationMode::customFolder);
               s.setOverwriteOriginal(true);
           })
        << 1 << QStringLiteral("prefsDestinationOriginal") << SummaryClear::none;
    QTest::newRow("overwriting: no format clear") << std::function<void(AppSettings&)>([](AppSettings& s) {
        s.setOverwriteOriginal(true);
        // The format is set after overwriting, because turning overwriting on puts the format back
        // to original. The summary says original all the same.
        s.setOutputFormatMode(OutputFormatMode::png);
    }) << 2 << QStringLiteral("prefsFormatOriginal")
                                                  << SummaryClear::none;
}

void TestDropAndSaveSection::summaryRows()
{
    QFETCH(std::function<void(AppSettings&)>, arrange);
    QFETCH(int, row);
    QFETCH(QString, value);
    QFETCH(SummaryClear, clear);
    AppSettings& settings = m_model->settings();
    // Runs before the summary and the view are made, since both take the settings as they are at
    // that moment.
    arrange(settings);

    // Key names stand for their localized texts; other values are literal.
    const std::optional<L10nKey> key = l10nKeyFromName(value);
    // A name such as prefsSaveModeNewFile is found among the keys and translated, while 2000px is
    // no key and is compared as it stands.
    const QString shown = key ? L10n::t(*key) : value;
    const L10nKey formats[] = {L10nKey::prefsStorageTitle, L10nKey::dropzoneSettingDestinationFmt,
        L10nKey::dropzoneSettingFormatFmt, L10nKey::dropzoneSettingResolutionFmt};
    // Row 0 is a title joined to its value with a colon; the other rows put the value into a
    // localized pattern. The index into formats is the row number itself.
    const QString expected
        = row == 0 ? L10n::t(formats[0]) + QStringLiteral(": ") + shown : L10n::tf(formats[row], shown);

    const auto summary = DropAndSaveContent::settingsSummary(settings);
    QCOMPARE(summary[std::size_t(row)].text, expected);
    QCOMPARE(summary[std::size_t(row)].clear, clear);

    // The view shows the text as plain text and a clear button exactly where the row has one.
    DropzoneSettingsSummaryView view(settings, ColorScheme::light);
    QCOMPARE(view.rowLabel(row)->textFormat(), Qt::PlainText);
    // The accessible name is compared rather than the label's text, because the label may shorten
    // a long value or add places to break it.
    QCOMPARE(view.rowLabel(row)->accessibleName(), expected);
    QCOMPARE(view.clearButton(row) != nullptr, clear != SummaryClear::none);
}

void TestDropAndSaveSection::theSummaryKeepsALongPathToItsLines_data()
{
    QTest::addColumn<QString>("path");
    // Spaces give this name natural places to wrap.
    QTest::newRow("names with spaces")
        << QStringLiteral("/home/me/Fotos/Urlaubsbilder Sommer Norwegen 2026/Bearbeitete Versionen mit "
                          "Rahmen für die Ausstellung");
    // The same name joined by underscores has no spaces to wrap at, so the summary has to make
    // room for a break in some other way.
    QTest::newRow("one long name") << QStringLiteral(
        "/home/me/Fotos/Urlaubsbilder Sommer Norwegen "
        "2026/Bearbeitete_Versionen_mit_Rahmen_für_die_Ausstellung");
}

void TestDropAndSaveSection::theSummaryKeepsALongPathToItsLines()
{
    AppSettings& settings = m_model->settings();
    QFETCH(QString, path);
    // Both the bookmark and the path are given, so the row shows a folder and not the original
    // place.
    settings.setOutputDestinationBookmark(path.toUtf8(), path);
    settings.setOutputDestinationMode(OutputDestinationMode::customFolder);
    DropzoneSettingsSummaryView view(settings, ColorScheme::light);
    // heightForWidth() is not positive for a widget that has no such height; 200 is then used, so
    // that the view does not end up without any.
    view.resize(200, view.heightForWidth(200) > 0 ? view.heightForWidth(200) : 200);
    view.show();
    // The label's width is used below, so the window has to be laid out and shown first.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QLabel* destination = view.rowLabel(1);
    // Within its two lines, every line whole: no line is cut off at the top or the bottom.
    QVERIFY2(destination->heightForWidth(destination->width()) <= destination->maximumHeight(),
        qPrintable(destination->text()));
    // And no line wider than the label, to be cut at its sides.
    const QRectF needed = QFontMetricsF(destination->font())
                              .boundingRect(QRectF(0, 0, destination->width(), 1e6),
                                  Qt::TextWordWrap | Qt::AlignHCenter, destination->text());
    // boundingRect() grows beyond the width it is given when a piece of text cannot be wrapped, so
    // a name without a place to break would show up here. The height of 1e6 keeps the number of
    // lines out of it.
    QVERIFY2(needed.width() <= destination->width(), qPrintable(destination->text()));
    // Folder names in the middle gave way; the folder's own name stayed as far as the lines allow.
    const QString shown = destination->text().remove(QChar(0x200B));
    // U+200B is an invisible place to break and was taken out above, so that it cannot split the
    // text looked for. U+2026 is the ellipsis that stands for the dropped folders.
    QVERIFY2(shown.contains(QStringLiteral("/\u2026/Bearbeitete")), qPrintable(shown));
    // The whole path for the eye on hovering and for a screen reader.
    QTextDocument tip;
    // The tooltip is rich text. Reading it back through a document compares what the user sees,
    // whatever markup or escapes carry it.
    tip.setHtml(destination->toolTip());
    QCOMPARE(tip.toPlainText(), path);
    QCOMPARE(destination->accessibleName(), L10n::tf(L10nKey::dropzoneSettingDestinationFmt, path));
}

void TestDropAndSaveSection::leavingExportModeTurnsBothModesOffAndWritesThem()
{
    AppSettings& settings = m_model->settings();
    settings.setExportModeEnabled(true);
    ImmediateDropzone zone(*m_model, *m_panel);
    zone.resize(300, 300);
    QAbstractButton* wayOut = zone.hint()->ctaButton();
    // The button exists because export mode was on when the zone was built. Without this check the
    // click below would go through a null pointer.
    QVERIFY(wayOut);

    // The click makes the zone replace its hint, so wayOut belongs to the old one from here on and
    // is not to be used again.
    wayOut->click();
    QVERIFY(!settings.overwriteOriginal());
    QVERIFY(!settings.exportModeEnabled());
    const QJsonObject written = m_file->writtenFile();
    // A key missing from the file gives an undefined value, which is not equal to false, so both
    // settings must really have been written.
    QCOMPARE(written.value("overwriteOriginal"), QJsonValue(false));
    QCOMPARE(written.value("exportModeEnabled"), QJsonValue(false));
    // The zone is rebuilt at once: no warning, no way out, the toggle back.
    QVERIFY(!zone.hint()->warningLabel());
    QVERIFY(!zone.hint()->ctaButton());
    // The zone is not shown in this test, so isVisible() would be false in any case; isHidden()
    // tells whether the toggle itself was hidden.
    QVERIFY(!zone.overwriteToggle()->isHidden());
    QCoreApplication::processEvents(); // the old hint goes after its click
}

void TestDropAndSaveSection::theOverwriteToggleIsHiddenInExportModeAndSetsTheSetting()
{
    AppSettings& settings = m_model->settings();
    // A format other than original, so that the reset by the toggle can be seen.
    settings.setOutputFormatMode(OutputFormatMode::png);
    ImmediateDropzone zone(*m_model, *m_panel);
    zone.resize(300, 300);
    // The zone has to be shown here, because the checks below use isVisible(), which depends on
    // the parent as well.
    zone.show();
    QCheckBox* toggle = zone.overwriteToggle();
    QVERIFY(toggle->isVisible());
    QVERIFY(!toggle->isChecked());

    toggle->click();
    QVERIFY(settings.overwriteOriginal());
    // Overwriting keeps the file's own format, so turning it on takes the PNG choice back.
    QCOMPARE(settings.outputFormatMode(), OutputFormatMode::original);
    QVERIFY(toggle->isChecked());
    QVERIFY(zone.hint()->warningLabel());

    // Export mode is set from outside the zone. The open zone has to hide its toggle, and the
    // overwriting turned on above has to go off with it.
    settings.setExportModeEnabled(true);
    QVERIFY(!toggle->isVisible());
    QVERIFY(!settings.overwriteOriginal());
}

void TestDropAndSaveSection::aClearButtonResetsItsSetting()
{
    AppSettings& settings = m_model->settings();
    settings.setOutputFormatMode(OutputFormatMode::jpeg);
    settings.setOutputMaxLongEdge(1600);
    ImmediateDropzone zone(*m_model, *m_panel);

    // The buttons are fetched again for each click and check, since clearing a row takes its
    // button away and a kept pointer could be out of date. Row 2 is the format and row 3 the size
    // limit.
    zone.settingsSummary()->clearButton(2)->click();
    QCOMPARE(settings.outputFormatMode(), OutputFormatMode::original);
    QVERIFY(!zone.settingsSummary()->clearButton(2));
    zone.settingsSummary()->clearButton(3)->click();
    // Zero is the setting for no limit.
    QCOMPARE(settings.outputMaxLongEdge(), 0);
    QVERIFY(!zone.settingsSummary()->clearButton(3));
    QCoreApplication::processEvents();
}

void TestDropAndSaveSection::aClickOnTheImmediateZoneArmsTheFlashAndOpensThePanelOnlyWhileIdle()
{
    QList<Model::OpenPanelRequest> requests;
    // The runner goes in before the first click, so that no real dialog opens and stops the test.
    clickRequests(requests);
    ImmediateDropzone zone(*m_model, *m_panel);
    zone.resize(300, 300);
    zone.show();

    QTest::mouseClick(&zone, Qt::LeftButton, {}, QPoint(20, 280));
    QCOMPARE(requests.size(), 1);
    // This zone takes several photos at once, whereas the preview zone asks for one.
    QVERIFY(requests.first().allowsMultipleSelection);
    // Cancelled, and still armed for whatever batch completes next.
    QCOMPARE(m_panel->armedDropCompletionPulse,
        std::optional<int>(m_model->batchQueue().processingCompletionPulse()));

    // The first click left the flash armed. It is cleared by hand, so that a value found after the
    // second click could come only from that click.
    m_panel->armedDropCompletionPulse.reset();
    // The gate holds the batch's render back, which keeps the queue processing for as long as the
    // test needs. Without it the batch could be finished before the click.
    RenderGate gate;
    m_model->batchQueue().setBatchRenderFunction(gate.render());
    // Started as an external batch and not through the zone, so that starting it does not arm the
    // flash.
    m_model->batchQueue().processInputURLs({m_photo}, Trigger::external);
    QTRY_VERIFY(m_model->batchQueue().isProcessing());
    QTest::mouseClick(&zone, Qt::LeftButton, {}, QPoint(20, 280));
    QCOMPARE(requests.size(), 1);
    QVERIFY(!m_panel->armedDropCompletionPulse);
    // The queue's render function comes from the local gate, so the batch has to finish before the
    // gate goes out of scope and the model is taken down.
    gate.open();
    QTRY_VERIFY_WITH_TIMEOUT(!m_model->batchQueue().isProcessing(), 20000);
}

void TestDropAndSaveSection::dropsTakeOnlyLocalFiles_data()
{
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<bool>("accepted");
    // This table makes no file at that path: a local address that does not point to something
    // known to be no image is enough.
    QTest::newRow("a local photo") << QList<QUrl> {QUrl::fromLocalFile("/tmp/a.jpg")} << true;
    QTest::newRow("a web address") << QList<QUrl> {QUrl("https://example.org/a.jpg")} << false;
    QTest::newRow("nothing") << QList<QUrl> {} << false;
    // Known to be no image without reading it.
    QTest::newRow("an empty photo") << QList<QUrl> {QUrl::fromLocalFile(emptyFile("empty.jpg"))} << false;
    QTest::newRow("a text file") << QList<QUrl> {QUrl::fromLocalFile(textFile("notes.txt"))} << false;
    // One usable file makes the whole drag acceptable, even beside one that would be refused on
    // its own.
    QTest::newRow("an empty photo and a photo") << QList<QUrl> {QUrl::fromLocalFile(emptyFile("empty.jpg")),
        QUrl::fromLocalFile("/tmp/a.jpg")} << true;
}

void TestDropAndSaveSection::dropsTakeOnlyLocalFiles()
{
    QFETCH(QList<QUrl>, urls);
    QFETCH(bool, accepted);
    // The events below keep only a raw pointer to the data, so it has to stay alive until the last
    // of them is sent.
    auto data = dragOf(urls);
    // The rule is checked on its own first and then through the zone's events, so a failure tells
    // which of the two is wrong.
    QCOMPARE(DropAndSaveContent::carriesLocalFiles(data.get()), accepted);

    ImmediateDropzone zone(*m_model, *m_panel);
    zone.resize(300, 300);
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(&zone, &enter);
    QCOMPARE(enter.isAccepted(), accepted);
    // The highlight follows the answer: a refused drag must not light the zone up.
    QCOMPARE(m_panel->flag(PanelState::Flag::isDropTargeted), accepted);

    // Sent even after a refused enter event, where a real drag would not normally get this far, so
    // the drop handler has to refuse by itself.
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(&zone, &drop);
    QCOMPARE(drop.isAccepted(), accepted);
    // The highlight is gone after the drop in either case, since no leave event follows a drop.
    QVERIFY(!m_panel->flag(PanelState::Flag::isDropTargeted));
    // An accepted drop while idle arms the flash for the batch it starts.
    QCOMPARE(m_panel->armedDropCompletionPulse.has_value(), accepted);
}

void TestDropAndSaveSection::aDropJoiningARunningBatchDoesNotArmTheFlash()
{
    RenderGate gate;
    m_model->batchQueue().setBatchRenderFunction(gate.render());
    m_model->batchQueue().processInputURLs({m_photo}, Trigger::external);
    // The drop has to meet a batch under way; with an idle queue it would start its own and arm
    // the flash, as dropsTakeOnlyLocalFiles() checks.
    QTRY_VERIFY(m_model->batchQueue().isProcessing());

    auto data = dragOf({photoFixture(QStringLiteral("second.jpg"), 60, 40)});
    // Calls the drop's handler directly, without a zone. True means that the photo was taken, so
    // the missing flash below is not the result of a refusal.
    QVERIFY(handleImmediateDrop(*m_model, *m_panel, data.get()));
    QVERIFY(!m_panel->armedDropCompletionPulse);
    // The batch is let go and waited for while the gate still exists.
    gate.open();
    QTRY_VERIFY_WITH_TIMEOUT(!m_model->batchQueue().isProcessing(), 20000);
}

void TestDropAndSaveSection::theCompletionFlashFadesInAndOut()
{
    ImmediateDropzone zone(*m_model, *m_panel);
    zone.resize(400, 200);
    zone.show();
    QWidget* flash = zone.completionFlash();
    // The opacity lives in a graphics effect on the flash, and that effect is what the animations
    // below work on.
    auto* fade = qobject_cast<QGraphicsOpacityEffect*>(flash->graphicsEffect());
    QVERIFY(fade);
    QVERIFY(!flash->isVisible());
    // From here on animations run, after the zone was built and its resting state checked without
    // them.
    const AnimationsOn animations;

    m_panel->setFlag(PanelState::Flag::dropzoneCompletionFlash, true);
    QVERIFY(flash->isVisible());
    // A QPointer, because an animation may be deleted when it ends; the pointer then turns null
    // instead of dangling.
    QPointer<QPropertyAnimation> in = runningAnimation(fade, "opacity");
    QVERIFY(in);
    QCOMPARE(in->duration(), int(DropzoneProcessingFeedback::flashFadeInSeconds * 1000));
    QCOMPARE(in->easingCurve().type(), QEasingCurve::OutQuad);
    // The time is set by hand, so nothing depends on real waiting: at 0 ms the flash is clear, at
    // 50 ms partly there and at 100 ms full.
    in->setCurrentTime(0);
    QCOMPARE(fade->opacity(), 0.0);
    in->setCurrentTime(50);
    QVERIFY(fade->opacity() > 0 && fade->opacity() < 1);
    in->setCurrentTime(100);
    QCOMPARE(fade->opacity(), 1.0);

    m_panel->setFlag(PanelState::Flag::dropzoneCompletionFlash, false);
    // Looked up anew, since fading out has its own length and curve: it is still partly there
    // after 100 ms and over by 200 ms.
    QPointer<QPropertyAnimation> out = runningAnimation(fade, "opacity");
    QVERIFY(out);
    QCOMPARE(out->duration(), int(DropzoneProcessingFeedback::flashFadeOutSeconds * 1000));
    QCOMPARE(out->easingCurve().type(), QEasingCurve::InQuad);
    out->setCurrentTime(100);
    QVERIFY(flash->isVisible());
    QVERIFY(fade->opacity() > 0 && fade->opacity() < 1);
    out->setCurrentTime(200);
    // The widget is hidden at the end of the fade and not at its start; at 100 ms it was still
    // visible.
    QVERIFY(!flash->isVisible());

    // Without animations the flash is simply there and gone.
    Animations::setEnabled(false);
    m_panel->setFlag(PanelState::Flag::dropzoneCompletionFlash, true);
    QVERIFY(flash->isVisible());
    QCOMPARE(fade->opacity(), 1.0);
    m_panel->setFlag(PanelState::Flag::dropzoneCompletionFlash, false);
    QVERIFY(!flash->isVisible());
}

void TestDropAndSaveSection::aPhotoDroppedOnThePreviewZoneShowsThere()
{
    DropAndSaveSection section(*m_model, *m_panel);
    section.resize(520, 300);
    section.show();
    PreviewDropzone* zone = section.previewDropzone();
    QVERIFY(zone->hint());
    QVERIFY(!zone->canvas());
    // The least width of the preview's side while it holds only a hint. It is compared again once
    // a photo is shown.
    QCOMPARE(section.splitView()->minTrailingWidth(), 208.0);

    auto data = dragOf({m_photo});
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, data.get(), Qt::LeftButton, {});
    // The zone gets the enter event first, as in a real drag, which sets the flag that the drop
    // then has to clear.
    QCoreApplication::sendEvent(zone, &enter);
    QVERIFY(m_panel->flag(PanelState::Flag::isPreviewDropTargeted));
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(zone, &drop);
    QVERIFY(!m_panel->flag(PanelState::Flag::isPreviewDropTargeted));
    QVERIFY(drop.isAccepted());
    // The macro evaluates its expression again on each try, so the lambda is called in place and
    // settle() runs every time until the canvas is there.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            settle();
            return zone->canvas() != nullptr;
        }(),
        20000);
    QVERIFY(!zone->hint());
    QVERIFY(!zone->canvas()->fittedRect().isEmpty());
    // The shown preview needs more room; the divider is moved to make it.
    QCOMPARE(section.splitView()->minTrailingWidth(), 288.0);
    // What is left beside the divider, less 14, has to reach the new minimum, with half a pixel
    // allowed for rounding. If the split view has the full 520, the divider may stand at 218.5 at
    // most.
    QVERIFY(section.splitView()->width() - section.splitView()->dividerPosition() - 14 >= 288 - 0.5);
}

void TestDropAndSaveSection::clicksOnThePreviewZone()
{
    QList<Model::OpenPanelRequest> requests;
    clickRequests(requests);
    PreviewDropzone zone(*m_model, *m_panel);
    zone.resize(300, 300);
    zone.show();
    // Counts the requests for Quick Look, which leave the zone as a signal and not through the
    // open-panel runner.
    QSignalSpy quickLook(&zone, &PreviewDropzone::quickLookRequested);

    // Without a preview a click chooses one, unless an editor is open.
    m_panel->setFlag(PanelState::Flag::isPreviewImageEditVisible, true);
    // The click lands in the middle of the zone, so the missing request comes from the open editor
    // and not from a miss.
    QTest::mouseClick(&zone, Qt::LeftButton, {}, QPoint(150, 150));
    QCOMPARE(requests.size(), 0);
    // The same click with the editor closed goes through, which shows that the flag alone held it
    // back.
    m_panel->setFlag(PanelState::Flag::isPreviewImageEditVisible, false);
    QTest::mouseClick(&zone, Qt::LeftButton, {}, QPoint(150, 150));
    QCOMPARE(requests.size(), 1);

    // From here the zone holds a picture instead of its hint, and the meaning of a click changes
    // with it.
    QVERIFY(showsThePhoto(zone));
    // On a shown preview a click does nothing and a double click asks for Quick Look.
    QTest::mouseClick(&zone, Qt::LeftButton, {}, QPoint(150, 150));
    QCOMPARE(requests.size(), 1);
    QTest::mouseDClick(&zone, Qt::LeftButton, {}, QPoint(150, 150));
    QCOMPARE(quickLook.size(), 1);
    // The crop editor has a flag of its own, apart from the one used above. While it is set, a
    // double click adds nothing and the count stays at 1.
    m_panel->setFlag(PanelState::Flag::isPreviewCropEditorVisible, true);
    QTest::mouseDClick(&zone, Qt::LeftButton, {}, QPoint(150, 150));
    QCOMPARE(quickLook.size(), 1);
}

void TestDropAndSaveSection::thePreviewZoneSetsAFrameOff_data()
{
    // Each frame is close to the zone's own colour in that appearance, the case in which its edge
    // would be lost.
    QTest::addColumn<InterfaceAppearanceMode>("appearance");
    QTest::addColumn<QColor>("frame");
    QTest::newRow("white on the light zone") << InterfaceAppearanceMode::light << QColor(Qt::white);
    QTest::newRow("near white on the light zone")
        << InterfaceAppearanceMode::light << QColor(0xF5, 0xF5, 0xF5);
    QTest::newRow("black on the dark zone") << InterfaceAppearanceMode::dark << QColor(Qt::black);
}

void TestDropAndSaveSection::thePreviewZoneSetsAFrameOff()
{
    QFETCH(InterfaceAppearanceMode, appearance);
    QFETCH(QColor, frame);
    AppSettings& settings = m_model->settings();
    settings.setInterfaceAppearanceMode(appearance);
    // The primary colour is what the frame is painted in, so it has to be set before the preview
    // is rendered.
    settings.setPrimaryColor(frame);
    PreviewDropzone zone(*m_model, *m_panel);
    // Wider than the photo's shape, so the zone shows on either side of it.
    zone.resize(400, 200);
    zone.show();
    QVERIFY(QTest::qWaitForWindowExposed(&zone));
    QVERIFY(showsThePhoto(zone));
    // fittedRect() is in the canvas's coordinates. Adding the canvas's position turns it into the
    // zone's, which the screenshot uses.
    const QRectF image = zone.canvas()->fittedRect().translated(QPointF(zone.canvas()->pos()));
    // Makes sure that there is zone to the left of the picture, since a pixel 3 to the left of its
    // edge is read below.
    QVERIFY(image.left() > 6);
    const QImage shot = zone.grab().toImage();
    // The frame's outermost pixels against the zone beside them.
    const QPoint inFrame(int(image.left()) + 1, int(image.center().y()));
    // The two points keep off the blended pixels on the edge itself. With the left side at 50.4,
    // the frame is read at 51 and the zone at 47.
    const QPoint onZone(int(image.left()) - 3, int(image.center().y()));
    const double contrast = PanelColors::contrastRatio(shot.pixelColor(inFrame), shot.pixelColor(onZone));
    // On failure the message gives the ratio that was measured, with two decimals.
    QVERIFY2(contrast >= 3.0, qPrintable(QStringLiteral("%1:1").arg(contrast, 0, 'f', 2)));
}

void TestDropAndSaveSection::theZoneFillChangesOnlyForAFrameCloseToIt_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QColor>("edge");
    QTest::addColumn<bool>("keepsItsFill");
    // Red and black stand out from the light fill as it is and leave it alone, while white and
    // light grey come too close to it. On the dark fill it is white that leaves it alone, and
    // black and dark blue that change it.
    QTest::newRow("red on light") << false << QColor(200, 30, 30) << true;
    QTest::newRow("black on light") << false << QColor(Qt::black) << true;
    QTest::newRow("white on light") << false << QColor(Qt::white) << false;
    QTest::newRow("light grey on light") << false << QColor(0xE0, 0xE0, 0xE0) << false;
    QTest::newRow("white on dark") << true << QColor(Qt::white) << true;
    QTest::newRow("black on dark") << true << QColor(Qt::black) << false;
    QTest::newRow("dark blue on dark") << true << QColor(0x20, 0x24, 0x30) << false;
}

void TestDropAndSaveSection::theZoneFillChangesOnlyForAFrameCloseToIt()
{
    QFETCH(bool, dark);
    QFETCH(QColor, edge);
    QFETCH(bool, keepsItsFill);
    const ColorScheme scheme = dark ? ColorScheme::dark : ColorScheme::light;
    const QColor fill = DropAndSaveContent::previewZoneColors(scheme, false).fill;
    const QColor under = PanelColors::palette(scheme).color(QPalette::Window);
    // The fill is laid over the window's colour first, because the result is the colour that the
    // eye, and so the contrast, has to do with.
    const QColor usual = PanelColors::composited(fill, under);
    const QColor shown = DropAndSaveContent::previewZoneFill(fill, under, {edge});
    // Checked in both directions: a frame that stands out must leave the usual colour exactly as
    // it was, and one that does not must change it.
    QCOMPARE(shown == usual, keepsItsFill);
    // Holds for every row, so a kept fill has to be good enough as well, not just a changed one.
    QVERIFY(PanelColors::contrastRatio(edge, shown) >= 3.0);
    // The edge that stands out least decides; a mid grey stands out from either zone.
    QCOMPARE(DropAndSaveContent::previewZoneFill(fill, under, {QColor(120, 120, 120), edge}), shown);
}

void TestDropAndSaveSection::theKeyboardAndAScreenReaderPressAZoneAsAClick_data()
{
    // Chooses the zone under test. It is also the expected answer to whether several photos may be
    // picked.
    QTest::addColumn<bool>("immediate");
    QTest::addColumn<QString>("way"); // "screen reader" or the key pressed on the focused zone
    QTest::addColumn<bool>("editorOpen");
    QTest::addColumn<int>("requests");
    QTest::newRow("immediate zone, screen reader") << true << QStringLiteral("screen reader") << false << 1;
    QTest::newRow("immediate zone, Space") << true << QStringLiteral("Space") << false << 1;
    QTest::newRow("immediate zone, Return") << true << QStringLiteral("Return") << false << 1;
    QTest::newRow("immediate zone, Enter on the keypad") << true << QStringLiteral("Enter") << false << 1;
    // A modifier makes it another shortcut, so the zone must leave it alone.
    QTest::newRow("immediate zone, Ctrl+Return is no press")
        << true << QStringLiteral("Ctrl+Return") << false << 0;
    QTest::newRow("preview zone, screen reader") << false << QStringLiteral("screen reader") << false << 1;
    QTest::newRow("preview zone, Space") << false << QStringLiteral("Space") << false << 1;
    QTest::newRow("preview zone, Return") << false << QStringLiteral("Return") << false << 1;
    // As a click, no choice while an editor has the zone.
    QTest::newRow("preview zone under the editor, screen reader")
        << false << QStringLiteral("screen reader") << true << 0;
    QTest::newRow("preview zone under the editor, Space") << false << QStringLiteral("Space") << true << 0;
}

void TestDropAndSaveSection::theKeyboardAndAScreenReaderPressAZoneAsAClick()
{
    QFETCH(bool, immediate);
    QFETCH(QString, way);
    QFETCH(bool, editorOpen);
    QFETCH(int, requests);
    QList<Model::OpenPanelRequest> asked;
    clickRequests(asked);
    // Set before the zone is made, so that the zone meets the editor already open.
    m_panel->setFlag(PanelState::Flag::isPreviewImageEditVisible, editorOpen);
    // Held as a plain QWidget, so that both kinds of zone go through the same steps below.
    std::unique_ptr<QWidget> zone;
    if (immediate)
        zone = std::make_unique<ImmediateDropzone>(*m_model, *m_panel);
    else
        zone = std::make_unique<PreviewDropzone>(*m_model, *m_panel);
    zone->resize(300, 300);
    zone->show();
    // The keyboard way needs a window that is up, because the focus is checked before a key is
    // sent.
    QVERIFY(QTest::qWaitForWindowExposed(zone.get()));
    // Tab reaches the zone; a click does not take the focus from where it was.
    QCOMPARE(zone->focusPolicy(), Qt::TabFocus);

    if (way == QLatin1String("screen reader")) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(zone.get());
        QVERIFY(accessible);
        // A screen reader is told of a button with a name that can take the focus, though the zone
        // is not built like an ordinary push button.
        QCOMPARE(accessible->role(), QAccessible::Button);
        QVERIFY(!accessible->text(QAccessible::Name).isEmpty());
        QVERIFY(accessible->state().focusable);
        QAccessibleActionInterface* actions = accessible->actionInterface();
        QVERIFY(actions);
        // Press has to be the first action. value(0) gives an empty string for an empty list, so a
        // zone without actions fails here instead of reading past the end.
        QCOMPARE(actions->actionNames().value(0), QAccessibleActionInterface::pressAction());
        actions->doAction(QAccessibleActionInterface::pressAction());
    } else {
        zone->setFocus(Qt::TabFocusReason);
        QVERIFY(zone->hasFocus());
        // The way is read as a shortcut and split into key and modifiers: Ctrl+Return becomes
        // Return with Control held.
        const QKeySequence keys(way);
        const QKeyCombination combination = keys[0];
        // The Enter key of the keypad arrives with the keypad modifier set, so it is added for
        // that row. The zone must not take it for a modifier like Ctrl.
        const Qt::KeyboardModifiers keypad
            = way == QLatin1String("Enter") ? Qt::KeypadModifier : Qt::NoModifier;
        QTest::keyClick(zone.get(), combination.key(), combination.keyboardModifiers() | keypad);
    }
    QCOMPARE(asked.size(), requests);
    // The list is empty in the rows that expect no request, so its first entry is read only when
    // there is one.
    if (requests > 0)
        QCOMPARE(asked.first().allowsMultipleSelection, immediate);
}

void TestDropAndSaveSection::thePreviewCanvasIsNamed()
{
    L10n::setManualLanguageCode(QStringLiteral("de"));
    PreviewCanvasView canvas;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&canvas);
    QCOMPARE(accessible->text(QAccessible::Name), L10n::t(L10nKey::livePreview));
    // The language changes while the canvas and its interface exist, so the name has to be looked
    // up when asked for and not kept from the start.
    L10n::setManualLanguageCode(QStringLiteral("en"));
    QCOMPARE(accessible->text(QAccessible::Name), L10n::t(L10nKey::livePreview));
    // The manual language is lifted again, because it is not part of the canvas and would stay for
    // later tests.
    L10n::setManualLanguageCode(std::nullopt);
    // Its layers add nothing to the name.
    for (int index = 0; index < accessible->childCount(); ++index)
        QVERIFY(accessible->child(index)->state().invisible);
}

void TestDropAndSaveSection::hoverIsIgnoredWhileTheDividerIsDragged()
{
    PreviewDropzone zone(*m_model, *m_panel);
    // The events are sent straight to the zone, which is not shown, so the real mouse pointer has
    // no say in the result.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&zone, &enter);
    QVERIFY(m_panel->flag(PanelState::Flag::isPreviewHovered));
    // While the divider is dragged, the pointer may leave the zone without the user meaning to.
    // The hover flag then has to stay as it was.
    m_panel->setFlag(PanelState::Flag::isResizingDropzones, true);
    QCoreApplication::sendEvent(&zone, &leave);
    QVERIFY(m_panel->flag(PanelState::Flag::isPreviewHovered));
    m_panel->setFlag(PanelState::Flag::isResizingDropzones, false);
    // The same leave event counts again once the drag is over, so the flag was only held and not
    // stuck.
    QCoreApplication::sendEvent(&zone, &leave);
    QVERIFY(!m_panel->flag(PanelState::Flag::isPreviewHovered));
}

void TestDropAndSaveSection::canvasHeight_data()
{
    QTest::addColumn<double>("zone");
    QTest::addColumn<double>("window");
    QTest::addColumn<double>("expected");
    // The limit is a window height of 760, which already counts as tall: 300 - 18 = 282 just below
    // it and 300 - 22 = 278 on it. In the last row 90 - 22 = 68 is raised to 80.
    QTest::newRow("short window: 18 less") << 300.0 << 759.0 << 282.0;
    QTest::newRow("tall window: 22 less") << 300.0 << 760.0 << 278.0;
    QTest::newRow("never below 80") << 90.0 << 900.0 << 80.0;
}

void TestDropAndSaveSection::canvasHeight()
{
    QFETCH(double, zone);
    QFETCH(double, window);
    QFETCH(double, expected);
    QCOMPARE(DropAndSaveContent::previewCanvasHeight(zone, window), expected);
}

void TestDropAndSaveSection::sectionHeightFollowsTheFrozenHeight()
{
    DropAndSaveSection section(*m_model, *m_panel);
    section.setPreviewContainerHeight(320);
    QCOMPARE(section.minimumHeight(), 320);
    // The frozen height wins over the container's 320 for as long as it has a value. It is a plain
    // member of the panel state, so refreshMinimumHeight() has to be called after it is set or
    // reset.
    m_panel->frozenIOSectionHeight = 260;
    section.refreshMinimumHeight();
    QCOMPARE(section.minimumHeight(), 260);
    m_panel->frozenIOSectionHeight.reset();
    section.refreshMinimumHeight();
    // The 320 was kept while the other height applied and returns without being set again.
    QCOMPARE(section.minimumHeight(), 320);
}

void TestDropAndSaveSection::sectionHoldsTheImmediateZonesWrappedText()
{
    AppSettings& settings = m_model->settings();
    // Export mode gives the hint its longest form, with a warning, a note and the way out.
    settings.setExportModeEnabled(true);
    DropAndSaveSection section(*m_model, *m_panel);
    section.setPreviewContainerHeight(170);
    section.resize(620, 170);
    section.show();
    // The narrowest immediate zone wraps the hint, its note and the summary onto many lines.
    m_panel->setMeasure(PanelState::Measure::previewPaneFraction, 0.99);
    // Lets the new divider position reach the layout, because the text's height depends on the
    // width it ends up with.
    QCoreApplication::processEvents();
    ImmediateDropzone* zone = section.immediateDropzone();
    // Makes sure that the text really outgrows the 170 given to the section, which is what the
    // next check is about.
    QVERIFY(zone->contentHeight() > 170);
    // The section then takes the height of the text as its minimum, so that no line is cut off.
    QCOMPARE(section.minimumHeight(), zone->contentHeight());

    // A frame-mode change holds the frozen height, whatever the text needs meanwhile.
    m_panel->frozenIOSectionHeight = 170;
    section.refreshMinimumHeight();
    QCOMPARE(section.minimumHeight(), 170);
}

void TestDropAndSaveSection::savePreviewTexts_data()
{
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<bool>("exportMode");
    QTest::addColumn<L10nKey>("expected");
    // One row for each save mode, since the help text has to say what will happen to the original
    // file.
    QTest::newRow("overwriting") << true << false << L10nKey::processPreviewNowOverwrite;
    QTest::newRow("export") << false << true << L10nKey::processPreviewNowExport;
    QTest::newRow("new file") << false << false << L10nKey::processPreviewNowNewFile;
}

void TestDropAndSaveSection::savePreviewTexts()
{
    QFETCH(bool, overwrite);
    QFETCH(bool, exportMode);
    QFETCH(L10nKey, expected);
    // Overwriting before export mode, for the same reason as in the hint's test: turning export
    // mode on changes the other setting.
    m_model->settings().setOverwriteOriginal(overwrite);
    m_model->settings().setExportModeEnabled(exportMode);
    DropAndSaveSection section(*m_model, *m_panel);
    QCOMPARE(section.savePreviewHelpText(), L10n::t(expected));

    // These texts take the language as an argument and do not depend on the one set in L10n. An
    // unknown code such as xx falls back to English.
    QCOMPARE(DropAndSaveContent::saveAllPreviewOverlayText("en"), QStringLiteral("Save all"));
    QCOMPARE(DropAndSaveContent::saveAllPreviewHelpText("xx"),
        QStringLiteral("Save all currently loaded preview images with their individual look"));
    QCOMPARE(DropAndSaveContent::saveAllPreviewOverlayText("de"), QStringLiteral("Alle speichern"));
}

// The moc output included below needs the full class, so it stays at the end.
QTEST_MAIN(TestDropAndSaveSection)
#include "TestDropAndSaveSection.moc"
