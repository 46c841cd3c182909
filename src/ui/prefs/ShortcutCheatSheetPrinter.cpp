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

void ShortcutCheatSheetPrinter::preparePrinter(QPrinter& printer)
{
    const QPageSize sheet(
        ShortcutCheatSheetPrintView::sheetSize, QPageSize::Point, jobTitle(), QPageSize::ExactMatch);
    const QMarginsF margins(pageMarginPoints, pageMarginPoints, pageMarginPoints, pageMarginPoints);
    printer.setPageLayout(QPageLayout(sheet, QPageLayout::Portrait, margins, QPageLayout::Point));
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
    Q_EMIT printFinished(printSheet(printer, *sheet));
}
