#pragma once
// What a model test sets up around each test function: a private defaults file, British English, a
// temporary folder for its photos and the model, on virtual time and a desktop whose scheme the test
// switches. A test class derives from it next to QObject and calls it from init() and cleanup().

#include "BorderWorkflowModel.h"
#include "FakeSystemAppearance.h"
#include "TestDefaults.h"
#include "VirtualClock.h"

#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

class ModelTestFixture
{
protected:
    // From init(): the defaults file, the language and an empty folder; no model yet.
    void setUpModelTest();
    // A new model whose widths are in pixels, so that the sizes a test names are exact.
    void makePixelModel();
    // A new model over a new defaults file holding storedValues, for the settings that have no
    // setter. The old store must be gone before the next one is installed.
    void remakeModel(const QJsonObject& storedValues);
    // From cleanup(): the model first, then the folder, the language and the defaults file.
    void tearDownModelTest();

    // A JPEG of that size in the test's folder.
    QUrl photoFixture(const QString& name, int width, int height) const;
    // Lets the scheduled refresh fire and waits for its render to arrive.
    void settle(double seconds = 0.25);
    // Shows a photo as the preview and waits until its colours have been extracted.
    void loadPhotoColours();

    std::unique_ptr<TestDefaults> m_file;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<BorderWorkflowModel> m_model;
    VirtualClock m_clock;
    FakeSystemAppearance m_appearance;
    QUrl m_photo;
};
