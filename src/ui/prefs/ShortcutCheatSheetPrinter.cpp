#include "ShortcutCheatSheetPrinter.h"

#include "L10n.h"
#include "NotificationHub.h"
#include "NotificationNames.h"
#include "ShortcutCheatSheetData.h"
#include "ShortcutCheatSheetPrintView.h"

#include <QLoggingCategory>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace {
Q_LOGGING_CATEGORY(sheetPrintLog, "tessaline.panel")

bool runPrintDialog(QPrinter& printer)
{
    QPrintDialog dialog(&printer);
    dialog.setWindowTitle(ShortcutCheatSheetPrinter::jobTitle());
    // The panel has gone: the dialog comes up in front on its own.
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    return dialog.exec() == QDialog::Accepted;
}
} // namespace

ShortcutCheatSheetPrinter::ShortcutCheatSheetPrinter(QObject* parent)
    : QObject(parent)
    , m_runner(runPrintDialog)
{
}

ShortcutCheatSheetPrinter::~ShortcutCheatSheetPrinter() = default;

void ShortcutCheatSheetPrinter::setPrintDialogRunner(PrintDialogRunner runner)
{
    m_runner = runner ? std::move(runner) : PrintDialogRunner(runPrintDialog);
}

QString ShortcutCheatSheetPrinter::jobTitle()
{
    return L10n::t(L10nKey::appName) + QStringLiteral(" – ") + L10n::t(L10nKey::statusMenuShortcutsTitle);
}

namespace {

QPageLayout sheetPageLayout()
{
    const QPageSize sheet(ShortcutCheatSheetPrintView::sheetSize, QPageSize::Point,
        ShortcutCheatSheetPrinter::jobTitle(), QPageSize::ExactMatch);
    const double margin = ShortcutCheatSheetPrinter::pageMarginPoints;
    return QPageLayout(
        sheet, QPageLayout::Portrait, QMarginsF(margin, margin, margin, margin), QPageLayout::Point);
}

} // namespace

void ShortcutCheatSheetPrinter::preparePrinter(QPrinter& printer)
{
    printer.setPageLayout(sheetPageLayout());
    printer.setFullPage(false);
    printer.setDocName(jobTitle());
}

bool ShortcutCheatSheetPrinter::printSheet(QPrinter& printer, ShortcutCheatSheetPrintView& sheet)
{
    QPainter painter;
    if (!painter.begin(&printer)) {
        qCWarning(sheetPrintLog) << "[Print] the printer could not be opened for the shortcut sheet";
        return false;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The painter starts at the printable area's corner; the sheet is fitted into that area and
    // centred on it, whatever paper the user chose.
    const QRectF printable(QPointF(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
    sheet.paintSheet(painter, printable);
    return painter.end();
}

void ShortcutCheatSheetPrinter::printShortcutCheatSheet()
{
    NotificationHub::shared().post(QString::fromLatin1(Notifications::requestClosePopover));
    // The content as the user saw it, laid out before the delay, and kept alive until the job.
    m_pendingSheet = std::make_unique<ShortcutCheatSheetPrintView>(shortcutCheatSheetGroups());
    m_pendingSheet->layOut();
    m_job.schedule(printDelaySeconds, [this] { runJob(); });
}

void ShortcutCheatSheetPrinter::runJob()
{
    const std::unique_ptr<ShortcutCheatSheetPrintView> sheet = std::move(m_pendingSheet);
    if (!sheet)
        return;
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer);
    if (!m_runner(printer)) {
        Q_EMIT printFinished(false);
        return;
    }
    // The dialog hands a PDF file its own default paper, as it knows no sheet of this size; the file
    // gets the sheet's page. A real printer keeps the paper it was given, and the sheet is fitted to it.
    if (printer.outputFormat() == QPrinter::PdfFormat)
        printer.setPageLayout(sheetPageLayout());
    Q_EMIT printFinished(printSheet(printer, *sheet));
}
