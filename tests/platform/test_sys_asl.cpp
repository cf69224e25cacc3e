/*
 * Checks the file requester with a scripted handler in the place of a user. A test allocates a
 * request from tags, sets a handler, runs AslRequest, and reads the drawer and file from the
 * request before freeing it. The handler outlives a single request, so the fixture takes it away
 * after each test.
 */
#include "platform/Asl.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class SysAsl : public ::testing::Test {
protected:
    // The handler of the first test holds a reference to a local vector, which would dangle if a
    // later test could still call it.
    void TearDown() override { SetFileRequestHandler(nullptr); }
};

TEST_F(SysAsl, ScriptedChoiceFillsDrawerAndFile)
{
    std::vector<FileRequestInfo> asked;
    SetFileRequestHandler([&](const FileRequestInfo& info) {
        asked.push_back(info);
        return FileRequestChosen("/home/ann/drawings", "house.svg");
    });
    FileRequester* request = AllocAslRequestTags(ASL_FileRequest, ASLFR_TitleText, "Save drawing",
                                                 ASLFR_InitialDrawer, "", ASLFR_InitialFile, "Unnamed.svg",
                                                 ASLFR_DoSaveMode, TRUE, TAG_DONE);
    ASSERT_NE(request, nullptr);
    EXPECT_TRUE(AslRequest(request, nullptr));
    EXPECT_EQ(request->fr_Drawer, "/home/ann/drawings");
    EXPECT_EQ(request->fr_File, "house.svg");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Save drawing");
    EXPECT_EQ(asked[0].initialDrawer, "");
    EXPECT_EQ(asked[0].initialFile, "Unnamed.svg");
    EXPECT_TRUE(asked[0].saveMode);
    FreeAslRequest(request);
}

TEST_F(SysAsl, CancelAndMissingHandlerChooseNothing)
{
    FileRequester* request =
        AllocAslRequestTags(ASL_FileRequest, ASLFR_InitialDrawer, "/tmp", ASLFR_InitialFile, "a.svg", TAG_DONE);
    EXPECT_FALSE(AslRequest(request, nullptr)); // headless: nobody to ask
    SetFileRequestHandler([](const FileRequestInfo&) { return FileRequestCancelled(); });
    EXPECT_FALSE(AslRequest(request, nullptr));
    // A cancelled request keeps its initial drawer and file, so callers must go by the return
    // value and not by these fields.
    EXPECT_EQ(request->fr_Drawer, "/tmp");
    EXPECT_EQ(request->fr_File, "a.svg");
    FreeAslRequest(request);
    FreeAslRequest(nullptr);
}

TEST_F(SysAsl, OnlyFileRequestersExist)
{
    EXPECT_EQ(AllocAslRequest(1, nullptr), nullptr);
    FileRequester* request = AllocAslRequestTags(ASL_FileRequest, ASLFR_InitialFile, nullptr, TAG_DONE);
    ASSERT_NE(request, nullptr);
    // A null initial file reads back as an empty string.
    EXPECT_EQ(request->fr_File, "");
    FreeAslRequest(request);
}

} // namespace
