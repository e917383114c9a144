// The online update check: fetches the version file from the update server
// (UpdateServer.h) over plain HTTP and returns the version it lists for a
// product.
//
// The version file is text, one product per line: the product key, a comma,
// the version (fields may be double-quoted). A line belongs to a product only
// when its first field is exactly the product key.
//
// The request is bounded whatever the server does: the whole check ends
// within CheckSeconds, reads at most MaxHeaderBytes of header lines and
// MaxFileBytes of body, speaks HTTP only, goes through no proxy and follows
// no redirect.
#pragma once

#include <wx/string.h>
#include <wx/url.h>

#include <cstddef>
#include <string>

class CheckUpdates
{
public:
    // Path of the version file below the server's base address.
    static const char* const VersionFilePath;
    // The whole check, from the connection to the last byte, ends after this
    // many seconds.
    static constexpr long CheckSeconds = 15;
    // Connecting to the server gives up after this many seconds.
    static constexpr long ConnectSeconds = 10;
    // An answer whose header lines take more than this is not one.
    static constexpr std::size_t MaxHeaderBytes = 16 * 1024;
    // A version file is small: an answer longer than this is not one.
    static constexpr std::size_t MaxFileBytes = 64 * 1024;

    // Fetches the version file and looks up `key`. Returns true with the
    // version when a non-empty version was found. Address, connection and
    // exchange errors are logged (ErrorMessageWxURL); an answer too long, or
    // a redirect (which is not followed), gives false without a message. On
    // false, `version` is unchanged when no line was for the key, and empty
    // when lines were for the key but gave no version.
    static bool GetVersion(wxString key, wxString& version);

    // The lookup of GetVersion on the decoded text of a version file.
    static bool FindVersion(const wxString& fileText, const wxString& key, wxString& version);
    // The same on the bytes of a version file, decoded by the program's one
    // rule (TextDecoder.h).
    static bool FindVersionInFile(const std::string& bytes, const wxString& key, wxString& version);

    // Logs the error of a failed request for the address, by its error code
    // (those of the toolkit's wxURL); nothing for no error.
    static void ErrorMessageWxURL(wxURLError error, wxString address);
};
