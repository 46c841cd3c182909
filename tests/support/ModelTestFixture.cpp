/*
 * Builds a test's surroundings in layers and takes them down in reverse: the store, the language
 * and the folder first, then the model through a separate call, so that a test can choose how it
 * is made. Once a model exists, the helpers drive it by moving virtual time and then waiting for
 * its preview renders.
 */
#include "ModelTestFixture.h"

#include "AppSettings.h"
#include "ImageFixtures.h"
#include "L10n.h"
#include "LivePreview.h"
#include "PreviewSession.h"
#include "SmartLooks.h"

#include <QCoreApplication>
#include <QTest>

void ModelTestFixture::setUpModelTest()
{
    m_file = std::make_unique<TestDefaults>();
    L10n::setSystemPreferredLanguages(QStringList {QStringLiteral("en-GB")});
    m_folder = std::make_unique<QTemporaryDir>();
}

void ModelTestFixture::makePixelModel()
{
    m_model = std::make_unique<BorderWorkflowModel>();
    m_model->settings().setPrimaryWidthUnit(WidthUnit::pixel);
}

void ModelTestFixture::remakeModel(const QJsonObject& storedValues)
{
    m_model.reset();
    // Assigning the new store straight over the old one would construct it first and then run the
    // old one's destructor, which sets the standard store to null and so uninstalls the new one.
    m_file.reset();
    m_file = std::make_unique<TestDefaults>(storedValues);
    m_model = std::make_unique<BorderWorkflowModel>();
}

void ModelTestFixture::tearDownModelTest()
{
    m_model.reset();
    m_folder.reset();
    L10n::setSystemPreferredLanguages(std::nullopt);
    m_file.reset();
}

QUrl ModelTestFixture::photoFixture(const QString& name, int width, int height) const
{
    return QUrl::fromLocalFile(ImageFixtures::jpeg(m_folder->path(), name, width, height));
}

void ModelTestFixture::settle(double seconds)
{
    m_clock.advanceSeconds(seconds);
    m_model->livePreview().waitForPreviewRenders();
    QCoreApplication::processEvents();
}

void ModelTestFixture::loadPhotoColours()
{
    m_model->previewSession().setPreviewSources({photoFixture("photo.jpg", 120, 80)});
    QVERIFY(QTest::qWaitFor(
        [this] {
            // Virtual time stands still while qWaitFor polls, so each poll has to move it on for
            // scheduled work to fall due.
            m_clock.advanceSeconds(0.2);
            m_model->livePreview().waitForPreviewRenders();
            return !m_model->smartLooks().extractedColors().isEmpty();
        },
        20000));
}
