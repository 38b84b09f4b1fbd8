#include "cli/init.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "core/filesearch.h"
#include "core/os.h"
#include "tests/core/alarmtesting.h"
#include "tests/core/ostesting.h"

// `gameclock init` on real folders: what it copies, what it leaves alone, and
// that a failure leaves no file half-written.
namespace gameclock::cli {
namespace {

using Files = std::map<std::string, std::string>;  // name -> bytes

/// The files of a folder, each as its size and a hash of its bytes, so that a
/// failure prints short lines.
std::map<std::string, std::string> Summary(const Files& files) {
    std::map<std::string, std::string> summary;
    for (const auto& [name, bytes] : files) {
        summary[name] = std::to_string(bytes.size()) + " bytes, hash " +
                        std::to_string(std::hash<std::string>{}(bytes));
    }
    return summary;
}

std::map<std::string, std::string> FolderFiles(const std::string& folder) {
    Files files;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return Summary(files);
}

#ifndef _WIN32
mode_t ModeOf(const std::string& path) {
    struct stat st = {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

/// Runs `body` as a user without root's power over file modes: root writes
/// into a read-only folder, so a test run as root drops to "nobody" for it.
void AsUnprivilegedUser(const std::function<void()>& body) {
    const bool root = ::geteuid() == 0;
    // Only the effective user changes; the real user stays root, which is what allows the switch
    // back below. If the switch fails, `body` is not run and the caller's status keeps its initial
    // value.
    ASSERT_TRUE(!root || ::seteuid(65534) == 0);
    body();
    ASSERT_TRUE(!root || ::seteuid(0) == 0);
}

/// Runs `body` with files limited to `bytes`, a write past it failing as on
/// a full disk.
void WithFileSizeLimit(rlim_t bytes, const std::function<void()>& body) {
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit limited = old;
    limited.rlim_cur = bytes;
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    body();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, old_handler);
}
#endif

TEST(Init, CopiesTheExamplesAndNeverReplacesAFile) {
    testing::TempFolder root;
    const std::string examples = root.Path("share/gameclock/examples");
    std::filesystem::create_directories(examples);
    std::filesystem::create_directories(root.Path("bin"));
    // The chime larger than the others, so a size limit can stop it alone.
    const Files example_files = {{"lunexa.gogo", testing::AlarmList({"1|7|20:00|20:30|0|t|m|"})},
                                 {"lunexa.quiz", "문제 // 답\n"},
                                 {"lunexa00.wav", "RIFF" + std::string(40000, '\x01')}};
    for (const auto& [name, bytes] : example_files) {
        root.Write("share/gameclock/examples/" + name, bytes);
    }
    const FileSearch folders =
        ExampleFolders(root.Path("bin/gameclock"), {"../share/gameclock/examples", "/nonexistent"});

    enum class Setup {
        kEmptyFolder,
        kNoFolder,
        kReadOnlyFolder,
        kReadOnlyFile,
        kFileInTheWay,
        kSizeLimit
    };
    struct Case {
        const char* name;
        Setup setup;
        Files already_there;
        int status;
        Files after;      // the configuration folder afterwards, every file
        std::string err;  // "@" stands for the configuration folder
        std::string out;  // a line `out` must hold
    };
    const Files mine = {{"lunexa.gogo", "my list"}, {"lunexa00.wav", "my sound"}};
    Files mine_and_quiz = mine;
    mine_and_quiz["lunexa.quiz"] = example_files.at("lunexa.quiz");
    Files all_but_chime = example_files;
    all_but_chime.erase("lunexa00.wav");
    // Windows has neither file modes nor a file size limit, and a read-only
    // folder takes new files there; the read-only file left alone is its
    // counterpart of a folder that takes no file.
    const Case cases[] = {
        {"empty folder: all three copied",
         Setup::kEmptyFolder,
         {},
         0,
         example_files,
         "",
         "  lunexa00.wav    copied: the sound of the alarm popups\n"},
        {"no folder yet: made with its parents",
         Setup::kNoFolder,
         {},
         0,
         example_files,
         "",
         "  lunexa.gogo     copied: the alarm list (its format: man 5 lunexa.gogo)\n"},
        {"files already there are left alone", Setup::kEmptyFolder, mine, 0, mine_and_quiz, "",
         "  lunexa.gogo     left alone, one is there already: the alarm list (its format: man 5 "
         "lunexa.gogo)\n"},
#ifndef _WIN32
        {"unwritable folder: nothing written",
         Setup::kReadOnlyFolder,
         {},
         1,
         {},
         "gameclock: cannot write @/lunexa.gogo: Permission denied\n",
         ""},
#endif
        {"a read-only file is left alone", Setup::kReadOnlyFile, mine, 0, mine_and_quiz, "",
         "  lunexa00.wav    left alone, one is there already: the sound of the alarm popups\n"},
        {"a file where the folder should be",
         Setup::kFileInTheWay,
         {},
         1,
         {},
         "gameclock: cannot create the folder @: a file stands there\n",
         ""},
#ifndef _WIN32
        {"a write failing part-way leaves no part of that file",
         Setup::kSizeLimit,
         {},
         1,
         all_but_chime,
         "gameclock: cannot write @/lunexa00.wav: File too large\n",
         "  lunexa.quiz     copied: the quiz lines of quizglow (man 5 lunexa.quiz)\n"},
#endif
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string xdg = root.Path("xdg" + std::to_string(++n));
        const std::string config = xdg + "/gameclock";
        ProgramEnvironment env;
        env.program_file = root.Path("bin/gameclock");
        env.xdg_config_home = c.setup == Setup::kNoFolder ? xdg + "/new/home" : xdg;
        env.app_data = testing::Native(env.xdg_config_home);
        const std::string folder = ConfigFolder(env);
        if (c.setup == Setup::kFileInTheWay) {
            std::filesystem::create_directories(xdg);
            root.Write("xdg" + std::to_string(n) + "/gameclock", "not a folder");
        } else if (c.setup != Setup::kNoFolder) {
            std::filesystem::create_directories(config);
        }
        for (const auto& [name, bytes] : c.already_there) {
            const std::string path =
                root.Write("xdg" + std::to_string(n) + "/gameclock/" + name, bytes);
            if (c.setup == Setup::kReadOnlyFile) {
                std::filesystem::permissions(path, std::filesystem::perms::owner_write,
                                             std::filesystem::perm_options::remove);
            }
        }
        std::ostringstream out;
        std::ostringstream err;
        int status = -1;
        const auto run = [&] { status = RunInit(env, folders, out, err); };
#ifndef _WIN32
        if (c.setup == Setup::kReadOnlyFolder) {
            std::filesystem::permissions(config, std::filesystem::perms(0555));
            AsUnprivilegedUser(run);
        } else if (c.setup == Setup::kSizeLimit) {
            WithFileSizeLimit(4096, run);
        } else {
            run();
        }
#else
        run();
#endif

        std::string expected_err = c.err;
        if (const auto at = expected_err.find("@/"); at != std::string::npos) {
            expected_err.replace(at, 2, folder + os::kPathSeparator);
        } else if (const auto at_folder = expected_err.find('@'); at_folder != std::string::npos) {
            expected_err.replace(at_folder, 1, folder);
        }
        EXPECT_EQ(status, c.status) << c.name;
        EXPECT_EQ(err.str(), expected_err) << c.name;
        EXPECT_NE(out.str().find(c.out), std::string::npos) << c.name << ": " << out.str();
        if (c.setup != Setup::kFileInTheWay) {
            // Every file whole or absent, and no temporary file left.
            EXPECT_EQ(FolderFiles(folder), Summary(c.after)) << c.name;
        }
        if (c.setup == Setup::kReadOnlyFile) {
            // Windows removes no read-only file, not even with its folder.
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_write,
                                             std::filesystem::perm_options::add);
            }
        }
        if (c.status == 0) {
            std::string from = "From " + examples;
            from += " into " + folder + os::kPathSeparator + ":\n";
            EXPECT_NE(out.str().find(from), std::string::npos) << c.name << ": " << out.str();
            EXPECT_NE(out.str().find("with: gameclock check\n"), std::string::npos)
                << c.name << ": " << out.str();
#ifndef _WIN32
            const mode_t mask = ::umask(0);
            ::umask(mask);
            for (const auto& [name, bytes] : c.after) {
                if (!c.already_there.contains(name)) {
                    const std::filesystem::path file = std::filesystem::path(folder) / name;
                    EXPECT_EQ(ModeOf(file.string()), 0666 & ~mask) << c.name << ": " << name;
                }
            }
#endif
        }
    }
#ifndef _WIN32
    // A folder that did not exist is made private, its parents too.
    EXPECT_EQ(ModeOf(root.Path("xdg2/new/home/gameclock")), 0700U);
    EXPECT_EQ(ModeOf(root.Path("xdg2/new")), 0700U);
#endif
}

// A configuration home whose name no code page holds (Korean, and a
// character beyond the BMP), made with its parents and filled.
TEST(Init, IntoAFolderNamedInAnyScript) {
    testing::TempFolder root;
    root.Write("lunexa.gogo", testing::AlarmList({"1|7|20:00|20:30|0|t|m|"}));
    root.Write("lunexa.quiz", "문제 // 답\n");
    ProgramEnvironment env;
    env.xdg_config_home = root.Path("") + "시간표 \U0001F570" + os::kPathSeparator + "설정";
    env.app_data = env.xdg_config_home;
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunInit(env, FileSearch(root.Path("")), out, err), 0) << err.str();
    const std::string folder = ConfigFolder(env);
    EXPECT_NE(out.str().find(" into " + folder), std::string::npos) << out.str();
    std::ifstream quiz(os::PathFromUtf8(folder + os::kPathSeparator + "lunexa.quiz"),
                       std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(quiz), std::istreambuf_iterator<char>()),
              "문제 // 답\n");
    EXPECT_TRUE(os::Stands(folder + os::kPathSeparator + "lunexa.gogo"));
}

TEST(Init, ExamplesOfTheProgramsPrefixComeFirst) {
#ifdef _WIN32
    const ExampleLocations examples{"..\\examples", "C:\\gc\\examples"};
    EXPECT_EQ(ExampleFolders("D:\\gc\\bin\\gameclock.exe", examples).Places(),
              (std::vector<std::string>{"D:\\gc\\examples", "D:\\gc\\bin", "C:\\gc\\examples"}));
    EXPECT_EQ(ExampleFolders("", examples).Places(), std::vector<std::string>{"C:\\gc\\examples"});
#else
    const ExampleLocations examples{"../share/gameclock/examples", "/usr/share/gameclock/examples"};
    EXPECT_EQ(ExampleFolders("/opt/gc/bin/gameclock", examples).Places(),
              (std::vector<std::string>{"/opt/gc/share/gameclock/examples", "/opt/gc/bin",
                                        "/usr/share/gameclock/examples"}));
    // Without a known program file only the folder it was built for is left.
    EXPECT_EQ(ExampleFolders("", examples).Places(),
              std::vector<std::string>{"/usr/share/gameclock/examples"});
#endif
}

TEST(Init, NamesThePlacesWhenNoExamplesAreFound) {
    testing::TempFolder root;
    ProgramEnvironment env;
    env.program_file = root.Path("bin/gameclock");
    env.xdg_config_home = root.Path("xdg");
    env.app_data = root.Path("xdg");
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunInit(env, ExampleFolders(env.program_file, {"../examples", ""}), out, err), 1);
    EXPECT_EQ(err.str(), "gameclock: no example files (looked for " +
                             root.Path("examples/lunexa.gogo") + " and " +
                             root.Path("bin/lunexa.gogo") + ")\n");
    EXPECT_FALSE(std::filesystem::exists(root.Path("xdg")));
}

}  // namespace
}  // namespace gameclock::cli
