/*
 * Runs the print presenter with an injected dialog that redirects the printer into a PDF file,
 * then inspects that file to see what was printed. The dialog's answer picks the path: on yes the
 * file must hold the picture, on no it must not exist.
 */
#include "PrintDialogPrintPresenter.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

// The model's printing through the print dialog: one page with the picture once the dialog says
// yes, nothing at all when it says no.
class TestPrintPresenter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void printsOnePageWithThePicture();
    void cancelledPrintDialogPrintsNothing();

private:
    // A print dialog that sends the page into a PDF file and answers `print`.
    PrintDialogRunner intoPdf(bool print)
    {
        return [this, print](QPrinter& printer) {
            ++m_dialogs;
            // Reading the title here shows that it is set before the dialog runs.
            m_jobTitle = printer.docName();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(m_pdf);
            return print;
        };
    }

    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_pdf;
    QString m_jobTitle;
    int m_dialogs = 0;
    QImage m_picture;
};

void TestPrintPresenter::init()
{
    // Each test gets a new folder, so a page.pdf left by an earlier one cannot be mistaken for its
    // own.
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_pdf = m_folder->filePath(QStringLiteral("page.pdf"));
    m_jobTitle.clear();
    m_dialogs = 0;
    m_picture = QImage(300, 200, QImage::Format_RGB32);
    m_picture.fill(QColor(30, 120, 200));
}

void TestPrintPresenter::printsOnePageWithThePicture()
{
    printDialogPrintPresenter(intoPdf(true))(m_picture, QStringLiteral("Tessaline \u2013 a.jpg"));
    QCOMPARE(m_dialogs, 1);
    QCOMPARE(m_jobTitle, QStringLiteral("Tessaline \u2013 a.jpg"));
    QFile file(m_pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray contents = file.readAll();
    QVERIFY(contents.startsWith("%PDF"));
    QVERIFY(contents.contains("/Subtype /Image"));
    // The character after "/Page" tells a page object from the page tree's "/Type /Pages", which a
    // plain search would count too.
    QCOMPARE(
        contents.count("/Type /Page\n") + contents.count("/Type /Page\r") + contents.count("/Type /Page "),
        1);
}

void TestPrintPresenter::cancelledPrintDialogPrintsNothing()
{
    printDialogPrintPresenter(intoPdf(false))(m_picture, QStringLiteral("Tessaline"));
    // Proves the dialog was asked; otherwise a presenter that did nothing at all would pass as
    // well.
    QCOMPARE(m_dialogs, 1);
    QVERIFY(!QFileInfo::exists(m_pdf));
}

QTEST_MAIN(TestPrintPresenter)
#include "TestPrintPresenter.moc"
