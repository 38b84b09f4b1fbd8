/*
 * Checks where the program looks for its alarm list, sound and quiz file, and that its readers
 * then use the place found. A program environment (the path it was started by, its real file, the
 * home and configuration folders) is turned into one ordered search per file, and the first
 * existing place wins. Most searches run on invented paths with a set standing in for the disk;
 * the later tests use real folders, links and permissions. The last two carry the result on into
 * the alarm and quiz code, including the error for a first place that cannot be read.
 */
#include "core/filesearch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/alarms.h"
#include "core/errors.h"
#include "core/quiz.h"
#include "core/tick.h"
#include "tests/core/alarmtesting.h"
#include "tests/core/badfiles.h"
#include "tests/core/quiztesting.h"

namespace gameclock {
namespace {

using namespace gameclock::testing;

// A player who keeps the programs in ~/games through a link to the package's
// files in /opt/hg, with a configuration folder of their own.
ProgramEnvironment LinkedProgram() {
    ProgramEnvironment env;
    // The two paths differ on purpose: the folder of the link and the folder of its target are
    // separate places to look, so a test can tell which one was used. XDG_CONFIG_HOME stays empty,
    // which puts the configuration folder under home.
    env.invoked_program = "/home/u/games/hourglow";
    env.program_file = "/opt/hg/hourglow";
    env.home = "/home/u";
    return env;
}

TEST(FindProgramFiles, FirstPlaceWithAFileWins) {
    const std::string beside_link = "/home/u/games/lunexa.gogo";
    const std::string beside_target = "/opt/hg/lunexa.gogo";
    const std::string config_list = "/home/u/.config/gameclock/lunexa.gogo";
    const std::string config_sound = "/home/u/.config/gameclock/lunexa00.wav";
    const std::string config_quiz = "/home/u/.config/gameclock/lunexa.quiz";
    enum class Which { kAlarmList, kSound, kQuiz };
    struct Case {
        const char* name;
        Which which;
        // The paths that exist in this case; they are compared as plain text, so "./lunexa.gogo"
        // and an absolute path to the same file would count as different.
        std::set<std::string> existing;
        std::optional<std::string> found;
    };
    const Case cases[] = {
        {"list only beside the program", Which::kAlarmList, {beside_link}, beside_link},
        {"list only in the config folder", Which::kAlarmList, {config_list}, config_list},
        {"list beside the program and in the config folder",
         Which::kAlarmList,
         {beside_link, config_list},
         beside_link},
        {"list nowhere", Which::kAlarmList, {"/home/u/lunexa.gogo", "./lunexa.gogo"}, std::nullopt},
        {"list beside the link's target only", Which::kAlarmList, {beside_target}, beside_target},
        {"list beside the link wins over the target",
         Which::kAlarmList,
         {beside_target, beside_link},
         beside_link},
        {"list beside the target wins over the config folder",
         Which::kAlarmList,
         {config_list, beside_target},
         beside_target},
        {"sound only in the working directory",
         Which::kSound,
         {"./lunexa00.wav"},
         "./lunexa00.wav"},
        {"sound only in the config folder", Which::kSound, {config_sound}, config_sound},
        {"sound in both", Which::kSound, {config_sound, "./lunexa00.wav"}, "./lunexa00.wav"},
        {"sound beside the program is not looked at",
         Which::kSound,
         {"/home/u/games/lunexa00.wav"},
         std::nullopt},
        {"quiz only in the working directory", Which::kQuiz, {"./lunexa.quiz"}, "./lunexa.quiz"},
        {"quiz only in the config folder", Which::kQuiz, {config_quiz}, config_quiz},
        {"quiz in both", Which::kQuiz, {"./lunexa.quiz", config_quiz}, "./lunexa.quiz"},
        {"quiz nowhere", Which::kQuiz, {}, std::nullopt},
    };
    // One set of searches serves all the cases, because the places depend on the environment and
    // not on which files exist.
    const ProgramFiles files = FindProgramFiles(LinkedProgram());
    for (const Case& c : cases) {
        const FileSearch& search = c.which == Which::kAlarmList ? files.alarm_list
                                   : c.which == Which::kSound   ? files.sound
                                                                : files.quiz;
        // Replaces the look at the disk. Find asks it about each place in turn, so with both the
        // link's and the target's list in the set the link's path is returned.
        const auto exists = [&](const std::string& path) { return c.existing.count(path) > 0; };
        EXPECT_EQ(search.Find(exists), c.found) << c.name;
    }
}

TEST(FindProgramFiles, PlacesInOrder) {
    const ProgramFiles files = FindProgramFiles(LinkedProgram());
    using Places = std::vector<std::string>;
    // The list is sought beside the link, beside its target, then in the configuration folder. The
    // sound and the quiz file start from the working directory instead and have no place beside
    // the program.
    EXPECT_EQ(files.alarm_list.Places(), (Places{"/home/u/games/lunexa.gogo", "/opt/hg/lunexa.gogo",
                                                 "/home/u/.config/gameclock/lunexa.gogo"}));
    EXPECT_EQ(files.sound.Places(),
              (Places{"./lunexa00.wav", "/home/u/.config/gameclock/lunexa00.wav"}));
    EXPECT_EQ(files.quiz.Places(),
              (Places{"./lunexa.quiz", "/home/u/.config/gameclock/lunexa.quiz"}));

    // Started from its own folder: one place beside it; unknown values drop out.
    ProgramEnvironment plain;
    // With both paths equal the folder must be listed once, not twice. Home is empty here, so no
    // configuration folder is added either.
    plain.invoked_program = "/opt/hg/hourglow";
    plain.program_file = "/opt/hg/hourglow";
    EXPECT_EQ(FindProgramFiles(plain).alarm_list.Places(), Places{"/opt/hg/lunexa.gogo"});
    EXPECT_EQ(FindProgramFiles(plain).quiz.Places(), Places{"./lunexa.quiz"});
    // With nothing known the list has no place at all, whereas the quiz search above still keeps
    // the working directory.
    EXPECT_EQ(FindProgramFiles(ProgramEnvironment{}).alarm_list.Places(), Places{});
}

TEST(ConfigFolder, FromTheEnvironment) {
    struct Case {
        const char* name;
        std::string xdg_config_home;
        std::string home;
        std::string folder;
    };
    // Only absolute values count. A relative XDG_CONFIG_HOME falls back to home, and a relative
    // home gives an empty folder, which means there is none; otherwise the result would change
    // with the working directory.
    const Case cases[] = {
        {"XDG_CONFIG_HOME set", "/x/cfg", "/home/u", "/x/cfg/gameclock"},
        {"XDG_CONFIG_HOME unset", "", "/home/u", "/home/u/.config/gameclock"},
        {"XDG_CONFIG_HOME relative is ignored", "cfg", "/home/u", "/home/u/.config/gameclock"},
        {"neither", "", "", ""},
        {"HOME relative", "", "home", ""},
    };
    for (const Case& c : cases) {
        ProgramEnvironment env;
        env.xdg_config_home = c.xdg_config_home;
        env.home = c.home;
        EXPECT_EQ(ConfigFolder(env), c.folder) << c.name;
    }
}

TEST(InvokedProgramPath, AsAShellFindsItWithoutResolvingLinks) {
    // Holds "./hourglow" but not "/w/hourglow": for an empty PATH entry the working directory is
    // tested by its relative name, and the answer is made absolute afterwards.
    const std::set<std::string> executables = {"/b/hourglow", "./hourglow", "/usr/bin/hourglow"};
    const auto is_executable = [&](const std::string& p) { return executables.count(p) > 0; };
    struct Case {
        const char* name;
        const char* argv0;
        std::optional<std::string> path_variable;
        std::string invoked;
    };
    // A name with a slash skips PATH and is not tested for being executable: "/opt/hg/hourglow" is
    // absent from the set and still returned. Single dots are dropped, but ".." stays, because
    // folding it away could lead elsewhere when the folder before it is a link. An empty answer
    // means the program could not be located.
    const Case cases[] = {
        {"absolute", "/opt/hg/hourglow", "/b", "/opt/hg/hourglow"},
        {"relative to the working directory", "./hourglow", "/b", "/w/hourglow"},
        {"in a subfolder", "run/hourglow", "/b", "/w/run/hourglow"},
        {"dot-dot and links are kept", "../x/./hourglow", "/b", "/w/../x/hourglow"},
        {"bare name through PATH", "hourglow", "/a:/b", "/b/hourglow"},
        {"first PATH folder that has it", "hourglow", "/usr/bin:/b", "/usr/bin/hourglow"},
        {"empty PATH entry is the working directory", "hourglow", "/a::/b", "/w/hourglow"},
        {"PATH unset", "hourglow", std::nullopt, "/usr/bin/hourglow"},
        {"not on PATH", "hourglow", "/a", ""},
        {"no argv[0]", "", "/b", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InvokedProgramPath(c.argv0, c.path_variable, "/w", is_executable), c.invoked)
            << c.name;
    }
}

TEST(CurrentProgramEnvironment, ReadsThisProcess) {
    // The environment belongs to the whole process, so the old value is kept and put back for the
    // tests that run after this one.
    const std::string saved_xdg =
        std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    ASSERT_EQ(::setenv("XDG_CONFIG_HOME", "/x/cfg", 1), 0);
    const ProgramEnvironment env = CurrentProgramEnvironment("/somewhere/hourglow");
    EXPECT_EQ(env.invoked_program, "/somewhere/hourglow");
    // On Linux this link names the running executable, here the test program, so the real file
    // comes from the system and not from the argument, which is an invented path.
    EXPECT_EQ(env.program_file, std::filesystem::read_symlink("/proc/self/exe").string());
    EXPECT_EQ(ConfigFolder(env), "/x/cfg/gameclock");
    // An empty value and an unset variable look alike in the saved text; both end as unset, which
    // leads to the same configuration folder.
    if (saved_xdg.empty()) {
        ::unsetenv("XDG_CONFIG_HOME");
    } else {
        ::setenv("XDG_CONFIG_HOME", saved_xdg.c_str(), 1);
    }
}

// The real file system: a program file in `program/`, a link to it in
// `desk/`, where the user keeps the list, started by its path or by PATH.
TEST(FindProgramFiles, ThroughASymbolicLink) {
    TempFolder folder;
    const std::filesystem::path desk = folder.Path("desk");
    const std::filesystem::path program = folder.Path("program");
    std::filesystem::create_directories(desk);
    std::filesystem::create_directories(program);
    folder.Write("program/hourglow", "#!/bin/sh\n");
    // The execute permission is what the check below asks for; without it the search through PATH
    // would pass over the link.
    std::filesystem::permissions(program / "hourglow", std::filesystem::perms::owner_all);
    std::filesystem::create_symlink(program / "hourglow", desk / "hourglow");
    const auto is_executable = [](const std::string& p) { return ::access(p.c_str(), X_OK) == 0; };

    struct Case {
        const char* name;
        std::vector<std::string> lists;  // folders holding lunexa.gogo
        std::string found;               // folder of the list read
    };
    const Case cases[] = {
        {"beside the link", {"desk"}, "desk"},
        {"beside the target", {"program"}, "program"},
        {"beside both: the link wins", {"desk", "program"}, "desk"},
    };
    // Both ways of starting must lead to the same result: the full path of the link, or the bare
    // name with `desk` as the only PATH folder.
    for (const bool through_path : {false, true}) {
        ProgramEnvironment env;
        env.invoked_program =
            through_path ? InvokedProgramPath("hourglow", desk.string(), "/", is_executable)
                         : InvokedProgramPath((desk / "hourglow").string(), "", "/", is_executable);
        // Follows the link, so this is the file in `program/` while the invoked path stays in
        // `desk/`.
        env.program_file = std::filesystem::canonical(desk / "hourglow").string();
        // If the link were already resolved here, the list beside it could not be found, and the
        // cases below would fail for a less obvious reason.
        ASSERT_EQ(env.invoked_program, (desk / "hourglow").string());
        // Built before any list is written: the search holds places only, and each Find looks at
        // the disk anew.
        const FileSearch list = FindProgramFiles(env).alarm_list;
        for (const Case& c : cases) {
            for (const char* where : {"desk", "program"}) {
                // Clears what the previous case or round left, otherwise the list in `desk` from
                // the first case would win in the second. Removing a file that is not there is no
                // error.
                std::filesystem::remove(folder.Path(std::string(where) + "/lunexa.gogo"));
            }
            for (const auto& where : c.lists) {
                folder.Write(where + "/lunexa.gogo", AlarmList({AllDayAlarm()}));
            }
            EXPECT_EQ(list.Find(), folder.Path(c.found + "/lunexa.gogo"))
                << c.name << (through_path ? " (through PATH)" : "");
        }
    }
}

// The programs' own readers take the file found: the list, the sound and the
// quiz file of the configuration folder when the usual places hold none.
TEST(FindProgramFiles, ReadersUseTheFileFound) {
    TempFolder folder;
    const std::string config = folder.Path("config");
    std::filesystem::create_directories(config);
    const std::string list = folder.Write("config/lunexa.gogo", AlarmList({AllDayAlarm("cfg")}));
    const std::string sound = folder.Write("config/lunexa00.wav", "RIFF");
    const std::string quiz = folder.Write("config/lunexa.quiz", "from the config // folder\n");
    // The first place of each search is a path in the temporary folder where nothing is written,
    // so every reader has to move on to the second.
    const ProgramFiles files(FileSearch({folder.Path("lunexa.gogo"), list}),
                             FileSearch({folder.Path("lunexa00.wav"), sound}),
                             FileSearch({folder.Path("lunexa.quiz"), quiz}));
    EXPECT_TRUE(AlarmSoundAvailable(files));

    // The fixed time lies inside the all-day alarm, so a single tick is enough to show it.
    FakeClock clock(Saturday(20, 0, 0));
    SilentClockView view;
    RecordingNotifier notifier(clock);
    ClockTick tick(clock, view, notifier, files.alarm_list);
    // The sound has to be set and switched on before the tick, since that is when the alarm goes
    // off and the notifier records what it would play.
    tick.Alarms().SetSound(files.sound);
    tick.Alarms().SetSoundOn(true);
    tick.Tick();
    EXPECT_EQ(tick.Alarms().AlarmListFile(), list);
    // Must hold before the first popup is read by its index.
    ASSERT_EQ(notifier.shown.size(), 1u);
    EXPECT_EQ(notifier.shown[0].popup.title, "cfg ");
    EXPECT_EQ(notifier.sounds, std::vector<std::string>{sound});

    RecordingQuizView quiz_view;
    QuizStrip strip(quiz_view, kStudyWindowWidths, files.quiz);
    // The "//" is taken out of the line and the spaces on both sides of it stay, hence two spaces
    // in the expected text.
    EXPECT_EQ(strip.PickQuizLine(), "from the config  folder");
    EXPECT_TRUE(strip.QuizMode());
}

// Something at the first place that cannot be read is the file: the error
// names it, and the good copy further on is not read in its stead.
TEST(FindProgramFiles, BadFileAtTheFirstPlaceIsReported) {
    struct Case {
        const char* name;
        bool directory;
        std::string reason;
    };
    const Case cases[] = {
        {"directory", true, "is a directory, not a text file"},
        {"unreadable file", false, "cannot be opened: Permission denied"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const std::string first = folder.Path("lunexa.gogo");
        if (c.directory) {
            std::filesystem::create_directory(first);
        } else {
            folder.Write("lunexa.gogo", AlarmList({AllDayAlarm()}));
            // The content is a valid list, so the missing permission alone can cause the error.
            ASSERT_EQ(::chmod(first.c_str(), 0), 0);
        }
        std::filesystem::create_directories(folder.Path("config"));
        // The second place holds a good list. A search that quietly moved on would arm from it and
        // hide the problem from the user.
        const FileSearch list(
            {first, folder.Write("config/lunexa.gogo", AlarmList({AllDayAlarm()}))});
        // Gives back text in either outcome, so a wrong fallback shows in the failure message as
        // "armed from" and the path that was read.
        const auto arm = [&]() -> std::string {
            FakeClock clock(Saturday(20, 0, 0));
            RecordingNotifier notifier(clock);
            AlarmPass pass(clock, notifier, list);
            try {
                pass.ArmAlarms();
            } catch (const FileError& e) {
                return e.what();
            }
            return "armed from " + pass.AlarmListFile();
        };
        // A folder is no text file for root either: only the file of mode 0
        // needs a user without root's rights.
        std::string why;
        const auto message =
            c.directory ? std::optional<std::string>(arm()) : testing::RunUnprivileged(arm, why);
        // No message means the case could not be run without root's rights; the reason is printed
        // and the remaining cases go on.
        if (!message) {
            std::cout << "skipped " << c.name << ": " << why << '\n';
            continue;
        }
        EXPECT_EQ(*message, first + ": " + c.reason) << c.name;
    }
}

}  // namespace
}  // namespace gameclock
