#include "SvgTestSupport.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include <sys/stat.h>

#include "files/SVGSaver.h"
#include "model/GL_Layer.h"
#include "model/GL_Project.h"

namespace {

void DeleteChildren(GL_List* list)
{
    std::vector<GL_Object*> children(list->GetChildren().begin(), list->GetChildren().end());
    list->RemoveAll();
    for (GL_Object* child : children) {
        if (child->GetKind() & OBJKIND_LIST)
            DeleteChildren(static_cast<GL_List*>(child));
        delete child;
    }
}

} // namespace

void DrawingDeleter::operator()(GL_Project* project) const
{
    project->DeleteFiller();
    std::vector<GL_Object*> layers(project->GetChildren().begin(), project->GetChildren().end());
    project->GL_List::RemoveAll();
    for (GL_Object* object : layers) {
        auto* layer = static_cast<GL_Layer*>(object);
        DeleteChildren(layer);
        DeleteChildren(layer->GetConstructionLines());
        delete layer;
    }
    delete project;
}

Drawing NewDrawing(const char* path)
{
    return Drawing(new GL_Project(path, 210.0, 297.0));
}

Drawing EmptiedDrawing()
{
    Drawing drawing = NewDrawing("read.svg");
    // RemoveAll leaves a fresh default layer; the one made with the project
    // is unlinked and must go too.
    GL_Object* first = drawing->GetChild(0);
    drawing->RemoveAll();
    delete first;
    return drawing;
}

std::string WriteSvgText(GL_Project* project)
{
    SVGSaver saver;
    return saver.SaveToText(project);
}

std::string BodyOf(const std::string& svg)
{
    static const std::string kConstructEnd = "  </pq:construct > \n";
    size_t start = svg.find(kConstructEnd);
    size_t end = svg.rfind("</svg>\n");
    if (start == std::string::npos || end == std::string::npos)
        return "<not a drawing>";
    start += kConstructEnd.size();
    return svg.substr(start, end - start);
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteWholeFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::string NewTestFolder(const char* name)
{
    std::string base = std::string(PENUMBRIX_BINARY_DIR) + "/svg-test-files";
    mkdir(base.c_str(), 0755);
    std::string folder = base + "/" + name;
    std::string command = "rm -rf '" + folder + "'";
    if (std::system(command.c_str()) != 0)
        return folder;
    mkdir(folder.c_str(), 0755);
    return folder;
}

std::string SvgDataPath(const char* name)
{
    return std::string(PENUMBRIX_TEST_DATA) + "/svg/" + name;
}
