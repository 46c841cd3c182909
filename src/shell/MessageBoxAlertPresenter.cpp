#include "MessageBoxAlertPresenter.h"

#include "PanelHostWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>

BorderWorkflowModel::AlertPresenter messageBoxAlertPresenter()
{
    return [](const BorderWorkflowModel::Alert& alert) -> int {
        // Without a widget application (a headless run of files given on the command line) there
        // is nobody to ask: the default button answers.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return 0;
        // On the panel's window when one is shown, as a sheet would be; else in front of every
        // window of the application, the stay-on-top ones included.
        QWidget* panel = PanelHostWindow::visiblePopoverWindow();
        QMessageBox box(panel);
        box.setWindowModality(panel ? Qt::WindowModal : Qt::ApplicationModal);
        if (!panel || panel->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
        box.setIcon(alert.style == BorderWorkflowModel::Alert::Style::warning ? QMessageBox::Warning
                                                                              : QMessageBox::Information);
        box.setTextFormat(Qt::PlainText); // file names and engine messages are the user's text
        box.setText(alert.messageText);
        box.setInformativeText(alert.informativeText);
        QList<QAbstractButton*> buttons;
        for (qsizetype i = 0; i < alert.buttonTitles.size(); ++i) {
            QPushButton* button = box.addButton(alert.buttonTitles.at(i),
                i == 0 ? QMessageBox::AcceptRole
                       : (i + 1 == alert.buttonTitles.size() && i > 0 ? QMessageBox::RejectRole
                                                                      : QMessageBox::ActionRole));
            if (i < alert.buttonIconNames.size()) {
                const QIcon icon = QIcon::fromTheme(alert.buttonIconNames.at(i));
                if (!icon.isNull()) {
                    button->setIcon(icon);
                    button->setIconSize(QSize(14, 14));
                }
            }
            if (i == 0)
                box.setDefaultButton(button);
            buttons.append(button);
        }
        box.exec();
        return static_cast<int>(buttons.indexOf(box.clickedButton()));
    };
}
