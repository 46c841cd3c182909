// tessaline-bench: how close a batch comes to the JPEG codec's own speed, how much memory it
// takes, and how fast the live preview renders.
//
//   tessaline-bench [--workers N] [--files N] [--rounds N] [FOLDER]   batch against the codec floor
//   tessaline-bench --preview [FILE.jpg]                             preview at 460 and 1000 pixels,
//                                                                    against a bare 1/8-scale decode
//   tessaline-bench --make FOLDER [N]                                 only write N test photos
//   tessaline-bench --model-preview [FILE.jpg]                        100 look changes through the model
//   tessaline-bench --model-batch [--files N] [FOLDER]                a batch through the model vs the engine
//   tessaline-bench --app [--files N] [--rounds N] [FOLDER]           the tessaline executable vs the floor
//   tessaline-bench --panel [--files N] [FOLDER]                      the panel's opening, stalls in a batch
//   tessaline-bench --histogram                                       the editor's histogram of a preview
//   tessaline-bench --idle                                            the executable's processor use at rest
//
// Without a folder or file it makes its own 24-megapixel photo-like JPEGs in a temporary folder.
// Every figure is printed as a name=value line.
//
// --app launches the tessaline executable of the same build (../src/shell/tessaline) on the folder,
// as a user would from a terminal, once per round. Each launch gets a home, config home and runtime
// folder of its own and an unreachable session bus, so it never hands its files to a Tessaline that
// already runs and never reads or writes the user's settings; it runs on the offscreen platform, and
// its settings file (written by the bench) sends the default look, JPEG at 95, into a fresh output
// folder. The batch has ended when that folder holds one finished output per photo (the engine
// writes under a hidden temporary name and renames); the bench then ends the application with
// SIGTERM. app_ratio is the best launch-to-last-output time over the best codec floor of the same
// run; app_first_output_ms is the launch to the first output of that round; app_peak_rss_mb is the
// child's peak resident size when its last output is done, the largest over the rounds (read from
// its status: its rusage would count the bench's own memory, where a child's maximum starts);
// app_quit_ms the slowest time from SIGTERM to the child's end. Each round then launches it once
// more as a desktop starts it, on the X display and the session bus of the bench's own desktop with
// its system tray (as --idle below): the application puts its icon in that tray and, started by the
// user, opens its panel while the batch runs. Its figures are the same, named app_tray_*, over the
// same floor.
//
// --histogram asks the editor's histogram for the bins of a made-up 2200 x 1467 photo-like preview,
// as the editor does whenever its preview changes; histogram_ms is the median time from the request
// to the bins published on the main thread (counting on the pool, the result's way back), over 21
// requests, and histogram_max_ms the slowest of them.
//
// --panel builds the real panel on the offscreen platform, hidden in a window of its own as the tray
// builds it ahead of the first click, with a photo in its live preview. panel_open_ms is the time
// from show() to the end of the panel's first paint (its children included). Then a batch of the
// photos (40 of its own without a folder) runs through the model while the frame width moves 100
// times, once every 30 ms, by the first frame's own width slider, so the preview renders
// meanwhile; a precise 1 ms timer on the main thread records how late each of its ticks comes, until
// the batch has ended (and the last move, should the batch end first). ui_stall_p99_ms and
// ui_stall_max_ms are the 99th percentile and the largest lateness of the whole run,
// ui_stall_moving_p99_ms the 99th percentile while the width moves; batch_s is the batch's length,
// slider_moves_in_batch the moves made before it ended, panel_rss_mb the bench's own peak resident
// size. preview_full_after_drag_ms is the time from the last move to the first full-quality preview
// after it (the model waits 0.2 s after the last change, then renders once at full quality, while
// the batch still runs); preview_full_after_drag_matches is 1 when that picture is the same as a
// fresh full render of the final look once the batch is over. Then the image editor opens over the
// panel, as its flag opens it, and the user drags its exposure slider: pressed on the knob, moved 100
// times once every 30 ms back and forth over the track, released; editor_stall_p99_ms and
// editor_stall_max_ms are the 99th percentile and the largest lateness of the same 1 ms timer from
// the press until 1.5 s after the release, by when the renders the drag asked for have arrived.
//
// --idle launches the tessaline executable of the same build as --app does (fresh home, config and
// runtime folders), but on an X server of its own (Xvfb, no window manager) and a session bus of its
// own (dbus-daemon) on which the bench serves a system tray (StatusNotifierWatcherHost). Launched by
// the user, the application opens its panel by itself; once the start-up has settled (5 s after its
// tray icon registers) idle_cpu_percent_open is the process's processor time (/proc utime + stime,
// all threads) over 10 s of wall time, in percent of one core. Then the bench clicks the tray icon,
// which closes the panel, waits 14 s (past the trim that follows a closing) and measures
// idle_cpu_percent_closed over the next 10 s. idle_windows_open and idle_windows_closed count the
// application's windows on screen as each measurement starts (the panel: 1, then 0).

#include "AdjustmentSliderRow.h"
#include "AppSettings.h"
#include "BatchConcurrency.h"
#include "BatchQueue.h"
#include "BorderProcessor.h"
#include "BorderWorkflowModel.h"
#include "BordersSection.h"
#include "FrameLayerRow.h"
#include "HistogramData.h"
#include "ImageEditControlsView.h"
#include "ImageEditWorkspaceView.h"
#include "LivePreview.h"
#include "LogPixelSlider.h"
#include "MenuContentView.h"
#include "PanelState.h"
#include "PreviewImageEditHost.h"
#include "PreviewSourceCache.h"
#include "ResettableSlider.h"
#include "ResettableSliderTrack.h"
#include "StatusNotifierWatcherHost.h"
#include "UserDefaults.h"
#include "VipsRuntime.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <malloc.h>
#include <optional>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <vips/vips8>
#include <xcb/xcb.h>

namespace {

double peakResidentMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// The peak resident size of a process that still runs, from its own status. Its rusage would not
// do: a child's maximum starts at the size of the process that spawned it, and keeps the bench's.
double peakResidentMegabytesOf(pid_t pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

double currentResidentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = status.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

// A photo-like picture: soft large shapes, gradients, fine grain and sharp edges, so the encoder
// works as hard as on a real photograph.
void makePhoto(const QString& path, int width, int height, int variant)
{
    const vips::VImage xy = vips::VImage::xyz(width, height);
    const vips::VImage x = xy.extract_band(0);
    const vips::VImage y = xy.extract_band(1);
    const double phase = variant * 0.7;
    const vips::VImage shapes
        = ((x * (0.0011 + variant * 0.0001) + phase).sin() * (y * 0.0017 - phase).cos()) * 55;
    const vips::VImage sky = y * (50.0 / height);
    const vips::VImage grain = vips::VImage::gaussnoise(
        width, height, vips::VImage::option()->set("sigma", 6)->set("mean", 0)->set("seed", variant));
    const vips::VImage detail = vips::VImage::gaussnoise(width / 8, height / 8,
        vips::VImage::option()->set("sigma", 30)->set("mean", 0)->set("seed", variant + 100))
                                    .resize(8, vips::VImage::option()->set("kernel", VIPS_KERNEL_NEAREST))
                                    .gaussblur(2);
    const vips::VImage red = shapes + sky + detail + grain + 115;
    const vips::VImage green = shapes * 0.6 - sky * 0.3 + detail * 0.8 + grain + 120;
    const vips::VImage blue = sky * 1.2 - shapes * 0.4 + detail * 0.5 + grain + 95;
    const vips::VImage photo
        = vips::VImage::bandjoin({red, green, blue})
              .cast(VIPS_FORMAT_UCHAR)
              .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    photo.jpegsave(QFile::encodeName(path).constData(), vips::VImage::option()->set("Q", 92));
}

// Runs `work` on every file with `workers` threads pulling from one queue; returns images per second.
double throughput(const QStringList& files, int workers, const std::function<void(const QString&)>& work)
{
    std::atomic<int> next {0};
    QElapsedTimer timer;
    timer.start();
    std::vector<std::thread> threads;
    for (int i = 0; i < workers; ++i) {
        threads.emplace_back([&] {
            for (int index = next++; index < files.size(); index = next++)
                work(files.at(index));
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    return files.size() / (timer.nsecsElapsed() / 1e9);
}

BorderConfiguration defaultLook(const QString& outputFolder)
{
    BorderConfiguration configuration;
    BorderLayer ring;
    ring.width = WidthSpec::percent(3);
    ring.color = Qt::white;
    ring.label = QStringLiteral("#FFFFFF");
    configuration.layers = {ring};
    configuration.outputFormatMode = OutputFormatMode::jpeg;
    configuration.jpegQuality = 0.95;
    configuration.outputDirectory = QUrl::fromLocalFile(outputFolder);
    return configuration;
}

int defaultWorkers()
{
    // The batch's own rule: the processor count less two, kept between 4 and 16.
    return std::clamp(QThread::idealThreadCount() - 2, 4, 16);
}

void emptyFolder(const QString& folder)
{
    QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        dir.remove(name);
}

// The codec's own speed: every file decoded and encoded again at quality 95 with nothing between,
// `workers` files at once; images per second. The copies are removed again.
double codecFloor(const QStringList& files, int workers, const QString& outputs)
{
    const double rate = throughput(files, workers, [&outputs](const QString& file) {
        const vips::VImage image = vips::VImage::new_from_file(QFile::encodeName(file).constData(),
            vips::VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
        const QString target = QDir(outputs).filePath(QStringLiteral("floor-") + QFileInfo(file).fileName());
        image.jpegsave(QFile::encodeName(target).constData(), vips::VImage::option()->set("Q", 95));
    });
    emptyFolder(outputs);
    return rate;
}

// `count` photo-like 24-megapixel JPEGs in `folder`, named in order.
QStringList makePhotos(const QString& folder, int count)
{
    std::fprintf(stderr, "making %d photo-like 24-megapixel JPEGs...\n", count);
    QDir().mkpath(folder);
    QStringList files;
    for (int i = 0; i < count; ++i)
        files.append(
            QDir(folder).filePath(QStringLiteral("photo-%1.jpg").arg(i + 1, 3, 10, QLatin1Char('0'))));
    // One photo per processor at a time: libvips gives each write a single thread.
    throughput(files, std::max(1, QThread::idealThreadCount()),
        [&files](const QString& path) { makePhoto(path, 6000, 4000, int(files.indexOf(path))); });
    return files;
}

// The JPEGs in `folder`, by name.
QStringList jpegFilesIn(const QString& folder)
{
    QStringList files;
    for (const QFileInfo& info :
        QDir(folder).entryInfoList({"*.jpg", "*.jpeg", "*.JPG", "*.JPEG"}, QDir::Files, QDir::Name))
        files.append(info.absoluteFilePath());
    return files;
}

// The settings of the default look (one white ring of 3 %, JPEG at 95) with every output going to
// `outputs`.
void applyBenchLook(AppSettings& settings, const QString& outputs)
{
    settings.setPrimaryWidthUnit(WidthUnit::percent);
    settings.setPrimaryWidthPercent(3);
    settings.setPrimaryRGB(255, 255, 255);
    settings.setDoubleBorderEnabled(false);
    settings.setOutputFormatMode(OutputFormatMode::jpeg);
    settings.setJPEGQuality(0.95);
    settings.setOutputDestinationBookmark(QFile::encodeName(outputs), outputs);
    settings.setOutputDestinationMode(OutputDestinationMode::customFolder);
}

int runBatch(const QStringList& arguments)
{
    int workers = defaultWorkers();
    int fileCount = 0;
    int rounds = 3;
    QString folder;
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--workers") && i + 1 < arguments.size())
            workers = arguments[++i].toInt();
        else if (arguments[i] == QLatin1String("--files") && i + 1 < arguments.size())
            fileCount = arguments[++i].toInt();
        else if (arguments[i] == QLatin1String("--rounds") && i + 1 < arguments.size())
            rounds = std::max(1, arguments[++i].toInt());
        else
            folder = arguments[i];
    }
    workers = std::max(1, workers);

    QTemporaryDir scratch;
    QStringList files;
    if (folder.isEmpty()) {
        files = makePhotos(scratch.path(), fileCount > 0 ? fileCount : workers * 2);
    } else {
        files = jpegFilesIn(folder);
        if (fileCount > 0)
            files = files.mid(0, fileCount);
    }
    if (files.isEmpty()) {
        std::fprintf(stderr, "no JPEG files to process\n");
        return 1;
    }
    const QString outputs = scratch.filePath(QStringLiteral("out"));
    QDir().mkpath(outputs);

    const BorderProcessor processor;
    const BorderConfiguration configuration = defaultLook(outputs);
    double batch = 0;
    double floor = 0;
    QList<double> residentAfterRound;
    for (int round = 0; round < rounds; ++round) {
        // Alternate the order so neither side always runs with a warm file cache.
        const double floorRound = codecFloor(files, workers, outputs);
        const double batchRound = throughput(files, workers, [&](const QString& file) {
            processor.processDetailed({QUrl::fromLocalFile(file)}, configuration);
        });
        emptyFolder(outputs);
        floor = std::max(floor, floorRound);
        batch = std::max(batch, batchRound);
        residentAfterRound.append(currentResidentMegabytes());
    }

    qint64 bytes = 0;
    for (const QString& file : files)
        bytes += QFileInfo(file).size();
    std::printf("files=%lld\n", static_cast<long long>(files.size()));
    std::printf("mean_file_mb=%.1f\n", bytes / (1024.0 * 1024.0) / files.size());
    std::printf("workers=%d\n", workers);
    std::printf("batch_images_per_s=%.3f\n", batch);
    std::printf("floor_images_per_s=%.3f\n", floor);
    std::printf("ratio=%.3f\n", floor / batch);
    std::printf("peak_rss_mb=%.1f\n", peakResidentMegabytes());
    std::printf("peak_rss_per_worker_mb=%.1f\n", peakResidentMegabytes() / workers);
    std::printf("rss_after_first_round_mb=%.1f\n", residentAfterRound.first());
    std::printf("rss_after_last_round_mb=%.1f\n", residentAfterRound.last());
    QStringList perRound;
    for (const double megabytes : residentAfterRound)
        perRound.append(QString::number(megabytes, 'f', 0));
    std::printf("rss_after_each_round_mb=%s\n", qPrintable(perRound.join(QLatin1Char(','))));
    return 0;
}

int runPreview(const QStringList& arguments)
{
    QTemporaryDir scratch;
    QString file = arguments.isEmpty() ? QString() : arguments.first();
    if (file.isEmpty()) {
        file = scratch.filePath(QStringLiteral("photo.jpg"));
        makePhoto(file, 6000, 4000, 1);
    }
    const BorderProcessor processor;
    const BorderConfiguration configuration = defaultLook(scratch.path());
    std::printf("preview_source_mb=%.1f\n", QFileInfo(file).size() / (1024.0 * 1024.0));
    // First renders of a file decode it (cold); renders that follow, as while a slider moves, reuse
    // the reduced decode (warm). Each figure is the median of nine renders.
    double cold1000 = 0;
    for (const int edge : {460, 1000}) {
        for (const bool warm : {false, true}) {
            QList<double> times;
            for (int run = 0; run < 9; ++run) {
                if (!warm)
                    PreviewSourceCache::shared().clear();
                QElapsedTimer timer;
                timer.start();
                const BorderProcessor::PreviewResult preview
                    = processor.makePreviewImage(QUrl::fromLocalFile(file), configuration, edge, false);
                times.append(timer.nsecsElapsed() / 1e6);
                if (preview.bordered.isNull())
                    return 1;
            }
            std::sort(times.begin(), times.end());
            std::printf("preview_%d%s_ms=%.1f\n", edge, warm ? "_warm" : "", times.at(times.size() / 2));
            if (edge == 1000 && !warm)
                cold1000 = times.at(times.size() / 2);
        }
    }
    // The codec's own floor under a cold preview: the same file decoded by libjpeg-turbo at 1/8
    // scale into memory and nothing else. The renders above have turned libvips's operation cache
    // off, so every decode is a real one.
    QList<double> decodes;
    for (int run = 0; run < 9; ++run) {
        QElapsedTimer timer;
        timer.start();
        const vips::VImage decoded = vips::VImage::jpegload(QFile::encodeName(file).constData(),
            vips::VImage::option()->set("shrink", 8)->set("access", VIPS_ACCESS_SEQUENTIAL))
                                         .copy_memory();
        decodes.append(timer.nsecsElapsed() / 1e6);
        if (decoded.width() < 1)
            return 1;
    }
    std::sort(decodes.begin(), decodes.end());
    const double decode = decodes.at(decodes.size() / 2);
    std::printf("preview_decode_1_8_ms=%.1f\n", decode);
    std::printf("preview_1000_over_decode=%.3f\n", cold1000 / decode);
    return 0;
}

// Runs the event loop until `done` holds or `seconds` pass; false on the time-out.
template <typename Condition>
bool waitFor(Condition done, double seconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > seconds * 1000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

// The live preview as the panel drives it: each frame-width change asks for an interactive refresh;
// measured is the time to the new interactive picture, and after the last change the time to the
// full-quality one beyond the debounce.
int runModelPreview(const QStringList& arguments)
{
    QTemporaryDir scratch;
    UserDefaults defaults(scratch.filePath(QStringLiteral("config"))); // never the user's own settings
    UserDefaults::setStandard(&defaults);
    QString file = arguments.isEmpty() ? QString() : arguments.first();
    if (file.isEmpty()) {
        file = scratch.filePath(QStringLiteral("photo.jpg"));
        makePhoto(file, 6000, 4000, 1);
    }
    BorderWorkflowModel model;
    AppSettings& settings = model.settings();
    int pictures = 0;
    QObject::connect(
        &model.livePreview(), &LivePreview::previewBorderedImageChanged, [&pictures](const QImage& image) {
            if (!image.isNull())
                ++pictures;
        });
    model.livePreview().setPreviewSourceURL(QUrl::fromLocalFile(file));
    QElapsedTimer first;
    first.start();
    model.livePreview().schedulePreviewRefresh(false);
    if (!waitFor([&] { return pictures > 0; }, 30))
        return 1;
    std::printf("model_preview_first_ms=%.1f\n", first.nsecsElapsed() / 1e6);

    QList<double> interactive;
    for (int step = 0; step < 100; ++step) {
        const int before = pictures;
        QElapsedTimer timer;
        timer.start();
        settings.setPrimaryWidthPercent(2.0 + step * 0.05);
        model.livePreview().scheduleInteractivePreviewRefresh(false);
        if (!waitFor([&] { return pictures > before; }, 10))
            return 1;
        interactive.append(timer.nsecsElapsed() / 1e6);
    }
    const int before = pictures;
    QElapsedTimer afterLast;
    afterLast.start();
    if (!waitFor(
            [&] {
                return pictures > before
                    && model.livePreview().lastRenderedPreviewQuality()
                    == LivePreview::PreviewRenderQuality::full;
            },
            10))
        return 1;
    std::printf("model_preview_interactive_ms=%.1f\n", median(interactive));
    std::printf(
        "model_preview_interactive_max_ms=%.1f\n", *std::max_element(interactive.begin(), interactive.end()));
    std::printf("model_preview_full_after_debounce_ms=%.1f\n", afterLast.nsecsElapsed() / 1e6 - 200.0);
    UserDefaults::setStandard(nullptr);
    return 0;
}

// The same files through the model's batch road (its real workers) and through the engine alone with
// as many workers as the model picks.
int runModelBatch(const QStringList& arguments)
{
    int fileCount = 40;
    QString folder;
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--files") && i + 1 < arguments.size())
            fileCount = arguments[++i].toInt();
        else
            folder = arguments[i];
    }
    QTemporaryDir scratch;
    UserDefaults defaults(scratch.filePath(QStringLiteral("config")));
    UserDefaults::setStandard(&defaults);
    QStringList files;
    if (folder.isEmpty()) {
        files = makePhotos(scratch.path(), fileCount);
    } else {
        for (const QFileInfo& info : QDir(folder).entryInfoList({"*.jpg"}, QDir::Files, QDir::Name))
            files.append(info.absoluteFilePath());
        files = files.mid(0, fileCount);
    }
    const QString outputs = scratch.filePath(QStringLiteral("out"));
    QDir().mkpath(outputs);

    BorderWorkflowModel model;
    applyBenchLook(model.settings(), outputs);

    QList<QUrl> urls;
    for (const QString& file : files)
        urls.append(QUrl::fromLocalFile(file));
    const BorderConfiguration configuration = defaultLook(outputs);
    const int workers = suggestedConcurrencyLimits(QThread::idealThreadCount(), urls, configuration, false)
                            .maxParallelTasks;
    const BorderProcessor processor;
    // The best of three alternating rounds each, so neither side always meets a warm machine.
    double modelRate = 0;
    double engineRate = 0;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer timer;
        timer.start();
        model.batchQueue().processInputURLs(urls, BatchQueue::InputProcessingTrigger::external);
        if (!waitFor([&] { return model.batchQueue().isProcessing(); }, 30)
            || !waitFor([&] { return !model.batchQueue().isProcessing(); }, 1800))
            return 1;
        modelRate = std::max(modelRate, files.size() / (timer.nsecsElapsed() / 1e9));
        emptyFolder(outputs);
        engineRate = std::max(engineRate, throughput(files, workers, [&](const QString& file) {
            processor.processDetailed({QUrl::fromLocalFile(file)}, configuration);
        }));
        emptyFolder(outputs);
    }
    std::printf("files=%lld\n", static_cast<long long>(files.size()));
    std::printf("workers=%d\n", workers);
    std::printf("model_batch_images_per_s=%.3f\n", modelRate);
    std::printf("engine_batch_images_per_s=%.3f\n", engineRate);
    std::printf("model_ratio=%.3f\n", engineRate / modelRate);
    UserDefaults::setStandard(nullptr);
    return 0;
}

// Finished outputs in `folder`: every file but the engine's hidden temporaries.
int finishedOutputs(const QString& folder)
{
    return int(QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot).size());
}

struct AppRound
{
    double lastOutputSeconds = 0;
    double firstOutputMilliseconds = 0;
    double peakResidentMegabytes = 0;
    double quitMilliseconds = 0; // from SIGTERM to the end of the process
};

// The tessaline executable of the same build, or none (said on stderr).
std::optional<QString> benchedExecutable()
{
    const QString executable
        = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../src/shell/tessaline"));
    if (QFileInfo(executable).isExecutable())
        return executable;
    std::fprintf(stderr, "no tessaline executable at %s\n", qPrintable(executable));
    return std::nullopt;
}

// The environment of one isolated launch under `root`: the parent's, less the display and the
// session bus, with its own home, config, cache, data and runtime folders and a bus address that
// cannot be reached (so the single-instance claim falls back to a lock in the fresh runtime folder).
std::vector<QByteArray> isolatedEnvironment(const QString& root)
{
    static const QList<QByteArray> dropped = {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
        "HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR",
        "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"};
    std::vector<QByteArray> environment;
    for (char** entry = environ; *entry; ++entry) {
        const QByteArray variable(*entry);
        if (!dropped.contains(variable.left(variable.indexOf('='))))
            environment.push_back(variable);
    }
    const auto folder = [&root](const char* name) {
        const QString path = QDir(root).filePath(QString::fromLatin1(name));
        QDir().mkpath(path);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return QFile::encodeName(path);
    };
    environment.push_back("HOME=" + folder("home"));
    environment.push_back("XDG_CONFIG_HOME=" + folder("config"));
    environment.push_back("XDG_CACHE_HOME=" + folder("cache"));
    environment.push_back("XDG_DATA_HOME=" + folder("data"));
    environment.push_back("XDG_STATE_HOME=" + folder("state"));
    environment.push_back("XDG_RUNTIME_DIR=" + folder("runtime"));
    environment.push_back(
        "DBUS_SESSION_BUS_ADDRESS=unix:path=" + QFile::encodeName(root) + "/no-session-bus");
    environment.push_back("QT_QPA_PLATFORM=offscreen");
    return environment;
}

// One launch of `executable` with `arguments` and `environment`, its output and errors into `log`.
std::optional<pid_t> spawnLogged(const QString& executable, const QStringList& arguments,
    const std::vector<QByteArray>& environment, const QByteArray& log)
{
    std::vector<char*> environmentPointers;
    for (const QByteArray& variable : environment)
        environmentPointers.push_back(const_cast<char*>(variable.constData()));
    environmentPointers.push_back(nullptr);
    std::vector<QByteArray> words {QFile::encodeName(executable)};
    for (const QString& argument : arguments)
        words.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(
        &actions, STDOUT_FILENO, log.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t child = 0;
    const int spawned
        = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environmentPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "cannot launch %s: %s\n", argv[0], std::strerror(spawned));
        return std::nullopt;
    }
    return child;
}

// A program the bench runs beside the application (a display server, a session bus): stopped when
// the bench is done with it, however the measure ends.
class HelperProcess : public QProcess
{
public:
    ~HelperProcess() override
    {
        terminate();
        waitForFinished(3000);
    }
};

// Starts `program` and returns the first line it prints, or none within `seconds`.
std::optional<QByteArray> startAndReadLine(
    QProcess& process, const QString& program, const QStringList& arguments, double seconds)
{
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(int(seconds * 1000)))
        return std::nullopt;
    QElapsedTimer timer;
    timer.start();
    while (!process.canReadLine()) {
        if (timer.elapsed() > seconds * 1000 || process.state() != QProcess::Running)
            return std::nullopt;
        process.waitForReadyRead(100);
    }
    return process.readLine().trimmed();
}

// A desktop of the bench's own, as a user's session offers it to the application: an X server
// (Xvfb, no window manager) and a session bus (dbus-daemon) on which the bench serves a system tray
// (StatusNotifierWatcherHost). The tray answers the application only while the bench runs its
// event loop.
class TrayDesktop
{
public:
    // False, said on stderr, when a part of it cannot be started.
    bool start()
    {
        const std::optional<QByteArray> displayNumber = startAndReadLine(m_server, QStringLiteral("Xvfb"),
            {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                QStringLiteral("0"), QStringLiteral("1920x1080x24"), QStringLiteral("-nolisten"),
                QStringLiteral("tcp")},
            10);
        if (!displayNumber) {
            std::fprintf(stderr, "cannot start Xvfb (is it installed?)\n");
            return false;
        }
        m_display = ":" + *displayNumber;
        const std::optional<QByteArray> busAddress = startAndReadLine(m_busDaemon,
            QStringLiteral("dbus-daemon"),
            {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")},
            10);
        if (!busAddress) {
            std::fprintf(stderr, "cannot start dbus-daemon\n");
            return false;
        }
        m_busAddress = *busAddress;
        const QDBusConnection bus = QDBusConnection::connectToBus(
            QString::fromUtf8(m_busAddress), QStringLiteral("tessaline-bench-tray"));
        m_tray = std::make_unique<StatusNotifierWatcherHost>(bus);
        if (!bus.isConnected() || !m_tray->serve()) {
            std::fprintf(stderr, "cannot serve the tray on the private bus\n");
            return false;
        }
        return true;
    }

    const QByteArray& display() const { return m_display; }
    StatusNotifierWatcherHost& tray() { return *m_tray; }

    // The isolated environment of a launch under `root`, on this desktop's display and bus.
    std::vector<QByteArray> environment(const QString& root) const
    {
        std::vector<QByteArray> environment;
        for (const QByteArray& variable : isolatedEnvironment(root)) {
            if (!variable.startsWith("QT_QPA_PLATFORM=") && !variable.startsWith("DBUS_SESSION_BUS_ADDRESS="))
                environment.push_back(variable);
        }
        environment.push_back("QT_QPA_PLATFORM=xcb");
        environment.push_back("DISPLAY=" + m_display);
        environment.push_back("DBUS_SESSION_BUS_ADDRESS=" + m_busAddress);
        return environment;
    }

private:
    // Declared first so they go last: the tray leaves the bus before the bus and the display go.
    HelperProcess m_server;
    HelperProcess m_busDaemon;
    QByteArray m_display;
    QByteArray m_busAddress;
    std::unique_ptr<StatusNotifierWatcherHost> m_tray;
};

// One launch of `executable` on `photos` (a folder of `expected` JPEGs) under a fresh `root`, on
// the offscreen platform or, given a `desktop`, on its display with its tray; none when it ended
// early, did not finish within `seconds` or put no icon in the desktop's tray.
std::optional<AppRound> launchApp(const QString& executable, const QString& photos, int expected,
    const QString& root, double seconds, TrayDesktop* desktop = nullptr)
{
    const QString outputs = QDir(root).filePath(QStringLiteral("out"));
    QDir().mkpath(outputs);
    const std::vector<QByteArray> environment
        = desktop ? desktop->environment(root) : isolatedEnvironment(root);
    const qsizetype traysBefore = desktop ? desktop->tray().registeredStatusNotifierItems().size() : 0;
    {
        UserDefaults defaults(QDir(root).filePath(QStringLiteral("config/Tessaline")));
        UserDefaults::setStandard(&defaults);
        {
            AppSettings settings;
            applyBenchLook(settings, outputs);
        }
        UserDefaults::setStandard(nullptr);
        if (!defaults.flush())
            return std::nullopt;
    }

    const QByteArray log = QFile::encodeName(QDir(root).filePath(QStringLiteral("tessaline.log")));
    QElapsedTimer timer;
    timer.start();
    const std::optional<pid_t> launched = spawnLogged(executable, {photos}, environment, log);
    if (!launched)
        return std::nullopt;
    const pid_t child = *launched;

    AppRound round;
    bool finished = false;
    bool exited = false;
    int status = 0;
    while (timer.elapsed() < seconds * 1000) {
        const int done = finishedOutputs(outputs);
        if (done > 0 && round.firstOutputMilliseconds == 0)
            round.firstOutputMilliseconds = timer.nsecsElapsed() / 1e6;
        if (done >= expected) {
            round.lastOutputSeconds = timer.nsecsElapsed() / 1e9;
            round.peakResidentMegabytes = peakResidentMegabytesOf(child);
            finished = true;
            break;
        }
        if (wait4(child, &status, WNOHANG, nullptr) == child) {
            exited = true;
            break;
        }
        // The tray's calls from the application wait for the bench's event loop.
        if (desktop)
            QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A batch that ends very early may end before the icon's registration reached the tray.
    const bool trayIconShown = !desktop || exited
        || waitFor([&] { return desktop->tray().registeredStatusNotifierItems().size() > traysBefore; }, 10);
    if (!exited) {
        const qint64 signalled = timer.nsecsElapsed();
        kill(child, SIGTERM);
        // A clean quit writes the settings and returns; one that hangs is not the bench's to wait for.
        for (int wait = 0; wait < 1000 && !exited; ++wait) {
            exited = wait4(child, &status, WNOHANG, nullptr) == child;
            if (!exited && desktop)
                QCoreApplication::processEvents();
            if (!exited)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        round.quitMilliseconds = (timer.nsecsElapsed() - signalled) / 1e6;
        if (!exited) {
            std::fprintf(stderr, "tessaline did not quit within a second of SIGTERM; killed\n");
            kill(child, SIGKILL);
            wait4(child, &status, 0, nullptr);
            return std::nullopt;
        }
    }
    if (!finished) {
        std::fprintf(stderr, "tessaline wrote %d of %d outputs; its log: %s\n", finishedOutputs(outputs),
            expected, log.constData());
        return std::nullopt;
    }
    if (!trayIconShown) {
        std::fprintf(stderr, "tessaline put no icon in the tray; its log: %s\n", log.constData());
        return std::nullopt;
    }
    return round;
}

// The tessaline executable launched on a folder, round by round against the codec floor.
int runApp(const QStringList& arguments)
{
    int fileCount = 40;
    int rounds = 3;
    QString folder;
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--files") && i + 1 < arguments.size())
            fileCount = std::max(1, arguments[++i].toInt());
        else if (arguments[i] == QLatin1String("--rounds") && i + 1 < arguments.size())
            rounds = std::max(1, arguments[++i].toInt());
        else
            folder = QFileInfo(arguments[i]).absoluteFilePath();
    }
    const std::optional<QString> found = benchedExecutable();
    if (!found)
        return 1;
    const QString executable = *found;
    QTemporaryDir scratch;
    QStringList files;
    if (folder.isEmpty()) {
        folder = scratch.filePath(QStringLiteral("photos"));
        files = makePhotos(folder, fileCount);
    } else {
        files = jpegFilesIn(folder);
    }
    if (files.isEmpty()) {
        std::fprintf(stderr, "no JPEG files to process\n");
        return 1;
    }
    const QString floorOutputs = scratch.filePath(QStringLiteral("floor"));
    QDir().mkpath(floorOutputs);

    TrayDesktop desktop;
    if (!desktop.start())
        return 1;

    // The application may use every processor (its last files take the idle ones), so its floor is
    // the codec on every processor too, not on the batch's worker count.
    const int floorWorkers = std::max(1, QThread::idealThreadCount());
    double floorSeconds = 0;
    // The launches of one mode over the rounds.
    struct Launches
    {
        std::optional<AppRound> best;
        double peak = 0;
        double slowestQuit = 0;
        QStringList perRound;

        void add(const AppRound& app, double floorRound)
        {
            if (!best || app.lastOutputSeconds < best->lastOutputSeconds)
                best = app;
            peak = std::max(peak, app.peakResidentMegabytes);
            slowestQuit = std::max(slowestQuit, app.quitMilliseconds);
            perRound.append(QStringLiteral("%1/%2/%3/%4")
                                .arg(app.lastOutputSeconds, 0, 'f', 3)
                                .arg(floorRound, 0, 'f', 3)
                                .arg(app.firstOutputMilliseconds, 0, 'f', 0)
                                .arg(app.peakResidentMegabytes, 0, 'f', 0));
        }
    };
    Launches offscreen;
    Launches tray;
    for (int round = 0; round < rounds; ++round) {
        const double floorRound = files.size() / codecFloor(files, floorWorkers, floorOutputs);
        floorSeconds = round == 0 ? floorRound : std::min(floorSeconds, floorRound);
        // Alternated, so neither mode always runs straight after the floor.
        const std::array<Launches*, 2> order
            = round % 2 == 0 ? std::array {&offscreen, &tray} : std::array {&tray, &offscreen};
        for (Launches* launches : order) {
            const bool onDesktop = launches == &tray;
            const QLatin1String mode(onDesktop ? "tray" : "offscreen");
            const QString root = scratch.filePath(QStringLiteral("launch-%1-%2").arg(round + 1).arg(mode));
            const std::optional<AppRound> app
                = launchApp(executable, folder, int(files.size()), root, 600, onDesktop ? &desktop : nullptr);
            if (!app)
                return 1;
            QDir(root).removeRecursively();
            launches->add(*app, floorRound);
        }
    }
    std::printf("files=%lld\n", static_cast<long long>(files.size()));
    std::printf("floor_workers=%d\n", floorWorkers);
    std::printf("floor_s=%.3f\n", floorSeconds);
    const auto print = [floorSeconds](const char* prefix, const Launches& launches) {
        std::printf("%s_s=%.3f\n", prefix, launches.best->lastOutputSeconds);
        std::printf("%s_ratio=%.3f\n", prefix, launches.best->lastOutputSeconds / floorSeconds);
        std::printf("%s_first_output_ms=%.0f\n", prefix, launches.best->firstOutputMilliseconds);
        std::printf("%s_peak_rss_mb=%.1f\n", prefix, launches.peak);
        std::printf("%s_quit_ms=%.0f\n", prefix, launches.slowestQuit);
        // Each round as app seconds / floor seconds / first output ms / peak MB.
        std::printf("%s_rounds=%s\n", prefix, qPrintable(launches.perRound.join(QLatin1Char(','))));
    };
    print("app", offscreen);
    print("app_tray", tray);
    return 0;
}

// Processor time of `pid` so far (user and system, every thread), in seconds; none once it is gone.
std::optional<double> processorSeconds(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = stat.readAll();
    // The command name may hold spaces; the fields after it do not.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return std::nullopt;
    return (fields[11].toDouble() + fields[12].toDouble()) / double(sysconf(_SC_CLK_TCK));
}

// Runs the event loop for `seconds` without spinning, so the bench's own use stays out of the way.
void restFor(double seconds)
{
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
}

// Top-level windows on screen on `display`: the bench's X server has no other client.
int viewableWindows(const QByteArray& display)
{
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return -1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    int count = 0;
    if (xcb_query_tree_reply_t* tree
        = xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr)) {
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
                connection, xcb_get_window_attributes(connection, children[i]), nullptr);
            count += attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE ? 1 : 0;
            std::free(attributes);
        }
        std::free(tree);
    }
    xcb_disconnect(connection);
    return count;
}

// The executable at rest with its panel open, then closed by the tray, on a desktop of the bench's own.
int runIdle()
{
    const std::optional<QString> found = benchedExecutable();
    if (!found)
        return 1;
    const QString executable = *found;
    QTemporaryDir scratch;
    TrayDesktop desktop;
    if (!desktop.start())
        return 1;
    StatusNotifierWatcherHost& tray = desktop.tray();
    const QByteArray& display = desktop.display();

    const QString root = scratch.filePath(QStringLiteral("launch"));
    const std::vector<QByteArray> environment = desktop.environment(root);
    const QByteArray log = QFile::encodeName(QDir(root).filePath(QStringLiteral("tessaline.log")));
    const std::optional<pid_t> launched = spawnLogged(executable, {}, environment, log);
    if (!launched)
        return 1;
    const pid_t child = *launched;
    const auto quitChild = qScopeGuard([child] {
        kill(child, SIGTERM);
        int status = 0;
        for (int wait = 0; wait < 2000; ++wait) {
            if (waitpid(child, &status, WNOHANG) == child)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    });

    if (!waitFor([&] { return !tray.registeredStatusNotifierItems().isEmpty(); }, 20)) {
        std::fprintf(stderr, "tessaline put no icon in the tray; its log: %s\n", log.constData());
        return 1;
    }
    // Busy for `seconds`, as a share of one core.
    const auto measure = [child](double seconds) -> std::optional<double> {
        const std::optional<double> before = processorSeconds(child);
        QElapsedTimer wall;
        wall.start();
        restFor(seconds);
        const std::optional<double> after = processorSeconds(child);
        if (!before || !after)
            return std::nullopt;
        return (*after - *before) / (wall.nsecsElapsed() / 1e9) * 100;
    };
    restFor(5);
    const int windowsOpen = viewableWindows(display);
    const std::optional<double> open = measure(10);
    if (!tray.activateFirstItem()) {
        std::fprintf(stderr, "the tray icon did not take the click; its log: %s\n", log.constData());
        return 1;
    }
    restFor(14);
    const int windowsClosed = viewableWindows(display);
    const std::optional<double> closed = measure(10);
    if (!open || !closed) {
        std::fprintf(stderr, "tessaline ended early; its log: %s\n", log.constData());
        return 1;
    }
    std::printf("idle_cpu_percent_open=%.2f\n", *open);
    std::printf("idle_cpu_percent_closed=%.2f\n", *closed);
    std::printf("idle_windows_open=%d\n", windowsOpen);
    std::printf("idle_windows_closed=%d\n", windowsClosed);
    return 0;
}

// Calls `painted` once, when `widget` receives its first paint event.
class FirstPaintWatch : public QObject
{
public:
    FirstPaintWatch(QWidget* widget, std::function<void()> painted)
        : m_painted(std::move(painted))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_painted)
            std::exchange(m_painted, {})();
        return false;
    }

private:
    std::function<void()> m_painted;
};

// The value below which `fraction` of the `sorted` values lie.
double percentile(const std::vector<double>& sorted, double fraction)
{
    if (sorted.empty())
        return 0;
    const auto rank = size_t(std::ceil(fraction * double(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

// Opens the image editor over the shown panel and drags its exposure slider as a hand does, timing
// how late the main thread answers: the 99th percentile and the largest lateness, in milliseconds.
std::optional<std::pair<double, double>> measureEditorDrag(BorderWorkflowModel& model, MenuContentView& panel)
{
    panel.panelState().setFlag(PanelState::Flag::isPreviewImageEditVisible, true);
    ImageEditWorkspaceView* screen = panel.editHost().embeddedWorkspace();
    // Settled: laid out, painted, its histogram counted.
    waitFor([] { return false; }, 1.0);
    ResettableSliderTrack* track
        = screen->controlsView()->row(&ImageEditSettings::exposure)->slider()->slider();
    if (!track->isVisible() || track->width() < 20) {
        std::fprintf(stderr, "the editor's exposure slider is not on screen\n");
        return std::nullopt;
    }

    const QStyle* style = track->style();
    QStyleOptionSlider option;
    option.initFrom(track);
    option.orientation = Qt::Horizontal;
    option.minimum = track->minimum();
    option.maximum = track->maximum();
    option.sliderPosition = track->sliderPosition();
    const QPoint knob
        = style->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, track).center();
    const auto send = [track](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), track->mapToGlobal(QPointF(at)),
            type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(track, &event);
    };

    constexpr int moveCount = 100;
    std::vector<double> stalls;
    int moves = 0;
    QEventLoop loop;
    QElapsedTimer sinceTick;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    ticks.setInterval(1);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        stalls.push_back(std::max(0.0, sinceTick.nsecsElapsed() / 1e6 - 1));
        sinceTick.start();
    });
    QTimer hand;
    hand.setTimerType(Qt::PreciseTimer);
    hand.setInterval(30);
    const int span = std::max(10, track->width() / 3);
    QObject::connect(&hand, &QTimer::timeout, [&] {
        const double phase = std::fmod(moves * 0.04, 2.0);
        const int x = knob.x() + int(std::lround(span * (phase < 1 ? phase : 2 - phase)));
        send(QEvent::MouseMove, QPoint(std::clamp(x, 1, track->width() - 2), knob.y()), Qt::LeftButton);
        if (++moves == moveCount) {
            hand.stop();
            send(QEvent::MouseButtonRelease, QPoint(std::clamp(x, 1, track->width() - 2), knob.y()),
                Qt::NoButton);
            // The renders the drag asked for land within this; the stalls they cause count.
            QTimer::singleShot(1500, &loop, [&loop] { loop.quit(); });
        }
    });
    QTimer::singleShot(120 * 1000, &loop, [&loop] { loop.exit(1); });
    const double exposureBefore = model.livePreview().previewImageEditSettings().exposure;
    sinceTick.start();
    ticks.start();
    send(QEvent::MouseButtonPress, knob, Qt::LeftButton);
    hand.start();
    const int timedOut = loop.exec();
    ticks.stop();
    const double exposureAfter = model.livePreview().previewImageEditSettings().exposure;
    panel.cancelPreviewImageEditDraftAndClose();
    if (timedOut || exposureAfter == exposureBefore) {
        std::fprintf(
            stderr, timedOut ? "the editor's drag did not end\n" : "the editor's drag changed no exposure\n");
        return std::nullopt;
    }
    std::sort(stalls.begin(), stalls.end());
    return std::pair(percentile(stalls, 0.99), stalls.empty() ? 0 : stalls.back());
}

// The real panel: opened after it was built hidden, then kept on screen while a batch runs and its
// frame width moves, timing how late the main thread answers.
int runPanel(const QStringList& arguments)
{
    int fileCount = 40;
    QString folder;
    for (int i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--files") && i + 1 < arguments.size())
            fileCount = std::max(1, arguments[++i].toInt());
        else
            folder = arguments[i];
    }
    QTemporaryDir scratch;
    UserDefaults defaults(scratch.filePath(QStringLiteral("config"))); // never the user's own settings
    UserDefaults::setStandard(&defaults);
    const auto restoreDefaults = qScopeGuard([] { UserDefaults::setStandard(nullptr); });
    const QStringList files
        = folder.isEmpty() ? makePhotos(scratch.path(), fileCount) : jpegFilesIn(folder).mid(0, fileCount);
    if (files.isEmpty()) {
        std::fprintf(stderr, "no JPEG files to process\n");
        return 1;
    }
    const QString outputs = scratch.filePath(QStringLiteral("out"));
    QDir().mkpath(outputs);

    BorderWorkflowModel model;
    AppSettings& settings = model.settings();
    applyBenchLook(settings, outputs);
    // The width slider sets pixels: with the width in pixels each move changes the picture.
    settings.setPrimaryWidthUnit(WidthUnit::pixel);
    settings.setPrimaryWidthPixel(120);

    // A photo in the live preview before the panel is built, as when the user left one there.
    model.livePreview().setPreviewSourceURL(QUrl::fromLocalFile(files.first()));
    model.livePreview().schedulePreviewRefresh(false);
    if (!waitFor([&] { return !model.livePreview().previewBorderedImage().isNull(); }, 60)) {
        std::fprintf(stderr, "the preview did not render\n");
        return 1;
    }

    // The popover's own shape: a frameless tool window with a one-pixel edge around the panel.
    QWidget window(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(1, 1, 1, 1);
    auto* panel = new MenuContentView(model, false);
    layout->addWidget(panel);
    MappedSlider* widthSlider = panel->bordersSection()->firstRow()->pixelSlider();
    window.resize(MenuContentView::panelWidth + 2, int(settings.popoverHeight()));
    layout->activate();
    // The tray builds the panel well before the first click; what it queued has run by then.
    waitFor([] { return false; }, 0.5);

    QElapsedTimer opening;
    std::optional<double> openMilliseconds;
    // The panel paints first and its children right after, in the same pass; the pass is over when
    // the event loop next takes a queued call.
    FirstPaintWatch watch(panel, [&] {
        QMetaObject::invokeMethod(
            qApp, [&] { openMilliseconds = opening.nsecsElapsed() / 1e6; }, Qt::QueuedConnection);
    });
    opening.start();
    window.show();
    if (!waitFor([&] { return openMilliseconds.has_value(); }, 10)) {
        std::fprintf(stderr, "the panel did not paint\n");
        return 1;
    }
    waitFor([] { return false; }, 0.5);

    QList<QUrl> urls;
    for (const QString& file : files)
        urls.append(QUrl::fromLocalFile(file));

    constexpr int tickMilliseconds = 1;
    constexpr int moveMilliseconds = 30;
    constexpr int moveCount = 100;
    std::vector<double> stalls;
    std::vector<double> movingStalls;
    int moves = 0;
    int movesInBatch = 0;
    bool started = false;
    std::optional<double> batchSeconds;
    QEventLoop loop;
    QElapsedTimer run;
    // On a fast machine the batch may end before the last move: the run then lasts until that move.
    std::optional<double> fullAfterDragMilliseconds;
    QImage fullAfterDrag;
    QElapsedTimer sinceLastMove;
    const auto endIfDone = [&] {
        if (batchSeconds && moves == moveCount && fullAfterDragMilliseconds)
            loop.quit();
    };
    // The model tells the picture's quality only after it has announced the picture: look once the
    // announcement is over.
    const auto isFullQuality = [&model] {
        return model.livePreview().lastRenderedPreviewQuality() == LivePreview::PreviewRenderQuality::full;
    };
    QObject::connect(
        &model.livePreview(), &LivePreview::previewBorderedImageChanged, &loop, [&](const QImage& image) {
            if (moves < moveCount || fullAfterDragMilliseconds || image.isNull())
                return;
            const double milliseconds = sinceLastMove.nsecsElapsed() / 1e6;
            QMetaObject::invokeMethod(
                &loop,
                [&, image, milliseconds] {
                    if (fullAfterDragMilliseconds || !isFullQuality())
                        return;
                    fullAfterDragMilliseconds = milliseconds;
                    fullAfterDrag = image;
                    endIfDone();
                },
                Qt::QueuedConnection);
        });
    QElapsedTimer sinceTick;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    ticks.setInterval(tickMilliseconds);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const double late = std::max(0.0, sinceTick.nsecsElapsed() / 1e6 - tickMilliseconds);
        sinceTick.start();
        stalls.push_back(late);
        if (moves < moveCount)
            movingStalls.push_back(late);
    });
    QTimer slider;
    slider.setTimerType(Qt::PreciseTimer);
    slider.setInterval(moveMilliseconds);
    QObject::connect(&slider, &QTimer::timeout, [&] {
        // Back and forth over the first frame's width slider, as a hand drags it.
        const double phase = std::fmod(moves * 0.02, 0.8);
        widthSlider->moveTo(0.2 + (phase < 0.4 ? phase : 0.8 - phase));
        if (!batchSeconds)
            ++movesInBatch;
        if (++moves == moveCount) {
            sinceLastMove.start();
            slider.stop();
            endIfDone();
        }
    });
    QObject::connect(&model.batchQueue(), &BatchQueue::isProcessingChanged, &loop, [&](bool processing) {
        if (processing) {
            started = true;
        } else if (started && !batchSeconds) {
            batchSeconds = run.nsecsElapsed() / 1e9;
            endIfDone();
        }
    });
    QTimer::singleShot(1800 * 1000, &loop, [&loop] { loop.exit(1); });

    run.start();
    sinceTick.start();
    ticks.start();
    slider.start();
    model.batchQueue().processInputURLs(urls, BatchQueue::InputProcessingTrigger::external);
    const int timedOut = loop.exec();
    ticks.stop();
    slider.stop();
    if (timedOut) {
        std::fprintf(stderr, "the batch did not end within 30 minutes\n");
        return 1;
    }
    const int written = finishedOutputs(outputs);

    std::sort(stalls.begin(), stalls.end());
    std::sort(movingStalls.begin(), movingStalls.end());
    std::printf("files=%lld\n", static_cast<long long>(files.size()));
    std::printf("outputs=%d\n", written);
    std::printf("batch_s=%.3f\n", *batchSeconds);
    std::printf("slider_moves_in_batch=%d\n", movesInBatch);
    std::printf("panel_open_ms=%.1f\n", *openMilliseconds);
    std::printf("ui_stall_p99_ms=%.1f\n", percentile(stalls, 0.99));
    std::printf("ui_stall_max_ms=%.1f\n", stalls.empty() ? 0 : stalls.back());
    std::printf("ui_stall_moving_p99_ms=%.1f\n", percentile(movingStalls, 0.99));
    // The same look rendered again from scratch, by way of another width so that nothing cached
    // answers: the picture after the drag must be this one.
    int freshPictures = 0;
    QObject::connect(
        &model.livePreview(), &LivePreview::previewBorderedImageChanged, [&](const QImage& image) {
            if (!image.isNull())
                QMetaObject::invokeMethod(
                    qApp, [&] { freshPictures += isFullQuality() ? 1 : 0; }, Qt::QueuedConnection);
        });
    const int finalWidth = settings.primaryWidthPixel();
    for (const int width : {finalWidth + 1, finalWidth}) {
        const int before = freshPictures;
        settings.setPrimaryWidthPixel(width);
        model.livePreview().schedulePreviewRefresh(false);
        waitFor([&] { return freshPictures > before; }, 10);
    }
    const bool matches = freshPictures == 2 && model.livePreview().previewBorderedImage() == fullAfterDrag;
    std::printf("preview_full_after_drag_ms=%.1f\n", *fullAfterDragMilliseconds);
    std::printf("preview_full_after_drag_matches=%d\n", matches ? 1 : 0);
    const std::optional<std::pair<double, double>> editorStalls = measureEditorDrag(model, *panel);
    if (!editorStalls) {
        std::fprintf(stderr, "the editor's slider did not move the preview\n");
        return 1;
    }
    std::printf("editor_stall_p99_ms=%.1f\n", editorStalls->first);
    std::printf("editor_stall_max_ms=%.1f\n", editorStalls->second);
    std::printf("panel_rss_mb=%.1f\n", peakResidentMegabytes());
    window.hide();
    return written == int(files.size()) ? 0 : 1;
}

int runHistogram()
{
    // Soft gradients and shapes with fine grain, so the count sees a photograph's spread of levels.
    QImage photo(2200, 1467, QImage::Format_RGB32);
    {
        QPainter painter(&photo);
        QLinearGradient sky(0, 0, 0, photo.height());
        sky.setColorAt(0, QColor(70, 120, 190));
        sky.setColorAt(0.6, QColor(230, 200, 160));
        sky.setColorAt(1, QColor(40, 50, 30));
        painter.fillRect(photo.rect(), sky);
        painter.setPen(Qt::NoPen);
        for (int i = 0; i < 40; ++i) {
            painter.setBrush(QColor::fromHsv((i * 37) % 360, 120, 90 + (i * 13) % 150, 140));
            painter.drawEllipse(QPointF((i * 173) % 2200, (i * 97) % 1467), 80 + i * 7, 60 + i * 5);
        }
    }
    QRandomGenerator grain(7);
    for (int y = 0; y < photo.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            const int noise = int(grain.bounded(13)) - 6;
            const QRgb pixel = line[x];
            line[x] = qRgb(std::clamp(qRed(pixel) + noise, 0, 255), std::clamp(qGreen(pixel) + noise, 0, 255),
                std::clamp(qBlue(pixel) + noise, 0, 255));
        }
    }

    HistogramData histogram;
    QList<double> times;
    for (int run = 0; run < 21; ++run) {
        bool published = false;
        const QMetaObject::Connection connection
            = QObject::connect(&histogram, &HistogramData::bBinsChanged, [&published] { published = true; });
        // A new picture each time, as a new render of the preview is.
        const QImage preview = photo.copy();
        QElapsedTimer timer;
        timer.start();
        histogram.update(preview);
        if (!waitFor([&published] { return published; }, 10))
            return 1;
        times.append(timer.nsecsElapsed() / 1e6);
        QObject::disconnect(connection);
        if (histogram.rBins().size() != 256)
            return 1;
    }
    std::printf("histogram_ms=%.1f\n", median(times));
    std::printf("histogram_max_ms=%.1f\n", *std::max_element(times.begin(), times.end()));
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // Batch workers each take a malloc arena of their own by default; over a long batch the arenas
    // fragment and the resident size keeps creeping up. A few arenas keep it flat at the same speed;
    // with only two, the main thread shares its arena with half the workers and waits on its lock
    // long enough to miss frames while a batch runs.
    mallopt(M_ARENA_MAX, 8);
    // The histogram draws its picture with QPainter, which needs a GUI application as the model does.
    const bool modelMode
        = argc > 1 && (QByteArray(argv[1]).startsWith("--model-") || QByteArray(argv[1]) == "--histogram");
    const bool panelMode = argc > 1 && QByteArray(argv[1]) == "--panel";
    if (modelMode && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The panel is measured on the offscreen platform wherever the bench runs, so a desktop's
    // compositor and window manager play no part in its figures.
    if (panelMode && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The model asks the screen for its preview sizes, so its modes need a GUI application; the
    // panel needs widgets.
    std::unique_ptr<QCoreApplication> application;
    if (panelMode)
        application = std::make_unique<QApplication>(argc, argv);
    else if (modelMode)
        application = std::make_unique<QGuiApplication>(argc, argv);
    else
        application = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication& app = *application;
    if (!VipsRuntime::ensureStarted())
        return 1;
    QStringList arguments = app.arguments().mid(1);
    try {
        if (!arguments.isEmpty() && arguments.first() == QLatin1String("--preview"))
            return runPreview(arguments.mid(1));
        if (!arguments.isEmpty() && arguments.first() == QLatin1String("--model-preview"))
            return runModelPreview(arguments.mid(1));
        if (!arguments.isEmpty() && arguments.first() == QLatin1String("--model-batch"))
            return runModelBatch(arguments.mid(1));
        if (!arguments.isEmpty() && arguments.first() == QLatin1String("--app"))
            return runApp(arguments.mid(1));
        if (!arguments.isEmpty() && arguments.first() == QLatin1String("--panel"))
            return runPanel(arguments.mid(1));
        if (!arguments.isEmpty() && arguments.first() == QLatin1String("--histogram"))
            return runHistogram();
        if (!arguments.isEmpty() && arguments.first() == QLatin1String("--idle"))
            return runIdle();
        if (arguments.size() >= 2 && arguments.first() == QLatin1String("--make")) {
            makePhotos(arguments[1], arguments.size() > 2 ? std::max(1, arguments[2].toInt()) : 1);
            return 0;
        }
        return runBatch(arguments);
    } catch (const ProcessorError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    } catch (const vips::VError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
