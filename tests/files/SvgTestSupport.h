#pragma once

#include <memory>
#include <string>

class GL_Object;
class GL_Project;

// A drawing that deletes its layers, objects and fillers when it goes, so
// that the tests run clean under the leak checker.
struct DrawingDeleter {
    void operator()(GL_Project* project) const;
};
using Drawing = std::unique_ptr<GL_Project, DrawingDeleter>;

// A new A4 drawing with its one default layer, named after path.
Drawing NewDrawing(const char* path = "drawing.svg");

// A drawing as the canvas has it before a file is read into it.
Drawing EmptiedDrawing();

std::string WriteSvgText(GL_Project* project);

// The text after the first layer's construction block, up to the closing
// tag of the document (definitions included).
std::string BodyOf(const std::string& svg);

std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& text);

// A fresh folder for one test, under the build tree.
std::string NewTestFolder(const char* name);

// The fixture folder of the SVG tests.
std::string SvgDataPath(const char* name);
