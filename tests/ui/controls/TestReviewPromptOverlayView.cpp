/*
 * Drives the review card from outside, through its buttons, labels and signals. A test builds the
 * view from a threshold, a German flag and a set of addresses, puts a recording opener in place of
 * the real one, then clicks or reads widgets. Two tests write their own en.json into a temporary
 * folder to control the wording. Language, table folder and colour scheme are shared by the tests,
 * so the slots around each test set and restore them.
 */
#include "L10n.h"
#include "ReviewPromptOverlayView.h"
#include "Theme.h"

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
    // Runs after a failed test as well, so a temporary table folder or the dark scheme can't leak
    // into the next one.
    void cleanup()
    {
        L10n::setManualLanguageCode(std::nullopt);
        L10n::setTableFolder(QStringLiteral(":/l10n"));
        Theme::current().setScheme(ColorScheme::light);
    }
    void theShopButtonFollowsTheGermanFlag_data();
    void theShopButtonFollowsTheGermanFlag();
    void showsTheThresholdInTheBody();
    void buttonsOpenTheirPagesOrReportTheAnswer();
    void onlyTheButtonsWithAnAddressShow_data();
    void onlyTheButtonsWithAnAddressShow();
    void longTextsWrapAndTheCardKeepsItsWidth();

private:
    // The three addresses differ from one another, so a recorded URL tells which button was
    // pressed.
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
    // The table was written as en.json, so English has to be the language for its two texts to be
    // found.
    L10n::setManualLanguageCode(QStringLiteral("en"));

    ReviewPromptOverlayView view(100, isGerman, links());
    QList<QUrl> opened;
    // Records the address in place of opening a browser, which lets the click be checked inside
    // the process.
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
    Theme::current().setScheme(ColorScheme::dark);
    ReviewPromptOverlayView view(350, false, links());
    QVERIFY(view.bodyLabel()->text().contains(QStringLiteral("350")));
    // The expected text comes from the same lookup, so a reworded table doesn't break the test;
    // the check for 350 above proves that the number really reaches the text.
    QCOMPARE(view.bodyLabel()->text(), L10n::tf(L10nKey::reviewPromptBodyFmt, 350));
    L10n::setManualLanguageCode(QStringLiteral("de"));
    // The view was built in English and isn't rebuilt, so this passes only if its labels follow
    // the switch by themselves.
    QCOMPARE(view.bodyLabel()->text(), L10n::tf(L10nKey::reviewPromptBodyFmt, 350));
    QCOMPARE(view.laterButton()->text(), L10n::t(L10nKey::reviewPromptLater));
}

void TestReviewPromptOverlayView::buttonsOpenTheirPagesOrReportTheAnswer()
{
    ReviewPromptOverlayView view(200, false, links());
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
    // Still the one page from the map button: the two answers are reported by signal and open
    // nothing.
    QCOMPARE(opened.size(), 1);
}

void TestReviewPromptOverlayView::onlyTheButtonsWithAnAddressShow_data()
{
    QTest::addColumn<QString>("addresses"); // d: German shop, e: English shop, m: map service
    QTest::addColumn<bool>("isGerman");
    QTest::addColumn<bool>("shop");
    QTest::addColumn<bool>("map");
    QTest::newRow("every address") << "dem" << false << true << true;
    QTest::newRow("only the map service") << "m" << false << false << true;
    QTest::newRow("only the English shop") << "e" << false << true << false;
    // The English address is no fallback for the German flag: shop(true) has no address here, so
    // the shop button stays hidden.
    QTest::newRow("only the English shop, in German") << "e" << true << false << false;
    QTest::newRow("only the German shop, in German") << "d" << true << true << false;
    QTest::newRow("no address") << "" << false << false << false;
}

void TestReviewPromptOverlayView::onlyTheButtonsWithAnAddressShow()
{
    QFETCH(QString, addresses);
    QFETCH(bool, isGerman);
    QFETCH(bool, shop);
    QFETCH(bool, map);
    ReviewPromptOverlayView::Links chosen;
    if (addresses.contains(QLatin1Char('d')))
        chosen.shopGerman = links().shopGerman;
    if (addresses.contains(QLatin1Char('e')))
        chosen.shopEnglish = links().shopEnglish;
    if (addresses.contains(QLatin1Char('m')))
        chosen.mapReview = links().mapReview;
    ReviewPromptOverlayView view(100, isGerman, chosen);
    view.resize(600, 500);
    view.show();
    // isVisible() is also false for a child of a window that isn't shown, hence the show() before
    // these checks.
    QCOMPARE(view.shopButton()->isVisible(), shop);
    QCOMPARE(view.mapButton()->isVisible(), map);
    // hasPage judges by the current language, not by whether some address is set: "e" with the
    // German flag gives false, "e" without it gives true.
    QCOMPARE(chosen.hasPage(isGerman), shop || map);
    QVERIFY(view.laterButton()->isVisible());
    QVERIFY(view.neverButton()->isVisible());
    // The shop's address follows the language: switching it brings the other shop's button or none.
    view.setIsGerman(!isGerman);
    // For "e" with the German flag the button now appears, for "e" without it the button goes, and
    // for "dem" it stays, now for the German shop.
    QCOMPARE(view.shopButton()->isVisible(),
        ReviewPromptOverlayView::Links::leadsSomewhere(chosen.shop(!isGerman)));
}

void TestReviewPromptOverlayView::longTextsWrapAndTheCardKeepsItsWidth()
{
    QTemporaryDir folder;
    QFile table(folder.filePath("en.json"));
    QVERIFY(table.open(QIODevice::WriteOnly));
    // Builds a one-entry JSON object whose text is 12 sentences of 24 characters, 288 in all,
    // followed by the %1 that takes the threshold.
    table.write(QByteArray(R"({"reviewPromptBodyFmt": ")")
        + QByteArray("A rather long sentence. ").repeated(12) + "%1\"}");
    table.close();
    L10n::setTableFolder(folder.path());
    L10n::setManualLanguageCode(QStringLiteral("en"));

    ReviewPromptOverlayView view(100, false, links());
    // Leaves 220 pixels more than the card's 480, so a card that grew with its text or its window
    // would show up below.
    view.resize(700, 700);
    view.show();
    // Lets posted layout requests run, so the sizes read next are final.
    QCoreApplication::processEvents();
    QCOMPARE(view.card()->width(), 480);
    QVERIFY(view.bodyLabel()->wordWrap());
    // More than two line heights means the text broke into several lines; unwrapped it would need
    // one.
    QVERIFY(view.bodyLabel()->height() > 2 * view.bodyLabel()->fontMetrics().lineSpacing());
    // The two buttons of a row share its width.
    QCOMPARE(view.laterButton()->width(), view.neverButton()->width());
}

QTEST_MAIN(TestReviewPromptOverlayView)
#include "TestReviewPromptOverlayView.moc"
