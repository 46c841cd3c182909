// The command line: any arguments (the input split at zero bytes, the first being the program's
// name), in a folder where one photo and one file named like an option exist.
//
// Promises: every input named becomes one absolute local file URL, in order, and nothing else
// does; an argument that starts with '-' and names no file is an option and is dropped until "--";
// empty arguments are skipped; "~" means the home folder.

#include "AppDelegate.h"
#include "FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startApplication();
    const QString home = QDir::homePath();
    for (const char* name : {"photo.jpg", "-rf.jpg"}) {
        QFile file(home + QLatin1Char('/') + QString::fromLatin1(name));
        if (!file.open(QIODevice::WriteOnly))
            fuzz::fail("file.open", __FILE__, __LINE__);
    }
    QDir::setCurrent(home);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QStringList arguments;
    for (const QByteArray& argument : fuzz::bytes(data, size).split('\0'))
        arguments.append(QFile::decodeName(argument));

    const QList<QUrl> urls = AppDelegate::parseCommandLineInputURLs(arguments);

    qsizetype next = 0;
    bool optionsEnded = false;
    for (const QString& argument : arguments.mid(1)) {
        if (argument.isEmpty())
            continue;
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        QString path = argument;
        if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
            path = QDir::homePath() + path.mid(1);
        if (!path.startsWith(QLatin1Char('/')))
            path = QDir::currentPath() + QLatin1Char('/') + path;
        const bool option
            = !optionsEnded && argument.startsWith(QLatin1Char('-')) && !QFileInfo::exists(path);
        if (option)
            continue;
        FUZZ_CHECK(next < urls.size(), argument);
        const QUrl& url = urls.at(next++);
        FUZZ_CHECK(url.isLocalFile(), url.toString());
        const QString local = url.toLocalFile();
        FUZZ_CHECK(QDir::isAbsolutePath(local), local);
        FUZZ_CHECK(QDir::cleanPath(local) == QDir::cleanPath(path), argument + QLatin1String(" -> ") + local);
    }
    FUZZ_CHECK(next == urls.size());
    return 0;
}
