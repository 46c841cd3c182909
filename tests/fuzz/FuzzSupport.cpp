/*
 * Moves the process into a throwaway home and ends it when a check fails. The environment
 * variables are set before the application object exists, so later lookups through them land in
 * the scratch folder.
 */
#include "FuzzSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace fuzz {

namespace {

QTemporaryDir* scratch = nullptr;

void removeScratch()
{
    delete scratch;
    scratch = nullptr;
}

} // namespace

void fail(const char* condition, const char* file, int line, const QString& detail)
{
    std::fprintf(stderr, "%s:%d: broken promise: %s\n", file, line, condition);
    if (!detail.isEmpty())
        std::fprintf(stderr, "  %s\n", detail.toLocal8Bit().constData());
    std::fflush(stderr);
    // Abort skips the atexit handlers, so a failed check leaves the scratch folder on disk.
    std::abort();
}

void startApplication()
{
    // A repeated call must stop here, or it would replace the scratch pointer and leak the first
    // folder.
    if (QCoreApplication::instance())
        return;
    scratch = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/tessaline-fuzz-XXXXXX"));
    if (!scratch->isValid())
        fail("scratch->isValid()", __FILE__, __LINE__);
    std::atexit(removeScratch);
    const QByteArray home = QFile::encodeName(scratch->path());
    qputenv("XDG_CONFIG_HOME", home + "/config");
    qputenv("XDG_RUNTIME_DIR", home + "/runtime");
    qputenv("HOME", home + "/home");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    for (const char* sub : {"config", "runtime", "home"})
        QDir(scratch->path()).mkpath(QString::fromLatin1(sub));
    // The XDG rules require a runtime folder that its owner alone can access, mode 0700.
    QFile::setPermissions(
        scratch->path() + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // QCoreApplication keeps references to argc and argv, so they must outlive this function.
    static int argc = 1;
    static char name[] = "tessaline-fuzz";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
}

QString scratchFolder()
{
    return scratch ? scratch->path() : QString();
}

} // namespace fuzz
