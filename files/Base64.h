#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// A stream codec for base64 (RFC 4648: A-Z, a-z, 0-9, '+', '/', '=' filling
// the last group). Encoded output is broken into lines of 72 characters
// ended by "\r\n". It works between two buffered streams, the standard input
// and output until others are set.
//
// A fault never ends the program: every operation answers a status, and
// the fault's text is written to the standard error stream and kept.
class Base64Codec {
public:
    enum Status {
        BASE64_OK = 0,
        BASE64_NO_STREAM,         // an input or output stream is missing
        BASE64_ILLEGAL_CHARACTER, // decoding met a character outside the alphabet
        BASE64_INCOMPLETE,        // the input ended inside a group
        BASE64_READ_ERROR,
        BASE64_WRITE_ERROR,
    };

    static constexpr int kLineLength = 72;
    static constexpr size_t kBufferSize = 256;

    Base64Codec();

    void SetStreams(FILE* input, FILE* output);
    // On (the default), decoding stops at a character outside the alphabet
    // and at an input that ends inside a group; off, bad characters are
    // skipped.
    void SetErrorCheck(bool check) { errorCheck = check; }

    // Opens path (mode "r") as the input and encodes it to output.
    Status EncodeFile(const char* path, FILE* output);
    Status Encode();
    Status Decode();

    // The usage text of a command-line front end, with its program name.
    static void Usage(const char* programName, FILE* stream = stderr);

    // The text of the last fault; empty after success.
    const std::string& GetError() const { return error; }

private:
    bool ReadBlock();
    int GetByte();     // the next input byte, or -1 at the end
    int SkipSpace();   // the next byte above 32, or -1 at the end
    bool PutChar(char c);
    Status Fail(Status status, const std::string& text);

    FILE* input;
    FILE* output;
    unsigned char buffer[kBufferSize];
    size_t filled = 0;
    size_t position = 0;
    bool atEnd = false;
    bool readFailed = false;
    int lineLength = 0;
    bool errorCheck = true;
    std::string error;
};
