/*
 * Drives PanelState through its setters and checks the stored values, the signals and the
 * predicates that follow from them. Flags and measures are addressed by enum value and change
 * independently, while the open dropdown is a single optional, so opening one replaces the other.
 * Of the two predicates, one follows the dropdown; the other follows the flags and whether a
 * bordered preview exists, which the caller passes in.
 */
#include "PanelState.h"

#include <QSignalSpy>
#include <QTest>

// The panel's state starts where a fresh panel starts, announces only real changes, and derives
// its overlay predicates from the flags.
class TestPanelState : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void startsLikeAFreshPanel();
    void announcesOnlyChanges();
    void overlayPredicates_data();
    void overlayPredicates();
    void opensOneDropdownAtATime();
};

void TestPanelState::startsLikeAFreshPanel()
{
    const PanelState state;
    QCOMPARE(state.measure(PanelState::Measure::measuredContentHeight), 760.0);
    QCOMPARE(state.measure(PanelState::Measure::previewPaneFraction), 0.65);
    QCOMPARE(state.measure(PanelState::Measure::bwCompactButtonWidth), 136.0);
    QCOMPARE(state.measure(PanelState::Measure::lastPublishedHeight), 0.0);
    // The cast relies on the flags running from 0 to flagCount - 1 without gaps; a flag added
    // within that range is covered here without a new line.
    for (int i = 0; i < PanelState::flagCount; ++i)
        QVERIFY(!state.flag(PanelState::Flag(i)));
}

void TestPanelState::announcesOnlyChanges()
{
    PanelState state;
    QSignalSpy flags(&state, &PanelState::flagChanged);
    QSignalSpy measures(&state, &PanelState::measureChanged);
    // Flags start false, so this write keeps the value; of the three writes only the second is
    // announced.
    state.setFlag(PanelState::Flag::showPreferences, false);
    state.setFlag(PanelState::Flag::showPreferences, true);
    state.setFlag(PanelState::Flag::showPreferences, true);
    QCOMPARE(flags.count(), 1);
    QCOMPARE(flags.first().at(0).value<PanelState::Flag>(), PanelState::Flag::showPreferences);
    // 760 is the starting value, so only the step to 812 counts.
    state.setMeasure(PanelState::Measure::measuredContentHeight, 760);
    state.setMeasure(PanelState::Measure::measuredContentHeight, 812);
    QCOMPARE(measures.count(), 1);
}

void TestPanelState::overlayPredicates_data()
{
    QTest::addColumn<QList<int>>("on");
    QTest::addColumn<int>("dropdown"); // -1: none
    QTest::addColumn<bool>("borderedPreview");
    QTest::addColumn<bool>("compactOpen");
    QTest::addColumn<bool>("overlay");
    using F = PanelState::Flag;
    using D = PanelState::Dropdown;
    QTest::newRow("nothing open") << QList<int> {} << -1 << true << false << false;
    QTest::newRow("aura dropdown") << QList<int> {} << int(D::aura) << true << true << false;
    // The crop editor counts as an overlay only over a bordered preview: the next row sets the
    // same flag without one and expects false.
    QTest::newRow("crop editor over a preview")
        << QList<int> {int(F::isPreviewCropEditorVisible)} << -1 << true << false << true;
    QTest::newRow("crop editor without a preview")
        << QList<int> {int(F::isPreviewCropEditorVisible)} << -1 << false << false << false;
    QTest::newRow("image editor") << QList<int> {int(F::isPreviewImageEditVisible)} << -1 << false << false
                                  << true;
    // The dropdown makes one predicate true and the sheet the other; neither hides the other.
    QTest::newRow("shortcut sheet and format dropdown")
        << QList<int> {int(F::isShortcutCheatSheetVisible)} << int(D::format) << false << true << true;
}

void TestPanelState::overlayPredicates()
{
    QFETCH(QList<int>, on);
    QFETCH(int, dropdown);
    QFETCH(bool, borderedPreview);
    QFETCH(bool, compactOpen);
    QFETCH(bool, overlay);
    PanelState state;
    for (int flag : on)
        state.setFlag(PanelState::Flag(flag), true);
    // The column is a plain int, so -1 leaves the state's own start, no dropdown, untouched.
    if (dropdown >= 0)
        state.setOpenDropdown(PanelState::Dropdown(dropdown));
    QCOMPARE(state.isAnyCompactPopoverOpen(), compactOpen);
    QCOMPARE(state.isOverlayWorkspaceVisible(borderedPreview), overlay);
}

void TestPanelState::opensOneDropdownAtATime()
{
    using D = PanelState::Dropdown;
    PanelState state;
    // Keeps the order of the signals as well as their number. The slot runs inside the setter
    // call, so no event loop is needed.
    QList<std::optional<D>> announced;
    connect(&state, &PanelState::openDropdownChanged, &state,
        [&announced](std::optional<D> open) { announced.append(open); });

    state.setOpenDropdown(D::format);
    state.setOpenDropdown(D::format);
    // Switching announces the closing first, so the old dropdown goes before the new one shows.
    state.setOpenDropdown(D::blackAndWhite);
    QVERIFY(!state.isDropdownOpen(D::format));
    // Closing names its dropdown: a late close for format must not shut blackAndWhite, which has
    // taken its place.
    state.closeDropdown(D::format);
    QVERIFY(state.isDropdownOpen(D::blackAndWhite));
    state.closeDropdown(D::blackAndWhite);
    // Already closed, so this adds no fifth entry to the list.
    state.setOpenDropdown(std::nullopt);
    QCOMPARE(announced, (QList<std::optional<D>> {D::format, std::nullopt, D::blackAndWhite, std::nullopt}));
}

QTEST_GUILESS_MAIN(TestPanelState)
#include "TestPanelState.moc"
