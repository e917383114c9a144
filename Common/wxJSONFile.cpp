#include "wxJSONFile.h"

#include <nlohmann/json.hpp>
#include <wx/log.h>
#include <wx/stream.h>

#include <locale>
#include <sstream>
#include <string>

namespace
{
// Thrown by the parser callback to stop at a document nested too deeply.
struct NestingTooDeep
{
};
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
        value = nlohmann::json::parse(bytes, limitDepth, true, true);
    }
    catch (const NestingTooDeep&)
    {
        wxLogError("Invalid JSON file: arrays and objects nested deeper than %d levels.",
                   MaxDepth);
        return false;
    }
    catch (const nlohmann::json::exception& e)
    {
        wxLogError("%s", wxString::FromUTF8(e.what()));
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
