// The real program under X: a rectangle drawn with the mouse is saved
// through the GTK file chooser, the file holds it, and opening the file
// again brings it back. Runs only where there is a display; the program
// gets an X server of its own when Xvfb is there, so that windows of tests
// running beside it cannot take its keyboard focus.
#include "files/SVGReader.h"
#include "model/GL_Layer.h"
#include "model/GL_Project.h"
#include "model/ObjectTypes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kProgram = PENUMBRIX_BINARY_DIR "/penumbrix";

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

bool OnPath(const char* tool)
{
    const std::string command = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// Waits for a condition, a bounded number of times: the program needs a
// moment for each window and each file.
bool WaitUntil(const std::function<bool()>& condition, double seconds = 30.0)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return condition();
}

// A child process; ended (by its pid) when the object goes, if still alive.
class Child {
public:
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { Stop(); }

    // Starts argv with extra environment entries, in folder, its output into log.
    bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
               const std::string& folder, const std::string& log)
    {
        pid = fork();
        if (pid < 0)
            return false;
        if (pid == 0) {
            const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out >= 0) {
                dup2(out, 1);
                dup2(out, 2);
            }
            const int none = open("/dev/null", O_RDONLY);
            if (none >= 0)
                dup2(none, 0);
            if (!folder.empty() && chdir(folder.c_str()) != 0)
                _exit(126);
            for (const std::string& entry : environment)
                putenv(strdup(entry.c_str()));
            unsetenv("PENUMBRIX_HEADLESS");
            std::vector<char*> args;
            for (const std::string& arg : argv)
                args.push_back(const_cast<char*>(arg.c_str()));
            args.push_back(nullptr);
            execvp(args[0], args.data());
            _exit(127);
        }
        return true;
    }

    // The exit status once it ended, -1 while it runs.
    int Poll()
    {
        if (pid <= 0)
            return status;
        int raw = 0;
        if (waitpid(pid, &raw, WNOHANG) == pid) {
            status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            pid = -1;
        }
        return status;
    }

    void Stop()
    {
        if (pid <= 0)
            return;
        kill(pid, SIGTERM);
        if (!WaitUntil([this] { return Poll() >= 0; }, 5.0)) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            pid = -1;
        }
    }

private:
    pid_t pid = -1;
    int status = -1;
};

// Runs a command on the test's display; its output, without the final line end.
std::string RunOn(const std::string& display, const std::string& command)
{
    const std::string line = "DISPLAY=" + display + " " + command + " 2>/dev/null";
    std::string output;
    if (FILE* pipe = popen(line.c_str(), "r")) {
        char chunk[256];
        while (size_t n = fread(chunk, 1, sizeof chunk, pipe))
            output.append(chunk, n);
        pclose(pipe);
    }
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
        output.pop_back();
    return output;
}

// The first line of text.
std::string FirstLine(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

struct Shape {
    int32_t type = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// The objects a file holds, as the program's reader reads them.
std::vector<Shape> ShapesIn(const std::string& path)
{
    std::vector<Shape> shapes;
    GL_Project project("read", 210.0, 297.0);
    project.RemoveAll();
    if (!LoadSvg(path.c_str(), &project).ok)
        return shapes;
    for (GL_Object* layer : project.GetChildren()) {
        for (GL_Object* object : static_cast<GL_List*>(layer)->GetChildren()) {
            const BBox& box = object->GetBox();
            shapes.push_back({object->GetType(), box.x1, box.y1, box.x2, box.y2});
        }
    }
    return shapes;
}

class SaveLoadEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* shared = std::getenv("DISPLAY");
        if (!shared || !*shared)
            GTEST_SKIP() << "no display";
        if (!OnPath("xdotool"))
            GTEST_SKIP() << "xdotool is not installed";
        ASSERT_TRUE(fs::exists(kProgram)) << kProgram;

        char pattern[] = "/tmp/penumbrix-e2e-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        for (const char* sub : {"env", "envarc", "home", "work"})
            fs::create_directory(folder + "/" + sub);
        display = shared;
        if (OnPath("Xvfb") && OnPath("xdpyinfo"))
            StartOwnServer();
    }

    void TearDown() override
    {
        program.Stop();
        server.Stop();
        std::error_code ignored;
        if (!folder.empty())
            fs::remove_all(folder, ignored);
    }

    void StartOwnServer()
    {
        for (int attempt = 0; attempt < 10; ++attempt) {
            const std::string candidate = ":" + std::to_string(500 + (getpid() + attempt * 37) % 400);
            const std::string lock = "/tmp/.X" + candidate.substr(1) + "-lock";
            if (fs::exists(lock))
                continue;
            server.Start({"Xvfb", candidate, "-screen", "0", "1600x1200x24", "-nolisten", "tcp"}, {}, "",
                         folder + "/xvfb.log");
            if (WaitUntil([&] { return server.Poll() < 0 && !RunOn(candidate, "xdpyinfo").empty(); }, 10.0)) {
                display = candidate;
                return;
            }
            server.Stop();
        }
    }

    std::string X(const std::string& command) { return RunOn(display, command); }
    std::string Work(const std::string& name) const { return folder + "/work/" + name; }

    // The id of the window whose whole title is title ('.' in it matched as
    // itself).
    std::string FindWindow(const std::string& title)
    {
        std::string pattern;
        for (char c : title)
            pattern += c == '.' ? std::string("\\.") : std::string(1, c);
        return FirstLine(X("xdotool search --name '^" + pattern + "$'"));
    }
    bool WaitForWindow(const std::string& title, std::string* id = nullptr)
    {
        std::string found;
        const bool ok = WaitUntil([&] { return !(found = FindWindow(title)).empty(); });
        if (id)
            *id = found;
        return ok;
    }

    // Types a path into the file chooser that is open now and takes it.
    void ChooseInFileChooser(const std::string& title, const std::string& path)
    {
        std::string chooser;
        ASSERT_TRUE(WaitForWindow(title, &chooser)) << "no \"" << title << "\" file chooser";
        // The name field may hold a proposed name with its stem selected.
        X("xdotool key --clearmodifiers ctrl+a");
        X("xdotool type --delay 15 '" + path + "'");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        X("xdotool key --clearmodifiers Return");
        ASSERT_TRUE(WaitUntil([&] { return FindWindow(title).empty(); })) << "the file chooser stayed open";
    }

    // The pointer over the drawing window, so that keys go to it.
    void PointAt(const std::string& window, int x, int y)
    {
        X("xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y));
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }

    void Press(const std::string& keys)
    {
        X("xdotool key --clearmodifiers " + keys);
    }

    std::string folder;
    std::string display;
    Child server;
    Child program;
};

TEST_F(SaveLoadEndToEnd, ARectangleDrawnIsSavedThroughTheFileChooserAndOpenedAgain)
{
    const std::vector<std::string> environment = {
        "DISPLAY=" + display,
        "PENUMBRIX_ENV_DIR=" + folder + "/env",
        "PENUMBRIX_ENVARC_DIR=" + folder + "/envarc",
        "HOME=" + folder + "/home",
        "XDG_CONFIG_HOME=" + folder + "/home/.config",
        "XDG_DATA_HOME=" + folder + "/home/.local/share",
        "XDG_CACHE_HOME=" + folder + "/home/.cache",
        "GSETTINGS_BACKEND=memory",
        "NO_AT_BRIDGE=1",
    };
    ASSERT_TRUE(program.Start({kProgram}, environment, folder + "/work", folder + "/program.log"));
    std::string window;
    ASSERT_TRUE(WaitForWindow("Unnamed.svg", &window)) << ReadFile(folder + "/program.log");

    // A rectangle: click, move, click in the middle of the canvas, which
    // fills most of the window.
    std::string width;
    std::string height;
    std::istringstream geometry(X("xdotool getwindowgeometry --shell " + window));
    for (std::string line; std::getline(geometry, line);) {
        if (line.rfind("WIDTH=", 0) == 0)
            width = line.substr(6);
        if (line.rfind("HEIGHT=", 0) == 0)
            height = line.substr(7);
    }
    ASSERT_FALSE(width.empty());
    ASSERT_FALSE(height.empty());
    const int w = std::stoi(width);
    const int h = std::stoi(height);
    PointAt(window, w * 35 / 100, h * 45 / 100);
    X("xdotool click 1");
    PointAt(window, w * 50 / 100, h * 52 / 100);
    PointAt(window, w * 65 / 100, h * 60 / 100);
    X("xdotool click 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    // A new drawing has no file: "Save" asks for one.
    const std::string saved = Work("rect.svg");
    Press("ctrl+s");
    ChooseInFileChooser("Save drawing", saved);
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(saved); })) << ReadFile(folder + "/program.log");
    EXPECT_TRUE(WaitForWindow("rect.svg"));

    const std::vector<Shape> shapes = ShapesIn(saved);
    ASSERT_EQ(shapes.size(), 1u) << ReadFile(saved);
    EXPECT_EQ(shapes[0].type, OBJTYPE_RECTANGLE);
    EXPECT_GT(shapes[0].x2 - shapes[0].x1, 5.0);
    EXPECT_GT(shapes[0].y2 - shapes[0].y1, 5.0);

    // Opened again (the drawing is unchanged: no question), the rectangle is
    // what the program holds: saving writes it back over a spoilt copy.
    const std::string copy = Work("copy.svg");
    fs::copy_file(saved, copy);
    PointAt(window, w / 2, h / 2);
    Press("ctrl+o");
    ChooseInFileChooser("Open drawing", copy);
    ASSERT_TRUE(WaitForWindow("copy.svg")) << ReadFile(folder + "/program.log");
    WriteFile(copy, "spoilt");
    PointAt(window, w / 2, h / 2);
    Press("ctrl+s");
    ASSERT_TRUE(WaitUntil([&] { return ShapesIn(copy).size() == 1; })) << ReadFile(copy);
    const std::vector<Shape> readBack = ShapesIn(copy);
    EXPECT_EQ(readBack[0].type, OBJTYPE_RECTANGLE);
    EXPECT_NEAR(readBack[0].x1, shapes[0].x1, 1e-3);
    EXPECT_NEAR(readBack[0].y1, shapes[0].y1, 1e-3);
    EXPECT_NEAR(readBack[0].x2, shapes[0].x2, 1e-3);
    EXPECT_NEAR(readBack[0].y2, shapes[0].y2, 1e-3);

    // An unchanged drawing quits without a question.
    Press("ctrl+q");
    EXPECT_TRUE(WaitUntil([&] { return program.Poll() >= 0; })) << "the program did not end";
    EXPECT_EQ(program.Poll(), 0) << ReadFile(folder + "/program.log");
}

} // namespace
