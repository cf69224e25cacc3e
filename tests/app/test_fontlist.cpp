// The catalogue of installed fonts, built from private fontconfig
// configurations that hold only the fonts a test gives them.
#include <gtest/gtest.h>

#include "app/FontList.h"
#include "platform/Exec.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Ends in a slash because file names are appended to it directly.
const std::string kFontFolder = "/usr/share/fonts/truetype/dejavu/";

// Copies the names up to the null that ends the array, so the result outlives the catalogue. A
// null array, as after CloseFontLibrary, gives an empty list.
std::vector<std::string> Families()
{
    std::vector<std::string> names;
    for (size_t i = 0; fontFamilyNames && fontFamilyNames[i]; ++i)
        names.emplace_back(fontFamilyNames[i]);
    return names;
}

class FontListTest : public ::testing::Test {
protected:
    // Also runs after a skipped test and after one that closed the library itself, so closing must
    // work with nothing open. The configuration is destroyed only after the catalogue built from
    // it is closed.
    void TearDown() override
    {
        CloseFontLibrary();
        if (config)
            FcConfigDestroy(config);
    }

    // A configuration that knows only these files of the font folder; false
    // when one of them is not installed.
    bool ConfigWith(std::initializer_list<const char*> files)
    {
        // A configuration made this way starts without fonts, so the system's own don't get in. It
        // is stored in the member at once, so TearDown frees it even when a later step returns
        // false.
        config = FcConfigCreate();
        if (!config)
            return false;
        for (const char* file : files) {
            std::string path = kFontFolder + file;
            if (!std::filesystem::exists(path))
                return false;
            if (!FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path.c_str())))
                return false;
        }
        return true;
    }

    FcConfig* config = nullptr;
};

TEST_F(FontListTest, TwoStylesOfOneFamilyGiveOneEntryWithTheRegularFace)
{
    // The bold face comes first on purpose: a catalogue that simply kept the first face of a
    // family would give the wrong path for DejaVu Sans.
    if (!ConfigWith({"DejaVuSans-Bold.ttf", "DejaVuSans.ttf", "DejaVuSansMono.ttf"}))
        GTEST_SKIP() << "the DejaVu fonts are not installed";
    BuildFontListFrom(config);

    std::vector<std::string> families = Families();
    ASSERT_EQ(2u, families.size());
    // Counted instead of compared by position, since the order of the families is not part of what
    // is tested.
    EXPECT_EQ(1, std::count(families.begin(), families.end(), "DejaVu Sans"));
    EXPECT_EQ(1, std::count(families.begin(), families.end(), "DejaVu Sans Mono"));
    EXPECT_EQ(nullptr, fontFilePaths[2]) << "the paths end where the names do";
    for (size_t i = 0; i < families.size(); ++i) {
        // Names and paths are parallel arrays, so index i must mean the same family in both.
        std::string file = std::filesystem::path(fontFilePaths[i]).filename().string();
        EXPECT_EQ(families[i] == "DejaVu Sans" ? "DejaVuSans.ttf" : "DejaVuSansMono.ttf", file) << families[i];
    }
    ASSERT_NE(nullptr, fontWorkBuffer);
}

TEST_F(FontListTest, NoFontsGiveOnlyTheEndMarkers)
{
    config = FcConfigCreate();
    ASSERT_NE(nullptr, config);
    BuildFontListFrom(config);
    ASSERT_NE(nullptr, fontFamilyNames);
    ASSERT_NE(nullptr, fontFilePaths);
    // An empty catalogue still has both arrays, each with its end marker at index 0, so loops over
    // them stop at once.
    EXPECT_EQ(nullptr, fontFamilyNames[0]);
    EXPECT_EQ(nullptr, fontFilePaths[0]);
    EXPECT_EQ(0u, FontFamilyCount());
    EXPECT_NE(nullptr, fontWorkBuffer) << "reserved even without fonts";
}

TEST_F(FontListTest, KnowsWhichFamiliesAreListed)
{
    if (!ConfigWith({"DejaVuSerif.ttf"}))
        GTEST_SKIP() << "the DejaVu fonts are not installed";
    // Asked before anything is built, so the check must also work without a catalogue.
    EXPECT_EQ(1, IsNewFontFamily("DejaVu Serif")) << "nothing listed yet";
    BuildFontListFrom(config);
    struct Case {
        const char* name;
        int isNew;
    };
    // Only the exact name counts as listed. Another case, a mere beginning, a trailing space and
    // the empty string are all new.
    for (Case c : {Case{"DejaVu Serif", 0}, Case{"dejavu serif", 1}, Case{"DejaVu", 1}, Case{"DejaVu Serif ", 1},
                   Case{"", 1}}) {
        EXPECT_EQ(c.isNew, IsNewFontFamily(c.name)) << '"' << c.name << '"';
    }
}

TEST_F(FontListTest, StartsFreeTypeAndClosesItAgain)
{
    config = FcConfigCreate();
    ASSERT_NE(nullptr, config);
    BuildFontListFrom(config);
    EXPECT_NE(nullptr, freetypeBase);
    EXPECT_NE(nullptr, freetypeLibrary);
    CloseFontLibrary();
    EXPECT_EQ(nullptr, freetypeBase);
    EXPECT_EQ(nullptr, freetypeLibrary);
    EXPECT_EQ(nullptr, fontFamilyNames);
    EXPECT_EQ(nullptr, fontWorkBuffer);
}

TEST_F(FontListTest, WithoutFreeTypeTheFontsAreStillListed)
{
    if (!ConfigWith({"DejaVuSans.ttf"}))
        GTEST_SKIP() << "the DejaVu fonts are not installed";
    // Set before building, because that is when FreeType is opened, and reset right afterwards so
    // that later tests can open it.
    SetLibraryMissing("freetype.library", true);
    BuildFontListFrom(config);
    ResetMissingLibraries();
    EXPECT_EQ(nullptr, freetypeBase);
    EXPECT_EQ(nullptr, freetypeLibrary);
    // The names come from fontconfig, so they don't depend on FreeType.
    EXPECT_EQ(std::vector<std::string>{"DejaVu Sans"}, Families());
}

TEST_F(FontListTest, BuildingAgainReplacesTheCatalogue)
{
    if (!ConfigWith({"DejaVuSans.ttf"}))
        GTEST_SKIP() << "the DejaVu fonts are not installed";
    BuildFontListFrom(config);
    // Called without closing in between. If the second build appended to the first, the family
    // would appear twice.
    BuildFontListFrom(config);
    EXPECT_EQ(std::vector<std::string>{"DejaVu Sans"}, Families());
}

TEST_F(FontListTest, TheSystemsFontsListEachFamilyOnce)
{
    BuildFontList();
    std::vector<std::string> families = Families();
    // Sorting brings equal names together, which adjacent_find needs to notice a duplicate. The
    // copy is sorted, so the catalogue keeps its order.
    std::sort(families.begin(), families.end());
    EXPECT_EQ(families.end(), std::adjacent_find(families.begin(), families.end()));
    EXPECT_EQ(families.size(), FontFamilyCount());
    for (size_t i = 0; i < families.size(); ++i)
        EXPECT_NE(nullptr, fontFilePaths[i]);
}

} // namespace
