// The set-up script tools/setup.sh and the make targets that call it: which
// Debian packages each target asks for, and what a user without root is
// told. The script runs with stubs of id, dpkg-query, apt-get, locale and
// sudo first on PATH, so it installs nothing, and the "not root" case runs
// on a machine where the tests run as root.
#include "TestEnv.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace
{
const std::string Source = ZENVORA_SOURCE_DIR;

struct ShellRun
{
    int status = -1;
    std::string output; // standard output and error
};

ShellRun Shell(const std::string& command)
{
    ShellRun run;
    FILE* pipe = popen((command + " 2>&1 </dev/null").c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::set<std::string> Words(const std::string& text)
{
    std::set<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        words.insert(word);
    return words;
}

// A folder of stand-ins for the commands the script asks about the machine.
class SetupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        stubs = testenv::MakeTempDir("stubs").utf8_string();
        Stub("id", "[ \"$1\" = -u ] && cat \"$STUBS/uid\"\n");
        // Answers for the packages listed in the file "installed".
        Stub("dpkg-query", "installed=$(cat \"$STUBS/installed\")\n"
                           "for p; do\n"
                           "  case \"$p\" in -*) continue ;; esac\n"
                           "  case \"\n$installed\n\" in *\"\n$p\n\"*) printf '%s install ok installed\\n' \"$p\" ;; esac\n"
                           "done\n");
        Stub("apt-get", "echo \"$*\" >> \"$STUBS/apt-get.log\"\n");
        Stub("sudo", "echo \"$*\" >> \"$STUBS/sudo.log\"\n");
        Stub("locale", "cat \"$STUBS/locales\"\n");
        Stub("locale-gen", "echo locale-gen >> \"$STUBS/apt-get.log\"\n");
        AsUser(1000);
        Installed({});
        Locales("C\nC.utf8\nen_US.utf8\nde_DE.utf8\n");
    }

    void Stub(const std::string& name, const std::string& body)
    {
        const std::string path = stubs + "/" + name;
        ASSERT_TRUE(testenv::WriteBytes(path, "#!/bin/sh\n" + body));
        ASSERT_TRUE(wxFileName(path).SetPermissions(wxPOSIX_USER_READ | wxPOSIX_USER_WRITE | wxPOSIX_USER_EXECUTE));
    }

    void AsUser(int uid) { ASSERT_TRUE(testenv::WriteBytes(stubs + "/uid", std::to_string(uid) + "\n")); }

    void Installed(const std::vector<std::string>& packages)
    {
        std::string text;
        for (const std::string& p : packages)
            text += p + "\n";
        ASSERT_TRUE(testenv::WriteBytes(stubs + "/installed", text));
    }

    void Locales(const std::string& text) { ASSERT_TRUE(testenv::WriteBytes(stubs + "/locales", text)); }

    ShellRun RunSetup(const std::string& target)
    {
        return Shell("env STUBS='" + stubs + "' PATH='" + stubs + ":" + std::getenv("PATH") + "' bash '" + Source +
                     "/tools/setup.sh' " + target);
    }

    // What the stubs of apt-get and sudo were asked to do.
    std::string AptCalls() const { return testenv::ReadBytes(stubs + "/apt-get.log"); }
    std::string SudoCalls() const { return testenv::ReadBytes(stubs + "/sudo.log"); }

    // The packages of the one "sudo apt-get install" line of the output
    // (fails the test unless there is exactly one).
    std::set<std::string> AskedFor(const ShellRun& run)
    {
        const std::string command = "sudo apt-get install --no-install-recommends ";
        std::vector<std::string> found;
        for (const std::string& line : Lines(run.output))
            if (line.find("apt-get") != std::string::npos)
                found.push_back(line);
        EXPECT_EQ(found.size(), 1u) << run.output;
        if (found.size() != 1 || found[0].rfind(command, 0) != 0)
        {
            ADD_FAILURE() << "no line \"" << command << "...\" in:\n" << run.output;
            return {};
        }
        return Words(found[0].substr(command.size()));
    }

    std::string stubs;
};

// The argument the make target passes to tools/setup.sh, as "make -n" shows.
std::string SetupPartOf(const std::string& makeTarget)
{
    const ShellRun run = Shell("make -s -n -C '" + Source + "' BUILD=/nonexistent " + makeTarget);
    std::string part;
    int calls = 0;
    for (const std::string& line : Lines(run.output))
    {
        const std::string script = "tools/setup.sh ";
        const size_t at = line.find(script);
        if (at == std::string::npos)
            continue;
        ++calls;
        part = line.substr(at + script.size());
    }
    EXPECT_EQ(calls, 1) << makeTarget << ":\n" << run.output;
    return part;
}
} // namespace

TEST_F(SetupTest, EachMakeTargetAsksForThePackagesOfWhatItDoes)
{
    const struct
    {
        const char* makeTarget;
        const char* part;
        std::vector<std::string> asked;
        std::vector<std::string> notAsked;
    } cases[] = {
        // Building and running: the toolkit and the libraries the default
        // configure looks for, none of the test or fuzz tools.
        {"run", "build", {"build-essential", "cmake", "zip", "libwxgtk3.2-dev", "libhpdf-dev", "libgtest-dev",
                          "libbenchmark-dev", "libgtk-3-dev", "libx11-dev"},
         {"xvfb", "imagemagick", "gdal-bin", "gpsbabel", "poppler-utils", "clang", "llvm", "libclang-rt-14-dev"}},
        {"build", "build", {"libwxgtk3.2-dev", "libcurl4-gnutls-dev"}, {"xvfb", "clang"}},
        {"test", "test", {"libwxgtk3.2-dev", "cmake", "xvfb", "imagemagick", "gdal-bin", "gpsbabel",
                          "poppler-utils", "qpdf", "tidy", "dbus-daemon", "locales", "fonts-liberation2"},
         {"clang", "llvm", "libclang-rt-14-dev"}},
        {"bench", "test", {"libbenchmark-dev", "xvfb", "gdal-bin"}, {"clang"}},
        // The sanitizer build is a clang build of the tests.
        {"sanitize", "sanitize",
         {"libwxgtk3.2-dev", "xvfb", "imagemagick", "clang", "llvm", "libclang-rt-14-dev"},
         {}},
        {"fuzz", "fuzz", {"libwxgtk3.2-dev", "clang", "llvm", "libclang-rt-14-dev"},
         {"xvfb", "imagemagick", "gdal-bin"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.makeTarget);
        EXPECT_EQ(SetupPartOf(c.makeTarget), c.part);
        const ShellRun run = RunSetup(c.part);
        EXPECT_NE(run.status, 0) << run.output;
        const std::set<std::string> asked = AskedFor(run);
        for (const std::string& p : c.asked)
            EXPECT_EQ(asked.count(p), 1u) << p;
        for (const std::string& p : c.notAsked)
            EXPECT_EQ(asked.count(p), 0u) << p;
    }
    // The tests and fuzzing each add to what building needs.
    const std::set<std::string> build = AskedFor(RunSetup("build"));
    const std::set<std::string> test = AskedFor(RunSetup("test"));
    const std::set<std::string> fuzz = AskedFor(RunSetup("fuzz"));
    std::set<std::string> testAndFuzz = test;
    testAndFuzz.insert(fuzz.begin(), fuzz.end());
    EXPECT_EQ(AskedFor(RunSetup("sanitize")), testAndFuzz);
    for (const std::string& p : build)
    {
        EXPECT_EQ(test.count(p), 1u) << p;
        EXPECT_EQ(fuzz.count(p), 1u) << p;
    }
    for (const std::string& p : test)
        EXPECT_TRUE(build.count(p) == 1 || fuzz.count(p) == 0) << p;
    EXPECT_GT(test.size(), build.size());
    EXPECT_GT(fuzz.size(), build.size());
    EXPECT_EQ(AptCalls(), "");
    EXPECT_EQ(SudoCalls(), "");
}

TEST_F(SetupTest, NotRootWithPackagesMissingPrintsTheOneInstallLineAndFails)
{
    // Everything the tests need but two packages.
    std::vector<std::string> all;
    for (const std::string& p : AskedFor(RunSetup("test")))
        if (p != "xvfb" && p != "qpdf")
            all.push_back(p);
    Installed(all);
    const ShellRun run = RunSetup("test");
    EXPECT_EQ(run.status, 1);
    std::vector<std::string> commands;
    for (const std::string& line : Lines(run.output))
        if (line.rfind("sudo ", 0) == 0)
            commands.push_back(line);
    EXPECT_EQ(commands, std::vector<std::string>{"sudo apt-get install --no-install-recommends xvfb qpdf"})
        << run.output;
    // Nothing was installed or asked of sudo.
    EXPECT_EQ(AptCalls(), "");
    EXPECT_EQ(SudoCalls(), "");

    // With them installed there is nothing to say.
    all.push_back("xvfb");
    all.push_back("qpdf");
    Installed(all);
    const ShellRun done = RunSetup("test");
    EXPECT_EQ(done.status, 0) << done.output;
    EXPECT_EQ(done.output, "");
}

TEST_F(SetupTest, NotRootWithoutTheTestLocalesSaysHowToMakeThemAndFails)
{
    std::vector<std::string> all;
    for (const std::string& p : AskedFor(RunSetup("test")))
        all.push_back(p);
    Installed(all);
    Locales("C\nC.utf8\nen_US.utf8\n");
    const ShellRun run = RunSetup("test");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("de_DE.UTF-8"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("sudo bash " + Source + "/tools/setup.sh test"), std::string::npos) << run.output;
    EXPECT_EQ(AptCalls(), "");
    // Building and running need no locale of their own.
    EXPECT_EQ(RunSetup("build").status, 0);
}

TEST_F(SetupTest, AsRootTheMissingPackagesAreInstalledWithAptGet)
{
    AsUser(0);
    Installed({"cmake", "zip"});
    const ShellRun run = RunSetup("build");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("sudo"), std::string::npos) << run.output;
    const std::vector<std::string> calls = Lines(AptCalls());
    ASSERT_EQ(calls.size(), 2u) << AptCalls();
    EXPECT_EQ(calls[0], "update -qq");
    const std::string install = "install -y -qq --no-install-recommends ";
    ASSERT_EQ(calls[1].rfind(install, 0), 0u) << calls[1];
    const std::set<std::string> installed = Words(calls[1].substr(install.size()));
    EXPECT_EQ(installed.count("libwxgtk3.2-dev"), 1u);
    EXPECT_EQ(installed.count("cmake"), 0u);
    EXPECT_EQ(installed.count("zip"), 0u);
    EXPECT_EQ(installed.count("xvfb"), 0u);
}

TEST_F(SetupTest, AnUnknownPartIsRefused)
{
    const ShellRun run = RunSetup("everything");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("usage:"), std::string::npos) << run.output;
    EXPECT_EQ(AptCalls(), "");
}
