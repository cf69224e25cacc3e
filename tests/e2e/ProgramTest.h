// The fixture of every end-to-end test: the real program on a private X
// server, started before each test and stopped after it. A failed test
// leaves a screenshot and the program's error output behind.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "e2e_program.h"

namespace e2e {

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string missing = MissingTools();
        if (!missing.empty())
            GTEST_SKIP() << missing;
        display = std::make_unique<PrivateDisplay>();
        ASSERT_TRUE(display->Ready()) << "Xvfb did not start";
        program = std::make_unique<Program>(display->Name());
        Prepare(*program);
        ASSERT_TRUE(program->Start());
    }

    // A test's own environment for the program, before it starts.
    virtual void Prepare(Program&) {}

    void TearDown() override
    {
        if (HasFailure() && program) {
            std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
            program->Screenshot().Save(std::string(PENUMBRIX_BINARY_DIR) + "/e2e-failure-" + name + ".png");
            std::printf("program's stderr:\n%s\n", program->Stderr().c_str());
        }
        program.reset();
        display.reset();
    }

    // Keys go to that window of the program.
    void Keys(unsigned long window, const std::string& keys)
    {
        ASSERT_TRUE(program->Xdotool("windowfocus --sync " + std::to_string(window) + " key " + keys));
    }

    std::unique_ptr<PrivateDisplay> display;
    std::unique_ptr<Program> program;
};

} // namespace e2e
