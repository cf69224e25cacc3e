#include "app/DocumentActions.h"

#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "app/Application.h"
#include "ui/Catalog.h"
#include "ui/ClassRegistry.h"
#include "app/Display.h"
#include "app/FileRequest.h"
#include "ui/PrivateIds.h"
#include "files/RegularFile.h"
#include "files/SvgReader.h"
#include "files/SVGSaver.h"
#include "model/GL_Project.h"
#include "platform/Dos.h"

namespace {

// Catalog ids of the questions and their gadgets.
enum : int32_t {
    TXT_DRAWING_CHANGED = 92,
    TXT_SAVE = 93,
    TXT_DISCARD = 94,
    TXT_CANCEL = 95,
    TXT_OK = 86,
};

// A drawing's name holds at most GL_Object::kMaxNameLength bytes, so the
// file a drawing was saved to or loaded from is kept here whole, by drawing.
// An entry counts only while the drawing's name is still the one that file
// gave it: a drawing renamed since, or a new drawing made where an old one
// was, has no file.
std::unordered_map<const GL_Project*, std::string>& DrawingFiles()
{
    static std::unordered_map<const GL_Project*, std::string> files;
    return files;
}

std::string NameFor(const std::string& path)
{
    GL_Object probe;
    probe.SetName(path.c_str());
    return probe.GetName();
}

std::string Quoted(const std::string& path)
{
    return "\"" + path + "\"";
}

// A drawing with the page of pageLike and the one bare default layer the
// reader expects to fill.
GL_Project* NewDrawingLike(GL_Project& pageLike)
{
    auto* drawing = new GL_Project(pageLike.GetName(), pageLike.GetBox().x2, pageLike.GetBox().y2);
    drawing->SetPageFormat(pageLike.GetPageFormat());
    drawing->RemoveAll();
    return drawing;
}

// A drawing that was read only in part goes again; nothing else knows its
// objects yet.
void DiscardDrawing(GL_Project* drawing)
{
    drawing->DeleteFiller();
    delete drawing;
}

} // namespace

DocumentActions::DocumentActions(Display& canvas) : canvas(canvas) {}

Object* DocumentActions::Window() const
{
    return _win(canvas.Self());
}

Object* DocumentActions::Application() const
{
    Object* app = _app(canvas.Self());
    return app ? app : appObject;
}

LONG DocumentActions::Ask(const char* gadgets, const char* text)
{
    return MUI_Request(Application(), Window(), 0, nullptr, gadgets, "%s", text);
}

void DocumentActions::Tell(const std::string& text)
{
    const std::string gadgets = std::string("*") + GetString(TXT_OK);
    Ask(gadgets.c_str(), text.c_str());
}

// ------------------------------------------------------------ menu

void DocumentActions::MenuCommand(int32_t code)
{
    switch (code) {
    case MENUCMD_OPEN: Open(); break;
    case MENUCMD_SAVE: SaveToOwnFile(); break;
    case MENUCMD_SAVE_AS: SaveAs(); break;
    case MENUCMD_EXPORT_PNG: ExportPng(); break;
    default: break;
    }
}

void DocumentActions::Open()
{
    if (canvas.GetProject()->IsModified()) {
        const std::string gadgets = std::string(GetString(TXT_DISCARD)) + "|*" + GetString(TXT_CANCEL);
        if (Ask(gadgets.c_str(), GetString(TXT_DRAWING_CHANGED)) == 0)
            return;
    }
    FileRequest(canvas.Self(), FILEREQ_OPEN);
}

void DocumentActions::ExportPng()
{
    IClass* cl = FindClass("PNGExportWindow");
    Object* app = Application();
    if (!cl || !app)
        return;
    Object* window = NewObject(cl, nullptr, MUIA_PNGExportWindow_Project, canvas.GetProject(), TAG_DONE);
    if (!window)
        return;
    DoMethod(app, OM_ADDMEMBER, window);
    set(window, MUIA_Window_Open, TRUE);
}

// ------------------------------------------------------------ saving

std::string DocumentActions::FileOf(GL_Project* project)
{
    if (!project)
        return std::string();
    const auto found = DrawingFiles().find(project);
    if (found == DrawingFiles().end() || NameFor(found->second) != project->GetName())
        return std::string();
    return found->second;
}

bool DocumentActions::WriteDrawing(GL_Project* project, const std::string& path, std::string& error)
{
    SVGSaver saver;
    if (saver.SaveTo(project, path))
        return true;
    error = saver.GetError().empty() ? "Could not save " + Quoted(path) + "." : saver.GetError();
    return false;
}

void DocumentActions::BelongTo(GL_Project* project, const std::string& path)
{
    project->SetName(path.c_str());
    DrawingFiles()[project] = path;
    if (Object* window = Window())
        set(window, MUIA_Window_Title, FilePart(path.c_str()));
    project->SetModified(0);
}

bool DocumentActions::Save(const std::string& path)
{
    GL_Project* project = canvas.GetProject();
    std::string error;
    if (!WriteDrawing(project, path, error)) {
        Tell(error);
        return false;
    }
    BelongTo(project, path);
    return true;
}

bool DocumentActions::SaveToOwnFile()
{
    const std::string file = FileOf(canvas.GetProject());
    return file.empty() ? SaveAs() : Save(file);
}

bool DocumentActions::SaveAs()
{
    std::string path;
    return AskForDrawingFile(canvas.Self(), FILEREQ_SAVE_AS, path) && Save(path);
}

// ------------------------------------------------------------ loading

GL_Project* DocumentActions::ReadDrawing(const std::string& path, GL_Project& pageLike, std::string& error,
                                         std::string* notice)
{
    FILE* file = OpenRegularFile(path, error);
    if (!file)
        return nullptr;
    GL_Project* drawing = NewDrawingLike(pageLike);
    const std::string folder = DrawerOf(path);
    const SvgLoadResult result = LoadSvg(file, drawing, folder.empty() ? nullptr : folder.c_str());
    std::fclose(file);
    if (!result.ok) {
        DiscardDrawing(drawing);
        error = "Could not load " + Quoted(path) + ":\n" + result.message;
        return nullptr;
    }
    if (notice)
        *notice = result.notice;
    return drawing;
}

bool DocumentActions::Load(const std::string& path)
{
    if (path.empty())
        return false;
    std::string error, notice;
    GL_Project* drawing = ReadDrawing(path, *canvas.GetProject(), error, &notice);
    if (!drawing) {
        Tell(error);
        return false;
    }
    // The canvas breaks off its tool while the old drawing is still in
    // place, then hands the engine, the frame and the tools the new one.
    // The old drawing is not deleted: a window opened for it (an export
    // window) may still refer to it, and like every object the model
    // unlinks it stays in memory.
    canvas.ReplaceProject(drawing);
    canvas.UpdatePageSize();
    drawing->PrepareSnapping();
    // Named before the tree is filled: the tree's project row shows the name.
    BelongTo(drawing, path);
    if (Object* app = Application())
        DoMethod(app, MUIM_ObjectWindow_RefreshTree, drawing);
    // The drawing is open; what of it was left out is told once.
    if (!notice.empty())
        Tell(notice);
    return true;
}

// ------------------------------------------------------------ closing

bool DocumentActions::CloseRequest()
{
    if (canvas.GetProject()->IsModified()) {
        const std::string gadgets = std::string(GetString(TXT_SAVE)) + "|" + GetString(TXT_DISCARD) + "|*" +
                                    GetString(TXT_CANCEL);
        switch (Ask(gadgets.c_str(), GetString(TXT_DRAWING_CHANGED))) {
        case 1:
            if (!SaveToOwnFile())
                return false;
            break;
        case 2: break;
        default: return false;
        }
    }
    if (Object* app = Application())
        DoMethod(app, MUIM_Application_DisplayWindowClosed, Window());
    return true;
}
