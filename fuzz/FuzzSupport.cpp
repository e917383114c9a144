#include "FuzzSupport.h"

#include "TextDecoder.h"

#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::string g_folder;
int g_problems = 0;
std::string g_lastProblem;

// Counts what the readers report; nothing is shown.
class CountingLog : public wxLog
{
protected:
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo&) override
    {
        if (level <= wxLOG_Warning)
        {
            ++g_problems;
            g_lastProblem = text.utf8_string();
        }
    }
};

void CrashOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                   const wxString& msg)
{
    std::fprintf(stderr, "toolkit assertion %s failed in %s at %s:%d: %s\n", cond.utf8_string().c_str(),
                 func.utf8_string().c_str(), file.utf8_string().c_str(), line, msg.utf8_string().c_str());
    std::abort();
}

void RemoveFolder()
{
    if (!g_folder.empty())
        wxFileName::Rmdir(wxString::FromUTF8(g_folder), wxPATH_RMDIR_RECURSIVE);
}
} // namespace

namespace fuzz
{
void Init()
{
    // In memory where there is a memory file system: every input is a file.
    std::string tmpl = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    tmpl += "/zenvora-fuzz-XXXXXX";
    if (!mkdtemp(&tmpl[0]))
        Fail("no temporary folder");
    g_folder = tmpl;
    std::atexit(RemoveFolder);
    setenv("HOME", g_folder.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (g_folder + "/.config").c_str(), 1);
    // The locale the program runs in on a usual desktop (its character
    // classes count: the preferences reader skips the locale's blanks), with
    // numbers written with ".", as the program keeps them.
    setenv("LC_ALL", "C.UTF-8", 1);
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
    if (!wxInitialize())
        Fail("the toolkit did not start");
    wxSetAssertHandler(CrashOnAssert);
    delete wxLog::SetActiveTarget(new CountingLog);
    wxLog::SetLogLevel(wxLOG_Info);
}

wxString Folder()
{
    return wxString::FromUTF8(g_folder);
}

bool SpecialInput(const std::uint8_t* data, std::size_t size)
{
    return size == 1 && (data[0] & 0x80) != 0;
}

wxString WriteInput(const std::uint8_t* data, std::size_t size, const wxString& name)
{
    const wxString path = Folder() + "/" + name;
    // Whatever the last input left there goes first: nothing is written
    // through a link, and opening a FIFO to write would wait for a reader.
    const std::string file = path.utf8_string();
    if (unlink(file.c_str()) != 0 && errno != ENOENT)
        Fail("cannot remove the last input file");
    if (SpecialInput(data, size))
    {
        const bool made = (data[0] & 1) != 0 ? mkfifo(file.c_str(), 0600) == 0
                                             : symlink("/dev/zero", file.c_str()) == 0;
        if (!made)
            Fail("cannot make the special input file");
        return path;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    if (!out)
        Fail("cannot write the input file");
    return path;
}

wxString DecodedText(const std::uint8_t* data, std::size_t size)
{
    return TextDecoder::DecodeText(reinterpret_cast<const char*>(data), size);
}

int LoggedProblems()
{
    return g_problems;
}

void ResetLog()
{
    g_problems = 0;
}

void Fail(const std::string& why)
{
    std::fprintf(stderr, "fuzz target failed: %s\n", why.c_str());
    if (g_problems > 0)
        std::fprintf(stderr, "last of %d problems logged: %s\n", g_problems, g_lastProblem.c_str());
    std::abort();
}
} // namespace fuzz

// Every target starts the same way.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Init();
    return 0;
}
