#include "L10n.h"
#include "ReviewPromptOverlayView.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The review card: its texts, the pages its buttons open, the two answers it reports, its size.
class TestReviewPromptOverlayView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { L10n::setManualLanguageCode(QStringLiteral("en")); }
    void cleanup()
    {
        L10n::setManualLanguageCode(std::nullopt);
        L10n::setTableFolder(QStringLiteral(":/l10n"));
    }
    void theShopButtonFollowsTheGermanFlag_data();
    void theShopButtonFollowsTheGermanFlag();
    void showsTheThresholdInTheBody();
    void buttonsOpenTheirPagesOrReportTheAnswer();
    void aButtonWithoutAnAddressIsDisabled();
    void longTextsWrapAndTheCardKeepsItsWidth();

private:
    static ReviewPromptOverlayView::Links links()
    {
        return {QUrl("https://shop.example/de/tessaline"), QUrl("https://shop.example/en/tessaline"),
            QUrl("https://maps.example/tessaline/review")};
    }
};

void TestReviewPromptOverlayView::theShopButtonFollowsTheGermanFlag_data()
{
    QTest::addColumn<bool>("isGerman");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("page");
    QTest::newRow("German") << true << "Shop DE"
                            << "https://shop.example/de/tessaline";
    QTest::newRow("any other language") << false << "Shop EN"
                                        << "https://shop.example/en/tessaline";
}

void TestReviewPromptOverlayView::theShopButtonFollowsTheGermanFlag()
{
    QFETCH(bool, isGerman);
    QFETCH(QString, title);
    QFETCH(QString, page);
    // Tables whose two shop texts differ, so the test sees which key was taken.
    QTemporaryDir folder;
    QFile table(folder.filePath("en.json"));
    QVERIFY(table.open(QIODevice::WriteOnly));
    table.write(R"({"reviewPromptShopButtonDE": "Shop DE", "reviewPromptShopButtonEN": "Shop EN"})");
    table.close();
    L10n::setTableFolder(folder.path());
    L10n::setManualLanguageCode(QStringLiteral("en"));

    ReviewPromptOverlayView view(100, isGerman, ColorScheme::light, links());
    QList<QUrl> opened;
    view.setUrlOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    QCOMPARE(view.shopButton()->text(), title);
    QCOMPARE(view.shopButton()->accessibleName(), title);
    view.show();
    QTest::mouseClick(view.shopButton(), Qt::LeftButton);
    QCOMPARE(opened, QList<QUrl> {QUrl(page)});
}

void TestReviewPromptOverlayView::showsTheThresholdInTheBody()
{
    ReviewPromptOverlayView view(350, false, ColorScheme::dark, links());
    QVERIFY(view.bodyLabel()->text().contains(QStringLiteral("350")));
    QCOMPARE(view.bodyLabel()->text(), L10n::tf(L10nKey::reviewPromptBodyFmt, 350));
    L10n::setManualLanguageCode(QStringLiteral("de"));
    QCOMPARE(view.bodyLabel()->text(), L10n::tf(L10nKey::reviewPromptBodyFmt, 350));
    QCOMPARE(view.laterButton()->text(), L10n::t(L10nKey::reviewPromptLater));
}

void TestReviewPromptOverlayView::buttonsOpenTheirPagesOrReportTheAnswer()
{
    ReviewPromptOverlayView view(200, false, ColorScheme::light, links());
    QList<QUrl> opened;
    view.setUrlOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    QSignalSpy later(&view, &ReviewPromptOverlayView::laterRequested);
    QSignalSpy never(&view, &ReviewPromptOverlayView::neverRequested);
    view.resize(600, 500);
    view.show();
    QTest::mouseClick(view.mapButton(), Qt::LeftButton);
    QCOMPARE(opened, QList<QUrl> {links().mapReview});
    QTest::mouseClick(view.laterButton(), Qt::LeftButton);
    QCOMPARE(later.size(), 1);
    QCOMPARE(never.size(), 0);
    QTest::mouseClick(view.neverButton(), Qt::LeftButton);
    QCOMPARE(never.size(), 1);
    QCOMPARE(later.size(), 1);
    QCOMPARE(opened.size(), 1);
}

void TestReviewPromptOverlayView::aButtonWithoutAnAddressIsDisabled()
{
    ReviewPromptOverlayView::Links partial = links();
    partial.shopEnglish = QUrl();
    partial.mapReview = QUrl();
    ReviewPromptOverlayView view(100, true, ColorScheme::light, partial);
    int opened = 0;
    view.setUrlOpener([&opened](const QUrl&) { return ++opened > 0; });
    QVERIFY(view.shopButton()->isEnabled());
    QVERIFY(!view.mapButton()->isEnabled());
    view.setIsGerman(false);
    QVERIFY(!view.shopButton()->isEnabled());
    view.show();
    QTest::mouseClick(view.shopButton(), Qt::LeftButton);
    QTest::mouseClick(view.mapButton(), Qt::LeftButton);
    QCOMPARE(opened, 0);
    QVERIFY(view.laterButton()->isEnabled());
}

void TestReviewPromptOverlayView::longTextsWrapAndTheCardKeepsItsWidth()
{
    QTemporaryDir folder;
    QFile table(folder.filePath("en.json"));
    QVERIFY(table.open(QIODevice::WriteOnly));
    table.write(QByteArray(R"({"reviewPromptBodyFmt": ")")
        + QByteArray("A rather long sentence. ").repeated(12) + "%1\"}");
    table.close();
    L10n::setTableFolder(folder.path());
    L10n::setManualLanguageCode(QStringLiteral("en"));

    ReviewPromptOverlayView view(100, false, ColorScheme::light, links());
    view.resize(700, 700);
    view.show();
    QCoreApplication::processEvents();
    QCOMPARE(view.card()->width(), 480);
    QVERIFY(view.bodyLabel()->wordWrap());
    QVERIFY(view.bodyLabel()->height() > 2 * view.bodyLabel()->fontMetrics().lineSpacing());
    // The two buttons of a row share its width.
    QCOMPARE(view.laterButton()->width(), view.neverButton()->width());
}

QTEST_MAIN(TestReviewPromptOverlayView)
#include "TestReviewPromptOverlayView.moc"
