/*
 * Checks how a new border workflow model comes up and what the closing report of a batch run says
 * in several languages. The two report tests are data-driven: a _data() function lists a language
 * with the complete expected text, and the function of the same name switches L10n to that
 * language, builds the message and compares it whole, line breaks included. Qt runs init() and
 * cleanup() around each data row, so a row starts with its own settings file and the same system
 * language. No batch is run; the report functions get hand-made counts, URLs and failure texts.
 */
#include "AppSettings.h"
#include "BatchQueue.h"
#include "BatchReportTexts.h"
#include "BorderWorkflowModel.h"
#include "ColorSlotStore.h"
#include "FakeSystemAppearance.h"
#include "L10n.h"
#include "PresetStore.h"
#include "PreviewSessionStore.h"
#include "TestDefaults.h"
#include "VirtualClock.h"

#include <QTest>

class TestBorderWorkflowModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void startsWithItsStoresAndReady();
    void noticeText_data();
    void noticeText();
    void errorAndWriteProtectedText_data();
    void errorAndWriteProtectedText();

private:
    // Held by pointer so that init() can make a new one for each run and cleanup() can end it
    // before the next.
    std::unique_ptr<TestDefaults> m_file;
    VirtualClock m_clock;
    FakeSystemAppearance m_appearance;
};

void TestBorderWorkflowModel::init()
{
    m_file = std::make_unique<TestDefaults>();
    // Fixes the system language, so the English text expected at start-up does not depend on the
    // machine that runs the test.
    L10n::setSystemPreferredLanguages(QStringList {QStringLiteral("en-GB")});
}

void TestBorderWorkflowModel::cleanup()
{
    L10n::setSystemPreferredLanguages(std::nullopt);
    m_file.reset();
}

void TestBorderWorkflowModel::startsWithItsStoresAndReady()
{
    BorderWorkflowModel model;
    // Both sides use the same lookup, so this would also pass if t() handed back the bare key
    // name. The next line rules that out.
    QCOMPARE(model.statusText(), L10n::t(L10nKey::statusReady));
    QVERIFY(model.statusText() != QLatin1String("statusReady")); // the English table is in the resources
    QCOMPARE(model.presetStore().presets().size(), 8);
    QVERIFY(model.previewSessionStore().items().isEmpty());
    // Each store wrote what a first start writes.
    const QJsonObject written = m_file->writtenFile();
    // The model is still alive when the file is read, so these keys must have been written while
    // it was constructed, not when it is destroyed.
    QVERIFY(written.contains("randomizeBordersSeed"));
    QVERIFY(written.contains("presetSlots_v1"));
    QVERIFY(written.contains("colorSlots_v3"));
}

void TestBorderWorkflowModel::noticeText_data()
{
    using Move = BatchQueue::FallbackMove;
    using Kept = BatchQueue::RetainedOriginal;
    // Only builds URLs. The paths need not exist, because the report is made from the URLs alone.
    const auto url = [](const char* path) { return QUrl::fromLocalFile(QString::fromUtf8(path)); };
    // Each row below must stream its values in the order and with the types of these four columns.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QList<Move>>("moves");
    QTest::addColumn<QList<Kept>>("kept");
    QTest::addColumn<QString>("text");

    // Four moves, one more than the report names: the count says 4, but the examples stop after
    // a.jpg, b.jpg and c.jpg. All four went into a folder of the same name, which the report lists
    // once.
    const QList<Move> moves {{url("/usb/a.jpg"), url("/usb/Quorvel Trash/a.jpg")},
        {url("/usb/b.jpg"), url("/usb/Quorvel Trash/b.jpg")},
        {url("/usb/c.jpg"), url("/usb/Quorvel Trash/c.jpg")},
        {url("/usb/d.jpg"), url("/usb/Quorvel Trash/d.jpg")}};
    // After the URL come two reasons: the first is printed for the system Trash, the second for
    // the fallback folder.
    const QList<Kept> kept {{url("/ro/x.tif"), "Permission denied", "Read-only file system"}};

    // An empty list drops its whole section, heading and blank line included, so only the closing
    // line is left.
    QTest::newRow("nothing to report") << "en" << QList<Move>() << QList<Kept>() << "Done: 12 file(s) saved.";
    QTest::newRow("nothing to report, German")
        << "de" << QList<Move>() << QList<Kept>() << "Fertig: 12 Datei(en) gespeichert.";
    QTest::newRow("moves name the Trash, not another system's")
        << "en" << moves << QList<Kept>()
        << "4 original file(s) could not be moved to the Trash for this folder or volume.\n"
           "Quorvel moved them into “Quorvel Trash” right next to the original files instead.\n"
           "Examples: a.jpg, b.jpg, c.jpg\n"
           "Folders: Quorvel Trash\n\n"
           "Done: 12 file(s) saved.";
    // With both lists filled, the moves come first, then the kept originals, then the closing
    // line, with a blank line between sections. The two failure reasons stay in English inside the
    // German text.
    QTest::newRow("moves and kept originals, German")
        << "de" << moves.mid(0, 1) << kept
        << "1 Original(e) konnten auf diesem Ordner/Volume nicht in den Papierkorb gelegt werden.\n"
           "Quorvel hat sie stattdessen in „Quorvel Trash“ direkt neben den Originalen verschoben.\n"
           "Beispiele: a.jpg\n"
           "Ordner: Quorvel Trash\n\n"
           "1 Original(e) wurden nicht entfernt. Die exportierten Dateien wurden trotzdem erfolgreich "
           "gespeichert.\n"
           "Das passiert, wenn weder der normale Papierkorb noch „Quorvel Trash“ in diesem Ordner verfügbar "
           "oder beschreibbar war.\n"
           "Betroffen: x.tif\n"
           "System-Papierkorb: Permission denied\n"
           "Fallback-Ordner: Read-only file system\n\n"
           "Fertig: 12 Datei(en) gespeichert.";
    QTest::newRow("French, every line") << "fr" << QList<Move>() << kept
                                        << "1 original(aux) n’ont pas été supprimés. Les fichiers exportés "
                                           "ont tout de même été enregistrés.\n"
                                           "Cela se produit lorsque ni la corbeille habituelle ni « Quorvel "
                                           "Trash » dans ce dossier n’étaient "
                                           "disponibles ou accessibles en écriture.\n"
                                           "Concernés : x.tif\n"
                                           "Corbeille du système : Permission denied\n"
                                           "Dossier de repli : Read-only file system\n\n"
                                           "Terminé : 12 fichier(s) enregistré(s).";
    // Two moves give the count 2 and both names. The names are joined with a comma and a space
    // here too.
    QTest::newRow("Japanese, every line")
        << "ja" << moves.mid(0, 2) << QList<Kept>()
        << "このフォルダまたはボリュームでは、2 個のオリジナルをゴミ箱に移動できませんでした。\n"
           "代わりに Quorvel がオリジナルのすぐ隣の「Quorvel Trash」に移動しました。\n"
           "例: a.jpg, b.jpg\n"
           "フォルダ: Quorvel Trash\n\n"
           "完了: 12 個のファイルを保存しました。";
    // The numbers sit elsewhere in the Polish sentences: the 1 follows its noun in brackets and
    // the 12 ends the last line. The count therefore has to be filled into the translated
    // sentence, not put in front of it.
    QTest::newRow("Polish, every line")
        << "pl" << QList<Move>() << kept
        << "Nie usunięto oryginałów (1). Wyeksportowane pliki mimo to zapisano.\n"
           "Dzieje się tak, gdy ani zwykły kosz, ani „Quorvel Trash” w tym folderze nie były dostępne lub "
           "zapisywalne.\n"
           "Dotyczy: x.tif\n"
           "Kosz systemowy: Permission denied\n"
           "Folder zapasowy: Read-only file system\n\n"
           "Gotowe: zapisano plików: 12.";
}

void TestBorderWorkflowModel::noticeText()
{
    QFETCH(QString, language);
    QFETCH(QList<BatchQueue::FallbackMove>, moves);
    QFETCH(QList<BatchQueue::RetainedOriginal>, kept);
    QFETCH(QString, text);
    // Has to come before the message is built, since the texts are looked up during that call. The
    // 12 passed next is the number of saved files that closes each expected text.
    L10n::setManualLanguageCode(language);
    QCOMPARE(processingNoticeMessage(12, moves, kept), text);
}

void TestBorderWorkflowModel::errorAndWriteProtectedText_data()
{
    // Each text has three sections in a fixed order: the failed file, the write-protected original
    // and the 3 saved files.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");
    QTest::newRow("German") << "de"
                            << "1 Datei(en) konnten nicht verarbeitet werden:\nbad.jpg: kaputt\n\n"
                               "1 Original(e) sind schreibgeschützt und wurden nicht überschrieben. Für sie "
                               "wurde keine Datei gespeichert.\nBetroffen: ro.jpg\n\n"
                               "Fertig: 3 Datei(en) gespeichert.";
    QTest::newRow("Spanish")
        << "es"
        << "No se pudieron procesar 1 archivo(s):\nbad.jpg: kaputt\n\n"
           "1 original(es) están protegidos contra escritura y no se sobrescribieron. No "
           "se guardó ningún archivo para ellos.\nAfectados: ro.jpg\n\n"
           "Listo: 3 archivo(s) guardado(s).";
    QTest::newRow("Turkish") << "tr"
                             << "1 dosya işlenemedi:\nbad.jpg: kaputt\n\n"
                                "1 orijinal yazmaya karşı korumalı olduğundan üzerine yazılmadı. Bunlar için "
                                "dosya kaydedilmedi.\nEtkilenenler: ro.jpg\n\n"
                                "Tamamlandı: 3 dosya kaydedildi.";
    QTest::newRow("Chinese") << "zh"
                             << "1 个文件无法处理：\nbad.jpg: kaputt\n\n"
                                "1 个原始文件受写保护，未被覆盖。未为它们保存任何文件。\n涉及：ro.jpg\n\n"
                                "完成：已保存 3 个文件。";
}

// The report of a run with a failed file and a write-protected original: every line it writes
// itself is in the interface language (the failure's own message is passed on as it came).
void TestBorderWorkflowModel::errorAndWriteProtectedText()
{
    QFETCH(QString, language);
    QFETCH(QString, text);
    L10n::setManualLanguageCode(language);
    // The report shortens the URL to its file name, so /in/bad.jpg appears as bad.jpg, followed by
    // the message.
    const QList<BatchQueue::ProcessingError> errors {
        {QUrl::fromLocalFile(QStringLiteral("/in/bad.jpg")), QStringLiteral("kaputt")}};
    // The three empty lists in the middle must add no lines. The last list holds the
    // write-protected originals, and 3 is the number of saved files.
    QCOMPARE(
        processingErrorMessage(3, errors, {}, {}, {}, {QUrl::fromLocalFile(QStringLiteral("/ro/ro.jpg"))}),
        text);
}

// Starts a QCoreApplication only, so these tests run without a display. The moc file has to be
// included below because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestBorderWorkflowModel)
#include "TestBorderWorkflowModel.moc"
