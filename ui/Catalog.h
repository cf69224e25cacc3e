#pragma once

#include <cstdint>

// The user-visible texts of the program, by catalog id 1 ... 177.
//
// Without a translation catalog every id answers its built-in English text
// (BuiltinStrings.h). A catalog that is open replaces the texts id by id; an
// id the catalog lacks keeps the built-in text.
//
// Every text is ISO 8859-1, whether built in or from the catalog, and may
// carry the toolkit's escape codes ("\33b" for bold). Whatever puts a text on
// the screen converts it to UTF-8 first (the GTK backend does); nothing
// before that point may assume UTF-8.

// The catalog the program opens at start-up.
constexpr const char* APP_CATALOG_NAME = "Penumbrix.catalog";
constexpr int APP_CATALOG_VERSION = 1;
constexpr int APP_CATALOG_REVISION = 0;

// Opens the catalog `name` in the default locale. Keeps it, and answers
// true, only when the catalog is of exactly `version` and `revision`;
// anything else (missing, older, newer) is closed again and the built-in
// texts stay in force. Replaces a catalog opened earlier.
bool OpenAppCatalog(const char* name, int version, int revision);

// Closes the catalog and the locale; GetString answers the built-in texts
// from then on.
void CloseAppCatalog();

// Whether a catalog is open and in force.
bool IsAppCatalogOpen();

// The text of id. Never null: an id outside the table answers "". The text
// stays valid until the catalog is closed (built-in texts: for ever) and
// must not be changed.
const char* GetString(int32_t id);
