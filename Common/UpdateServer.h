// Base address of the update check's version file. The real one is the
// build setting ZENVORA_UPDATE_BASE_URL; tests install a FixedUpdateServer
// that points at a server they run on 127.0.0.1.
#pragma once

#include <wx/string.h>

class UpdateServer
{
public:
    virtual ~UpdateServer() = default;

    // The address the path of the version file is appended to (ends with "/").
    virtual wxString GetBaseUrl() const = 0;

    // The server in use: the build setting unless one was installed.
    static const UpdateServer& Get();
    // Installs a server (not owned; nullptr restores the build setting) and
    // returns the one installed before (nullptr for the build setting).
    static const UpdateServer* Set(const UpdateServer* server);
};

// The address configured at build time.
class BuildUpdateServer : public UpdateServer
{
public:
    wxString GetBaseUrl() const override;
};

// Test double: a fixed address.
class FixedUpdateServer : public UpdateServer
{
public:
    explicit FixedUpdateServer(const wxString& baseUrl) : m_baseUrl(baseUrl) {}
    wxString GetBaseUrl() const override { return m_baseUrl; }

private:
    wxString m_baseUrl;
};
