#include "PropertyList.h"

#include <QHash>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>

namespace {

using Kind = PropertyList::Kind;
using Node = PropertyList::Node;

constexpr qsizetype headerSize = 8;
constexpr qsizetype trailerSize = 32;

// Every read is checked against the end of the object area, because a clipping can be any file at
// all: offsets, counts and references come from the file and are trusted nowhere.
class BinaryReader
{
public:
    BinaryReader(const QByteArray& bytes, QList<Node>& nodes)
        : m_bytes(bytes)
        , m_nodes(nodes)
    {
    }

    std::optional<int> read()
    {
        const qsizetype size = m_bytes.size();
        if (size < headerSize + 1 + trailerSize)
            return std::nullopt;
        const qsizetype trailer = size - trailerSize;
        m_offsetSize = byteAt(trailer + 6);
        m_referenceSize = byteAt(trailer + 7);
        if (m_offsetSize < 1 || m_offsetSize > 8 || m_referenceSize < 1 || m_referenceSize > 8)
            return std::nullopt;
        const quint64 objectCount = bigEndian(trailer + 8, 8);
        const quint64 topObject = bigEndian(trailer + 16, 8);
        const quint64 tableOffset = bigEndian(trailer + 24, 8);
        if (tableOffset < quint64(headerSize + 1) || tableOffset > quint64(trailer))
            return std::nullopt;
        if (objectCount == 0 || objectCount > quint64(trailer - qsizetype(tableOffset)) / m_offsetSize
            || topObject >= objectCount)
            return std::nullopt;
        m_objectCount = qsizetype(objectCount);
        m_tableOffset = qsizetype(tableOffset);
        m_budget = m_tableOffset;
        const std::optional<Visit> root = readObject(qsizetype(topObject), 1);
        if (!root)
            return std::nullopt;
        return root->node;
    }

private:
    struct Visit
    {
        int node = 0;
        int height = 1;
    };

    std::optional<Visit> readObject(qsizetype object, int depth)
    {
        if (auto done = m_done.constFind(object); done != m_done.constEnd())
            return done.value();
        // An object met again on its own path is a cycle: no well-formed list has one.
        if (depth > PropertyList::maximumDepth || m_inProgress.contains(object))
            return std::nullopt;

        const qsizetype start = qsizetype(bigEndian(m_tableOffset + object * m_offsetSize, m_offsetSize));
        if (start < headerSize || start >= m_tableOffset)
            return std::nullopt;
        const int marker = byteAt(start);
        const int type = marker >> 4;
        qsizetype position = start + 1;

        Node node;
        std::optional<Visit> visit;
        switch (type) {
        case 0x5: { // ASCII text, one byte a character
            const std::optional<qsizetype> length = readCount(marker, position);
            if (!length || *length > m_tableOffset - position || !spend(*length))
                return std::nullopt;
            node.kind = Kind::text;
            node.text = QString::fromLatin1(m_bytes.constData() + position, *length);
            visit = append(node, 1);
            break;
        }
        case 0x6: { // UTF-16 text, big-endian, the count in code units
            const std::optional<qsizetype> length = readCount(marker, position);
            if (!length || *length > (m_tableOffset - position) / 2 || !spend(*length * 2))
                return std::nullopt;
            QStringDecoder decoder(QStringConverter::Utf16BE, QStringConverter::Flag::Stateless);
            node.kind = Kind::text;
            node.text = decoder.decode(QByteArrayView(m_bytes.constData() + position, *length * 2));
            visit = append(node, 1);
            break;
        }
        case 0xA: // array: its elements
        case 0xD: { // dictionary: its keys, then as many values; only the values are searched
            const std::optional<qsizetype> count = readCount(marker, position);
            const qsizetype references = type == 0xD ? 2 : 1;
            if (!count || *count > (m_tableOffset - position) / m_referenceSize / references
                || !spend(*count * m_referenceSize))
                return std::nullopt;
            node.kind = type == 0xD ? Kind::dictionary : Kind::array;
            const qsizetype first = type == 0xD ? position + *count * m_referenceSize : position;
            m_inProgress.insert(object);
            QList<int> children;
            int height = 1;
            for (qsizetype i = 0; i < *count; ++i) {
                const quint64 child = bigEndian(first + i * m_referenceSize, m_referenceSize);
                if (child >= quint64(m_objectCount))
                    return std::nullopt;
                const std::optional<Visit> childVisit = readObject(qsizetype(child), depth + 1);
                if (!childVisit)
                    return std::nullopt;
                children.append(childVisit->node);
                height = std::max(height, childVisit->height + 1);
            }
            m_inProgress.remove(object);
            // A value shared by several containers counts at its deepest place.
            if (height > PropertyList::maximumDepth)
                return std::nullopt;
            node.children = children;
            visit = append(node, height);
            break;
        }
        default: // numbers, dates, data, booleans, sets, identifiers: nothing to search in
            visit = append(node, 1);
            break;
        }
        m_done.insert(object, *visit);
        return visit;
    }

    // The count in a marker's low four bits, or, when they are all set, in the integer that follows.
    std::optional<qsizetype> readCount(int marker, qsizetype& position) const
    {
        const int low = marker & 0x0F;
        if (low != 0x0F)
            return low;
        if (position >= m_tableOffset)
            return std::nullopt;
        const int integerMarker = byteAt(position);
        if (integerMarker >> 4 != 0x1 || (integerMarker & 0x0F) > 3)
            return std::nullopt;
        const qsizetype width = qsizetype(1) << (integerMarker & 0x0F);
        if (width > m_tableOffset - position - 1)
            return std::nullopt;
        const quint64 count = bigEndian(position + 1, width);
        position += 1 + width;
        // No count can exceed the bytes there are; this also keeps it clear of overflow.
        if (count > quint64(m_bytes.size()))
            return std::nullopt;
        return qsizetype(count);
    }

    // Distinct objects of a well-formed list occupy distinct bytes, so what it holds never exceeds
    // its object area. Objects whose offsets overlap could each read the same long text or reference
    // list again, and a small file would then fill the memory.
    bool spend(qsizetype bytes)
    {
        if (bytes > m_budget)
            return false;
        m_budget -= bytes;
        return true;
    }

    std::optional<Visit> append(const Node& node, int height)
    {
        m_nodes.append(node);
        return Visit {int(m_nodes.size() - 1), height};
    }

    int byteAt(qsizetype position) const { return static_cast<uchar>(m_bytes.at(position)); }

    // Callers have checked that [position, position + width) lies inside the file.
    quint64 bigEndian(qsizetype position, qsizetype width) const
    {
        quint64 value = 0;
        for (qsizetype i = 0; i < width; ++i)
            value = (value << 8) | quint64(byteAt(position + i));
        return value;
    }

    const QByteArray& m_bytes;
    QList<Node>& m_nodes;
    qsizetype m_offsetSize = 0;
    qsizetype m_referenceSize = 0;
    qsizetype m_objectCount = 0;
    qsizetype m_tableOffset = 0;
    qsizetype m_budget = 0;
    QHash<qsizetype, Visit> m_done;
    QSet<qsizetype> m_inProgress;
};

} // namespace

std::optional<PropertyList> PropertyList::parseBinary(const QByteArray& bytes)
{
    PropertyList list;
    const std::optional<int> root = BinaryReader(bytes, list.m_nodes).read();
    if (!root)
        return std::nullopt;
    list.m_root = *root;
    return list;
}
