#pragma once
// What a look section's edit must ask of the model: one full render after the debounce, none at
// once, and no mark on the preset slot (the preset bar hears of the change through its own watch).

#include "BorderWorkflowModel.h"
#include "LivePreview.h"
#include "PresetStore.h"
#include "VirtualClock.h"

#include <QTest>

inline void expectOneFullRender(
    const BorderWorkflowModel& model, const VirtualClock& clock, qint64 revisionBefore)
{
    // Each change asks once; typed digits are changes one by one.
    QVERIFY(model.livePreview().previewRevision() > revisionBefore);
    QCOMPARE(clock.pendingTaskCountWithin(0.05), 0);
    QCOMPARE(clock.pendingTaskCountWithin(0.5), 1);
    QCOMPARE(model.presetStore().modifiedIndex(), std::nullopt);
}
