/*
 * Loads an SVG drawing into a project from a path, an open file or a text in memory, with expat
 * doing the parsing. The three entry points check their arguments, make an SvgParseRun, feed it
 * once and return what its Finish gives. Expat's callbacks receive a ParserContext as user data
 * and pass each element and piece of text to the SvgReaderState, which is given the project. A
 * failure on the way is kept in the run, and Finish still completes the state before it reports.
 */
#include "files/SvgReader.h"

#include <climits>
#include <cstring>
#include <exception>

#include <expat.h>

#include "files/RegularFile.h"
#include "files/SvgReaderState.h"

// How the parser is driven: expat reads the text and calls back into the
// state of the load, which builds the drawing.

namespace {

// The folder part of a path, without the final slash: "a/b.svg" gives "a", "b.svg" gives "." and
// "/b.svg" gives "/". A null path gives an empty string.
std::string FolderOf(const char* path)
{
    if (!path)
        return std::string();
    const char* slash = std::strrchr(path, '/');
    if (!slash)
        return std::string(".");
    if (slash == path)
        return std::string("/");
    return std::string(path, slash);
}

extern "C" {

void StartElementCallback(void* userData, const XML_Char* name, const XML_Char** attributes);
void EndElementCallback(void* userData, const XML_Char* name);
void CharacterDataCallback(void* userData, const XML_Char* text, int length);

}

// What the callbacks share with the run. It holds the parser as well as the state so that a
// callback can stop the parsing, and outOfMemory carries the reason back to Check.
struct ParserContext {
    XML_Parser parser = nullptr;
    SvgReaderState* state = nullptr;
    bool outOfMemory = false;
};

template <typename Fn>
void Guarded(void* userData, Fn&& fn)
{
    auto* context = static_cast<ParserContext*>(userData);
    try {
        fn(context->state);
    } catch (const std::exception&) {
        // Nothing may unwind through the parser's C frames; the only faults
        // that throw here are failed allocations.
        context->outOfMemory = true;
        // XML_FALSE makes the stop final: the running parse call returns an error, which Check
        // then reports as lack of memory.
        XML_StopParser(context->parser, XML_FALSE);
    }
}

void StartElementCallback(void* userData, const XML_Char* name, const XML_Char** attributes)
{
    Guarded(userData, [&](SvgReaderState* state) { state->OnStartElement(name, attributes); });
}

void EndElementCallback(void* userData, const XML_Char* name)
{
    Guarded(userData, [&](SvgReaderState* state) { state->OnEndElement(name); });
}

void CharacterDataCallback(void* userData, const XML_Char* text, int length)
{
    Guarded(userData, [&](SvgReaderState* state) { state->OnCharacterData(text, length); });
}

SvgLoadResult Failure(const std::string& message)
{
    SvgLoadResult result;
    result.ok = false;
    result.message = message;
    return result;
}

// Feeds the parser from a file or from memory and reports what happened.
class SvgParseRun {
public:
    // When expat gives no parser the run stays without one, so HasParser must be asked before any
    // parsing. Expat keeps the address of context, so the run must stay in place while the parser
    // lives.
    SvgParseRun(GL_Project* project, const char* baseDir)
        : state(project, baseDir)
    {
        parser = XML_ParserCreate(nullptr);
        if (!parser)
            return;
        context.parser = parser;
        context.state = &state;
        XML_SetUserData(parser, &context);
        XML_SetElementHandler(parser, StartElementCallback, EndElementCallback);
        XML_SetCharacterDataHandler(parser, CharacterDataCallback);
    }
    ~SvgParseRun()
    {
        if (parser)
            XML_ParserFree(parser);
    }

    bool HasParser() const { return parser != nullptr; }

    bool ParseText(const char* text, size_t length)
    {
        // XML_Parse takes its length as an int, so longer text goes in as several pieces. Only the
        // last call is marked final, which lets expat report a document that ends too early.
        while (length > static_cast<size_t>(INT_MAX / 2)) {
            if (!Check(XML_Parse(parser, text, INT_MAX / 2, XML_FALSE)))
                return false;
            text += INT_MAX / 2;
            length -= INT_MAX / 2;
        }
        return Check(XML_Parse(parser, text, static_cast<int>(length), XML_TRUE));
    }

    // The whole file in one piece when its size is known, else in chunks.
    bool ParseFile(FILE* file)
    {
        size_t chunk = 1 << 20;
        long size = -1;
        if (std::fseek(file, 0, SEEK_END) == 0) {
            size = std::ftell(file);
            std::fseek(file, 0, SEEK_SET);
        }
        // The extra byte makes the first read fall short, so one pass also finds the end: for 5000
        // bytes it asks for 5001, gets 5000 and is done. The limit keeps the size within expat's
        // int.
        if (size >= 0 && size < (1L << 30))
            chunk = static_cast<size_t>(size) + 1;
        for (;;) {
            void* buffer = XML_GetBuffer(parser, static_cast<int>(chunk));
            if (!buffer)
                return Fail(Failure("There is not enough memory to read the file."));
            size_t got = std::fread(buffer, 1, chunk, file);
            if (std::ferror(file))
                return Fail(Failure("The file could not be read."));
            // Read errors are ruled out above, so a short read means the end of the file.
            bool last = got < chunk;
            if (!Check(XML_ParseBuffer(parser, static_cast<int>(got), last ? XML_TRUE : XML_FALSE)))
                return false;
            if (last)
                return true;
        }
    }

    SvgLoadResult Finish()
    {
        state.Finish();
        if (!failed)
            result.ok = true;
        // Set last because Fail replaces the whole result; a failed load thus keeps its notice
        // too.
        result.notice = state.Notice();
        return result;
    }

private:
    bool Fail(const SvgLoadResult& failure)
    {
        failed = true;
        result = failure;
        return false;
    }

    bool Check(XML_Status status)
    {
        if (status == XML_STATUS_OK)
            return true;
        // Asked first, since a parser stopped by Guarded would otherwise be reported as a parse
        // error.
        if (context.outOfMemory)
            return Fail(Failure("There is not enough memory to read the file."));
        unsigned long line = static_cast<unsigned long>(XML_GetCurrentLineNumber(parser));
        const char* text = XML_ErrorString(XML_GetErrorCode(parser));
        std::fprintf(stderr, "Parse error at line %lu:\n%s\n", line, text ? text : "");
        SvgLoadResult failure = Failure("Parse error at line " + std::to_string(line) + ":\n" + (text ? text : ""));
        failure.errorLine = line;
        return Fail(failure);
    }

    SvgReaderState state;
    XML_Parser parser = nullptr;
    ParserContext context;
    SvgLoadResult result;
    bool failed = false;
};

} // namespace

SvgLoadResult LoadSvg(const char* path, GL_Project* project)
{
    if (!path || !project)
        return Failure("Nothing to read.");
    std::string error;
    FILE* file = OpenRegularFile(path, error);
    if (!file)
        return Failure(error);
    std::string folder = FolderOf(path);
    SvgLoadResult result = LoadSvg(file, project, folder.c_str());
    std::fclose(file);
    return result;
}

// The file stays open and remains the caller's to close. ParseFile's answer can be ignored because
// the run remembers a failure for Finish.
SvgLoadResult LoadSvg(FILE* file, GL_Project* project, const char* baseDir)
{
    if (!file || !project)
        return Failure("Nothing to read.");
    SvgParseRun run(project, baseDir);
    if (!run.HasParser())
        return Failure("Couldn't allocate memory for parser");
    run.ParseFile(file);
    return run.Finish();
}

SvgLoadResult LoadSvgText(const char* text, size_t length, GL_Project* project, const char* baseDir)
{
    if (!text || !project)
        return Failure("Nothing to read.");
    SvgParseRun run(project, baseDir);
    if (!run.HasParser())
        return Failure("Couldn't allocate memory for parser");
    run.ParseText(text, length);
    return run.Finish();
}
