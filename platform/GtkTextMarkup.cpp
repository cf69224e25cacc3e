/*
 * Turns texts with escape codes into Pango markup. TextCodesToMarkup converts the text to UTF-8,
 * gathers plain characters in a run, and at a code hands the run to MarkupBuilder under the old
 * style before it switches to the new one. The builder escapes the characters and keeps at most
 * one span open, while alignment and image handles go straight into the result.
 */
#include "platform/GtkTextMarkup.h"

#include <glib.h>

#include <cstdlib>

namespace mui {
namespace gtk {

namespace {

struct Style {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool highlight = false;

    bool Plain() const { return !bold && !italic && !underline && !highlight; }
};

std::string OpenSpan(const Style& s)
{
    if (s.Plain())
        return "";
    std::string span = "<span";
    if (s.bold)
        span += " weight=\"bold\"";
    if (s.italic)
        span += " style=\"italic\"";
    if (s.underline)
        span += " underline=\"single\"";
    if (s.highlight)
        span += " foreground=\"#3050b0\"";
    return span + ">";
}

// Runs of text share one span, so that a code in the middle of a text only
// closes what it opened.
class MarkupBuilder {
public:
    // The span opens only when there is text for it, so several codes in a row leave no empty
    // spans.
    void Text(const std::string& utf8)
    {
        if (utf8.empty())
            return;
        if (!open_ && !style_.Plain()) {
            out_ += OpenSpan(style_);
            open_ = true;
        }
        gchar* escaped = g_markup_escape_text(utf8.c_str(), static_cast<gssize>(utf8.size()));
        out_ += escaped;
        g_free(escaped);
    }

    // Closing before the style changes keeps spans from nesting; the next text opens one with the
    // complete style.
    void Restyle(const Style& next)
    {
        if (open_) {
            out_ += "</span>";
            open_ = false;
        }
        style_ = next;
    }

    Style& Current() { return style_; }

    std::string Finish()
    {
        Restyle(Style{});
        return out_;
    }

private:
    std::string out_;
    Style style_;
    bool open_ = false;
};

// The handle is read as hexadecimal; text that is no number gives a null handle.
APTR ParseHandle(const std::string& inside)
{
    return reinterpret_cast<APTR>(static_cast<uintptr_t>(std::strtoull(inside.c_str(), nullptr, 16)));
}

} // namespace

std::string ToUtf8(const std::string& text)
{
    if (g_utf8_validate(text.c_str(), static_cast<gssize>(text.size()), nullptr))
        return text;
    gchar* converted = g_convert(text.c_str(), static_cast<gssize>(text.size()), "UTF-8", "ISO-8859-1", nullptr,
                                 nullptr, nullptr);
    if (!converted)
        return std::string();
    std::string result = converted;
    g_free(converted);
    return result;
}

MarkupText TextCodesToMarkup(const std::string& raw)
{
    const std::string text = ToUtf8(raw);
    MarkupText result;
    MarkupBuilder markup;
    std::string run;
    auto flush = [&]() {
        markup.Text(run);
        result.plain += run;
        run.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        // Going byte by byte cannot split a character, as bytes of multi-byte UTF-8 characters are
        // all 0x80 or above.
        if (text[i] != '\33') {
            run += text[i];
            continue;
        }
        // A lone escape at the end of the text is dropped.
        if (i + 1 >= text.size())
            break;
        char code = text[++i];
        flush();
        Style next = markup.Current();
        switch (code) {
        case 'b': next.bold = true; break;
        case 'i': next.italic = true; break;
        case 'u': next.underline = true; break;
        // This resets the highlight too, but leaves the alignment alone.
        case 'n': next = Style{}; break;
        case 'l': result.xalign = 0.0f; break;
        case 'c': result.xalign = 0.5f; break;
        case 'r': result.xalign = 1.0f; break;
        case '2': next.highlight = false; break;
        case '8': next.highlight = true; break;
        default:
            if (i + 1 < text.size() && text[i + 1] == '[') {
                // For O[1a2b] the text inside is 1a2b and i ends on the closing bracket, which the
                // loop then steps over. Without a closing bracket the rest of the text is
                // swallowed.
                size_t close = text.find(']', i + 1);
                std::string inside = text.substr(i + 2, close == std::string::npos ? std::string::npos : close - i - 2);
                if (code == 'O')
                    result.images.push_back(ParseHandle(inside));
                i = close == std::string::npos ? text.size() : close;
            }
            break;
        }
        markup.Restyle(next);
    }
    flush();
    result.markup = markup.Finish();
    return result;
}

} // namespace gtk
} // namespace mui
