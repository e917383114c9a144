/*
 * Takes the fault counts of the waited-for children from the process's stat file, then goes
 * through its threads for the living ones and looks up their command names. ReadAll gives an empty
 * string for a file it cannot open, so a missing process ends in an early return. Such a return
 * leaves readable false, even where the fault counts are already stored.
 */
#include "ProcessChildren.h"

#include <dirent.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace testenv
{
namespace
{
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace

ProcessChildren ChildrenOf(long pid)
{
    ProcessChildren result;
    const std::string proc = "/proc/" + std::to_string(pid);
    // The command name (field 2) is in parentheses and may hold blanks: the
    // fields are counted from the last closing parenthesis.
    const std::string stat = ReadAll(proc + "/stat");
    const size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return result;
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    // Fields 3 (state) to 13 (cmajflt): cminflt is field 11, cmajflt 13.
    long cminflt = -1, cmajflt = -1;
    // The first token after the parenthesis is the state, so counting starts at 3: in "7 (a b) S
    // 1" the S is field 3 and the 1 is field 4.
    for (int n = 3; n <= 13 && fields >> field; ++n)
    {
        if (n == 11)
            cminflt = std::stol(field);
        else if (n == 13)
            cmajflt = std::stol(field);
    }
    if (cminflt < 0 || cmajflt < 0)
        return result;
    result.waitedForFaults = cminflt + cmajflt;

    DIR* tasks = opendir((proc + "/task").c_str());
    if (!tasks)
        return result;
    while (const dirent* task = readdir(tasks))
    {
        if (task->d_name[0] == '.')
            continue;
        std::istringstream children(ReadAll(proc + "/task/" + task->d_name + "/children"));
        for (std::string child; children >> child;)
        {
            ++result.living;
            // A child that has gone before this read still counts as living, with an empty name.
            std::string name = ReadAll("/proc/" + child + "/comm");
            if (!name.empty() && name.back() == '\n')
                name.pop_back();
            result.livingNames += (result.livingNames.empty() ? "" : " ") + name;
        }
    }
    closedir(tasks);
    result.readable = true;
    return result;
}
} // namespace testenv
