#pragma once
// What the batch tests set up around each test function: a private defaults file, British English
// and a temporary folder for the photos and their outputs, and models whose alerts and status texts
// are recorded. A test class derives from it next to QObject and calls it from init() and cleanup().

#include "BatchQueue.h"
#include "BorderWorkflowModel.h"
#include "TestDefaults.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

// Waits until a run has started (the spy saw it) and ended again with its counters reset.
#define WAIT_FOR_RUN_END(model, processingSpy)                                                               \
    QTRY_VERIFY_WITH_TIMEOUT(!(processingSpy).isEmpty() && !(model).batchQueue().isProcessing()              \
            && (model).batchQueue().processingTotal() == 0,                                                  \
        BatchTestFixture::runTimeout)

class BatchTestFixture
{
public:
    static constexpr int runTimeout = 60000;

    static QUrl fileURL(const QString& path);
    // A small JPEG named `name` in `folder`, which is made when missing.
    static QString photo(const QString& folder, const QString& name);
    // Every bordered output under `folder`, hidden ones too, as paths relative to it.
    static QStringList outputsUnder(const QString& folder);
    // The file names of the bordered outputs under `folder`, sorted.
    static QStringList outputNamesUnder(const QString& folder);

protected:
    // From init(): the defaults file, the language, an empty folder at m_root, nothing recorded.
    void setUpBatchTest();
    // From cleanup(): the language, the folder and the defaults file.
    void tearDownBatchTest();
    // A model whose presenter records each alert and answers m_answer, and whose status texts are
    // recorded.
    std::unique_ptr<BorderWorkflowModel> makeModel();

    std::unique_ptr<TestDefaults> m_defaults;
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_root;
    QList<BorderWorkflowModel::Alert> m_alerts;
    int m_answer = 0;
    QStringList m_statusTexts;
};
