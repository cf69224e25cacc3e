// File names, the current directory, waiting, and "PROGDIR:".
//
// Paths are the host's ("/home/ann/a.svg"). "PROGDIR:" at the start of a
// path names the folder of the installed program data: the environment
// variable PENUMBRIX_PROGDIR when set and not empty, else the build's data
// folder. ResolveProgDir turns such a path into a real one; every call here
// treats "PROGDIR:" as a drawer of its own.
//
// Every call that fills a caller's buffer reports when the result does not
// fit and leaves the buffer as it was; the std::string forms cannot run out
// of room.
#pragma once

#include "platform/Intuition.h"

#include <string>

// The name after the last '/' (after "PROGDIR:" when there is no '/'): a
// pointer into path; path itself for a plain file name.
const char* FilePart(const char* path);
char* FilePart(char* path);

// Where the drawer part of path ends: writing a 0 there leaves the drawer.
// That is the last '/' (just past it for the root's "/"), the end of
// "PROGDIR:", or path itself for a plain file name.
const char* PathPart(const char* path);
char* PathPart(char* path);

// The drawer part of path, as PathPart cuts it ("" for a plain file name).
std::string DrawerOf(const std::string& path);

// Appends file to the drawer in buffer (size bytes in all, the final 0
// counted), with a '/' between them when needed. An absolute file (starting
// with '/' or "PROGDIR:") replaces the drawer; an empty drawer gives file.
// Answers FALSE, and leaves buffer unchanged, when the result does not fit.
BOOL AddPart(char* buffer, const char* file, ULONG size);
// The same join; never fails.
void AddPart(std::string& drawer, const std::string& file);
std::string JoinPath(const std::string& drawer, const std::string& file);

// The current directory into buffer (size bytes, final 0 counted): TRUE on
// success, FALSE when it cannot be had or does not fit (buffer then holds
// an empty string when size > 0).
BOOL GetCurrentDirName(char* buffer, LONG size);
// The current directory; false when it cannot be had.
bool GetCurrentDirName(std::string& name);

// Waits ticks of 1/50 second.
void Delay(ULONG ticks);

// Ticks per second of Delay.
constexpr ULONG TICKS_PER_SECOND = 50;

// The folder "PROGDIR:" stands for, without a final '/'.
std::string ProgramDataDirectory();
// "PROGDIR:x" becomes <program data folder>/x; other paths are returned as
// they are.
std::string ResolveProgDir(const std::string& path);
