/*
 * Checks the dash list in three layers: the parser on raw bytes, the preview drawing pixel by
 * pixel, and the finished MUI list made on a real pattern file. The first two call the static
 * functions directly and need no list object. The fixture prepares a private program folder, and a
 * test then calls Make, which writes the file before it creates the list, because the list reads
 * its patterns while it is being made.
 */
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CatalogTextLookup.h"
#include "ui/Catalog.h"
#include "app/ClassTable.h"
#include "ui/ClassRegistry.h"
#include "core/LineStyle.h"
#include "panels/DashList.h"
#include "platform/MuiBackend.h"
#include "platform/MuiHeadless.h"
#include "platform/RastPort.h"

namespace {

using Patterns = std::vector<std::vector<double>>;

// Reads up to the first 0.0 or the end of the entry, whichever comes first, so negative lengths
// are kept and an entry that starts with 0 gives an empty vector.
std::vector<double> LengthsOf(const double* values)
{
    std::vector<double> lengths;
    for (int i = 0; i < DashPattern::kMaxValues && values[i] != 0.0; ++i)
        lengths.push_back(values[i]);
    return lengths;
}

// The patterns a text gives after the solid entry.
Patterns Parse(const std::string& text)
{
    std::vector<DashPattern> block(DashListData::kMaxPatterns);
    // Copied without an ending NUL, so that a read past the text shows.
    std::vector<char> bytes(text.begin(), text.end());
    // The 1 is the entry where parsing starts, since entry 0 belongs to the solid line. The
    // returned count includes that entry, so the loop below starts at 1 as well, and a count of 1
    // means no pattern was read.
    int32_t count = DashList::ParsePatterns(bytes.data(), bytes.size(), block.data(), 1);
    Patterns patterns;
    for (int32_t i = 1; i < count; ++i)
        patterns.push_back(LengthsOf(block[i].values));
    return patterns;
}

TEST(DashListFile, PatternsAreNumbersEndedByZero)
{
    struct Case {
        const char* text;
        Patterns expected;
    };
    // A pattern counts only when whitespace follows its closing 0. In "5 0 7 7\n" the 5 is closed
    // and kept, while 7 7 never gets a 0 and is dropped. In "1 0 0\n" the second 0 closes a
    // pattern without lengths, which still takes an entry.
    const Case cases[] = {
        {"2 2 0\n", {{2, 2}}},
        {"3 1 0\n4 1 1 1 0\n", {{3, 1}, {4, 1, 1, 1}}},
        {"2 2 0", {}}, // the closing 0 is the last character
        {"2 2 0\n1 0", {{2, 2}}},
        {"1 0 0\n", {{1}, {}}},
        {"3\n", {}},
        {"5 0 7 7\n", {{5}}},
        {" \t\r\v\f3,5 1x 0\r\n", {{3, 1}}}, // the rest of a token is skipped
        {"-1 2 0\n", {{-1, 2}}},
        {"0.1 0 ", {{static_cast<double>(0.1f)}}}, // read as single precision
        {"1e1 0.5E1 0\n", {{10, 5}}},
        {"", {}},
        {"   \n\n", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Parse(c.text), c.expected) << "\"" << c.text << "\"";
}

TEST(DashListFile, HostileTextNeverOverrunsTheBlock)
{
    // Tokens that are no finite number are skipped whole.
    EXPECT_EQ(Parse("abc 2 nan inf -inf 1 0\n"), (Patterns{{2, 1}}));
    EXPECT_EQ(Parse(std::string(100000, '9') + " 3 0\n"), (Patterns{{3}})) << "a number beyond float";
    EXPECT_EQ(Parse(std::string(100000, 'x') + " 4 0\n"), (Patterns{{4}})) << "a very long token";

    // More patterns than the block holds: the rest is ignored.
    std::string many;
    for (int i = 0; i < 1000; ++i)
        many += std::to_string(i + 1) + " 0\n";
    Patterns read = Parse(many);
    ASSERT_EQ(read.size(), static_cast<size_t>(DashListData::kMaxPatterns - 1));
    // Pattern n holds the single length n, so a last value of 199 shows that the first 199 were
    // kept, in order, behind the solid entry.
    EXPECT_EQ(read.back(), std::vector<double>{199});

    // A pattern longer than an entry keeps what fits; the next one is whole.
    std::string longPattern;
    for (int i = 0; i < 5000; ++i)
        longPattern += "1 ";
    read = Parse(longPattern + "0\n2 3 0\n");
    // What does not fit is dropped up to the pattern's own 0. If the surplus ones started a new
    // entry, there would be more than two patterns here.
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0], std::vector<double>(DashPattern::kMaxLengths, 1.0));
    EXPECT_EQ(read[1], (std::vector<double>{2, 3}));
}

// The filled columns of rows 4 to 9 of a preview; every other pixel must
// be background.
std::string FilledColumns(const std::vector<double>& lengths)
{
    // Padding with zeros gives DrawPreview a full entry and ends the pattern after the given
    // lengths.
    std::vector<double> values(lengths);
    values.resize(DashPattern::kMaxValues, 0.0);
    BitMap* bitmap = AllocBitMap(DashList::kPreviewWidth, DashList::kPreviewHeight, 1, BMF_CLEAR, nullptr);
    EXPECT_NE(bitmap, nullptr);
    if (!bitmap)
        return "";
    DashList::DrawPreview(bitmap, values.data());
    auto pixel = [&](int x, int y) {
        // A pixel takes four bytes; bytes 1 to 3 form the value compared with PenColor, and byte 0
        // is left out.
        const UBYTE* p = bitmap->Pixels + y * bitmap->BytesPerRow + x * 4;
        return (ULONG(p[1]) << 16) | (ULONG(p[2]) << 8) | p[3];
    };
    std::string columns;
    for (int x = 0; x < DashList::kPreviewWidth; ++x) {
        // Row 4 decides whether the column is filled, and the loop then holds all rows of the
        // column to that decision.
        bool bar = pixel(x, 4) == PenColor(1);
        for (int y = 0; y < DashList::kPreviewHeight; ++y) {
            bool inBar = y >= 4 && y <= 9;
            EXPECT_EQ(pixel(x, y), inBar && bar ? PenColor(1) : PenColor(0)) << x << "," << y;
        }
        columns += bar ? '#' : '.';
    }
    FreeBitMap(bitmap);
    return columns;
}

// `lastFilled` is itself filled: Expected(24, 12) fills columns 0 to 12 and leaves 13 to 23 empty,
// then repeats from column 24.
std::string Expected(int period, int lastFilled)
{
    std::string columns;
    for (int x = 0; x < DashList::kPreviewWidth; ++x)
        columns += x % period <= lastFilled ? '#' : '.';
    return columns;
}

TEST(DashListPreview, SixPixelsStandForOneUnit)
{
    struct Case {
        std::vector<double> lengths;
        std::string columns;
    };
    // For {2, 2} the dash ends at 2 * 6 = 12 and the period is (2 + 2) * 6 = 24. The single length
    // 1 counts twice, giving a period of 12. The dash of {100} would end at 600 and runs past the
    // right edge.
    const Case cases[] = {
        {{2, 2}, Expected(24, 12)},
        // A single length is dash and gap in turn.
        {{1}, Expected(12, 6)},
        {{}, std::string(DashList::kPreviewWidth, '#')},
        {{3, 1}, Expected(24, 18)},
        {{100}, std::string(DashList::kPreviewWidth, '#')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FilledColumns(c.lengths), c.columns) << c.lengths.size() << " lengths";
}

TEST(DashListPreview, PatternsThatDoNotMoveOnStillEnd)
{
    // Each of these would repeat without end if the preview followed x alone.
    const std::vector<double> hostile[] = {{1, -1}, {-5}, {1e-30, 1e-30}, {2, -3}, {3.4e38, 3.4e38}, {-3.4e38, 1}};
    // The sums of {1, -1} and {2, -3} are zero and negative, and 1e-30 is too small to reach the
    // next pixel. Returning at all is the main check; the two patterns after the loop also have a
    // known picture.
    for (const auto& lengths : hostile) {
        std::string columns = FilledColumns(lengths);
        EXPECT_EQ(columns.size(), static_cast<size_t>(DashList::kPreviewWidth));
    }
    EXPECT_EQ(FilledColumns({3.4e38, 3.4e38}), std::string(DashList::kPreviewWidth, '#'));
    EXPECT_EQ(FilledColumns({-5}).find('#'), std::string::npos);
}

// A dash list made on a pattern file of the test's own.
class DashListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mui::headless::Reset();
        RegisterCatalogTextLookup();
        static const ClassEntry table[] = {{"DashList", CreateDashListClass}};
        CreateClassesFrom(table, 1);
        folder = std::filesystem::path(PENUMBRIX_BINARY_DIR) /
                 ("dash_list_test_" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // This must be set before Make, as the list looks for its file under PROGDIR: while it is
        // created. The process id in the folder name keeps test processes running side by side
        // apart.
        setenv("PENUMBRIX_PROGDIR", folder.c_str(), 1);
    }
    void TearDown() override
    {
        // The object goes before its class, because MUI cannot delete a class that still has
        // instances.
        if (list)
            MUI_DisposeObject(list);
        DeleteClasses();
        unsetenv("PENUMBRIX_PROGDIR");
        std::filesystem::remove_all(folder);
    }

    Object* Make(const std::string* text)
    {
        if (text)
            std::ofstream(folder / "linepattern", std::ios::binary) << *text;
        list = NewObject(FindClass("DashList"), nullptr, TAG_DONE);
        return list;
    }
    DashListData* Data() { return static_cast<DashListData*>(INST_DATA(FindClass("DashList"), list)); }
    const double* Pattern(LONG index)
    {
        return reinterpret_cast<const double*>(DoMethod(list, MUIM_DashList_GetPattern, index));
    }
    LONG Active() { return static_cast<LONG>(XGET(list, MUIA_List_Active)); }
    LONG Rows()
    {
        LONG rows = 0;
        while (!mui::RowTexts(list, rows).empty())
            ++rows;
        return rows;
    }

    std::filesystem::path folder;
    Object* list = nullptr;
};

TEST_F(DashListTest, RowsAreTheSolidLineAndThePatternsOfTheFile)
{
    const std::string text = "2 2 0\n1 0 0\n";
    ASSERT_NE(Make(&text), nullptr);
    // Four entries: the solid line, {2, 2}, {1}, and the empty pattern closed by the second 0 of
    // "1 0 0".
    EXPECT_EQ(Data()->count, 4);
    ASSERT_EQ(Rows(), 4);
    for (LONG row = 0; row < 4; ++row) {
        std::vector<std::string> texts = mui::RowTexts(list, row);
        ASSERT_EQ(texts.size(), 1u);
        // ESC O[ is MUI's text code for an image made for a list, so the row draws a picture
        // instead of words.
        EXPECT_EQ(texts[0].rfind("\33O[", 0), 0u) << "row " << row << " shows its preview";
        ASSERT_NE(Data()->patterns[row].listImage, nullptr);
        EXPECT_EQ(mui::ListImageObject(Data()->patterns[row].listImage), Data()->patterns[row].previewObject);
        EXPECT_EQ(Data()->patterns[row].previewWidth, DashList::kPreviewWidth);
    }
    EXPECT_EQ(Active(), 0);

    ASSERT_NE(Pattern(0), nullptr);
    EXPECT_EQ(LengthsOf(Pattern(0)), std::vector<double>{});
    EXPECT_EQ(LengthsOf(Pattern(1)), (std::vector<double>{2, 2}));
    EXPECT_EQ(LengthsOf(Pattern(2)), std::vector<double>{1});
    EXPECT_EQ(LengthsOf(Pattern(3)), std::vector<double>{});
    EXPECT_EQ(Pattern(4), nullptr);
    EXPECT_EQ(Pattern(-1), nullptr) << "no active entry";
}

TEST_F(DashListTest, ShowingAPatternSelectsItsRowQuietly)
{
    const std::string text = "2 2 0\n1 0 0\n3 1 0\n";
    ASSERT_NE(Make(&text), nullptr);
    int notified = 0;
    Hook hook{nullptr, [](Hook* h, APTR, APTR) -> IPTR { ++*static_cast<int*>(h->h_Data); return 0; }, nullptr, &notified};
    // The hook counts each change of the active row that sends a notification. The 2 is the number
    // of arguments that follow it: the method and the hook.
    DoMethod(list, MUIM_Notify, MUIA_List_Active, MUIV_EveryTime, MUIV_Notify_Self, 2, MUIM_CallHook, &hook);

    struct Case {
        std::vector<double> dashes;
        LONG row;
    };
    // Rows 0 and 3 both hold no lengths, and the empty pattern selects the first of them. {2} and
    // {2, 2, 1} are a shorter and a longer form of row 1, so a match needs the same lengths and
    // the same end.
    const Case cases[] = {
        {{2, 2}, 1}, {{1}, 2}, {{}, 0}, {{3, 1}, 4},
        // No such pattern: the last row, whatever the dashes were.
        {{2, 2, 1}, 4}, {{2}, 4}, {{1, 1}, 4},
    };
    for (const Case& c : cases) {
        std::vector<double> dashes(c.dashes);
        // One value more than the longest dash array leaves a closing 0 in every case.
        dashes.resize(LineStyle::kMaxDashes + 1, 0.0);
        nnset(list, MUIA_DashList_Pattern, dashes.data());
        EXPECT_EQ(Active(), c.row) << c.dashes.size() << " lengths";
    }
    EXPECT_EQ(notified, 0);
}

TEST_F(DashListTest, WithoutAFileOnlyTheSolidLineIsOffered)
{
    ASSERT_NE(Make(nullptr), nullptr);
    EXPECT_EQ(Data()->count, 1);
    EXPECT_EQ(Rows(), 1);
    std::filesystem::create_directories(folder / "linepattern");
    DoMethod(list, MUIM_DashList_Load, "PROGDIR:linepattern");
    EXPECT_EQ(Data()->count, 1) << "a folder in the file's place";
}

TEST_F(DashListTest, AHostileFileFillsTheListAndNoMore)
{
    std::string text;
    for (int i = 0; i < 500; ++i)
        text += std::string(300, '1').insert(0, "0.5 ") + " " + std::to_string(i % 7) + " 0\n";
    ASSERT_NE(Make(&text), nullptr);
    EXPECT_EQ(Data()->count, DashListData::kMaxPatterns);
    EXPECT_EQ(Rows(), DashListData::kMaxPatterns);
    EXPECT_EQ(Pattern(DashListData::kMaxPatterns), nullptr);
}

} // namespace
