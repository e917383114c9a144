#include "wxJSONFile.h"

#include "TextDecoder.h"
#include "zwxFileCommon.h"

#include <nlohmann/json.hpp>
#include <wx/log.h>
#include <wx/stream.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <locale>
#include <new>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Thrown by the parser callback to stop at a document nested too deeply.
struct NestingTooDeep
{
};

// Offset of the first byte that is not part of valid UTF-8, or npos.
size_t FirstInvalidUTF8(const std::string& bytes)
{
    const size_t valid = TextDecoder::ValidUtf8Length(bytes.data(), bytes.size());
    return valid == bytes.size() ? std::string::npos : valid;
}

// The bytes as text, each byte that is not UTF-8 written as "\xNN".
wxString ReadableText(const std::string& bytes)
{
    std::string readable;
    for (size_t i = 0; i < bytes.size();)
    {
        const size_t valid = TextDecoder::ValidUtf8Length(bytes.data() + i, bytes.size() - i);
        readable.append(bytes, i, valid);
        i += valid;
        if (i < bytes.size())
        {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(bytes[i]));
            readable += hex;
            ++i;
        }
    }
    return wxString::FromUTF8(readable);
}

// Builds the value tree from the parser's events as the library's own parser
// does (a later member of an object replaces an earlier one of the same
// name), but stops at a document nested deeper than wxJSONFile::MaxDepth
// (the library's parser callback, the other way to watch the depth, rescans
// the enclosing container at the end of every object: quadratic in the
// number of features) and at a tree larger than wxJSONFile::MaxTreeBytes.
// With a reader, the elements of the root object's array member it names are
// handed over as they are read and not kept.
class TreeBuilder
{
public:
    using json = nlohmann::json;

    TreeBuilder(json& root, const wxJSONFile::ElementReader* reader) : m_root(root), m_reader(reader) {}

    bool null() { return Scalar(nullptr); }
    bool boolean(bool value) { return Scalar(value); }
    bool number_integer(json::number_integer_t value) { return Scalar(value); }
    bool number_unsigned(json::number_unsigned_t value) { return Scalar(value); }
    bool number_float(json::number_float_t value, const json::string_t&) { return Scalar(value); }
    bool string(json::string_t& value) { return Scalar(value); }
    bool binary(json::binary_t& value) { return Scalar(std::move(value)); }

    bool start_object(std::size_t)
    {
        Enter();
        m_stack.push_back(Add(json::value_t::object));
        return true;
    }
    bool start_array(std::size_t)
    {
        Enter();
        m_stack.push_back(Add(json::value_t::array));
        return true;
    }
    bool end_object() { return End(); }
    bool end_array() { return End(); }

    bool key(json::string_t& name)
    {
        Take(kMemberBytes + HeapBytes(name));
        m_member = &m_stack.back()->get_ref<json::object_t&>()[name];
        m_handOverNext = m_stack.size() == 1 && m_reader && name == m_reader->member;
        if (m_handOverNext && m_reader->restart)
            m_reader->restart();
        return true;
    }

    template <class Exception> bool parse_error(std::size_t, const std::string&, const Exception& error)
    {
        throw error;
    }

private:
    // The memory the tree takes, about as the library lays it out, and as
    // much more as an allocator adds to each block: a value in an array (with
    // room for as many more as the array grows), a member of an object (its
    // node in the tree of members), a container's own block, the block of a
    // string too long to be held in place.
    static constexpr size_t kBlockBytes = 16;
    static constexpr size_t kElementBytes = 2 * sizeof(json);
    static constexpr size_t kMemberBytes = 48 + sizeof(json::string_t) + sizeof(json) + kBlockBytes;
    static constexpr size_t kContainerBytes = sizeof(json::object_t) + kBlockBytes;
    static size_t HeapBytes(const json::string_t& text)
    {
        return text.size() < 16 ? 0 : text.size() + 1 + kBlockBytes;
    }
    static size_t OwnBytes(const json::string_t& text) { return kContainerBytes + HeapBytes(text); }
    static size_t OwnBytes(const json::binary_t& bytes) { return kContainerBytes + bytes.size() + kBlockBytes; }
    static size_t OwnBytes(json::value_t) { return kContainerBytes; }
    template <class Value> static size_t OwnBytes(const Value&) { return 0; }

    // Counts memory the tree takes; a tree that would take more than it may
    // is refused as memory running out is.
    void Take(size_t bytes)
    {
        m_bytes += bytes;
        if (m_bytes > wxJSONFile::MaxTreeBytes)
            throw std::bad_alloc();
    }

    // m_depth counts the containers around the one being opened.
    void Enter()
    {
        if (m_depth >= wxJSONFile::MaxDepth)
            throw NestingTooDeep();
        ++m_depth;
    }

    // Adds a value where the parser is and returns it.
    template <class Value> json* Add(Value&& value)
    {
        Take(OwnBytes(value));
        if (m_stack.empty())
        {
            m_root = json(std::forward<Value>(value));
            return &m_root;
        }
        json& parent = *m_stack.back();
        if (parent.is_array())
        {
            // An element handed over frees what it took when it goes.
            if (&parent == m_handedOver)
                m_bytesBeforeElement = m_bytes - OwnBytes(value);
            Take(kElementBytes);
            json::array_t& elements = parent.get_ref<json::array_t&>();
            elements.emplace_back(std::forward<Value>(value));
            return &elements.back();
        }
        *m_member = json(std::forward<Value>(value));
        if (m_handOverNext)
        {
            m_handOverNext = false;
            m_handedOver = m_member->is_array() ? m_member : nullptr;
        }
        return m_member;
    }

    template <class Value> bool Scalar(Value&& value)
    {
        Add(std::forward<Value>(value));
        HandOverCompleted();
        return true;
    }

    bool End()
    {
        --m_depth;
        m_stack.pop_back();
        HandOverCompleted();
        return true;
    }

    // Hands the value just completed to the reader when it is an element of
    // the array handed over.
    void HandOverCompleted()
    {
        if (!m_handedOver || m_stack.size() != 2 || m_stack.back() != m_handedOver)
            return;
        json::array_t& elements = m_handedOver->get_ref<json::array_t&>();
        if (m_reader->element)
            m_reader->element(elements.back());
        elements.pop_back();
        m_bytes = m_bytesBeforeElement;
    }

    json& m_root;
    const wxJSONFile::ElementReader* m_reader;
    std::vector<json*> m_stack; // the open arrays and objects
    json* m_member = nullptr;   // the member of an object whose name was read last
    bool m_handOverNext = false;
    json* m_handedOver = nullptr; // the root's array whose elements are handed over
    int m_depth = 0;
    size_t m_bytes = 0;             // the memory the tree takes (see Take)
    size_t m_bytesBeforeElement = 0; // m_bytes before the element being handed over
};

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

// The strict text as it is written: the input itself as long as nothing has
// changed, a copy from the first change on. What is only added after the
// whole input is added to the input itself, not to a copy of all of it.
class StrictWriter
{
public:
    StrictWriter(std::string& in, std::string& copy) : m_in(in), m_out(copy) {}

    // Adds c after the whole input has been written.
    void Append(char c)
    {
        if (!m_copying && m_length == m_in.size())
        {
            m_in += c;
            ++m_length;
            return;
        }
        *this += c;
    }

    StrictWriter& operator+=(char c)
    {
        if (!m_copying)
        {
            if (m_length < m_in.size() && m_in[m_length] == c)
            {
                ++m_length;
                return *this;
            }
            m_copying = true;
            m_out.reserve(m_in.size() + 16);
            m_out.assign(m_in, 0, m_length);
        }
        m_out += c;
        ++m_length;
        return *this;
    }
    StrictWriter& operator+=(const std::string& text)
    {
        for (const char c : text)
            *this += c;
        return *this;
    }
    void pop_back()
    {
        --m_length;
        if (m_copying)
            m_out.pop_back();
    }
    // What was written (all of the input, when nothing changed).
    const std::string& Text() const { return m_copying ? m_out : m_in; }

private:
    std::string& m_in;
    std::string& m_out;
    size_t m_length = 0; // characters written
    bool m_copying = false;
};

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A string or number too long for a document, and where it starts (npos
// when there is none).
struct LongToken
{
    size_t at = std::string::npos; // offset of the token's first byte
    bool string = false;           // a string, else a number
};

bool IsNumberChar(char c)
{
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// The tolerant JSON that map files are written in, made strict in one pass:
// comments become blanks (their line breaks stay); true, false and null in
// any letter case become lower case; a string followed by another string
// (with only blanks and comments between them) becomes one string, the
// characters between them moved behind it as blanks; arrays and objects still
// open at the end are closed there. Every byte before the end keeps its
// offset and line outside joined strings, so errors are reported where they
// are in the file. The result is the input itself when it is strict already
// or needs only closers at the end (added to it), else copy, which holds the
// strict text.
//
// Pieces are joined across at most wxJSONFile::MaxTokenBytes of blanks and
// comments. A string (its pieces together) or a number longer than
// wxJSONFile::MaxTokenBytes ends the pass: tooLong then tells where it
// starts.
const std::string& StrictText(std::string& in, std::string& copy, LongToken& tooLong)
{
    const size_t most = wxJSONFile::MaxTokenBytes;
    size_t tokenStart = 0;  // where the string or number being read starts
    size_t tokenBytes = 0;  // its bytes so far (a string's pieces together)
    enum class State
    {
        Normal,
        InString,
        AfterString
    };
    StrictWriter out(in, copy);
    std::string gap;        // blanks read after a string's closing quote
    std::string moved;      // the characters between joined strings
    std::vector<char> open; // the closers of the arrays and objects open
    State state = State::Normal;
    const size_t n = in.size();
    size_t i = 0;
    // Blanks a comment that starts at i into sink; i ends on its last
    // character.
    auto comment = [&](auto& sink) {
        const bool line = in[i + 1] == '/';
        sink += ' ';
        sink += ' ';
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
                sink += ' ';
                sink += ' ';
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
            if (++tokenBytes > most)
            {
                tooLong = LongToken{tokenStart, true};
                return out.Text();
            }
            out += c;
            if (c == '\\' && i + 1 < n)
                out += in[++i];
            else if (c == '"')
                state = State::AfterString;
            continue;
        }
        if (state == State::AfterString)
        {
            if (IsBlank(c) && gap.size() < most)
            {
                gap += c;
                continue;
            }
            if (startsComment() && gap.size() < most)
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
            tokenBytes = 0;
        }
        // A number's characters (the letters e and E are words of their own
        // below).
        if (!IsNumberChar(c))
        {
            tokenBytes = 0;
        }
        else if (tokenBytes++ == 0)
        {
            tokenStart = i;
        }
        else if (tokenBytes > most)
        {
            tooLong = LongToken{tokenStart, false};
            return out.Text();
        }
        if (c == '"')
        {
            out += c;
            state = State::InString;
            tokenStart = i;
            tokenBytes = 1;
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
            if (end - i > 1)
                tokenBytes = 0; // no exponent's letter
            // The letters are ASCII: lower case without the locale. A word
            // longer than "false" is none of the three.
            std::string lower = in.substr(i, std::min<size_t>(end - i, 6));
            for (char& letter : lower)
                if (letter >= 'A' && letter <= 'Z')
                    letter = static_cast<char>(letter - 'A' + 'a');
            if (lower == "true" || lower == "false" || lower == "null")
                out += lower;
            else
                for (size_t k = i; k < end; ++k)
                    out += in[k];
            i = end - 1;
        }
        else
        {
            out += c;
        }
    }
    out += moved;
    out += gap;
    // Nested deeper than a document may be, the parser stops before the end.
    if (state != State::InString && open.size() <= static_cast<size_t>(wxJSONFile::MaxDepth))
        for (auto closer = open.rbegin(); closer != open.rend(); ++closer)
            out.Append(*closer);
    return out.Text();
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
    return LoadFromFile(stream, value, nullptr);
}

bool wxJSONFile::LoadFromFile(wxInputStream& stream, nlohmann::json& value, const ElementReader& reader)
{
    return LoadFromFile(stream, value, &reader);
}

bool wxJSONFile::LoadFromFile(wxInputStream& stream, nlohmann::json& value, const ElementReader* reader)
{
    if (!stream.IsOk())
    {
        wxLogError("JSON file input stream error!");
        return false;
    }
    // The whole stream, read in one go when its length is known (no further
    // than that length: a file another program keeps writing to ends where
    // it ended when it was opened), and never more than MaxBytes and one
    // chunk.
    std::string bytes;
    const wxFileOffset length = stream.GetLength();
    bool tooLong = length > static_cast<wxFileOffset>(MaxBytes);
    if (length > 0 && !tooLong)
    {
        // Room for the closers the strict text may add at the end.
        bytes.reserve(static_cast<size_t>(length) + MaxDepth);
        bytes.resize(static_cast<size_t>(length));
        stream.Read(&bytes[0], bytes.size());
        bytes.resize(stream.LastRead());
    }
    while (!tooLong && length == wxInvalidOffset)
    {
        char chunk[65536];
        stream.Read(chunk, sizeof chunk);
        const size_t got = stream.LastRead();
        if (got == 0)
            break;
        bytes.append(chunk, got);
        tooLong = bytes.size() > MaxBytes;
    }
    if (tooLong || (stream.GetLastError() != wxSTREAM_NO_ERROR && stream.GetLastError() != wxSTREAM_EOF))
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
    std::string copy;
    LongToken longToken;
    const size_t fileBytes = bytes.size();
    const std::string& strict = StrictText(bytes, copy, longToken);
    if (longToken.at != std::string::npos)
    {
        int line = 0, column = 0;
        LineAndColumn(bytes, longToken.at, line, column);
        wxLogError("JSON parse error at line %d, column %d: a %s longer than %d bytes.", line, column,
                   longToken.string ? "string" : "number", static_cast<int>(MaxTokenBytes));
        wxLogError("%s", "ERROR: the JSON document is not well-formed");
        return false;
    }

    nlohmann::json parsed;
    try
    {
        TreeBuilder builder(parsed, reader);
        nlohmann::json::sax_parse(strict, &builder, nlohmann::json::input_format_t::json, true, true);
        value = std::move(parsed);
    }
    catch (const std::bad_alloc&)
    {
        Release(parsed);
        throw;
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
        const size_t offset = std::min<size_t>(e.byte > 0 ? e.byte - 1 : 0, fileBytes);
        int line = 0, column = 0;
        LineAndColumn(bytes, offset, line, column);
        wxLogError("%s", wxString::Format("JSON parse error at line %d, column %d: ", line, column) +
                             QuotedForMessage(ReadableText(ParseErrorReason(e.what()))));
        wxLogError("%s", "ERROR: the JSON document is not well-formed");
        return false;
    }
    catch (const nlohmann::json::exception& e)
    {
        wxLogError("%s", QuotedForMessage(ReadableText(e.what())));
        wxLogError("%s", "ERROR: the JSON document is not well-formed");
        return false;
    }
    return true;
}

void wxJSONFile::Release(nlohmann::json& value)
{
    using json = nlohmann::json;
    const auto holds = [](const json& v) { return (v.is_array() || v.is_object()) && !v.empty(); };
    while (holds(value))
    {
        // Down to the container whose last element holds nothing, and that
        // element off: it goes without taking memory.
        json* node = &value;
        for (;;)
        {
            json& last = node->is_array() ? node->get_ref<json::array_t&>().back()
                                          : std::prev(node->get_ref<json::object_t&>().end())->second;
            if (!holds(last))
                break;
            node = &last;
        }
        if (node->is_array())
        {
            node->get_ref<json::array_t&>().pop_back();
        }
        else
        {
            json::object_t& members = node->get_ref<json::object_t&>();
            members.erase(std::prev(members.end()));
        }
    }
    value = json();
}

namespace
{
template <class Name> void GetMemberText(const nlohmann::json& value, const Name& member, wxString& text)
{
    if (!value.is_object())
        return;
    const auto found = value.find(member);
    if (found != value.end())
        text = wxJSONFile::ValueText(*found);
}
} // namespace

void wxJSONFile::GetString(const nlohmann::json& value, const wxString& member, wxString& text)
{
    GetMemberText(value, member.utf8_string(), text);
}

void wxJSONFile::GetString(const nlohmann::json& value, const char* member, wxString& text)
{
    GetMemberText(value, member, text);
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
