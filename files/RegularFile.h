#pragma once

#include <cstdio>
#include <string>

// The file at path opened for reading ("rb"), when it is a regular file. A
// folder, a device or a pipe is refused by its kind before it is opened
// (opening some devices already does something, and a pipe blocks), and
// again once it is open, in case something else was put there in between.
// Null with a message for the user in error otherwise.
FILE* OpenRegularFile(const std::string& path, std::string& error);
