#pragma once
// A stored look: both frames, corners, shadow, black and white, aspect, background and smart colours.
// Enumerations are kept as their case texts and nothing is validated here: an unknown text or an
// out-of-range number stays in the record and is mapped only when the preset is applied.

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

struct PresetData
{
    QString primaryWidthUnit = QStringLiteral("percent");
    qint64 primaryWidthPixel = 40;
    double primaryWidthPercent = 3;
    qint64 primaryRed = 255;
    qint64 primaryGreen = 255;
    qint64 primaryBlue = 255;
    bool doubleBorderEnabled = false;
    QString secondaryWidthUnit = QStringLiteral("percent");
    qint64 secondaryWidthPixel = 20;
    double secondaryWidthPercent = 2;
    qint64 secondaryRed = 0;
    qint64 secondaryGreen = 0;
    qint64 secondaryBlue = 0;
    bool roundedCornersEnabled = false;
    double cornerRadiusPercent = 10;
    bool roundedCornersOuterBorderStraight = false;
    bool beveledCornersEnabled = false;
    double bevelDepthPercent = 10;
    bool shadowEnabled = false;
    double shadowOffsetPercent = 1.8;
    double shadowBlurPercent = 2.2;
    double shadowOpacityPercent = 28;
    double shadowAngleDegrees = 45;
    bool blackAndWhiteEnabled = false;
    QString blackAndWhiteLook = QStringLiteral("neutral");
    double blackAndWhiteIntensity = 100;
    QString blackAndWhiteColorFilter = QStringLiteral("none");
    QString outputAspectRatioPreset = QStringLiteral("original");
    QString outputAspectMode = QStringLiteral("fit");
    QString outputBackgroundStyle = QStringLiteral("solid");
    QString nimbusTone = QStringLiteral("cinematic");
    double nimbusIntensityPercent = 42;
    double nimbusSpreadPercent = 10;
    double nimbusFocusPercent = 50;
    qint64 smartColorMode = 0;
    qint64 smartColorPairIndex = 0;

    // Reals compare numerically, so a NaN never equals anything.
    friend bool operator==(const PresetData&, const PresetData&) = default;

    // All 36 keys, named as the fields.
    QJsonObject toJson() const;
    // The frames and the rounded-corner switch are required: a missing key or a value of the
    // wrong kind fails the record. Every later field falls back to its default on its own.
    static std::optional<PresetData> fromJson(const QJsonObject& object);

    // The eight default looks, generated from the slot index so they are the same on every machine.
    static PresetData makeRandom(int index);
    static QList<PresetData> defaultPresets();
};
