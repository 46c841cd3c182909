/*
 * Checks the cutting of the text as a plain function first and then on built widgets. The
 * accessors for subtitle, warning, footnote and button give null for a part that was left out, and
 * the tests read from this what is shown. The last test needs a window that is really exposed,
 * because it compares the heights and positions of the wrapped labels.
 */
#include "DropHintText.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

// The drop hint cuts its text into title and subtitle once and shows only the parts it was given.
class TestDropHintText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void splitsAtTheFirstLineBreak_data();
    void splitsAtTheFirstLineBreak();
    void showsOnlyThePartsGiven_data();
    void showsOnlyThePartsGiven();
    void theButtonRunsItsActionOncePerClick();
    void textsStayPlainText();
    void wrappedLinesGetTheirWholeHeight();
};

void TestDropHintText::splitsAtTheFirstLineBreak_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("subtitle");
    QTest::newRow("no line break: title only") << "Drop photos"
                                               << "Drop photos"
                                               << "";
    QTest::newRow("title and subtitle") << "Drop photos\nor a folder"
                                        << "Drop photos"
                                        << "or a folder";
    // A break with nothing behind it gives the same pieces as no break at all.
    QTest::newRow("a trailing break leaves no subtitle") << "Drop photos\n"
                                                         << "Drop photos"
                                                         << "";
    // Only the first break cuts; later ones stay as line breaks within the subtitle.
    QTest::newRow("a second break stays in the subtitle") << "A\nB\nC"
                                                          << "A"
                                                          << "B\nC";
    // The text is not trimmed before the cut, so "B" does not move up to become the title.
    QTest::newRow("a leading break keeps an empty title") << "\nB"
                                                          << ""
                                                          << "B";
}

void TestDropHintText::splitsAtTheFirstLineBreak()
{
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(QString, subtitle);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(DropHintText::split(text), (DropHintText::Pieces {title, subtitle}));
}

void TestDropHintText::showsOnlyThePartsGiven_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<QString>>("warning");
    QTest::addColumn<std::optional<QString>>("footnote");
    QTest::addColumn<std::optional<QString>>("ctaTitle");
    QTest::addColumn<bool>("withAction");
    QTest::addColumn<QString>("expected"); // s subtitle, w warning, f footnote, b button

    const std::optional<QString> none;
    QTest::newRow("title only") << "T" << none << none << none << false << "";
    QTest::newRow("everything") << "T\nS" << std::optional<QString>("W") << std::optional<QString>("F")
                                << std::optional<QString>("Go") << true << "swfb";
    // For warning and footnote an empty text counts the same as none.
    QTest::newRow("empty warning and footnote show nothing")
        << "T" << std::optional<QString>("") << std::optional<QString>("") << none << false << "";
    QTest::newRow("a button title without an action shows no button")
        << "T" << none << none << std::optional<QString>("Go") << false << "";
    // For the button it is the presence of a title that counts, not its content. It takes both a
    // title, even an empty one, and an action, as the rows around this one show.
    QTest::newRow("an empty button title with an action still makes a button")
        << "T" << none << none << std::optional<QString>("") << true << "b";
    QTest::newRow("an action without a title makes no button") << "T" << none << none << none << true << "";
}

void TestDropHintText::showsOnlyThePartsGiven()
{
    QFETCH(QString, text);
    QFETCH(std::optional<QString>, warning);
    QFETCH(std::optional<QString>, footnote);
    QFETCH(std::optional<QString>, ctaTitle);
    QFETCH(bool, withAction);
    QFETCH(QString, expected);

    // An empty function stands for no action. The lambda does nothing, but it makes the function
    // callable, which is what the hint can tell apart.
    std::function<void()> action;
    if (withAction)
        action = [] {};
    DropHintText hint(ColorScheme::light, text, warning, footnote, ctaTitle, action);
    // The letters are added in a fixed order, so the expected strings have to keep to s, w, f, b.
    QString shown;
    if (hint.subtitleLabel())
        shown += 's';
    if (hint.warningLabel())
        shown += 'w';
    if (hint.footnoteLabel())
        shown += 'f';
    if (hint.ctaButton())
        shown += 'b';
    QCOMPARE(shown, expected);
    // Counting the children also catches a button that was created but is not given out by
    // ctaButton().
    QCOMPARE(hint.findChildren<QAbstractButton*>().size(), expected.contains('b') ? 1 : 0);
}

void TestDropHintText::theButtonRunsItsActionOncePerClick()
{
    // The action holds a reference to this counter, so it is declared before the hint and outlives
    // it.
    int runs = 0;
    DropHintText hint(
        ColorScheme::dark, "T", std::nullopt, std::nullopt, QString("Choose"), [&runs] { ++runs; });
    hint.show();
    QVERIFY(hint.ctaButton());
    // The title also has to reach screen readers as the button's name.
    QCOMPARE(hint.ctaButton()->accessibleName(), QString("Choose"));
    QTest::mouseClick(hint.ctaButton(), Qt::LeftButton);
    QCOMPARE(runs, 1);
}

void TestDropHintText::textsStayPlainText()
{
    // QLabel guesses the format by default and would draw these tags as bold, italic and
    // underlined text. Title and subtitle come out of the cut, while the warning is passed on its
    // own.
    DropHintText hint(ColorScheme::light, "<b>x</b>\n<i>y</i>", QString("<u>w</u>"));
    for (QLabel* label : {hint.titleLabel(), hint.subtitleLabel(), hint.warningLabel()})
        QCOMPARE(label->textFormat(), Qt::PlainText);
    // The tags stay in the text as characters and are not stripped.
    QCOMPARE(hint.titleLabel()->text(), QString("<b>x</b>"));
}

void TestDropHintText::wrappedLinesGetTheirWholeHeight()
{
    // Long German lines in a narrow zone wrap several times each; every line keeps the height its
    // wrapping needs, so no two overlap.
    DropHintText hint(
        ColorScheme::light,
        QStringLiteral("Bilder oder Ordner hier ablegen\noder klicken, um Dateien auszuw\u00e4hlen"),
        QStringLiteral("Achtung: Originale werden \u00fcberschrieben oder in den Papierkorb verschoben"),
        QStringLiteral("Speichert eine neue Datei und verschiebt dann das Original in den Papierkorb"),
        QStringLiteral("Export beenden"), [] {}, nullptr);
    // 200 pixels of width force the long lines to wrap.
    hint.resize(200, 400);
    hint.show();
    // The labels have their final sizes only once the window is shown and laid out.
    QVERIFY(QTest::qWaitForWindowExposed(&hint));
    // The order is from top to bottom, as the position check below relies on it.
    QList<QLabel*> lines {hint.titleLabel(), hint.subtitleLabel(), hint.warningLabel(), hint.footnoteLabel()};
    int previousBottom = -1;
    for (QLabel* line : lines) {
        QVERIFY(line);
        // A label cannot grow past its own maximum, so the wrapped height is asked for only up to
        // that.
        const int needed = std::min(line->heightForWidth(line->width()), line->maximumHeight());
        QVERIFY2(line->height() >= needed,
            qPrintable(QStringLiteral("%1: %2 < %3").arg(line->text()).arg(line->height()).arg(needed)));
        // QRect::bottom() is the last row inside the rectangle, so a line that starts directly
        // below the previous one passes. Starting from -1 lets the first line sit at 0.
        QVERIFY(line->geometry().top() > previousBottom);
        previousBottom = line->geometry().bottom();
    }
}

QTEST_MAIN(TestDropHintText)
#include "TestDropHintText.moc"
