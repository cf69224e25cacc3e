// Times the road from a drawing file to a picture, as the PNG export takes
// it, stage by stage:
//
//   export_bench IN.svg OUT.png SCALE [--expat]
//
// reads IN.svg with the program's reader, renders the layers' objects at
// SCALE pixels per millimetre (the whole page, as the export does it) and
// writes OUT.png with the program's PNG writer. It prints one line of
// key=value pairs, times in milliseconds:
//
//   read_ms=.. render_ms=.. write_ms=.. total_ms=.. width=.. height=.. objects=.. bands=..
//
// render_ms includes making the buffer (which clears it to white), since the
// export pays for that too; bands is the number of bands (and threads) the
// export painted the picture in on this machine. With --expat, the line ends with expat_ms=..:
// what reading the same file and parsing it with expat alone (empty
// callbacks) takes, the limit of read_ms, measured after the export so that
// it changes none of the other figures (only the program's run time). What
// the reader left out of the drawing goes to the standard error stream as
// "notice: ..".
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <expat.h>

#include "files/PngWriter.h"
#include "files/SvgReader.h"
#include "model/GL_Layer.h"
#include "model/GL_Project.h"
#include "render/RenderBands.h"
#include "render/RenderBuffer.h"

namespace {

using Clock = std::chrono::steady_clock;

// A side beyond this is not a benchmark but a mistake in the arguments.
constexpr double kMaxSide = 30000.0;

double Milliseconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

bool ParseScale(const char* text, double& scale)
{
    char* end = nullptr;
    errno = 0;
    scale = std::strtod(text, &end);
    return errno == 0 && end != text && *end == '\0' && std::isfinite(scale) && scale > 0.0;
}

// A project as the canvas's open action leaves it for the reader: emptied to
// one fresh default layer, which the file's first layer replaces.
GL_Project* EmptyProject()
{
    auto* project = new GL_Project("export.svg", 210.0, 297.0);
    GL_Object* firstLayer = project->GetChild(0);
    project->RemoveAll();
    delete firstLayer;
    return project;
}

void DeleteList(GL_List* list)
{
    std::vector<GL_Object*> children(list->GetChildren().begin(), list->GetChildren().end());
    list->RemoveAll();
    for (GL_Object* child : children) {
        if (child->GetKind() & OBJKIND_LIST)
            DeleteList(static_cast<GL_List*>(child));
        delete child;
    }
}

// The project never deletes its layers and objects itself.
void DeleteDrawing(GL_Project* project)
{
    project->DeleteFiller();
    std::vector<GL_Object*> layers(project->GetChildren().begin(), project->GetChildren().end());
    project->GL_List::RemoveAll();
    for (GL_Object* object : layers) {
        if (auto* layer = dynamic_cast<GL_Layer*>(object))
            DeleteList(layer->GetConstructionLines());
        if (object->GetKind() & OBJKIND_LIST)
            DeleteList(static_cast<GL_List*>(object));
        delete object;
    }
    delete project;
}

long CountObjects(GL_Project* project)
{
    long count = 0;
    for (GL_Object* layer : project->GetChildren())
        if (layer->GetKind() & OBJKIND_LIST)
            count += static_cast<long>(static_cast<GL_List*>(layer)->GetChildren().size());
    return count;
}

void OnStart(void*, const XML_Char*, const XML_Char**) {}
void OnEnd(void*, const XML_Char*) {}
void OnText(void*, const XML_Char*, int) {}

// The file read whole and parsed with callbacks that do nothing, as the
// reader reads it; a negative time when it cannot be read.
double ExpatAloneMilliseconds(const char* path)
{
    const Clock::time_point start = Clock::now();
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return -1.0;
    std::string text;
    char chunk[1 << 16];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        text.append(chunk, got);
    std::fclose(file);
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (!parser)
        return -1.0;
    XML_SetElementHandler(parser, OnStart, OnEnd);
    XML_SetCharacterDataHandler(parser, OnText);
    const bool parsed = XML_Parse(parser, text.data(), static_cast<int>(text.size()), XML_TRUE) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return parsed ? Milliseconds(start, Clock::now()) : -1.0;
}

int Usage(const char* program)
{
    std::fprintf(stderr, "usage: %s IN.svg OUT.png SCALE [--expat]   (SCALE in pixels per millimetre)\n", program);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    const char* program = argc > 0 ? argv[0] : "export_bench";
    double scale = 0.0;
    const bool withExpat = argc == 5 && std::string(argv[4]) == "--expat";
    if ((argc != 4 && !withExpat) || !ParseScale(argv[3], scale))
        return Usage(program);

    const Clock::time_point start = Clock::now();
    GL_Project* project = EmptyProject();
    const SvgLoadResult loaded = LoadSvg(argv[1], project);
    const Clock::time_point read = Clock::now();
    if (!loaded.ok) {
        std::fprintf(stderr, "%s: %s\n", program, loaded.message.c_str());
        DeleteDrawing(project);
        return 1;
    }
    if (!loaded.notice.empty())
        std::fprintf(stderr, "%s: notice: %s\n", program, loaded.notice.c_str());

    const double width = std::lround(project->GetPageWidth() * scale);
    const double height = std::lround(project->GetPageHeight() * scale);
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        std::fprintf(stderr, "%s: a picture of %.0f x %.0f pixels is out of range\n", program, width, height);
        DeleteDrawing(project);
        return 1;
    }
    std::unique_ptr<RenderBuffer> buffer;
    try {
        buffer = std::make_unique<RenderBuffer>(static_cast<int32_t>(width), static_cast<int32_t>(height));
    } catch (const RenderBuffer::New&) {
    } catch (const std::bad_alloc&) {
    }
    if (!buffer) {
        std::fprintf(stderr, "%s: no memory for %.0f x %.0f pixels\n", program, width, height);
        DeleteDrawing(project);
        return 1;
    }
    buffer->SetScale(scale);
    project->RenderForExport(buffer.get());
    const Clock::time_point rendered = Clock::now();

    std::string reason;
    const int written = WritePng(argv[2], buffer->GetPixels(), static_cast<unsigned>(width),
                                 static_cast<unsigned>(height), static_cast<unsigned>(buffer->GetStride()), &reason);
    const Clock::time_point end = Clock::now();
    const long objects = CountObjects(project);
    DeleteDrawing(project);
    if (written != PNGWRITE_OK) {
        std::fprintf(stderr, "%s: %s: %s\n", program, argv[2], reason.c_str());
        return 1;
    }
    const int bands = RenderBandCount(static_cast<int32_t>(width), static_cast<int32_t>(height));
    std::printf("read_ms=%.3f render_ms=%.3f write_ms=%.3f total_ms=%.3f width=%.0f height=%.0f objects=%ld bands=%d",
                Milliseconds(start, read), Milliseconds(read, rendered), Milliseconds(rendered, end),
                Milliseconds(start, end), width, height, objects, bands);
    if (withExpat)
        std::printf(" expat_ms=%.3f", ExpatAloneMilliseconds(argv[1]));
    std::printf("\n");
    return 0;
}
