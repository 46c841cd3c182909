/*
 * Paints a PresetIconView into a transparent image and compares single pixels with expected
 * colours. Each data row pairs a preset from look() with a size and a list of probes; render()
 * draws it under a colour scheme, and pixelAt() turns icon units into image pixels. The scheme
 * sits in a Theme that outlives the view, so render() sets it before the view exists and puts
 * light back when the drawing is done.
 */
#include "PresetData.h"
#include "PresetIconView.h"
#include "Theme.h"

#include <QPainter>
#include <QTest>

// The swatch of a stored look, checked in the pixels it draws: the corner shape at the two sizes
// the panel gives it, the diagonal split of two frames, and the outline on a white swatch.
class TestPresetIconView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void shapeAndColours_data();
    void shapeAndColours();
    void aWhiteSwatchStillShowsItsOutline_data();
    void aWhiteSwatchStillShowsItsOutline();
};

namespace {

// Drawn four times over, so a point half a unit inside or outside an edge is a whole pixel away.
constexpr int zoom = 4;

struct Probe
{
    QPointF at; // in the icon's own units
    std::optional<QColor> expected; // none: nothing drawn there
};

// The two colours lie at least 60 apart in every channel, far beyond the tolerance in close(), so
// a probe cannot take one for the other.
const QColor first(200, 30, 40);
const QColor second(20, 90, 220);

// The second colour is filled in even for one frame, so a one-frame row fails if that colour shows
// at one of its probes.
PresetData look(bool twoFrames, bool rounded, bool beveled)
{
    PresetData preset;
    preset.primaryRed = first.red();
    preset.primaryGreen = first.green();
    preset.primaryBlue = first.blue();
    preset.secondaryRed = second.red();
    preset.secondaryGreen = second.green();
    preset.secondaryBlue = second.blue();
    preset.doubleBorderEnabled = twoFrames;
    preset.roundedCornersEnabled = rounded;
    preset.beveledCornersEnabled = beveled;
    return preset;
}

// The widget as the panel shows it, rendered at `zoom` without a background.
QImage render(const PresetData& preset, QSize size, ColorScheme scheme)
{
    Theme::current().setScheme(scheme);
    PresetIconView view;
    view.resize(size);
    view.setPreset(preset);
    QImage image(size * zoom, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(zoom, zoom);
    // DrawChildren alone leaves out the window background that render() paints by default; with it
    // the corners would be filled and the empty probes would fail.
    view.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    painter.end();
    Theme::current().setScheme(ColorScheme::light);
    return image.convertToFormat(QImage::Format_ARGB32);
}

QColor pixelAt(const QImage& image, QPointF at)
{
    // Truncation picks the pixel that holds the point: 37.4 becomes 149.6 and then column 149,
    // still inside the 152 columns of an icon 38 wide.
    return image.pixelColor(int(at.x() * zoom), int(at.y() * zoom));
}

bool close(const QColor& a, const QColor& b)
{
    constexpr int tolerance = 3;
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

} // namespace

Q_DECLARE_METATYPE(PresetData)
Q_DECLARE_METATYPE(ColorScheme)
Q_DECLARE_METATYPE(QList<Probe>)

void TestPresetIconView::shapeAndColours_data()
{
    QTest::addColumn<PresetData>("preset");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<Probe>>("probes");

    const QSize slot(38, 26);
    const QSize summary(18, 12);
    const std::nullopt_t none = std::nullopt;
    // The corner circle is centred at (4, 4), so (0.6, 0.6) is about 4.8 away and outside, while
    // (4, 1.2) lies under the straight part of the top edge.
    QTest::newRow("one frame, plain: radius 4")
        << look(false, false, false) << slot
        << QList<Probe> {{{19, 13}, first}, {{0.6, 0.6}, none}, {{4, 1.2}, first}, {{37.4, 25.4}, none}};
    // The radius is half the height, 13: (4, 1.2) is about 14.8 from the centre (13, 13) and now
    // falls outside.
    QTest::newRow("one frame, rounded at slot size: a capsule")
        << look(false, true, false) << slot
        << QList<Probe> {
               {{19, 1}, first}, {{1, 13}, first}, {{4, 1.2}, none}, {{2, 2}, none}, {{36, 24}, none}};
    QTest::newRow("one frame, rounded at summary size: radius 6")
        << look(false, true, false) << summary
        << QList<Probe> {{{9, 6}, first}, {{2.5, 2.5}, first}, {{1, 2}, none}, {{1, 1}, none}};
    // A cut of 10 removes the points whose distances to the two edges of a corner add up to less
    // than 10: (4, 5) gives 9 and is gone, (6, 6) gives 12 and stays.
    QTest::newRow("one frame, beveled at slot size: cut 10")
        << look(false, false, true) << slot
        << QList<Probe> {
               {{6, 6}, first}, {{20, 0.5}, first}, {{3, 3}, none}, {{4, 5}, none}, {{35, 23}, none}};
    QTest::newRow("one frame, beveled at summary size: cut 6") << look(false, false,
        true) << summary << QList<Probe> {{{4, 4}, first}, {{9, 6}, first}, {{2, 2}, none}, {{16, 10}, none}};
    // (4, 5) decides between the shapes: it is about 12.0 from (13, 13), so a capsule would cover
    // it, but the cut removes it.
    QTest::newRow("one frame, both corner flags: beveled")
        << look(false, true, true) << slot << QList<Probe> {{{6, 6}, first}, {{4, 5}, none}};
    QTest::newRow("two frames, plain: first below the diagonal, second above")
        << look(true, false, false) << slot
        << QList<Probe> {
               {{6, 20}, first}, {{32, 6}, second}, {{3, 20}, first}, {{35, 5}, second}, {{0.6, 0.6}, none}};
    QTest::newRow("two frames, rounded: the split in a capsule") << look(true, true,
        false) << slot << QList<Probe> {{{6, 20}, first}, {{32, 6}, second}, {{4, 5}, first}, {{2, 2}, none}};
    QTest::newRow("two frames, beveled: the split in the octagon")
        << look(true, false, true) << slot
        << QList<Probe> {
               {{6, 20}, first}, {{32, 6}, second}, {{3, 3}, none}, {{35, 23}, none}, {{4, 5}, none}};
    QTest::newRow("two frames, both corner flags: beveled")
        << look(true, true, true) << slot << QList<Probe> {{{6, 20}, first}, {{4, 5}, none}};
}

void TestPresetIconView::shapeAndColours()
{
    QFETCH(PresetData, preset);
    QFETCH(QSize, size);
    QFETCH(QList<Probe>, probes);
    const QImage image = render(preset, size, ColorScheme::light);
    for (const Probe& probe : probes) {
        const QColor seen = pixelAt(image, probe.at);
        const QString where = QStringLiteral("at %1,%2: %3")
                                  .arg(probe.at.x())
                                  .arg(probe.at.y())
                                  .arg(seen.name(QColor::HexArgb));
        // An empty probe passes up to an alpha of 15, which leaves room for a trace of
        // antialiasing.
        if (probe.expected)
            QVERIFY2(close(seen, *probe.expected), qPrintable(where));
        else
            QVERIFY2(seen.alpha() < 16, qPrintable(where));
    }
}

void TestPresetIconView::aWhiteSwatchStillShowsItsOutline_data()
{
    QTest::addColumn<ColorScheme>("scheme");
    QTest::addColumn<int>("component");
    QTest::newRow("white swatch, light appearance") << ColorScheme::light << 255;
    QTest::newRow("black swatch, dark appearance") << ColorScheme::dark << 0;
}

void TestPresetIconView::aWhiteSwatchStillShowsItsOutline()
{
    QFETCH(ColorScheme, scheme);
    QFETCH(int, component);
    PresetData preset;
    preset.primaryRed = preset.primaryGreen = preset.primaryBlue = component;
    const QImage image = render(preset, QSize(38, 26), scheme);
    // Inside, the colour as stored; on the top edge the outline tints it a little.
    QCOMPARE(pixelAt(image, {19, 13}), QColor(component, component, component));
    const QColor edge = image.pixelColor(19 * zoom, 0);
    QVERIFY2(edge.alpha() > 200, qPrintable(edge.name(QColor::HexArgb)));
    const int shift = std::abs(edge.red() - component);
    // A channel can only fall from 255 and only rise from 0, hence the absolute value: red must
    // end at 215 to 245 on white and at 10 to 40 on black.
    QVERIFY2(shift >= 10 && shift <= 40, qPrintable(edge.name(QColor::HexArgb)));
}

QTEST_MAIN(TestPresetIconView)
#include "TestPresetIconView.moc"
