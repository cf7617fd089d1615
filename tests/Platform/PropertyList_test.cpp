/*
 * Tests QorPropertyList against libplist: reading every value kind from XML and binary, writing
 * them back, refusing malformed or hostile input, refusing to write values a format cannot carry,
 * and editing dictionaries. EveryKind and Serialized build reference bytes with libplist itself.
 * BinaryList instead assembles binary lists byte by byte, so the tests can express structures
 * libplist would not produce or would mishandle. Each case is then fed to FromBytes, and what it
 * accepts is compared by value.
 */
#include "PropertyList.h"
#include "SystemTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <plist/plist.h>
#include <vector>

using namespace system_test;

namespace {

// A dictionary of every kind of value, built with libplist itself.
plist_t EveryKind() {
    // The caller owns the returned dictionary and must release it with plist_free.
    plist_t dict = plist_new_dict();
    plist_dict_set_item(dict, "flag", plist_new_bool(1));
    plist_dict_set_item(dict, "count", plist_new_uint(42));
    plist_dict_set_item(dict, "ratio", plist_new_real(0.5));
    // Non-ASCII text and the XML special characters <, > , & and quotes check escaping in the XML
    // form.
    plist_dict_set_item(dict, "name", plist_new_string("Tâche <1> & \"2\""));
    // The data begins with a NUL byte, so the test shows its length is taken from the count, not
    // from a terminator.
    plist_dict_set_item(dict, "blob", plist_new_data("\0\1\2", 3));
    // The test below expects AsDate to return the same 700000000 seconds.
    plist_dict_set_item(dict, "when", plist_new_date(700000000, 0));
    plist_t items = plist_new_array();
    plist_t item = plist_new_dict();
    plist_dict_set_item(item, "Path", plist_new_string("/Applications/Sample.app"));
    plist_dict_set_item(item, "Hide", plist_new_bool(0));
    plist_array_append_item(items, item);
    plist_dict_set_item(dict, "items", items);
    return dict;
}

// libplist allocates the output buffer; it is copied into the string and then released with free.
std::string Serialized(plist_t root, bool binary) {
    char* bytes = nullptr;
    uint32_t length = 0;
    if (binary)
        plist_to_bin(root, &bytes, &length);
    else
        plist_to_xml(root, &bytes, &length);
    std::string result(bytes, length);
    free(bytes);
    return result;
}

} // namespace

TEST(PropertyList, ReadsEveryKindFromXmlAndBinaryAndWritesItBack) {
    plist_t source = EveryKind();
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "XML");
        std::string bytes = Serialized(source, binary);
        QorPropertyList value;
        // wasBinary starts as the opposite of the expected answer, so the check after the call
        // proves FromBytes set it.
        bool wasBinary = !binary;
        ASSERT_TRUE(QorPropertyList::FromBytes(bytes.data(), bytes.size(), &value, &wasBinary));
        EXPECT_EQ(wasBinary, binary);

        EXPECT_TRUE(value.Find("flag")->AsBoolean());
        EXPECT_EQ(value.Find("count")->AsInteger(), 42);
        EXPECT_EQ(value.Find("ratio")->AsReal(), 0.5);
        EXPECT_EQ(value.Find("name")->AsString(), "Tâche <1> & \"2\"");
        EXPECT_EQ(value.Find("blob")->AsData(), (std::vector<uint8_t>{0, 1, 2}));
        EXPECT_EQ(value.Find("when")->AsDate(), 700000000.0);
        const QorPropertyList::Array& items = value.Find("items")->AsArray();
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].Find("Path")->AsString(), "/Applications/Sample.app");
        EXPECT_FALSE(items[0].Find("Hide")->AsBoolean());
        // Keys keep their order.
        EXPECT_EQ(value.AsDictionary().front().first, "flag");
        EXPECT_EQ(value.AsDictionary().back().first, "items");

        // What we write, libplist reads as the same tree.
        std::string written = binary ? value.ToBinary() : value.ToXML();
        plist_t back = nullptr;
        // libplist parsing our output to a non-null tree is the compatibility check; the contents
        // are then compared by reparsing with FromBytes.
        plist_from_memory(written.data(), uint32_t(written.size()), &back);
        ASSERT_NE(back, nullptr);
        QorPropertyList again;
        ASSERT_TRUE(QorPropertyList::FromBytes(written.data(), written.size(), &again));
        EXPECT_EQ(again, value);
        plist_free(back);
    }
    plist_free(source);
}

TEST(PropertyList, NegativeIntegersSurviveBothFormats) {
    QorPropertyList value;
    value.Set("offset", QorPropertyList::Integer(-5));
    for (const std::string& bytes : {value.ToXML(), value.ToBinary()}) {
        QorPropertyList back;
        ASSERT_TRUE(QorPropertyList::FromBytes(bytes.data(), bytes.size(), &back));
        EXPECT_EQ(back.Find("offset")->AsInteger(), -5);
    }
}

TEST(PropertyList, NonPropertyListsAreRefused) {
    // The cases are empty input, plain text, XML cut off inside a dictionary, and a binary header
    // followed by bytes too short to hold a trailer.
    const std::string cases[] = {
        "",
        "plain text",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key>",
        "bplist00\x01\x02",
    };
    for (const std::string& bytes : cases) {
        QorPropertyList value;
        EXPECT_FALSE(QorPropertyList::FromBytes(bytes.data(), bytes.size(), &value)) << bytes;
    }
    TempRoot root;
    WriteFile(root.Path() + "/bad.plist", "not a plist");
    QorPropertyList value;
    // The file reader reports errno values: EINVAL for a file that does not parse and ENOENT for
    // one that is missing.
    EXPECT_EQ(QorReadPropertyListFile(root.Path() + "/bad.plist", 1024, &value), EINVAL);
    EXPECT_EQ(QorReadPropertyListFile(root.Path() + "/none.plist", 1024, &value), ENOENT);
}

// A binary property list built byte by byte: objects (each its marker and payload, with
// one-byte references) and the top object 0.
std::string BinaryList(const std::vector<std::string>& objects) {
    // Object offsets are counted from the start of the buffer, header included.
    std::string bytes = "bplist00";
    std::vector<uint32_t> offsets;
    for (const std::string& object : objects) {
        offsets.push_back(uint32_t(bytes.size()));
        bytes += object;
    }
    // table is the position of the offset table. For the single object "\x08" it is 9: the 8
    // header bytes plus the 1 object byte.
    uint64_t table = bytes.size();
    // Each offset is written big-endian in 4 bytes, which must match the offset size stored in
    // trailer[6].
    for (uint32_t offset : offsets)
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += char(offset >> shift);
    // The 32-byte trailer holds the offset and reference sizes in bytes 6 and 7, the object count
    // in 8–15 and the table position in 24–31, all big-endian. Bytes 16–23, the top object, stay
    // 0.
    std::string trailer(32, '\0');
    trailer[6] = 4; // offset size
    trailer[7] = 1; // reference size
    for (int i = 0; i < 8; ++i) {
        trailer[8 + i] = char(uint64_t(objects.size()) >> (56 - 8 * i));
        trailer[24 + i] = char(table >> (56 - 8 * i));
    }
    return bytes + trailer;
}

TEST(PropertyList, HostileStructureIsRefusedBeforeTheLibraryParsesIt) {
    // Arrays nested 200 deep (each the one-element array of the next), then false.
    std::vector<std::string> deep;
    // Object i-1 is a one-element array holding a one-byte reference to object i, so objects 0 to
    // 199 nest 200 deep.
    for (int i = 1; i <= 200; ++i)
        deep.push_back(std::string("\xA1") + char(i));
    // The last object, at index 200, is the innermost value.
    deep.push_back("\x08");
    std::string deepXml = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    // 100000 nested arrays check that XML depth is limited as well as binary depth.
    for (int i = 0; i < 100000; ++i)
        deepXml += "<array>";
    for (int i = 0; i < 100000; ++i)
        deepXml += "</array>";
    deepXml += "</plist>";

    const struct {
        const char* label;
        std::string bytes;
    } cases[] = {
        {"binary nesting", BinaryList(deep)},
        {"XML nesting", deepXml},
        // A dictionary whose key is the integer 5: the library asserts on it.
        {"key that is no string", BinaryList({"\xD1\x01\x02", "\x10\x05", "\x08"})},
        {"key with a NUL", BinaryList({"\xD1\x01\x02",
                                       std::string("\x53"
                                                   "a\0b",
                                                   4),
                                       "\x08"})},
        {"key twice", BinaryList({"\xD2\x01\x01\x02\x02", "\x51k", "\x08"})},
        {"reference past the objects", BinaryList({"\xA1\x07", "\x08"})},
        {"top object past the objects", BinaryList({"\x08"}).replace(32, 1, "\x7F")},
    };
    for (const auto& c : cases) {
        QorPropertyList value;
        EXPECT_FALSE(QorPropertyList::FromBytes(c.bytes.data(), c.bytes.size(), &value)) << c.label;
    }
    // Nesting within the limit reads.
    deep.erase(deep.begin(), deep.begin() + 150);
    for (int i = 0; i < 50; ++i)
        deep[size_t(i)] = std::string("\xA1") + char(i + 1);
    std::string fine = BinaryList(deep);
    QorPropertyList value;
    EXPECT_TRUE(QorPropertyList::FromBytes(fine.data(), fine.size(), &value));
}

// Values a format cannot carry make IsWritable false, and both serializers then return an empty
// string rather than altered bytes.
TEST(PropertyList, ValuesTheFormsCannotCarryAreNeverWrittenChanged) {
    const struct {
        const char* label;
        QorPropertyList value;
    } cases[] = {
        {"NaN date", QorPropertyList::Date(std::nan(""))},
        {"huge date", QorPropertyList::Date(1e300)},
        {"fraction before 2001", QorPropertyList::Date(-0.5)},
        {"string with NUL", QorPropertyList::String(std::string("a\0b", 3))},
        {"invalid UTF-8", QorPropertyList::String("\xD2")},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.value.IsWritable()) << c.label;
        EXPECT_EQ(c.value.ToBinary(), "") << c.label;
        EXPECT_EQ(c.value.ToXML(), "") << c.label;
    }
    // A key that cannot be written makes the whole dictionary unwritable, not only the one entry.
    QorPropertyList badKey;
    badKey.Set("k\xD2", QorPropertyList::Boolean(true));
    EXPECT_FALSE(badKey.IsWritable());
    EXPECT_EQ(badKey.ToBinary(), "");

    // What can be carried comes back exactly.
    QorPropertyList good;
    // A four-byte UTF-8 string, a fractional date after the reference date and a whole date before
    // it are all writable.
    good.Set("Sch\xC3\xA9ma", QorPropertyList::String("\xF0\x9F\x98\x80"));
    good.Set("When", QorPropertyList::Date(1000000000.25));
    good.Set("Before", QorPropertyList::Date(-1000000000));
    // Each form is parsed back, and the string entry under the accented key is compared by value.
    for (const std::string& bytes : {good.ToBinary(), good.ToXML()}) {
        QorPropertyList back;
        ASSERT_TRUE(QorPropertyList::FromBytes(bytes.data(), bytes.size(), &back));
        EXPECT_EQ(*back.Find("Sch\xC3\xA9ma"), *good.Find("Sch\xC3\xA9ma"));
    }
}

TEST(PropertyList, DictionaryEditing) {
    QorPropertyList dict;
    dict.Set("a", QorPropertyList::Integer(1));
    dict.Set("b", QorPropertyList::Integer(2));
    // Set on an existing key replaces the value in place, so "a" stays first.
    dict.Set("a", QorPropertyList::String("one")); // replaced where it stands
    EXPECT_EQ(dict.AsDictionary().front().first, "a");
    EXPECT_EQ(dict.Find("a")->AsString(), "one");
    // Remove returns true only when the key was there, so the second call returns false.
    EXPECT_TRUE(dict.Remove("a"));
    EXPECT_FALSE(dict.Remove("a"));
    EXPECT_EQ(dict.Find("a"), nullptr);
    // Asking a scalar for dictionary things is harmless.
    QorPropertyList number = QorPropertyList::Integer(3);
    // On a scalar, dictionary and array accessors give null or empty results instead of failing.
    EXPECT_EQ(number.Find("a"), nullptr);
    EXPECT_TRUE(number.AsArray().empty());
    EXPECT_EQ(number.AsString(), "");
}
