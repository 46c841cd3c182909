/*
 * Keeps a store in a temporary folder installed as the standard one, optionally seeded from JSON,
 * and can flush it to disk to inspect the file or to start afresh from it.
 */
#include "TestDefaults.h"

#include <QFile>
#include <QJsonDocument>

TestDefaults::TestDefaults(const QJsonObject& contents)
{
    // The seed must be on disk before the store is constructed over the folder; empty contents
    // write no file at all.
    if (!contents.isEmpty()) {
        QFile file(m_folder.filePath(QStringLiteral("Tessaline.json")));
        if (file.open(QIODevice::WriteOnly))
            file.write(QJsonDocument(contents).toJson());
    }
    m_defaults = std::make_unique<UserDefaults>(m_folder.path());
    UserDefaults::setStandard(m_defaults.get());
}

TestDefaults::~TestDefaults()
{
    UserDefaults::setStandard(nullptr);
}

QJsonObject TestDefaults::writtenFile()
{
    m_defaults->flush();
    QFile file(m_defaults->filePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

void TestDefaults::reopen()
{
    // Without the flush, pending writes would be missing from the file the new store reads.
    m_defaults->flush();
    UserDefaults::setStandard(nullptr);
    m_defaults = std::make_unique<UserDefaults>(m_folder.path());
    UserDefaults::setStandard(m_defaults.get());
}
