// The user's language and translation catalogs.
//
// The language comes from the environment (LC_ALL, then LC_MESSAGES, then
// LANG, as the C library ranks them): "de_DE.UTF-8" asks for "de_DE", then
// "de". "C", "POSIX" or nothing means the built-in texts.
//
// A catalog is found at PROGDIR:catalogs/<language>/<name>. Its file is text
// of our own making, read as bytes (the texts are ISO 8859-1 and stay so):
//
//     ## penumbrix catalog
//     version 1
//     revision 0
//     language de
//     # a comment
//     1 2D-Vektorgrafik
//     119 \eb Gesperrt
//
// The first line is the exact signature. Header lines are "version N",
// "revision N", "language NAME" (optional, informational). Then one entry per
// line: the decimal id, one space, the text to the end of the line. Escapes
// in texts: \n newline, \t tab, \e escape (27), \\ backslash, \xHH any byte.
// A file with anything else (a line that does not parse, a duplicate id, a
// missing version or revision) is no catalog: OpenCatalogA answers null.
#pragma once

#include "platform/Intuition.h"

#include <map>
#include <string>
#include <vector>

struct Locale {
    std::string loc_LocaleName;                  // as the environment gives it, "C" when unset
    std::vector<std::string> loc_PrefLanguages;  // catalog languages to try, best first
};

struct Catalog {
    LONG cat_Version;
    LONG cat_Revision;
    std::string cat_Language;                // the folder it was found in
    std::string cat_Path;                    // the file it was read from
    std::map<LONG, std::string> cat_Strings; // id -> text bytes
};

// OpenCatalogA tags.
enum : Tag {
    OC_Language = TAG_USER + 0x90002,  // const char*: try this language before the locale's
};

// The default locale when name is null (the environment's); never null for
// that case. A name opens a locale of that language (as LANG would give it).
Locale* OpenLocale(const char* name);
void CloseLocale(Locale* locale);  // null is allowed

// The catalog `name` in the first preferred language of locale (the
// default locale when null) that has one; null when none is found or the
// file is malformed. The caller checks cat_Version and cat_Revision.
Catalog* OpenCatalogA(Locale* locale, const char* name, const TagItem* tags);
void CloseCatalog(Catalog* catalog);  // null is allowed

// The catalog's text for id, or builtin when the catalog is null or lacks
// id. The text lives as long as the catalog.
const char* GetCatalogStr(const Catalog* catalog, LONG id, const char* builtin);

// Reads a catalog file as OpenCatalogA does (tests, tools); null when it
// cannot be read or is malformed.
Catalog* ReadCatalogFile(const std::string& path);
