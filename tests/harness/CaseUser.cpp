/*
 * Picks one unprivileged identity for file-permission tests and lets code act under it. The choice
 * is made once and shared by everything here. A test either runs its body in a child that gives up
 * root for good, or switches just the calling thread's file-system ids and gets them back when the
 * object ends. Files and folders are made ready beforehand, while root's rights still hold.
 */
#include "CaseUser.h"

#include "FileSizeLimit.h"
#include "TestEnv.h"

#include <grp.h>
#include <pwd.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace testenv
{
namespace
{
CaseUser FindCaseUser()
{
    CaseUser user;
    if (geteuid() != 0)
    {
        user.known = true;
        user.uid = geteuid();
        user.gid = getegid();
        // With size 0 getgroups only returns the number of groups, which sizes the array for the
        // second call.
        const int count = getgroups(0, nullptr);
        std::vector<gid_t> groups(count > 0 ? static_cast<size_t>(count) : 0);
        if (count > 0 && getgroups(count, groups.data()) == count)
        {
            for (gid_t group : groups)
            {
                if (group != user.gid)
                {
                    user.otherGroup = group;
                    break;
                }
            }
        }
        return user;
    }
    const passwd* nobody = getpwnam("nobody");
    const group* users = getgrnam("users");
    if (!nobody || !users)
        return user;
    user.known = true;
    user.uid = nobody->pw_uid;
    user.gid = nobody->pw_gid;
    // If both names share one group id, there is no second group to offer, which 0 stands for.
    user.otherGroup = users->gr_gid != user.gid ? users->gr_gid : 0;
    user.otherOwners = true;
    return user;
}
} // namespace

const CaseUser& TheCaseUser()
{
    // Looked up on the first call and kept, so the answer stays the same after the process has
    // given up root.
    static const CaseUser user = FindCaseUser();
    return user;
}

std::string NeedsOtherOwner()
{
    // Asked first, because an unknown user also has otherOwners false and would get the wrong
    // reason.
    if (!TheCaseUser().known)
        return "the user \"nobody\" or the group \"users\" is missing";
    if (!TheCaseUser().otherOwners)
        return "a file of another owner can only be made as root";
    return std::string();
}

int RunAsCaseUser(rlim_t limit, const std::function<int()>& body, const std::function<int()>& beforeIds)
{
    return RunWithFileSizeLimit(limit, [&] {
        const CaseUser& user = TheCaseUser();
        if (!user.known)
            return 250;
        if (beforeIds)
        {
            const int result = beforeIds();
            if (result != 0)
                return result;
        }
        if (geteuid() == 0)
        {
            const gid_t groups[] = {user.otherGroup != 0 ? user.otherGroup : user.gid};
            // The order matters: setgroups and setgid need root's rights, which setuid gives up
            // for good. The last test catches a user whose id is 0 after all.
            if (setgroups(1, groups) != 0 || setgid(user.gid) != 0 || setuid(user.uid) != 0 || geteuid() == 0)
                return 250;
        }
        return body();
    });
}

ScopedCaseUserFiles::ScopedCaseUserFiles()
{
    const CaseUser& user = TheCaseUser();
    if (geteuid() != 0)
        return;
    m_ok = false;
    if (!user.known)
        return;
    // Each call answers with the id before it: the second one tells whether
    // the first was taken.
    setfsgid(user.gid);
    setfsuid(user.uid);
    // Set even if the switch turns out to have failed, so that the destructor undoes a half-made
    // change.
    m_changed = true;
    m_ok = static_cast<gid_t>(setfsgid(user.gid)) == user.gid && static_cast<uid_t>(setfsuid(user.uid)) == user.uid;
}

ScopedCaseUserFiles::~ScopedCaseUserFiles()
{
    if (!m_changed)
        return;
    // The effective ids were never touched, so they still hold the values to go back to.
    setfsuid(geteuid());
    setfsgid(getegid());
}

bool GiveToCaseUser(const wxString& path)
{
    const CaseUser& user = TheCaseUser();
    // lchown changes a symbolic link itself, not the file it points to.
    return user.known && (geteuid() != 0 || lchown(path.fn_str(), user.uid, user.gid) == 0);
}

void OpenWayTo(const wxString& path)
{
    if (geteuid() != 0)
        return; // a normal user's own folders are open to it
    // From the temporary HOME down: the folders above it are open already.
    const wxString home = HomeDir();
    if (!path.StartsWith(home))
        return;
    wxString folder = home;
    chmod(folder.fn_str(), 0711);
    const wxString rest = path.Mid(home.length());
    // Stops at each slash and at the end. With a rest of "/a/b", i = 2 gives "/a" and i = 4 gives
    // "/a/b"; an empty rest skips the loop.
    for (size_t i = 1; i <= rest.length(); ++i)
    {
        if (i < rest.length() && rest[i] != '/')
            continue;
        folder = home + rest.Left(i);
        struct stat info;
        // Bits are only added: 0640 becomes 0751.
        if (stat(folder.fn_str(), &info) == 0 && S_ISDIR(info.st_mode))
            chmod(folder.fn_str(), (info.st_mode & 07777) | 0711);
    }
}
} // namespace testenv
