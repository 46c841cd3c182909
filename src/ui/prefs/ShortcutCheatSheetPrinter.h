#pragma once
// Prints the shortcut sheet: the panel closes first, and a moment later the print dialog asks
// where to; the sheet then goes onto one page of 720 x 980 points, or is fitted to the paper the
// user chose, with 24-point margins. Printing into a PDF file is one of the dialog's choices.

#include "ScheduledStep.h"

#include <QObject>

#include <functional>
#include <memory>

class QPrinter;
class ShortcutCheatSheetPrintView;

class ShortcutCheatSheetPrinter : public QObject
{
    Q_OBJECT
public:
    // Time for the panel to go before the dialog comes up in its place.
    static constexpr double printDelaySeconds = 0.08;
    static constexpr double pageMarginPoints = 24;

    // Shows the print dialog for the printer and says whether to print; tests print without one.
    using PrintDialogRunner = std::function<bool(QPrinter& printer)>;

    explicit ShortcutCheatSheetPrinter(QObject* parent = nullptr);
    ~ShortcutCheatSheetPrinter() override;

    // None puts the print dialog back.
    void setPrintDialogRunner(PrintDialogRunner runner);

    // Asks the panel to close, takes the sheet's content as it is now and prints it once the delay
    // has passed. A second request before then replaces the first.
    void printShortcutCheatSheet();
    bool isPending() const { return m_job.isPending(); }

    // The name of the print job: the application's name and the sheet's title.
    static QString jobTitle();
    // The sheet's page, its margins and the job's name.
    static void preparePrinter(QPrinter& printer);
    // Draws `sheet` onto the printer's one page; false when the printer could not be opened.
    static bool printSheet(QPrinter& printer, ShortcutCheatSheetPrintView& sheet);

Q_SIGNALS:
    // After a job: whether a page was printed. The user's cancelling the dialog prints nothing.
    void printFinished(bool printed);

private:
    void runJob();

    PrintDialogRunner m_runner;
    std::unique_ptr<ShortcutCheatSheetPrintView> m_pendingSheet;
    ScheduledStep m_job {this};
};
