/*
 * Checks how chosen colours reach the rings of a border: painting one colour into the targeted
 * rings, turning a colour into its hex label, and picking the colours for one file of a batch.
 * Each check is a pair of slots, where the _data slot fills a table and the slot of the same name
 * runs once per row. The batch check hands in its own extraction callback, so no image is read and
 * the calls can be counted. The ring checks start from rings of one known colour, which makes an
 * unpainted ring recognisable.
 */
#include "ParallelBatchRunner.h"
#include "SmartColorApplication.h"

#include <QTest>

class TestSmartColorApplication : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void targetsRings_data();
    void targetsRings();
    void label_data();
    void label();
    void fileColours_data();
    void fileColours();
};

namespace {

const QColor ringColor(10, 20, 30);

// Widths run upwards from 10, so two rings get 10 and 11 and can be told apart. The label is
// ringColor in hex: 10, 20, 30 is 0A, 14, 1E. A count of 0 appends nothing, which the "no ring"
// row relies on.
BorderConfiguration withRings(int count)
{
    BorderConfiguration configuration;
    for (int i = 0; i < count; ++i)
        configuration.layers.append(
            BorderLayer {WidthSpec::pixel(10 + i), ringColor, QStringLiteral("#0A141E")});
    return configuration;
}

// Seven colours that are told apart easily.
ColorExtractor::Result extracted()
{
    return {QColor(200, 0, 0), QColor(0, 200, 0), QColor(250, 250, 250), QColor(5, 5, 5), QColor(0, 0, 200),
        QColor(100, 100, 100), QColor(200, 0, 200)};
}

} // namespace

void TestSmartColorApplication::targetsRings_data()
{
    QTest::addColumn<int>("rings");
    QTest::addColumn<SmartColorTarget>("target");
    // One flag per ring, in layer order. The list must be as long as the row's ring count, because
    // its size is compared with the number of layers in the result.
    QTest::addColumn<QList<bool>>("painted");
    QTest::newRow("primary on one ring") << 1 << SmartColorTarget::primary << QList<bool> {true};
    QTest::newRow("secondary on one ring changes nothing")
        << 1 << SmartColorTarget::secondary << QList<bool> {false};
    QTest::newRow("both on one ring paints the only ring")
        << 1 << SmartColorTarget::both << QList<bool> {true};
    QTest::newRow("primary on two rings") << 2 << SmartColorTarget::primary << QList<bool> {true, false};
    QTest::newRow("secondary on two rings") << 2 << SmartColorTarget::secondary << QList<bool> {false, true};
    QTest::newRow("both on two rings") << 2 << SmartColorTarget::both << QList<bool> {true, true};
    QTest::newRow("no ring") << 0 << SmartColorTarget::both << QList<bool> {};
}

void TestSmartColorApplication::targetsRings()
{
    QFETCH(int, rings);
    QFETCH(SmartColorTarget, target);
    QFETCH(QList<bool>, painted);
    BorderConfiguration base = withRings(rings);
    base.shadowEnabled = true;
    const QColor color(255, 128, 0);
    const BorderConfiguration result = applySmartColor(base, color, target);

    // QCOMPARE returns from the slot on a mismatch, so the at(i) calls in the loop stay within the
    // layers.
    QCOMPARE(result.layers.size(), painted.size());
    for (qsizetype i = 0; i < painted.size(); ++i) {
        QCOMPARE(result.layers.at(i).width, base.layers.at(i).width);
        QCOMPARE(result.layers.at(i).color, painted.at(i) ? color : ringColor);
        // The label has to follow the colour: 255, 128, 0 is FF8000, while an unpainted ring keeps
        // its old label.
        QCOMPARE(
            result.layers.at(i).label, painted.at(i) ? QStringLiteral("#FF8000") : QStringLiteral("#0A141E"));
    }
    // With the base rings put back into a copy of the result, just the fields outside the rings
    // can still differ, such as the shadow switch set above.
    BorderConfiguration othersUnchanged = result;
    othersUnchanged.layers = base.layers;
    QCOMPARE(othersUnchanged, base);
}

void TestSmartColorApplication::label_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QString>("expected");
    QTest::newRow("8-bit channels come back exactly") << QColor(1, 128, 254) << "#0180FE";
    // 0.5 * 255 is 127.5 and 0.999 * 255 is about 254.7. Cut off, they give 127 and 254, so 7F and
    // FE; rounding would give 80 and FF.
    QTest::newRow("halves truncate toward zero") << QColor::fromRgbF(0.5f, 0.999f, 0.0f) << "#7FFE00";
    QTest::newRow("hex digits in capitals") << QColor(171, 205, 239) << "#ABCDEF";
    QTest::newRow("an HSV colour is converted to RGB") << QColor::fromHsv(0, 255, 255) << "#FF0000";
}

void TestSmartColorApplication::label()
{
    QFETCH(QColor, color);
    QFETCH(QString, expected);
    QCOMPARE(smartColorLabel(color), expected);
}

void TestSmartColorApplication::fileColours_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("rings");
    // Rows must pass 0LL or 3LL here: Qt Test checks the type of a streamed value against its
    // column, and a plain int does not match long long.
    QTest::addColumn<long long>("pairIndex");
    QTest::addColumn<SmartColorMode>("mode");
    QTest::addColumn<SmartColorTarget>("target");
    QTest::addColumn<bool>("extractionSucceeds");
    QTest::addColumn<QList<QColor>>("expected");
    // How often the callback must run: 0 where the settings alone rule out colouring, 1 where the
    // file has to be read, even if that read fails.
    QTest::addColumn<int>("extractions");
    const ColorExtractor::Result c = extracted();

    QTest::newRow("no pair: vibrant to both rings")
        << true << 2 << 0LL << SmartColorMode::vibrant << SmartColorTarget::both << true
        << QList<QColor> {c.vibrant, c.vibrant} << 1;
    // Entry 3 of the table is (dark, edge).
    QTest::newRow("pair 3 on two rings")
        << true << 2 << 3LL << SmartColorMode::vibrant << SmartColorTarget::both << true
        << QList<QColor> {c.dark, c.edge} << 1;
    QTest::newRow("pair 3 on one ring falls back to the single mode")
        << true << 1 << 3LL << SmartColorMode::light << SmartColorTarget::primary << true
        << QList<QColor> {c.light} << 1;
    // 27 is not 0, so it does not count as "no pair" and there is no fallback to the mode: intense
    // is ignored.
    QTest::newRow("a pair index past the table colours nothing")
        << true << 2 << 27LL << SmartColorMode::intense << SmartColorTarget::secondary << true
        << QList<QColor> {ringColor, ringColor} << 0;
    QTest::newRow("no pair and no mode keep the colours without reading the file")
        << true << 2 << 0LL << SmartColorMode::none << SmartColorTarget::both << true
        << QList<QColor> {ringColor, ringColor} << 0;
    QTest::newRow("smart colours off keep the colours without reading the file")
        << false << 2 << 3LL << SmartColorMode::vibrant << SmartColorTarget::both << true
        << QList<QColor> {ringColor, ringColor} << 0;
    QTest::newRow("an unreadable file keeps the colours, read once")
        << true << 2 << 3LL << SmartColorMode::vibrant << SmartColorTarget::both << false
        << QList<QColor> {ringColor, ringColor} << 1;
}

void TestSmartColorApplication::fileColours()
{
    QFETCH(bool, enabled);
    QFETCH(int, rings);
    QFETCH(long long, pairIndex);
    QFETCH(SmartColorMode, mode);
    QFETCH(SmartColorTarget, target);
    QFETCH(bool, extractionSucceeds);
    QFETCH(QList<QColor>, expected);
    QFETCH(int, extractions);

    BatchValues values;
    values.baseConfiguration = withRings(rings);
    values.smartColorFeatureEnabled = enabled;
    values.smartColorPairIndex = pairIndex;
    values.smartColorMode = mode;
    values.smartColorTarget = target;
    const QUrl file = QUrl::fromLocalFile(QStringLiteral("/photos/a.jpg"));
    int calls = 0;
    // Counting comes first, so a failed read counts too. A URL other than the requested one yields
    // no colours, so handing on the wrong file would show up as unpainted rings.
    const auto extract = [&](const QUrl& url) -> std::optional<ColorExtractor::Result> {
        ++calls;
        if (url != file || !extractionSucceeds)
            return std::nullopt;
        return extracted();
    };
    const BorderConfiguration result = ParallelBatchRunner::configurationForFile(file, values, extract);

    QList<QColor> colors;
    for (const BorderLayer& layer : result.layers)
        colors.append(layer.color);
    QCOMPARE(colors, expected);
    QCOMPARE(calls, extractions);
}

QTEST_GUILESS_MAIN(TestSmartColorApplication)
#include "TestSmartColorApplication.moc"
