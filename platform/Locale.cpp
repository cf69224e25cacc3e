/*
 * Finds and reads translated texts from plain text catalogs, with the program's built-in strings
 * as the fallback. A locale name becomes a list of languages from the specific to the general, and
 * opening a catalog tries one file per language until one parses. Parsing is strict: a bad line
 * rejects the file, and the search goes on with the next language. Locales and catalogs are handed
 * to the caller, who returns them through the matching close function.
 */
#include "platform/Locale.h"

#include "platform/Dos.h"
#include "platform/Utility.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Has to be the first line, exactly. It begins with # like a comment, so the line parser would
// skip it; ParseCatalog checks it before that parser sees anything.
constexpr char signature[] = "## penumbrix catalog";
// Far beyond any real catalog; keeps a wrong file from eating memory.
constexpr off_t maxCatalogBytes = 16 * 1024 * 1024;

const char* LocaleFromEnvironment()
{
    // The order is the precedence: the first variable that is set and not empty wins, so an empty
    // LC_ALL does not hide LANG.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return value;
    }
    return "C";
}

// "de_DE.UTF-8@euro" -> "de_DE", "de".
std::vector<std::string> LanguagesOf(const std::string& localeName)
{
    std::string base = localeName.substr(0, localeName.find_first_of(".@"));
    // These names mean no translation, so there is no language to try and the built-in strings
    // stay in use.
    if (base.empty() || base == "C" || base == "POSIX")
        return {};
    std::vector<std::string> languages{base};
    const size_t underscore = base.find('_');
    if (underscore != std::string::npos && underscore > 0)
        languages.push_back(base.substr(0, underscore));
    return languages;
}

// A language becomes a folder name: nothing that could leave the catalogs folder.
bool IsSafeLanguage(const std::string& language)
{
    // The dot is among the characters allowed below, so the two special folder names need a test
    // of their own.
    if (language.empty() || language == "." || language == "..")
        return false;
    for (unsigned char c : language)
        if (!std::isalnum(c) && c != '_' && c != '-' && c != '.')
            return false;
    return true;
}

bool IsSafeCatalogName(const char* name)
{
    return name && *name && !std::strchr(name, '/') && std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

// Reads a whole regular file; false for anything else (folders, pipes, devices).
bool ReadRegularFile(const std::string& path, std::string& contents)
{
    // Without O_NONBLOCK, opening a pipe that has no writer would wait forever, before its type
    // could be checked. The check then uses the open descriptor, so it is about the very file that
    // gets read.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= maxCatalogBytes;
    if (ok) {
        contents.resize(size_t(info.st_size));
        size_t done = 0;
        // A read may return less than asked, so the loop goes on until the size is reached. If the
        // file ends early, at 60 of 100 bytes, the text is cut to 60, which also ends the loop. An
        // interrupted read is tried again.
        while (ok && done < contents.size()) {
            const ssize_t got = read(fd, &contents[done], contents.size() - done);
            if (got > 0)
                done += size_t(got);
            else if (got == 0)
                contents.resize(done);
            else if (errno != EINTR)
                ok = false;
        }
    }
    close(fd);
    return ok;
}

bool ParseNumber(const std::string& text, LONG& value)
{
    // Nine digits reach 999999999, which fits in 32 bits, so the conversion cannot overflow. Signs
    // and blanks are refused too, and on failure value stays untouched.
    if (text.empty() || text.size() > 9)
        return false;
    for (unsigned char c : text)
        if (!std::isdigit(c))
            return false;
    value = LONG(std::strtol(text.c_str(), nullptr, 10));
    return true;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool Unescape(const std::string& raw, std::string& text)
{
    text.clear();
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\') {
            text += raw[i];
            continue;
        }
        if (++i == raw.size())
            return false;
        switch (raw[i]) {
        case 'n': text += '\n'; break;
        case 't': text += '\t'; break;
        case 'e': text += '\33'; break;
        case '\\': text += '\\'; break;
        case 'x': {
            // Takes exactly two hex digits: \x41 gives 4 * 16 + 1 = 65, the letter A. The index
            // moves on by two here and the loop steps over the x. A missing digit counts as -1 and
            // fails the text.
            const int high = i + 1 < raw.size() ? HexDigit(raw[i + 1]) : -1;
            const int low = i + 2 < raw.size() ? HexDigit(raw[i + 2]) : -1;
            if (high < 0 || low < 0)
                return false;
            text += char(high * 16 + low);
            i += 2;
            break;
        }
        default:
            return false;
        }
    }
    return true;
}

// The value after "keyword " on a header line; false when line is not that header.
bool HeaderValue(const std::string& line, const char* keyword, std::string& value)
{
    const size_t length = std::strlen(keyword);
    // The space after the keyword is required, so "versions 1" is not taken for "version". The
    // length test keeps the index within the line.
    if (line.compare(0, length, keyword) != 0 || line.size() <= length || line[length] != ' ')
        return false;
    value = line.substr(length + 1);
    return true;
}

// Takes the lines after the signature one at a time and fills the caller's catalog. False means
// the whole file is bad, and the catalog may then be half filled. Headers may stand anywhere,
// since entries begin with a digit and cannot be mistaken for them.
class CatalogParser {
public:
    explicit CatalogParser(Catalog& catalog) : catalog_(catalog) {}

    bool ParseLine(const std::string& line)
    {
        if (line.empty() || line[0] == '#')
            return true;
        std::string value;
        if (HeaderValue(line, "version", value))
            return !haveVersion_ && (haveVersion_ = ParseNumber(value, catalog_.cat_Version));
        if (HeaderValue(line, "revision", value))
            return !haveRevision_ && (haveRevision_ = ParseNumber(value, catalog_.cat_Revision));
        if (HeaderValue(line, "language", value))
            return !value.empty();
        return ParseEntry(line);
    }

    bool Complete() const { return haveVersion_ && haveRevision_; }

private:
    bool ParseEntry(const std::string& line)
    {
        const size_t space = line.find(' ');
        LONG id = 0;
        std::string text;
        if (space == std::string::npos || !ParseNumber(line.substr(0, space), id) ||
            !Unescape(line.substr(space + 1), text))
            return false;
        // An id that is already there is not replaced; emplace reports it and the file is
        // rejected.
        return catalog_.cat_Strings.emplace(id, std::move(text)).second;
    }

    Catalog& catalog_;
    bool haveVersion_ = false;
    bool haveRevision_ = false;
};

bool ParseCatalog(const std::string& contents, Catalog& catalog)
{
    CatalogParser parser(catalog);
    size_t start = 0;
    bool first = true;
    while (start < contents.size()) {
        size_t end = contents.find('\n', start);
        // The last line may lack its newline. Below, one carriage return is dropped, so files with
        // either line ending parse alike.
        if (end == std::string::npos)
            end = contents.size();
        std::string line = contents.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        start = end + 1;
        if (first) {
            if (line != signature)
                return false;
            first = false;
            continue;
        }
        if (!parser.ParseLine(line))
            return false;
    }
    // An empty file never reaches the signature test, so first is still true and it fails here.
    return !first && parser.Complete();
}

std::string CatalogPath(const std::string& language, const char* name)
{
    return ResolveProgDir("PROGDIR:catalogs/" + language + "/" + name);
}

} // namespace

Locale* OpenLocale(const char* name)
{
    auto* locale = new Locale{};
    locale->loc_LocaleName = name ? name : LocaleFromEnvironment();
    locale->loc_PrefLanguages = LanguagesOf(locale->loc_LocaleName);
    return locale;
}

void CloseLocale(Locale* locale)
{
    delete locale;
}

Catalog* ReadCatalogFile(const std::string& path)
{
    std::string contents;
    if (!ReadRegularFile(path, contents))
        return nullptr;
    // Owned here until parsing succeeds, so a half-filled catalog is freed on the way out.
    auto catalog = std::make_unique<Catalog>();
    if (!ParseCatalog(contents, *catalog))
        return nullptr;
    catalog->cat_Path = path;
    return catalog.release();
}

Catalog* OpenCatalogA(Locale* locale, const char* name, const TagItem* tags)
{
    if (!IsSafeCatalogName(name))
        return nullptr;
    std::vector<std::string> languages;
    // A language asked for by tag is tried before those of the locale, and exactly as given:
    // "de_DE" does not add "de".
    if (const char* asked = reinterpret_cast<const char*>(GetTagData(OC_Language, 0, const_cast<TagItem*>(tags))))
        languages.push_back(asked);
    // Lives until the function returns, because from may point to it while the languages are
    // copied.
    std::unique_ptr<Locale> defaultLocale(locale ? nullptr : OpenLocale(nullptr));
    const Locale* from = locale ? locale : defaultLocale.get();
    languages.insert(languages.end(), from->loc_PrefLanguages.begin(), from->loc_PrefLanguages.end());
    for (const std::string& language : languages) {
        if (!IsSafeLanguage(language))
            continue;
        if (Catalog* catalog = ReadCatalogFile(CatalogPath(language, name))) {
            catalog->cat_Language = language;
            return catalog;
        }
    }
    return nullptr;
}

void CloseCatalog(Catalog* catalog)
{
    delete catalog;
}

// The text belongs to the catalog, so the pointer is good until CloseCatalog. Without a catalog,
// or without the id in it, the caller's own string comes back.
const char* GetCatalogStr(const Catalog* catalog, LONG id, const char* builtin)
{
    if (!catalog)
        return builtin;
    const auto found = catalog->cat_Strings.find(id);
    return found == catalog->cat_Strings.end() ? builtin : found->second.c_str();
}
