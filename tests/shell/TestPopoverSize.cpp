#include "BorderWorkflowModel.h"
#include "NotificationHub.h"
#include "NotificationNames.h"
#include "PanelWindows.h"
#include "PopoverWindow.h"
#include "StatusBarController.h"
#include "TestDefaults.h"
#include "TrayControllerFixture.h"
#include "VirtualClock.h"

#include <QLayout>
#include <QTest>

// The height the panel asks for is the panel's own: the popover's edge comes on top of it, so no
// section of the panel is squeezed by the few pixels the edge takes.
class TestPopoverSize : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { TrayControllerFixture::start(m_defaults, m_clock, m_model, m_controller); }
    void cleanup() { TrayControllerFixture::stop(m_defaults, m_clock, m_model, m_controller); }

    void thePanelGetsTheHeightItAsksFor();

private:
    std::unique_ptr<TestDefaults> m_defaults;
    std::unique_ptr<VirtualClock> m_clock;
    std::unique_ptr<BorderWorkflowModel> m_model;
    std::unique_ptr<StatusBarController> m_controller;
};

void TestPopoverSize::thePanelGetsTheHeightItAsksFor()
{
    PopoverWindow* popover = m_controller->panelWindows().popover();
    if (!popover->content())
        popover->setContent(new QWidget); // a stand-in panel, where the fixture gives none
    for (const double height : {600.0, 660.0}) {
        NotificationHub::shared().post(
            QLatin1String(Notifications::menuPreferredHeightDidChange), {{QStringLiteral("height"), height}});
        // Hidden, the window lays its content out once it is asked to.
        popover->layout()->setGeometry(popover->contentsRect());
        QCOMPARE(popover->content()->height(), int(height));
        QCOMPARE(popover->panelHeight(), int(height));
        QCOMPARE(popover->content()->width(), PanelWindows::panelWidth);
    }
}

QTEST_MAIN(TestPopoverSize)
#include "TestPopoverSize.moc"
