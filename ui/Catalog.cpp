#include "ui/Catalog.h"

#include "ui/BuiltinStrings.h"
#include "platform/Exec.h"
#include "platform/Locale.h"

namespace {

// Each null when not open. locale.library stays open from the first
// successful open to the end of the run.
Library* localeBase = nullptr;
Locale* appLocale = nullptr;
Catalog* appCatalog = nullptr;

// Answered for ids outside the table, so that no caller ever gets null.
const char* const unknownIdText = "";

void CloseCatalogAndLocale()
{
    if (appCatalog) {
        CloseCatalog(appCatalog);
        appCatalog = nullptr;
    }
    if (appLocale) {
        CloseLocale(appLocale);
        appLocale = nullptr;
    }
}

void CloseAll()
{
    CloseCatalogAndLocale();
    if (localeBase) {
        CloseLibrary(localeBase);
        localeBase = nullptr;
    }
}

bool IsVersion(const Catalog* catalog, int version, int revision)
{
    return catalog->cat_Version == version && catalog->cat_Revision == revision;
}

} // namespace

bool OpenAppCatalog(const char* name, int version, int revision)
{
    CloseCatalogAndLocale();
    if (!localeBase)
        localeBase = OpenLibrary("locale.library", 0);
    if (localeBase)
        appLocale = OpenLocale(nullptr);
    if (appLocale)
        appCatalog = OpenCatalogA(appLocale, name, nullptr);
    if (appCatalog && IsVersion(appCatalog, version, revision))
        return true;
    CloseAll();
    return false;
}

void CloseAppCatalog()
{
    CloseCatalogAndLocale();
}

bool IsAppCatalogOpen()
{
    return appCatalog != nullptr && localeBase != nullptr;
}

const char* GetString(int32_t id)
{
    const char* builtin = FindBuiltinString(id);
    if (!builtin)
        return unknownIdText;
    if (!IsAppCatalogOpen())
        return builtin;
    const char* text = GetCatalogStr(appCatalog, id, builtin);
    return text ? text : builtin;
}
