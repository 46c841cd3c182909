#pragma once
// A property list (XML or binary "bplist00") reduced to what a search for texts needs: texts,
// arrays and the values of dictionaries; every other value is a leaf without content.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class PropertyList
{
public:
    enum class Kind { text, array, dictionary, other };

    struct Node
    {
        Kind kind = Kind::other;
        QString text;
        // Indexes of an array's elements or a dictionary's values (keys are not kept).
        QList<int> children;
    };

    // Nesting deeper than this is refused, so a hostile file cannot exhaust the stack.
    static constexpr int maximumDepth = 256;

    // None when the bytes are neither a well-formed XML nor a well-formed binary property list.
    static std::optional<PropertyList> parse(const QByteArray& bytes);

    // Depth first, in document order: the first text for which `match` gives a URL. A value shared
    // by several containers (binary lists may share) is searched once.
    std::optional<QUrl> firstMatch(const std::function<std::optional<QUrl>(const QString&)>& match) const;

private:
    static std::optional<PropertyList> parseXml(const QByteArray& bytes);
    static std::optional<PropertyList> parseBinary(const QByteArray& bytes);

    QList<Node> m_nodes;
    int m_root = 0;
};
