// Running the real program for end-to-end tests: a private X server of its
// own (so no other test's windows are in the way), private settings
// folders and working folder, the user's actions through xdotool, and the
// screen read back as pixels.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace e2e {

// Why end-to-end tests cannot run here, or "" when they can: they need a
// display to be asked for (DISPLAY set), Xvfb and xdotool.
std::string MissingTools();

// A private X server, started on a free display number and stopped again.
class PrivateDisplay {
public:
    PrivateDisplay();
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;
    bool Ready() const { return !name_.empty(); }
    const std::string& Name() const { return name_; } // ":N"

private:
    pid_t pid_ = -1;
    std::string name_;
};

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};

// An RGB picture of part of the screen.
class Picture {
public:
    Picture() = default;
    explicit Picture(GdkPixbuf* pixbuf);
    ~Picture();
    Picture(Picture&& other) noexcept;
    Picture& operator=(Picture&& other) noexcept;
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool Valid() const { return pixbuf_ != nullptr; }
    int Width() const;
    int Height() const;
    // 0xRRGGBB; black outside the picture.
    unsigned Pixel(int x, int y) const;
    bool Save(const std::string& path) const;
    GdkPixbuf* Pixbuf() const { return pixbuf_; }

private:
    GdkPixbuf* pixbuf_ = nullptr;
};

// The program, started on a display with a fresh working folder and fresh
// settings folders; killed when the object goes if it is still running.
class Program {
public:
    explicit Program(const std::string& display);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Extra variables for the program's environment ("NAME=value"); before Start.
    void SetEnv(const std::string& assignment) { extraEnv_.push_back(assignment); }
    // Variables taken out of the inherited environment; before Start.
    void UnsetEnv(const std::string& name) { removedEnv_.push_back(name); }
    bool Start();
    pid_t Pid() const { return pid_; }
    const std::string& Folder() const { return folder_; }

    // The id of the visible window whose title matches the regular
    // expression, waiting for it to map; 0 when none came.
    unsigned long WaitForWindow(const std::string& titlePattern, int seconds = 30) const;
    Geometry GeometryOf(unsigned long window) const;
    // Runs xdotool with these arguments on the program's display.
    bool Xdotool(const std::string& arguments) const;
    // The screen as it is now.
    Picture Screenshot() const;
    // Screenshots until one satisfies check (at most seconds); the last one.
    template <typename Check>
    Picture WaitForScreen(Check check, int seconds = 15) const;

    // Waits for the program to end (at most seconds); true when it ended,
    // with its exit status in code (-signal when a signal killed it).
    bool WaitForExit(int seconds, int& code);
    void Signal(int signal) const;

    std::string Stdout() const;
    std::string Stderr() const;

private:
    std::string display_;
    std::string folder_;
    std::vector<std::string> extraEnv_;
    std::vector<std::string> removedEnv_;
    pid_t pid_ = -1;
};

template <typename Check>
Picture Program::WaitForScreen(Check check, int seconds) const
{
    Picture picture;
    for (int tries = 0; tries < seconds * 5; ++tries) {
        picture = Screenshot();
        if (picture.Valid() && check(picture))
            break;
        Xdotool("sleep 0.2");
    }
    return picture;
}

// The program built beside the tests.
std::string ProgramPath();
// A picture of the program's data (PROGDIR:images/name), or an invalid one.
Picture LoadToolImage(const std::string& name);

// Where the opaque pixels of image appear in picture, searched inside area;
// false when nowhere. x, y are the top left corner in picture coordinates.
bool FindImage(const Picture& picture, const Picture& image, const Geometry& area, int& x, int& y);

std::string ReadFile(const std::string& path);

// A point of the screen, in pixels.
struct ScreenPoint {
    int x, y;
};
// The xdotool command that moves the pointer there.
std::string MoveTo(ScreenPoint p);
// Polls condition every 100 ms until it holds (true) or seconds pass (false).
bool WaitUntil(const std::function<bool()>& condition, int seconds = 30);

} // namespace e2e
