// The online update check: fetches the version file from the update server
// (UpdateServer.h) and returns the version it lists for a product.
//
// The version file is text, one product per line: the product key, a comma,
// the version (fields may be double-quoted). A line belongs to a product only
// when its first field is exactly the product key.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <string>

class wxURL;

class CheckUpdates
{
public:
    // Path of the version file below the server's base address.
    static const char* const VersionFilePath;
    // The request gives up after this many seconds without an answer.
    static constexpr long TimeoutSeconds = 10;
    // A version file is small: an answer longer than this is not one.
    static constexpr std::size_t MaxFileBytes = 64 * 1024;

    // Fetches the version file and looks up `key`. Returns true with the
    // version when a non-empty version was found. Connection and address
    // errors are logged (ErrorMessageWxURL). On false, `version` is
    // unchanged when no line was for the key, and empty when lines were for
    // the key but gave no version.
    static bool GetVersion(wxString key, wxString& version);

    // The lookup of GetVersion on the decoded text of a version file.
    static bool FindVersion(const wxString& fileText, const wxString& key, wxString& version);
    // The same on the bytes of a version file, decoded by the program's one
    // rule (TextDecoder.h).
    static bool FindVersionInFile(const std::string& bytes, const wxString& key, wxString& version);

    // Logs the error of a failed request for the address, by the URL
    // object's error code; nothing for no error.
    static void ErrorMessageWxURL(const wxURL& url, wxString address);
};
