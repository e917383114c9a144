// The user that file-permission cases run as, so that they mean the same
// whether the tests run as root (which may write everywhere) or as a normal
// user: as root, each case runs in a child process that takes the ids of
// "nobody", with the group "users" as its one group besides its own; as a
// normal user, in a child process of that user. The parent makes the files
// (as root it may give them to another owner); the child answers by its
// exit status.
#pragma once

#include <wx/string.h>

#include <sys/resource.h>
#include <sys/types.h>

#include <functional>
#include <string>

namespace testenv
{
struct CaseUser
{
    bool known = false; // false when the ids of "nobody" or "users" are missing
    uid_t uid = 0;
    gid_t gid = 0;
    // A group of the user's other than its own; 0 when it has none.
    gid_t otherGroup = 0;
    // Files of another owner can be made (the tests run as root); the
    // other owner is root.
    bool otherOwners = false;
};

const CaseUser& TheCaseUser();

// Why the cases that need another owner are left out ("" when they can run).
std::string NeedsOtherOwner();

// Runs body as the case user in a child process whose files may grow to at
// most limit bytes (RunWithFileSizeLimit). Returns body's result, 250 when
// the child could not take the user's ids, -1 when it did not end by itself.
// beforeIds runs in the child first, with the ids the tests run as; a result
// other than 0 ends the child with it.
int RunAsCaseUser(rlim_t limit, const std::function<int()>& body,
                  const std::function<int()>& beforeIds = std::function<int()>());

// The file accesses of the calling thread as the case user's for the life
// of the object, for tests with windows, which cannot run in a child
// process: as root the thread takes the user's file-system ids (setfsuid,
// setfsgid), which also takes root's power to read and write every file
// from it; as a normal user nothing changes.
class ScopedCaseUserFiles
{
public:
    ScopedCaseUserFiles();
    ~ScopedCaseUserFiles();
    ScopedCaseUserFiles(const ScopedCaseUserFiles&) = delete;
    ScopedCaseUserFiles& operator=(const ScopedCaseUserFiles&) = delete;

    // False when the user's ids could not be taken.
    bool IsOk() const { return m_ok; }

private:
    bool m_ok = true;
    bool m_changed = false;
};

// Makes path (a folder or a file) belong to the case user; as a normal user
// it does already.
bool GiveToCaseUser(const wxString& path);

// Makes each folder from the temporary HOME down to path (path too, when it
// is a folder) searchable by the case user.
void OpenWayTo(const wxString& path);
} // namespace testenv
