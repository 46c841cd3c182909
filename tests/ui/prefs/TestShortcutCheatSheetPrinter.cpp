/*
 * Follows a print request from printShortcutCheatSheet() to the written file, and checks the
 * page's layout separately. The printing tests replace the dialog with a function that directs the
 * output to a PDF file and answers at once, then advance a VirtualClock past the delay. The clock
 * is declared before the printer, so it is there when the job is scheduled and outlives it. The
 * files are read back as text for page count and size, while the layout tests paint or lay out the
 * print view without a printer.
 */
#include "L10n.h"
#include "NotificationLog.h"
#include "NotificationNames.h"
#include "ShortcutCheatSheetData.h"
#include "ShortcutCheatSheetGrid.h"
#include "ShortcutCheatSheetGroupCard.h"
#include "ShortcutCheatSheetPrintView.h"
#include "ShortcutCheatSheetPrinter.h"
#include "ShortcutKeyCap.h"
#include "VirtualClock.h"

#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

// The printed shortcut sheet: the panel goes first, the dialog a moment later, and what it prints
// is one page of 720 x 980 points holding the whole sheet, in every language.
class TestShortcutCheatSheetPrinter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The sheet's texts and the job's name both follow the language, so it is reset after each
    // test and each row.
    void cleanup() { L10n::setManualLanguageCode(std::nullopt); }

    void printingClosesThePanelThenPrintsOnePage();
    void cancellingTheDialogPrintsNothing();
    void aPdfFileGetsTheSheetsPageWhateverPaperTheDialogSet();
    void aSecondRequestReplacesTheFirst();
    void theJobIsNamedAfterTheApplicationAndTheSheet();
    void thePageHoldsTheSheet();
    void theSheetFitsItsPageInEveryLanguage_data();
    void theSheetFitsItsPageInEveryLanguage();
};

namespace {

// What readPdfPages() found. A file that cannot be opened leaves the defaults, which match none of
// the expected values.
struct PdfPages
{
    // Stays -1 when no page tree was found, so a file that is not a readable PDF is not mistaken
    // for one without pages.
    int count = -1;
    QList<QRectF> mediaBoxes;
    // Text that went onto the page as text carries its fonts along; a page drawn as one picture has none.
    bool embedsFonts = false;
};

// The page count of the page tree and the size of each page, read from the file as a PDF reader
// starts: the objects of the page tree are never compressed.
PdfPages readPdfPages(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Latin-1 turns each byte into one character, so compressed parts of the file do no harm and
    // the ASCII names can still be searched for.
    const QString text = QString::fromLatin1(file.readAll());
    PdfPages pages;
    pages.embedsFonts = text.contains(QLatin1String("/FontFile"));
    // [^>]*? stops at the end of the dictionary, so the count belongs to the same object as the
    // type. For "/Type /Pages /Kids [...] /Count 1" the captured number is 1.
    const QRegularExpression count(QStringLiteral("/Type\\s*/Pages\\b[^>]*?/Count\\s+(\\d+)"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch counted = count.match(text);
    if (counted.hasMatch())
        pages.count = counted.captured(1).toInt();
    // The four numbers are two opposite corners, not a position and a size: [0 0 720 980] becomes
    // a rectangle at (0, 0) that is 720 wide and 980 high.
    const QRegularExpression box(
        QStringLiteral("/MediaBox\\s*\\[\\s*([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s*\\]"));
    for (auto it = box.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        pages.mediaBoxes.append(QRectF(QPointF(match.captured(1).toDouble(), match.captured(2).toDouble()),
            QPointF(match.captured(3).toDouble(), match.captured(4).toDouble())));
    }
    return pages;
}

// A print dialog the user answers at once: into `path` as a PDF file, or cancelled.
ShortcutCheatSheetPrinter::PrintDialogRunner answeringDialog(
    const QString& path, bool accept, int& shown, QString* documentName = nullptr)
{
    // The path is copied, but shown and documentName refer to the caller's variables, which have
    // to live as long as the function can be called.
    return [path, accept, &shown, documentName](QPrinter& printer) {
        ++shown;
        // Read before the answer is given, so the job must already have its name when the dialog
        // opens.
        if (documentName)
            *documentName = printer.docName();
        // The output is set even when the answer is no. If a cancelled job were printed after all,
        // the file at this path would give it away.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return accept;
    };
}

// Ink is any pixel with a grey value below 160 of 255, so pale tints do not count. The area must
// lie inside the image, as the pixels are read without a range check; an empty area has no ink.
bool hasInk(const QImage& image, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 160)
                return true;
    return false;
}

} // namespace

void TestShortcutCheatSheetPrinter::printingClosesThePanelThenPrintsOnePage()
{
    VirtualClock clock;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sheet.pdf"));
    // Listens from before the request, since the notification is sent within the call itself.
    NotificationLog log({Notifications::requestClosePopover});
    ShortcutCheatSheetPrinter printer;
    int dialogs = 0;
    printer.setPrintDialogRunner(answeringDialog(path, true, dialogs));
    QSignalSpy finished(&printer, &ShortcutCheatSheetPrinter::printFinished);

    printer.printShortcutCheatSheet();
    QCOMPARE(log.events(), QStringList {QString::fromLatin1(Notifications::requestClosePopover)});
    // 0.07 s is still short of the delay, and 0.07 + 0.02 = 0.09 s is past it, so the two steps
    // hold the delay between them.
    clock.advanceSeconds(0.07);
    QCOMPARE(dialogs, 0);
    clock.advanceSeconds(0.02);
    QCOMPARE(dialogs, 1);
    QCOMPARE(finished.count(), 1);
    // The signal carries true for a printed sheet and false for a cancelled dialog.
    QCOMPARE(finished.first().first().toBool(), true);
    QVERIFY(!printer.isPending());

    const PdfPages pages = readPdfPages(path);
    QCOMPARE(pages.count, 1);
    QCOMPARE(pages.mediaBoxes.size(), 1);
    // A PDF measures pages in points, so this is the sheet's own size and not that of some
    // standard paper.
    QCOMPARE(pages.mediaBoxes.first(), QRectF(0, 0, 720, 980));
    QVERIFY(pages.embedsFonts);
}

void TestShortcutCheatSheetPrinter::aPdfFileGetsTheSheetsPageWhateverPaperTheDialogSet()
{
    // The desktop's print dialog gives "Print to File (PDF)" its default paper, US Letter here.
    VirtualClock clock;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sheet.pdf"));
    ShortcutCheatSheetPrinter printer;
    int dialogs = 0;
    const ShortcutCheatSheetPrinter::PrintDialogRunner answer = answeringDialog(path, true, dialogs);
    // Sets Letter paper first, as a dialog might, then answers as usual. Letter is 612 x 792
    // points, so the page size below comes out right only if the printer sets the sheet's size
    // again after the dialog.
    printer.setPrintDialogRunner([&answer](QPrinter& target) {
        target.setPageSize(QPageSize(QPageSize::Letter));
        return answer(target);
    });
    printer.printShortcutCheatSheet();
    clock.advanceSeconds(ShortcutCheatSheetPrinter::printDelaySeconds + 0.01);
    QCOMPARE(dialogs, 1);
    const PdfPages pages = readPdfPages(path);
    QCOMPARE(pages.count, 1);
    QCOMPARE(pages.mediaBoxes, QList<QRectF>({QRectF(0, 0, 720, 980)}));
}

void TestShortcutCheatSheetPrinter::cancellingTheDialogPrintsNothing()
{
    VirtualClock clock;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sheet.pdf"));
    ShortcutCheatSheetPrinter printer;
    int dialogs = 0;
    printer.setPrintDialogRunner(answeringDialog(path, false, dialogs));
    QSignalSpy finished(&printer, &ShortcutCheatSheetPrinter::printFinished);
    printer.printShortcutCheatSheet();
    clock.advanceSeconds(ShortcutCheatSheetPrinter::printDelaySeconds);
    QCOMPARE(dialogs, 1);
    QCOMPARE(finished.count(), 1);
    // A cancelled job is reported too, so whoever waits for the end of printing is not left
    // waiting.
    QCOMPARE(finished.first().first().toBool(), false);
    QVERIFY(!QFile::exists(path));
}

void TestShortcutCheatSheetPrinter::aSecondRequestReplacesTheFirst()
{
    VirtualClock clock;
    QTemporaryDir folder;
    ShortcutCheatSheetPrinter printer;
    int dialogs = 0;
    printer.setPrintDialogRunner(
        answeringDialog(folder.filePath(QStringLiteral("sheet.pdf")), true, dialogs));
    printer.printShortcutCheatSheet();
    // The first request would be due before 0.09 s. After the second one at 0.05 s, the dialog is
    // still closed at 0.10 s and opens by 0.15 s, so the delay starts again with each request.
    clock.advanceSeconds(0.05);
    printer.printShortcutCheatSheet();
    clock.advanceSeconds(0.05);
    QCOMPARE(dialogs, 0);
    clock.advanceSeconds(0.05);
    QCOMPARE(dialogs, 1);
    // Another second without a second dialog shows that the first request was dropped and not just
    // put off.
    clock.advanceSeconds(1);
    QCOMPARE(dialogs, 1);
}

void TestShortcutCheatSheetPrinter::theJobIsNamedAfterTheApplicationAndTheSheet()
{
    L10n::setManualLanguageCode(QStringLiteral("en"));
    QCOMPARE(ShortcutCheatSheetPrinter::jobTitle(), QStringLiteral("Tessaline – Keyboard Shortcuts"));

    VirtualClock clock;
    QTemporaryDir folder;
    ShortcutCheatSheetPrinter printer;
    int dialogs = 0;
    QString documentName;
    // The dialog is cancelled because the name is all this test needs.
    printer.setPrintDialogRunner(
        answeringDialog(folder.filePath(QStringLiteral("sheet.pdf")), false, dialogs, &documentName));
    // Changed after the printer was built and before the request, so a name fixed in the
    // constructor would still be in the wrong language.
    L10n::setManualLanguageCode(QStringLiteral("de"));
    printer.printShortcutCheatSheet();
    clock.advanceSeconds(ShortcutCheatSheetPrinter::printDelaySeconds);
    QCOMPARE(documentName, QStringLiteral("Tessaline – Tastenkürzel"));
}

void TestShortcutCheatSheetPrinter::thePageHoldsTheSheet()
{
    L10n::setManualLanguageCode(QStringLiteral("en"));
    ShortcutCheatSheetPrintView sheet(shortcutCheatSheetGroups());
    // The sheet drawn onto a page at a printer's resolution, 300 dots per inch, as the printer draws it.
    constexpr double dotsPerInch = 300;
    // A point is 1/72 inch, so the page becomes 720 * 300 / 72 = 3000 pixels wide and 980 * 300 /
    // 72 = 4083 high after rounding.
    QImage page((ShortcutCheatSheetPrintView::sheetSize * dotsPerInch / 72).toSize(), QImage::Format_RGB32);
    // An image states its resolution in dots per metre: 300 / 0.0254 is about 11811. It makes the
    // painter see a device of 300 dots per inch.
    page.setDotsPerMeterX(int(std::lround(dotsPerInch / 0.0254)));
    page.setDotsPerMeterY(int(std::lround(dotsPerInch / 0.0254)));
    page.fill(Qt::white);
    {
        // The painter lives in a block of its own, so it has finished before the pixels are read.
        QPainter painter(&page);
        sheet.paintSheet(painter, QRectF(page.rect()));
    }
    // Turns lengths in the sheet's coordinates into page pixels. onPage rounds its rectangle
    // outwards, so no pixel at a widget's edge is missed.
    const double toPage = double(page.width()) / sheet.width();
    const auto onPage = [&](QWidget* widget) {
        const QRect area(widget->mapTo(&sheet, QPoint(0, 0)), widget->size());
        return QRectF(QPointF(area.topLeft()) * toPage, QSizeF(area.size()) * toPage).toAlignedRect();
    };
    QCOMPARE(sheet.appNameLabel()->text(), QStringLiteral("Tessaline"));
    QVERIFY(hasInk(page, onPage(sheet.appNameLabel())));

    // Two columns of cards, the preview's with its one row; every card on the page with its words.
    ShortcutCheatSheetGrid* grid = sheet.grid();
    QCOMPARE(grid->columnCount(), 2);
    QCOMPARE(grid->cards().size(), 5);
    QCOMPARE(grid->cards().at(2)->keyCaps().size(), 1);
    // Side by side in the first row, both from its top.
    QCOMPARE(grid->cards().at(0)->geometry().top(), grid->cards().at(1)->geometry().top());
    QVERIFY(grid->cards().at(0)->geometry().right() < grid->cards().at(1)->geometry().left());
    for (ShortcutCheatSheetGroupCard* card : grid->cards()) {
        QVERIFY(!onPage(card).isEmpty());
        // Checked before the ink, so that hasInk() gets no rectangle reaching beyond the image.
        QVERIFY(QRect(page.rect()).contains(onPage(card)));
        QVERIFY(hasInk(page, onPage(card->titleLabel())));
        QVERIFY(hasInk(page, onPage(card->descriptions().last())));
    }
    // Nothing is drawn larger than it was laid out: below the content the page stays blank.
    const int contentEnd = int(std::ceil(sheet.contentBottom() * toPage)) + 2;
    QVERIFY(!hasInk(page, QRect(0, contentEnd, page.width(), page.height() - contentEnd)));
}

void TestShortcutCheatSheetPrinter::theSheetFitsItsPageInEveryLanguage_data()
{
    QTest::addColumn<QString>("language");
    // Longer words wrap onto more lines and make the cards taller, so one language that fits says
    // nothing about the others.
    for (const QString& code : L10n::supportedLanguageCodes())
        QTest::addRow("%s", qPrintable(code)) << code;
}

void TestShortcutCheatSheetPrinter::theSheetFitsItsPageInEveryLanguage()
{
    QFETCH(QString, language);
    L10n::setManualLanguageCode(language);
    ShortcutCheatSheetPrintView sheet(shortcutCheatSheetGroups());
    // Nothing is shown or painted in this test, so the layout has to be asked for before any
    // height can be read.
    sheet.layOut();
    // The margin at the bottom grows with the scale the sheet is laid out at; the content has to
    // end above it, not just above the edge of the page.
    const int padding = int(26 * ShortcutCheatSheetPrintView::layoutScale);
    QVERIFY2(sheet.contentBottom() <= sheet.height() - padding,
        qPrintable(QStringLiteral("the sheet needs %1 of %2")
                       .arg(sheet.contentBottom())
                       .arg(sheet.height() - padding)));
    // Every description has the lines it wraps onto, and every key cap its whole text.
    for (ShortcutCheatSheetGroupCard* card : sheet.grid()->cards()) {
        // heightForWidth() gives the height the wrapped text needs at the label's present width; a
        // lower label would cut off its last line.
        for (QLabel* description : card->descriptions())
            QVERIFY2(description->height() >= description->heightForWidth(description->width()),
                qPrintable(description->text()));
        for (ShortcutKeyCap* cap : card->keyCaps())
            QVERIFY2(QFontMetricsF(cap->drawnFont()).horizontalAdvance(cap->drawnText())
                    <= cap->drawnTextArea().width() + 0.01,
                qPrintable(cap->keys()));
    }
}

// The sheet is made of widgets and measures fonts, so it needs a full QApplication.
QTEST_MAIN(TestShortcutCheatSheetPrinter)
#include "TestShortcutCheatSheetPrinter.moc"
