/*
 * Runs the locale and catalog functions against real files in a temporary folder. The fixture
 * creates the folder, saves the environment variables it is about to change, points
 * PENUMBRIX_PROGDIR at the folder and clears the language variables. A test then picks a language,
 * writes catalogs with WriteCatalog and opens them; teardown puts the environment back and deletes
 * the folder. The environment is shared by the whole process, so a variable that a test changes
 * must be among the saved ones.
 */
#include "platform/Locale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A program data folder of its own, with catalogs written by the test;
// PROGDIR: points there while the test runs.
class SysLocale : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer
        // to a literal.
        char pattern[] = "/tmp/penumbrix-locale-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        // Saving comes before the first setenv: SaveVariable overwrites its entry, so a later call
        // would record the test's own value and teardown would restore that.
        SaveVariable("PENUMBRIX_PROGDIR");
        for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
            SaveVariable(variable);
        setenv("PENUMBRIX_PROGDIR", root_.c_str(), 1);
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        unsetenv("LANG");
    }

    void TearDown() override
    {
        for (const auto& [name, value] : saved_) {
            // The flag keeps an unset variable apart from one set to an empty string, so the
            // former is removed again and not left behind empty.
            if (value.first)
                setenv(name.c_str(), value.second.c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        std::string command = "rm -rf '" + root_ + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    // The mkdir results are ignored because the folders already exist from the second call on. An
    // existing file is replaced, which lets a loop reuse one language for all its cases.
    std::string WriteCatalog(const std::string& language, const std::string& contents,
                             const std::string& name = "Penumbrix.catalog")
    {
        const std::string folder = root_ + "/catalogs";
        mkdir(folder.c_str(), 0700);
        mkdir((folder + "/" + language).c_str(), 0700);
        const std::string path = folder + "/" + language + "/" + name;
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the caller opens it for reading.
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }

    // The entries follow the header unchanged, so the caller supplies whole lines of id, space and
    // text, each with its own line end.
    static std::string CatalogText(int version, int revision, const std::string& entries)
    {
        return "## penumbrix catalog\nversion " + std::to_string(version) + "\nrevision " +
               std::to_string(revision) + "\nlanguage de\n" + entries;
    }

    std::string root_;

private:
    void SaveVariable(const char* name)
    {
        const char* value = std::getenv(name);
        // A std::string cannot be built from a null pointer, so an unset variable is stored as
        // false with an empty text.
        saved_[name] = {value != nullptr, value ? value : ""};
    }
    std::map<std::string, std::pair<bool, std::string>> saved_;
};

TEST_F(SysLocale, LanguageComesFromTheEnvironmentInLibraryOrder)
{
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        std::vector<std::string> languages;
    };
    // LC_ALL outranks LC_MESSAGES, which outranks LANG. The codeset or modifier is dropped, then
    // the form with the country comes before the bare language: "de_DE.UTF-8" gives de_DE, de.
    // "it" has no country and gives one entry, while C, POSIX and no setting give none.
    const Case cases[] = {
        {nullptr, nullptr, "de_DE.UTF-8", {"de_DE", "de"}},
        {nullptr, "fr_FR@euro", "de_DE.UTF-8", {"fr_FR", "fr"}},
        {"it", "fr_FR", "de_DE", {"it"}},
        {nullptr, nullptr, "C", {}},
        {nullptr, nullptr, "POSIX", {}},
        {nullptr, nullptr, nullptr, {}},
    };
    for (const Case& c : cases) {
        // All three variables are set or unset in each round, so nothing carries over from the
        // previous case.
        for (auto [name, value] : {std::pair{"LC_ALL", c.lcAll}, {"LC_MESSAGES", c.lcMessages}, {"LANG", c.lang}}) {
            if (value)
                setenv(name, value, 1);
            else
                unsetenv(name);
        }
        Locale* locale = OpenLocale(nullptr);
        ASSERT_NE(locale, nullptr);
        EXPECT_EQ(locale->loc_PrefLanguages, c.languages) << (c.lang ? c.lang : "(none)");
        CloseLocale(locale);
    }
}

TEST_F(SysLocale, CatalogIsFoundByLanguageAndKeepsItsVersion)
{
    // The doubled backslashes put the escapes into the file as plain text, \xe4 as four
    // characters, and the catalog reader has to decode them. The expected strings below hold the
    // decoded bytes, with \e as the escape character 33 octal.
    WriteCatalog("de", CatalogText(1, 0, "12 Penumbrix \\xe4ndern...\n119 \\ebGesperrt\n144 360\\xb0\n"));
    setenv("LANG", "de_AT.UTF-8", 1); // no de_AT folder: falls back to de
    Locale* locale = OpenLocale(nullptr);
    Catalog* catalog = OpenCatalogA(locale, "Penumbrix.catalog", nullptr);
    ASSERT_NE(catalog, nullptr);
    EXPECT_EQ(catalog->cat_Version, 1);
    EXPECT_EQ(catalog->cat_Revision, 0);
    EXPECT_EQ(catalog->cat_Language, "de");
    EXPECT_STREQ(GetCatalogStr(catalog, 12, "Penumbrix..."), "Penumbrix \xe4ndern...");
    EXPECT_STREQ(GetCatalogStr(catalog, 119, "x"), "\33bGesperrt");
    EXPECT_STREQ(GetCatalogStr(catalog, 144, "x"), "360\xb0");
    // An id that the catalog lacks and a null catalog both give back the caller's default text, so
    // callers can look up strings without checking whether a catalog was opened.
    EXPECT_STREQ(GetCatalogStr(catalog, 13, "MUI Settings..."), "MUI Settings...");
    EXPECT_STREQ(GetCatalogStr(nullptr, 13, "MUI Settings..."), "MUI Settings...");
    CloseCatalog(catalog);
    CloseLocale(locale);
}

TEST_F(SysLocale, VersionAndRevisionAreReadAsWritten)
{
    struct Case {
        int version, revision;
    };
    const Case cases[] = {{1, 0}, {1, 1}, {2, 0}, {0, 7}};
    setenv("LANG", "de", 1);
    for (const Case& c : cases) {
        WriteCatalog("de", CatalogText(c.version, c.revision, "1 Projekt\n"));
        Catalog* catalog = OpenCatalogA(nullptr, "Penumbrix.catalog", nullptr);
        ASSERT_NE(catalog, nullptr);
        EXPECT_EQ(catalog->cat_Version, c.version);
        EXPECT_EQ(catalog->cat_Revision, c.revision);
        // The caller's check: only 1.0 is the program's catalog.
        EXPECT_EQ(catalog->cat_Version == 1 && catalog->cat_Revision == 0, c.version == 1 && c.revision == 0);
        CloseCatalog(catalog);
    }
}

TEST_F(SysLocale, MalformedCatalogsAreNoCatalogs)
{
    // The non-empty cases each break one rule of the format, and one broken line is enough to
    // reject the whole file, even when valid entries stand before it, as with the duplicate id.
    const std::string cases[] = {
        "version 1\nrevision 0\n1 Projekt\n",                         // no signature
        "## penumbrix catalog\nrevision 0\n1 Projekt\n",              // no version
        "## penumbrix catalog\nversion 1\n1 Projekt\n",               // no revision
        "## penumbrix catalog\nversion 1\nrevision 0\n1 A\n1 B\n",    // duplicate id
        "## penumbrix catalog\nversion 1\nrevision 0\nx1 Projekt\n",  // not an id
        "## penumbrix catalog\nversion 1\nrevision 0\n1 bad \\q\n",   // unknown escape
        "## penumbrix catalog\nversion 1\nrevision 0\n1 cut \\x4\n",  // short hex escape
        "## penumbrix catalog\nversion one\nrevision 0\n",            // version not a number
        "",
    };
    setenv("LANG", "de", 1);
    for (const std::string& contents : cases) {
        const std::string path = WriteCatalog("de", contents);
        // The file is read directly first, so that a null from OpenCatalogA below can be put down
        // to the contents and not to the language lookup.
        EXPECT_EQ(ReadCatalogFile(path), nullptr) << contents;
        EXPECT_EQ(OpenCatalogA(nullptr, "Penumbrix.catalog", nullptr), nullptr) << contents;
    }
}

TEST_F(SysLocale, CatalogLinesMayEndInCrLfAndCarryComments)
{
    // Id 5 is followed by a space and nothing else. That is an entry with an empty text, so the
    // lookup returns "" and not the default.
    WriteCatalog("de", "## penumbrix catalog\r\n# by hand\r\nversion 1\r\nrevision 0\r\n\r\n4 Neu\r\n5 \r\n");
    // The fixture has cleared the language variables, so this tag is what leads to the de folder.
    // TAG_DONE ends the list.
    TagItem tags[] = {{OC_Language, reinterpret_cast<IPTR>("de")}, {TAG_DONE, 0}};
    Catalog* catalog = OpenCatalogA(nullptr, "Penumbrix.catalog", tags);
    ASSERT_NE(catalog, nullptr);
    EXPECT_STREQ(GetCatalogStr(catalog, 4, "New"), "Neu");
    EXPECT_STREQ(GetCatalogStr(catalog, 5, "Open..."), "");
    CloseCatalog(catalog);
}

TEST_F(SysLocale, NoCatalogWithoutLanguageFolderOrRegularFile)
{
    setenv("LANG", "sv_SE", 1);
    EXPECT_EQ(OpenCatalogA(nullptr, "Penumbrix.catalog", nullptr), nullptr);
    // A folder where the file should be is refused, not read.
    const std::string folder = root_ + "/catalogs/sv";
    mkdir((root_ + "/catalogs").c_str(), 0700);
    mkdir(folder.c_str(), 0700);
    mkdir((folder + "/Penumbrix.catalog").c_str(), 0700);
    EXPECT_EQ(OpenCatalogA(nullptr, "Penumbrix.catalog", nullptr), nullptr);
    // Names cannot leave the catalogs folder.
    WriteCatalog("sv", CatalogText(1, 0, "1 Projekt\n"), "ok.catalog");
    // Seen from the sv folder this path leads to a file that exists, so the null comes from the
    // name being refused. The next call opens the same file by its plain name.
    EXPECT_EQ(OpenCatalogA(nullptr, "../sv/ok.catalog", nullptr), nullptr);
    Catalog* found = OpenCatalogA(nullptr, "ok.catalog", nullptr);
    EXPECT_NE(found, nullptr);
    CloseCatalog(found);
}

} // namespace
