#include "wxJSONFile.h"

#include <nlohmann/json.hpp>
#include <wx/log.h>
#include <wx/stream.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Thrown by the parser callback to stop at a document nested too deeply.
struct NestingTooDeep
{
};

// Length of the valid UTF-8 sequence that starts at bytes[i], or 0.
size_t UTF8SequenceLength(const std::string& bytes, size_t i)
{
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    size_t length = 0;
    unsigned minimum = 0;
    unsigned code = 0;
    if (c < 0x80)
        return 1;
    if (c >= 0xC2 && c <= 0xDF)
    {
        length = 2;
        code = c & 0x1F;
        minimum = 0x80;
    }
    else if (c >= 0xE0 && c <= 0xEF)
    {
        length = 3;
        code = c & 0x0F;
        minimum = 0x800;
    }
    else if (c >= 0xF0 && c <= 0xF4)
    {
        length = 4;
        code = c & 0x07;
        minimum = 0x10000;
    }
    else
    {
        return 0;
    }
    if (i + length > bytes.size())
        return 0;
    for (size_t k = 1; k < length; ++k)
    {
        const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (next & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

// Offset of the first byte that is not part of valid UTF-8, or npos.
size_t FirstInvalidUTF8(const std::string& bytes)
{
    for (size_t i = 0; i < bytes.size();)
    {
        const size_t length = UTF8SequenceLength(bytes, i);
        if (length == 0)
            return i;
        i += length;
    }
    return std::string::npos;
}

// The bytes as text, each byte that is not UTF-8 written as "\xNN".
wxString ReadableText(const std::string& bytes)
{
    std::string readable;
    for (size_t i = 0; i < bytes.size();)
    {
        const size_t length = UTF8SequenceLength(bytes, i);
        if (length == 0)
        {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(bytes[i]));
            readable += hex;
            ++i;
            continue;
        }
        readable.append(bytes, i, length);
        i += length;
    }
    return wxString::FromUTF8(readable);
}

// Line and column (both from 1, the column in characters) of a byte offset.
void LineAndColumn(const std::string& bytes, size_t offset, int& line, int& column)
{
    line = 1;
    column = 1;
    for (size_t i = 0; i < offset && i < bytes.size(); ++i)
    {
        if (bytes[i] == '\n')
        {
            ++line;
            column = 1;
        }
        else if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80)
        {
            ++column;
        }
    }
}

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The tolerant JSON that map files are written in, made strict in one pass:
// comments become blanks (their line breaks stay); true, false and null in
// any letter case become lower case; a string followed by another string
// (with only blanks and comments between them) becomes one string, the
// characters between them moved behind it as blanks; arrays and objects still
// open at the end are closed there. Every byte before the end keeps its
// offset and line outside joined strings, so errors are reported where they
// are in the file.
std::string StrictText(const std::string& in)
{
    enum class State
    {
        Normal,
        InString,
        AfterString
    };
    std::string out;
    out.reserve(in.size() + 16);
    std::string gap;        // blanks read after a string's closing quote
    std::string moved;      // the characters between joined strings
    std::vector<char> open; // the closers of the arrays and objects open
    State state = State::Normal;
    const size_t n = in.size();
    size_t i = 0;
    // Blanks a comment that starts at i into sink; i ends on its last
    // character.
    auto comment = [&](std::string& sink) {
        const bool line = in[i + 1] == '/';
        sink += "  ";
        i += 2;
        for (; i < n; ++i)
        {
            if (line && in[i] == '\n')
            {
                --i; // the line break is read as a blank
                return;
            }
            if (!line && in[i] == '*' && i + 1 < n && in[i + 1] == '/')
            {
                sink += "  ";
                ++i;
                return;
            }
            sink += in[i] == '\n' ? '\n' : ' ';
        }
    };
    auto startsComment = [&] { return in[i] == '/' && i + 1 < n && (in[i + 1] == '/' || in[i + 1] == '*'); };
    for (; i < n; ++i)
    {
        const char c = in[i];
        if (state == State::InString)
        {
            out += c;
            if (c == '\\' && i + 1 < n)
                out += in[++i];
            else if (c == '"')
                state = State::AfterString;
            continue;
        }
        if (state == State::AfterString)
        {
            if (IsBlank(c))
            {
                gap += c;
                continue;
            }
            if (startsComment())
            {
                comment(gap);
                continue;
            }
            if (c == '"')
            {
                // The next piece of the same string.
                out.pop_back();
                moved += ' ';
                moved += gap;
                moved += ' ';
                gap.clear();
                state = State::InString;
                continue;
            }
            out += moved;
            out += gap;
            moved.clear();
            gap.clear();
            state = State::Normal;
        }
        if (c == '"')
        {
            out += c;
            state = State::InString;
        }
        else if (startsComment())
        {
            comment(out);
        }
        else if (c == '[' || c == '{')
        {
            open.push_back(c == '[' ? ']' : '}');
            out += c;
        }
        else if (c == ']' || c == '}')
        {
            if (!open.empty() && open.back() == c)
                open.pop_back();
            out += c;
        }
        else if (IsLetter(c))
        {
            size_t end = i;
            while (end < n && IsLetter(in[end]))
                ++end;
            std::string word = in.substr(i, end - i);
            std::string lower = word;
            for (char& letter : lower)
                letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
            out += (lower == "true" || lower == "false" || lower == "null") ? lower : word;
            i = end - 1;
        }
        else
        {
            out += c;
        }
    }
    out += moved;
    out += gap;
    if (state != State::InString)
        out.append(open.rbegin(), open.rend());
    return out;
}

// The reason of a parse error without the library's own prefix and position.
std::string ParseErrorReason(const std::string& what)
{
    const size_t column = what.find("column ");
    const size_t colon = column == std::string::npos ? std::string::npos : what.find(": ", column);
    if (colon != std::string::npos)
        return what.substr(colon + 2);
    const size_t bracket = what.find("] ");
    return bracket == std::string::npos ? what : what.substr(bracket + 2);
}
} // namespace

bool wxJSONFile::LoadFromFile(wxInputStream& stream, nlohmann::json& value)
{
    if (!stream.IsOk())
    {
        wxLogError("JSON file input stream error!");
        return false;
    }
    std::string bytes;
    char chunk[65536];
    for (;;)
    {
        stream.Read(chunk, sizeof chunk);
        const size_t got = stream.LastRead();
        if (got == 0)
            break;
        bytes.append(chunk, got);
    }
    if (stream.GetLastError() != wxSTREAM_NO_ERROR && stream.GetLastError() != wxSTREAM_EOF)
    {
        wxLogError("JSON file input stream error!");
        return false;
    }

    // Text that is not UTF-8 is reported where it starts, byte shown.
    const size_t invalid = FirstInvalidUTF8(bytes);
    if (invalid != std::string::npos)
    {
        int line = 0, column = 0;
        LineAndColumn(bytes, invalid, line, column);
        wxLogError("JSON parse error at line %d, column %d: the text is not UTF-8 (byte 0x%02X).", line, column,
                   static_cast<unsigned>(static_cast<unsigned char>(bytes[invalid])));
        wxLogError("%s", "ERROR: the JSON document is not well-formed");
        return false;
    }
    const std::string strict = StrictText(bytes);

    const nlohmann::json::parser_callback_t limitDepth =
        [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
            // depth counts the containers around the one being opened.
            if ((event == nlohmann::json::parse_event_t::object_start ||
                 event == nlohmann::json::parse_event_t::array_start) &&
                depth >= MaxDepth)
                throw NestingTooDeep();
            return true;
        };
    try
    {
        value = nlohmann::json::parse(strict, limitDepth, true, true);
    }
    catch (const NestingTooDeep&)
    {
        wxLogError("Invalid JSON file: arrays and objects nested deeper than %d levels.",
                   MaxDepth);
        return false;
    }
    catch (const nlohmann::json::parse_error& e)
    {
        // The library counts the byte it stopped at from 1; past the end of
        // the file's own text it stopped on a closer added there.
        const size_t offset = std::min<size_t>(e.byte > 0 ? e.byte - 1 : 0, bytes.size());
        int line = 0, column = 0;
        LineAndColumn(bytes, offset, line, column);
        wxLogError("%s", wxString::Format("JSON parse error at line %d, column %d: ", line, column) +
                             ReadableText(ParseErrorReason(e.what())));
        wxLogError("%s", "ERROR: the JSON document is not well-formed");
        return false;
    }
    catch (const nlohmann::json::exception& e)
    {
        wxLogError("%s", ReadableText(e.what()));
        wxLogError("%s", "ERROR: the JSON document is not well-formed");
        return false;
    }
    return true;
}

void wxJSONFile::GetString(const nlohmann::json& value, const wxString& member, wxString& text)
{
    if (!value.is_object())
        return;
    const auto found = value.find(member.utf8_string());
    if (found != value.end())
        text = ValueText(*found);
}

wxString wxJSONFile::ValueText(const nlohmann::json& value)
{
    switch (value.type())
    {
    case nlohmann::json::value_t::string:
        return wxString::FromUTF8(value.get_ref<const std::string&>());
    case nlohmann::json::value_t::number_integer:
        return wxString::Format("%lld", static_cast<long long>(value.get<std::int64_t>()));
    case nlohmann::json::value_t::number_unsigned:
        return wxString::Format("%llu", static_cast<unsigned long long>(value.get<std::uint64_t>()));
    case nlohmann::json::value_t::number_float:
    {
        std::ostringstream out;
        out.imbue(std::locale::classic());
        out.precision(10);
        out << value.get<double>();
        return out.str();
    }
    case nlohmann::json::value_t::boolean:
        return value.get<bool>() ? "true" : "false";
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::array:
        return wxString::Format("[%zu]", value.size());
    case nlohmann::json::value_t::object:
        return wxString::Format("{%zu}", value.size());
    default:
        return wxString();
    }
}
