/*
 * Exercises the About view as a user meets it, by reading its labels, switching the language and
 * clicking its buttons. The language and the help opener are process-wide, so both are set for a
 * test and put back in cleanup(), which Qt Test also runs after a failure. Signals are watched
 * with spies, and help documents go to a recording function instead of the desktop.
 */
#include "AboutSheetView.h"
#include "HelpDocumentOpener.h"
#include "L10n.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

// The About view: its version line, its count, its language and its two buttons.
class TestAboutSheetView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A fixed language keeps the machine's own from deciding the texts.
    void init() { L10n::setManualLanguageCode(QStringLiteral("en")); }
    void cleanup()
    {
        L10n::setManualLanguageCode(std::nullopt);
        HelpDocumentOpener::setOpenerForTesting({});
    }
    void versionLine_data();
    void versionLine();
    void showsThisBuildsVersion();
    void showsTheCountEvenWhenZero();
    void followsTheLanguage();
    void helpOpensTheDocumentAndLeavesTheViewOpen();
    void closeAsksToDismiss();

private:
    static QStringList labelTexts(const AboutSheetView& view)
    {
        QStringList texts;
        // The search is recursive, so labels inside nested widgets are found too, and a test need
        // not know the layout.
        for (const QLabel* label : view.findChildren<QLabel*>())
            texts << label->text();
        return texts;
    }
};

void TestAboutSheetView::versionLine_data()
{
    QTest::addColumn<std::optional<QString>>("version");
    QTest::addColumn<std::optional<QString>>("build");
    QTest::addColumn<QString>("line");
    // Each missing part turns into a question mark by itself: version 0.1.0 without a build reads
    // "v0.1.0 (?)".
    QTest::newRow("version and build")
        << std::optional<QString>("2.1") << std::optional<QString>("57") << "v2.1 (57)";
    QTest::newRow("neither") << std::optional<QString>() << std::optional<QString>() << "v? (?)";
    QTest::newRow("no build") << std::optional<QString>("0.1.0") << std::optional<QString>() << "v0.1.0 (?)";
}

void TestAboutSheetView::versionLine()
{
    QFETCH(std::optional<QString>, version);
    QFETCH(std::optional<QString>, build);
    QFETCH(QString, line);
    QCOMPARE(AboutSheetView::appVersionLine(version, build), line);
}

void TestAboutSheetView::showsThisBuildsVersion()
{
    AboutSheetView view(3);
    QVERIFY(labelTexts(view).contains(AboutSheetView::currentVersionLine()));
    // EXPECTED_VERSION has to be a string literal, as it is joined to its neighbours at compile
    // time. The match stops at the opening bracket, which leaves the build number free.
    QVERIFY(AboutSheetView::currentVersionLine().startsWith(QStringLiteral("v" EXPECTED_VERSION " (")));
}

void TestAboutSheetView::showsTheCountEvenWhenZero()
{
    AboutSheetView view(0);
    QVERIFY(labelTexts(view).contains(L10n::tf(L10nKey::totalProcessedImagesFmt, 0)));
    // The open view must update its label in place.
    view.setTotalProcessedCount(1234);
    QVERIFY(labelTexts(view).contains(L10n::tf(L10nKey::totalProcessedImagesFmt, 1234)));
}

void TestAboutSheetView::followsTheLanguage()
{
    AboutSheetView view(12);
    // Kept for comparison: if the switch did nothing, the button and L10n::t would both still be
    // English and the first check would pass anyway.
    const QString englishClose = view.closeButton()->text();
    // The view already exists at this point, so its texts have to change without it being built
    // again.
    L10n::setManualLanguageCode(QStringLiteral("de"));
    QCOMPARE(view.closeButton()->text(), L10n::t(L10nKey::close));
    QVERIFY(view.closeButton()->text() != englishClose);
    QCOMPARE(view.helpButton()->toolTip(), L10n::t(L10nKey::helpTooltip));
    QVERIFY(labelTexts(view).contains(L10n::t(L10nKey::aboutDescription)));
    QVERIFY(labelTexts(view).contains(L10n::tf(L10nKey::totalProcessedImagesFmt, 12)));
}

void TestAboutSheetView::helpOpensTheDocumentAndLeavesTheViewOpen()
{
    QList<QUrl> opened;
    // Records the address and reports success, so no outside program starts. It refers to the
    // local list, so it must not be called once this function has returned.
    HelpDocumentOpener::setOpenerForTesting([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    AboutSheetView view(1);
    QSignalSpy dismissed(&view, &AboutSheetView::dismissRequested);
    view.show();
    QTest::mouseClick(view.helpButton(), Qt::LeftButton);
    QCOMPARE(opened.size(), 1);
    QVERIFY(opened.first().isLocalFile());
    // Help must not ask for dismissal, unlike the close button.
    QCOMPARE(dismissed.size(), 0);
    QVERIFY(view.isVisible());
}

void TestAboutSheetView::closeAsksToDismiss()
{
    AboutSheetView view(1);
    QSignalSpy dismissed(&view, &AboutSheetView::dismissRequested);
    view.show();
    // Being the default button is what lets the Enter key close a dialog.
    QVERIFY(view.closeButton()->isDefault());
    QTest::mouseClick(view.closeButton(), Qt::LeftButton);
    // One click gives exactly one request; hiding the view is not checked here.
    QCOMPARE(dismissed.size(), 1);
}

// Widgets need a QApplication, which this main creates and the one without a GUI does not.
QTEST_MAIN(TestAboutSheetView)
#include "TestAboutSheetView.moc"
