// The HTTP library, opened when the update check first needs it.
//
// libcurl brings two dozen libraries with it (TLS, Kerberos, LDAP, SSH and
// more), whose loading and start-up code made up about a tenth of every
// program start; only the update check uses it. An object of this class
// opens the library (once opened it stays loaded, for the next check) and
// holds the entry points the check calls, with the library's own types and
// calling conventions.
#pragma once

#include <curl/curl.h>

class CurlLibrary
{
public:
    // The library of that file name (FileName() for the program's own).
    explicit CurlLibrary(const char* fileName = FileName());

    // Whether the library and every entry point below were found.
    bool IsLoaded() const { return m_loaded; }
    // The library's file name, as the program asks the system for it.
    static const char* FileName();

    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_perform) easyPerform = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_url) url = nullptr;
    decltype(&curl_url_cleanup) urlCleanup = nullptr;
    decltype(&curl_url_set) urlSet = nullptr;
    decltype(&curl_url_get) urlGet = nullptr;
    decltype(&curl_free) freeText = nullptr;

private:
    bool m_loaded = false;
};
