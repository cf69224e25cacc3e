/*
 * Checks the path helpers: splitting, joining, the current directory and the PROGDIR: prefix.
 * Tables of cases run the char buffer and std::string forms side by side, since both must give the
 * same result. Joining into a buffer that is too small must fail without changing it. The last
 * test changes an environment variable of the process and puts it back afterwards.
 */
#include "platform/Dos.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

TEST(SysDos, FilePartAndPathPartSplitPaths)
{
    struct Case {
        const char* path;
        const char* file;
        const char* drawer;  // what is left after writing 0 at PathPart
    };
    // The slash before the file is dropped with it, except where it is the root itself, as in
    // "/a.svg". A colon is kept, since "PROGDIR" alone would be an ordinary relative name.
    const Case cases[] = {
        {"/home/ann/drawing.svg", "drawing.svg", "/home/ann"},
        {"drawing.svg", "drawing.svg", ""},
        {"pics/a.png", "a.png", "pics"},
        {"/a.svg", "a.svg", "/"},
        {"/home/ann/", "", "/home/ann"},
        {"PROGDIR:linepattern", "linepattern", "PROGDIR:"},
        {"PROGDIR:images/rect", "rect", "PROGDIR:images"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(FilePart(c.path), c.file) << c.path;
        // PathPart points into the string it is given, so the cut is made in a copy.
        std::string copy = c.path;
        *PathPart(&copy[0]) = '\0';
        EXPECT_STREQ(copy.c_str(), c.drawer) << c.path;
        EXPECT_EQ(DrawerOf(c.path), c.drawer) << c.path;
    }
}

TEST(SysDos, AddPartJoinsWithOneSeparator)
{
    struct Case {
        const char* drawer;
        const char* file;
        const char* joined;
    };
    // An absolute file name replaces the drawer, and an empty one adds no separator.
    const Case cases[] = {
        {"/home/ann", "a.svg", "/home/ann/a.svg"},
        {"/home/ann/", "a.svg", "/home/ann/a.svg"},
        {"", "a.svg", "a.svg"},
        {"/home/ann", "/tmp/b.svg", "/tmp/b.svg"},
        {"/", "a.svg", "/a.svg"},
        {"PROGDIR:", "linepattern", "PROGDIR:linepattern"},
        {"/home/ann", "", "/home/ann"},
    };
    for (const Case& c : cases) {
        char buffer[300];
        std::strcpy(buffer, c.drawer);
        EXPECT_TRUE(AddPart(buffer, c.file, sizeof(buffer)));
        EXPECT_STREQ(buffer, c.joined);
        std::string drawer = c.drawer;
        AddPart(drawer, c.file);
        EXPECT_EQ(drawer, c.joined);
    }
}

TEST(SysDos, AddPartReportsAResultThatDoesNotFit)
{
    // The size counts the closing zero. After the 9 characters of the drawer there is room for a
    // separator, one more character and that zero, which makes an exact fit.
    char buffer[12] = "/home/ann";
    EXPECT_FALSE(AddPart(buffer, "a.svg", sizeof(buffer))); // needs 16 bytes
    EXPECT_STREQ(buffer, "/home/ann");                       // unchanged
    EXPECT_TRUE(AddPart(buffer, "a", sizeof(buffer)));      // "/home/ann/a" + 0 = 12 bytes
    EXPECT_STREQ(buffer, "/home/ann/a");

    // A long name from a file must not run over a 300-byte buffer.
    char path[300] = "/data";
    const std::string longName(400, 'x');
    EXPECT_FALSE(AddPart(path, longName.c_str(), sizeof(path)));
    EXPECT_STREQ(path, "/data");
}

TEST(SysDos, CurrentDirName)
{
    char expected[4096];
    ASSERT_NE(getcwd(expected, sizeof(expected)), nullptr);
    char buffer[4096];
    EXPECT_TRUE(GetCurrentDirName(buffer, sizeof(buffer)));
    EXPECT_STREQ(buffer, expected);
    std::string name;
    EXPECT_TRUE(GetCurrentDirName(name));
    EXPECT_EQ(name, expected);

    // The array starts without a closing zero, so the empty string below proves that a failed call
    // still writes one.
    char tiny[2] = {'x', 'x'};
    EXPECT_FALSE(GetCurrentDirName(tiny, sizeof(tiny)));
    EXPECT_STREQ(tiny, "");
}

TEST(SysDos, ProgDirResolvesToTheDataFolder)
{
    const char* saved = std::getenv("PENUMBRIX_PROGDIR");
    // Copied at once, because changing the environment may invalidate the pointer from getenv.
    const std::string restore = saved ? saved : "";
    unsetenv("PENUMBRIX_PROGDIR");
    EXPECT_EQ(ResolveProgDir("PROGDIR:linepattern"), std::string(PENUMBRIX_DATA_DIR) + "/linepattern");

    setenv("PENUMBRIX_PROGDIR", "/opt/penumbrix/", 1);
    // The slash at the end of the variable is dropped, so later joins do not double it.
    EXPECT_EQ(ProgramDataDirectory(), "/opt/penumbrix");
    EXPECT_EQ(ResolveProgDir("PROGDIR:images/rect"), "/opt/penumbrix/images/rect");
    // Unlike in AddPart, a slash after the prefix does not make the rest absolute; the result
    // stays below the data folder.
    EXPECT_EQ(ResolveProgDir("PROGDIR:/etc/passwd"), "/opt/penumbrix/etc/passwd");
    EXPECT_EQ(ResolveProgDir("/tmp/a.svg"), "/tmp/a.svg");
    // The prefix is matched by case, so this is left as an ordinary name.
    EXPECT_EQ(ResolveProgDir("progdir:x"), "progdir:x");

    // Only whether saved is null counts here: a variable set to nothing is not the same as one not
    // set.
    if (saved)
        setenv("PENUMBRIX_PROGDIR", restore.c_str(), 1);
    else
        unsetenv("PENUMBRIX_PROGDIR");
}

} // namespace
