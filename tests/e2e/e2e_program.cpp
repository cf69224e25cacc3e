/*
 * Starts the program under test on its own X server and lets a test act on it and look at it. A
 * display has to be ready first, because its name goes into the program's environment and into
 * each xdotool command. Start builds that environment and sends the output streams to files in a
 * temporary folder, which the tests read back later. Windows are found and input is sent through
 * xdotool run by the shell, while screenshots come through GDK as pixel buffers that can be
 * searched for colours or button images. The destructors stop the processes they started, reap
 * them and remove the folder.
 */
#include "e2e_program.h"

#include <gdk/gdk.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace e2e {

namespace {

bool OnPath(const char* tool)
{
    std::string command = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

std::string MakeTempFolder()
{
    // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string. An
    // empty result marks failure and makes Start refuse to run.
    std::string pattern = (std::filesystem::temp_directory_path() / "penumbrix-e2e-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    return made ? made : "";
}

// The output of a shell command, or "" when it failed.
std::string Capture(const std::string& command, bool& ok)
{
    ok = false;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return "";
    std::string out;
    char buffer[256];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    // ok turns true only when the shell exits with 0; text already read is returned either way.
    ok = pclose(pipe) == 0;
    return out;
}

std::vector<std::string> ChildEnvironment(const std::string& display, const std::string& folder,
                                          const std::vector<std::string>& extra,
                                          const std::vector<std::string>& removed)
{
    // These names are dropped from the inherited entries so that a value added below never stands
    // beside an old one. WAYLAND_DISPLAY and PENUMBRIX_HEADLESS are dropped without a new value
    // here.
    const std::vector<std::string> replaced = {"DISPLAY",
                                               "WAYLAND_DISPLAY",
                                               "PENUMBRIX_ENV_DIR",
                                               "PENUMBRIX_ENVARC_DIR",
                                               "PENUMBRIX_HEADLESS",
                                               "GSETTINGS_BACKEND",
                                               "NO_AT_BRIDGE"};
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry) {
        std::string assignment = *entry;
        // "DISPLAY=:0" gives "DISPLAY"; an entry without '=' counts as a name as a whole.
        std::string name = assignment.substr(0, assignment.find('='));
        bool drop = false;
        for (const std::string& r : replaced)
            drop = drop || r == name;
        for (const std::string& r : removed)
            drop = drop || r == name;
        if (!drop)
            env.push_back(assignment);
    }
    // Removing a variable must also hold back the value this function would add, or
    // UnsetEnv("DISPLAY") would still leave the program with a display.
    auto kept = [&](const char* name) {
        for (const std::string& r : removed) {
            if (r == name)
                return false;
        }
        return true;
    };
    if (kept("DISPLAY"))
        env.push_back("DISPLAY=" + display);
    env.push_back("PENUMBRIX_ENV_DIR=" + folder + "/env");
    env.push_back("PENUMBRIX_ENVARC_DIR=" + folder + "/envarc");
    // No settings daemon or accessibility bus on a private display.
    if (kept("GSETTINGS_BACKEND"))
        env.push_back("GSETTINGS_BACKEND=memory");
    env.push_back("NO_AT_BRIDGE=1");
    for (const std::string& e : extra)
        env.push_back(e);
    return env;
}

GdkDisplay* OpenGdkDisplay(const std::string& name)
{
    // GDK heeds the allowed backends only if they are set before the first display is opened, so
    // this happens once, ahead of the first open.
    static bool initialised = false;
    if (!initialised) {
        gdk_set_allowed_backends("x11");
        initialised = true;
    }
    return gdk_display_open(name.c_str());
}

} // namespace

std::string MissingTools()
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return "no display (DISPLAY is not set)";
    if (!OnPath("Xvfb"))
        return "Xvfb is not installed";
    if (!OnPath("xdotool"))
        return "xdotool is not installed";
    if (!std::filesystem::exists(ProgramPath()))
        return "the program was not built: " + ProgramPath();
    return "";
}

std::string ProgramPath()
{
    return std::string(PENUMBRIX_BINARY_DIR) + "/penumbrix";
}

// ------------------------------------------------------------ private display
PrivateDisplay::PrivateDisplay()
{
    // The server reports its display number through this pipe. Every early return leaves name_
    // empty, which Ready reports as false.
    int fds[2];
    if (pipe(fds) != 0)
        return;
    std::string fd = std::to_string(fds[1]);
    pid_ = fork();
    if (pid_ == 0) {
        close(fds[0]);
        int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, 0);
        dup2(devnull, 1);
        dup2(devnull, 2);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1000x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        // Reached only when exec fails. _exit skips the exit handlers and stdio buffers copied
        // from the test process; the pipe then closes and the parent reads end of file.
        _exit(127);
    }
    // The parent must give up its write end, or a server that dies early would never show as end
    // of file and the loop below would wait out its timeout.
    close(fds[1]);
    if (pid_ < 0) {
        close(fds[0]);
        return;
    }
    // The server writes its display number once it takes connections.
    std::string number;
    pollfd watch{fds[0], POLLIN, 0};
    char c = 0;
    // The timeout of 20 seconds applies to each byte, not to the whole number. Reading "99" and a
    // newline gives the name ":99".
    while (poll(&watch, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (!number.empty())
        name_ = ":" + number;
}

PrivateDisplay::~PrivateDisplay()
{
    // A failed fork leaves -1 here, and kill with -1 would signal every process the user may
    // signal.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
}

// ------------------------------------------------------------ pictures
Picture::Picture(GdkPixbuf* pixbuf) : pixbuf_(pixbuf) {}

// The picture owns one reference to its pixbuf and gives it up here; a moved-from picture holds
// null.
Picture::~Picture()
{
    if (pixbuf_)
        g_object_unref(pixbuf_);
}

Picture::Picture(Picture&& other) noexcept : pixbuf_(other.pixbuf_)
{
    other.pixbuf_ = nullptr;
}

Picture& Picture::operator=(Picture&& other) noexcept
{
    // Without this check a self-move would release the pixbuf and leave the picture empty.
    if (this != &other) {
        if (pixbuf_)
            g_object_unref(pixbuf_);
        pixbuf_ = other.pixbuf_;
        other.pixbuf_ = nullptr;
    }
    return *this;
}

int Picture::Width() const
{
    return pixbuf_ ? gdk_pixbuf_get_width(pixbuf_) : 0;
}

int Picture::Height() const
{
    return pixbuf_ ? gdk_pixbuf_get_height(pixbuf_) : 0;
}

unsigned Picture::Pixel(int x, int y) const
{
    // Returning 0 outside the picture lets callers scan a window that reaches past the screen edge
    // without clipping first.
    if (!pixbuf_ || x < 0 || y < 0 || x >= Width() || y >= Height())
        return 0;
    // Rows may be padded, so the offset uses the rowstride rather than width times channels.
    const guchar* row = gdk_pixbuf_get_pixels(pixbuf_) + y * gdk_pixbuf_get_rowstride(pixbuf_);
    const guchar* p = row + x * gdk_pixbuf_get_n_channels(pixbuf_);
    return (unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2];
}

bool Picture::Save(const std::string& path) const
{
    return pixbuf_ && gdk_pixbuf_save(pixbuf_, path.c_str(), "png", nullptr, nullptr);
}

Picture LoadToolImage(const std::string& name)
{
    std::string path = std::string(PENUMBRIX_BINARY_DIR) + "/data/images/" + name;
    return Picture(gdk_pixbuf_new_from_file(path.c_str(), nullptr));
}

namespace {

// Compares channel by channel with a tolerance of 24: 0x808080 matches 0x989898 but not 0x999999.
// The values are made signed first so that the difference can go below zero.
bool Close(unsigned a, unsigned b)
{
    for (int shift : {0, 8, 16}) {
        int ca = int((a >> shift) & 0xff), cb = int((b >> shift) & 0xff);
        if (std::abs(ca - cb) > 24)
            return false;
    }
    return true;
}

struct OpaquePixel {
    int x, y;
    unsigned rgb;
};

std::vector<OpaquePixel> OpaquePixels(GdkPixbuf* image)
{
    std::vector<OpaquePixel> pixels;
    // Without an alpha channel no pixel is listed, and FindImage then reports the image as not
    // found.
    if (!image || gdk_pixbuf_get_n_channels(image) != 4)
        return pixels;
    for (int y = 0; y < gdk_pixbuf_get_height(image); ++y) {
        const guchar* row = gdk_pixbuf_get_pixels(image) + y * gdk_pixbuf_get_rowstride(image);
        for (int x = 0; x < gdk_pixbuf_get_width(image); ++x) {
            const guchar* p = row + 4 * x;
            if (p[3] == 255)
                pixels.push_back({x, y, (unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2]});
        }
    }
    return pixels;
}

} // namespace

bool FindImage(const Picture& picture, const Picture& image, const Geometry& area, int& foundX, int& foundY)
{
    // Only the image's opaque pixels are sure to show unchanged on a button.
    std::vector<OpaquePixel> pixels = OpaquePixels(image.Pixbuf());
    // An empty list would match at the very first position, so it counts as not found.
    if (pixels.empty())
        return false;
    // The image must fit wholly inside the area: with y 100, height 50 and an image 16 rows tall,
    // the last row tried is 134. The first match from the top, then from the left, wins.
    for (int y = area.y; y + image.Height() <= area.y + area.height; ++y) {
        for (int x = area.x; x + image.Width() <= area.x + area.width; ++x) {
            bool all = true;
            for (const OpaquePixel& p : pixels) {
                if (!Close(picture.Pixel(x + p.x, y + p.y), p.rgb)) {
                    all = false;
                    break;
                }
            }
            if (all) {
                foundX = x;
                foundY = y;
                return true;
            }
        }
    }
    return false;
}

// ------------------------------------------------------------ the program
Program::Program(const std::string& display) : display_(display), folder_(MakeTempFolder()) {}

Program::~Program()
{
    // After WaitForExit has reaped the program pid_ is -1, so a number the system may have reused
    // is not signalled. The program is gone before its folder is removed.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    if (!folder_.empty())
        std::filesystem::remove_all(folder_, ignored);
}

bool Program::Start()
{
    if (folder_.empty())
        return false;
    std::vector<std::string> env = ChildEnvironment(display_, folder_, extraEnv_, removedEnv_);
    std::vector<char*> envp;
    // envp only points into the strings of env, so env must stay unchanged until the spawn is
    // done.
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = ProgramPath();
    std::string out = folder_ + "/stdout.txt";
    std::string err = folder_ + "/stderr.txt";

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The drawings a test saves under their default name land in its folder.
    std::string cwd = std::filesystem::current_path().string();
    // The child inherits the working folder, so the test process enters the new one just for the
    // spawn. The change affects the whole process, including any other threads.
    std::filesystem::current_path(folder_);
    char* argv[] = {program.data(), nullptr};
    int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, envp.data());
    std::filesystem::current_path(cwd);
    posix_spawn_file_actions_destroy(&actions);
    // pid_ is not dependable after a failed spawn; -1 turns Signal, WaitForExit and the
    // destructor's kill into no-ops.
    if (rc != 0)
        pid_ = -1;
    return pid_ > 0;
}

bool Program::Xdotool(const std::string& arguments) const
{
    // The arguments reach the shell unquoted, so one call can chain commands, as in "mousemove 10
    // 20 click 1". The call returns when xdotool ends, so "sleep 0.2" also serves as a pause.
    std::string command = "DISPLAY=" + display_ + " xdotool " + arguments + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

unsigned long Program::WaitForWindow(const std::string& titlePattern, int seconds) const
{
    // A search walks every window on the display and gives up on one that
    // goes away meanwhile (a dialog closing, a pop-up): that is no answer,
    // so it is asked again until the time is up.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        bool ok = false;
        // The pattern stands in single quotes and so must not contain one itself.
        std::string out = Capture("DISPLAY=" + display_ + " xdotool search --onlyvisible --name '" + titlePattern +
                                      "' 2>/dev/null",
                                  ok);
        // With several matches the first id printed is taken; empty output converts to 0 and leads
        // to another try. The time is checked after the search, so at least one search is made.
        if (unsigned long found = std::strtoul(out.c_str(), nullptr, 10))
            return found;
        if (std::chrono::steady_clock::now() > deadline)
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

Geometry Program::GeometryOf(unsigned long window) const
{
    Geometry g;
    bool ok = false;
    std::string out =
        Capture("DISPLAY=" + display_ + " xdotool getwindowgeometry --shell " + std::to_string(window), ok);
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        // A line such as "WIDTH=640" is split at '='; keys not listed below are ignored. When the
        // command prints nothing, the geometry stays all zero.
        size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        std::string key = line.substr(0, eq);
        int value = std::atoi(line.c_str() + eq + 1);
        if (key == "X")
            g.x = value;
        else if (key == "Y")
            g.y = value;
        else if (key == "WIDTH")
            g.width = value;
        else if (key == "HEIGHT")
            g.height = value;
    }
    return g;
}

Picture Program::Screenshot() const
{
    GdkDisplay* display = OpenGdkDisplay(display_);
    if (!display)
        return Picture();
    GdkWindow* root = gdk_screen_get_root_window(gdk_display_get_default_screen(display));
    // The copy starts at the root window's origin, so picture coordinates equal screen
    // coordinates. It lives in this process's memory and outlasts the connection closed next.
    GdkPixbuf* pixels =
        gdk_pixbuf_get_from_window(root, 0, 0, gdk_window_get_width(root), gdk_window_get_height(root));
    gdk_display_close(display);
    return Picture(pixels);
}

bool Program::WaitForExit(int seconds, int& code)
{
    if (pid_ <= 0)
        return false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    for (;;) {
        // WNOHANG returns 0 while the program runs, which keeps the deadline in force. On a
        // timeout code is left untouched and the program keeps running.
        pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_)
            break;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    pid_ = -1;
    // An exit with 20 gives 20, and death by SIGKILL gives -9.
    code = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? -WTERMSIG(status) : -1000;
    return true;
}

void Program::Signal(int signal) const
{
    if (pid_ > 0)
        kill(pid_, signal);
}

std::string Program::Stdout() const
{
    return ReadFile(folder_ + "/stdout.txt");
}

std::string Program::Stderr() const
{
    return ReadFile(folder_ + "/stderr.txt");
}

std::string ReadFile(const std::string& path)
{
    // A file that cannot be opened reads as an empty string, with no separate sign of failure.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string MoveTo(ScreenPoint p)
{
    return "mousemove " + std::to_string(p.x) + " " + std::to_string(p.y);
}

bool WaitUntil(const std::function<bool()>& condition, int seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    // The condition is tested before the clock, so it runs at least once even with 0 seconds. A
    // slow condition is not interrupted and can stretch the wait.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

} // namespace e2e
