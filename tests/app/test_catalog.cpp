/*
 * Checks the program's texts from the packed built-in table up to the catalog file that can
 * replace them. The first tests walk the table record by record against the lookup by id, then
 * read it through GetString. The CatalogFile tests write a catalog into a temporary program
 * folder, lead the program there through environment variables and expect it to be taken or
 * refused as a whole. The open catalog is shared by the whole process, so it is closed before the
 * built-in texts are compared and after each CatalogFile test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "ui/BuiltinStrings.h"
#include "ui/Catalog.h"

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------- built-in table

TEST(BuiltinStrings, RecordsRunFromFirstToLastIdWithoutGapsAndEndWithTheMarker)
{
    size_t offset = 0;
    int32_t expected = BUILTIN_STRING_FIRST_ID;
    for (;;) {
        BuiltinStringRecord record;
        const size_t next = ReadBuiltinStringRecord(offset, record);
        // Id 0 marks the end of the table, so no text can have it.
        if (record.id == 0)
            break;
        ASSERT_EQ(uint32_t(expected), record.id) << "at offset " << offset;
        const size_t textBytes = std::strlen(record.text);
        EXPECT_GT(textBytes, 0u) << "id " << record.id;
        // The length covers the text and its terminator, rounded up to an even number: 13
        // characters give 14 bytes, and 8 characters give 10. At least one zero byte therefore
        // always follows the text.
        EXPECT_EQ((textBytes + 2) & ~size_t(1), record.length) << "id " << record.id;
        for (size_t i = textBytes; i < record.length; ++i)
            EXPECT_EQ('\0', record.text[i]) << "padding of id " << record.id;
        // Compares addresses, not spelling: the lookup must answer a pointer into the table
        // itself.
        EXPECT_EQ(record.text, FindBuiltinString(expected)) << "id " << record.id;
        offset = next;
        ++expected;
    }
    EXPECT_EQ(BUILTIN_STRING_LAST_ID + 1, expected);
    // Nothing but the end marker after the last record.
    EXPECT_EQ(BuiltinStringsSize, offset + BUILTIN_STRING_HEADER_SIZE);
    // The header numbers are big-endian: the first record is id 1.
    EXPECT_EQ(0, BuiltinStrings[0]);
    EXPECT_EQ(1, BuiltinStrings[3]);
}

TEST(BuiltinStrings, ReadingOutsideTheTableAnswersTheEnd)
{
    BuiltinStringRecord record;
    EXPECT_EQ(BuiltinStringsSize, ReadBuiltinStringRecord(BuiltinStringsSize, record));
    EXPECT_EQ(0u, record.id);
    // Three bytes cannot hold a record's header, so this counts as the end as well, instead of
    // being read past the table.
    EXPECT_EQ(BuiltinStringsSize, ReadBuiltinStringRecord(BuiltinStringsSize - 3, record));
    EXPECT_EQ(nullptr, record.text);
}

// ---------------------------------------------------------------- GetString without a catalog

TEST(GetString, AnswersTheBuiltinTextsWithoutACatalog)
{
    // Makes the result independent of tests that ran earlier in the same process.
    CloseAppCatalog();
    struct Case {
        int32_t id;
        const char* text;
    };
    // The ends of the table, every group's first text and the texts whose
    // spelling or bytes are easily "corrected" by mistake.
    const Case cases[] = {
        {1, "2D vector GFX"},
        {12, "Penumbrix..."},
        {14, "Unnamed.svg"},
        {15, "Unknown type"},
        {24, "sym. Polygon"},
        {31, "Settings"},
        {40, "Objects"},
        {48, "Width:"},
        {59, "Fill"},
        {72, "Vector"},
        {79, "Export PNG"},
        {90, "Tool"},
        {92, "The drawing has changed"},
        {96, "Polygon"},
        {104, "Splne curve"},
        {116, "none"},
        {119, "\x1b" "bLocked"},
        {131, "Open drawing"},
        {133, "Save drawing"},
        {134, "Align"},
        {144, "360\xb0"},
        {145, "Size:"},
        {155, "Potrait"},
        {162, "Position & Size"},
        {172, "Move point"},
        {176, "Edit points"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.text, GetString(c.id)) << "id " << c.id;
    // Two ids share one text, so the second has no case of its own above.
    EXPECT_STREQ(GetString(131), GetString(132));
}

TEST(GetString, IdsOutsideTheTableAnswerAnEmptyText)
{
    // Both neighbours of the valid range and the extremes of the type, where careless index
    // arithmetic would overflow.
    for (int32_t id : {0, -1, BUILTIN_STRING_LAST_ID + 1, 1000, INT32_MIN, INT32_MAX}) {
        const char* text = GetString(id);
        ASSERT_NE(nullptr, text) << "id " << id;
        EXPECT_STREQ("", text) << "id " << id;
    }
}

// ---------------------------------------------------------------- catalogs

// A program folder of its own with a German catalog in it, and a German
// locale, for the length of one test.
class CatalogFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An array rather than a pointer to a literal, because mkdtemp writes the final name into
        // it.
        char pattern[] = "/tmp/penumbrix-catalog-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        progDir = pattern;
        fs::create_directories(progDir / "catalogs" / "de");
        // Both old values have to be noted before setenv replaces them.
        Remember("PENUMBRIX_PROGDIR", savedProgDir, hadProgDir);
        Remember("LC_ALL", savedLocale, hadLocale);
        setenv("PENUMBRIX_PROGDIR", progDir.c_str(), 1);
        setenv("LC_ALL", "de_DE.UTF-8", 1);
    }

    void TearDown() override
    {
        // Without this the next test in the process would still get German texts.
        CloseAppCatalog();
        Restore("PENUMBRIX_PROGDIR", savedProgDir, hadProgDir);
        Restore("LC_ALL", savedLocale, hadLocale);
        std::error_code ignored;
        fs::remove_all(progDir, ignored);
    }

    // Replaces any catalog written earlier in the test. The stream closes on return, so the file
    // is complete before Open reads it.
    void WriteCatalog(int version, int revision, const std::string& entries)
    {
        std::ofstream out(progDir / "catalogs" / "de" / APP_CATALOG_NAME, std::ios::binary);
        out << "## penumbrix catalog\n"
            << "version " << version << "\n"
            << "revision " << revision << "\n"
            << "language de\n"
            << entries;
    }

    bool Open() { return OpenAppCatalog(APP_CATALOG_NAME, APP_CATALOG_VERSION, APP_CATALOG_REVISION); }

    static void ExpectBuiltinTexts()
    {
        EXPECT_FALSE(IsAppCatalogOpen());
        // Both ids are among the German entries, so a refused catalog that left anything behind
        // would show here.
        EXPECT_STREQ("Project", GetString(2));
        EXPECT_STREQ("Penumbrix...", GetString(12));
    }

private:
    static void Remember(const char* name, std::string& value, bool& had)
    {
        const char* current = std::getenv(name);
        // Keeps an unset variable apart from an empty one, so that Restore can unset it again.
        had = current != nullptr;
        value = had ? current : "";
    }

    static void Restore(const char* name, const std::string& value, bool had)
    {
        if (had)
            setenv(name, value.c_str(), 1);
        else
            unsetenv(name);
    }

    fs::path progDir;
    std::string savedProgDir, savedLocale;
    bool hadProgDir = false, hadLocale = false;
};

// The doubled backslashes put the escapes into the file as written, \e and \xb0; turning them into
// the bytes 0x1b and 0xb0 is left to the catalog reader.
const char* const germanEntries = "2 Projekt\n"
                                  "12 Penumbrix-Einstellungen...\n"
                                  "119 \\ebGesperrt\n"
                                  "144 360\\xb0 Grad\n"
                                  "178 nicht im Programm\n";

TEST_F(CatalogFile, OfAnotherVersionOrRevisionIsRefused)
{
    struct Case {
        int version;
        int revision;
    };
    // Version 1 revision 0 is the pair that gets accepted. Each case misses it by one step in a
    // single number, up or down, so a newer catalog is refused just like an older one.
    for (const Case c : {Case{1, 1}, Case{0, 0}, Case{2, 0}, Case{1, -1}}) {
        WriteCatalog(c.version, c.revision, germanEntries);
        EXPECT_FALSE(Open()) << "version " << c.version << " revision " << c.revision;
        ExpectBuiltinTexts();
    }
}

TEST_F(CatalogFile, OfTheRightVersionReplacesTextsIdById)
{
    WriteCatalog(1, 0, germanEntries);
    ASSERT_TRUE(Open());
    EXPECT_TRUE(IsAppCatalogOpen());
    EXPECT_STREQ("Projekt", GetString(2));
    EXPECT_STREQ("Penumbrix-Einstellungen...", GetString(12));
    // The literal is split because b is a hexadecimal digit and would otherwise be read as part of
    // the escape.
    EXPECT_STREQ("\x1b" "bGesperrt", GetString(119));
    EXPECT_STREQ("360\xb0 Grad", GetString(144));
    // Ids the catalog lacks keep their own text.
    EXPECT_STREQ("About...", GetString(3));
    EXPECT_STREQ("Edit points", GetString(176));
    // The catalog cannot add ids the program does not have.
    EXPECT_STREQ("", GetString(178));

    CloseAppCatalog();
    ExpectBuiltinTexts();
}

TEST_F(CatalogFile, ReopeningAfterARefusalStillFindsAGoodCatalog)
{
    // The refused attempt must leave no state behind that spoils the next one.
    WriteCatalog(1, 1, germanEntries);
    EXPECT_FALSE(Open());
    WriteCatalog(1, 0, germanEntries);
    EXPECT_TRUE(Open());
    EXPECT_STREQ("Projekt", GetString(2));
}

TEST_F(CatalogFile, MissingOrMalformedLeavesTheBuiltinTexts)
{
    EXPECT_FALSE(Open()); // nothing written yet
    ExpectBuiltinTexts();

    // The first entry is valid, but one bad line rejects the whole file, so id 2 must still read
    // Project.
    WriteCatalog(1, 0, "2 Projekt\nthis is no entry\n");
    EXPECT_FALSE(Open());
    ExpectBuiltinTexts();
}

} // namespace
