#include "CheckUpdatesWxurl.h"

#include "TextDecoder.h"
#include "UpdateServer.h"
#include "zwxFileCommon.h"

#include <wx/log.h>
#include <wx/protocol/protocol.h>
#include <wx/stream.h>
#include <wx/tokenzr.h>
#include <wx/url.h>

#include <memory>
#include <string>

const char* const CheckUpdates::VersionFilePath = "soft/versions.txt";

namespace
{
// Reads the whole stream into `bytes`; false when it holds more than `limit`
// bytes (reading stops there) or a read fails before the end.
bool ReadLimited(wxInputStream& stream, std::size_t limit, std::string& bytes)
{
    char buffer[4096];
    while (true)
    {
        stream.Read(buffer, sizeof buffer);
        const std::size_t got = stream.LastRead();
        if (got == 0)
            return stream.Eof() || stream.GetLastError() == wxSTREAM_EOF;
        if (bytes.size() + got > limit)
            return false;
        bytes.append(buffer, got);
    }
}
} // namespace

bool CheckUpdates::FindVersion(const wxString& fileText, const wxString& key, wxString& version)
{
    wxStringTokenizer lines(fileText, "\r\n", wxTOKEN_STRTOK);
    while (lines.HasMoreTokens())
    {
        wxString line = lines.GetNextToken();
        wxString product = NextToken(line, ',');
        TrimLeftChars(product, " \t");
        TrimRightChars(product, " \t");
        if (product != key)
            continue;
        version = NextToken(line, ',');
        TrimLeftChars(version, " ,\t\r\n");
        TrimRightChars(version, " ,\t\r\n");
        if (!version.empty())
            return true;
    }
    return false;
}

bool CheckUpdates::GetVersion(wxString key, wxString& version)
{
    const wxString address = UpdateServer::Get().GetBaseUrl() + VersionFilePath;
    wxLogDebug("%s\n", "URL:\n" + address);

    wxURL url(address);
    if (url.GetError() != wxURL_NOERR)
    {
        ErrorMessageWxURL(url, address);
        return false;
    }
    url.GetProtocol().SetTimeout(TimeoutSeconds);

    std::unique_ptr<wxInputStream> stream(url.GetInputStream());
    if (!stream || !stream->IsOk())
    {
        ErrorMessageWxURL(url, address);
        return false;
    }

    std::string bytes;
    if (!ReadLimited(*stream, MaxFileBytes, bytes))
    {
        wxLogDebug("Version file too long or unreadable: %s", address);
        return false;
    }
    return FindVersionInFile(bytes, key, version);
}

bool CheckUpdates::FindVersionInFile(const std::string& bytes, const wxString& key, wxString& version)
{
    return FindVersion(TextDecoder::DecodeText(bytes), key, version);
}

void CheckUpdates::ErrorMessageWxURL(const wxURL& url, wxString address)
{
    switch (url.GetError())
    {
    case wxURL_SNTXERR:
        wxLogError("Syntax error in the URL string: %s", address);
        break;
    case wxURL_NOPROTO:
        wxLogError("Found no protocol which can get this URL: %s", address);
        break;
    case wxURL_NOHOST:
        wxLogError("A valid host name is required for this protocol: %s", address);
        break;
    case wxURL_NOPATH:
        wxLogError("A valid path is required for this protocol: %s", address);
        break;
    case wxURL_CONNERR:
        wxLogError("Connection error: %s", address);
        break;
    case wxURL_PROTOERR:
        wxLogError("An error occurred during negotiation: %s", address);
        break;
    default:
        break;
    }
}
