/*
 * Gives each batch test a clean starting state and finds the bordered files a run leaves behind.
 * setUpBatchTest() has to run before makeModel(), or the model starts without the private defaults
 * and language. Models write into the fixture's lists through the captured pointer, so a test must
 * destroy its model before the fixture goes.
 */
#include "BatchTestFixture.h"

#include "ImageFixtures.h"
#include "L10n.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {

// Only the file name is matched, so a folder with -border- in its own name does not turn its
// contents into outputs.
QStringList bordered(const QString& folder, QDir::Filters filters, bool relativePaths)
{
    QStringList found;
    QDirIterator it(folder, filters, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QFileInfo(path).fileName();
        if (name.contains(QLatin1String("-border-")))
            found.append(relativePaths ? QDir(folder).relativeFilePath(path) : name);
    }
    // QDirIterator promises no order; sorting lets a test compare with a fixed list.
    found.sort();
    return found;
}

} // namespace

QUrl BatchTestFixture::fileURL(const QString& path)
{
    return QUrl::fromLocalFile(path);
}

QString BatchTestFixture::photo(const QString& folder, const QString& name)
{
    QDir().mkpath(folder);
    return ImageFixtures::jpeg(folder, name, 64, 48);
}

QStringList BatchTestFixture::outputsUnder(const QString& folder)
{
    return bordered(folder, QDir::Files | QDir::Hidden, true);
}

QStringList BatchTestFixture::outputNamesUnder(const QString& folder)
{
    return bordered(folder, QDir::Files, false);
}

void BatchTestFixture::setUpBatchTest()
{
    m_defaults = std::make_unique<TestDefaults>();
    L10n::setSystemPreferredLanguages(QStringList {QStringLiteral("en-GB")});
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_root = m_folder->path();
    m_alerts.clear();
    m_answer = 0;
    m_statusTexts.clear();
}

void BatchTestFixture::tearDownBatchTest()
{
    L10n::setSystemPreferredLanguages(std::nullopt);
    // Destroying the QTemporaryDir deletes the folder and everything written into it.
    m_folder.reset();
    m_defaults.reset();
}

std::unique_ptr<BorderWorkflowModel> BatchTestFixture::makeModel()
{
    auto model = std::make_unique<BorderWorkflowModel>();
    model->setAlertPresenter([this](const BorderWorkflowModel::Alert& alert) {
        m_alerts.append(alert);
        // Read when the alert comes up, so a test may change the answer after making the model.
        return m_answer;
    });
    // The model is the context: its texts are recorded for as long as it lives.
    QObject::connect(model.get(), &BorderWorkflowModel::statusTextChanged, model.get(),
        [this](const QString& text) { m_statusTexts.append(text); });
    return model;
}
