/*
 * Checks a segmented control by reading back its geometry, title opacity and signals. Most tests
 * get their control from toggle(), which makes it 32 high with font size 12 and, unless told
 * otherwise, 214 wide. The expected positions follow one rule: the width is split evenly among the
 * options, and the highlight is inset by 2 at the left and right of its segment. Qt Test calls
 * initTestCase once, then init and cleanup around each test, so the shared theme is back to light
 * after each one.
 */
#include "Animations.h"
#include "EditorSegmentedToggle.h"
#include "ImageEditEnums.h"
#include "Theme.h"

#include <QAbstractButton>
#include <QSignalSpy>
#include <QTest>

namespace {

QList<QVariant> tabs()
{
    return {QVariant::fromValue(ImageEditWorkspaceTab::basics),
        QVariant::fromValue(ImageEditWorkspaceTab::blackAndWhite),
        QVariant::fromValue(ImageEditWorkspaceTab::toneCurve)};
}

// Passed to the control as its title function; the screen reader test expects these raw values as
// the accessible names.
QString title(const QVariant& option)
{
    return rawValue(option.value<ImageEditWorkspaceTab>());
}

std::unique_ptr<EditorSegmentedToggle> toggle(QList<QVariant> options, std::optional<double> width = 214)
{
    return std::make_unique<EditorSegmentedToggle>(std::move(options), title, width, 32, 12);
}

} // namespace

// The capsule of segments: where the highlight sits, which title is bright, what a click writes.
class TestEditorSegmentedToggle : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The editor is built on its own here, as it looks in a dark appearance.
    void init() { Theme::current().setScheme(ColorScheme::dark); }
    void cleanup() { Theme::current().setScheme(ColorScheme::light); }
    // Runs once before the tests; with animations off they can compare the highlight right after a
    // selection change instead of waiting.
    void initTestCase() { Animations::setEnabled(false); }

    void theHighlightSitsTwoPointsInsideItsSegment_data();
    void theHighlightSitsTwoPointsInsideItsSegment();
    void aSelectionAmongNoneHighlightsTheFirstAndBrightensNoTitle();
    void oneOptionSpansTheControl();
    void withoutOptionsOnlyTheTrackAndHighlightRemain();
    void aSegmentNarrowerThanFourGetsNoHighlight();
    void iconsAreNeverSmallerThanNine_data();
    void iconsAreNeverSmallerThanNine();
    void withoutAWidthTheControlIs200Wide();
    void aClickWritesItsOption();
    void segmentsAreNamedForAScreenReader();
};

void TestEditorSegmentedToggle::theHighlightSitsTwoPointsInsideItsSegment_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<double>("left");
    QTest::newRow("first") << 0 << 2.0;
    // Each segment is 214 / 3 = 71.33 wide, so the second highlight starts at 73.33 and the third
    // at 144.67.
    QTest::newRow("second") << 1 << 214.0 / 3 + 2;
    QTest::newRow("third") << 2 << 2 * 214.0 / 3 + 2;
}

void TestEditorSegmentedToggle::theHighlightSitsTwoPointsInsideItsSegment()
{
    QFETCH(int, selected);
    QFETCH(double, left);
    auto control = toggle(tabs());
    control->setSelection(tabs().at(selected));
    QCOMPARE(control->selectedIndex(), selected);
    QCOMPARE(control->segmentWidth(), 214.0 / 3);
    const QRectF highlight = control->highlightRect();
    QCOMPARE(highlight.left(), left);
    QCOMPARE(highlight.width(), 214.0 / 3 - 4);
    QCOMPARE(highlight.height(), 32.0);
    QCOMPARE(control->titleOpacity(selected), 0.98);
    QCOMPARE(control->titleOpacity((selected + 1) % 3), 0.76);
}

void TestEditorSegmentedToggle::aSelectionAmongNoneHighlightsTheFirstAndBrightensNoTitle()
{
    // Only the first two options are kept, so toneCurve below is a selection the control does not
    // offer; the index falls back to 0 while both titles stay at 0.76.
    auto control = toggle(tabs().mid(0, 2));
    control->setSelection(QVariant::fromValue(ImageEditWorkspaceTab::toneCurve));
    QCOMPARE(control->selectedIndex(), 0);
    QCOMPARE(control->highlightRect().left(), 2.0);
    QCOMPARE(control->titleOpacity(0), 0.76);
    QCOMPARE(control->titleOpacity(1), 0.76);
}

void TestEditorSegmentedToggle::oneOptionSpansTheControl()
{
    auto control = toggle(tabs().mid(0, 1));
    QCOMPARE(control->segmentWidth(), 214.0);
    QCOMPARE(control->highlightRect(), QRectF(2, 0, 210, 32));
    const auto segments = control->findChildren<QAbstractButton*>();
    QCOMPARE(segments.size(), 1);
    QCOMPARE(segments.first()->width(), 214);
}

void TestEditorSegmentedToggle::withoutOptionsOnlyTheTrackAndHighlightRemain()
{
    auto control = toggle({});
    QCOMPARE(control->selectedIndex(), 0);
    // With no options the highlight is as wide as with one, 214 - 4 = 210, so the empty list must
    // not lead to a division by zero.
    QCOMPARE(control->highlightRect(), QRectF(2, 0, 210, 32));
    QVERIFY(control->findChildren<QAbstractButton*>().isEmpty());
    QVERIFY(!control->grab().isNull());
}

void TestEditorSegmentedToggle::aSegmentNarrowerThanFourGetsNoHighlight()
{
    auto control = toggle(tabs(), 9);
    QCOMPARE(control->segmentWidth(), 3.0);
    // 9 / 3 - 4 would be -1; the width stops at 0.
    QCOMPARE(control->highlightRect().width(), 0.0);
}

void TestEditorSegmentedToggle::iconsAreNeverSmallerThanNine_data()
{
    QTest::addColumn<double>("fontSize");
    QTest::addColumn<double>("iconSize");
    QTest::newRow("12") << 12.0 << 10.0;
    // The icon is 2 smaller than the font down to a floor of 9: 12 gives 10, 11 gives 9, and 8
    // would give 6 but is held at 9.
    QTest::newRow("11") << 11.0 << 9.0;
    QTest::newRow("8") << 8.0 << 9.0;
}

void TestEditorSegmentedToggle::iconsAreNeverSmallerThanNine()
{
    QFETCH(double, fontSize);
    QFETCH(double, iconSize);
    EditorSegmentedToggle control(tabs(), title, 214, 32, fontSize);
    control.setIcon([](const QVariant&) { return std::optional(SymbolGlyph::arrowCounterclockwise); });
    QCOMPARE(control.iconSize(), iconSize);
}

void TestEditorSegmentedToggle::withoutAWidthTheControlIs200Wide()
{
    // nullopt has to be passed explicitly, because leaving the argument out would pick the
    // helper's default of 214.
    auto control = toggle(tabs(), std::nullopt);
    QCOMPARE(control->width(), 200);
    QCOMPARE(control->height(), 32);
    QCOMPARE(control->sizeHint(), QSize(200, 32));
}

void TestEditorSegmentedToggle::aClickWritesItsOption()
{
    auto control = toggle(tabs());
    control->show();
    QVERIFY(QTest::qWaitForWindowExposed(control.get()));
    QSignalSpy written(control.get(), &EditorSegmentedToggle::selectionEdited);
    // Integer division gives x = 178, near the middle of the third segment, which runs from 142.67
    // to 214; y = 16 is half the height.
    QWidget* third = control->childAt(QPoint(214 * 5 / 6, 16));
    QVERIFY(third);
    QTest::mouseClick(third, Qt::LeftButton);
    QTest::mouseClick(third, Qt::LeftButton);
    // Choosing the selected option again writes it again.
    QCOMPARE(written.count(), 2);
    QCOMPARE(written.at(1).at(0).value<ImageEditWorkspaceTab>(), ImageEditWorkspaceTab::toneCurve);
    QCOMPARE(control->selectedIndex(), 2);
    QCOMPARE(control->highlightRect().left(), 2 * 214.0 / 3 + 2);
}

void TestEditorSegmentedToggle::segmentsAreNamedForAScreenReader()
{
    auto control = toggle(tabs());
    QStringList names;
    // The names are compared in order, so the buttons must be found in the order of the options.
    for (const QAbstractButton* segment : control->findChildren<QAbstractButton*>())
        names.append(segment->accessibleName());
    QCOMPARE(names, (QStringList {"basics", "blackAndWhite", "toneCurve"}));
}

QTEST_MAIN(TestEditorSegmentedToggle)
#include "TestEditorSegmentedToggle.moc"
