// The Quick Look window of the preview: a JPEG copy made from the picture on screen or rendered
// for the screen's size, prepared ahead while the user is idle and reused while nothing changed.

#include "AppSettings.h"
#include "BackgroundTask.h"
#include "BatchQueue.h"
#include "BorderProcessor.h"
#include "BorderWorkflowModel.h"
#include "L10n.h"
#include "LivePreview.h"
#include "OutputActions.h"
#include "PreviewSession.h"
#include "RenderConfigurationBuilder.h"
#include "TemporaryFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QThreadPool>

#include <utility>

namespace {

constexpr double prewarmIdleDelay = 1.5;

QString newQuickLookPath()
{
    return TemporaryFiles::makeFilePath(QStringLiteral("Tessaline-QuickLook-"), QStringLiteral("jpg"));
}

// Asks the export in flight, if any, to stop, and puts the stop request of the one about to start
// in its place: only the newest export's copy is wanted.
std::stop_token replaceTask(std::optional<std::stop_source>& task)
{
    if (task)
        task->request_stop();
    task.emplace();
    return task->get_token();
}

// A copy made for the preview window, removed unless the model adopts it: also when its answer
// is dropped on the way because the model has gone or the copy is stale.
class QuickLookCopy
{
public:
    QuickLookCopy() = default;
    explicit QuickLookCopy(QString path)
        : m_path(std::move(path))
    {
    }
    QuickLookCopy(QuickLookCopy&& other) noexcept
        : m_path(std::exchange(other.m_path, {}))
    {
    }
    QuickLookCopy& operator=(QuickLookCopy&& other) noexcept
    {
        if (this != &other) {
            discard();
            m_path = std::exchange(other.m_path, {});
        }
        return *this;
    }
    ~QuickLookCopy() { discard(); }

    bool isMade() const { return !m_path.isEmpty(); }
    const QString& path() const { return m_path; }
    // The file is the model's from now on.
    QUrl adopt() { return QUrl::fromLocalFile(std::exchange(m_path, {})); }

private:
    void discard()
    {
        if (!m_path.isEmpty())
            QFile::remove(m_path);
    }
    QString m_path;
};

bool samePath(const QUrl& a, const QUrl& b)
{
    return !a.isEmpty() && !b.isEmpty() && a.toLocalFile() == b.toLocalFile();
}

} // namespace

OutputActions::QuickLookExportFunction OutputActions::defaultQuickLookExport()
{
    return
        [](const QUrl& source, const BorderConfiguration& configuration, const QUrl& destination,
            int maxEdge) { BorderProcessor().exportQuickLook(source, configuration, destination, maxEdge); };
}

void OutputActions::setQuickLookExportFunction(QuickLookExportFunction exportFunction)
{
    m_quickLookExport = exportFunction ? std::move(exportFunction) : defaultQuickLookExport();
}

void OutputActions::cancelQuickLookPrewarm()
{
    if (m_quickLookPrewarmWorkItem)
        Clock::shared().cancel(*m_quickLookPrewarmWorkItem);
    m_quickLookPrewarmWorkItem.reset();
    if (m_quickLookPrewarmTask)
        m_quickLookPrewarmTask->request_stop();
    m_quickLookPrewarmTask.reset();
    // Unsigned: wraps to 0 past the largest value, which still differs from every generation in flight.
    ++m_quickLookPrewarmGeneration;
}

void OutputActions::scheduleQuickLookPrewarmAfterIdle(const QUrl& sourceURL)
{
    cancelQuickLookPrewarm();
    const quint64 generation = m_quickLookPrewarmGeneration;
    m_quickLookPrewarmWorkItem = Clock::shared().schedule(seconds(prewarmIdleDelay), this,
        [this, generation, sourceURL] { startQuickLookPrewarmIfNeeded(generation, sourceURL); });
}

void OutputActions::startQuickLookPrewarmIfNeeded(quint64 generation, const QUrl& sourceURL)
{
    // A batch has the machine; the copy is made on request instead.
    if (generation != m_quickLookPrewarmGeneration || !samePath(m_model.livePreview().previewSourceURL(), sourceURL)
        || m_model.batchQueue().isProcessing())
        return;
    const PreviewSignature signature = m_model.livePreview().previewSignature(sourceURL, std::nullopt);
    const int edge = m_model.livePreview().quickLookTargetMaxEdge();
    const BorderConfiguration configuration
        = RenderConfigurationBuilder::buildConfiguration(m_model.settings());
    if (m_quickLookCachedURL && m_quickLookCachedSignature == signature && m_quickLookCachedMaxEdge == edge
        && QFileInfo::exists(m_quickLookCachedURL->toLocalFile()))
        return;
    const std::stop_token stop = replaceTask(m_quickLookPrewarmTask);

    const QuickLookExportFunction exportFunction = m_quickLookExport;
    runInBackground(
        m_model.livePreview().previewPool(), TaskPriority::utility, this,
        [exportFunction, sourceURL, configuration, edge](std::stop_token stop) {
            QuickLookCopy copy(newQuickLookPath());
            if (!copy.isMade())
                return copy;
            try {
                exportFunction(sourceURL, configuration, QUrl::fromLocalFile(copy.path()), edge);
            } catch (const std::exception&) {
                return QuickLookCopy();
            }
            if (stop.stop_requested())
                return QuickLookCopy();
            TemporaryFiles::restrictToOwner(copy.path());
            return copy;
        },
        [this, generation, sourceURL, signature, edge](QuickLookCopy copy) {
            if (!copy.isMade()) {
                if (m_quickLookPrewarmGeneration == generation)
                    m_quickLookPrewarmTask.reset();
                return;
            }
            // Anything that changed the look since the start makes the copy worthless.
            if (m_quickLookPrewarmGeneration != generation || !samePath(m_model.livePreview().previewSourceURL(), sourceURL)
                || m_model.livePreview().previewSignature(sourceURL, std::nullopt) != signature)
                return;
            adoptQuickLookFile(copy.adopt(), signature, edge);
            m_quickLookPrewarmTask.reset();
        },
        {stop, {}});
}

void OutputActions::discardQuickLookCache()
{
    if (m_quickLookCachedURL)
        QFile::remove(m_quickLookCachedURL->toLocalFile());
    m_quickLookCachedURL.reset();
    m_quickLookCachedSignature.reset();
    m_quickLookCachedMaxEdge.reset();
}

void OutputActions::adoptQuickLookFile(const QUrl& file, const PreviewSignature& signature, int maxEdge)
{
    if (m_quickLookCachedURL && *m_quickLookCachedURL != file)
        QFile::remove(m_quickLookCachedURL->toLocalFile());
    m_quickLookCachedURL = file;
    m_quickLookCachedSignature = signature;
    m_quickLookCachedMaxEdge = maxEdge;
}

void OutputActions::presentQuickLook(const QUrl& url, const QString& title)
{
    QMetaObject::invokeMethod(
        this,
        [this, url, title] {
            if (m_quickLookPresenter.show)
                m_quickLookPresenter.show(url, title);
        },
        Qt::QueuedConnection);
}

void OutputActions::writeQuickLookJPEG(const QImage& image, const QUrl& url)
{
    const QString path = url.toLocalFile();
    const QString name = QFileInfo(path).fileName();
    if (image.isNull())
        throw ProcessorError::encodeFailed(name);
    // Created owner-only: the copy of the user's photo is never readable by others, not even
    // while it is being written.
    QFile file(path);
    if (!file.open(
            QIODevice::WriteOnly | QIODevice::Truncate, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw ProcessorError::encodeFailed(name);
    // Transparent parts over black, as in the engine's own JPEG copies.
    const QImage flat
        = image.convertToFormat(QImage::Format_ARGB32_Premultiplied).convertToFormat(QImage::Format_RGB32);
    QImageWriter writer(&file, "jpeg");
    writer.setQuality(95);
    const bool written = writer.write(flat);
    file.close();
    if (!written || file.error() != QFileDevice::NoError) {
        QFile::remove(path);
        throw ProcessorError::encodeFailed(name);
    }
    TemporaryFiles::restrictToOwner(path);
}

void OutputActions::quickLookCurrentPreviewImage(bool toggle)
{
    cancelQuickLookPrewarm();
    if (toggle && m_quickLookPresenter.isShown && m_quickLookPresenter.isShown()) {
        if (m_quickLookPresenter.hide)
            m_quickLookPresenter.hide();
        return;
    }
    if (m_model.livePreview().previewSourceURL().isEmpty()) {
        m_model.setStatusText(L10n::t(L10nKey::noPreviewSelected));
        return;
    }
    const QUrl source = m_model.livePreview().previewSourceURL();
    const PreviewSignature signature = m_model.livePreview().previewSignature(source, std::nullopt);
    const int edge = m_model.livePreview().quickLookTargetMaxEdge();
    const QString title = m_model.previewSession().previewSourceName();

    if (m_quickLookCachedURL && m_quickLookCachedSignature == signature && m_quickLookCachedMaxEdge == edge
        && QFileInfo::exists(m_quickLookCachedURL->toLocalFile())) {
        presentQuickLook(*m_quickLookCachedURL, title);
        return;
    }

    // The picture on screen is already the right one at the right size: no render needed.
    if (m_model.livePreview().lastRenderedPreviewSignature() == signature
        && m_model.livePreview().lastRenderedPreviewQuality() == LivePreview::PreviewRenderQuality::full
        && m_model.livePreview().lastRenderedPreviewMaxEdge() == edge && !m_model.livePreview().previewBorderedImage().isNull()) {
        const QString path = newQuickLookPath();
        if (!path.isEmpty()) {
            try {
                writeQuickLookJPEG(m_model.livePreview().previewBorderedImage(), QUrl::fromLocalFile(path));
                adoptQuickLookFile(QUrl::fromLocalFile(path), signature, edge);
                presentQuickLook(QUrl::fromLocalFile(path), title);
                return;
            } catch (const ProcessorError&) {
                // Rendered afresh below.
            }
        }
    }

    const quint64 generation = m_quickLookPrewarmGeneration;
    const BorderConfiguration configuration
        = RenderConfigurationBuilder::buildConfiguration(m_model.settings());
    const QString processingText = L10n::t(L10nKey::statusProcessingFmt).arg(1);
    m_model.setStatusText(processingText);
    // Taken by the work, not by the request: a stopped request still settles the status line.
    const std::stop_token stop = replaceTask(m_quickLookPrewarmTask);

    const QuickLookExportFunction exportFunction = m_quickLookExport;
    // A request that comes to nothing must not leave the status line saying it is still working.
    const auto settleStatus = [processingText](BorderWorkflowModel& model) {
        if (model.statusText() == processingText)
            model.setStatusText(L10n::t(L10nKey::statusReady));
    };
    struct Outcome
    {
        QuickLookCopy copy;
        std::optional<QString> failure;
    };
    runInBackground(
        m_model.livePreview().previewPool(), TaskPriority::userInitiated, this,
        [exportFunction, stop, source, configuration, edge] {
            Outcome outcome;
            QuickLookCopy copy(newQuickLookPath());
            if (!copy.isMade())
                outcome.failure = ProcessorError::encodeFailed(QFileInfo(source.toLocalFile()).fileName())
                                      .localizedDescription();
            else if (!stop.stop_requested()) {
                try {
                    exportFunction(source, configuration, QUrl::fromLocalFile(copy.path()), edge);
                } catch (const std::exception& error) {
                    outcome.failure = ProcessorError::describe(error);
                }
            }
            if (stop.stop_requested() || outcome.failure)
                return outcome;
            TemporaryFiles::restrictToOwner(copy.path());
            outcome.copy = std::move(copy);
            return outcome;
        },
        [this, generation, source, signature, edge, title, settleStatus](Outcome outcome) {
            if (!outcome.copy.isMade()) {
                if (outcome.failure)
                    m_model.setStatusText(L10n::t(L10nKey::errEncodeFailedFmt).arg(*outcome.failure));
                else
                    settleStatus(m_model);
                return;
            }
            if (m_quickLookPrewarmGeneration != generation || !samePath(m_model.livePreview().previewSourceURL(), source)
                || m_model.livePreview().previewSignature(source, std::nullopt) != signature) {
                settleStatus(m_model);
                return;
            }
            m_model.setStatusText(L10n::t(L10nKey::statusReady));
            const QUrl file = outcome.copy.adopt();
            adoptQuickLookFile(file, signature, edge);
            presentQuickLook(file, title);
            m_quickLookPrewarmTask.reset();
        });
}
