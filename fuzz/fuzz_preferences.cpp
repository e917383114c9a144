// The preferences file: whatever it holds, the lenient reader hands the
// toolkit's parser nothing it asserts or warns about, every entry reads,
// and what is saved reads back the same without complaint. A FIFO or a
// device in its place is refused and reads as empty.
#include "FuzzSupport.h"

#include "AppConfig.h"

#include <map>

namespace
{
// Every entry of every group, by full path.
std::map<wxString, wxString> Entries(wxConfigBase& config)
{
    std::map<wxString, wxString> entries;
    std::vector<wxString> groups{"/"};
    while (!groups.empty())
    {
        const wxString group = groups.back();
        groups.pop_back();
        config.SetPath(group);
        wxString name;
        long index = 0;
        for (bool more = config.GetFirstEntry(name, index); more; more = config.GetNextEntry(name, index))
        {
            wxString value;
            config.Read(name, &value);
            // As numbers too, as the program reads most of them (a boolean
            // read warns about any value but "0" and "1", by design).
            long number = 0;
            double real = 0;
            config.Read(name, &number);
            config.Read(name, &real);
            entries[group + "/" + name] = value;
        }
        for (bool more = config.GetFirstGroup(name, index); more; more = config.GetNextGroup(name, index))
            groups.push_back((group == "/" ? wxString() : group) + "/" + name);
    }
    config.SetPath("/");
    return entries;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool folderMade = AppConfig::MakeFolder();
    if (!folderMade)
        fuzz::Fail("no folder for the preferences file");
    std::unique_ptr<AppConfig> config;
    {
        const wxString path = AppConfig::FilePath();
        const wxString written = fuzz::WriteInput(data, size, "in.ini");
        if (!wxRenameFile(written, path, true))
            fuzz::Fail("cannot place the preferences file");
    }
    fuzz::ResetLog();
    config = AppConfig::Open();
    if (fuzz::SpecialInput(data, size))
    {
        // Refused at once and read as empty; nothing is saved over it.
        if (!config->Refused() || !Entries(*config).empty() || fuzz::LoggedProblems() != 0)
            fuzz::Fail("a preferences file that is no regular file was not refused quietly");
        return 0;
    }
    const std::map<wxString, wxString> entries = Entries(*config);
    if (fuzz::LoggedProblems() != 0)
        fuzz::Fail("the toolkit complained about the preferences file");
    if (!config->Flush())
        fuzz::Fail("the preferences could not be saved");
    config.reset();
    const std::unique_ptr<AppConfig> again = AppConfig::Open();
    const std::map<wxString, wxString> reread = Entries(*again);
    if (reread != entries)
    {
        std::string what = "the saved preferences read back differently:";
        for (const auto& [path, value] : entries)
        {
            const auto found = reread.find(path);
            if (found == reread.end() || found->second != value)
                what += "\n  [" + path.utf8_string() + "] = [" + value.utf8_string() + "] -> " +
                        (found == reread.end() ? std::string("missing") : "[" + found->second.utf8_string() + "]");
        }
        for (const auto& [path, value] : reread)
            if (entries.find(path) == entries.end())
                what += "\n  new [" + path.utf8_string() + "] = [" + value.utf8_string() + "]";
        fuzz::Fail(what);
    }
    if (fuzz::LoggedProblems() != 0)
        fuzz::Fail("the toolkit complained about the saved preferences");
    return 0;
}
