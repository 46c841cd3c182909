#pragma once
// A private user-defaults file in a temporary folder, installed as the standard store while it lives.

#include "UserDefaults.h"

#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>

class TestDefaults
{
public:
    // Starts from `contents`, as if a person had written that file by hand.
    explicit TestDefaults(const QJsonObject& contents = {});
    ~TestDefaults();

    UserDefaults& defaults() { return *m_defaults; }
    QString folder() const { return m_folder.path(); }
    // The file as it is on disk after the pending writes.
    QJsonObject writtenFile();
    // A new store reading the same file, as the next start of the application would.
    void reopen();

private:
    QTemporaryDir m_folder;
    std::unique_ptr<UserDefaults> m_defaults;
};
