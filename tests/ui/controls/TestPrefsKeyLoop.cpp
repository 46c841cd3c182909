/*
 * Checks how the preferences card's controls are gathered, sorted and linked into a closed Tab
 * loop, and how the path bar shortens a folder path to a given width. The static helpers for
 * collecting, sorting and finding the card are tested on bare data or unshown widgets. The loop
 * itself is tested on a shown window, because it depends on laid-out positions, keyboard focus and
 * later changes to the card. The path bar's shortening is likewise tested both through the widget
 * and through its static function, where the width can be chosen to fit one expected text.
 */
#include "PreferencesPathBar.h"
#include "PrefsKeyLoopConfigurator.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using Entries = QList<PrefsKeyLoopConfigurator::FocusEntry>;
Q_DECLARE_METATYPE(Entries)

// The preferences card's Tab loop in reading order, and the path bar of its output folder.
class TestPrefsKeyLoop : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readingOrder_data();
    void readingOrder();
    void skipsHiddenAndFadedControls();
    void findsTheCardBySizeWhenItsNameIsMissing_data();
    void findsTheCardBySizeWhenItsNameIsMissing();
    void tabCyclesThroughTheCardInReadingOrder();
    void keepsAFocusedFieldAndOtherwiseFocusesNothing();
    void followsControlsThatAppear();
    void pathBarIsHiddenWithoutAFolder();
    void pathBarCutsLongPathsInTheMiddle();
    void pathBarCutsBetweenFolderNames_data();
    void pathBarCutsBetweenFolderNames();
    void pathBarCutsTheFolderNameOnlyWhenNothingElseFits();

private:
    // A 560 x 300 card of four fields laid out in a grid, inserted out of reading order.
    struct Card
    {
        QWidget window;
        QWidget* card = nullptr;
        QLineEdit* topLeft = nullptr;
        QLineEdit* topRight = nullptr;
        QLineEdit* bottomLeft = nullptr;
        QPushButton* bottomRight = nullptr;
        PrefsKeyLoopConfigurator* configurator = nullptr;
    };
    // Returns void because QVERIFY leaves the function with a plain return. The configurator
    // always looks for "prefs-card", so another cardName gives a card it can't find by name.
    static void build(Card& c, const QString& cardName = QStringLiteral("prefs-card"))
    {
        c.card = new QWidget(&c.window);
        c.card->setObjectName(cardName);
        c.card->setFixedSize(560, 300);
        auto* grid = new QGridLayout(c.card);
        // Qt's own Tab chain follows creation order, which here starts at the bottom right. A loop
        // in reading order can therefore only come from the positions the grid assigns.
        c.bottomRight = new QPushButton(QStringLiteral("Choose"), c.card);
        c.bottomRight->setFocusPolicy(Qt::StrongFocus);
        c.topRight = new QLineEdit(c.card);
        c.bottomLeft = new QLineEdit(c.card);
        c.topLeft = new QLineEdit(c.card);
        grid->addWidget(c.topLeft, 0, 0);
        grid->addWidget(c.topRight, 0, 1);
        grid->addWidget(c.bottomLeft, 1, 0);
        grid->addWidget(c.bottomRight, 1, 1);
        c.configurator = new PrefsKeyLoopConfigurator(QStringLiteral("prefs-card"), c.card);
        c.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&c.window));
        // Lets queued events run, so that the layout and the configurator have settled before a
        // test reads the loop.
        QCoreApplication::processEvents();
    }
};

void TestPrefsKeyLoop::readingOrder_data()
{
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<QList<int>>("order");
    // An entry is {y, x} and the expected list holds indices into the input. Here y differs by
    // 0.4, so x decides: 5 comes before 50, and index 1 before index 0.
    QTest::newRow("0.4 apart in y: one row, by x") << Entries {{10.4, 50}, {10, 5}} << QList<int> {1, 0};
    QTest::newRow("0.6 apart in y: top row first") << Entries {{10.6, 5}, {10, 50}} << QList<int> {1, 0};
    // Pairwise within the tolerance but 0.8 end to end: a comparator with the tolerance is not
    // transitive here; grouping makes it one row.
    QTest::newRow("a drifting row stays one row")
        << Entries {{0, 20}, {0.4, 10}, {0.8, 0}} << QList<int> {2, 1, 0};
    // The row near y = 10 holds indices 3 (x 0) and 1 (x 100), the row at 40 holds 2 and 0. The
    // 0.3 between the upper two doesn't split them.
    QTest::newRow("two rows of two") << Entries {{40, 100}, {10, 100}, {40, 0}, {10.3, 0}}
                                     << QList<int> {3, 1, 2, 0};
    QTest::newRow("equal places keep their order")
        << Entries {{5, 5}, {5, 5}, {5, 5}} << QList<int> {0, 1, 2};
    QTest::newRow("nothing") << Entries {} << QList<int> {};
}

void TestPrefsKeyLoop::readingOrder()
{
    QFETCH(Entries, entries);
    QFETCH(QList<int>, order);
    QCOMPARE(PrefsKeyLoopConfigurator::readingOrder(entries), order);
}

void TestPrefsKeyLoop::skipsHiddenAndFadedControls()
{
    // The root is never shown, so isVisible() is false for all its children. The collector must go
    // by what was hidden explicitly, or it would find nothing here.
    QWidget root;
    auto* shown = new QLineEdit(&root);
    auto* hidden = new QLineEdit(&root);
    hidden->hide();
    auto* faded = new QLineEdit(&root);
    auto* fadedEffect = new QGraphicsOpacityEffect(faded);
    // The limit lies between the two opacities: a control at 0.01 is left out, one at 0.02 is
    // still a Tab stop.
    fadedEffect->setOpacity(0.01);
    faded->setGraphicsEffect(fadedEffect);
    auto* dim = new QLineEdit(&root);
    auto* dimEffect = new QGraphicsOpacityEffect(dim);
    dimEffect->setOpacity(0.02);
    dim->setGraphicsEffect(dimEffect);
    auto* unfocusable = new QPushButton(&root);
    unfocusable->setFocusPolicy(Qt::NoFocus);
    QCOMPARE(PrefsKeyLoopConfigurator::collectFocusableViews(&root), (QList<QWidget*> {shown, dim}));
}

void TestPrefsKeyLoop::findsTheCardBySizeWhenItsNameIsMissing_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("found");
    // The card is 560 wide: 5 less is still accepted, 10 more is not, and the height has a lower
    // bound that 240 misses.
    QTest::newRow("555 x 300") << QSize(555, 300) << true;
    QTest::newRow("570 x 300") << QSize(570, 300) << false;
    QTest::newRow("560 x 240 is too low") << QSize(560, 240) << false;
}

void TestPrefsKeyLoop::findsTheCardBySizeWhenItsNameIsMissing()
{
    QFETCH(QSize, size);
    QFETCH(bool, found);
    QWidget window;
    auto* card = new QWidget(&window);
    card->resize(size);
    // The search starts from a child and climbs through its parents, so the child's own 100 x 40
    // must not be taken for the card.
    auto* inner = new QWidget(card);
    inner->resize(100, 40);
    QCOMPARE(PrefsKeyLoopConfigurator::findCardRoot(inner), found ? card : nullptr);
    // No object name is set, so the lookup by name fails in every row and a card found above was
    // found by its size.
    QCOMPARE(PrefsKeyLoopConfigurator::findView(QStringLiteral("prefs-card"), &window), nullptr);
}

void TestPrefsKeyLoop::tabCyclesThroughTheCardInReadingOrder()
{
    Card c;
    build(c);
    QCOMPARE(c.configurator->loop(), (QList<QWidget*> {c.topLeft, c.topRight, c.bottomLeft, c.bottomRight}));
    // A field outside the card comes next in the window's own chain; the loop must not reach it.
    auto* outside = new QLineEdit(&c.window);
    // Below the 300 high card. A child added to a window already on screen stays hidden until it
    // is shown itself.
    outside->move(0, 320);
    outside->show();

    c.topLeft->setFocus();
    // Four presses visit the other three fields and return to the first, which proves that the
    // loop is closed. Each key goes to whichever widget has the focus by then.
    for (QWidget* expected : QList<QWidget*> {c.topRight, c.bottomLeft, c.bottomRight, c.topLeft}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), expected);
    }
    // Backwards from the first field wraps to the last.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), c.bottomRight);
}

void TestPrefsKeyLoop::keepsAFocusedFieldAndOtherwiseFocusesNothing()
{
    Card c;
    build(c);
    c.window.activateWindow();
    c.topRight->setFocus();
    c.configurator->configure();
    // Asks the window, which remembers the focus child set within it even while it isn't the
    // active window.
    QCOMPARE(c.window.focusWidget(), c.topRight);

    auto* outside = new QLineEdit(&c.window);
    outside->move(0, 320);
    outside->show();
    outside->setFocus();
    // Focus outside the card is cleared, not moved to the card's first field.
    c.configurator->configure();
    QVERIFY(!outside->hasFocus());
    QCOMPARE(c.window.focusWidget(), nullptr);
}

void TestPrefsKeyLoop::followsControlsThatAppear()
{
    Card c;
    build(c);
    auto* extra = new QLineEdit(c.card);
    // Row 2 lies below the others, so the new field must come last. The cast holds because build()
    // gave the card a QGridLayout.
    static_cast<QGridLayout*>(c.card->layout())->addWidget(extra, 2, 0);
    extra->show();
    // No call to configure() here: the configurator notices the change itself, possibly only after
    // events have run, so the comparison is retried.
    QTRY_COMPARE(c.configurator->loop().size(), 5);
    QCOMPARE(c.configurator->loop().last(), extra);
    c.topRight->hide();
    QTRY_COMPARE(c.configurator->loop().size(), 4);
}

void TestPrefsKeyLoop::pathBarIsHiddenWithoutAFolder()
{
    QWidget window;
    auto* bar = new PreferencesPathBar(&window);
    window.show();
    // Showing the window shows its children unless they were hidden explicitly, so the bar must
    // have hidden itself.
    QVERIFY(bar->isHidden());
    bar->setUrl(QUrl::fromLocalFile(QStringLiteral("/home/me/Pictures")));
    QVERIFY(!bar->isHidden());
    QCOMPARE(bar->accessibleName(), QStringLiteral("/home/me/Pictures"));
    // Without a focus policy the bar never becomes a stop in the card's Tab loop.
    QCOMPARE(bar->focusPolicy(), Qt::NoFocus);
    bar->setUrl(std::nullopt);
    QVERIFY(bar->isHidden());
}

void TestPrefsKeyLoop::pathBarCutsLongPathsInTheMiddle()
{
    // The tags are part of a folder name: the bar must show them literally, not as rich text.
    const QString path = QStringLiteral("/home/me/<b>Pictures</b>/2024/holidays/far away/exports/bordered");
    PreferencesPathBar bar;
    bar.setUrl(QUrl::fromLocalFile(path));
    bar.resize(bar.sizeHint());
    QCOMPARE(bar.displayedText(), path);

    bar.resize(bar.sizeHint().width() / 2, bar.height());
    const QString shown = bar.displayedText();
    QVERIFY(shown.contains(QChar(0x2026)));
    QVERIFY(shown.startsWith(QStringLiteral("/home")));
    QVERIFY(shown.endsWith(QStringLiteral("bordered")));
    // The small minimum lets a layout squeeze the bar, which then shortens its text instead of
    // widening the card.
    QVERIFY(bar.minimumSizeHint().width() < bar.sizeHint().width() / 4);
}

void TestPrefsKeyLoop::pathBarCutsBetweenFolderNames_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("shown");
    const QString path = QStringLiteral(
        "/tmp/Fotos/Urlaubsbilder Sommer Norwegen 2026/Bearbeitete_Versionen_mit_Rahmen_für_die_Ausstellung");
    const QString cut(QChar(0x2026));
    QTest::newRow("whole") << path << path;
    // Folders go in a fixed order as room shrinks: first those after the leading folder, from left
    // to right, then the leading folder, so the last name survives longest.
    QTest::newRow("one folder left out")
        << path
        << QStringLiteral("/tmp/%1/Urlaubsbilder Sommer Norwegen 2026/"
                          "Bearbeitete_Versionen_mit_Rahmen_für_die_Ausstellung")
               .arg(cut);
    QTest::newRow("two folders left out")
        << path << QStringLiteral("/tmp/%1/Bearbeitete_Versionen_mit_Rahmen_für_die_Ausstellung").arg(cut);
    QTest::newRow("only the folder itself")
        << path << QStringLiteral("/%1/Bearbeitete_Versionen_mit_Rahmen_für_die_Ausstellung").arg(cut);
    // Without a leading slash the result has none either.
    QTest::newRow("a relative path") << QStringLiteral("Pictures/holidays/far away/exports")
                                     << QStringLiteral("Pictures/%1/exports").arg(cut);
}

void TestPrefsKeyLoop::pathBarCutsBetweenFolderNames()
{
    QFETCH(QString, path);
    QFETCH(QString, shown);
    PreferencesPathBar bar;
    const QFontMetricsF metrics(bar.font());
    // Just room for the expected text: a cut inside a name would keep more of the path.
    const double width = metrics.horizontalAdvance(shown) + 0.5;
    QCOMPARE(PreferencesPathBar::fittedText(path, metrics, width), shown);
}

void TestPrefsKeyLoop::pathBarCutsTheFolderNameOnlyWhenNothingElseFits()
{
    const QString path = QStringLiteral("/home/me/Bearbeitete_Versionen_mit_Rahmen");
    PreferencesPathBar bar;
    const QFontMetricsF metrics(bar.font());
    // Too narrow even for the ellipsis and the whole folder name, so the name itself has to be
    // cut.
    const double width = metrics.horizontalAdvance(QStringLiteral("/\u2026/Bearbeitete")) + 0.5;
    const QString shown = PreferencesPathBar::fittedText(path, metrics, width);
    QVERIFY(metrics.horizontalAdvance(shown) <= width);
    // Asks for fewer letters than the width was measured for, because a mark at the cut takes room
    // too.
    QVERIFY2(shown.startsWith(QStringLiteral("/\u2026/Bearb")), qPrintable(shown));
}

QTEST_MAIN(TestPrefsKeyLoop)
#include "TestPrefsKeyLoop.moc"
