/*
 * Converts a byte stream to base64 text and back, one group of three bytes or four characters at a
 * time. Encode and Decode pull their input through GetByte, which refills a shared block buffer,
 * and Encode sends its characters through PutChar, which breaks the lines. The end of input and a
 * failed read both arrive as -1, so the two loops consult readFailed to tell them apart. The end
 * state persists in the object, so SetStreams must come before each further pass.
 */
#include "files/Base64.h"

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Real values are 0 to 63, so this bit alone marks a character as foreign.
constexpr uint8_t kNotInAlphabet = 0x80;

// The value of every character for decoding; '=' counts as 0.
struct DecodeTable {
    uint8_t value[256];
    DecodeTable()
    {
        for (uint8_t& v : value)
            v = kNotInAlphabet;
        for (int i = 0; i < 64; ++i)
            value[static_cast<unsigned char>(kAlphabet[i])] = static_cast<uint8_t>(i);
        // Giving '=' a value lets it pass the alphabet check in Decode and add only zero bits.
        value[static_cast<unsigned char>('=')] = 0;
    }
};

const DecodeTable kDecode;

} // namespace

Base64Codec::Base64Codec()
    : input(stdin), output(stdout)
{
}

// Discards buffered bytes and the end state of the previous input. The streams are not closed
// here; they stay with the caller.
void Base64Codec::SetStreams(FILE* in, FILE* out)
{
    input = in;
    output = out;
    filled = position = 0;
    atEnd = readFailed = false;
    lineLength = 0;
}

Base64Codec::Status Base64Codec::Fail(Status status, const std::string& text)
{
    error = text;
    std::fputs(text.c_str(), stderr);
    return status;
}

bool Base64Codec::ReadBlock()
{
    filled = std::fread(buffer, 1, sizeof buffer, input);
    position = 0;
    // A short block still counts as success; only an empty one ends the input, whether by end of
    // file or by error.
    if (filled == 0) {
        atEnd = true;
        readFailed = std::ferror(input) != 0;
    }
    return filled > 0;
}

int Base64Codec::GetByte()
{
    // Once atEnd is set the stream is not read again. Bytes come back as 0 to 255, so -1 cannot be
    // mistaken for data.
    if (position >= filled && (atEnd || !ReadBlock()))
        return -1;
    return buffer[position++];
}

int Base64Codec::SkipSpace()
{
    int c;
    do {
        // The test for -1 comes first because -1 is also below ' ' and would loop forever.
        c = GetByte();
    } while (c != -1 && c <= ' ');
    return c;
}

bool Base64Codec::PutChar(char c)
{
    // The break is written before character 73, not after character 72. Thus 54 input bytes,
    // exactly 72 characters, end with the single line end that Encode adds.
    if (lineLength >= kLineLength) {
        if (std::fputs("\r\n", output) == EOF)
            return false;
        lineLength = 0;
    }
    ++lineLength;
    return std::fputc(c, output) != EOF;
}

Base64Codec::Status Base64Codec::EncodeFile(const char* path, FILE* out)
{
    FILE* in = path ? std::fopen(path, "r") : nullptr;
    if (!in || !out) {
        if (in)
            std::fclose(in);
        return Fail(BASE64_NO_STREAM, "Cannot open the input file.\n");
    }
    SetStreams(in, out);
    Status status = Encode();
    // Only the input is closed; out stays open for the caller.
    std::fclose(in);
    return status;
}

Base64Codec::Status Base64Codec::Encode()
{
    error.clear();
    if (!input || !output)
        return Fail(BASE64_NO_STREAM, "No input or output stream.\n");
    for (;;) {
        int bytes[3];
        int count = 0;
        // At the end of input the -1 is stored but not counted, and the loop below overwrites it
        // with 0.
        while (count < 3 && (bytes[count] = GetByte()) != -1)
            ++count;
        if (count == 0)
            break;
        for (int i = count; i < 3; ++i)
            bytes[i] = 0;
        // "Ma" (77, 97) becomes 0x4d6100, whose 6-bit parts are 19, 22, 4 and 0. With count 2 the
        // last is replaced by '=', giving "TWE=".
        const unsigned group = (unsigned(bytes[0]) << 16) | (unsigned(bytes[1]) << 8) | unsigned(bytes[2]);
        const char out[4] = {kAlphabet[(group >> 18) & 63], kAlphabet[(group >> 12) & 63],
                             count > 1 ? kAlphabet[(group >> 6) & 63] : '=', count > 2 ? kAlphabet[group & 63] : '='};
        for (char c : out) {
            if (!PutChar(c))
                return Fail(BASE64_WRITE_ERROR, "Cannot write the output file.\n");
        }
        if (count < 3)
            break;
    }
    if (readFailed)
        return Fail(BASE64_READ_ERROR, "Cannot read the input file.\n");
    // Even empty input yields one line end. The flush brings out write errors still hidden in the
    // stream's buffer.
    if (std::fputs("\r\n", output) == EOF || std::fflush(output) != 0)
        return Fail(BASE64_WRITE_ERROR, "Cannot write the output file.\n");
    return BASE64_OK;
}

Base64Codec::Status Base64Codec::Decode()
{
    error.clear();
    if (!input || !output)
        return Fail(BASE64_NO_STREAM, "No input or output stream.\n");
    for (;;) {
        int chars[4];
        uint8_t values[4];
        int count = 0;
        while (count < 4) {
            int c = SkipSpace();
            if (c == -1)
                break;
            if (kDecode.value[c] & kNotInAlphabet) {
                if (errorCheck)
                    return Fail(BASE64_ILLEGAL_CHARACTER,
                                std::string("Illegal character '") + static_cast<char>(c) + "' in input file.\n");
                continue;
            }
            chars[count] = c;
            values[count] = kDecode.value[c];
            ++count;
        }
        // Tested before the count, so a failed read is not reported as an incomplete file.
        if (readFailed)
            return Fail(BASE64_READ_ERROR, "Cannot read the input file.\n");
        if (count == 0)
            break;
        // With checking off, one to three leftover characters are dropped and the result is still
        // BASE64_OK.
        if (count < 4) {
            if (errorCheck)
                return Fail(BASE64_INCOMPLETE, "Input file incomplete.\n");
            break;
        }
        // The casts cut each byte to 8 bits: for "TWE=" the values 19, 22, 4, 0 give 77, 97 and 0.
        const unsigned char out[3] = {static_cast<unsigned char>((values[0] << 2) | (values[1] >> 4)),
                                      static_cast<unsigned char>((values[1] << 4) | (values[2] >> 2)),
                                      static_cast<unsigned char>((values[2] << 6) | values[3])};
        // The characters themselves are needed here, because 'A' and '=' both have the value 0.
        // "TWE=" writes two bytes.
        const size_t bytes = chars[2] == '=' ? 1 : (chars[3] == '=' ? 2 : 3);
        if (std::fwrite(out, 1, bytes, output) != bytes)
            return Fail(BASE64_WRITE_ERROR, "Cannot write the output file.\n");
        // Filling marks the last group, so whatever follows it is not decoded.
        if (bytes < 3)
            break;
    }
    if (std::fflush(output) != 0)
        return Fail(BASE64_WRITE_ERROR, "Cannot write the output file.\n");
    return BASE64_OK;
}

void Base64Codec::Usage(const char* programName, FILE* stream)
{
    const char* name = programName ? programName : "";
    std::fprintf(stream, "%s  --  Encode/decode file as base64.  Call:\n", name);
    std::fprintf(stream, "            %s [-e[ncode] / -d[ecode]] [-n] [infile] [outfile]\n", name);
    std::fputs("\n", stream);
    std::fputs("Options:\n", stream);
    std::fputs("           -D         Decode base64 encoded file\n", stream);
    std::fputs("           -E         Encode file into base64\n", stream);
    std::fputs("           -N         Ignore errors when decoding\n", stream);
    std::fputs("           -U         Print this message\n", stream);
    std::fputs("\n", stream);
}
