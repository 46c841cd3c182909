#pragma once
// The settings frozen for one batch when its files arrive: what the intake freezes, what waits with
// a queued batch and what the batch workers read, one value so that a batch and anyone checking
// what a batch writes agree.

#include "BorderConfiguration.h"
#include "OutputAspectRatioPreset.h"
#include "SettingEnums.h"
#include "SmartColorMode.h"
#include "SmartColorTarget.h"

#include <QByteArray>
#include <QHash>
#include <QString>

struct BatchValues
{
    QHash<QString, QByteArray> sourceBookmarks; // by the standardized file's path
    QHash<QString, QByteArray> directoryBookmarks; // by its folder's path
    BorderConfiguration baseConfiguration;
    bool randomizeBorders = false;
    quint64 randomSeed = 0;
    OutputAspectRatioPreset baseAspectPreset = OutputAspectRatioPreset::original;
    OutputAspectMode baseAspectMode = OutputAspectMode::fit;
    bool aspectChosenByUser = false; // every file keeps the base aspect
    bool smartColorFeatureEnabled = false;
    SmartColorMode smartColorMode = SmartColorMode::none;
    SmartColorTarget smartColorTarget = SmartColorTarget::primary;
    long long smartColorPairIndex = 0; // one-based; 0 is no pair, an index outside the table no colour
};
