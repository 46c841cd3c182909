/*
 * Builds a callback that creates a printer for each job, lets the runner configure or cancel it,
 * then paints the picture onto one page.
 */
#include "PrintDialogPrintPresenter.h"

#include <QLoggingCategory>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace {
Q_LOGGING_CATEGORY(printLog, "tessaline.share")
} // namespace

OutputActions::PrintPresenter printDialogPrintPresenter(PrintDialogRunner runner)
{
    if (!runner) {
        runner = [](QPrinter& printer) {
            QPrintDialog dialog(&printer);
            return dialog.exec() == QDialog::Accepted;
        };
    }
    // The closure owns the runner, while the printer is new for each call, so choices made in one
    // dialog don't carry over through it.
    return [runner = std::move(runner)](const QImage& image, const QString& jobTitle) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(jobTitle);
        // Declining leaves before the painter begins, so no print job is started.
        if (!runner(printer))
            return;
        QPainter painter;
        if (!painter.begin(&printer)) {
            qCWarning(printLog) << "[Print] the printer could not be opened";
            return;
        }
        // The painter starts at the printable area's corner, in device pixels; the layout is worked
        // out in points, the picture's own unit.
        const QRectF printable(QPointF(0, 0), printer.pageLayout().paintRect(QPageLayout::Point).size());
        // A point is 1/72 inch: at 1200 dpi the scale is about 16.67 device pixels per point.
        const qreal devicePerPoint = printer.resolution() / 72.0;
        // The image's pixel ratio is divided out: 800 pixels at ratio 2 count as 400 points.
        const QSizeF imagePoints = image.isNull() ? QSizeF(1, 1) : image.deviceIndependentSize();
        painter.scale(devicePerPoint, devicePerPoint);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (!image.isNull())
            painter.drawImage(OutputActions::printTargetRect(imagePoints, printable), image);
        painter.end();
    };
}
