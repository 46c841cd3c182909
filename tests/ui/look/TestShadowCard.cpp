/*
 * Runs the shadow switch and its card inside a real OptionsSection and follows an edit from the
 * widget to the setting, the field's text, the preview render and the written settings file.
 * init() gives a test a new model holding a known shadow (offset 1.8, blur 2.2, opacity 28, angle
 * 45) and builds the section last; cleanup() takes them down in the opposite order. The
 * table-driven tests pick a value by ShadowCard::Value, and control(), settingKey() and
 * settingValue() turn it into the widget, the JSON key and the getter. A render is counted from a
 * revision read just before the edit, so that reading has to come after any setup.
 */
#include "Animations.h"
#include "AppSettings.h"
#include "ArrowStepNumberField.h"
#include "ContinuousSlider.h"
#include "L10n.h"
#include "LivePreview.h"
#include "LogSmallPercentSlider.h"
#include "LookRenderChecks.h"
#include "LookToggleChip.h"
#include "ModelTestFixture.h"
#include "OptionsSection.h"
#include "PanelColors.h"
#include "PanelState.h"
#include "PresetStore.h"
#include "ShadowCard.h"
#include "ShadowCompactToggle.h"
#include "ShadowControl.h"

#include <QJsonObject>
#include <QLabel>
#include <QTest>

#include <memory>

// Makes the enum known to Qt's meta-type system, so that the test tables can have it as a column.
// The macro has to stand at global scope, outside the class and the anonymous namespace.
Q_DECLARE_METATYPE(ShadowCard::Value)

// The shadow switch and card: the switch asks the panel for the negated setting, the card is there
// exactly while the shadow is on, and each of its four values edits, clamps, stores and renders as
// its kind of slider and field should.
class TestShadowCard : public QObject, private ModelTestFixture
{
    Q_OBJECT
private Q_SLOTS:
    // The animation switch belongs to no fixture object, so it is set once for the whole run and
    // put back in cleanupTestCase().
    void initTestCase() { Animations::setEnabled(false); }
    void cleanupTestCase() { Animations::setEnabled(true); }
    void init();
    void cleanup();

    void toggleAsksForTheNegatedSetting();
    void cardIsThereWhileTheShadowIsOn();
    void toggleChipShowsTheState_data();
    void toggleChipShowsTheState();
    void eachValueHasItsControl_data();
    void eachValueHasItsControl();
    void typedValuesAreClampedAndStored_data();
    void typedValuesAreClampedAndStored();
    void arrowKeysStepWithoutRounding_data();
    void arrowKeysStepWithoutRounding();
    void slidersWriteTheirKindOfValue_data();
    void slidersWriteTheirKindOfValue();
    void zeroRestsTheLogSliderAtItsLeftEnd();
    void valuesFromElsewhereAreShown();
    void emptiedFieldShowsThePlaceholder();

private:
    // Builds and shows a section on m_model and m_panel whose switch requests land in m_requests.
    // The caller owns it.
    std::unique_ptr<OptionsSection> makeSection();
    // Looks in m_section, the section made by init(), and not in a second one that a test makes
    // for itself.
    ShadowControl* control(ShadowCard::Value which) const { return m_section->shadowCard()->control(which); }

    // Outlives the single test, so init() has to put back what a test compares. It stands before
    // m_section, which is built on it and is therefore destroyed first.
    PanelState m_panel;
    // What the switch asked for, oldest first: the hook in makeSection() appends and init()
    // empties it.
    QList<bool> m_requests;
    std::unique_ptr<OptionsSection> m_section;
};

namespace {

// Gives the key under which a value stands in the settings file, for reading back what was stored.
const char* settingKey(ShadowCard::Value which)
{
    switch (which) {
    case ShadowCard::offset:
        return "shadowOffsetPercent";
    case ShadowCard::blur:
        return "shadowBlurPercent";
    case ShadowCard::opacity:
        return "shadowOpacityPercent";
    // The angle leaves the switch for the return below it, so every path returns something. As
    // there is no default label, a compiler that warns about unhandled enumerators points here
    // when a value is added.
    case ShadowCard::angle:
        break;
    }
    return "shadowAngleDegrees";
}

// Reads a value by the same cases as settingKey(), so one table row can check both the setting in
// memory and the one in the file.
double settingValue(const AppSettings& settings, ShadowCard::Value which)
{
    switch (which) {
    case ShadowCard::offset:
        return settings.shadowOffsetPercent();
    case ShadowCard::blur:
        return settings.shadowBlurPercent();
    case ShadowCard::opacity:
        return settings.shadowOpacityPercent();
    case ShadowCard::angle:
        break;
    }
    return settings.shadowAngleDegrees();
}

} // namespace

void TestShadowCard::init()
{
    setUpModelTest();
    L10n::setManualLanguageCode(QStringLiteral("en"));
    m_photo = photoFixture("photo.jpg", 600, 400);
    makePixelModel();
    m_model->livePreview().setPreviewSourceURL(m_photo);
    settle(1);
    AppSettings& settings = m_model->settings();
    // Preset 0 fills in the whole look first; the shadow values below then replace its own,
    // because in the other order they would be lost.
    m_model->settings().apply(m_model->presetStore().presets().at(0));
    settings.setShadowEnabled(true);
    settings.setShadowOffsetPercent(1.8);
    settings.setShadowBlurPercent(2.2);
    settings.setShadowOpacityPercent(28);
    settings.setShadowAngleDegrees(45);
    // Saving into slot 0 makes preset 0 one with the shadow on. cardIsThereWhileTheShadowIsOn()
    // applies that preset later and expects the card to return at the same height.
    m_model->presetStore().save(settings.currentPresetSnapshot(), 0);
    settle(1);
    // A known mark that toggleAsksForTheNegatedSetting() compares at its end to see that nothing
    // moved it.
    m_panel.suppressHeightPublishUntil = Clock::distantPast();
    m_requests.clear();
    m_section = makeSection();
}

void TestShadowCard::cleanup()
{
    // The section was built on the model, so it has to go before tearDownModelTest().
    m_section.reset();
    L10n::setManualLanguageCode(std::nullopt);
    tearDownModelTest();
}

std::unique_ptr<OptionsSection> TestShadowCard::makeSection()
{
    LookPanelHooks hooks;
    // Records the request and does what the panel's switch does to the setting.
    hooks.toggleShadowEnabledFromUI = [this](bool on) {
        m_requests.append(on);
        m_model->settings().setShadowEnabled(on);
    };
    auto section = std::make_unique<OptionsSection>(*m_model, m_panel, hooks);
    // The section takes the height it asks for at a width of 600 and is shown, since isVisible()
    // is false for the children of a hidden window whatever their own state.
    section->resize(600, section->sizeHint().height());
    section->show();
    return section;
}

void TestShadowCard::toggleAsksForTheNegatedSetting()
{
    ShadowCompactToggle* toggle = m_section->shadowCompactToggle();
    QCOMPARE(toggle->accessibleName(), L10n::t(L10nKey::shadow));
    QCOMPARE(toggle->toolTip(), L10n::t(L10nKey::shadowToggleTooltip));
    // The shadow is on from init(), so the first click asks for false. The hook stores that, which
    // makes true the right request for the second click.
    QTest::mouseClick(toggle, Qt::LeftButton);
    QCOMPARE(m_requests, QList<bool> {false});
    QTest::mouseClick(toggle, Qt::LeftButton);
    // The outer parentheses keep the comma inside the braces from being read as a separator of
    // macro arguments.
    QCOMPARE(m_requests, (QList<bool> {false, true}));
    // A screen reader's toggle action is the same request.
    toggle->toggle();
    QCOMPARE(m_requests, (QList<bool> {false, true, false}));
    QVERIFY(!toggle->isChecked());
    // Nothing of the corners' height hold: the panel's switch does its own.
    QCOMPARE(m_panel.suppressHeightPublishUntil, Clock::distantPast());
}

void TestShadowCard::cardIsThereWhileTheShadowIsOn()
{
    AppSettings& settings = m_model->settings();
    QVERIFY(m_section->shadowCard()->isVisible());
    // Measured while the card is there: the hint has to fall below it without the card and come
    // back to exactly this height with it.
    const int withCard = m_section->sizeHint().height();
    settings.setShadowEnabled(false);
    QVERIFY(!m_section->shadowCard()->isVisible());
    QVERIFY(m_section->sizeHint().height() < withCard);
    // A preset or a random look turns it on without the switch: the card follows all the same.
    settings.apply(m_model->presetStore().presets().at(0));
    QVERIFY(m_section->shadowCard()->isVisible());
    QCOMPARE(m_section->sizeHint().height(), withCard);
    QCOMPARE(m_section->shadowCard()->header()->text(), L10n::t(L10nKey::shadow));

    // A section made while the shadow is off starts without the card.
    settings.setShadowEnabled(false);
    // A second section on the same model, beside m_section, shows the starting state instead of
    // the reaction to a change.
    auto other = makeSection();
    QVERIFY(!other->shadowCard()->isVisible());
}

void TestShadowCard::toggleChipShowsTheState_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QColor>("outline");
    const QColor accentFill = [] {
        QColor c = PanelColors::accent();
        // The accent's own alpha is scaled, not replaced: an opaque accent ends at 0.14, one with
        // alpha 0.5 at 0.07. The outline below does the same with 0.42.
        c.setAlphaF(c.alphaF() * 0.14f);
        return c;
    }();
    const QColor accentOutline = [] {
        QColor c = PanelColors::accent();
        c.setAlphaF(c.alphaF() * 0.42f);
        return c;
    }();
    QTest::newRow("dark, off") << true << false << QColor::fromRgbF(0.19f, 0.2f, 0.23f, 0.98f)
                               << QColor::fromRgbF(1, 1, 1, 0.1f);
    QTest::newRow("light, off") << false << false << QColor::fromRgbF(0.995f, 0.997f, 1.0f, 0.99f)
                                << QColor::fromRgbF(0, 0, 0, 0.09f);
    // When on, the chip is tinted from the accent in both appearances, so the two rows expect the
    // same colours; when off, each appearance has its own pair.
    QTest::newRow("dark, on") << true << true << accentFill << accentOutline;
    QTest::newRow("light, on") << false << true << accentFill << accentOutline;
}

void TestShadowCard::toggleChipShowsTheState()
{
    QFETCH(bool, dark);
    QFETCH(bool, on);
    AppSettings& settings = m_model->settings();
    settings.setInterfaceAppearanceMode(
        dark ? InterfaceAppearanceMode::dark : InterfaceAppearanceMode::light);
    // The section exists already, so the chip has to follow both setting changes; it is not built
    // with them.
    settings.setShadowEnabled(on);
    ShadowCompactToggle* toggle = m_section->shadowCompactToggle();
    QCOMPARE(toggle->isOn(), on);
    QCOMPARE(toggle->isChecked(), on);
    QTEST(toggle->chipFill(), "fill");
    QTEST(toggle->chipOutline(), "outline");
}

void TestShadowCard::eachValueHasItsControl_data()
{
    // The expected texts are the values that init() stores, in the form the fields show them.
    QTest::addColumn<ShadowCard::Value>("which");
    QTest::addColumn<bool>("logarithmic");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shown");
    QTest::newRow("offset") << ShadowCard::offset << true << L10n::t(L10nKey::shadowOffset) << "1.8";
    QTest::newRow("blur") << ShadowCard::blur << true << L10n::t(L10nKey::shadowBlur) << "2.2";
    QTest::newRow("opacity") << ShadowCard::opacity << false << L10n::t(L10nKey::shadowOpacity) << "28";
    QTest::newRow("angle") << ShadowCard::angle << false << L10n::t(L10nKey::shadowAngle) << "45";
}

void TestShadowCard::eachValueHasItsControl()
{
    QFETCH(ShadowCard::Value, which);
    QFETCH(bool, logarithmic);
    ShadowControl* c = control(which);
    QTEST(c->title()->text(), "title");
    QTEST(c->field()->text(), "shown");
    QCOMPARE(c->field()->width(), ShadowCard::fieldWidth);
    QCOMPARE(c->field()->placeholderText(), QStringLiteral("%"));
    // qobject_cast gives null for any other class, so the two lines together pin the slider's
    // kind. For the offset the first cast has to succeed and the second to fail; for the angle it
    // is the other way round.
    QCOMPARE(qobject_cast<LogSmallPercentSlider*>(c->slider()) != nullptr, logarithmic);
    QCOMPARE(qobject_cast<ContinuousSlider*>(c->slider()) != nullptr, !logarithmic);
    QVERIFY(!c->slider()->toolTip().isEmpty());
    QCOMPARE(c->field()->toolTip(), c->slider()->toolTip());
    QCOMPARE(c->field()->accessibleName(), c->title()->text());
}

void TestShadowCard::typedValuesAreClampedAndStored_data()
{
    QTest::addColumn<ShadowCard::Value>("which");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("stored");
    // The text arrives key by key, so 25 is first a 2 and then 25, which is held at 20. For the
    // angle, 400 wrapped around would give 40, which is why the row asks for 360.
    QTest::newRow("offset 25 is held at 20") << ShadowCard::offset << "25" << 20.0;
    QTest::newRow("blur 0 goes through") << ShadowCard::blur << "0" << 0.0;
    QTest::newRow("blur with a comma") << ShadowCard::blur << "3,5" << 3.5;
    QTest::newRow("opacity 64") << ShadowCard::opacity << "64" << 64.0;
    QTest::newRow("angle 400 is held at 360, not wrapped") << ShadowCard::angle << "400" << 360.0;
}

void TestShadowCard::typedValuesAreClampedAndStored()
{
    QFETCH(ShadowCard::Value, which);
    QFETCH(QString, typed);
    QFETCH(double, stored);
    // Typed into the field being edited, as the user does; its selecting on focus runs first.
    ArrowStepNumberField* field = control(which)->field();
    // A field gets the keyboard focus only in an active window, so the window comes first.
    m_section->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_section.get()));
    field->setFocus();
    QVERIFY(field->hasFocus());
    // The field selects its text some time after the focus arrives. Moving the fixture's clock
    // lets that happen before typing, so the keys replace the old 1.8 instead of adding to it.
    m_clock.advanceSeconds(0.1);
    QCOMPARE(field->selectedText(), field->text());
    const qint64 revision = m_model->livePreview().previewRevision();
    QTest::keyClicks(field, typed);
    QCOMPARE(settingValue(m_model->settings(), which), stored);
    // Several keystrokes are several edits, yet they have to end in a single full render.
    expectOneFullRender(*m_model, m_clock, revision);
    QCOMPARE(m_file->writtenFile().value(QLatin1String(settingKey(which))).toDouble(), stored);
}

void TestShadowCard::arrowKeysStepWithoutRounding_data()
{
    QTest::addColumn<ShadowCard::Value>("which");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<double>("expected");
    // From the values of init(): 1.8 + 0.1 = 1.9, and with Shift ten times the step, 2.2 + 1 = 3.2
    // and 45 + 10 = 55.
    QTest::newRow("offset up a tenth") << ShadowCard::offset << false << 1.9;
    QTest::newRow("blur up one with shift") << ShadowCard::blur << true << 3.2;
    QTest::newRow("opacity up one") << ShadowCard::opacity << false << 29.0;
    QTest::newRow("angle up ten with shift") << ShadowCard::angle << true << 55.0;
}

void TestShadowCard::arrowKeysStepWithoutRounding()
{
    QFETCH(ShadowCard::Value, which);
    QFETCH(bool, shift);
    // The field shows whole numbers for the opacity, so stepping from its text would give 29.
    // Stepping from the setting gives 28.4 + 1 = 29.4.
    m_model->settings().setShadowOpacityPercent(28.4);
    // The change to 28.4 has not been rendered at this point, so it and the key step share the one
    // render expected below.
    const qint64 revision = m_model->livePreview().previewRevision();
    QTest::keyClick(control(which)->field(), Qt::Key_Up, shift ? Qt::ShiftModifier : Qt::NoModifier);
    QFETCH(double, expected);
    // The opacity starts off a whole number and keeps its fraction.
    QCOMPARE(settingValue(m_model->settings(), which), which == ShadowCard::opacity ? 29.4 : expected);
    expectOneFullRender(*m_model, m_clock, revision);
}

void TestShadowCard::slidersWriteTheirKindOfValue_data()
{
    QTest::addColumn<ShadowCard::Value>("which");
    QTest::addColumn<double>("position");
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("shown");
    // Positions run from 0 to 1. A logarithmic scale has no place for zero, so its left end stands
    // for 0.1. The continuous ones are plain shares: 0.274 of 100 is 27.4, and 0.5005 of 360 is
    // 180.18, shown as 180.
    QTest::newRow("offset at the left end writes the minimum")
        << ShadowCard::offset << 0.0 << 0.1 << QStringLiteral("0.1");
    QTest::newRow("blur at the right end") << ShadowCard::blur << 1.0 << 20.0 << QStringLiteral("20");
    QTest::newRow("opacity is continuous, the field whole")
        << ShadowCard::opacity << 0.274 << 27.4 << QStringLiteral("27");
    QTest::newRow("angle is continuous, the field whole")
        << ShadowCard::angle << 0.5005 << 180.18 << QStringLiteral("180");
}

void TestShadowCard::slidersWriteTheirKindOfValue()
{
    QFETCH(ShadowCard::Value, which);
    QFETCH(double, position);
    QFETCH(double, stored);
    const qint64 revision = m_model->livePreview().previewRevision();
    control(which)->slider()->moveTo(position);
    QCOMPARE(settingValue(m_model->settings(), which), stored);
    QTEST(control(which)->field()->text(), "shown");
    expectOneFullRender(*m_model, m_clock, revision);
    QCOMPARE(m_file->writtenFile().value(QLatin1String(settingKey(which))).toDouble(), stored);
}

void TestShadowCard::zeroRestsTheLogSliderAtItsLeftEnd()
{
    // Zero lies below the 0.1 at the slider's left end. The handle rests there, while the field
    // still says 0 and not the slider's minimum.
    m_model->settings().setShadowOffsetPercent(0);
    QCOMPARE(control(ShadowCard::offset)->slider()->position(), 0.0);
    QCOMPARE(control(ShadowCard::offset)->field()->text(), QStringLiteral("0"));
}

void TestShadowCard::valuesFromElsewhereAreShown()
{
    AppSettings& settings = m_model->settings();
    const qint64 revision = m_model->livePreview().previewRevision();
    settings.setShadowBlurPercent(12.5);
    settings.setShadowAngleDegrees(90);
    QCOMPARE(control(ShadowCard::blur)->field()->text(), QStringLiteral("12.5"));
    QCOMPARE(control(ShadowCard::angle)->field()->text(), QStringLiteral("90"));
    // 90 of 360 degrees is a quarter of the way.
    QCOMPARE(control(ShadowCard::angle)->slider()->position(), 0.25);
    // Showing a value writes nothing back.
    QCOMPARE(settings.shadowBlurPercent(), 12.5);
    // The clock was not moved after the two changes, so their render is still to come and the
    // revision stands.
    QCOMPARE(m_model->livePreview().previewRevision(), revision);
}

void TestShadowCard::emptiedFieldShowsThePlaceholder()
{
    ArrowStepNumberField* field = control(ShadowCard::opacity)->field();
    // Deleting the whole text is not the same as typing 0: the setting keeps the 28 from init()
    // while the field is empty.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QVERIFY(field->text().isEmpty());
    QCOMPARE(field->placeholderText(), QStringLiteral("%"));
    QCOMPARE(m_model->settings().shadowOpacityPercent(), 28.0);
}

// The Q_OBJECT class is defined in this .cpp, so its moc output has to be included here, after the
// class.
QTEST_MAIN(TestShadowCard)
#include "TestShadowCard.moc"
