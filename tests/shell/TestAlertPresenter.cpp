/*
 * Opens a real message box through the presenter and checks its parent, modality and stay-on-top
 * flag against the state of a marked panel window. The presenter returns only once the box is
 * answered, so a timer queued beforehand inspects the box and presses a button from inside the
 * dialog's own event loop.
 */
#include "BorderWorkflowModel.h"
#include "MessageBoxAlertPresenter.h"
#include "PanelWindowMarks.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// Where the model's alerts open: on the panel's window while it is shown, else in front of every
// window of the application.
class TestAlertPresenter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void alertOpensOnThePanel_data();
    void alertOpensOnThePanel();
};

void TestAlertPresenter::alertOpensOnThePanel_data()
{
    QTest::addColumn<bool>("panelShown");
    QTest::addColumn<bool>("panelStaysOnTop");
    QTest::addColumn<bool>("onThePanel");
    QTest::addColumn<bool>("expectedStaysOnTop");
    QTest::newRow("stay-on-top popover: a sheet above it") << true << true << true << true;
    QTest::newRow("ordinary detached window: a sheet on it") << true << false << true << false;
    // The panel would stay on top but is hidden, so the box must get no parent and still be above
    // other windows by its own flag.
    QTest::newRow("panel hidden: above every window") << false << true << false << true;
}

void TestAlertPresenter::alertOpensOnThePanel()
{
    QFETCH(bool, panelShown);
    QFETCH(bool, panelStaysOnTop);
    QFETCH(bool, onThePanel);
    QFETCH(bool, expectedStaysOnTop);
    QWidget panel(nullptr, panelStaysOnTop ? Qt::Tool | Qt::WindowStaysOnTopHint : Qt::Window);
    // The property marks this plain widget as the panel.
    panel.setProperty(PanelWindowMarks::panelWindowProperty, true);
    panel.resize(300, 200);
    if (panelShown) {
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
    }

    QPointer<QMessageBox> shown;
    QWidget* parent = nullptr;
    Qt::WindowModality modality = Qt::NonModal;
    bool staysOnTop = false;
    // This has to be queued before the presenter is called, because the call blocks until the
    // click below.
    QTimer::singleShot(0, this, [&] {
        shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!shown)
            return;
        // The properties are copied before the click, since the box no longer exists once the
        // presenter returns.
        parent = shown->parentWidget();
        modality = shown->windowModality();
        staysOnTop = shown->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        for (QAbstractButton* button : shown->buttons()) {
            if (button->text() == QLatin1String("Later"))
                button->click();
        }
    });

    BorderWorkflowModel::Alert alert;
    alert.messageText = QStringLiteral("Stop the batch?");
    alert.buttonTitles = {QStringLiteral("Stop"), QStringLiteral("Later")};
    const int answer = messageBoxAlertPresenter()(alert);
    QVERIFY(shown.isNull()); // closed and gone with its answer
    // The answer is the position in buttonTitles: "Later" is second, hence 1.
    QCOMPARE(answer, 1);
    QCOMPARE(parent, onThePanel ? &panel : nullptr);
    QCOMPARE(modality, onThePanel ? Qt::WindowModal : Qt::ApplicationModal);
    QCOMPARE(staysOnTop, expectedStaysOnTop);
}

QTEST_MAIN(TestAlertPresenter)
#include "TestAlertPresenter.moc"
