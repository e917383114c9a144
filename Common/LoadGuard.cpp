/*
 * Turns two memory exceptions from a load into undo, message and false; a plain false or another
 * exception passes straight through.
 */
#include "LoadGuard.h"

#include "zwxFileCommon.h"

#include <new>
#include <stdexcept>

bool LoadGuard::Run(const wxString& path, const std::function<bool()>& load, const std::function<void()>& undo)
{
    try
    {
        return load();
    }
    catch (const std::bad_alloc&)
    {
    }
    catch (const std::length_error&)
    {
    }
    if (undo)
        undo();
    FileReadErrorMessage(path);
    return false;
}
