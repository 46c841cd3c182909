#pragma once
// Writes binary property lists ("bplist00") for test fixtures, byte by byte, so tests can also
// build the malformed ones that no real writer would produce.

#include <QByteArray>
#include <QList>
#include <QString>

class BinaryPlistWriter
{
public:
    // Each call returns the new object's index; references in arrays and dictionaries are two bytes.
    int ascii(const QByteArray& text) { return add(marker(0x5, text.size()) + text); }
    int utf16(const QString& text)
    {
        QByteArray bytes = marker(0x6, text.size());
        for (QChar c : text) {
            bytes.append(char(c.unicode() >> 8));
            bytes.append(char(c.unicode() & 0xFF));
        }
        return add(bytes);
    }
    int integer(quint8 value) { return add(QByteArray(1, char(0x10)) + char(value)); }
    int boolean(bool value) { return add(QByteArray(1, char(value ? 0x09 : 0x08))); }
    int array(const QList<int>& elements) { return add(marker(0xA, elements.size()) + references(elements)); }
    int dictionary(const QList<int>& keys, const QList<int>& values)
    {
        return add(marker(0xD, keys.size()) + references(keys) + references(values));
    }
    // An object written as given, for malformed fixtures.
    int raw(const QByteArray& bytes) { return add(bytes); }

    // Two-byte offsets. `objectCountOverride` and `topOverride` let a fixture lie in its trailer.
    QByteArray finish(int top, qint64 objectCountOverride = -1, qint64 topOverride = -1) const
    {
        QByteArray file("bplist00");
        QList<int> offsets;
        for (const QByteArray& object : m_objects) {
            offsets.append(file.size());
            file.append(object);
        }
        const qint64 tableOffset = file.size();
        for (int offset : offsets) {
            file.append(char(offset >> 8));
            file.append(char(offset & 0xFF));
        }
        file.append(QByteArray(6, '\0'));
        file.append(char(2));
        file.append(char(2));
        file.append(bigEndian64(objectCountOverride >= 0 ? objectCountOverride : m_objects.size()));
        file.append(bigEndian64(topOverride >= 0 ? topOverride : top));
        file.append(bigEndian64(tableOffset));
        return file;
    }

private:
    int add(const QByteArray& bytes)
    {
        m_objects.append(bytes);
        return int(m_objects.size() - 1);
    }

    static QByteArray marker(int type, qsizetype count)
    {
        if (count < 15)
            return QByteArray(1, char((type << 4) | int(count)));
        QByteArray bytes(1, char((type << 4) | 0xF));
        bytes.append(char(0x11));
        bytes.append(char(count >> 8));
        bytes.append(char(count & 0xFF));
        return bytes;
    }

    static QByteArray references(const QList<int>& objects)
    {
        QByteArray bytes;
        for (int object : objects) {
            bytes.append(char(object >> 8));
            bytes.append(char(object & 0xFF));
        }
        return bytes;
    }

    static QByteArray bigEndian64(qint64 value)
    {
        QByteArray bytes;
        for (int shift = 56; shift >= 0; shift -= 8)
            bytes.append(char((quint64(value) >> shift) & 0xFF));
        return bytes;
    }

    QList<QByteArray> m_objects;
};
