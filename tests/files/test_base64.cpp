/*
 * Checks a base64 codec by feeding it bytes through temporary files and comparing the status,
 * output and error text that come back. Most cases go through one helper that sets up a fresh
 * codec for a single run in either direction, so no state passes between runs. The cases cover
 * padding, line breaks, round trips, early stops and faults, with error checking on and off.
 * Missing streams and the usage text are tested on the codec directly.
 */
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "files/Base64.h"

namespace {

// Runs the codec over text in memory and answers what it wrote.
struct CodecRun {
    Base64Codec::Status status;
    std::string output;
    std::string error;
};

// Both streams are rewound: the input because C requires repositioning between writing and reading
// the same stream, the output so that reading starts at its first byte. With errorCheck false the
// codec passes over faults instead of reporting them.
CodecRun Code(const std::string& text, bool encode, bool errorCheck = true)
{
    FILE* in = std::tmpfile();
    FILE* out = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), in);
    std::rewind(in);
    Base64Codec codec;
    codec.SetStreams(in, out);
    codec.SetErrorCheck(errorCheck);
    ::testing::internal::CaptureStderr();
    CodecRun run{encode ? codec.Encode() : codec.Decode(), "", ""};
    std::string printed = ::testing::internal::GetCapturedStderr();
    // Whatever reaches stderr must equal the stored error text, so a run without an error must
    // print nothing.
    EXPECT_EQ(printed, codec.GetError());
    run.error = codec.GetError();
    std::rewind(out);
    char chunk[512];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, out)) > 0)
        run.output.append(chunk, got);
    std::fclose(in);
    std::fclose(out);
    return run;
}

TEST(Base64, EncodesGroupsWithFillAndLineBreaks)
{
    std::string line;
    for (int i = 0; i < 18; ++i)
        line += "YWFh"; // "aaa"
    struct Case {
        std::string input;
        std::string output;
    };
    // Even empty input gives a line end. The bytes 00 ff 10 split into the six-bit values 0, 15,
    // 60 and 16, hence AP8Q; their explicit length keeps the leading zero byte.
    const Case cases[] = {
        {"", "\r\n"},
        {"f", "Zg==\r\n"},
        {"fo", "Zm8=\r\n"},
        {"foo", "Zm9v\r\n"},
        {"foob", "Zm9vYg==\r\n"},
        {std::string("\0\xff\x10", 3), "AP8Q\r\n"},
        // 54 bytes fill one line of 72 characters; the 55th starts a second.
        {std::string(54, 'a'), line + "\r\n"},
        {std::string(55, 'a'), line + "\r\nYQ==\r\n"},
    };
    for (const Case& c : cases) {
        CodecRun run = Code(c.input, true);
        EXPECT_EQ(run.status, Base64Codec::BASE64_OK);
        EXPECT_EQ(run.output, c.output) << c.input.size() << " bytes";
    }
}

TEST(Base64, DecodesWhatItEncodes)
{
    std::string bytes;
    // 37 is odd, so the first 256 steps already give every byte value once.
    for (int i = 0; i < 1000; ++i)
        bytes += static_cast<char>((i * 37) & 0xff);
    // The lengths leave remainders 0, 1 and 2 when divided by 3, so each form of padding is
    // decoded.
    for (size_t length : {0u, 1u, 2u, 3u, 299u, 1000u}) {
        CodecRun encoded = Code(bytes.substr(0, length), true);
        CodecRun decoded = Code(encoded.output, false);
        EXPECT_EQ(decoded.status, Base64Codec::BASE64_OK);
        EXPECT_EQ(decoded.output, bytes.substr(0, length)) << length;
    }
}

TEST(Base64, DecodingStopsAfterAShortGroup)
{
    EXPECT_EQ(Code("Zg==Zm9v", false).output, "f");
    EXPECT_EQ(Code("Zm8=Zm9v", false).output, "fo");
    EXPECT_EQ(Code(" Zm\r\n9v\t", false).output, "foo") << "blanks and line breaks are skipped";
}

TEST(Base64, DecodingFaultsAreReportedNotFatal)
{
    CodecRun illegal = Code("Zm9v*Zm9v", false);
    EXPECT_EQ(illegal.status, Base64Codec::BASE64_ILLEGAL_CHARACTER);
    EXPECT_EQ(illegal.error, "Illegal character '*' in input file.\n");
    EXPECT_EQ(illegal.output, "foo");

    CodecRun skipped = Code("Zm9v*Zm9v", false, false);
    EXPECT_EQ(skipped.status, Base64Codec::BASE64_OK);
    EXPECT_EQ(skipped.output, "foofoo");

    // Six characters make one whole group and leave two over without padding.
    CodecRun incomplete = Code("Zm9vZm", false);
    EXPECT_EQ(incomplete.status, Base64Codec::BASE64_INCOMPLETE);
    EXPECT_EQ(incomplete.error, "Input file incomplete.\n");
    EXPECT_EQ(Code("Zm9vZm", false, false).status, Base64Codec::BASE64_OK);

    Base64Codec codec;
    codec.SetStreams(nullptr, nullptr);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(codec.Decode(), Base64Codec::BASE64_NO_STREAM);
    EXPECT_EQ(codec.EncodeFile("/no/such/file", stdout), Base64Codec::BASE64_NO_STREAM);
    ::testing::internal::GetCapturedStderr();
}

TEST(Base64, UsageText)
{
    FILE* out = std::tmpfile();
    Base64Codec::Usage("b64", out);
    std::rewind(out);
    char text[1024] = {};
    size_t got = std::fread(text, 1, sizeof text - 1, out);
    std::fclose(out);
    EXPECT_EQ(std::string(text, got),
              "b64  --  Encode/decode file as base64.  Call:\n"
              "            b64 [-e[ncode] / -d[ecode]] [-n] [infile] [outfile]\n"
              "\n"
              "Options:\n"
              "           -D         Decode base64 encoded file\n"
              "           -E         Encode file into base64\n"
              "           -N         Ignore errors when decoding\n"
              "           -U         Print this message\n"
              "\n");
}

} // namespace
