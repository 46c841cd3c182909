#include "HelpDocumentOpener.h"

#include "L10n.h"
#include "TemporaryFiles.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStringList>

namespace {

Q_LOGGING_CATEGORY(helpLog, "tessaline.help")

// Matched as substrings of the lower-cased line; the spaces belong to the terms.
const QStringList cropTerms {QStringLiteral(" crop"), QStringLiteral("crop "), QStringLiteral("cropping"),
    QStringLiteral("recorte"), QStringLiteral("recadr"), QStringLiteral("ritagli"),
    QStringLiteral("ritaglio"), QStringLiteral("kadrow"), QStringLiteral("kadr"), QStringLiteral("beskär"),
    QStringLiteral("kırp"), QStringLiteral("bildausschnitt"), QStringLiteral("uitsnede"),
    QStringLiteral("corte"), QStringLiteral("cadra"), QStringLiteral("裁切"), QStringLiteral("裁剪"),
    QStringLiteral("トリミ"), QStringLiteral("切り抜き"), QStringLiteral("cadro"), QStringLiteral("beschne"),
    QStringLiteral("trim ")};
const QStringList editorTerms {QStringLiteral("editor"), QStringLiteral("vorher/nachher"),
    QStringLiteral("before/after"), QStringLiteral("compare"), QStringLiteral("toggle e"),
    QStringLiteral("shortcut e")};
const QStringList multiplePreviewTerms {QStringLiteral("mehrere bilder"),
    QStringLiteral("mehrere vorschaubilder"), QStringLiteral("multiple preview"),
    QStringLiteral("multiple images"), QStringLiteral("loaded preview images"), QStringLiteral("←"),
    QStringLiteral("→")};

bool mentionsAny(const QString& lowerLine, const QStringList& terms)
{
    for (const QString& term : terms) {
        if (lowerLine.contains(term))
            return true;
    }
    return false;
}

HelpDocumentOpener::Opener& testOpener()
{
    static HelpDocumentOpener::Opener opener;
    return opener;
}

QString readResource(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Leaves a copy that already says the same alone, so an editor showing it is not told that it
// changed on disk; otherwise replaces it whole, never leaving half a text behind.
bool writeIfChanged(const QString& path, const QByteArray& contents)
{
    const QFileInfo existing(path);
    if (existing.isFile() && !existing.isSymLink() && existing.size() == contents.size()) {
        QFile current(path);
        if (current.open(QIODevice::ReadOnly) && current.readAll() == contents)
            return true;
    }
    QSaveFile copy(path);
    if (!copy.open(QIODevice::WriteOnly) || copy.write(contents) != contents.size()) {
        qCWarning(helpLog) << "[Help] could not write the help document:" << copy.errorString();
        return false;
    }
    copy.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!copy.commit()) {
        // The resource itself lives inside the executable, where no editor can open it, so the
        // copy is all there would be to show.
        qCWarning(helpLog) << "[Help] could not write the help document:" << copy.errorString();
        return false;
    }
    return true;
}

} // namespace

QString BuildFeatures::filteredHelpText(const QString& text)
{
    QStringList kept;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString lower = line.toLower();
        if (mentionsAny(lower, cropTerms) || mentionsAny(lower, editorTerms)
            || mentionsAny(lower, multiplePreviewTerms))
            continue;
        kept.append(line);
    }
    QString joined = kept.join(QLatin1Char('\n'));
    while (joined.contains(QStringLiteral("\n\n\n")))
        joined.replace(QStringLiteral("\n\n\n"), QStringLiteral("\n\n"));
    return joined.trimmed();
}

QString HelpDocumentOpener::helpText(const QString& languageCode)
{
    const QString own = readResource(QStringLiteral(":/help/README-%1.txt").arg(languageCode));
    if (!own.isEmpty())
        return own;
    return readResource(QStringLiteral(":/help/README-en.txt"));
}

bool HelpDocumentOpener::openReadmeInTextEdit()
{
    const QString code = L10n::currentLanguageCode();
    const QString source = helpText(code);
    if (source.isEmpty())
        return false;

    // One copy per language, in a folder only the user can enter: nobody else can plant a link
    // under its name or read it.
    const QString folder = TemporaryFiles::directory();
    if (folder.isEmpty()) {
        qCWarning(helpLog) << "[Help] no private temporary folder for the help document";
        return false;
    }
    const QString path = folder + QStringLiteral("/Tessaline-Help-%1.txt").arg(code);
    const QByteArray contents = BuildFeatures::filteredHelpText(source).toUtf8() + '\n';
    if (!writeIfChanged(path, contents))
        return false;

    const QUrl url = QUrl::fromLocalFile(path);
    if (testOpener())
        return testOpener()(url);
    if (!QDesktopServices::openUrl(url)) {
        qCWarning(helpLog) << "[Help] no application opens the help document";
        return false;
    }
    return true;
}

void HelpDocumentOpener::setOpenerForTesting(Opener opener)
{
    testOpener() = std::move(opener);
}
