/*
 * Downloads the version list in one bounded HTTP request and picks one product's version out of
 * it. The address is parsed and checked first; the request then fills an Answer through two
 * callbacks, which stop the transfer when a size limit is passed. After the transfer the outcome,
 * the status code and the length are judged in that order, and the body is decoded and searched
 * only if they pass.
 */
#include "CheckUpdatesWxurl.h"

#include "CurlLibrary.h"
#include "TextDecoder.h"
#include "UpdateServer.h"
#include "zwxFileCommon.h"

#include <wx/log.h>
#include <wx/tokenzr.h>

#include <memory>
#include <string>

// Appended to the base address as it stands, so the slash between them has to come from the base
// address.
const char* const CheckUpdates::VersionFilePath = "soft/versions.txt";

namespace
{
// The deleters keep only a pointer to the library object, which therefore has to outlive the
// handles.
struct EasyDeleter
{
    const CurlLibrary* curl;
    void operator()(CURL* handle) const { curl->easyCleanup(handle); }
};
struct UrlDeleter
{
    const CurlLibrary* curl;
    void operator()(CURLU* url) const { curl->urlCleanup(url); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

// What one request has received so far, and why it was stopped.
struct Answer
{
    std::size_t headerBytes = 0;
    bool headersEnded = false; // the last header line seen was the empty one
    std::string body;
    bool headersTooLong = false;
    bool bodyTooLong = false;
};

// Header lines, counted; the request stops past MaxHeaderBytes.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user)
{
    Answer& answer = *static_cast<Answer*>(user);
    const std::size_t bytes = size * count;
    // Subtracting from the limit avoids an overflowing sum, and cannot wrap because headerBytes
    // never passes the limit. Returning 0 for a non-empty line makes libcurl abort the transfer.
    if (bytes > CheckUpdates::MaxHeaderBytes - answer.headerBytes)
    {
        answer.headersTooLong = true;
        return 0;
    }
    answer.headerBytes += bytes;
    // Set anew for each line, so a further header block after an interim answer clears it until
    // its own empty line. The length is tested first because data has no terminating zero.
    answer.headersEnded = (bytes == 2 && data[0] == '\r' && data[1] == '\n') || (bytes == 1 && data[0] == '\n');
    return bytes;
}

// Body bytes, kept; the request stops past MaxFileBytes.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user)
{
    Answer& answer = *static_cast<Answer*>(user);
    const std::size_t bytes = size * count;
    // Exactly 65536 bytes are accepted and one more stops the transfer. The flag lets GetVersion
    // tell this stop from other failures.
    if (bytes > CheckUpdates::MaxFileBytes - answer.body.size())
    {
        answer.bodyTooLong = true;
        return 0;
    }
    answer.body.append(data, bytes);
    return bytes;
}

// Parses the address into `url`: wxURL_NOERR for an http address with a
// host, else the error code the toolkit gives such an address.
wxURLError ParseAddress(const CurlLibrary& lib, const wxString& address, CURLU* url)
{
    // The flag lets schemes unknown to the library through the parser, so that the comparison with
    // "http" below decides on them.
    switch (lib.urlSet(url, CURLUPART_URL, address.utf8_str(), CURLU_NON_SUPPORT_SCHEME))
    {
    case CURLUE_OK:
        break;
    case CURLUE_BAD_SCHEME:
    case CURLUE_UNSUPPORTED_SCHEME:
    case CURLUE_NO_SCHEME:
        return wxURL_NOPROTO;
    case CURLUE_NO_HOST:
    case CURLUE_BAD_HOSTNAME:
        return wxURL_NOHOST;
    default:
        return wxURL_SNTXERR;
    }
    char* scheme = nullptr;
    // The text is copied and compared before it is released, and is read only when the call
    // succeeded.
    const bool http = lib.urlGet(url, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK && std::string(scheme) == "http";
    lib.freeText(scheme);
    if (!http)
        return wxURL_NOPROTO;
    char* host = nullptr;
    const bool hasHost = lib.urlGet(url, CURLUPART_HOST, &host, 0) == CURLUE_OK && *host;
    lib.freeText(host);
    return hasHost ? wxURL_NOERR : wxURL_NOHOST;
}

// Sets the request up: a plain GET of `url` over HTTP/1.1 and nothing else,
// with the check's time and size bounds.
bool SetUpRequest(const CurlLibrary& lib, CURL* curl, CURLU* url, Answer& answer, char* errorText)
{
    // The chain ends at the first option refused, and the request is then not sent. libcurl keeps
    // the pointers to url, answer and errorText, so they have to live until the transfer is over.
    // The file size option acts on a length the server announces; OnBody covers an answer that
    // announces none.
    const auto set = lib.easySetopt;
    return set(curl, CURLOPT_CURLU, url) == CURLE_OK &&
           set(curl, CURLOPT_PROTOCOLS_STR, "http") == CURLE_OK &&
           set(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http") == CURLE_OK &&
           set(curl, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
           set(curl, CURLOPT_NOPROXY, "*") == CURLE_OK &&
           set(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1)) == CURLE_OK &&
           set(curl, CURLOPT_HTTPGET, 1L) == CURLE_OK &&
           set(curl, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
           set(curl, CURLOPT_FORBID_REUSE, 1L) == CURLE_OK &&
           set(curl, CURLOPT_TIMEOUT_MS, CheckUpdates::CheckSeconds * 1000L) == CURLE_OK &&
           set(curl, CURLOPT_CONNECTTIMEOUT_MS, CheckUpdates::ConnectSeconds * 1000L) == CURLE_OK &&
           set(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(CheckUpdates::MaxFileBytes)) == CURLE_OK &&
           set(curl, CURLOPT_HEADERFUNCTION, OnHeader) == CURLE_OK &&
           set(curl, CURLOPT_HEADERDATA, &answer) == CURLE_OK &&
           set(curl, CURLOPT_WRITEFUNCTION, OnBody) == CURLE_OK &&
           set(curl, CURLOPT_WRITEDATA, &answer) == CURLE_OK &&
           set(curl, CURLOPT_ERRORBUFFER, errorText) == CURLE_OK;
}
} // namespace

bool CheckUpdates::FindVersion(const wxString& fileText, const wxString& key, wxString& version)
{
    // Both line-end characters separate lines and empty tokens are skipped, so CRLF and LF files
    // read alike.
    wxStringTokenizer lines(fileText, "\r\n", wxTOKEN_STRTOK);
    while (lines.HasMoreTokens())
    {
        wxString line = lines.GetNextToken();
        wxString product = NextToken(line, ',');
        TrimLeftChars(product, " \t");
        TrimRightChars(product, " \t");
        // The whole field has to match, letter case included.
        if (product != key)
            continue;
        version = NextToken(line, ',');
        TrimLeftChars(version, " ,\t\r\n");
        TrimRightChars(version, " ,\t\r\n");
        // An empty version does not end the search: with "ABC," followed by "ABC,1.2" the result
        // is 1.2.
        if (!version.empty())
            return true;
    }
    return false;
}

bool CheckUpdates::GetVersion(wxString key, wxString& version)
{
    const wxString address = UpdateServer::Get().GetBaseUrl() + VersionFilePath;
    wxLogDebug("%s\n", "URL:\n" + address);

    const CurlLibrary lib;
    if (!lib.IsLoaded())
    {
        wxLogDebug("Update check: %s could not be loaded", CurlLibrary::FileName());
        ErrorMessageWxURL(wxURL_PROTOERR, address);
        return false;
    }
    // Locals are destroyed in reverse order: the request handle goes before the address it refers
    // to, and the library object last.
    UrlHandle url(lib.url(), UrlDeleter{&lib});
    EasyHandle curl(lib.easyInit(), EasyDeleter{&lib});
    if (!url || !curl)
    {
        ErrorMessageWxURL(wxURL_PROTOERR, address);
        return false;
    }
    const wxURLError addressError = ParseAddress(lib, address, url.get());
    if (addressError != wxURL_NOERR)
    {
        ErrorMessageWxURL(addressError, address);
        return false;
    }

    Answer answer;
    char errorText[CURL_ERROR_SIZE] = "";
    if (!SetUpRequest(lib, curl.get(), url.get(), answer, errorText))
    {
        ErrorMessageWxURL(wxURL_PROTOERR, address);
        return false;
    }
    const CURLcode result = lib.easyPerform(curl.get());
    // An answer stopped for its length has had its status line. One that
    // ends inside its header lines is a failed exchange, as is any error.
    const bool tooLong = answer.bodyTooLong || result == CURLE_FILESIZE_EXCEEDED;
    // An answer that is too long passes on to the status tests, so a 404 with a very long page is
    // still reported as an error.
    if (!tooLong && (result != CURLE_OK || !answer.headersEnded))
    {
        wxLogDebug("Update check failed: %s (%s)", errorText, address);
        // Only a failed name lookup is reported as a missing host; other failures, timeouts
        // included, count as a failed exchange.
        ErrorMessageWxURL(result == CURLE_COULDNT_RESOLVE_HOST ? wxURL_NOHOST : wxURL_PROTOERR, address);
        return false;
    }
    long status = 0;
    lib.easyGetinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    if (status >= 300 && status < 400)
    {
        wxLogDebug("Version file moved (HTTP %ld), not followed: %s", status, address);
        return false;
    }
    if (status < 200 || status >= 300)
    {
        ErrorMessageWxURL(wxURL_PROTOERR, address);
        return false;
    }
    // Tested after the status, so it is reached only by a 2xx answer; a cut-off list is not
    // searched, as the wanted line could be missing or incomplete.
    if (tooLong)
    {
        wxLogDebug("Version file too long: %s", address);
        return false;
    }
    return FindVersionInFile(answer.body, key, version);
}

bool CheckUpdates::FindVersionInFile(const std::string& bytes, const wxString& key, wxString& version)
{
    return FindVersion(TextDecoder::DecodeText(bytes), key, version);
}

void CheckUpdates::ErrorMessageWxURL(wxURLError error, wxString address)
{
    switch (error)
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
    // Reached by wxURL_NOERR, for which nothing is logged.
    default:
        break;
    }
}
