#include "HelpDocumentOpener.h"

#include "L10n.h"
#include "TemporaryFiles.h"

#include <QDesktopServices>
#include <QFile>
#include <QLoggingCategory>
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

    // A fixed name in a shared folder could be made a link to another file or be read by others;
    // a fresh name created exclusively, in a folder only the user can enter, cannot.
    const QString path
        = TemporaryFiles::makeFilePath(QStringLiteral("Tessaline-Help-%1-").arg(code), QStringLiteral("txt"));
    if (path.isEmpty()) {
        qCWarning(helpLog) << "[Help] no private temporary folder for the help document";
        return false;
    }
    QFile copy(path);
    const QByteArray contents = BuildFeatures::filteredHelpText(source).toUtf8() + '\n';
    if (!copy.open(
            QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        qCWarning(helpLog) << "[Help] could not create the help document:" << copy.errorString();
        return false;
    }
    if (copy.write(contents) != contents.size() || !copy.flush()) {
        // The resource itself lives inside the executable, where no editor can open it, so a
        // half-written copy is all there would be to show.
        qCWarning(helpLog) << "[Help] could not write the help document:" << copy.errorString();
        copy.remove();
        return false;
    }
    copy.close();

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
