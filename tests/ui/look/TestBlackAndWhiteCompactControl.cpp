/*
 * Checks the black-and-white dropdown from outside: settings are set or chips clicked, and then
 * the button, the chips, the panel state, the stored file and the render queue are compared with
 * what should follow. init() gives each test a new model, host and control, and open() clicks the
 * button through the host, so the press takes the same way as a real one. The model's delayed work
 * runs on a virtual clock, so a test sees a render still pending until it moves the clock itself.
 * The `_data` functions hold the cases for the test of the same name.
 */
#include "Animations.h"
#include "AppSettings.h"
#include "BlackAndWhiteCompactControl.h"
#include "CompactDropdownPresenter.h"
#include "CornerPercentSlider.h"
#include "DropdownChip.h"
#include "L10n.h"
#include "LivePreview.h"
#include "LookControlHost.h"
#include "ModelTestFixture.h"
#include "PresetStore.h"
#include "TextEnum.h"
#include "TitledSliderRow.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QTest>

using Flag = PanelState::Flag;
// QTest::addColumn and QFETCH need a metatype for each enum that is used as a column.
Q_DECLARE_METATYPE(BlackAndWhiteLook)
Q_DECLARE_METATYPE(BlackAndWhiteColorFilter)

namespace {

enum class Choice { colorChip, highContrastChip, matteChip, redFilter, noFilter, intensitySlider };

} // namespace
// The macro specialises a Qt template, so it has to stand at global scope, after the unnamed
// namespace has closed.
Q_DECLARE_METATYPE(Choice)

// The black-and-white dropdown driven through its button and chips against a real model on the
// virtual clock: its texts and widths, what each choice stores and how it renders, that no choice
// closes it and that it opens on top of the panel.
class TestBlackAndWhiteCompactControl : public QObject, private ModelTestFixture
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the first test, so that visibility, width and opacity can be checked
    // straight after a click without waiting for a transition.
    void initTestCase() { Animations::setEnabled(false); }
    void init();
    void cleanup();

    void buttonText_data();
    void buttonText();
    void buttonWidth_data();
    void buttonWidth();
    void arrowSitsOverTheButton_data();
    void arrowSitsOverTheButton();
    void intensityText_data();
    void intensityText();

    void eachChoiceStoresRendersAndStaysOpen_data();
    void eachChoiceStoresRendersAndStaysOpen();
    void theCardTakesNoInputWhileOff();
    void theButtonOpensAndClosesAndEndsTextEditing();
    void theInlinePanelOpensOnTopOverItsButton();
    void theDetachedWindowShowsAPopupThatClearsTheFlagWhenItCloses();

private:
    // A failed QVERIFY in here returns from open() only; the calling test still runs on to its
    // next line.
    void open();

    // Owns the window and, through it, the control. `m_control` is a plain pointer into that
    // window and is valid only as long as this host is.
    std::unique_ptr<LookControlHost> m_host;
    BlackAndWhiteCompactControl* m_control = nullptr;
};

void TestBlackAndWhiteCompactControl::init()
{
    // The order matters: the control takes references to the model and to the host's panel state,
    // so both must exist before it is made.
    setUpModelTest();
    makePixelModel();
    m_host = std::make_unique<LookControlHost>(false);
    m_control = new BlackAndWhiteCompactControl(*m_model, m_host->panel(), m_host->hooks());
    // The control is made without a parent; laying it in the window's row hands it to the window,
    // which deletes it.
    m_host->show(m_control);
    QVERIFY(QTest::qWaitForWindowExposed(&m_host->window()));
}

void TestBlackAndWhiteCompactControl::cleanup()
{
    // The host goes before the model. Inside the host the window is declared after the panel state
    // and so is destroyed first, which means the control dies while the panel state and the model
    // are still there.
    m_host.reset();
    tearDownModelTest();
}

void TestBlackAndWhiteCompactControl::open()
{
    m_host->click(m_control->button(), QPoint(10, 10));
    QVERIFY(m_control->isOpen());
}

void TestBlackAndWhiteCompactControl::buttonText_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<BlackAndWhiteLook>("look");
    QTest::addColumn<BlackAndWhiteColorFilter>("filter");
    QTest::addColumn<QString>("expected");
    // Matte and red are stored here although the effect is off, so the row shows that the text
    // depends on the flag first.
    QTest::newRow("off names colour, whatever the look")
        << false << BlackAndWhiteLook::matte << BlackAndWhiteColorFilter::red << QStringLiteral("Color");
    QTest::newRow("neutral without a filter has no letter")
        << true << BlackAndWhiteLook::neutral << BlackAndWhiteColorFilter::none << QStringLiteral("Neutral");
    QTest::newRow("high contrast with blue")
        << true << BlackAndWhiteLook::highContrast << BlackAndWhiteColorFilter::blue
        << QStringLiteral("High contrast B");
}

void TestBlackAndWhiteCompactControl::buttonText()
{
    QFETCH(bool, enabled);
    QFETCH(BlackAndWhiteLook, look);
    QFETCH(BlackAndWhiteColorFilter, filter);
    QFETCH(QString, expected);
    AppSettings& settings = m_model->settings();
    settings.setBlackAndWhiteLook(look);
    settings.setBlackAndWhiteColorFilter(filter);
    // The look and filter are set before the flag, so the button has to keep up with each setter
    // in turn. With the flag off the chips of the stored look and filter must be inactive too, and
    // only the colour chip is active.
    settings.setBlackAndWhiteEnabled(enabled);
    QCOMPARE(m_control->button()->text(), expected);
    QCOMPARE(m_control->colorChip()->isActive(), !enabled);
    QCOMPARE(m_control->lookChip(look)->isActive(), enabled);
    QCOMPARE(m_control->filterChip(filter)->isActive(), enabled);
}

void TestBlackAndWhiteCompactControl::buttonWidth_data()
{
    QTest::addColumn<bool>("rounded");
    QTest::addColumn<bool>("beveled");
    QTest::addColumn<bool>("doubleBorder");
    QTest::addColumn<int>("expected");
    // Both the corner style and the number of frames count: two frames narrow the rounded button
    // from 108 to 96, and without either corner style it has 142.
    QTest::newRow("rounded with two frames") << true << false << true << 96;
    QTest::newRow("rounded with one frame") << true << false << false << 108;
    QTest::newRow("beveled with two frames") << false << true << true << 108;
    QTest::newRow("no corners") << false << false << true << 142;
}

void TestBlackAndWhiteCompactControl::buttonWidth()
{
    QFETCH(bool, rounded);
    QFETCH(bool, beveled);
    QFETCH(bool, doubleBorder);
    QFETCH(int, expected);
    AppSettings& settings = m_model->settings();
    settings.setDoubleBorderEnabled(doubleBorder);
    settings.setRoundedCornersEnabled(rounded);
    settings.setBeveledCornersEnabled(beveled);
    QCOMPARE(m_control->button()->width(), expected);
    // The measure follows the button, for the inline panel's arrow.
    QCOMPARE(m_host->panel().measure(PanelState::Measure::bwCompactButtonWidth), double(expected));
}

void TestBlackAndWhiteCompactControl::arrowSitsOverTheButton_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("expected");
    // The middle rows follow 277 minus half the width: 136 gives 277 - 68 = 209, and 96 gives 277
    // - 48 = 229. The last two rows hit the limits: 41 would give 256.5 and is held to 256, 531
    // would give 11.5 and is held to 12.
    QTest::newRow("the initial measure") << 136.0 << 209.0;
    QTest::newRow("96") << 96.0 << 229.0;
    QTest::newRow("108") << 108.0 << 223.0;
    QTest::newRow("142") << 142.0 << 206.0;
    QTest::newRow("narrow buttons keep it off the far end") << 41.0 << 256.0;
    QTest::newRow("wide buttons keep it off the near end") << 531.0 << 12.0;
}

void TestBlackAndWhiteCompactControl::arrowSitsOverTheButton()
{
    QFETCH(double, width);
    QFETCH(double, expected);
    QCOMPARE(BlackAndWhiteCompactControl::arrowLeading(width), expected);
}

void TestBlackAndWhiteCompactControl::intensityText_data()
{
    QTest::addColumn<double>("intensity");
    QTest::addColumn<QString>("expected");
    // 49.5 is the tie between two whole percentages, so this row fixes the direction of rounding.
    QTest::newRow("a half rounds up") << 49.5 << QStringLiteral("50%");
    QTest::newRow("zero") << 0.0 << QStringLiteral("0%");
    QTest::newRow("full") << 100.0 << QStringLiteral("100%");
}

void TestBlackAndWhiteCompactControl::intensityText()
{
    QFETCH(double, intensity);
    QFETCH(QString, expected);
    m_model->settings().setBlackAndWhiteIntensity(intensity);
    QCOMPARE(m_control->intensityRow()->valueLabel()->text(), expected);
}

void TestBlackAndWhiteCompactControl::eachChoiceStoresRendersAndStaysOpen_data()
{
    QTest::addColumn<Choice>("choice");
    QTest::addColumn<bool>("startsOn");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<BlackAndWhiteLook>("look");
    QTest::addColumn<BlackAndWhiteColorFilter>("filter");
    // `startsOn` is the flag before the choice; the four columns after it are the settings
    // expected afterwards.
    QTest::addColumn<double>("intensity");
    // Every row starts from matte with the green filter at 40 %.
    QTest::newRow("colour turns only the flag off")
        << Choice::colorChip << true << false << BlackAndWhiteLook::matte << BlackAndWhiteColorFilter::green
        << 40.0;
    QTest::newRow("a look turns it on and keeps filter and strength")
        << Choice::highContrastChip << false << true << BlackAndWhiteLook::highContrast
        << BlackAndWhiteColorFilter::green << 40.0;
    // All four settings end as they began, yet the test expects the same single render request as
    // for a real change.
    QTest::newRow("the current look chosen again")
        << Choice::matteChip << true << true << BlackAndWhiteLook::matte << BlackAndWhiteColorFilter::green
        << 40.0;
    QTest::newRow("a filter") << Choice::redFilter << true << true << BlackAndWhiteLook::matte
                              << BlackAndWhiteColorFilter::red << 40.0;
    QTest::newRow("no filter") << Choice::noFilter << true << true << BlackAndWhiteLook::matte
                               << BlackAndWhiteColorFilter::none << 40.0;
    QTest::newRow("the strength slider")
        << Choice::intensitySlider << true << true << BlackAndWhiteLook::matte
        << BlackAndWhiteColorFilter::green << 75.0;
}

// Brings the model to a known start, makes one choice in the open dropdown and then checks the
// settings, the render request, the preset slot, the dropdown and the stored file, in that order.
void TestBlackAndWhiteCompactControl::eachChoiceStoresRendersAndStaysOpen()
{
    QFETCH(Choice, choice);
    QFETCH(bool, startsOn);
    QFETCH(bool, enabled);
    QFETCH(BlackAndWhiteLook, look);
    QFETCH(BlackAndWhiteColorFilter, filter);
    QFETCH(double, intensity);
    // The preview gets a photo and time to finish its first work, so that nothing left over from
    // loading is counted later.
    m_photo = photoFixture("photo.jpg", 600, 400);
    m_model->livePreview().setPreviewSourceURL(m_photo);
    settle(1);
    AppSettings& settings = m_model->settings();
    // The preset is applied first because it may overwrite the black-and-white settings that the
    // next lines put in place.
    settings.apply(m_model->presetStore().presets().at(0));
    settings.setBlackAndWhiteLook(BlackAndWhiteLook::matte);
    settings.setBlackAndWhiteColorFilter(BlackAndWhiteColorFilter::green);
    settings.setBlackAndWhiteIntensity(40);
    settings.setBlackAndWhiteEnabled(startsOn);
    // Slot 0 is made active only after the settings are in place, so the later check that it is
    // still active speaks about the choice alone.
    m_model->presetStore().setActive(0);
    // Opening comes before the pause and before the revision is read, so that any request it
    // causes is not taken for the choice's own.
    open();
    settle(1);
    const qint64 revision = m_model->livePreview().previewRevision();

    switch (choice) {
    case Choice::colorChip:
        m_host->click(m_control->colorChip());
        break;
    case Choice::highContrastChip:
        m_host->click(m_control->lookChip(BlackAndWhiteLook::highContrast));
        break;
    case Choice::matteChip:
        m_host->click(m_control->lookChip(BlackAndWhiteLook::matte));
        break;
    case Choice::redFilter:
        m_host->click(m_control->filterChip(BlackAndWhiteColorFilter::red));
        break;
    case Choice::noFilter:
        m_host->click(m_control->filterChip(BlackAndWhiteColorFilter::none));
        break;
    case Choice::intensitySlider:
        // The slider is moved by its position from 0 to 1 and not by a click; 0.75 has to store
        // 75.
        m_control->intensityRow()->slider()->moveTo(0.75);
        break;
    }

    QCOMPARE(settings.blackAndWhiteEnabled(), enabled);
    QCOMPARE(settings.blackAndWhiteLook(), look);
    QCOMPARE(settings.blackAndWhiteColorFilter(), filter);
    QCOMPARE(settings.blackAndWhiteIntensity(), intensity);
    // One full render after the debounce; the preset bar hears of it through its own watch only.
    QCOMPARE(m_model->livePreview().previewRevision(), revision + 1);
    // The clock has not moved since the choice, so the request is still waiting: none is due
    // within 0.05 s, and exactly one within 0.5 s.
    QCOMPARE(m_clock.pendingTaskCountWithin(0.05), 0);
    QCOMPARE(m_clock.pendingTaskCountWithin(0.5), 1);
    QCOMPARE(m_model->presetStore().activeIndex(), std::optional<int>(0));
    QVERIFY(m_control->isOpen());
    // The surface can be null when the dropdown is closed, so the pointer is tested before its
    // visibility.
    QVERIFY(m_control->presenter().surface() && m_control->presenter().surface()->isVisible());

    // The file shows that the choice was stored for later and did not only change the settings in
    // memory.
    const QJsonObject written = m_file->writtenFile();
    QCOMPARE(written.value(QStringLiteral("blackAndWhiteEnabled")).toBool(), enabled);
    QCOMPARE(written.value(QStringLiteral("blackAndWhiteLook")).toString(), rawValue(look));
    QCOMPARE(written.value(QStringLiteral("blackAndWhiteIntensity")).toDouble(), intensity);
}

// Red is stored while the effect is off: its chip must be neither enabled nor active and the card
// dimmed. Turning the effect on through a look chip must bring the same filter back, which shows
// that it was kept.
void TestBlackAndWhiteCompactControl::theCardTakesNoInputWhileOff()
{
    AppSettings& settings = m_model->settings();
    settings.setBlackAndWhiteColorFilter(BlackAndWhiteColorFilter::red);
    settings.setBlackAndWhiteEnabled(false);
    open();
    QWidget* card = m_control->filterCard();
    QVERIFY(card->testAttribute(Qt::WA_TransparentForMouseEvents));
    QVERIFY(!m_control->filterChip(BlackAndWhiteColorFilter::red)->isEnabled());
    QVERIFY(!m_control->filterChip(BlackAndWhiteColorFilter::red)->isActive());
    // The cast is unchecked, so the card must carry a QGraphicsOpacityEffect and no other kind of
    // effect.
    QCOMPARE(static_cast<QGraphicsOpacityEffect*>(card->graphicsEffect())->opacity(), 0.58);

    // The effect is already off, so this click must leave the dropdown open for the look chip that
    // is clicked next.
    m_host->click(m_control->colorChip());
    m_host->click(m_control->lookChip(BlackAndWhiteLook::neutral));
    QVERIFY(!card->testAttribute(Qt::WA_TransparentForMouseEvents));
    QVERIFY(m_control->filterChip(BlackAndWhiteColorFilter::red)->isActive());
    QCOMPARE(static_cast<QGraphicsOpacityEffect*>(card->graphicsEffect())->opacity(), 1.0);
}

// Counts the calls of the text focus hook through three clicks on the button: opening makes it 1,
// closing leaves it at 1, and opening again makes it 2.
void TestBlackAndWhiteCompactControl::theButtonOpensAndClosesAndEndsTextEditing()
{
    open();
    QCOMPARE(m_host->textFocusClears, 1);
    // Its own button, while the dropdown is open, closes it.
    m_host->click(m_control->button(), QPoint(10, 10));
    QVERIFY(!m_control->isOpen());
    // Closing must drop the surface as well as clear the flag.
    QVERIFY(!m_control->presenter().surface());
    // Closing ends nothing else.
    QCOMPARE(m_host->textFocusClears, 1);

    // With the other dropdown open, one click on the button closes that one and opens this one.
    m_host->panel().setOpenDropdown(PanelState::Dropdown::format);
    m_host->click(m_control->button(), QPoint(10, 10));
    QVERIFY(!m_host->panel().isDropdownOpen(PanelState::Dropdown::format));
    QVERIFY(m_control->isOpen());
    QCOMPARE(m_host->textFocusClears, 2);
}

void TestBlackAndWhiteCompactControl::theInlinePanelOpensOnTopOverItsButton()
{
    open();
    QWidget* surface = m_control->presenter().surface();
    QVERIFY(surface);
    // Inline, the surface is a child of the window and not a window of its own, so mapTo() and
    // childAt() on the window can reach its chips.
    QCOMPARE(surface->parentWidget(), &m_host->window());
    // On top of the panel, so its chips take the clicks at their places.
    QWidget* chip = m_control->lookChip(BlackAndWhiteLook::matte);
    const QPoint chipCentre = chip->mapTo(&m_host->window(), chip->rect().center());
    // childAt() returns the topmost visible child at a point, so getting the chip back proves that
    // nothing covers it.
    QCOMPARE(m_host->window().childAt(chipCentre), chip);
    // It opens upward and ends at the button's trailing edge.
    const QRect button(
        m_control->button()->mapTo(&m_host->window(), QPoint(0, 0)), m_control->button()->size());
    const QRect panel(
        m_control->panelContent()->mapTo(&m_host->window(), QPoint(0, 0)), m_control->panelContent()->size());
    // QRect::bottom() is the last row inside the rectangle, so a smaller value than the button's
    // top means the two do not overlap.
    QVERIFY(panel.bottom() < button.top());
    QCOMPARE(panel.right(), button.right());
    // A click between the chips stays in the dropdown.
    m_host->click(m_control->panelContent(), QPoint(4, 4));
    QVERIFY(m_control->isOpen());
}

void TestBlackAndWhiteCompactControl::theDetachedWindowShowsAPopupThatClearsTheFlagWhenItCloses()
{
    // Replaces the host from init(). The old window takes the old control with it, so `m_control`
    // dangles until the next line sets it again.
    m_host = std::make_unique<LookControlHost>(true);
    m_control = new BlackAndWhiteCompactControl(*m_model, m_host->panel(), m_host->hooks());
    m_host->show(m_control);
    QVERIFY(QTest::qWaitForWindowExposed(&m_host->window()));
    open();
    QWidget* surface = m_control->presenter().surface();
    QVERIFY(surface && surface->isWindow());
    QVERIFY(m_control->panelContent()->isVisible());
    // Closes the window directly, without the button, so the open flag has to follow the surface's
    // own closing.
    surface->close();
    QVERIFY(!m_control->isOpen());
}

// The class with Q_OBJECT is defined in this .cpp, so its moc file has to be included at the end.
QTEST_MAIN(TestBlackAndWhiteCompactControl)
#include "TestBlackAndWhiteCompactControl.moc"
