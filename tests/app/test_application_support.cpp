/*
 * Builds and clears away the surroundings an application test runs in. SetUp points the settings
 * paths at two temporary folders through environment variables, resets the headless layer and then
 * creates the classes; TearDown disposes of the application, deletes the classes and unsets the
 * variables, in that order. MakeApplication keeps its object in app, which DisposeApplication
 * clears. The free functions open a window and read text attributes as strings.
 */
#include "test_application_support.h"

#include "app/CatalogTextLookup.h"
#include "ui/Catalog.h"
#include "app/ClassTable.h"
#include "ui/ClassRegistry.h"
#include "platform/MuiHeadless.h"

#include <cstdlib>
#include <filesystem>

namespace apptest {

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "penumbrix-app-test-XXXXXX").string();
    // mkdtemp fills in the X characters in place. On failure path_ stays empty, which SetUp
    // asserts against.
    if (char* made = mkdtemp(pattern.data()))
        path_ = made;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    if (!path_.empty())
        std::filesystem::remove_all(path_, ignored);
}

void TempFolder::Empty()
{
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(path_, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

void GuiTest::SetUp()
{
    ASSERT_FALSE(env.Path().empty());
    ASSERT_FALSE(envarc.Path().empty());
    setenv("PENUMBRIX_ENV_DIR", env.Path().c_str(), 1);
    setenv("PENUMBRIX_ENVARC_DIR", envarc.Path().c_str(), 1);
    mui::headless::Reset();
    RegisterCatalogTextLookup();
    CreateClasses();
}

void GuiTest::TearDown()
{
    // Objects must go while their class still exists.
    DisposeApplication();
    DeleteClasses();
    unsetenv("PENUMBRIX_ENV_DIR");
    unsetenv("PENUMBRIX_ENVARC_DIR");
}

Object* GuiTest::MakeApplication()
{
    IClass* cl = FindClass("Application");
    TagItem tags[] = {{MUIA_Application_Title, reinterpret_cast<IPTR>("Penumbrix ")},
                      {MUIA_Application_Base, reinterpret_cast<IPTR>("PENUMBRIX")},
                      {TAG_DONE, 0}};
    app = cl ? NewObjectA(cl, nullptr, tags) : MUI_NewObjectA(MUIC_Application, tags);
    return app;
}

void GuiTest::DisposeApplication()
{
    if (app)
        MUI_DisposeObject(app);
    // Makes a second call harmless, as when a derived TearDown has already disposed of the
    // application.
    app = nullptr;
}

Object* OpenWindowWith(Object* application, Object* obj, int width, int height)
{
    Object* window = MUI_NewObject(MUIC_Window, MUIA_Window_Width, width, MUIA_Window_Height, height,
                                   MUIA_Window_RootObject, obj, TAG_DONE);
    if (!window)
        return nullptr;
    // A window must belong to an application before it can open; from here on the application
    // disposes of it.
    DoMethod(application, OM_ADDMEMBER, window);
    set(window, MUIA_Window_Open, TRUE);
    return window;
}

std::string TextOf(Object* text)
{
    const char* contents = reinterpret_cast<const char*>(XGET(text, MUIA_Text_Contents));
    return contents ? contents : "";
}

std::string StringOf(Object* string)
{
    const char* contents = reinterpret_cast<const char*>(XGET(string, MUIA_String_Contents));
    return contents ? contents : "";
}

} // namespace apptest
