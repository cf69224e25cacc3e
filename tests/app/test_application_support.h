// What the application's tests share: a headless GUI layer with the
// program's classes registered, private settings folders, and an
// application object to add windows to.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/Mui.h"

namespace apptest {

// A fresh folder under the system's temporary folder, removed with
// everything in it when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return path_; }
    // Removes what is inside, keeping the folder.
    void Empty();

private:
    std::string path_;
};

// The headless layer, the program's classes, the catalog's texts for the
// model, ENV: and ENVARC: in folders of their own.
class GuiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // An application object with the program's base name, made of the
    // Application class when it is registered; disposed of in TearDown
    // unless the test disposed of it already (then call Forget).
    Object* MakeApplication();
    void DisposeApplication();

    TempFolder env;
    TempFolder envarc;
    Object* app = nullptr;
};

// A window holding only obj, added to application and opened.
Object* OpenWindowWith(Object* application, Object* obj, int width = 400, int height = 300);

// The text a Text object shows.
std::string TextOf(Object* text);
std::string StringOf(Object* string);

} // namespace apptest
