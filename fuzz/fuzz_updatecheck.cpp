// The update check's answer: the version file's bytes, decoded and looked
// up for the product key.
#include "FuzzSupport.h"

#include "CheckUpdatesWxurl.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    wxString version;
    if (CheckUpdates::FindVersionInFile(bytes, "Zenvora", version) && version.empty())
        fuzz::Fail("a version was found but is empty");
    return 0;
}
