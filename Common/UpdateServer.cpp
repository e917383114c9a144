/*
 * Hands out the installed server, or a build-time default while none is installed.
 */
#include "UpdateServer.h"

namespace
{
// Must stay alive until Set replaces it, since Get dereferences it.
const UpdateServer* g_installed = nullptr;
}

const UpdateServer& UpdateServer::Get()
{
    static const BuildUpdateServer build;
    return g_installed ? *g_installed : static_cast<const UpdateServer&>(build);
}

const UpdateServer* UpdateServer::Set(const UpdateServer* server)
{
    const UpdateServer* previous = g_installed;
    g_installed = server;
    return previous;
}

wxString BuildUpdateServer::GetBaseUrl() const
{
    return ZENVORA_UPDATE_BASE_URL;
}
