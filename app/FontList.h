#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstddef>

struct Library;
struct _FcConfig;

// The catalogue of installed fonts, built once at start-up: one entry per
// font family, with the file of the face fontconfig picks for the family
// alone. Text objects name their font by family; nothing reads the
// catalogue yet, but it is ready for them.
//
// All of it is program-wide and set by BuildFontList; CloseFontLibrary
// releases it again.

// freetype.library, opened at any version; null when it could not be opened.
extern Library* freetypeBase;
// FreeType's handle, made when freetype.library opened; null otherwise.
extern FT_Library freetypeLibrary;
// Heap copies of the family names, each family once, in the order fontconfig
// lists the fonts, ended by a null entry. Null when fontconfig gave no list.
extern char** fontFamilyNames;
// Parallel to fontFamilyNames: the file of fontconfig's best match for each
// family ("" when fontconfig named no file), ended by a null entry.
extern char** fontFilePaths;
// Work memory reserved for text layout; null when fontconfig could not start.
extern unsigned char* fontWorkBuffer;
constexpr size_t FONT_WORK_BUFFER_SIZE = 500010;

// Builds everything above from fontconfig's default configuration. A failing
// fontconfig call leaves that part of the catalogue out; a catalogue built
// earlier is released first.
void BuildFontList();
// The same from another fontconfig configuration (tests use a private one);
// null means the default configuration.
void BuildFontListFrom(_FcConfig* config);

// 0 when fontFamilyNames already holds exactly name (case counts), else 1.
int IsNewFontFamily(const char* name);

// Number of families in the catalogue.
size_t FontFamilyCount();

// Closes freetype.library and releases the FreeType handle, the catalogue
// and the work buffer.
void CloseFontLibrary();
