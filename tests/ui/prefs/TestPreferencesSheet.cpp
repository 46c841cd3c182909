#include "Animations.h"
#include "AppSettings.h"
#include "HeaderBar.h"
#include "MenuContentView.h"
#include "ModelTestFixture.h"
#include "NotificationHub.h"
#include "NotificationNames.h"
#include "PanelState.h"
#include "PreferencesOverlayView.h"
#include "PreferencesSheetPresenter.h"
#include "PrefsKeyLoopConfigurator.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>

using Flag = PanelState::Flag;

// The preferences sheet over the panel: it opens on its request, closes on its backdrop, its two
// close buttons and Esc with the same fade on the virtual clock, keeps clicks on its card, stays
// as wide as the panel with a height that follows its groups, and loops Tab inside its card.
class TestPreferencesSheet : public QObject, public ModelTestFixture
{
    Q_OBJECT
public:
    enum class Close { backdrop, headerButton, footerButton, escape };
    Q_ENUM(Close)

private Q_SLOTS:
    void initTestCase() { Animations::setEnabled(false); }
    void init();
    void cleanup();

    void theRequestOpensTheSheetOverTheWholePanel();
    void everyWayOfClosingFadesTheSheetOut_data();
    void everyWayOfClosingFadesTheSheetOut();
    void clicksOnTheCardKeepTheSheetOpen();
    void theCardIsAsWideAsThePanelAndAsTallAsItsGroups();
    void eachOpeningStartsFromTheStoredLimit();
    void tabCyclesThroughTheCard();
    void thePanelAsksForTheWholeCard();
    void aShortWindowStillReachesEveryControl();

private:
    // The panel shown, then the sheet opened as the settings button or ⌘, open it.
    PreferencesOverlayView* openSheet();

    std::unique_ptr<MenuContentView> m_panel;
};

void TestPreferencesSheet::init()
{
    setUpModelTest();
    makePixelModel();
    m_panel = std::make_unique<MenuContentView>(*m_model, false);
    m_panel->resize(MenuContentView::panelWidth, 1000);
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
}

void TestPreferencesSheet::cleanup()
{
    m_panel.reset();
    tearDownModelTest();
}

PreferencesOverlayView* TestPreferencesSheet::openSheet()
{
    NotificationHub::shared().post(QString::fromLatin1(Notifications::requestOpenPreferences));
    // The flag is set on the next turn, after the text focus has been cleared.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return m_panel->preferences().sheet();
}

void TestPreferencesSheet::theRequestOpensTheSheetOverTheWholePanel()
{
    QVERIFY(!m_panel->preferences().sheet());
    PreferencesOverlayView* sheet = openSheet();
    QVERIFY(sheet && sheet->isVisible());
    QVERIFY(m_panel->panelState().flag(Flag::showPreferences));
    QVERIFY(m_panel->panelState().presentation().preferencesPresented());
    QCOMPARE(sheet->geometry(), m_panel->rect());
    QCOMPARE(m_panel->preferences().sheetOpacity(), 1.0);
    // The panel under it takes nothing.
    QCOMPARE(m_panel->childAt(QPoint(2, 2)), static_cast<QWidget*>(sheet));
}

void TestPreferencesSheet::everyWayOfClosingFadesTheSheetOut_data()
{
    QTest::addColumn<Close>("way");
    QTest::newRow("a click on the backdrop") << Close::backdrop;
    QTest::newRow("the header's close button") << Close::headerButton;
    QTest::newRow("the footer's close button") << Close::footerButton;
    QTest::newRow("Esc") << Close::escape;
}

void TestPreferencesSheet::everyWayOfClosingFadesTheSheetOut()
{
    QFETCH(Close, way);
    PreferencesOverlayView* sheet = openSheet();
    QVERIFY(sheet);
    const QPointer<PreferencesOverlayView> watched(sheet);
    switch (way) {
    case Close::backdrop: {
        const QRect card = sheet->card()->geometry();
        QVERIFY(card.top() > 4);
        QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(card.center().x(), card.top() / 2));
        break;
    }
    case Close::headerButton:
        QTest::mouseClick(
            sheet->findChild<QAbstractButton*>(QStringLiteral("prefsHeaderClose")), Qt::LeftButton);
        break;
    case Close::footerButton:
        QTest::mouseClick(
            sheet->findChild<QAbstractButton*>(QStringLiteral("prefsFooterClose")), Qt::LeftButton);
        break;
    case Close::escape:
        // What the tray controller posts for Esc while the sheet is presented.
        NotificationHub::shared().post(QString::fromLatin1(Notifications::requestClosePreferences));
        break;
    }
    QVERIFY(!m_panel->panelState().flag(Flag::showPreferences));
    QVERIFY(!m_panel->panelState().presentation().preferencesPresented());
    QVERIFY(m_panel->headerBar()->isEnabled());

    // It fades for 0.12 s, taking no clicks, and is gone after.
    m_clock.advanceSeconds(PreferencesSheetPresenter::fadeSeconds - 0.01);
    QVERIFY(watched && m_panel->preferences().sheet() == sheet);
    QVERIFY(sheet->testAttribute(Qt::WA_TransparentForMouseEvents));
    m_clock.advanceSeconds(0.02);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!watched);
    QVERIFY(!m_panel->preferences().sheet());
}

void TestPreferencesSheet::clicksOnTheCardKeepTheSheetOpen()
{
    PreferencesOverlayView* sheet = openSheet();
    QWidget* card = sheet->card();
    // Its padding, the gap between two groups and a group's own padding.
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(4, card->height() / 2));
    QWidget* storage = sheet->findChild<QWidget*>(QStringLiteral("prefsStorageGroup"));
    const QPoint gap = storage->mapTo(card, QPoint(storage->width() / 2, -4));
    QTest::mouseClick(card, Qt::LeftButton, {}, gap);
    QTest::mouseClick(storage, Qt::LeftButton, {}, QPoint(3, storage->height() - 3));
    QVERIFY(m_panel->panelState().flag(Flag::showPreferences));
    m_clock.advanceSeconds(1);
    QCOMPARE(m_panel->preferences().sheet(), sheet);
}

void TestPreferencesSheet::theCardIsAsWideAsThePanelAndAsTallAsItsGroups()
{
    PreferencesOverlayView* sheet = openSheet();
    QWidget* card = sheet->card();
    QCOMPARE(card->width(), PreferencesOverlayView::cardWidth);
    const int newFileHeight = card->height();

    // Export mode adds its notes and the suffix section: the card grows and stays centred.
    m_model->settings().setExportModeEnabled(true);
    QTRY_VERIFY(card->height() > newFileHeight);
    QCOMPARE(card->width(), PreferencesOverlayView::cardWidth);
    QTRY_VERIFY2(std::abs(card->geometry().center().y() - sheet->rect().center().y()) <= 1,
        qPrintable(QStringLiteral("card %1..%2 in %3")
                       .arg(card->y())
                       .arg(card->geometry().bottom())
                       .arg(sheet->height())));
    // Every group shows whole: nothing is cut at the card's bottom.
    const QWidget* footer = sheet->findChild<QWidget*>(QStringLiteral("prefsFooterClose"));
    QVERIFY(footer->mapTo(card, QPoint(0, footer->height())).y() <= card->height());

    // A reset puts the new-file layout back.
    QTest::mouseClick(
        sheet->findChild<QAbstractButton*>(QStringLiteral("prefsResetDefaults")), Qt::LeftButton);
    QTRY_COMPARE(card->height(), newFileHeight);
}

void TestPreferencesSheet::eachOpeningStartsFromTheStoredLimit()
{
    m_model->settings().setOutputMaxLongEdge(2400);
    PreferencesOverlayView* first = openSheet();
    QCOMPARE(first->resolutionMode(), 1);
    NotificationHub::shared().post(QString::fromLatin1(Notifications::requestClosePreferences));
    m_clock.advanceSeconds(0.2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_model->settings().setOutputMaxLongEdge(0);
    PreferencesOverlayView* second = openSheet();
    QVERIFY(second);
    QCOMPARE(second->resolutionMode(), 0);
}

void TestPreferencesSheet::tabCyclesThroughTheCard()
{
    PreferencesOverlayView* sheet = openSheet();
    auto* loop = sheet->findChild<PrefsKeyLoopConfigurator*>();
    QVERIFY(loop);
    QCoreApplication::processEvents();
    loop->configure();
    const QList<QWidget*> controls = loop->loop();
    QVERIFY(controls.size() > 10);
    for (QWidget* control : controls)
        QVERIFY(sheet->card()->isAncestorOf(control));
    // Reading order: the header's close button first, the footer's close button last.
    QCOMPARE(controls.first()->objectName(), QStringLiteral("prefsHeaderClose"));
    QCOMPARE(controls.last()->objectName(), QStringLiteral("prefsFooterClose"));
    m_panel->activateWindow();
    controls.last()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(controls.last(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), controls.first());
}

void TestPreferencesSheet::thePanelAsksForTheWholeCard()
{
    using Measure = PanelState::Measure;
    // Export mode gives the card its tallest storage group; the panel's own sections change with
    // it too, so their height is taken once they have settled.
    m_model->settings().setExportModeEnabled(true);
    QCoreApplication::sendPostedEvents();
    const int natural = m_panel->sizeHint().height();
    PreferencesOverlayView* sheet = openSheet();
    QTRY_VERIFY(m_panel->sizeHint().height() >= sheet->cardHeight());
    QVERIFY(sheet->cardHeight() > natural);
    // The height the popover is sized from.
    QTRY_COMPARE(m_panel->panelState().measure(Measure::measuredContentHeight), double(sheet->cardHeight()));

    // Once the sheet has faded out the panel asks for its own height again.
    NotificationHub::shared().post(QString::fromLatin1(Notifications::requestClosePreferences));
    QCOMPARE(m_panel->sizeHint().height(), natural);
    m_clock.advanceSeconds(PreferencesSheetPresenter::fadeSeconds + 0.01);
    QTRY_COMPARE(m_panel->panelState().measure(Measure::measuredContentHeight), double(natural));
}

void TestPreferencesSheet::aShortWindowStillReachesEveryControl()
{
    // The detached window keeps the size the user gave it, however tall the card is.
    m_panel->resize(MenuContentView::panelWidth, 560);
    PreferencesOverlayView* sheet = openSheet();
    QTRY_VERIFY(sheet->card()->height() > sheet->height());
    QCOMPARE(sheet->card()->y(), 0);
    auto* close = sheet->findChild<QWidget*>(QStringLiteral("prefsFooterClose"));
    m_panel->activateWindow();
    close->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(close->mapTo(sheet, QPoint(0, close->height())).y() <= sheet->height());
    QCOMPARE(sheet->card()->height(), sheet->cardHeight());
}

QTEST_MAIN(TestPreferencesSheet)
#include "TestPreferencesSheet.moc"
