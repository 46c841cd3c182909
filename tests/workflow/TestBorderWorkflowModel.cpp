#include "AppSettings.h"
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

private:
    std::unique_ptr<TestDefaults> m_file;
    VirtualClock m_clock;
    FakeSystemAppearance m_appearance;
};

void TestBorderWorkflowModel::init()
{
    m_file = std::make_unique<TestDefaults>();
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
    QCOMPARE(model.statusText(), L10n::t(L10nKey::statusReady));
    QVERIFY(model.statusText() != QLatin1String("statusReady")); // the English table is in the resources
    QCOMPARE(model.presetStore().presets().size(), 8);
    QVERIFY(model.previewSessionStore().items().isEmpty());
    // Each store wrote what a first start writes.
    const QJsonObject written = m_file->writtenFile();
    QVERIFY(written.contains("randomizeBordersSeed"));
    QVERIFY(written.contains("presetSlots_v1"));
    QVERIFY(written.contains("colorSlots_v3"));
}

void TestBorderWorkflowModel::noticeText_data()
{
    using Move = BorderWorkflowModel::FallbackMove;
    using Kept = BorderWorkflowModel::RetainedOriginal;
    const auto url = [](const char* path) { return QUrl::fromLocalFile(QString::fromUtf8(path)); };
    QTest::addColumn<QString>("language");
    QTest::addColumn<QList<Move>>("moves");
    QTest::addColumn<QList<Kept>>("kept");
    QTest::addColumn<QString>("text");

    const QList<Move> moves {{url("/usb/a.jpg"), url("/usb/Quorvel Trash/a.jpg")},
        {url("/usb/b.jpg"), url("/usb/Quorvel Trash/b.jpg")},
        {url("/usb/c.jpg"), url("/usb/Quorvel Trash/c.jpg")},
        {url("/usb/d.jpg"), url("/usb/Quorvel Trash/d.jpg")}};
    const QList<Kept> kept {{url("/ro/x.tif"), "Permission denied", "Read-only file system"}};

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
    QTest::newRow("other languages read English")
        << "fr" << QList<Move>() << kept
        << "1 original file(s) were not removed. The exported files were still saved successfully.\n"
           "This happens when neither the normal Trash nor “Quorvel Trash” in that folder was available or "
           "writable.\n"
           "Affected: x.tif\n"
           "System Trash: Permission denied\n"
           "Fallback folder: Read-only file system\n\n"
           "Done: 12 file(s) saved.";
}

void TestBorderWorkflowModel::noticeText()
{
    QFETCH(QString, language);
    QFETCH(QList<BorderWorkflowModel::FallbackMove>, moves);
    QFETCH(QList<BorderWorkflowModel::RetainedOriginal>, kept);
    QFETCH(QString, text);
    L10n::setManualLanguageCode(language);
    QCOMPARE(BorderWorkflowModel::processingNoticeMessage(12, moves, kept), text);
}

QTEST_GUILESS_MAIN(TestBorderWorkflowModel)
#include "TestBorderWorkflowModel.moc"
