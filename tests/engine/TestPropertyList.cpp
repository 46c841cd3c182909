/*
 * Feeds property lists, XML and binary, to PropertyList::parse and checks which are accepted and
 * which texts a search then visits. XML rows are written as text, while most binary rows are built
 * with BinaryPlistWriter. The writer's methods return an object's index, which containers take as
 * references and finish takes as the top object. For malformed input the helpers patch finished
 * bytes, or the rows pass raw objects and false counts.
 */
#include "BinaryPlistWriter.h"
#include "PropertyList.h"

#include <QTest>

namespace {

// Every text the search visits, in order; the matcher never matches, so all are visited.
QStringList visitedTexts(const PropertyList& list)
{
    QStringList texts;
    // The return type is spelled out because a lone return of nullopt would not deduce an optional
    // URL.
    list.firstMatch([&texts](const QString& text) -> std::optional<QUrl> {
        texts.append(text);
        return std::nullopt;
    });
    return texts;
}

// Wraps a body in the usual header and root element, so a row shows just the value under test. An
// empty body gives a list without a value.
QByteArray xml(const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">"
        + body + "</plist>\n";
}

QByteArray nestedXmlArrays(int depth)
{
    return xml(QByteArray("<array>").repeated(depth) + "<string>deep</string>"
        + QByteArray("</array>").repeated(depth));
}

// Built from the inside out, since an array needs the index of its element. The result has depth
// arrays and, one level further in, the text.
QByteArray nestedBinaryArrays(int depth)
{
    BinaryPlistWriter writer;
    int inner = writer.ascii("deep");
    for (int level = 0; level < depth; ++level)
        inner = writer.array({inner});
    return writer.finish(inner);
}

// A valid list whose first offset-table entry is replaced.
QByteArray withFirstOffset(int offset)
{
    BinaryPlistWriter writer;
    const int text = writer.ascii("a");
    QByteArray file = writer.finish(text);
    // The file ends with the offset table and a 32-byte trailer. One object with a two-byte offset
    // puts the table 34 bytes before the end. Offsets are big-endian, so 0x7FFF is stored as 0x7F,
    // 0xFF.
    const qsizetype table = file.size() - 32 - 2;
    file[table] = char(offset >> 8);
    file[table + 1] = char(offset & 0xFF);
    return file;
}

// The index counts from the start of the trailer, where byte 6 holds the size of an offset and
// byte 7 the size of an object reference.
QByteArray withTrailerByte(int index, char value)
{
    BinaryPlistWriter writer;
    const int text = writer.ascii("a");
    QByteArray file = writer.finish(text);
    file[file.size() - 32 + index] = value;
    return file;
}

// One long text, and `copies` further objects whose offsets all point at it, listed in one array:
// each copy would read the whole text again.
QByteArray copiesOfOneText(int copies)
{
    BinaryPlistWriter writer;
    writer.ascii(QByteArray(100, 'x'));
    QList<int> elements;
    for (int copy = 0; copy < copies; ++copy)
        elements.append(writer.boolean(true));
    QByteArray file = writer.finish(writer.array(elements));
    // The text is object 0, the booleans are 1 to copies and the array comes last, which makes
    // copies + 2 entries of two bytes. For 50 copies the table has 52 entries and starts 136 bytes
    // before the end.
    const qsizetype table = file.size() - 32 - 2 * (copies + 2);
    for (int copy = 1; copy <= copies; ++copy) {
        // Offset 8 is the first byte after the "bplist00" header, where the text lies. With 50
        // copies of 100 characters, a small file would ask for 5,000 more characters of reading.
        file[table + 2 * copy] = 0;
        file[table + 2 * copy + 1] = 8;
    }
    return file;
}

} // namespace

// Qt Test runs each test once for every row that the function of the same name ending in _data
// adds.
class TestPropertyList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void visitsTextsInDocumentOrder_data();
    void visitsTextsInDocumentOrder();
    void refusesMalformedLists_data();
    void refusesMalformedLists();
};

void TestPropertyList::visitsTextsInDocumentOrder_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("texts");

    QTest::newRow("XML: dictionary values, not keys; leaves skipped") << xml(
        "<dict><key>first</key><string>a</string>"
        "<key>second</key><array><string>b</string><integer>3</integer>"
        "<dict><key>x</key><string>c</string></dict></array>"
        "<key>third</key><data>AAAA</data><key>fourth</key><true/><key>fifth</key><real>1.5</real>"
        "</dict>") << QStringList {"a", "b", "c"};
    QTest::newRow("XML: entities decoded")
        << xml("<string>/tmp/a &amp; b.png</string>") << QStringList {"/tmp/a & b.png"};
    QTest::newRow("XML: empty containers") << xml("<array><dict/><array/></array>") << QStringList {};

    {
        // Leaves are written before the containers that refer to them. The expected order follows
        // the references from the top object: first a, then the texts of the nested array.
        BinaryPlistWriter writer;
        const int key = writer.ascii("UTI-Data");
        const int otherKey = writer.ascii("other");
        const int a = writer.ascii("a");
        const int wide = writer.utf16(QStringLiteral("ü b"));
        const int number = writer.integer(7);
        const int flag = writer.boolean(true);
        const int c = writer.ascii("c");
        const int list = writer.array({wide, number, flag, c});
        const int top = writer.dictionary({key, otherKey}, {a, list});
        QTest::newRow("binary: dictionary values, not keys; leaves skipped")
            << writer.finish(top) << QStringList {"a", QStringLiteral("ü b"), "c"};
    }
    {
        // All three references lead to one object, at two depths, yet its text is visited once.
        // Sharing by reference is valid, unlike the overlapping offsets in copiesOfOneText.
        BinaryPlistWriter writer;
        const int shared = writer.ascii("shared");
        const int top = writer.array({shared, writer.array({shared}), shared});
        QTest::newRow("binary: a shared value is searched once")
            << writer.finish(top) << QStringList {"shared"};
    }
    {
        // A marker byte has room for lengths up to 14. This path has 51 characters, so its length
        // is stored as an integer after the marker.
        BinaryPlistWriter writer;
        const QByteArray path = "/home/someone/Pictures/a rather long file name.jpeg";
        QTest::newRow("binary: length in a following integer")
            << writer.finish(writer.ascii(path)) << QStringList {QString::fromLatin1(path)};
    }
    {
        // From another writer: one-byte references and offsets, keys sorted, every leaf type.
        static const char independent[]
            = "\x62\x70\x6c\x69\x73\x74\x30\x30\xd2\x01\x02\x03\x08\x58\x55\x54\x49\x2d\x44\x61\x74\x61\x51"
              "\x6e"
              "\xd2\x04\x05\x06\x07\x5f\x10\x17\x70\x75\x62\x6c\x69\x63\x2e\x75\x74\x66\x31\x36\x2d\x70\x6c"
              "\x61"
              "\x69\x6e\x2d\x74\x65\x78\x74\x5f\x10\x16\x70\x75\x62\x6c\x69\x63\x2e\x75\x74\x66\x38\x2d\x70"
              "\x6c"
              "\x61\x69\x6e\x2d\x74\x65\x78\x74\x65\x00\x47\x00\x72\x00\xfc\x00\xdf\x00\x65\x5f\x10\x11\x66"
              "\x69"
              "\x6c\x65\x3a\x2f\x2f\x2f\x74\x6d\x70\x2f\x78\x2e\x70\x6e\x67\xa5\x09\x0a\x0b\x0c\x0d\x10\x01"
              "\x23"
              "\x40\x04\x00\x00\x00\x00\x00\x00\x44\x64\x61\x74\x61\x09\x33\x41\xc1\xde\x0c\x40\x00\x00\x00"
              "\x08"
              "\x0d\x16\x18\x1d\x37\x50\x5b\x6f\x75\x77\x80\x85\x86\x00\x00\x00\x00\x00\x00\x01\x01\x00\x00"
              "\x00"
              "\x00\x00\x00\x00\x0e\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x8f";
        // The size is given because the data contains zero bytes, at which a plain C string would
        // end. The 1 taken off is the literal's closing zero.
        QTest::newRow("binary: from another writer") << QByteArray(independent,
            sizeof independent - 1) << QStringList {QStringLiteral("Grüße"), "file:///tmp/x.png"};
    }
    // One array fewer than the limit, because the text inside counts as a level too.
    QTest::newRow("binary: nesting at the limit")
        << nestedBinaryArrays(PropertyList::maximumDepth - 1) << QStringList {"deep"};
}

void TestPropertyList::visitsTextsInDocumentOrder()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, texts);
    const std::optional<PropertyList> list = PropertyList::parse(bytes);
    // Checked before the list is dereferenced in the next step.
    QVERIFY(list);
    QCOMPARE(visitedTexts(*list), texts);
}

// Each row breaks one rule of the format, and parse must answer with no list. Most binary rows
// start from a well-formed file, so that the named fault is what gets refused.
void TestPropertyList::refusesMalformedLists_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("plain text") << QByteArray("file:///tmp/a.png");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("XML: unclosed element") << QByteArray("<plist><array><string>a</string></plist>");
    QTest::newRow("XML: another vocabulary") << QByteArray("<svg><string>a</string></svg>");
    QTest::newRow("XML: key without value") << xml("<dict><key>a</key></dict>");
    QTest::newRow("XML: value without key") << xml("<dict><string>a</string></dict>");
    QTest::newRow("XML: unknown element") << xml("<array><text>a</text></array>");
    QTest::newRow("XML: element inside a string") << xml("<string>a<b/></string>");
    QTest::newRow("XML: two root values") << xml("<string>a</string><string>b</string>");
    QTest::newRow("XML: no value") << xml("");
    QTest::newRow("XML: nesting beyond the limit") << nestedXmlArrays(PropertyList::maximumDepth + 1);
    // About 7 KB of input would grow to 1,000 x 4,000 = 4 million characters if the entity were
    // expanded.
    QTest::newRow("XML: entities declared in its own DTD")
        << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY e \"") + QByteArray(4000, 'x')
            + "\">]><plist><string>" + QByteArray("&e;").repeated(1000) + "</string></plist>";

    QTest::newRow("binary: header only") << QByteArray("bplist00");
    // 30 bytes cannot hold both the 8-byte header and the 32-byte trailer.
    QTest::newRow("binary: cut short") << BinaryPlistWriter().finish(0).left(30);
    QTest::newRow("binary: offset size zero") << withTrailerByte(6, 0);
    QTest::newRow("binary: reference size nine") << withTrailerByte(7, 9);
    // Offset 3 lies within the 8 header bytes; 32767 in the next row lies far behind the end of
    // this tiny file.
    QTest::newRow("binary: object offset inside the header") << withFirstOffset(3);
    QTest::newRow("binary: object offset past the objects") << withFirstOffset(0x7FFF);
    {
        BinaryPlistWriter writer;
        // The text is object 0 and the only one, so a top object of 5 does not exist.
        QTest::newRow("binary: top object out of range") << writer.finish(writer.ascii("a"), -1, 5);
    }
    {
        BinaryPlistWriter writer;
        // The trailer claims 1,000 objects, while the table has an entry for one.
        QTest::newRow("binary: more objects than the table holds") << writer.finish(writer.ascii("a"), 1000);
    }
    {
        BinaryPlistWriter writer;
        QTest::newRow("binary: no objects") << writer.finish(writer.ascii("a"), 0);
    }
    {
        BinaryPlistWriter writer;
        // 0x5E announces 14 ASCII characters, but five follow. Reading on would take the rest from
        // the offset table and the trailer.
        const int text = writer.raw(QByteArray("\x5E", 1) + "short");
        QTest::newRow("binary: text longer than the file") << writer.finish(text);
    }
    {
        BinaryPlistWriter writer;
        // 0x5F says that an integer with the length follows, but 0x20 marks a real. The "a" is
        // appended separately because it is a hex digit and would join the escape before it.
        const int text = writer.raw(QByteArray("\x5F\x20\x01", 3) + "a");
        QTest::newRow("binary: length that is not an integer") << writer.finish(text);
    }
    {
        BinaryPlistWriter writer;
        // The length is the largest signed 64-bit number. UTF-16 takes two bytes per unit, so
        // doubling it for a byte count would overflow.
        const int text = writer.raw(QByteArray("\x6F\x13\x7F\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 10));
        QTest::newRow("binary: huge length") << writer.finish(text);
    }
    {
        BinaryPlistWriter writer;
        // 0xAE announces 14 references and a single byte follows. The explicit size keeps that
        // zero byte in the array.
        const int list = writer.raw(QByteArray("\xAE\x00", 2));
        QTest::newRow("binary: array longer than the file") << writer.finish(list);
    }
    {
        BinaryPlistWriter writer;
        const int list = writer.array({9});
        QTest::newRow("binary: reference out of range") << writer.finish(list);
    }
    {
        BinaryPlistWriter writer;
        // The array is the first object written, so index 0 is the array itself.
        const int list = writer.array({0});
        QTest::newRow("binary: array holding itself") << writer.finish(list);
    }
    {
        BinaryPlistWriter writer;
        // References may name objects not yet written, as indices follow the order of writing: 0
        // is the array, 1 the dictionary, 2 its key. The array leads to the dictionary, whose
        // value leads back to the array.
        writer.array({1});
        writer.dictionary({2}, {0});
        writer.ascii("key");
        QTest::newRow("binary: cycle through a dictionary") << writer.finish(0);
    }
    QTest::newRow("binary: nesting beyond the limit") << nestedBinaryArrays(PropertyList::maximumDepth + 1);
    QTest::newRow("binary: many objects reading one text") << copiesOfOneText(50);
}

void TestPropertyList::refusesMalformedLists()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(!PropertyList::parse(bytes));
}

QTEST_GUILESS_MAIN(TestPropertyList)
#include "TestPropertyList.moc"
