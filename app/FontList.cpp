/*
 * Fills two parallel, null-ended arrays with the installed font families and a file for each.
 * BuildFontListFrom drops the old catalogue, opens FreeType if it is not open yet, lists the fonts
 * and adds each family the first time it turns up. The duplicate check reads the array that is
 * still being filled, so both arrays must be properly ended after every step. CloseFontLibrary
 * releases everything, after which a new build can start.
 */
#include "app/FontList.h"

#include "platform/Exec.h"

#include <fontconfig/fontconfig.h>

#include <cstring>
#include <new>

Library* freetypeBase = nullptr;
FT_Library freetypeLibrary = nullptr;
char** fontFamilyNames = nullptr;
char** fontFilePaths = nullptr;
unsigned char* fontWorkBuffer = nullptr;

namespace {

char* CopyText(const char* text)
{
    size_t length = std::strlen(text);
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    return copy;
}

// The walk stops at the null entry, not at an empty text: a family without a file holds a heap
// copy of "" and is freed like the others. The array is taken by reference so that the global
// becomes null and a second call does nothing.
void FreeTextArray(char**& array)
{
    if (!array)
        return;
    for (char** entry = array; *entry; ++entry)
        delete[] *entry;
    delete[] array;
    array = nullptr;
}

void ReleaseCatalogue()
{
    FreeTextArray(fontFamilyNames);
    FreeTextArray(fontFilePaths);
    delete[] fontWorkBuffer;
    fontWorkBuffer = nullptr;
}

// A rebuild keeps the library and the handle it already has. When FT_Init_FreeType fails the
// library stays open with a null handle, and later builds do not try again until CloseFontLibrary
// has run.
void OpenFreeType()
{
    if (freetypeBase)
        return;
    freetypeBase = OpenLibrary("freetype.library", 0);
    if (freetypeBase && FT_Init_FreeType(&freetypeLibrary) != 0)
        freetypeLibrary = nullptr;
}

// Every font, with only the keys the catalogue needs; null when fontconfig
// cannot make one of the pieces of the query.
FcFontSet* ListAllFonts(FcConfig* config)
{
    // A pattern of ":" names no property, so it matches every font.
    FcPattern* everything = FcNameParse(reinterpret_cast<const FcChar8*>(":"));
    if (!everything)
        return nullptr;
    // The list of keys is variadic and ends at a null pointer; the cast makes sure a pointer is
    // passed and not an integer zero.
    FcObjectSet* keys = FcObjectSetBuild(FC_FAMILY, FC_STYLE, static_cast<char*>(nullptr));
    FcFontSet* fonts = keys ? FcFontList(config, everything, keys) : nullptr;
    if (keys)
        FcObjectSetDestroy(keys);
    FcPatternDestroy(everything);
    return fonts;
}

// The file of the face fontconfig picks for the family alone; "" when it
// picks none or names no file.
const char* BestFileOf(FcConfig* config, const char* family, FcPattern*& match)
{
    // Set first, so that the early return leaves the caller nothing to destroy.
    match = nullptr;
    FcPattern* wanted = FcPatternCreate();
    if (!wanted)
        return "";
    const char* file = "";
    if (FcPatternAddString(wanted, FC_FAMILY, reinterpret_cast<const FcChar8*>(family)) &&
        FcConfigSubstitute(config, wanted, FcMatchPattern)) {
        // fontconfig wants both substitutions done before FcFontMatch: the configuration's rules
        // first, then defaults for what is still unset.
        FcDefaultSubstitute(wanted);
        FcResult result = FcResultNoMatch;
        match = FcFontMatch(config, wanted, &result);
        FcChar8* path = nullptr;
        if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) {
            // The path lies inside match and is not a copy, which is why match is handed out: the
            // caller must keep it until the text is copied.
            file = reinterpret_cast<const char*>(path);
            int faceIndex = 0;
            // The face index is asked for, as a later text renderer will
            // need it, but nothing keeps it yet.
            FcPatternGetInteger(match, FC_INDEX, 0, &faceIndex);
        }
    }
    FcPatternDestroy(wanted);
    return file;
}

// Needs room for one entry and the end marker at count. Both arrays grow together, so an index
// means the same family in each.
void AddFamily(FcConfig* config, const char* family, size_t& count)
{
    FcPattern* match = nullptr;
    const char* file = BestFileOf(config, family, match);
    fontFamilyNames[count] = CopyText(family);
    fontFilePaths[count] = CopyText(file);
    if (match)
        FcPatternDestroy(match);
    ++count;
    fontFamilyNames[count] = nullptr;
    fontFilePaths[count] = nullptr;
}

void CatalogueFonts(FcConfig* config, const FcFontSet* fonts)
{
    // One more entry than fonts: each font adds at most one family, and the
    // end marker always fits.
    size_t room = static_cast<size_t>(fonts->nfont > 0 ? fonts->nfont : 0) + 1;
    // The parentheses zero the entries, so the arrays are already ended when the first family is
    // checked. Three fonts of families A, A and B give four entries: A, B and two nulls.
    fontFamilyNames = new char*[room]();
    fontFilePaths = new char*[room]();
    size_t count = 0;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcChar8* family = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch || !family)
            continue;
        const char* name = reinterpret_cast<const char*>(family);
        if (IsNewFontFamily(name))
            AddFamily(config, name, count);
    }
}

} // namespace

void BuildFontList()
{
    BuildFontListFrom(nullptr);
}

void BuildFontListFrom(FcConfig* config)
{
    // Released before fontconfig is started, so a failure there leaves the arrays and the work
    // buffer null instead of stale.
    ReleaseCatalogue();
    OpenFreeType();
    if (!FcInit())
        return;
    if (FcFontSet* fonts = ListAllFonts(config)) {
        CatalogueFonts(config, fonts);
        FcFontSetDestroy(fonts);
    }
    fontWorkBuffer = new unsigned char[FONT_WORK_BUFFER_SIZE];
}

int IsNewFontFamily(const char* name)
{
    // Without a catalogue any name is new. A null name also answers 1, so CatalogueFonts sorts out
    // null families before it asks.
    if (!fontFamilyNames || !name)
        return 1;
    for (char** entry = fontFamilyNames; *entry; ++entry) {
        if (std::strcmp(*entry, name) == 0)
            return 0;
    }
    return 1;
}

size_t FontFamilyCount()
{
    size_t count = 0;
    if (fontFamilyNames) {
        while (fontFamilyNames[count])
            ++count;
    }
    return count;
}

void CloseFontLibrary()
{
    ReleaseCatalogue();
    // The handle was made after the library was opened, so it goes before the library is closed.
    if (freetypeLibrary) {
        FT_Done_FreeType(freetypeLibrary);
        freetypeLibrary = nullptr;
    }
    CloseLibrary(freetypeBase);
    freetypeBase = nullptr;
}
