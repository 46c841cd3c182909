/*
 * Sends real key and wheel events through a shown window and records who gets to see them. The
 * filter is one application-wide object that outlives the single test, while window, text field
 * and shell owner are made anew in init. Handlers and monitors hang on an owner object, and
 * destroying that owner is what unregisters them. The text that ends up in the focused field shows
 * which keys nobody took.
 */
#include "ShortcutEventFilter.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>

// The application's key chain as a panel meets it: the shell's handlers first, then the monitors
// in the order they were added, each seeing only what those before it passed on, and nothing of a
// monitor once it or its owner is gone.
class TestShortcutEventFilter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void monitorsSeeOnlyWhatTheShellPassedOn();
    void aMonitorGoesWithItsOwner();
    void aMonitorRemovedByAnEarlierOneIsNotAsked();
    void theShellsHandlersGoWithTheirOwner();
    void wheelTakesTheSameWay();

private:
    // Goes to the QWindow, not to the field, so the key takes the application's usual route and
    // reaches the field by focus alone.
    void press(Qt::Key key) { QTest::keyClick(m_window->windowHandle(), key); }
    // A handler that notes the keys it sees and takes those in `takes`.
    ShortcutEventFilter::KeyHandler recorder(QString& seen, const QString& takes = {})
    {
        // `takes` is copied because the default argument is a temporary; `seen` is a reference, so
        // the string has to outlive the monitor's use. The tests declare their strings before the
        // panel that owns the monitors.
        return [&seen, takes](const QKeyEvent& event, QWidget*) {
            seen += event.text();
            // The isEmpty check matters because contains() is true for an empty string: a key
            // without text would otherwise count as taken by a recorder that takes some letter.
            return !event.text().isEmpty() && takes.contains(event.text());
        };
    }

    // Borrowed from the application and not deleted here.
    ShortcutEventFilter* m_filter = nullptr;
    std::unique_ptr<QWidget> m_window;
    // Belongs to m_window through its layout and goes with it.
    QLineEdit* m_field = nullptr;
    std::unique_ptr<QObject> m_shellOwner;
};

void TestShortcutEventFilter::init()
{
    m_filter = ShortcutEventFilter::application();
    QVERIFY(m_filter);
    // A second call has to hand back the same filter, or shell and panels would register in
    // separate chains.
    QCOMPARE(ShortcutEventFilter::application(), m_filter);
    m_window = std::make_unique<QWidget>();
    m_field = new QLineEdit;
    (new QVBoxLayout(m_window.get()))->addWidget(m_field);
    m_window->show();
    m_window->activateWindow();
    // Keyboard focus takes effect in an active window, so typing before this point could miss the
    // field.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_field->setFocus();
    m_shellOwner = std::make_unique<QObject>();
}

void TestShortcutEventFilter::cleanup()
{
    // The shell's handlers refer to local strings of the test that just ended, so they have to go
    // before another key or wheel event arrives.
    m_shellOwner.reset();
    m_window.reset();
}

void TestShortcutEventFilter::monitorsSeeOnlyWhatTheShellPassedOn()
{
    QString shell, first, second;
    ShortcutEventFilter::ShellHandlers handlers;
    handlers.key = recorder(shell, QStringLiteral("s"));
    m_filter->setShellHandlers(m_shellOwner.get(), handlers);
    // The panel's monitors are added in its own order, the second one after the first.
    QObject panel;
    m_filter->addKeyMonitor(&panel, recorder(first, QStringLiteral("w")));
    m_filter->addKeyMonitor(&panel, recorder(second));

    press(Qt::Key_S);
    press(Qt::Key_Q);
    press(Qt::Key_W);
    // Each press is decided once, though the application offers it twice (as an override and as
    // the press itself).
    QCOMPARE(shell, QStringLiteral("sqw"));
    // The shell keeps s and the first monitor keeps w, so the record gets one letter shorter at
    // each stage.
    QCOMPARE(first, QStringLiteral("qw"));
    QCOMPARE(second, QStringLiteral("q"));
    // A taken key is swallowed: only the key nobody took reaches the focused field.
    QCOMPARE(m_field->text(), QStringLiteral("q"));
}

void TestShortcutEventFilter::aMonitorGoesWithItsOwner()
{
    QString gone, kept;
    auto owner = std::make_unique<QObject>();
    QObject panel;
    m_filter->addKeyMonitor(owner.get(), recorder(gone, QStringLiteral("q")));
    const ShortcutEventFilter::MonitorId keptId = m_filter->addKeyMonitor(&panel, recorder(kept));
    press(Qt::Key_Q);
    QCOMPARE(gone, QStringLiteral("q"));
    QCOMPARE(kept, QString());

    owner.reset();
    press(Qt::Key_Q);
    QCOMPARE(gone, QStringLiteral("q"));
    QCOMPARE(kept, QStringLiteral("q"));
    // Two presses but one letter: the first q was swallowed by the monitor that is now gone.
    QCOMPARE(m_field->text(), QStringLiteral("q"));

    m_filter->removeMonitor(keptId);
    m_filter->removeMonitor(keptId); // twice: nothing happens
    press(Qt::Key_Q);
    QCOMPARE(kept, QStringLiteral("q"));
    QCOMPARE(m_field->text(), QStringLiteral("qq"));
}

void TestShortcutEventFilter::aMonitorRemovedByAnEarlierOneIsNotAsked()
{
    QString later;
    QObject panel;
    ShortcutEventFilter::MonitorId laterId = 0;
    // Takes laterId by reference, as the id is known only once the second monitor is added. The
    // removal happens while the filter is handing out the key, so the filter has to cope with its
    // list changing under it.
    m_filter->addKeyMonitor(&panel, [this, &laterId](const QKeyEvent&, QWidget*) {
        m_filter->removeMonitor(laterId);
        return false;
    });
    laterId = m_filter->addKeyMonitor(&panel, recorder(later));
    press(Qt::Key_Q);
    QCOMPARE(later, QString());
    QCOMPARE(m_field->text(), QStringLiteral("q"));
}

void TestShortcutEventFilter::theShellsHandlersGoWithTheirOwner()
{
    QString shell, panelSeen;
    ShortcutEventFilter::ShellHandlers handlers;
    handlers.key = recorder(shell, QStringLiteral("q"));
    m_filter->setShellHandlers(m_shellOwner.get(), handlers);
    QObject panel;
    m_filter->addKeyMonitor(&panel, recorder(panelSeen));
    press(Qt::Key_Q);
    QCOMPARE(shell, QStringLiteral("q"));
    QCOMPARE(panelSeen, QString());

    // Destroying the owner is enough; no call takes the handlers back.
    m_shellOwner.reset();
    press(Qt::Key_Q);
    QCOMPARE(shell, QStringLiteral("q"));
    QCOMPARE(panelSeen, QStringLiteral("q"));
    QCOMPARE(m_field->text(), QStringLiteral("q"));
}

void TestShortcutEventFilter::wheelTakesTheSameWay()
{
    QStringList seen;
    ShortcutEventFilter::ShellHandlers handlers;
    // Takes the wheel when Ctrl is the one modifier held.
    handlers.wheel = [&seen](const QWheelEvent& event, QWidget*) {
        seen.append(QStringLiteral("shell"));
        return event.modifiers() == Qt::ControlModifier;
    };
    m_filter->setShellHandlers(m_shellOwner.get(), handlers);
    QObject panel;
    m_filter->addWheelMonitor(&panel, [&seen](const QWheelEvent&, QWidget* window) {
        // Notes whether a window was passed along, so the comparison at the end covers that
        // argument too.
        seen.append(window ? QStringLiteral("panel in a window") : QStringLiteral("panel"));
        return false;
    });
    const auto wheel = [this](Qt::KeyboardModifiers modifiers) {
        const QPointF local(10, 10);
        // An angle delta of 120 is 15 degrees in eighths of a degree, one notch of a common mouse
        // wheel.
        QWheelEvent event(local, m_window->mapToGlobal(local), QPoint(), QPoint(0, 120), Qt::NoButton,
            modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(m_window->windowHandle(), &event);
    };
    wheel(Qt::ControlModifier);
    QCOMPARE(seen, QStringList {QStringLiteral("shell")});
    wheel(Qt::NoModifier);
    // The list isn't cleared in between: the first entry is from the Ctrl wheel, the other two are
    // from the plain one.
    QCOMPARE(seen,
        (QStringList {
            QStringLiteral("shell"), QStringLiteral("shell"), QStringLiteral("panel in a window")}));
}

QTEST_MAIN(TestShortcutEventFilter)
#include "TestShortcutEventFilter.moc"
