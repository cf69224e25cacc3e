#pragma once

#include <string>

#include "core/LineStyle.h"

class GL_Object;
class GL_Project;

// A drawing that deletes its layers, objects and fillers when it goes, so
// that the tests run clean under the leak checker. A default layer that a
// read replaced (the project only unlinks it) goes with it too.
class Drawing {
public:
    explicit Drawing(GL_Project* project) : project(project) {}
    Drawing(Drawing&& other) noexcept : project(other.project), defaultLayer(other.defaultLayer)
    {
        other.project = nullptr;
        other.defaultLayer = nullptr;
    }
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;
    ~Drawing();

    GL_Project* get() const { return project; }
    GL_Project* operator->() const { return project; }
    void KeepDefaultLayer(GL_Object* layer) { defaultLayer = layer; }

private:
    GL_Project* project;
    GL_Object* defaultLayer = nullptr;
};

// A new A4 drawing with its one default layer, named after path.
Drawing NewDrawing(const char* path = "drawing.svg");

// A drawing as the canvas has it before a file is read into it.
Drawing EmptiedDrawing();

// A drawing with every kind of object the files bring back, every line
// style setting and every kind of fill, over two named layers.
Drawing EveryKindOfObject();

std::string WriteSvgText(GL_Project* project);

// The text after the first layer's construction block, up to the closing
// tag of the document (definitions included).
std::string BodyOf(const std::string& svg);

std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& text);

LineStyle MakeStyle(double width, int32_t join, int32_t cap, uint32_t colour, std::initializer_list<double> dashes = {});

// A fresh folder for one test, under the build tree.
std::string NewTestFolder(const char* name);

// The fixture folder of the SVG tests.
std::string SvgDataPath(const char* name);
