// Running one file load so that memory running out inside it ends the load,
// not the program. A file can honestly need more memory than the machine
// has left (millions of element sets, map points or profile points); the
// standard containers then throw std::bad_alloc, or std::length_error for a
// size no container can hold. Caught where the load starts, the load undoes
// what it had built, the user is told in the shared words that the file
// could not be read ("Error Reading from File:\n%s") and the program goes on.
#pragma once

#include <wx/string.h>

#include <functional>

class LoadGuard
{
public:
    // Runs load and returns its result. When memory runs out inside it:
    // calls undo (to free what the load built before anything is logged),
    // reports path with FileReadErrorMessage and returns false.
    static bool Run(const wxString& path, const std::function<bool()>& load,
                    const std::function<void()>& undo = std::function<void()>());
};
