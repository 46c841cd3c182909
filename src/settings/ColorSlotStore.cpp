/*
 * Keeps a small colour table per frame, stored as one flat JSON array of RGB triples, and tracks
 * which slot a frame's colour came from. Loading tries the current key, then the older one, and
 * otherwise makes new defaults. Both setColor and setActive end in markActive, which takes a
 * snapshot of the colour and starts a short quiet period. Later calls to settingsDidChange compare
 * the frame's colour with that snapshot and turn the active slot into the modified one.
 */
#include "ColorSlotStore.h"

#include "BorderColorCoding.h"
#include "UserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace {
const QString slotsKey = QStringLiteral("colorSlots_v3");
const QString legacySlotsKey = QStringLiteral("colorSlots_v2");
constexpr double suppressionSeconds = 0.2;

// An array of arrays of whole numbers with exactly `count` entries; anything else is unreadable.
std::optional<QList<QList<qint64>>> decodeTriples(const std::optional<QByteArray>& data, qsizetype count)
{
    if (!data)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(*data);
    if (!document.isArray() || document.array().size() != count)
        return std::nullopt;
    QList<QList<qint64>> triples;
    for (const QJsonValue& entry : document.array()) {
        if (!entry.isArray())
            return std::nullopt;
        QList<qint64> numbers;
        for (const QJsonValue& number : entry.toArray()) {
            const double real = number.toDouble(NAN);
            // One bad number rejects the whole array, not just its triple, so load goes on to its
            // next source. 12.0 passes, 12.5 does not.
            if (!number.isDouble() || std::trunc(real) != real)
                return std::nullopt;
            // Components are clamped to 0...255 later; a huge whole number must first become
            // some 64-bit integer at all, so it is held within that range here.
            numbers.append(
                static_cast<qint64>(std::clamp(real, -9223372036854775808.0, 9223372036854774784.0)));
        }
        triples.append(numbers);
    }
    return triples;
}

// Fewer than three numbers make black; numbers after the third are ignored.
QColor colorFromNumbers(const QList<qint64>& numbers)
{
    if (numbers.size() < 3)
        return QColor::fromRgbF(0, 0, 0, 1);
    // Clamped while still 64 bits wide, so a huge number becomes 255 instead of being cut to some
    // other int.
    const auto component = [](qint64 value) { return int(std::clamp<qint64>(value, 0, 255)); };
    return BorderColorCoding::colorFromTriple(
        {component(numbers[0]), component(numbers[1]), component(numbers[2])});
}
} // namespace

// Loading reads through m_defaults, which is initialised first because the class declares it
// before m_slots. Keep that order. Construction may also write to the defaults, when old or no
// colours are found.
ColorSlotStore::ColorSlotStore(QObject* parent)
    : QObject(parent)
    , m_defaults(UserDefaults::standard())
    , m_slots(load(m_defaults))
{
}

QList<QList<QColor>> ColorSlotStore::slots() const
{
    QList<QList<QColor>> result;
    for (const auto& frame : m_slots)
        result.append(QList<QColor>(frame.begin(), frame.end()));
    return result;
}

bool ColorSlotStore::inRange(int index, int frame)
{
    return index >= 0 && index < slotCount && frame >= 0 && frame < frameCount;
}

QColor ColorSlotStore::color(int index, int frame) const
{
    if (!inRange(index, frame))
        return QColor::fromRgbF(0, 0, 0, 1);
    return m_slots[frame][index];
}

// Callers have already checked index and frame. All four entries are set before the first signal,
// so a receiver that calls back into the store sees the new state and the running quiet period.
// Index and snapshot are set and cleared together.
void ColorSlotStore::markActive(int index, int frame, const QColor& snapshot)
{
    m_suppressUntil[frame] = Clock::shared().now() + seconds(suppressionSeconds);
    m_activeIndices[frame] = index;
    m_activeSnapshots[frame] = snapshot;
    m_modifiedIndices[frame].reset();
    Q_EMIT activeIndicesChanged();
    Q_EMIT modifiedIndicesChanged();
}

void ColorSlotStore::setColor(const QColor& color, int index, int frame)
{
    if (!inRange(index, frame))
        return;
    m_slots[frame][index] = color;
    // Receivers run before the table is saved and before the slot becomes active.
    Q_EMIT slotsChanged();
    save(m_defaults, m_slots);
    markActive(index, frame, color);
}

void ColorSlotStore::setActive(int index, int frame)
{
    if (!inRange(index, frame))
        return;
    markActive(index, frame, m_slots[frame][index]);
}

void ColorSlotStore::settingsDidChange(const QColor& current, int frame, bool ignoreSuppression)
{
    if (frame < 0 || frame >= frameCount)
        return;
    // A change inside the quiet period is dropped, not queued; it is noticed only if a later call
    // reports a colour that still differs.
    if (!ignoreSuppression && Clock::shared().now() < m_suppressUntil[frame])
        return;
    if (!m_activeIndices[frame] || !m_activeSnapshots[frame]
        || colorsEqual(current, *m_activeSnapshots[frame]))
        return;
    // The index moves from active to modified and the snapshot goes with it, so further changes
    // return early above. Going back to the old colour does not make the slot active again; that
    // takes setColor or setActive.
    m_modifiedIndices[frame] = m_activeIndices[frame];
    m_activeIndices[frame].reset();
    m_activeSnapshots[frame].reset();
    Q_EMIT activeIndicesChanged();
    Q_EMIT modifiedIndicesChanged();
}

bool ColorSlotStore::colorsEqual(const QColor& a, const QColor& b)
{
    const QColor x = BorderColorCoding::srgbColor(a);
    const QColor y = BorderColorCoding::srgbColor(b);
    // Both colours are already on 1/255 steps, about 0.0039 apart, so this tolerance only absorbs
    // floating-point error: one step of difference counts as a change. Alpha is not compared.
    constexpr double tolerance = 0.0005;
    return std::abs(x.redF() - y.redF()) < tolerance && std::abs(x.greenF() - y.greenF()) < tolerance
        && std::abs(x.blueF() - y.blueF()) < tolerance;
}

// Writes frame after frame, so a slot sits at frame * slotCount + index, the position load reads
// it from. Alpha is not written, so colours come back opaque.
void ColorSlotStore::save(UserDefaults& defaults, const Slots& slots)
{
    QJsonArray triples;
    for (const auto& frame : slots) {
        for (const QColor& color : frame) {
            const RGBTriple triple = BorderColorCoding::rgbComponents(color);
            triples.append(QJsonArray {triple.red, triple.green, triple.blue});
        }
    }
    defaults.setBytes(slotsKey, QJsonDocument(triples).toJson(QJsonDocument::Compact));
}

ColorSlotStore::Slots ColorSlotStore::makeDefaults(UserDefaults& defaults)
{
    const auto randomColor = [] {
        QRandomGenerator* random = QRandomGenerator::global();
        return QColor::fromRgbF(float(random->generateDouble()), float(random->generateDouble()),
            float(random->generateDouble()), 1);
    };
    Slots slots;
    for (auto& frame : slots) {
        frame[0] = randomColor();
        frame[1] = randomColor();
        frame[2] = QColor::fromRgbF(0, 0, 0, 1);
        frame[3] = QColor::fromRgbF(1, 1, 1, 1);
        frame[4] = QColor::fromRgbF(0.502f, 0.502f, 0.502f, 1);
    }
    // Two colours per frame are random, so they are saved at once; otherwise the next start would
    // show different ones.
    save(defaults, slots);
    return slots;
}

ColorSlotStore::Slots ColorSlotStore::load(UserDefaults& defaults)
{
    Slots slots;
    // Needs exactly 10 triples. Slot 2 of frame 1, for example, is entry 1 * 5 + 2 = 7.
    if (const auto triples = decodeTriples(defaults.bytesValue(slotsKey), frameCount * slotCount)) {
        for (int frame = 0; frame < frameCount; ++frame) {
            for (int index = 0; index < slotCount; ++index)
                slots[frame][index] = colorFromNumbers(triples->at(frame * slotCount + index));
        }
        return slots;
    }
    // The older form kept six colours per frame; each frame keeps its first five.
    constexpr int legacySlotCount = 6;
    if (const auto triples
        = decodeTriples(defaults.bytesValue(legacySlotsKey), frameCount * legacySlotCount)) {
        // Here frame 1 starts at entry 6, so its slot 2 is entry 8, and entries 5 and 11 are
        // passed over.
        for (int frame = 0; frame < frameCount; ++frame) {
            for (int index = 0; index < slotCount; ++index)
                slots[frame][index] = colorFromNumbers(triples->at(frame * legacySlotCount + index));
        }
        // Saved under the current key, so the next load stops at the first branch. The older entry
        // is left as it was.
        save(defaults, slots);
        return slots;
    }
    return makeDefaults(defaults);
}
