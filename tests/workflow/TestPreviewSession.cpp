/*
 * Exercises the path from choosing photos to seeing a picture: the preview session fills the item
 * store, applies the selected item to settings and live preview, and renders neighbours ahead of
 * time. The tests run against one model from the fixture, rebuilt around each test, with time
 * taken from a virtual clock. Checks made straight after a call show the immediate effect, and
 * those after settle() show the state once renders have landed. Tests with a _data partner run
 * once for each row of its table.
 */
#include "AppSettings.h"
#include "BorderWorkflowModel.h"
#include "FakeSystemAppearance.h"
#include "ImageFixtures.h"
#include "L10n.h"
#include "LivePreview.h"
#include "ModelTestFixture.h"
#include "PresetStore.h"
#include "PreviewSession.h"
#include "PreviewSessionStore.h"
#include "TestDefaults.h"
#include "VirtualClock.h"

#include <QMetaProperty>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using Quality = LivePreview::PreviewRenderQuality;

namespace {

// Data tables hold plain ints, so a negative number stands for "no slot": -1 becomes nullopt,
// while 0 stays a real index. There is no upper check, so 9 passes through as 9, which the
// out-of-range row of baseSelection depends on.
std::optional<int> slot(int value)
{
    return value < 0 ? std::nullopt : std::optional<int>(value);
}

} // namespace

// QObject has to stay the first base, as moc requires. Qt Test finds the private slots by itself,
// runs init() and cleanup() around each of them and each data row, and pairs a test with its table
// through the _data suffix.
class TestPreviewSession : public QObject, public ModelTestFixture
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void presentationFlagsPublishChanges_data();
    void presentationFlagsPublishChanges();
    void freshModelHasNoPreviewSource();
    void sourcesLoadOnlyTheFirstSupportedFile();
    void unsupportedSourcesKeepThePreview();
    void baseSelection_data();
    void baseSelection();
    void restoreWritesTheItemsLookWithoutEchoes();
    void restoreShowsAKeptRenderAtOnce_data();
    void restoreShowsAKeptRenderAtOnce();
    void restoreWithoutSelectionDoesNothing();
    void neighboursArePrewarmed_data();
    void neighboursArePrewarmed();
    void prewarmStartsEachNeighbourOnce();
    void prewarmResultOfARemovedImageIsDropped();
    void failedPrewarmLeavesTheCacheAlone();

private:
    // Builds an item directly, without going through setPreviewSources(), so that a test can put
    // several items or a missing file into the store.
    PreviewSessionItem itemFor(const QUrl& url) const;
    // Filled anew by init() with three photos; tests refer to them by index 0 to 2, in the order
    // a, b, c.
    QList<QUrl> m_photos;
};

void TestPreviewSession::init()
{
    setUpModelTest();
    // One test object serves the whole run, so entries of the previous test would otherwise pile
    // up and move the indices.
    m_photos.clear();
    // The first name has two dots on purpose: it tells a display name cut at the last dot
    // ("a.final") from one cut at the first ("a").
    for (const char* name : {"a.final.jpg", "b.jpg", "c.jpg"})
        m_photos.append(photoFixture(name, 90, 60));
    makePixelModel();
}

void TestPreviewSession::cleanup()
{
    // Waits for renders still under way before the fixture is taken down, so none outlives its
    // test. The check covers a test that ends without a model.
    if (m_model)
        m_model->livePreview().waitForPreviewRenders();
    tearDownModelTest();
}

PreviewSessionItem TestPreviewSession::itemFor(const QUrl& url) const
{
    PreviewSessionItem item;
    item.sourceURL = url;
    // Removes just the last suffix, so "a.final.jpg" gives "a.final", the same form the session is
    // expected to produce when it loads a file.
    item.displayName = QFileInfo(url.toLocalFile()).completeBaseName();
    // The look is the one the settings have at this moment. A test that wants another look for the
    // item edits framePreset afterwards.
    item.framePreset = m_model->settings().currentPresetSnapshot();
    return item;
}

void TestPreviewSession::presentationFlagsPublishChanges_data()
{
    // The flag is named by its property and reached through the meta-object, so another flag of
    // the live preview needs no more than another row here.
    QTest::addColumn<QByteArray>("property");
    QTest::newRow("editor comparison") << QByteArray("previewImageEditComparePresented");
}

void TestPreviewSession::presentationFlagsPublishChanges()
{
    QFETCH(QByteArray, property);
    QObject* owner = &m_model->livePreview();
    const QMetaObject* meta = owner->metaObject();
    // An unknown name gives index -1 and from that an invalid property, which the next check
    // reports instead of the test passing without having looked at anything.
    const QMetaProperty flag = meta->property(meta->indexOfProperty(property.constData()));
    QVERIFY(flag.isValid() && flag.isWritable() && flag.hasNotifySignal());
    QCOMPARE(flag.read(owner).toBool(), false);
    // The spy listens to whichever signal the property declares as its notifier, so the
    // declaration is tested together with the setter.
    QSignalSpy changes(owner, flag.notifySignal());
    flag.write(owner, true);
    flag.write(owner, true); // unchanged: no second announcement
    QCOMPARE(flag.read(owner).toBool(), true);
    QCOMPARE(changes.count(), 1);
    // The signal carries the new value as its first argument; listeners need not read the property
    // back.
    QCOMPARE(changes.first().first().toBool(), true);
    flag.write(owner, false);
    QCOMPARE(changes.count(), 2);
}

void TestPreviewSession::freshModelHasNoPreviewSource()
{
    QVERIFY(!m_model->previewSession().hasPreviewSourceLoaded());
    QCOMPARE(m_model->previewSession().previewSourceName(), QString());
    QCOMPARE(m_model->statusText(), L10n::t(L10nKey::statusReady));
}

void TestPreviewSession::sourcesLoadOnlyTheFirstSupportedFile()
{
    // The text file goes first in the list, so loading has to step over it instead of simply
    // taking the first entry.
    const QUrl text = QUrl::fromLocalFile(m_folder->filePath("notes.txt"));
    QFile file(text.toLocalFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a photo");
    file.close();
    QSignalSpy names(&m_model->previewSession(), &PreviewSession::previewSourceNameChanged);

    // Counted in this list, index 2 would be m_photos[1]. The checks below expect m_photos[0] as
    // the sole item, selected at 0.
    m_model->previewSession().setPreviewSources({text, m_photos[0], m_photos[1], m_photos[2]}, 2);

    const QList<PreviewSessionItem>& items = m_model->previewSessionStore().items();
    QCOMPARE(items.size(), 1);
    QCOMPARE(m_model->previewSessionStore().selectedIndex(), 0); // the index argument has no effect
    QCOMPARE(items.first().sourceURL, m_photos[0]);
    QCOMPARE(items.first().displayName, QStringLiteral("a.final"));
    QVERIFY(items.first().imageEditSettings == ImageEditSettings::neutral());
    QCOMPARE(items.first().contentTransform, ImageContentTransform {});
    QCOMPARE(m_model->livePreview().previewSourceURL(), m_photos[0]);
    // The source name keeps the suffix, "a.final.jpg", whereas the item's display name above is
    // "a.final".
    QCOMPARE(m_model->previewSession().previewSourceName(), QStringLiteral("a.final.jpg"));
    // One load means one announcement, although four files were offered.
    QCOMPARE(names.count(), 1);
    QVERIFY(m_model->previewSession().hasPreviewSourceLoaded());
    // The skipped text file must not raise the "no supported images" message, which is meant for a
    // list without any usable file.
    QVERIFY(m_model->statusText() != L10n::t(L10nKey::statusNoSupportedImages));
}

void TestPreviewSession::unsupportedSourcesKeepThePreview()
{
    m_model->previewSession().setPreviewSources({m_photos[1]});
    // Kept as a copy, not a reference into the store, so that the comparison below is against the
    // item as it was before the rejected load.
    const PreviewSessionItem before = m_model->previewSessionStore().items().first();
    // Carries a .jpg name but holds text, so a check of the suffix alone would accept it. The
    // second file below fails in another way: it does not exist.
    const QUrl fake = QUrl::fromLocalFile(ImageFixtures::textFileNamedJpeg(m_folder->path(), "fake.jpg"));

    m_model->previewSession().setPreviewSources(
        {fake, QUrl::fromLocalFile(m_folder->filePath("missing.png"))});

    QCOMPARE(m_model->statusText(), L10n::t(L10nKey::statusNoSupportedImages));
    // Compares the whole item, so its look and edits have to survive the rejected load too, not
    // just its address.
    QCOMPARE(m_model->previewSessionStore().items(), QList<PreviewSessionItem> {before});
    QCOMPARE(m_model->livePreview().previewSourceURL(), m_photos[1]);
}

// The stored look is expected when an existing slot is active and unmodified. In the other rows
// the base is the live look, because the settings no longer match a slot or never came from one.
void TestPreviewSession::baseSelection_data()
{
    QTest::addColumn<int>("active"); // -1: none
    QTest::addColumn<int>("modified");
    QTest::addColumn<bool>("storedLook");
    QTest::newRow("slot 3 active, unmodified: its stored look") << 3 << -1 << true;
    QTest::newRow("first slot active, unmodified: its stored look") << 0 << -1 << true;
    QTest::newRow("slot 3 active and modified: the live look") << 3 << 3 << false;
    QTest::newRow("no active slot: the live look") << -1 << -1 << false;
    QTest::newRow("only a modified slot: the live look") << -1 << 2 << false;
    QTest::newRow("active 9 of eight slots: the live look") << 9 << -1 << false;
}

void TestPreviewSession::baseSelection()
{
    QFETCH(int, active);
    QFETCH(int, modified);
    QFETCH(bool, storedLook);
    PresetStore& store = m_model->presetStore();
    // Each slot gets its own width, 10 + index, so the width alone tells which slot a returned
    // preset came from: slot 3 holds 13.
    for (int index = 0; index < PresetStore::slotCount; ++index) {
        PresetData stored = m_model->settings().currentPresetSnapshot();
        stored.primaryWidthPixel = 10 + index;
        store.save(stored, index);
    }
    // Set after the slots are saved, so 77 marks the live look and matches none of them.
    m_model->settings().setPrimaryWidthPixel(77);
    store.reflectLoadedState(slot(active), slot(modified), m_model->settings().currentPresetSnapshot());

    const auto [preset, activeIndex, modifiedIndex]
        = m_model->previewSession().previewSessionBasePresetSelection();

    QCOMPARE(preset.primaryWidthPixel, storedLook ? 10 + active : 77);
    // The active index comes back as it was set, even where the live look was chosen: the row with
    // slot 9 expects 77 as the width and still 9 as the index.
    QCOMPARE(activeIndex, slot(active));
    QCOMPARE(modifiedIndex, storedLook ? std::nullopt : slot(modified));
}

void TestPreviewSession::restoreWritesTheItemsLookWithoutEchoes()
{
    // The shell hands every settings change to the model; a restore must not feed itself.
    AppSettings& settings = m_model->settings();
    connect(&settings, &AppSettings::primaryWidthPixelChanged, m_model.get(),
        [this] { m_model->notifySettingsChanged(); });
    connect(&settings, &AppSettings::primaryRedChanged, m_model.get(),
        [this] { m_model->notifySettingsChanged(); });
    // Starts with slot 2 active, so that finding 5 afterwards shows the index came from the
    // restored item.
    m_model->presetStore().reflectLoadedState(2, std::nullopt, settings.currentPresetSnapshot());

    PreviewSessionItem first = itemFor(m_photos[0]);
    PreviewSessionItem second = itemFor(m_photos[1]);
    second.framePreset.primaryWidthPixel = 99999; // the settings clamp it: an echo would change the item
    second.framePreset.primaryRed = 10;
    second.activePresetSlotIndex = 5;
    m_model->previewSessionStore().setItems({first, second});
    m_model->previewSessionStore().setSelectedIndex(1);
    // These three calls leave the preview with edits, a crop and a render override that the
    // restore has to clear. The override holds neutral values yet is set, so the check for nullopt
    // below tells "removed" from "merely neutral".
    m_model->livePreview().setPreviewImageEditSettings(ImageEditSettings {.exposure = 0.5}, false);
    m_model->livePreview().setPreviewImageContentTransform(ImageContentTransform {2.0, 0.1, 0.1});
    m_model->livePreview().setPreviewImageEditRenderOverride(ImageEditSettings::neutral());
    m_model->previewSessionStore().setItems({first, second}); // the edits above reached the item

    m_model->previewSession().applySelectedPreviewSessionItem();

    // The 99999 of the item arrives as 1500 in the settings, while the item in the store has to
    // keep its 99999. Writing the settings back into the item would lose the original value.
    QCOMPARE(settings.primaryWidthPixel(), 1500);
    QCOMPARE(settings.primaryRed(), 10);
    QCOMPARE(m_model->previewSessionStore().items().at(1), second);
    QCOMPARE(m_model->presetStore().activeIndex(), 5);
    // Width and red both changed during the restore and reached notifySettingsChanged() through
    // the connections above, yet slot 5 must not count as modified.
    QCOMPARE(m_model->presetStore().modifiedIndex(), std::nullopt);
    QVERIFY(!m_model->previewSession().isRestoringPreviewSessionItem());
    QCOMPARE(m_model->livePreview().previewSourceURL(), m_photos[1]);
    QCOMPARE(m_model->previewSession().previewSourceName(), QStringLiteral("b.jpg"));
    QVERIFY(m_model->livePreview().previewImageEditSettings() == ImageEditSettings::neutral());
    QCOMPARE(m_model->livePreview().previewImageContentTransform(), std::nullopt);
    QCOMPARE(m_model->livePreview().previewImageEditRenderOverride(), std::nullopt);
    // A settings change right after the restore is still the restore's own echo.
    settings.setPrimaryWidthPixel(30);
    // The virtual clock has not moved since the restore, so this change falls within the window in
    // which changes are not put down to the user.
    QCOMPARE(m_model->presetStore().modifiedIndex(), std::nullopt);
    // Past the window the user's change marks the slot modified again.
    m_clock.advanceSeconds(0.3);
    settings.setPrimaryWidthPixel(31);
    QCOMPARE(m_model->presetStore().modifiedIndex(), 5);
}

void TestPreviewSession::restoreShowsAKeptRenderAtOnce_data()
{
    // "cached" decides whether the last load goes back to the first photo, which has been
    // rendered, or on to the third, which has not. "pictureShown" is the expectation straight
    // after that load, before any new render has finished.
    QTest::addColumn<bool>("cached");
    QTest::addColumn<bool>("workspace");
    QTest::addColumn<bool>("compare");
    QTest::addColumn<bool>("pictureShown");
    QTest::newRow("kept render shown at once") << true << false << false << true;
    QTest::newRow("not kept, editor closed: empty until rendered") << false << false << false << false;
    QTest::newRow("not kept, editor open: the old picture stays") << false << true << false << true;
    QTest::newRow("not kept, editor comparing: empty") << false << true << true << false;
}

// Renders photos 0 and 1 in turn, then loads a third time and looks twice: at once, for what is
// shown in the meantime, and after settle(), when each row has to end with the signature of the
// photo now selected.
void TestPreviewSession::restoreShowsAKeptRenderAtOnce()
{
    QFETCH(bool, cached);
    QFETCH(bool, workspace);
    QFETCH(bool, compare);
    QFETCH(bool, pictureShown);
    m_model->previewSession().setPreviewSources({m_photos[0]});
    settle();
    QVERIFY(!m_model->livePreview().previewBorderedImage().isNull());
    const QImage first = m_model->livePreview().previewBorderedImage();
    const PreviewSignature firstSignature
        = m_model->livePreview().previewSignature(m_photos[0], std::nullopt);
    m_model->previewSession().setPreviewSources({m_photos[1]});
    settle();
    const QImage second = m_model->livePreview().previewBorderedImage();
    // Both flags are set after the second render and before the last load, so they influence that
    // load alone.
    m_model->livePreview().setPreviewImageEditWorkspacePresented(workspace);
    m_model->livePreview().setPreviewImageEditComparePresented(compare);

    // No settle() follows before the checks, so a picture of photo 0 seen there can come only from
    // the kept render.
    m_model->previewSession().setPreviewSources({cached ? m_photos[0] : m_photos[2]});

    QCOMPARE(!m_model->livePreview().previewBorderedImage().isNull(), pictureShown);
    if (cached) {
        QCOMPARE(m_model->livePreview().previewBorderedImage(), first);
        QCOMPARE(m_model->livePreview().lastRenderedPreviewSignature(), firstSignature);
        QCOMPARE(m_model->livePreview().lastRenderedPreviewQuality(), Quality::full);
        QCOMPARE(m_model->livePreview().lastRenderedPreviewMaxEdge(), 1000);
    } else {
        // With the editor open the picture left standing is that of photo 1, not one of the newly
        // selected photo.
        if (pictureShown)
            QCOMPARE(m_model->livePreview().previewBorderedImage(), second);
        // Signature and edge are empty even while the old picture stays on screen. Otherwise the
        // old picture would pass for a finished render of the new photo.
        QCOMPARE(m_model->livePreview().lastRenderedPreviewSignature(), std::nullopt);
        QCOMPARE(m_model->livePreview().lastRenderedPreviewMaxEdge(), std::nullopt);
    }
    settle();
    QCOMPARE(m_model->livePreview().lastRenderedPreviewSignature(),
        m_model->livePreview().previewSignature(cached ? m_photos[0] : m_photos[2], std::nullopt));
}

void TestPreviewSession::restoreWithoutSelectionDoesNothing()
{
    m_model->previewSessionStore().setItems({itemFor(m_photos[0])});
    // With one item in the store, index 4 points past the end, which has to count as no selection.
    m_model->previewSessionStore().setSelectedIndex(4);
    // Compared as before and after, not with zero, so tasks that were already waiting do not
    // disturb the check.
    const int pending = m_clock.pendingTaskCount();
    m_model->previewSession().applySelectedPreviewSessionItem();
    QVERIFY(m_model->livePreview().previewSourceURL().isEmpty());
    QCOMPARE(m_clock.pendingTaskCount(), pending); // no refresh asked for
}

void TestPreviewSession::neighboursArePrewarmed_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("selected");
    // Indices of the neighbours expected to be rendered. The list does not wrap round: from the
    // first of three, the last is not a neighbour.
    QTest::addColumn<QList<int>>("rendered");
    QTest::newRow("middle of three: both outer") << 3 << 1 << QList<int> {0, 2};
    QTest::newRow("first of three: the second") << 3 << 0 << QList<int> {1};
    QTest::newRow("last of three: the second") << 3 << 2 << QList<int> {1};
    QTest::newRow("a single item: nothing") << 1 << 0 << QList<int> {};
}

void TestPreviewSession::neighboursArePrewarmed()
{
    QFETCH(int, count);
    QFETCH(int, selected);
    QFETCH(QList<int>, rendered);
    QList<PreviewSessionItem> items;
    for (int index = 0; index < count; ++index)
        items.append(itemFor(m_photos[index]));
    m_model->previewSessionStore().setItems(items);
    m_model->previewSessionStore().setSelectedIndex(selected);

    m_model->previewSession().prewarmAdjacentPreviewItems();

    // A set, because the order in which the neighbours start does not matter. Each signature
    // includes the edits of its own item, as the prewarm has to use those and not the edits of the
    // selected photo.
    QSet<PreviewSignature> expected;
    for (int index : rendered)
        expected.insert(
            m_model->livePreview().previewSignature(m_photos[index], items[index].imageEditSettings));
    // Taken before settle(), while the renders still count as running; afterwards the same set has
    // to be empty and the cache has to hold one entry for each.
    QCOMPARE(m_model->livePreview().previewSnapshotPrewarmTasks(), expected);
    settle(0);
    QVERIFY(m_model->livePreview().previewSnapshotPrewarmTasks().isEmpty());
    QCOMPARE(m_model->livePreview().previewCacheEntryCount(), int(rendered.size()));
    // Kept at the full preview edge: showing the neighbour needs no new render.
    for (int index : rendered) {
        // Selecting and applying without settle() in between means the picture must already be
        // there, at full quality.
        m_model->previewSessionStore().setSelectedIndex(index);
        m_model->previewSession().applySelectedPreviewSessionItem();
        QVERIFY(!m_model->livePreview().previewBorderedImage().isNull());
        QCOMPARE(m_model->livePreview().lastRenderedPreviewMaxEdge(), 1000);
        QCOMPARE(m_model->livePreview().lastRenderedPreviewQuality(), Quality::full);
    }
}

void TestPreviewSession::prewarmStartsEachNeighbourOnce()
{
    m_model->previewSessionStore().setItems({itemFor(m_photos[0]), itemFor(m_photos[1])});
    m_model->previewSessionStore().setSelectedIndex(0);
    m_model->previewSession().prewarmAdjacentPreviewItems();
    // Repeated while the first render is still listed as running; a single task and later a single
    // cache entry are expected.
    m_model->previewSession().prewarmAdjacentPreviewItems();
    QCOMPARE(m_model->livePreview().previewSnapshotPrewarmTasks().size(), 1);
    settle(0);
    QCOMPARE(m_model->livePreview().previewCacheEntryCount(), 1);
    // Kept now: nothing is started again.
    m_model->previewSession().prewarmAdjacentPreviewItems();
    QVERIFY(m_model->livePreview().previewSnapshotPrewarmTasks().isEmpty());
}

void TestPreviewSession::prewarmResultOfARemovedImageIsDropped()
{
    m_model->previewSessionStore().setItems({itemFor(m_photos[0]), itemFor(m_photos[1])});
    m_model->previewSessionStore().setSelectedIndex(0);
    m_model->previewSession().prewarmAdjacentPreviewItems();
    // Neighbour 1 leaves the store between the start of its render and its result. The late result
    // must then neither stay listed as a task nor take up a place in the cache.
    m_model->previewSessionStore().setItems({itemFor(m_photos[0])});
    settle(0);
    QVERIFY(m_model->livePreview().previewSnapshotPrewarmTasks().isEmpty());
    QCOMPARE(m_model->livePreview().previewCacheEntryCount(), 0);
}

void TestPreviewSession::failedPrewarmLeavesTheCacheAlone()
{
    // This file is never created. The prewarm still starts a task for it, so the failure shows up
    // during the work, and it has to clear the task without leaving an empty entry behind.
    const QUrl broken = QUrl::fromLocalFile(m_folder->filePath(QStringLiteral("gone.jpg")));
    m_model->previewSessionStore().setItems({itemFor(m_photos[0]), itemFor(broken)});
    m_model->previewSessionStore().setSelectedIndex(0);
    m_model->previewSession().prewarmAdjacentPreviewItems();
    QCOMPARE(m_model->livePreview().previewSnapshotPrewarmTasks().size(), 1);
    settle(0);
    QVERIFY(m_model->livePreview().previewSnapshotPrewarmTasks().isEmpty());
    QCOMPARE(m_model->livePreview().previewCacheEntryCount(), 0);
}

// The class with Q_OBJECT lives in this source file, so the generated moc code has to be included
// at the end, after the class is known.
QTEST_MAIN(TestPreviewSession)
#include "TestPreviewSession.moc"
