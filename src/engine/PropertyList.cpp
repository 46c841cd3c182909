#include "PropertyList.h"

#include <QXmlStreamReader>

#include <vector>

namespace {

using Kind = PropertyList::Kind;
using Node = PropertyList::Node;

// Reads the value elements of an XML property list into nodes; any element outside the property-list
// vocabulary, or a dictionary whose keys and values do not alternate, makes the whole list invalid.
class XmlReader
{
public:
    XmlReader(const QByteArray& bytes, QList<Node>& nodes)
        : m_reader(bytes)
        , m_nodes(nodes)
    {
    }

    // The root value's index, or none.
    std::optional<int> read()
    {
        // Entities declared in the document's own DTD expand wherever they are named: a small file
        // could then hold texts far larger than itself. No property-list writer declares any.
        while (!m_reader.atEnd() && !m_reader.isStartElement()) {
            m_reader.readNext();
            if (m_reader.isDTD() && !m_reader.entityDeclarations().isEmpty())
                return std::nullopt;
        }
        if (!m_reader.isStartElement() || m_reader.name() != QLatin1StringView("plist"))
            return std::nullopt;
        if (!m_reader.readNextStartElement())
            return std::nullopt;
        const std::optional<int> root = readValue(1);
        if (!root || m_reader.readNextStartElement())
            return std::nullopt;
        // Whatever follows must still be well-formed XML, or the file is not a property list.
        while (!m_reader.atEnd())
            m_reader.readNext();
        if (m_reader.hasError())
            return std::nullopt;
        return root;
    }

private:
    // The reader stands on the start element of a value.
    std::optional<int> readValue(int depth)
    {
        if (depth > PropertyList::maximumDepth)
            return std::nullopt;
        const QStringView name = m_reader.name();
        if (name == QLatin1StringView("string"))
            return readLeaf(Kind::text);
        if (name == QLatin1StringView("integer") || name == QLatin1StringView("real")
            || name == QLatin1StringView("date") || name == QLatin1StringView("data")
            || name == QLatin1StringView("true") || name == QLatin1StringView("false"))
            return readLeaf(Kind::other);
        if (name == QLatin1StringView("array"))
            return readContainer(Kind::array, depth);
        if (name == QLatin1StringView("dict"))
            return readContainer(Kind::dictionary, depth);
        return std::nullopt;
    }

    std::optional<int> readLeaf(Kind kind)
    {
        Node node;
        node.kind = kind;
        const QString text = m_reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (m_reader.hasError())
            return std::nullopt;
        if (kind == Kind::text)
            node.text = text;
        m_nodes.append(node);
        return m_nodes.size() - 1;
    }

    std::optional<int> readContainer(Kind kind, int depth)
    {
        Node node;
        node.kind = kind;
        m_nodes.append(node);
        const int index = m_nodes.size() - 1;
        while (m_reader.readNextStartElement()) {
            if (kind == Kind::dictionary) {
                if (m_reader.name() != QLatin1StringView("key"))
                    return std::nullopt;
                m_reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
                if (m_reader.hasError() || !m_reader.readNextStartElement())
                    return std::nullopt;
            }
            const std::optional<int> child = readValue(depth + 1);
            if (!child)
                return std::nullopt;
            m_nodes[index].children.append(*child);
        }
        if (m_reader.hasError())
            return std::nullopt;
        return index;
    }

    QXmlStreamReader m_reader;
    QList<Node>& m_nodes;
};

} // namespace

std::optional<PropertyList> PropertyList::parse(const QByteArray& bytes)
{
    if (bytes.startsWith("bplist00"))
        return parseBinary(bytes);
    return parseXml(bytes);
}

std::optional<PropertyList> PropertyList::parseXml(const QByteArray& bytes)
{
    PropertyList list;
    const std::optional<int> root = XmlReader(bytes, list.m_nodes).read();
    if (!root)
        return std::nullopt;
    list.m_root = *root;
    return list;
}

std::optional<QUrl> PropertyList::firstMatch(
    const std::function<std::optional<QUrl>(const QString&)>& match) const
{
    // Parsing bounded the nesting, so recursion here stays shallow.
    std::vector<bool> searched(m_nodes.size(), false);
    const std::function<std::optional<QUrl>(int)> search = [&](int index) -> std::optional<QUrl> {
        if (searched[index])
            return std::nullopt;
        searched[index] = true;
        const Node& node = m_nodes[index];
        if (node.kind == Kind::text)
            return match(node.text);
        for (int child : node.children) {
            if (std::optional<QUrl> found = search(child))
                return found;
        }
        return std::nullopt;
    };
    return search(m_root);
}
