// Pasting and clearing the preview source, and copying the framed picture to the clipboard.
//
// The clipboard button is polled by the panel a few times a second, so its answer is decided once per
// clipboard change and only shallowly, off the main thread:
// - image data counts when the clipboard offers a QImage or any image MIME type Qt can decode;
// - a local file counts when it is a regular file with a supported image extension (its contents are
//   not opened), and a folder counts when such a file lies directly inside it (subfolders are not
//   entered); a text clipping counts by its extension alone, as on a drop.
// The paste itself resolves fully, also off the main thread, so a file that only looks like an image
// is reported there.

#include "ClipboardIntake.h"

#include "AppSettings.h"
#include "BackgroundTask.h"
#include "BorderProcessor.h"
#include "BorderWorkflowModel.h"
#include "ImageInputResolver.h"
#include "L10n.h"
#include "LivePreview.h"
#include "OutputActions.h"
#include "PreviewSession.h"
#include "PreviewSessionStore.h"
#include "RenderConfigurationBuilder.h"
#include "SmartLooks.h"
#include "TaskPriority.h"
#include "TemporaryFiles.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QPointer>
#include <QSaveFile>
#include <QThreadPool>

#include <algorithm>

namespace {

const QString pastedImagePrefix = QStringLiteral("Tessaline-Clipboard-");
const QString exportFolderPrefix = QStringLiteral("Tessaline-Clipboard-Export-");
const QString textClippingExtension = QStringLiteral("textclipping");

// Without a GUI application there is no clipboard to ask.
QClipboard* guiClipboard()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    return QGuiApplication::clipboard();
}

const QMimeData* clipboardContents()
{
    QClipboard* clipboard = guiClipboard();
    return clipboard ? clipboard->mimeData() : nullptr;
}

// File URLs only: a web address on the clipboard is no file of the user's.
QList<QUrl> localFileURLs(const QMimeData* data)
{
    QList<QUrl> files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            files.append(url);
    }
    return files;
}

QStringList decodableImageMimeTypes()
{
    static const QStringList types = [] {
        QStringList found;
        for (const QByteArray& type : QImageReader::supportedMimeTypes()) {
            if (type.startsWith("image/"))
                found.append(QString::fromLatin1(type));
        }
        return found;
    }();
    return types;
}

// By the offered formats alone; nothing is transferred or decoded.
bool offersImageData(const QMimeData* data)
{
    if (!data)
        return false;
    if (data->hasImage())
        return true;
    const QStringList formats = data->formats();
    const QStringList decodable = decodableImageMimeTypes();
    return std::any_of(formats.begin(), formats.end(),
        [&decodable](const QString& format) { return decodable.contains(format, Qt::CaseInsensitive); });
}

QImage clipboardImage(const QMimeData* data)
{
    if (!data)
        return {};
    if (data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        if (!image.isNull())
            return image;
    }
    const QStringList decodable = decodableImageMimeTypes();
    for (const QString& format : data->formats()) {
        if (!decodable.contains(format, Qt::CaseInsensitive))
            continue;
        const QImage image = QImage::fromData(data->data(format));
        if (!image.isNull())
            return image;
    }
    return {};
}

bool isClipping(const QString& path)
{
    return QFileInfo(path).suffix().compare(textClippingExtension, Qt::CaseInsensitive) == 0;
}

// A regular file with a supported extension; the resolver's drop-time filter opens no image for it.
bool looksLikeImageFile(const QString& path)
{
    return !ImageInputResolver().sanitizeInputURLs({QUrl::fromLocalFile(path)}).isEmpty();
}

// The shallow decision described at the top of this file. Runs off the main thread.
bool looksLoadable(const QList<QUrl>& files)
{
    for (const QUrl& url : files) {
        const QString path = url.toLocalFile();
        if (isClipping(path))
            return true;
        const QFileInfo info(path);
        if (info.isDir()) {
            // Hidden entries are skipped, as the full scan skips them.
            QDirIterator entries(path, QDir::Files | QDir::NoDotAndDotDot);
            while (entries.hasNext()) {
                const QString entry = entries.next();
                if (!isClipping(entry) && looksLikeImageFile(entry))
                    return true;
            }
            continue;
        }
        if (info.isFile() && looksLikeImageFile(path))
            return true;
    }
    return false;
}

} // namespace

ClipboardIntake::ClipboardIntake(BorderWorkflowModel& model, QObject* parent)
    : QObject(parent)
    , m_model(model)
{
}

ClipboardIntake::~ClipboardIntake()
{
    // The pool's destructor waits for the looks still running.
    if (m_clipboardCheckPool)
        m_clipboardCheckPool->clear();
}

bool ClipboardIntake::canLoadPreviewFromClipboard()
{
    watchClipboard();
    return m_clipboardLoadable;
}

void ClipboardIntake::waitForClipboardChecks()
{
    if (m_clipboardCheckPool)
        m_clipboardCheckPool->waitForDone();
}

void ClipboardIntake::watchClipboard()
{
    if (m_clipboardWatched)
        return;
    QClipboard* clipboard = guiClipboard();
    if (!clipboard)
        return;
    m_clipboardWatched = true;
    connect(clipboard, &QClipboard::dataChanged, this, [this] { refreshClipboardDecision(); });
    refreshClipboardDecision();
}

void ClipboardIntake::refreshClipboardDecision()
{
    // Every change makes a look still running answer for contents that are gone.
    m_clipboardLookStop.request_stop();
    m_clipboardLookStop = std::stop_source();
    m_clipboardLoadable = false;
    const QMimeData* data = clipboardContents();
    // Image data makes the answer yes whatever the files say: the paste falls back to it.
    if (offersImageData(data)) {
        m_clipboardLoadable = true;
        return;
    }
    const QList<QUrl> files = localFileURLs(data);
    if (files.isEmpty())
        return;
    runInBackground(
        clipboardPool(), TaskPriority::background, this, [files] { return looksLoadable(files); },
        [this](bool loadable) { m_clipboardLoadable = loadable; }, {m_clipboardLookStop.get_token(), {}});
}

QThreadPool& ClipboardIntake::clipboardPool()
{
    if (!m_clipboardCheckPool)
        m_clipboardCheckPool = std::make_unique<QThreadPool>();
    return *m_clipboardCheckPool;
}

void ClipboardIntake::loadPreviewFromClipboard()
{
    // A newer paste, or a preview chosen meanwhile, makes an earlier paste still resolving stale.
    m_clipboardPasteStop.request_stop();
    m_clipboardPasteStop = std::stop_source();
    const QMimeData* data = clipboardContents();
    const QList<QUrl> files = localFileURLs(data);
    // Taken now: by the time the files are resolved, the clipboard may hold something else.
    const QImage image = offersImageData(data) ? clipboardImage(data) : QImage();
    if (files.isEmpty()) {
        loadPreviewFromClipboardImage(image);
        return;
    }
    // A copied folder is resolved in full, which takes long for a large one.
    const QUrl sourceAtPaste = m_model.livePreview().previewSourceURL();
    runInBackground(
        clipboardPool(), TaskPriority::background, this,
        [files] { return PreviewSession::firstImageURL(files); },
        [this, image](const std::optional<QUrl>& file) {
            if (file)
                m_model.previewSession().setPreviewSources({*file}); // used where it is; nothing is copied
            else
                loadPreviewFromClipboardImage(image);
        },
        {m_clipboardPasteStop.get_token(),
            [this, sourceAtPaste] { return m_model.livePreview().previewSourceURL() == sourceAtPaste; }});
}

void ClipboardIntake::loadPreviewFromClipboardImage(const QImage& image)
{
    const QByteArray tiff = BorderProcessor::tiffData(image);
    if (tiff.isEmpty()) {
        m_model.setStatusText(L10n::t(L10nKey::statusNoClipboardImage));
        return;
    }
    // The private folder: a pasted screenshot is nobody else's business.
    const QString path = TemporaryFiles::makeFilePath(pastedImagePrefix, QStringLiteral("tif"));
    QString failure;
    if (path.isEmpty()) {
        failure
            = ProcessorError::encodeFailed(pastedImagePrefix + QStringLiteral(".tif")).localizedDescription();
    } else {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(tiff) != tiff.size() || !file.commit())
            failure = ProcessorError::encodeFailed(file.errorString()).localizedDescription();
        else
            TemporaryFiles::restrictToOwner(path);
    }
    if (!failure.isEmpty()) {
        m_model.setStatusText(L10n::tf(L10nKey::statusPreviewFailedFmt, failure));
        return;
    }

    if (m_clipboardPreviewTempURL && m_clipboardPreviewTempURL->toLocalFile() != path)
        QFile::remove(m_clipboardPreviewTempURL->toLocalFile());
    m_clipboardPreviewTempURL = QUrl::fromLocalFile(path);
    m_model.previewSession().setPreviewSources({*m_clipboardPreviewTempURL});
}

void ClipboardIntake::discardPastedImageUnlessShowing(const QUrl& source)
{
    // Any other item makes the pasted image an orphan.
    if (m_clipboardPreviewTempURL && m_clipboardPreviewTempURL->toLocalFile() != source.toLocalFile()) {
        QFile::remove(m_clipboardPreviewTempURL->toLocalFile());
        m_clipboardPreviewTempURL.reset();
    }
}

void ClipboardIntake::clearPreviewSession()
{
    if (m_clipboardPreviewTempURL) {
        QFile::remove(m_clipboardPreviewTempURL->toLocalFile());
        m_clipboardPreviewTempURL.reset();
    }
    m_model.outputActions().cancelQuickLookPrewarm();
    m_model.outputActions().discardQuickLookCache();
    m_model.previewSessionStore().clear();
    m_model.livePreview().clearPreviewSource();
    m_model.previewSession().setPreviewSourceName(QString());
    m_model.livePreview().clearVisiblePreview(true);
    m_model.livePreview().setPreviewImageContentTransform(std::nullopt);
    m_model.livePreview().resetPreviewImageEditSettings();
    m_model.smartLooks().clearExtractedColors();
    m_model.setStatusText(L10n::t(L10nKey::statusReady));
    // The last clipboard copy stays: the clipboard may still offer its file.
}

void ClipboardIntake::copyCurrentPreviewImageToClipboard()
{
    if (m_model.livePreview().previewSourceURL().isEmpty()) {
        m_model.setStatusText(L10n::t(L10nKey::noPreviewSelected));
        return;
    }
    // The whole photo in the current frame look: no crop and no adjustments reach the copy.
    const BorderConfiguration configuration = RenderConfigurationBuilder::buildConfiguration(
        m_model.settings(), std::nullopt, std::nullopt, OutputFormatMode::png, std::nullopt, std::nullopt);
    const QUrl source = m_model.livePreview().previewSourceURL();
    m_model.setStatusText(L10n::tf(L10nKey::statusProcessingFmt, 1));

    struct Copy
    {
        QString folder;
        QString file;
        QByteArray bytes;
        QString failure;
    };
    QPointer<ClipboardIntake> self(this);
    // The application is the context: a finished copy reaches the clipboard even without the model.
    runInBackground(
        m_model.livePreview().previewPool(), TaskPriority::userInitiated, QCoreApplication::instance(),
        [source, configuration] {
            Copy copy;
            try {
                copy.folder = TemporaryFiles::makeDirectory(exportFolderPrefix);
                if (copy.folder.isEmpty())
                    throw ProcessorError::encodeFailed(exportFolderPrefix);
                copy.file = copy.folder + QLatin1Char('/')
                    + QFileInfo(source.toLocalFile()).completeBaseName() + QStringLiteral(".png");
                BorderProcessor().exportImage(source, configuration, QUrl::fromLocalFile(copy.file));
                TemporaryFiles::restrictToOwner(copy.file);
                QFile written(copy.file);
                if (!written.open(QIODevice::ReadOnly))
                    throw ProcessorError::loadFailed(QFileInfo(copy.file).fileName());
                copy.bytes = written.readAll();
                if (copy.bytes.isEmpty())
                    throw ProcessorError::loadFailed(QFileInfo(copy.file).fileName());
            } catch (const std::exception& error) {
                copy.failure = ProcessorError::describe(error);
                // Nothing refers to a folder whose copy failed; left behind it would only pile up.
                if (!copy.folder.isEmpty())
                    QDir(copy.folder).removeRecursively();
            }
            return copy;
        },
        [self](const Copy& copy) {
            if (!copy.failure.isEmpty()) {
                if (self)
                    self->m_model.setStatusText(L10n::tf(L10nKey::statusPreviewFailedFmt, copy.failure));
                return;
            }
            // Two copies in quick succession: the later arrival owns the clipboard, and the earlier
            // folder goes.
            if (self) {
                const std::optional<QUrl>& previous = self->m_clipboardExportTempDirectoryURL;
                if (previous && previous->toLocalFile() != copy.folder)
                    QDir(previous->toLocalFile()).removeRecursively();
                self->m_clipboardExportTempDirectoryURL = QUrl::fromLocalFile(copy.folder);
            }
            if (QClipboard* clipboard = guiClipboard()) {
                auto* contents = new QMimeData;
                contents->setUrls({QUrl::fromLocalFile(copy.file)});
                contents->setData(QStringLiteral("image/png"), copy.bytes);
                clipboard->setMimeData(contents);
            }
            if (self)
                self->m_model.setStatusText(L10n::t(L10nKey::statusCopiedToClipboard));
        });
}
