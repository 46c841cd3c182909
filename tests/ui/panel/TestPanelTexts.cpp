#include "AboutSheetView.h"
#include "Animations.h"
#include "AppSettings.h"
#include "BarSwitch.h"
#include "BatchQueue.h"
#include "BlackAndWhiteCompactControl.h"
#include "BordersSection.h"
#include "CompactDropdownPresenter.h"
#include "DropAndSaveContent.h"
#include "DropAndSaveSection.h"
#include "DropHintText.h"
#include "DropzoneProcessingFeedback.h"
#include "DropzoneProcessingOverlay.h"
#include "FormatCompactControl.h"
#include "FrameLayerRow.h"
#include "HeaderBar.h"
#include "ImmediateDropzone.h"
#include "L10n.h"
#include "LivePreview.h"
#include "MenuContentView.h"
#include "ModelTestFixture.h"
#include "NativeDropzoneSplitView.h"
#include "PanelActions.h"
#include "PanelHeightPublisher.h"
#include "PanelState.h"
#include "PreferencesOverlayView.h"
#include "PreferencesSheetPresenter.h"
#include "PresetBarView.h"
#include "PresetCollapsedSummary.h"
#include "PresetSlotButton.h"
#include "PresetStore.h"
#include "PresetUnsavedBadge.h"
#include "PreviewActionLayer.h"
#include "PreviewSession.h"
#include "PreviewSourceControls.h"
#include "PreviewToolColumn.h"
#include "RenderGate.h"
#include "ReviewPromptOverlayView.h"
#include "SelfDrawnText.h"
#include "ShadowCard.h"
#include "ShortcutCheatSheetOverlayView.h"
#include "SmartColorChip.h"
#include "SmartColorStrip.h"
#include "SmartLooks.h"
#include "SplitGeometry.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStyleOptionButton>
#include <QTest>

#include <cmath>
#include <memory>
#include <optional>

namespace {

// The part of `widget` that its ancestors up to its window leave on screen, in its own coordinates.
QRect unclippedRect(const QWidget* widget)
{
    if (widget->isWindow())
        return widget->rect();
    const QWidget* window = widget->window();
    const QPoint origin = widget->mapTo(window, QPoint(0, 0));
    QRect shown(origin, widget->size());
    for (const QWidget* ancestor = widget->parentWidget(); ancestor != window;
         ancestor = ancestor->parentWidget())
        shown &= QRect(ancestor->mapTo(window, QPoint(0, 0)), ancestor->size());
    return shown.intersected(window->rect()).translated(-origin);
}

QString sizeText(const QSizeF& size)
{
    return QStringLiteral("%1×%2").arg(std::ceil(size.width())).arg(std::ceil(size.height()));
}

// Whether text that needs `needed` fits `room`, and whether the widget's ancestors leave it on screen.
std::optional<QString> judge(const QRectF& needed, const QRectF& room, const QRect& shown)
{
    // Text layout works in fractions of a pixel; a hundredth is rounding, not a cut.
    constexpr double rounding = 0.01;
    if (needed.width() > room.width() + rounding || needed.height() > room.height() + rounding)
        return QStringLiteral("needs %1 px, has %2").arg(sizeText(needed.size()), sizeText(room.size()));
    if (!QRectF(shown).adjusted(-rounding, -rounding, rounding, rounding).contains(needed))
        return QStringLiteral("an enclosing widget shows only %1 px of its %2")
            .arg(sizeText(QRectF(shown).intersected(needed).size()), sizeText(needed.size()));
    return std::nullopt;
}

// A label's room: its contents less its margin and indent, as QLabel lays out its text.
QRect labelRoom(const QLabel* label)
{
    const int margin = label->margin();
    QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    int indent = label->indent();
    if (indent < 0 && label->frameWidth() > 0)
        indent = label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
    if (indent > 0) {
        const Qt::Alignment align = label->alignment();
        if (align & Qt::AlignLeft)
            room.setLeft(room.left() + indent);
        if (align & Qt::AlignRight)
            room.setRight(room.right() - indent);
        if (align & Qt::AlignTop)
            room.setTop(room.top() + indent);
        if (align & Qt::AlignBottom)
            room.setBottom(room.bottom() - indent);
    }
    return room;
}

std::optional<QString> labelCutOff(const QLabel* label, const QRect& shown)
{
    if (label->text().isEmpty())
        return std::nullopt;
    const QRect room = labelRoom(label);
    int flags = int(label->alignment()) | Qt::TextExpandTabs;
    if (label->wordWrap())
        flags |= Qt::TextWordWrap;
    // Where QLabel paints the text: wrapped at the room's width, aligned in it.
    const QRect needed = QFontMetrics(label->font()).boundingRect(room, flags, label->text());
    return judge(QRectF(needed), QRectF(room), shown);
}

// A button the style draws: its text goes in the contents area the style gives it.
std::optional<QString> styledButtonCutOff(const QAbstractButton* button, const QRect& shown)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    Qt::Alignment alignment = Qt::AlignCenter;
    if (qobject_cast<const QCheckBox*>(button)) {
        contents = QStyle::SE_CheckBoxContents;
        alignment = Qt::AlignLeft | Qt::AlignVCenter;
    } else if (qobject_cast<const QRadioButton*>(button)) {
        contents = QStyle::SE_RadioButtonContents;
        alignment = Qt::AlignLeft | Qt::AlignVCenter;
    }
    QRect room = button->style()->subElementRect(contents, &option, button);
    if (!button->icon().isNull())
        room.setLeft(room.left() + button->iconSize().width() + 4);
    const QSize size = QFontMetrics(button->font()).size(Qt::TextShowMnemonic, button->text());
    const QRect needed = QStyle::alignedRect(button->layoutDirection(), alignment, size, room);
    return judge(QRectF(needed), QRectF(room), shown);
}

std::optional<QString> selfDrawnCutOff(const QWidget* widget, const SelfDrawnText& drawn, const QRect& shown)
{
    if (drawn.drawnText().isEmpty())
        return std::nullopt;
    const QFontMetricsF metrics(drawn.drawnFont());
    const QRectF room = drawn.drawnTextArea();
    double width = metrics.horizontalAdvance(drawn.drawnText());
    // A widget that gives up its width first by design may end in an ellipsis, as long as its tooltip
    // carries the whole text; its room must still be on screen.
    const bool elidesByDesign = widget->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored
        && widget->toolTip() == drawn.drawnText();
    if (elidesByDesign)
        width = std::min(width, room.width());
    QRectF needed(0, 0, width, metrics.height());
    needed.moveCenter(room.center());
    return judge(needed, room, shown);
}

// Why the text of `widget` does not show whole where it is, or nothing when it does: a label, a
// button the style draws, or a widget that draws its own text and says where.
std::optional<QString> textCutOff(const QWidget* widget)
{
    const QRect shown = unclippedRect(widget);
    // A button is a target as well as a text: half of one is as broken as half of its words.
    if (qobject_cast<const QAbstractButton*>(widget) && shown != widget->rect())
        return QStringLiteral("an enclosing widget shows only %1 px of the button's %2")
            .arg(sizeText(shown.size()), sizeText(widget->size()));
    if (const auto* drawn = dynamic_cast<const SelfDrawnText*>(widget))
        return selfDrawnCutOff(widget, *drawn, shown);
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return labelCutOff(label, shown);
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        if (button->text().isEmpty())
            return std::nullopt;
        if (qobject_cast<const QPushButton*>(button) || qobject_cast<const QCheckBox*>(button)
            || qobject_cast<const QRadioButton*>(button))
            return styledButtonCutOff(button, shown);
        return QStringLiteral("draws its own text without saying where (SelfDrawnText)");
    }
    return std::nullopt;
}

// Names a widget for a failure: its class, its name or the nearest named ancestor's, and what a
// screen reader calls it.
QString describe(const QWidget* widget)
{
    QString where = widget->objectName();
    for (const QWidget* ancestor = widget->parentWidget(); where.isEmpty() && ancestor;
         ancestor = ancestor->parentWidget())
        if (!ancestor->objectName().isEmpty())
            where = QStringLiteral("in ") + ancestor->objectName();
    QString text;
    if (const auto* drawn = dynamic_cast<const SelfDrawnText*>(widget))
        text = drawn->drawnText();
    else if (const auto* label = qobject_cast<const QLabel*>(widget))
        text = label->text();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        text = button->text();
    text.remove(QChar(0x200B));
    return QStringLiteral("%1 (%2%3) «%4»")
        .arg(QString::fromLatin1(widget->metaObject()->className()), where,
            widget->accessibleName().isEmpty() ? QString()
                                               : QStringLiteral(", \"%1\"").arg(widget->accessibleName()),
            text.replace(QLatin1Char('\n'), QStringLiteral("⏎")));
}

} // namespace

// The main panel at its real size, in each language and in the states that change its texts: every
// label and button on screen shows its whole text. A panel is built for a language and a scene and
// then walked through the splits of its rows, as the user drags the divider: building and laying out
// a whole panel is what a row costs.
class TestPanelTexts : public QObject, private ModelTestFixture
{
    Q_OBJECT
public:
    enum class Scene {
        idle,
        exportMode,
        overwrite,
        progress,
        stopping,
        review,
        about,
        detached,
        twoFrames,
        formatDropdown,
        blackAndWhiteDropdown,
        preferences,
        preferencesExport,
        previewOverlays,
        presetsModified,
        presetsCollapsed,
        shortcutSheet,
    };
    enum class Split { standard, narrowestImmediate, narrowestPreview };
    Q_ENUM(Scene)
    Q_ENUM(Split)

private Q_SLOTS:
    void initTestCase() { Animations::setEnabled(false); }
    void cleanup()
    {
        // A row that failed may have left its panel anywhere: the next row starts afresh.
        if (QTest::currentTestFailed())
            endScene();
    }
    void cleanupTestCase() { endScene(); }

    void everyTextFits_data();
    void everyTextFits();

private:
    // A loaded preview needs a wider zone than its hint: the divider stops earlier.
    static double previewFraction(Split split, bool hasPreview);
    void arrange(Scene scene);
    // A new model and panel in the language and scene, shown at the split.
    void showScene(const QString& language, Scene scene, Split split);
    // Lets the held run end and takes the panel and its model down.
    void endScene();
    // The window follows the height the panel asks for, at least the popover's least.
    void fitHeight();
    // Starts a run of several photos whose first one passes, so the card has a pace to estimate from.
    bool startRunWithAnEstimate(RenderGate& gate);
    void reopenLaterInTheRun(MenuContentView& panel);

    // The shown scene, while its panel is up.
    struct Shown
    {
        QString language;
        Scene scene = Scene::idle;
    };
    std::optional<Shown> m_shown;
    std::unique_ptr<MenuContentView> m_panel;
    // Holds the run of the progress scenes; let through when the scene ends.
    std::unique_ptr<RenderGate> m_gate;
};

double TestPanelTexts::previewFraction(Split split, bool hasPreview)
{
    const double shared = MenuContentView::panelWidth - DropAndSaveContent::dividerWidth;
    const SplitGeometry::Limits limits = SplitGeometry::limits(
        shared, DropAndSaveContent::minimumLeadingWidth, DropAndSaveContent::minimumPreviewWidth(hasPreview));
    switch (split) {
    case Split::standard:
        return DropAndSaveContent::defaultPreviewPaneFraction;
    case Split::narrowestImmediate:
        return limits.upper;
    case Split::narrowestPreview:
        return limits.lower;
    }
    return DropAndSaveContent::defaultPreviewPaneFraction;
}

void TestPanelTexts::everyTextFits_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<Scene>("scene");
    QTest::addColumn<Split>("split");

    const std::pair<Scene, const char*> zoneScenes[] = {
        {Scene::idle, "idle"},
        {Scene::exportMode, "export mode"},
        {Scene::overwrite, "overwriting"},
        {Scene::progress, "progress card"},
        {Scene::stopping, "progress card while stopping"},
    };
    const std::pair<Split, const char*> splits[] = {
        {Split::standard, "default split"},
        {Split::narrowestImmediate, "immediate zone at its narrowest"},
        {Split::narrowestPreview, "preview zone at its narrowest"},
    };
    const std::pair<Scene, const char*> panelScenes[] = {
        {Scene::review, "review card"},
        {Scene::about, "About sheet"},
        {Scene::detached, "detached window"},
        {Scene::twoFrames, "two frames side by side"},
        {Scene::formatDropdown, "format dropdown open, shadow card shown"},
        {Scene::blackAndWhiteDropdown, "black-and-white dropdown open"},
        {Scene::preferences, "preferences sheet"},
        {Scene::preferencesExport, "preferences sheet, export to a custom folder with a size limit"},
        {Scene::presetsModified, "preset slot modified, its badge shown"},
        {Scene::presetsCollapsed, "preset bar folded, its badge shown"},
        {Scene::shortcutSheet, "shortcut sheet"},
    };
    for (const QString& code : L10n::supportedLanguageCodes()) {
        for (const auto& [scene, sceneName] : zoneScenes)
            for (const auto& [split, splitName] : splits)
                QTest::addRow("%s: %s, %s", qPrintable(code), sceneName, splitName) << code << scene << split;
        // The preview's overlays at the default split and in the narrowest preview a loaded image allows.
        for (const Split split : {Split::standard, Split::narrowestPreview})
            QTest::addRow("%s: hovered preview with every overlay, overwriting, %s", qPrintable(code),
                split == Split::standard ? "default split" : "preview zone at its narrowest")
                << code << Scene::previewOverlays << split;
        for (const auto& [scene, sceneName] : panelScenes)
            QTest::addRow("%s: %s", qPrintable(code), sceneName) << code << scene << Split::standard;
    }
}

void TestPanelTexts::arrange(Scene scene)
{
    AppSettings& settings = m_model->settings();
    // A count with several digits, as a user of some months has.
    settings.incrementTotalProcessed(12480);
    switch (scene) {
    case Scene::exportMode:
        // With a folder, a format and a size limit, every summary row carries its clear button.
        settings.setExportModeEnabled(true);
        settings.setOutputDestinationBookmark(
            QByteArray("/home/anna/Pictures"), QStringLiteral("/home/anna/Pictures"));
        settings.setOutputDestinationMode(OutputDestinationMode::customFolder);
        settings.setOutputFormatMode(OutputFormatMode::jpeg);
        settings.setOutputMaxLongEdge(2048);
        break;
    case Scene::overwrite:
        settings.setOverwriteOriginal(true);
        settings.setOutputMaxLongEdge(2048);
        break;
    case Scene::review:
        settings.setReviewPromptPendingThreshold(2500);
        break;
    case Scene::detached:
        settings.setDetachedWindowMode(true);
        break;
    case Scene::twoFrames:
        settings.setDoubleBorderEnabled(true);
        break;
    case Scene::formatDropdown:
        // A ratio with an orientation shows every chip, the swap chip included.
        settings.setOutputAspectRatioPreset(OutputAspectRatioPreset::portrait4x5);
        settings.setShadowEnabled(true);
        break;
    case Scene::blackAndWhiteDropdown:
        // On, so the filter card and the strength row take part.
        settings.setBlackAndWhiteEnabled(true);
        break;
    case Scene::preferencesExport:
        // Every note and section of the storage group, the folder row and the limit's controls.
        settings.setExportModeEnabled(true);
        settings.setOutputDestinationBookmark(
            QByteArray("/home/anna/Pictures/Exports"), QStringLiteral("/home/anna/Pictures/Exports"));
        settings.setOutputDestinationMode(OutputDestinationMode::customFolder);
        settings.setOutputMaxLongEdge(2048);
        break;
    case Scene::previewOverlays:
        // The warning under the actions, and the strip's chips with the colours of a photo.
        settings.setOverwriteOriginal(true);
        settings.setDoubleBorderEnabled(true);
        settings.setSmartColorPairIndex(9);
        m_model->previewSession().setPreviewSources({photoFixture(QStringLiteral("preview.jpg"), 300, 200)});
        QVERIFY(QTest::qWaitFor(
            [this] {
                settle(0.2);
                return !m_model->livePreview().previewBorderedImage().isNull()
                    && !m_model->smartLooks().extractedColors().isEmpty();
            },
            20000));
        break;
    case Scene::presetsModified:
    case Scene::presetsCollapsed:
        // The look of the last slot, then changed: the slot is marked and the badge shows.
        m_model->presetStore().setActive(PresetStore::slotCount - 1);
        settings.apply(m_model->presetStore().presets().last());
        m_clock.advanceSeconds(0.3);
        settings.setCornerRadiusPercent(settings.cornerRadiusPercent() == 33 ? 34 : 33);
        m_model->notifySettingsChanged();
        break;
    default:
        break;
    }
}

bool TestPanelTexts::startRunWithAnEstimate(RenderGate& gate)
{
    QList<QUrl> photos;
    for (int i = 0; i < 12; ++i)
        photos.append(photoFixture(QStringLiteral("p%1.jpg").arg(i), 60, 40));
    m_model->batchQueue().setBatchRenderFunction(gate.render());
    m_model->batchQueue().processInputURLs(photos, BatchQueue::InputProcessingTrigger::external);
    if (!QTest::qWaitFor([this] { return m_model->batchQueue().processingDone() == 1; }, 60000))
        return false;
    // A minute and more a photo: the estimate reads in minutes and seconds, its longest form.
    m_clock.advanceSeconds(75);
    return true;
}

void TestPanelTexts::reopenLaterInTheRun(MenuContentView& panel)
{
    // The card reads the pace when it is shown, as it is when the user opens the panel again.
    panel.hide();
    panel.show();
    m_clock.advanceSeconds(DropzoneProcessingFeedback::overlayDelaySeconds + 0.05);
}

void TestPanelTexts::fitHeight()
{
    m_panel->resize(MenuContentView::panelWidth,
        std::max(int(PanelSizes::minimumPopoverHeight), m_panel->sizeHint().height()));
}

void TestPanelTexts::endScene()
{
    if (m_gate) {
        // Held photos are let through at the end, however the row ended.
        m_gate->open();
        if (m_model && !QTest::qWaitFor([this] { return !m_model->batchQueue().isProcessing(); }, 60000))
            qWarning("the held run did not end");
    }
    m_shown.reset();
    m_panel.reset();
    if (m_model || m_file) {
        L10n::setManualLanguageCode(std::nullopt);
        tearDownModelTest();
    }
    m_gate.reset();
}

void TestPanelTexts::showScene(const QString& language, Scene scene, Split split)
{
    endScene();
    setUpModelTest();
    makePixelModel();
    L10n::setManualLanguageCode(language);
    arrange(scene);
    if (QTest::currentTestFailed())
        return;

    const bool detached = scene == Scene::detached;
    m_panel = std::make_unique<MenuContentView>(*m_model, detached);
    MenuContentView& panel = *m_panel;
    // Every review button, as a build with all its addresses shows them.
    if (scene == Scene::review)
        panel.actions().setReviewLinks(
            {QUrl(QStringLiteral("https://shop.example/de")), QUrl(QStringLiteral("https://shop.example/en")),
                QUrl(QStringLiteral("https://maps.example/review"))});
    panel.panelState().setMeasure(
        PanelState::Measure::previewPaneFraction, previewFraction(split, scene == Scene::previewOverlays));
    // As tall as its window makes it: the content's natural height, at least the popover's least.
    fitHeight();
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // Laid out once, the zones know their widths and what their texts need.
    QCoreApplication::processEvents();
    fitHeight();
    QCoreApplication::processEvents();

    m_gate = std::make_unique<RenderGate>(
        [](const QUrl& file) { return file.fileName() != QLatin1String("p0.jpg"); });
    if (scene == Scene::progress || scene == Scene::stopping)
        QVERIFY(startRunWithAnEstimate(*m_gate));
    if (scene == Scene::progress)
        reopenLaterInTheRun(panel);
    if (scene == Scene::stopping) {
        m_model->batchQueue().cancelProcessing();
        QVERIFY(m_model->batchQueue().isCancelling());
    }
    if (scene == Scene::about)
        panel.panelState().setFlag(PanelState::Flag::showAbout, true);
    if (scene == Scene::formatDropdown)
        panel.panelState().setOpenDropdown(PanelState::Dropdown::format);
    if (scene == Scene::blackAndWhiteDropdown)
        panel.panelState().setOpenDropdown(PanelState::Dropdown::blackAndWhite);
    if (scene == Scene::preferences || scene == Scene::preferencesExport) {
        panel.panelState().setFlag(PanelState::Flag::showPreferences, true);
        // The window follows the height the panel asks for while the sheet shows.
        fitHeight();
    }
    if (scene == Scene::previewOverlays) {
        // An image on the clipboard and the pointer on the Quick Look button: every overlay and
        // every button of them shows, the tooltip beside the button as well.
        panel.panelState().setFlag(PanelState::Flag::canLoadPreviewFromClipboard, true);
        panel.panelState().setFlag(PanelState::Flag::isPreviewHovered, true);
        panel.panelState().setFlag(PanelState::Flag::isQuickLookHovered, true);
    }
    if (scene == Scene::presetsCollapsed)
        panel.panelState().setFlag(PanelState::Flag::presetsCollapsed, true);
    if (scene == Scene::shortcutSheet)
        panel.presentShortcutCheatSheet();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    m_shown = Shown {language, scene};
}

void TestPanelTexts::everyTextFits()
{
    QFETCH(QString, language);
    QFETCH(Scene, scene);
    QFETCH(Split, split);
    if (m_shown && m_shown->language == language && m_shown->scene == scene) {
        // The same scene at another split: the divider moves as the user drags it. The zones
        // rewrap at their new widths over a few turns of the event loop, and the window follows the
        // height they ask for; after three the panel stands as a panel built at this split does.
        m_panel->panelState().setMeasure(PanelState::Measure::previewPaneFraction,
            previewFraction(split, scene == Scene::previewOverlays));
        for (int turn = 0; turn < 3; ++turn) {
            QCoreApplication::processEvents();
            fitHeight();
        }
        QCoreApplication::processEvents();
    } else {
        showScene(language, scene, split);
        if (QTest::currentTestFailed())
            return;
    }
    MenuContentView& panel = *m_panel;

    // The scene is what the row says, so a row cannot pass by showing less.
    const ImmediateDropzone* zone = panel.ioSection()->immediateDropzone();
    QVERIFY(std::abs(zone->width() - panel.ioSection()->splitView()->dividerPosition()) <= 1);
    switch (scene) {
    case Scene::exportMode:
        QVERIFY(zone->hint()->footnoteLabel() && zone->hint()->footnoteLabel()->isVisible());
        QVERIFY(zone->hint()->ctaButton() && zone->hint()->ctaButton()->isVisible());
        break;
    case Scene::overwrite:
        QVERIFY(zone->hint()->warningLabel() && zone->hint()->warningLabel()->isVisible());
        QVERIFY(zone->overwriteToggle()->isVisible());
        break;
    case Scene::progress:
    case Scene::stopping: {
        const auto* card = panel.findChild<DropzoneProcessingOverlay*>();
        QVERIFY(card && card->isVisible() && card->showsEstimate());
        QVERIFY2(card->accessibleName().contains(QRegularExpression(QStringLiteral("\\d+m \\d\\ds"))),
            qPrintable(card->accessibleName()));
        break;
    }
    case Scene::review:
        QVERIFY(panel.reviewPrompt() && panel.reviewPrompt()->isVisible());
        break;
    case Scene::about:
        QVERIFY(panel.headerBar()->aboutSheet() && panel.headerBar()->aboutSheet()->isVisible());
        break;
    case Scene::detached:
        QVERIFY(panel.headerBar()->stayOnTopSwitch()->isVisible());
        break;
    case Scene::twoFrames:
        QVERIFY(panel.bordersSection()->secondRow()->isVisible());
        break;
    case Scene::formatDropdown:
        QVERIFY(panel.findChild<FormatCompactControl*>()->presenter().isPresented());
        QVERIFY(panel.findChild<ShadowCard*>() && panel.findChild<ShadowCard*>()->isVisible());
        break;
    case Scene::blackAndWhiteDropdown:
        QVERIFY(panel.findChild<BlackAndWhiteCompactControl*>()->presenter().isPresented());
        break;
    case Scene::preferences:
    case Scene::preferencesExport:
        QVERIFY(panel.preferences().sheet() && panel.preferences().sheet()->isVisible());
        break;
    case Scene::previewOverlays: {
        const auto* source = panel.findChild<PreviewSourceControls*>();
        QVERIFY(source && source->shownButtons().size() == 3);
        const auto* actions = panel.findChild<PreviewActionLayer*>();
        QVERIFY(actions && actions->isShown() && actions->warning() && actions->warning()->isVisible());
        const auto* tools = panel.findChild<PreviewToolColumn*>();
        QVERIFY(tools && tools->isShown() && tools->tooltipBubble()->isVisible());
        QVERIFY(panel.findChild<SmartColorStrip*>()->chip(0)->isVisible());
        break;
    }
    case Scene::presetsModified:
    case Scene::presetsCollapsed: {
        const auto* bar = panel.findChild<PresetBarView*>();
        QVERIFY(bar && bar->unsavedBadge()->isVisible());
        QCOMPARE(bar->collapsedSummary()->isVisible(), scene == Scene::presetsCollapsed);
        QCOMPARE(bar->slotButton(0)->isVisible(), scene == Scene::presetsModified);
        break;
    }
    case Scene::shortcutSheet:
        QVERIFY(panel.findChild<ShortcutCheatSheetOverlayView*>()->isVisible());
        break;
    case Scene::idle:
        break;
    }

    QStringList cutOff;
    for (QWidget* widget : panel.findChildren<QWidget*>()) {
        if (!widget->isVisible())
            continue;
        // Text in a scrolling list is judged where the user scrolls it into view.
        for (QWidget* ancestor = widget->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
            if (auto* scroll = qobject_cast<QScrollArea*>(ancestor)) {
                scroll->ensureWidgetVisible(widget, 0, 0);
                break;
            }
        }
        if (const std::optional<QString> why = textCutOff(widget))
            cutOff.append(describe(widget) + QStringLiteral(": ") + *why);
    }
    QVERIFY2(cutOff.isEmpty(), qPrintable(QStringLiteral("\n  ") + cutOff.join(QStringLiteral("\n  "))));
}

QTEST_MAIN(TestPanelTexts)
#include "TestPanelTexts.moc"
