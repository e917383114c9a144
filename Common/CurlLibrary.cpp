#include "CurlLibrary.h"

#include <wx/dynlib.h>
#include <wx/log.h>

#include <type_traits>

const char* CurlLibrary::FileName()
{
    return ZENVORA_CURL_LIBRARY;
}

CurlLibrary::CurlLibrary(const char* fileName)
{
    // A library that is not there is the check's failure, told by the check.
    wxLogNull quiet;
    wxDynamicLibrary library(fileName, wxDL_NOW | wxDL_QUIET);
    if (!library.IsLoaded())
        return;
    bool found = true;
    auto resolve = [&](auto& entry, const char* name) {
        void* symbol = library.GetSymbol(name);
        found = found && symbol;
        entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(symbol);
    };
    resolve(easyInit, "curl_easy_init");
    resolve(easyCleanup, "curl_easy_cleanup");
    resolve(easySetopt, "curl_easy_setopt");
    resolve(easyPerform, "curl_easy_perform");
    resolve(easyGetinfo, "curl_easy_getinfo");
    resolve(url, "curl_url");
    resolve(urlCleanup, "curl_url_cleanup");
    resolve(urlSet, "curl_url_set");
    resolve(urlGet, "curl_url_get");
    resolve(freeText, "curl_free");
    // Kept loaded: the library's own clean-up at unloading is not safe to
    // run while the program goes on, and the next check finds it at once.
    library.Detach();
    m_loaded = found;
}
