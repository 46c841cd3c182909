/*
 * Drives a real FooterBar with clicks, toggles, status writes and a clock moved by hand, then
 * checks the widgets and the settings behind them. Each test builds its own PanelState and footer
 * as locals on the fixture's shared m_model, so they are gone before cleanup() takes the model
 * down. The status tests follow one path: a text reaches the model, the footer puts a message line
 * in the place of its count, and either the ready status or the end of the hold time brings the
 * count back. The rows of the large status test carry a function instead of a text, so that some
 * messages can come out of real model operations.
 */
#include "AppSettings.h"
#include "BarLabel.h"
#include "BarSwitch.h"
#include "BatchQueue.h"
#include "FooterBar.h"
#include "L10n.h"
#include "ModelTestFixture.h"
#include "PanelState.h"
#include "ProcessorError.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QLayout>
#include <QSignalSpy>
#include <QTest>

#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace {

// What a row does to the model; it returns the status text the model should then hold.
using StatusWriter = std::function<QString(BorderWorkflowModel& model, const QString& folder)>;

// The QFile is closed as it goes out of scope, so the bytes are on disk before the caller passes
// the path on. Empty `bytes` still create the file, with length zero, and an existing file of that
// name is cut to the new content.
QString writeFile(const QString& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

} // namespace

// QTest keeps the cells of a data row by their metatype, and std::function has none of its own.
// The macro has to stand outside any namespace and before the first addColumn or QFETCH that names
// the type.
Q_DECLARE_METATYPE(StatusWriter)

// The footer: the count, the appearance buttons, random looks and the die.
class TestFooterBar : public QObject, private ModelTestFixture
{
    Q_OBJECT
private Q_SLOTS:
    // Runs before every test and every data row. The model has to exist before the tests touch its
    // settings, and a fixed language keeps the expected texts independent of the machine's locale.
    void init()
    {
        setUpModelTest();
        makePixelModel();
        L10n::setManualLanguageCode(QStringLiteral("en"));
    }
    void cleanup()
    {
        // The manual language is set through a static call and outlives the model, so a test that
        // chose German would otherwise hand it to whatever runs next.
        L10n::setManualLanguageCode(std::nullopt);
        tearDownModelTest();
    }
    void exactlyOneAppearanceIsChosen_data();
    void exactlyOneAppearanceIsChosen();
    void appearanceFollowsOtherWriters();
    void dieRollsEvenWhileRandomLooksAreOff();
    void randomSwitchGoesThroughTheModel();
    void shortcutButtonAsksForTheSheet();
    void largeCountGivesUpWidthFirst();
    void statusMessagesReachTheFooter_data();
    void statusMessagesReachTheFooter();
    void countComesBackWithTheReadyStatus();
    void countComesBackAfterTheMessageWasOnScreen();
    void messageWrittenWhileClosedWaitsForTheShowing();
    void readyStatusOfAnotherLanguageShowsTheCount();

private:
    // Asks the accessibility interface instead of isChecked(), so a button that looks chosen but
    // announces something else is caught. The widget must have such an interface, because the
    // pointer is used directly.
    static bool announcedChecked(QWidget* widget)
    {
        return QAccessible::queryAccessibleInterface(widget)->state().checked;
    }
};

void TestFooterBar::exactlyOneAppearanceIsChosen_data()
{
    // The cells of each row below must follow the order of these three columns, since they are
    // matched by position and type.
    QTest::addColumn<InterfaceAppearanceMode>("start");
    QTest::addColumn<InterfaceAppearanceMode>("clicked");
    QTest::addColumn<bool>("byScreenReader");
    QTest::newRow("system to dark") << InterfaceAppearanceMode::system << InterfaceAppearanceMode::dark
                                    << false;
    QTest::newRow("dark to light") << InterfaceAppearanceMode::dark << InterfaceAppearanceMode::light
                                   << false;
    QTest::newRow("light to system") << InterfaceAppearanceMode::light << InterfaceAppearanceMode::system
                                     << false;
    // Clicking the chosen one must not leave none chosen.
    QTest::newRow("light again") << InterfaceAppearanceMode::light << InterfaceAppearanceMode::light << false;
    // A screen reader toggles the button without a click.
    QTest::newRow("toggled to dark") << InterfaceAppearanceMode::system << InterfaceAppearanceMode::dark
                                     << true;
    // Start and target are the same here: a plain toggle would switch the checked button off, yet
    // dark has to stay chosen, both on screen and in the settings.
    QTest::newRow("toggled again") << InterfaceAppearanceMode::dark << InterfaceAppearanceMode::dark << true;
}

void TestFooterBar::exactlyOneAppearanceIsChosen()
{
    QFETCH(InterfaceAppearanceMode, start);
    QFETCH(InterfaceAppearanceMode, clicked);
    QFETCH(bool, byScreenReader);
    // Written before the footer exists, so the footer must read the starting mode as it is built
    // and not wait for a change.
    m_model->settings().setInterfaceAppearanceMode(start);
    PanelState panel;
    FooterBar footer(*m_model, panel);
    footer.show();
    // toggle() changes the button without any mouse event or clicked() signal, so a footer that
    // listened for clicks alone would fail these rows.
    if (byScreenReader)
        footer.appearanceButton(clicked)->toggle();
    else
        QTest::mouseClick(footer.appearanceButton(clicked), Qt::LeftButton);
    QCOMPARE(m_model->settings().interfaceAppearanceMode(), clicked);
    // All three buttons are compared, not just the clicked one. For "system to dark" the expected
    // states are system false, light false, dark true, once for the button and once for what it
    // announces.
    for (auto mode :
        {InterfaceAppearanceMode::system, InterfaceAppearanceMode::light, InterfaceAppearanceMode::dark}) {
        AppearanceButton* button = footer.appearanceButton(mode);
        QCOMPARE(button->isChecked(), mode == clicked);
        QCOMPARE(announcedChecked(button), mode == clicked);
    }
}

// The footer is never shown here, and no event loop runs between the write and the checks. The
// buttons must therefore follow the settings within the setter's own call, even while hidden.
void TestFooterBar::appearanceFollowsOtherWriters()
{
    PanelState panel;
    FooterBar footer(*m_model, panel);
    m_model->settings().setInterfaceAppearanceMode(InterfaceAppearanceMode::dark);
    QVERIFY(footer.appearanceButton(InterfaceAppearanceMode::dark)->isChecked());
    QVERIFY(!footer.appearanceButton(InterfaceAppearanceMode::system)->isChecked());
    QCOMPARE(footer.appearanceControl()->accessibleName(), L10n::t(L10nKey::prefsAppearanceTitle));
    QCOMPARE(footer.appearanceButton(InterfaceAppearanceMode::light)->accessibleName(),
        L10n::t(L10nKey::appearanceLight));
}

void TestFooterBar::dieRollsEvenWhileRandomLooksAreOff()
{
    AppSettings& settings = m_model->settings();
    // The test means nothing if random looks start out on, so the starting state is checked first.
    QVERIFY(!settings.randomizeBordersEnabled());
    PanelState panel;
    FooterBar footer(*m_model, panel);
    footer.show();
    // Seed and look are both copied before the click; a die that changed the seed without applying
    // it to the look would pass the first check below and fail the second.
    const quint64 seed = settings.randomizeBordersSeed();
    const PresetData look = settings.currentPresetSnapshot();
    // Created right before the click, so that it records changes caused by the die and none from
    // building the footer.
    QSignalSpy lookChanges(&settings, &AppSettings::lookChanged);
    QTest::mouseClick(footer.dieButton(), Qt::LeftButton);
    QVERIFY(settings.randomizeBordersSeed() != seed);
    QVERIFY(!(settings.currentPresetSnapshot() == look));
    QVERIFY(!lookChanges.isEmpty());
    // Rolling once must not turn the lasting switch on as a side effect.
    QVERIFY(!settings.randomizeBordersEnabled());
}

void TestFooterBar::randomSwitchGoesThroughTheModel()
{
    AppSettings& settings = m_model->settings();
    PanelState panel;
    FooterBar footer(*m_model, panel);
    footer.show();
    const quint64 seed = settings.randomizeBordersSeed();
    // Random looks are off at this point, so the first click turns them on and the second one,
    // further down, turns them off again.
    QTest::mouseClick(footer.randomSwitch(), Qt::LeftButton);
    QVERIFY(settings.randomizeBordersEnabled());
    // Only the model's switch rolls a new look as it turns on; the bare setting would not.
    QVERIFY(settings.randomizeBordersSeed() != seed);
    QTest::mouseClick(footer.randomSwitch(), Qt::LeftButton);
    QVERIFY(!settings.randomizeBordersEnabled());
    // The button is checked as well as the setting, so the two cannot drift apart after a full on
    // and off cycle.
    QVERIFY(!footer.randomSwitch()->isChecked());
}

void TestFooterBar::shortcutButtonAsksForTheSheet()
{
    PanelState panel;
    FooterBar footer(*m_model, panel);
    footer.show();
    QSignalSpy requests(&footer, &FooterBar::shortcutSheetRequested);
    QTest::mouseClick(footer.shortcutSheetButton(), Qt::LeftButton);
    // Exactly one request: a button wired up twice would ask for the sheet twice and fail here.
    QCOMPARE(requests.count(), 1);
    QCOMPARE(footer.shortcutSheetButton()->accessibleName(), L10n::t(L10nKey::statusMenuShortcutsTitle));
}

void TestFooterBar::largeCountGivesUpWidthFirst()
{
    // Replaces the English set by init() before the footer is built, so its captions are laid out
    // in German from the start.
    L10n::setManualLanguageCode(QStringLiteral("de"));
    m_model->settings().incrementTotalProcessed(123456789012);
    PanelState panel;
    FooterBar footer(*m_model, panel);
    // Much narrower than the 620 used for the status messages, so that the count and the controls
    // compete for the width.
    footer.resize(360, footer.sizeHint().height());
    footer.show();
    // The widths and the shortened text below are read from a window that has been exposed, after
    // its layout has run.
    QVERIFY(QTest::qWaitForWindowExposed(&footer));
    // The controls keep their natural size; the count ends in an ellipsis on its one line.
    QCOMPARE(footer.shortcutSheetButton()->width(), footer.shortcutSheetButton()->sizeHint().width());
    QCOMPARE(footer.randomSwitch()->width(), footer.randomSwitch()->sizeHint().width());
    QVERIFY(footer.statistics()->width() > 0);
    // shownText() is what gets drawn and text() is the full count, so a difference between them
    // means it was cut.
    QVERIFY(footer.statistics()->shownText() != footer.statistics()->text());
    QVERIFY(footer.statistics()->shownText().endsWith(QChar(0x2026)));
    QCOMPARE(footer.statistics()->height(), footer.statistics()->sizeHint().height());
    // The full number stays available to a screen reader. Only the leading "123" is looked for,
    // because the separator that follows the first group of 123456789012 depends on the language.
    QVERIFY(footer.statistics()->accessibleName().contains(QStringLiteral("123")));
}

void TestFooterBar::statusMessagesReachTheFooter_data()
{
    // Each row stores an action to run on the model; the expected text is that action's return
    // value, worked out when the test runs.
    QTest::addColumn<StatusWriter>("write");
    // Wraps a ready-made text as an action. The inner lambda copies the text, because the row runs
    // long after this function's locals are gone.
    const auto direct = [](QString text) {
        return StatusWriter([text](BorderWorkflowModel& model, const QString&) {
            model.setStatusText(text);
            return text;
        });
    };
    // Through the model's own operations.
    QTest::newRow("no files") << StatusWriter([](BorderWorkflowModel& model, const QString&) {
        // An empty list of inputs must still produce a message and not leave the old status
        // standing.
        model.batchQueue().processInputURLs({}, BatchQueue::InputProcessingTrigger::external);
        return L10n::t(L10nKey::statusNoFiles);
    });
    QTest::newRow("files that are not images")
        << StatusWriter([](BorderWorkflowModel& model, const QString& folder) {
               // Both names end like images, but one file is empty and the other holds plain text,
               // so the suffix alone must not be believed. The expected message counts 2 and lists
               // the names in the order given.
               const QList<QUrl> given {QUrl::fromLocalFile(writeFile(folder, "empty.jpg", {})),
                   QUrl::fromLocalFile(writeFile(folder, "notes.heic", "shopping list"))};
               model.batchQueue().processInputURLs(given, BatchQueue::InputProcessingTrigger::external);
               return L10n::tf(L10nKey::statusNotImagesFmt, 2, QStringLiteral("empty.jpg, notes.heic"));
           });
    QTest::newRow("a name that is not valid UTF-8")
        << StatusWriter([](BorderWorkflowModel& model, const QString& folder) {
               // The lone byte E9 is not valid UTF-8. The path is put together as raw bytes and
               // opened with the system call, because a QString cannot carry that byte through
               // unchanged.
               const QByteArray native = QFile::encodeName(folder) + "/caf\xE9.jpg";
               const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
               if (fd >= 0)
                   ::close(fd);
               // What the broken name looks like once decoded: the bad byte becomes the
               // replacement character. The URL built from it matches no file on disk, and the
               // message has to speak of an unreadable name.
               const QString shown
                   = QStringLiteral("caf") + QChar::ReplacementCharacter + QStringLiteral(".jpg");
               model.batchQueue().processInputURLs({QUrl::fromLocalFile(QDir(folder).filePath(shown))},
                   BatchQueue::InputProcessingTrigger::external);
               return L10n::tf(L10nKey::statusUnreadableNamesFmt, 1, shown);
           });
    // The kinds the other operations write, as they word them.
    QTest::newRow("no supported images") << direct(L10n::t(L10nKey::statusNoSupportedImages));
    QTest::newRow("could not save, with the system's reason")
        << direct(ProcessorError::encodeFailed("a.jpg", "No space left on device").localizedDescription());
    QTest::newRow("output too large")
        << direct(ProcessorError::outputTooLarge(86000, 84000, 65500, 1'000'000'000).localizedDescription());
    QTest::newRow("preview failed") << direct(L10n::tf(L10nKey::statusPreviewFailedFmt, "broken.jpg"));
    QTest::newRow("copied to the clipboard") << direct(L10n::t(L10nKey::statusCopiedToClipboard));
    QTest::newRow("files not processed")
        << direct(L10n::tf(L10nKey::statusNotProcessedFmt, 3, QStringLiteral("a.jpg, b.jpg, c.jpg")));
    QTest::newRow("launch at login failed")
        << direct(L10n::tf(L10nKey::statusAutostartChangeFailedFmt, "no autostart folder"));
    QTest::newRow("output folder is a file")
        << direct(L10n::tf(L10nKey::prefsOutputFolderNotAFolderFmt, "/home/me/out"));
    // The longest row: 84 characters, a line break and 30 more, 115 in all. simplified() turns the
    // break into a space, so the line's text keeps the length and loses the second line.
    QTest::newRow("long, with a line break") << direct(
        QStringLiteral("Could not save the image %1: the disk is full.\nFree some space and try again.")
            .arg(QString(40, QLatin1Char('x'))));
}

void TestFooterBar::statusMessagesReachTheFooter()
{
    QFETCH(StatusWriter, write);
    PanelState panel;
    FooterBar footer(*m_model, panel);
    // The panel's width.
    footer.resize(620, footer.sizeHint().height());
    footer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&footer));
    // A fresh model holds its ready status, so the footer has to start with the count showing and
    // the message line hidden.
    QVERIFY(footer.statistics()->isVisible());
    QVERIFY(!footer.statusLine()->isVisible());
    // Taken now, because the count is hidden once the message arrives.
    const int countWidth = footer.statistics()->width();

    const QString expected = write(*m_model, m_folder->path());
    // Waits with the event loop running, since an operation may report after its call has
    // returned; the directly written rows match at the first look.
    QTRY_COMPARE(m_model->statusText(), expected);

    // Swapping the two labels changes the layout, and its request is delivered here so that the
    // line has its final geometry when its width is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    BarLabel* line = footer.statusLine();
    QVERIFY(line->isVisible());
    // In the count's place, with its width.
    QCOMPARE(line->width(), countWidth);
    QVERIFY(!footer.statistics()->isVisible());
    // One line on screen, the whole message in the tooltip and for a screen reader.
    QCOMPARE(line->text(), expected.simplified());
    QCOMPARE(line->toolTip(), expected);
    QCOMPARE(QAccessible::queryAccessibleInterface(line)->text(QAccessible::Name), expected);
    QVERIFY(!line->shownText().contains(QLatin1Char('\n')));
    // Measured with the font the line really draws with. A message that fits must appear in full,
    // and one that does not must end in an ellipsis, so a needless cut fails too.
    if (QFontMetricsF(line->drawnFont()).horizontalAdvance(line->text()) > line->drawnTextArea().width())
        QVERIFY(line->shownText().endsWith(QChar(0x2026)));
    else
        QCOMPARE(line->shownText(), line->text());
}

void TestFooterBar::countComesBackWithTheReadyStatus()
{
    PanelState panel;
    FooterBar footer(*m_model, panel);
    footer.show();
    m_model->setStatusText(L10n::t(L10nKey::statusCopiedToClipboard));
    QVERIFY(footer.statusLine()->isVisible());
    m_model->setStatusText(L10n::t(L10nKey::statusReady));
    QVERIFY(!footer.statusLine()->isVisible());
    QVERIFY(footer.statistics()->isVisible());
    // The ready status must also cancel the wait that the earlier message began. Looking one
    // second past the hold time catches a task due exactly at its end.
    QCOMPARE(m_clock.pendingTaskCountWithin(FooterBar::statusHoldSeconds + 1), 0);
}

void TestFooterBar::countComesBackAfterTheMessageWasOnScreen()
{
    PanelState panel;
    FooterBar footer(*m_model, panel);
    footer.show();
    m_model->setStatusText(L10n::t(L10nKey::statusNoSupportedImages));
    // Stops one second short of the first message's end. With a hold of H seconds, the next
    // advance brings the clock to 2H - 2 since the first message but only H - 1 since the second,
    // so the second must still be showing.
    m_clock.advanceSeconds(FooterBar::statusHoldSeconds - 1);
    // A new message gets its own full time.
    m_model->setStatusText(L10n::t(L10nKey::statusCopiedToClipboard));
    m_clock.advanceSeconds(FooterBar::statusHoldSeconds - 1);
    QVERIFY(footer.statusLine()->isVisible());
    QCOMPARE(footer.statusLine()->text(), L10n::t(L10nKey::statusCopiedToClipboard));
    // The last second of the second message's own time; the count has to be back exactly now.
    m_clock.advanceSeconds(1);
    QVERIFY(!footer.statusLine()->isVisible());
    QVERIFY(footer.statistics()->isVisible());
    // The model's status is not touched: the tray and the next panel still have it.
    QCOMPARE(m_model->statusText(), L10n::t(L10nKey::statusCopiedToClipboard));
}

void TestFooterBar::messageWrittenWhileClosedWaitsForTheShowing()
{
    PanelState panel;
    FooterBar footer(*m_model, panel);
    const QString message = L10n::tf(L10nKey::statusUnreadableNamesFmt, 1, QStringLiteral("x.jpg"));
    m_model->setStatusText(message);
    // A minute passes with the footer hidden. The hold time must not run down meanwhile, or the
    // message would be gone before anyone could see it.
    m_clock.advanceSeconds(60);
    footer.show();
    QVERIFY(footer.statusLine()->isVisible());
    QCOMPARE(footer.statusLine()->toolTip(), message);
    // Counted from the showing, one full hold time is enough to end the message.
    m_clock.advanceSeconds(FooterBar::statusHoldSeconds);
    QVERIFY(!footer.statusLine()->isVisible());

    // A panel made after the message still shows it.
    m_model->setStatusText(message);
    // The model already holds this very text, so the new footer must read the current status for
    // itself instead of waiting to be told of a change.
    FooterBar later(*m_model, panel);
    later.show();
    QVERIFY(later.statusLine()->isVisible());
    QCOMPARE(later.statusLine()->toolTip(), message);
}

// The stored English text differs from the German ready text, so comparing the status with the
// current translation alone would take it for a message and hide the count.
void TestFooterBar::readyStatusOfAnotherLanguageShowsTheCount()
{
    // The model wrote its ready text in English; the panel is now German.
    L10n::setManualLanguageCode(QStringLiteral("de"));
    PanelState panel;
    FooterBar footer(*m_model, panel);
    footer.show();
    QVERIFY(footer.statistics()->isVisible());
    QVERIFY(!footer.statusLine()->isVisible());
}

// Supplies main() with the application object that widgets need. The moc output is included after
// it because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestFooterBar)
#include "TestFooterBar.moc"
