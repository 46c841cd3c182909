/*
 * Drives a whole workflow model through its smart looks: a photo's colours are requested, read on
 * a background thread, published and written into the primary and secondary frame colours. Tests
 * set the model up with makeModel and setFrames, make a request, and call settle to let the result
 * arrive; where a cached answer is expected they compare at once, without settle. Expected colours
 * come from calling the extractor directly, so the checks concern caching, ordering and the choice
 * of colour. Frames start in a marker colour, which shows whether anything coloured them. Toggling
 * and cycling are tested from tables of settings before and after.
 */
#include "AppSettings.h"
#include "BorderColorCoding.h"
#include "BorderWorkflowModel.h"
#include "FakeSystemAppearance.h"
#include "ImageFixtures.h"
#include "ModelTestFixture.h"
#include "PresetStore.h"
#include "SmartColorApplication.h"
#include "SmartColorPair.h"
#include "SmartLooks.h"
#include "TestDefaults.h"
#include "VirtualClock.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

// A colour no photo of the fixtures yields: a frame still showing it was not coloured.
const QColor untouched(0x12, 0x34, 0x56);

// QObject has to stay the first base class, as moc requires it. The fixture base supplies the
// model, the virtual clock, the folder and the first photo.
class TestSmartColorsModel : public QObject, public ModelTestFixture
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void extractionColoursTheFrames_data();
    void extractionColoursTheFrames();
    void featureOffPublishesWithoutColouring();
    void secondRequestIsAnsweredFromTheCache();
    void unreadablePhotoIsTriedAgain();
    void slowerEarlierRequestDoesNotRecolour();
    void prewarmAppliesNothing();
    void droppedWhenTheModelIsGone();
    void onlyExtractionSuppressesPresetTracking();
    void toggle_data();
    void toggle();
    void cycle_data();
    void cycle();

private:
    // Lets the extractions in flight finish and their results arrive.
    void settle();
    void makeModel(SmartColorTarget target, bool featureEnabled);
    void setFrames(bool doubleBorder, SmartColorMode mode, int pairIndex, SmartColorTarget target);
    // The colours of a photo as the extractor reads them, the oracle of these tests.
    ColorExtractor::Result colorsOf(const QUrl& photo);
    static QString hex(const QColor& color);

    // Set anew in init, since its file lies in a temporary folder that is created for each test.
    QUrl m_otherPhoto;
};

// The folder has to exist before the grey image is written into it. Tests that need another target
// or the feature switched off call makeModel again, which replaces the model built here.
void TestSmartColorsModel::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    m_photo = photoFixture("photo.jpg", 300, 200);
    // Grey, so its colours differ from the gradient's.
    m_otherPhoto = QUrl::fromLocalFile(ImageFixtures::greyPng(m_folder->path(), "grey.png", 120, 90));
    makeModel(SmartColorTarget::primary, true);
}

void TestSmartColorsModel::makeModel(SmartColorTarget target, bool featureEnabled)
{
    // The target and the feature switch have no setters: they come from the stored settings.
    remakeModel(QJsonObject {
        {"smartColorTarget", static_cast<int>(target)}, {"smartColorFeatureEnabled", featureEnabled}});
    // Both frames get the marker colour after the model is remade, so a later comparison with it
    // means "not coloured since".
    m_model->settings().setPrimaryColor(untouched);
    m_model->settings().setSecondaryColor(untouched);
}

// The model goes first, then running tasks finish, then their queued results are delivered with no
// model left. Only after that is the rest torn down, so no extraction is still reading a photo at
// that point.
void TestSmartColorsModel::cleanup()
{
    m_model.reset();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    tearDownModelTest();
}

// The order matters: a result is queued for the main thread by a task, so handling events before
// the pool is done could miss it. This works as long as extractions run on the global thread pool.
void TestSmartColorsModel::settle()
{
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
}

// Writes the settings without colouring the frames; the toggle and cycle tests depend on that when
// they look for the marker colour afterwards.
void TestSmartColorsModel::setFrames(
    bool doubleBorder, SmartColorMode mode, int pairIndex, SmartColorTarget target)
{
    AppSettings& s = m_model->settings();
    s.setDoubleBorderEnabled(doubleBorder);
    s.setSmartColorMode(mode);
    s.setSmartColorPairIndex(pairIndex);
    // The target cannot be set here, so it is merely checked against what makeModel stored. A
    // mismatch marks the test as failed, but QCOMPARE returns from this helper alone and the
    // calling test runs on.
    QCOMPARE(s.smartColorTarget(), target);
}

ColorExtractor::Result TestSmartColorsModel::colorsOf(const QUrl& photo)
{
    const std::optional<ColorExtractor::Result> colors = ColorExtractor::extract(photo);
    // Aborts the whole run instead of failing one test, since without these colours no expectation
    // can be formed.
    if (!colors)
        qFatal("the fixture has no colours");
    return *colors;
}

// The settings hand out their colours as hex strings, so expected colours are brought into the
// same form before comparing. The marker, for instance, has the channels 12, 34 and 56 in hex.
QString TestSmartColorsModel::hex(const QColor& color)
{
    const RGBTriple triple = BorderColorCoding::rgbComponents(color);
    return BorderColorCoding::hex(triple.red, triple.green, triple.blue);
}

void TestSmartColorsModel::extractionColoursTheFrames_data()
{
    QTest::addColumn<bool>("doubleBorder");
    QTest::addColumn<SmartColorMode>("mode");
    QTest::addColumn<int>("pairIndex");
    QTest::addColumn<SmartColorTarget>("target");
    QTest::addColumn<SmartColorMode>("primary"); // none: stays untouched
    QTest::addColumn<SmartColorMode>("secondary");
    using M = SmartColorMode;
    using T = SmartColorTarget;
    // Stored pair indices count from 1 because 0 means off, while the table counts from 0: pair 2
    // is all[1] and pair 26 is all[25].
    const SmartColorPair second = SmartColorPair::all[1];
    const SmartColorPair last = SmartColorPair::all[25];
    QTest::newRow("single frame, vibrant into the primary")
        << false << M::vibrant << 0 << T::primary << M::vibrant << M::none;
    QTest::newRow("single frame, target both sets both")
        << false << M::dark << 0 << T::both << M::dark << M::dark;
    QTest::newRow("single frame, secondary target kept as stored")
        << false << M::edge << 0 << T::secondary << M::none << M::edge;
    // Pair index 3 is set on purpose here: a single frame follows the mode alone, so the index
    // must have no effect.
    QTest::newRow("single frame, mode none colours nothing")
        << false << M::none << 3 << T::both << M::none << M::none;
    // The target is primary, yet both colours are expected: a pair fills both frames whatever the
    // target says. The mode light plays no part either.
    QTest::newRow("double frame, pair 2")
        << true << M::light << 2 << T::primary << second.primaryMode << second.secondaryMode;
    QTest::newRow("double frame, pair 26")
        << true << M::none << 26 << T::primary << last.primaryMode << last.secondaryMode;
    // With a double frame, index 0 does not fall back to the mode, so vibrant is ignored and both
    // frames keep the marker.
    QTest::newRow("double frame, pair 0 is off") << true << M::vibrant << 0 << T::both << M::none << M::none;
    QTest::newRow("double frame, pair past the table")
        << true << M::vibrant << 27 << T::both << M::none << M::none;
}

void TestSmartColorsModel::extractionColoursTheFrames()
{
    QFETCH(bool, doubleBorder);
    QFETCH(SmartColorMode, mode);
    QFETCH(int, pairIndex);
    QFETCH(SmartColorTarget, target);
    QFETCH(SmartColorMode, primary);
    QFETCH(SmartColorMode, secondary);
    makeModel(target, true);
    setFrames(doubleBorder, mode, pairIndex, target);
    const ColorExtractor::Result expected = colorsOf(m_photo);
    // The spy is attached after the setup, so it counts just the publication caused by the request
    // below.
    QSignalSpy published(&m_model->smartLooks(), &SmartLooks::extractedColorsChanged);

    m_model->smartLooks().extractColorsFromPreview(m_photo);
    QVERIFY(m_model->smartLooks().extractedColors().isEmpty()); // read off the main thread
    settle();

    QCOMPARE(published.count(), 1);
    QCOMPARE(m_model->smartLooks().extractedColors(), expected.all());
    const AppSettings& s = m_model->settings();
    // For the mode none, extractedColor gives an empty optional and value_or supplies the marker,
    // so coloured and uncoloured frames share one comparison.
    QCOMPARE(s.primaryHex(), hex(extractedColor(expected, primary).value_or(untouched)));
    QCOMPARE(s.secondaryHex(), hex(extractedColor(expected, secondary).value_or(untouched)));
}

// The switch governs the colouring, not the reading: colours are still extracted, published and
// cached, while the frame keeps the marker.
void TestSmartColorsModel::featureOffPublishesWithoutColouring()
{
    makeModel(SmartColorTarget::both, false);
    setFrames(false, SmartColorMode::vibrant, 0, SmartColorTarget::both);

    m_model->smartLooks().extractColorsFromPreview(m_photo);
    settle();

    QCOMPARE(m_model->smartLooks().extractedColors(), colorsOf(m_photo).all());
    QCOMPARE(m_model->settings().primaryHex(), hex(untouched));
    // Cached all the same: asked again, the colours are there at once.
    m_model->smartLooks().extractColorsFromPreview(m_otherPhoto);
    settle();
    m_model->smartLooks().extractColorsFromPreview(m_photo);
    QCOMPARE(m_model->smartLooks().extractedColors(), colorsOf(m_photo).all());
}

void TestSmartColorsModel::secondRequestIsAnsweredFromTheCache()
{
    setFrames(false, SmartColorMode::light, 0, SmartColorTarget::primary);
    m_model->smartLooks().extractColorsFromPreview(m_photo);
    // Both reads are now in flight and may finish in either order. The later request decides what
    // is published, and the first result is still cached.
    m_model->smartLooks().extractColorsFromPreview(m_otherPhoto);
    settle();
    QCOMPARE(m_model->smartLooks().extractedColors(), colorsOf(m_otherPhoto).all());

    // No event loop turn in between: the answer must not wait for a background task.
    m_model->smartLooks().extractColorsFromPreview(m_photo);
    QCOMPARE(m_model->smartLooks().extractedColors(), colorsOf(m_photo).all());
    QCOMPARE(m_model->smartLooks().extractedResult()->light, colorsOf(m_photo).light);
    // A cached answer must colour the frame as well, not just publish the colours.
    QCOMPARE(m_model->settings().primaryHex(), hex(colorsOf(m_photo).light));
}

// A text file with a .jpg name makes the extraction fail. The same URL is then asked for again
// with a real photo behind it, so a remembered failure would leave the colours empty.
void TestSmartColorsModel::unreadablePhotoIsTriedAgain()
{
    makeModel(SmartColorTarget::both, true);
    setFrames(false, SmartColorMode::dominant, 0, SmartColorTarget::both);
    const QString path = ImageFixtures::textFileNamedJpeg(m_folder->path(), "notes.jpg");
    const QUrl url = QUrl::fromLocalFile(path);

    m_model->smartLooks().extractColorsFromPreview(url);
    settle();
    QVERIFY(m_model->smartLooks().extractedColors().isEmpty());
    QVERIFY(!m_model->smartLooks().extractedResult());
    QCOMPARE(m_model->settings().primaryHex(), hex(untouched));

    // The failure was not remembered: once the file holds a photo, its colours are read.
    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::copy(m_photo.toLocalFile(), path));
    m_model->smartLooks().extractColorsFromPreview(url);
    settle();
    QCOMPARE(m_model->smartLooks().extractedColors(), colorsOf(m_photo).all());
    QCOMPARE(m_model->settings().primaryHex(), hex(colorsOf(m_photo).dominant));
}

void TestSmartColorsModel::slowerEarlierRequestDoesNotRecolour()
{
    setFrames(false, SmartColorMode::dominant, 0, SmartColorTarget::primary);
    // This first round puts the grey image into the cache, so that the second request for it below
    // is answered at once and overtakes the photo's read.
    m_model->smartLooks().extractColorsFromPreview(m_otherPhoto);
    settle();

    // The photo's read is still on its way when the user goes on to the grey image, whose colours
    // are known: the frames must end with the grey image's colour.
    m_model->smartLooks().extractColorsFromPreview(m_photo);
    m_model->smartLooks().extractColorsFromPreview(m_otherPhoto);
    settle();
    QCOMPARE(m_model->smartLooks().extractedColors(), colorsOf(m_otherPhoto).all());
    QCOMPARE(m_model->settings().primaryHex(), hex(colorsOf(m_otherPhoto).dominant));

    // The late result was kept for later.
    m_model->smartLooks().extractColorsFromPreview(m_photo);
    QCOMPARE(m_model->smartLooks().extractedColors(), colorsOf(m_photo).all());
}

// Prewarming fills the cache silently: no signal, no current result and no colouring. The request
// at the end is checked without settle, which proves that the cache was filled.
void TestSmartColorsModel::prewarmAppliesNothing()
{
    makeModel(SmartColorTarget::both, true);
    setFrames(false, SmartColorMode::vibrant, 0, SmartColorTarget::both);
    QSignalSpy published(&m_model->smartLooks(), &SmartLooks::extractedColorsChanged);
    m_model->smartLooks().prewarmExtractedColors({m_photo, m_otherPhoto});
    settle();
    QCOMPARE(published.count(), 0);
    QVERIFY(!m_model->smartLooks().extractedResult());
    QCOMPARE(m_model->settings().primaryHex(), hex(untouched));

    m_model->smartLooks().extractColorsFromPreview(m_otherPhoto);
    QCOMPARE(m_model->smartLooks().extractedColors(), colorsOf(m_otherPhoto).all());
    QCOMPARE(m_model->settings().primaryHex(), hex(colorsOf(m_otherPhoto).vibrant));
}

// The model is destroyed while one extraction and one prewarm may still be running. Results that
// arrive afterwards have to be discarded, and a new model must start with no colours.
void TestSmartColorsModel::droppedWhenTheModelIsGone()
{
    m_model->smartLooks().extractColorsFromPreview(m_photo);
    m_model->smartLooks().prewarmExtractedColors({m_otherPhoto});
    m_model.reset();
    settle(); // must not touch the destroyed model
    m_model = std::make_unique<BorderWorkflowModel>();
    QVERIFY(m_model->smartLooks().extractedColors().isEmpty());
}

void TestSmartColorsModel::onlyExtractionSuppressesPresetTracking()
{
    setFrames(false, SmartColorMode::vibrant, 0, SmartColorTarget::primary);
    m_clock.advanceSeconds(5); // past any window the stores opened when they were made
    m_model->smartLooks().extractColorsFromPreview(m_photo);
    settle();
    const Clock::TimePoint opened = m_model->presetStore().suppressUntil();
    // The window lasts a quarter of a second from the moment the result is applied. The virtual
    // clock moves only when told to, so an exact comparison is possible.
    QCOMPARE(opened, m_clock.now() + seconds(0.25));

    // A second further on, any window opened by the calls below would end later than the first
    // one, so an unchanged end time proves that toggling and cycling open none.
    m_clock.advanceSeconds(1);
    m_model->smartLooks().toggleFarbklang();
    m_model->smartLooks().toggleFarbklang();
    m_model->smartLooks().cycleSmartColorMode();
    QCOMPARE(m_model->presetStore().suppressUntil(), opened);
}

void TestSmartColorsModel::toggle_data()
{
    QTest::addColumn<bool>("doubleBorder");
    QTest::addColumn<SmartColorMode>("mode");
    QTest::addColumn<int>("pairIndex");
    QTest::addColumn<SmartColorMode>("modeAfter");
    QTest::addColumn<int>("pairAfter");
    QTest::addColumn<SmartColorMode>("lastModeAfter");
    QTest::addColumn<int>("lastPairAfter");
    // Whether the toggle itself has to colour the frames, which is the case where it switches the
    // looks on.
    QTest::addColumn<bool>("colours");
    using M = SmartColorMode;
    // Fresh model: the remembered pair is 1 and the remembered mode dominant.
    QTest::newRow("double frame, off turns on the remembered pair")
        << true << M::none << 0 << M::none << 1 << M::dominant << 1 << true;
    // -4 is treated like 0, so the toggle switches on pair 1 and the remembered pair stays 1.
    QTest::newRow("double frame, a negative index counts as off")
        << true << M::none << -4 << M::none << 1 << M::dominant << 1 << true;
    QTest::newRow("double frame, on turns off and remembers")
        << true << M::none << 7 << M::none << 0 << M::dominant << 7 << false;
    // Toggling a single frame changes the mode only: the stored pair 5 stays in place and the
    // remembered pair stays 1.
    QTest::newRow("single frame, off turns on the remembered mode")
        << false << M::none << 5 << M::dominant << 5 << M::dominant << 1 << true;
    QTest::newRow("single frame, on turns off and remembers")
        << false << M::average << 0 << M::none << 0 << M::average << 1 << false;
}

void TestSmartColorsModel::toggle()
{
    QFETCH(bool, doubleBorder);
    QFETCH(SmartColorMode, mode);
    QFETCH(int, pairIndex);
    QFETCH(bool, colours);
    // Everything is off while the photo is read, so its colours become available without touching
    // the frames. The row's own settings follow afterwards, and any colour seen later comes from
    // the toggle.
    setFrames(false, SmartColorMode::none, 0, SmartColorTarget::primary);
    m_model->smartLooks().extractColorsFromPreview(m_photo);
    settle();
    setFrames(doubleBorder, mode, pairIndex, SmartColorTarget::primary);

    m_model->smartLooks().toggleFarbklang();
    const AppSettings& s = m_model->settings();
    QTEST(s.smartColorMode(), "modeAfter");
    QTEST(s.smartColorPairIndex(), "pairAfter");
    QTEST(m_model->smartLooks().lastActiveMode(), "lastModeAfter");
    QTEST(m_model->smartLooks().lastActivePairIndex(), "lastPairAfter");
    const ColorExtractor::Result expected = colorsOf(m_photo);
    if (!colours) {
        QCOMPARE(s.primaryHex(), hex(untouched));
        QCOMPARE(s.secondaryHex(), hex(untouched));
    } else if (doubleBorder) {
        // The QTEST above has confirmed the index. In the rows that get here it is 1, which leads
        // to the first table entry, so subtracting 1 stays within the table.
        const SmartColorPair pair = SmartColorPair::all[s.smartColorPairIndex() - 1];
        QCOMPARE(s.primaryHex(), hex(*extractedColor(expected, pair.primaryMode)));
        QCOMPARE(s.secondaryHex(), hex(*extractedColor(expected, pair.secondaryMode)));
    } else {
        QCOMPARE(s.primaryHex(), hex(*extractedColor(expected, s.smartColorMode())));
    }

    // Toggling back returns to the state before, with what was switched off remembered.
    m_model->smartLooks().toggleFarbklang();
    if (doubleBorder) {
        // Starting at 7 goes 7, 0, 7. Starting at 0 goes 0, 1, 0, and -4 also ends at 0 instead of
        // returning to its old value.
        QCOMPARE(s.smartColorPairIndex(), pairIndex > 0 ? pairIndex : 0);
        // The literal 7 matches the one double-frame row with a positive index; another such row
        // would need its own value here.
        QCOMPARE(m_model->smartLooks().lastActivePairIndex(), pairIndex > 0 ? 7 : 1);
    } else {
        QCOMPARE(s.smartColorMode(), mode == SmartColorMode::none ? SmartColorMode::none : mode);
        // From average the mode goes to none and back to average, which stays remembered. From
        // none it goes to dominant and back to none, and dominant is what was switched off.
        QCOMPARE(m_model->smartLooks().lastActiveMode(),
            mode == SmartColorMode::none ? SmartColorMode::dominant : mode);
    }
}

void TestSmartColorsModel::cycle_data()
{
    QTest::addColumn<bool>("doubleBorder");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<SmartColorMode>("mode");
    QTest::addColumn<int>("pairIndex");
    QTest::addColumn<SmartColorMode>("modeAfter");
    QTest::addColumn<int>("pairAfter");
    using M = SmartColorMode;
    // Pairs form a ring of 27 positions, 0 for off and 1 to 26 for the table, so 26 is followed by
    // 0 and 0 is preceded by 26.
    QTest::newRow("pairs, next from 26 is off") << true << true << M::none << 26 << M::none << 0;
    QTest::newRow("pairs, previous from off is 26") << true << false << M::none << 0 << M::none << 26;
    QTest::newRow("pairs, next from off is 1") << true << true << M::none << 0 << M::none << 1;
    QTest::newRow("pairs, previous from 1 is off") << true << false << M::none << 1 << M::none << 0;
    // One step on from 40 is 41, and 41 - 27 = 14.
    QTest::newRow("pairs, a stored index past the table steps back in")
        << true << true << M::none << 40 << M::none << 14;
    QTest::newRow("pairs, the mode is left alone") << true << true << M::dark << 4 << M::dark << 5;
    QTest::newRow("modes, next from intense is none") << false << true << M::intense << 0 << M::none << 0;
    QTest::newRow("modes, next from none is dominant") << false << true << M::none << 0 << M::dominant << 0;
    QTest::newRow("modes, previous from none is intense")
        << false << false << M::none << 0 << M::intense << 0;
    QTest::newRow("modes, previous from dominant is none")
        << false << false << M::dominant << 0 << M::none << 0;
    QTest::newRow("modes, the pair is left alone") << false << true << M::light << 9 << M::dark << 9;
}

void TestSmartColorsModel::cycle()
{
    QFETCH(bool, doubleBorder);
    QFETCH(bool, forward);
    QFETCH(SmartColorMode, mode);
    QFETCH(int, pairIndex);
    QFETCH(SmartColorMode, modeAfter);
    QFETCH(int, pairAfter);
    makeModel(SmartColorTarget::both, true);
    // As in toggle, the colours are fetched with everything off, so the frames still show the
    // marker when the cycling starts.
    setFrames(false, SmartColorMode::none, 0, SmartColorTarget::both);
    m_model->smartLooks().extractColorsFromPreview(m_photo);
    settle();
    setFrames(doubleBorder, mode, pairIndex, SmartColorTarget::both);

    forward ? m_model->smartLooks().cycleSmartColorMode() : m_model->smartLooks().cycleSmartColorModePrev();
    const AppSettings& s = m_model->settings();
    QCOMPARE(s.smartColorMode(), modeAfter);
    QCOMPARE(s.smartColorPairIndex(), pairAfter);
    // Unlike toggling, cycling leaves the remembered mode and pair alone, even when it steps to
    // off or onto a new pair. Both keep the values of a fresh model.
    QCOMPARE(m_model->smartLooks().lastActiveMode(), SmartColorMode::dominant);
    QCOMPARE(m_model->smartLooks().lastActivePairIndex(), 1);

    const ColorExtractor::Result expected = colorsOf(m_photo);
    QColor primary = untouched;
    QColor secondary = untouched;
    if (doubleBorder) {
        // Index 0 gives no pair, so the step from 26 or 1 to off expects the marker in both
        // frames: switching off does not recolour.
        if (const std::optional<SmartColorPair> pair = SmartColorPair::atIndex(pairAfter)) {
            primary = *extractedColor(expected, pair->primaryMode);
            secondary = *extractedColor(expected, pair->secondaryMode);
        }
    } else if (modeAfter != SmartColorMode::none) {
        // The target is both, so a single mode fills both colours.
        primary = secondary = *extractedColor(expected, modeAfter);
    }
    QCOMPARE(s.primaryHex(), hex(primary));
    QCOMPARE(s.secondaryHex(), hex(secondary));
}

QTEST_MAIN(TestSmartColorsModel)
#include "TestSmartColorsModel.moc"
