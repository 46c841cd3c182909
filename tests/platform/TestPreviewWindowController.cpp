/*
 * Drives the process-wide preview controller through shows, closes and key presses, and reads the
 * effect on its panel and on the names posted to the hub. init() saves a real picture, hides what
 * the previous case left and only then starts the spy, so a case begins with an empty list of
 * posts. Posts come some time after the call that causes them, so the cases advance m_clock by
 * hand and compare posted() at chosen moments.
 */
#include "NotificationHub.h"
#include "NotificationNames.h"
#include "PreviewWindowController.h"
#include "VirtualClock.h"

#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestPreviewWindowController : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void fittedWindowSize_data();
    void fittedWindowSize();
    void eachShowMakesThePanelStepAsideAndOneCloseBringsItBack();
    void closingKeys_data();
    void closingKeys();
    void hideWithoutShowPostsNothing();
    void toggleWhileVisibleOnlyHides();
    void dataSourceFollowsTheItem();

private:
    QStringList posted() const;
    QUrl m_picture;
    // Owns the folder the picture is in; dropping it deletes both.
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<QSignalSpy> m_posts;
    VirtualClock m_clock;
};

void TestPreviewWindowController::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString path = m_folder->filePath(QStringLiteral("Tessaline-QuickLook-A.jpg"));
    QVERIFY(image.save(path));
    m_picture = QUrl::fromLocalFile(path);
    // Leftovers of the previous case: the controller lives for the whole process.
    PreviewWindowController::shared().hide();
    // Lets a post delayed by the hide go out before the spy exists, so it is not counted in the
    // new case.
    m_clock.advanceSeconds(1);
    m_posts = std::make_unique<QSignalSpy>(&NotificationHub::shared(), &NotificationHub::posted);
}

void TestPreviewWindowController::cleanup()
{
    // The spy goes first, so the posts of this hide are not recorded. The folder goes last, once
    // the panel is hidden and the clock has run.
    m_posts.reset();
    PreviewWindowController::shared().hide();
    m_clock.advanceSeconds(1);
    m_folder.reset();
}

// The name is the first argument of the posted signal, so this gives the names in order of
// posting, repeats included.
QStringList TestPreviewWindowController::posted() const
{
    QStringList names;
    for (const QList<QVariant>& call : *m_posts)
        names.append(call.first().toString());
    return names;
}

// The rows expect the image size divided by ratio, then shrunk to fit available with its
// proportions kept, and never enlarged. For 4000 x 2000 in 1000 x 800 the factors are 0.25 and
// 0.4; the smaller one wins and gives 1000 x 500.
void TestPreviewWindowController::fittedWindowSize_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QSize>("available");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("small picture at its own size")
        << QSize(300, 200) << 1.0 << QSize(1000, 800) << QSize(300, 200);
    QTest::newRow("wide picture fits the width")
        << QSize(4000, 2000) << 1.0 << QSize(1000, 800) << QSize(1000, 500);
    QTest::newRow("tall picture fits the height")
        << QSize(2000, 4000) << 1.0 << QSize(1000, 800) << QSize(400, 800);
    QTest::newRow("scale 2 halves the window")
        << QSize(1200, 800) << 2.0 << QSize(1000, 800) << QSize(600, 400);
    // A default QSize is invalid, -1 by -1, so it cannot be used as a window size as it is.
    QTest::newRow("no picture is still a window") << QSize() << 1.0 << QSize(1000, 800) << QSize(1, 1);
}

void TestPreviewWindowController::fittedWindowSize()
{
    QFETCH(QSize, image);
    QFETCH(double, ratio);
    QFETCH(QSize, available);
    QTEST(PreviewWindowController::fittedWindowSize(image, ratio, available), "expected");
}

// The close name is posted after show() has returned, at most 11 ms later. The open name follows
// the closing of the panel by more than 30 ms and at most 50 ms.
void TestPreviewWindowController::eachShowMakesThePanelStepAsideAndOneCloseBringsItBack()
{
    auto& controller = PreviewWindowController::shared();
    const QString close = QLatin1String(Notifications::requestClosePopover);
    const QString open = QLatin1String(Notifications::requestOpenPopover);
    controller.show(m_picture, QStringLiteral("photo.jpg"), false);
    QVERIFY(controller.isPanelVisible());
    QVERIFY(posted().isEmpty());
    m_clock.advanceSeconds(0.011);
    QCOMPARE(posted(), QStringList {close});
    // The panel is up already. With false as the last argument a second show keeps it up and posts
    // the close name again, yet the one close below brings a single open.
    controller.show(m_picture, QStringLiteral("photo.jpg"), false);
    m_clock.advanceSeconds(0.011);
    QCOMPARE(posted(), (QStringList {close, close}));
    QCOMPARE(controller.panel()->windowTitle(), QStringLiteral("photo.jpg"));

    controller.panel()->close();
    m_clock.advanceSeconds(0.03);
    QCOMPARE(posted().size(), 2);
    m_clock.advanceSeconds(0.02);
    QCOMPARE(posted(), (QStringList {close, close, open}));
    controller.hide(); // already closed: nothing more
    m_clock.advanceSeconds(1);
    QCOMPARE(posted().size(), 3);
}

void TestPreviewWindowController::closingKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");
    QTest::newRow("space") << int(Qt::Key_Space) << true;
    QTest::newRow("escape") << int(Qt::Key_Escape) << true;
    QTest::newRow("a letter") << int(Qt::Key_A) << false;
}

void TestPreviewWindowController::closingKeys()
{
    QFETCH(int, key);
    QFETCH(bool, closes);
    auto& controller = PreviewWindowController::shared();
    controller.show(m_picture, {}, false);
    m_clock.advanceSeconds(0.1);
    QTest::keyClick(controller.panel(), Qt::Key(key));
    QCOMPARE(controller.isPanelVisible(), !closes);
    m_clock.advanceSeconds(0.1);
    // The spy also holds the close post of show(), so only the open name is counted.
    QCOMPARE(posted().count(QLatin1String(Notifications::requestOpenPopover)), closes ? 1 : 0);
}

void TestPreviewWindowController::hideWithoutShowPostsNothing()
{
    // init() has hidden the panel already, so there is no closing here that could bring the open
    // name.
    PreviewWindowController::shared().hide();
    m_clock.advanceSeconds(1);
    QVERIFY(posted().isEmpty());
}

void TestPreviewWindowController::toggleWhileVisibleOnlyHides()
{
    auto& controller = PreviewWindowController::shared();
    controller.show(m_picture, {}, false);
    m_clock.advanceSeconds(0.1);
    // Drops the close post of the first show, so the empty list at the end speaks for the toggle
    // alone.
    m_posts->clear();
    // With true as the last argument, show() on a visible panel hides it. Unlike a close by key or
    // by the window, this must not post the open name.
    controller.show(m_picture, {}, true);
    QVERIFY(!controller.isPanelVisible());
    m_clock.advanceSeconds(1);
    QVERIFY(posted().isEmpty());
}

void TestPreviewWindowController::dataSourceFollowsTheItem()
{
    auto& controller = PreviewWindowController::shared();
    controller.show(m_picture, {}, false);
    QCOMPARE(controller.numberOfPreviewItems(), 1);
    std::optional<QuickLookItem> item = controller.previewItem(0);
    QVERIFY(item);
    QCOMPARE(item->previewItemURL, m_picture);
    QVERIFY(!item->previewItemTitle); // an empty title leaves the window its file name
    QCOMPARE(controller.panel()->windowTitle(), QStringLiteral("Tessaline-QuickLook-A.jpg"));
    controller.show(m_picture, QStringLiteral("beach.jpg"), false);
    // Index 3 is past the one item there is, yet the current item is expected back.
    QCOMPARE(controller.previewItem(3)->previewItemTitle, QStringLiteral("beach.jpg"));
}

QTEST_MAIN(TestPreviewWindowController)
#include "TestPreviewWindowController.moc"
