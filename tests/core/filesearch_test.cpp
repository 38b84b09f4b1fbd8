/*
 * Checks in which folders the programs look for their alarm list, sound and quiz file, and which
 * place wins. A ProgramEnvironment goes through FindProgramFiles, which yields one ordered
 * FileSearch for each kind of file, and Find gives the first place that exists, or nothing. The
 * path tables run on invented paths with a set of strings as the file system; later tests use
 * temporary folders, a symbolic link and this process's own environment. The last two pass the
 * searches on to the alarm and quiz readers, so that the file found is also the file read, or the
 * one named in the error.
 */
#include "core/filesearch.h"

#include <gtest/gtest.h>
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
#include "tests/core/ostesting.h"
#include "tests/core/quiztesting.h"

namespace gameclock {
namespace {

using namespace gameclock::testing;

#ifdef _WIN32
// A player who starts the programs in C:\games through a link to the
// programs' folder on D:, with a configuration folder of their own.
ProgramEnvironment LinkedProgram() {
    ProgramEnvironment env;
    // The two paths lie in different folders on purpose: the one the program was started by and
    // the one its file really is in are separate places in the search.
    env.invoked_program = "C:\\games\\hourglow.exe";
    env.program_file = "D:\\hg\\hourglow.exe";
    env.app_data = "C:\\Users\\u\\AppData\\Roaming";
    return env;
}
// The folders end in a separator so that the tests can append a file name directly. They must be
// kept in step with the values in LinkedProgram.
const std::string kBesideLink = "C:\\games\\";
const std::string kBesideTarget = "D:\\hg\\";
const std::string kConfig = "C:\\Users\\u\\AppData\\Roaming\\gameclock\\";
#else
// A player who keeps the programs in ~/games through a link to the package's
// files in /opt/hg, with a configuration folder of their own.
ProgramEnvironment LinkedProgram() {
    ProgramEnvironment env;
    env.invoked_program = "/home/u/games/hourglow";
    env.program_file = "/opt/hg/hourglow";
    // xdg_config_home stays empty, so the configuration folder comes from the home folder: /home/u
    // gives /home/u/.config/gameclock.
    env.home = "/home/u";
    return env;
}
const std::string kBesideLink = "/home/u/games/";
const std::string kBesideTarget = "/opt/hg/";
const std::string kConfig = "/home/u/.config/gameclock/";
#endif

TEST(FindProgramFiles, FirstPlaceWithAFileWins) {
    const std::string beside_link = kBesideLink + "lunexa.gogo";
    const std::string beside_target = kBesideTarget + "lunexa.gogo";
    const std::string config_list = kConfig + "lunexa.gogo";
    const std::string config_sound = kConfig + "lunexa00.wav";
    const std::string config_quiz = kConfig + "lunexa.quiz";
    enum class Which { kAlarmList, kSound, kQuiz };
    struct Case {
        const char* name;
        Which which;
        // The whole file system of a case: a path exists exactly when it is in this set, spelled
        // the same way.
        std::set<std::string> existing;
        std::optional<std::string> found;
    };
    // Several rows plant a file where its kind must not be looked for. "list nowhere" has a list
    // in the working directory, which counts for the sound and the quiz but not for the list; the
    // sound beside the program is the reverse.
    const Case cases[] = {
        {"list only beside the program", Which::kAlarmList, {beside_link}, beside_link},
        {"list only in the config folder", Which::kAlarmList, {config_list}, config_list},
        {"list beside the program and in the config folder",
         Which::kAlarmList,
         {beside_link, config_list},
         beside_link},
        {"list nowhere",
         Which::kAlarmList,
         {kConfig + "../lunexa.gogo", "./lunexa.gogo"},
         std::nullopt},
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
         {kBesideLink + "lunexa00.wav"},
         std::nullopt},
        {"quiz only in the working directory", Which::kQuiz, {"./lunexa.quiz"}, "./lunexa.quiz"},
        {"quiz only in the config folder", Which::kQuiz, {config_quiz}, config_quiz},
        {"quiz in both", Which::kQuiz, {"./lunexa.quiz", config_quiz}, "./lunexa.quiz"},
        {"quiz nowhere", Which::kQuiz, {}, std::nullopt},
    };
    // One result serves all the cases, because the places follow from the environment alone. Which
    // files exist is asked later, through the function given to Find.
    const ProgramFiles files = FindProgramFiles(LinkedProgram());
    for (const Case& c : cases) {
        const FileSearch& search = c.which == Which::kAlarmList ? files.alarm_list
                                   : c.which == Which::kSound   ? files.sound
                                                                : files.quiz;
        const auto exists = [&](const std::string& path) { return c.existing.count(path) > 0; };
        EXPECT_EQ(search.Find(exists), c.found) << c.name;
    }
}

TEST(FindProgramFiles, PlacesInOrder) {
    const ProgramFiles files = FindProgramFiles(LinkedProgram());
    using Places = std::vector<std::string>;
    // The first table shows which file wins; this one pins the complete list and its exact
    // spelling, so an extra or misspelt place fails even where no case has a file there.
    EXPECT_EQ(files.alarm_list.Places(),
              (Places{kBesideLink + "lunexa.gogo", kBesideTarget + "lunexa.gogo",
                      kConfig + "lunexa.gogo"}));
    EXPECT_EQ(files.sound.Places(), (Places{"./lunexa00.wav", kConfig + "lunexa00.wav"}));
    EXPECT_EQ(files.quiz.Places(), (Places{"./lunexa.quiz", kConfig + "lunexa.quiz"}));

    // Started from its own folder: one place beside it; unknown values drop out.
    ProgramEnvironment plain;
    // Both paths are the same here, so the folder beside the link and the one beside the target
    // coincide and must be listed once. With no home or configuration variable set, the
    // configuration folder drops out as well.
    plain.invoked_program = LinkedProgram().program_file;
    plain.program_file = LinkedProgram().program_file;
    EXPECT_EQ(FindProgramFiles(plain).alarm_list.Places(), Places{kBesideTarget + "lunexa.gogo"});
    EXPECT_EQ(FindProgramFiles(plain).quiz.Places(), Places{"./lunexa.quiz"});
    // With nothing known the alarm list has no place at all: the working directory is no fallback
    // for it.
    EXPECT_EQ(FindProgramFiles(ProgramEnvironment{}).alarm_list.Places(), Places{});
}

TEST(ConfigFolder, FromTheEnvironment) {
    struct Case {
        const char* name;
        std::string xdg_config_home;
        std::string home;
        std::string folder;
        // Last and with a default, so that rows which don't concern APPDATA can leave it out.
        std::string app_data = {};
    };
#ifdef _WIN32
    const Case cases[] = {
        {"APPDATA", "", "", "C:\\Users\\u\\AppData\\Roaming\\gameclock",
         "C:\\Users\\u\\AppData\\Roaming"},
        {"APPDATA on a network share", "", "", "\\\\srv\\u\\gameclock", "\\\\srv\\u"},
        {"XDG_CONFIG_HOME and HOME are not looked at", "C:\\x", "C:\\u", ""},
        {"APPDATA relative is ignored", "", "", "", "Roaming"},
        {"APPDATA without a drive is ignored", "", "", "", "\\Users\\u"},
    };
#else
    // A relative XDG_CONFIG_HOME counts as unset, so HOME still decides. A relative HOME has
    // nothing behind it, and the empty result means there is no configuration folder.
    const Case cases[] = {
        {"XDG_CONFIG_HOME set", "/x/cfg", "/home/u", "/x/cfg/gameclock"},
        {"XDG_CONFIG_HOME unset", "", "/home/u", "/home/u/.config/gameclock"},
        {"XDG_CONFIG_HOME relative is ignored", "cfg", "/home/u", "/home/u/.config/gameclock"},
        {"neither", "", "", ""},
        {"HOME relative", "", "home", ""},
        {"APPDATA is not looked at", "", "", "", "/home/u"},
    };
#endif
    for (const Case& c : cases) {
        ProgramEnvironment env;
        env.xdg_config_home = c.xdg_config_home;
        env.home = c.home;
        env.app_data = c.app_data;
        EXPECT_EQ(ConfigFolder(env), c.folder) << c.name;
    }
}

#ifdef _WIN32
TEST(InvokedProgramPath, AsTheWindowsShellsFindIt) {
    // The entry for quizglow is spelled as the search asks for it in the working directory,
    // ".\quizglow.exe"; the result expected is the full path, C:\w\quizglow.exe.
    const std::set<std::string> executables = {"C:\\b\\hourglow.exe", "D:\\p q\\hourglow.exe",
                                               ".\\quizglow.exe"};
    const auto is_executable = [&](const std::string& p) { return executables.count(p) > 0; };
    struct Case {
        const char* name;
        const char* argv0;
        std::optional<std::string> path_variable;
        std::string invoked;
    };
    // A name with a folder in it is only made absolute: C:\games\hourglow.exe isn't among the
    // executables and is returned all the same. Bare names must be found. The set compares letter
    // case, unlike the usual Windows file system, so "hourglow.EXE" finds nothing here.
    const Case cases[] = {
        {"with a drive", "C:\\games\\hourglow.exe", "C:\\b", "C:\\games\\hourglow.exe"},
        {"forward slashes", "C:/games/hourglow.exe", "C:\\b", "C:\\games\\hourglow.exe"},
        {"relative to the working directory", "run\\hourglow.exe", "", "C:\\w\\run\\hourglow.exe"},
        {"bare name through PATH, .exe added", "hourglow", "C:\\a;C:\\b", "C:\\b\\hourglow.exe"},
        {"bare name with .exe", "hourglow.exe", "C:\\a;C:\\b", "C:\\b\\hourglow.exe"},
        {"suffix in capitals", "hourglow.EXE", "C:\\b", ""},
        {"folder with a blank", "hourglow", "C:\\a;D:\\p q", "D:\\p q\\hourglow.exe"},
        {"the working directory before PATH", "quizglow", "C:\\b", "C:\\w\\quizglow.exe"},
        {"PATH unset", "hourglow", std::nullopt, ""},
        {"not on PATH", "hourglow", "C:\\a", ""},
        {"no argv[0]", "", "C:\\b", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InvokedProgramPath(c.argv0, c.path_variable, "C:\\w", is_executable), c.invoked)
            << c.name;
    }
}
#else
TEST(InvokedProgramPath, AsAShellFindsItWithoutResolvingLinks) {
    // "./hourglow" stands for an empty PATH entry. With "/a::/b" the search misses in /a, then
    // finds this one before it gets to /b, and the answer is /w/hourglow.
    const std::set<std::string> executables = {"/b/hourglow", "./hourglow", "/usr/bin/hourglow"};
    const auto is_executable = [&](const std::string& p) { return executables.count(p) > 0; };
    struct Case {
        const char* name;
        const char* argv0;
        std::optional<std::string> path_variable;
        std::string invoked;
    };
    // A "." step can be dropped without changing the file meant, but ".." has to stay: after a
    // folder that is a link it leads to the parent of the link's target, so folding it in the text
    // could name another folder. PATH unset differs from a PATH without the program: the first
    // still finds /usr/bin/hourglow.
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
#endif

TEST(CurrentProgramEnvironment, ReadsThisProcess) {
#ifdef _WIN32
    // The wide command line and module name, whatever the narrow argv says.
    const char* const variable = "APPDATA";
    // Hangul and a character beyond 16 bits, which takes two UTF-16 units: a value read through a
    // narrow code page would not come back whole.
    const std::string config_home = "C:\\x\\시간표 \U0001F570";
    const ProgramEnvironment env = CurrentProgramEnvironment("ignored");
    const std::string own_name = "core_filesearch_test.exe";
    EXPECT_TRUE(env.program_file.ends_with("\\" + own_name)) << env.program_file;
    EXPECT_EQ(env.program_file.substr(1, 2), ":\\") << env.program_file;
    // No backslash is asked for here, unlike for program_file, since this path depends on how the
    // test was started.
    EXPECT_TRUE(env.invoked_program.ends_with(own_name)) << env.invoked_program;
#else
    const char* const variable = "XDG_CONFIG_HOME";
    const std::string config_home = "/x/cfg";
    const ProgramEnvironment env = CurrentProgramEnvironment("/somewhere/hourglow");
    // An absolute argv[0] comes back as given, though the process runs from another file;
    // program_file is what tells the real one.
    EXPECT_EQ(env.invoked_program, "/somewhere/hourglow");
    EXPECT_EQ(env.program_file, std::filesystem::read_symlink("/proc/self/exe").string());
#endif
    // Kept as an optional so that a variable that was unset is unset again at the end, not left
    // empty. The check in between is an EXPECT, which lets the test go on to the restoring call
    // when it fails.
    const std::optional<std::string> saved = os::Environment(variable);
    testing::SetEnvironment(variable, config_home);
    // The environment has to be read afresh: env was filled before the variable changed.
    EXPECT_EQ(ConfigFolder(CurrentProgramEnvironment("x")),
              config_home + os::kPathSeparator + "gameclock");
    testing::SetEnvironment(variable, saved);
}

#ifndef _WIN32
// The real file system: a program file in `program/`, a link to it in
// `desk/`, where the user keeps the list, started by its path or by PATH.
TEST(FindProgramFiles, ThroughASymbolicLink) {
    TempFolder folder;
    const std::filesystem::path desk = folder.Path("desk");
    const std::filesystem::path program = folder.Path("program");
    std::filesystem::create_directories(desk);
    std::filesystem::create_directories(program);
    folder.Write("program/hourglow", "#!/bin/sh\n");
    // The script is never run. It needs the execute permission because is_executable asks access()
    // for X_OK, and access() follows the link to this file.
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
    for (const bool through_path : {false, true}) {
        ProgramEnvironment env;
        // Both ways must end at the link's own path: once as a bare name with desk as the whole
        // PATH, once as an absolute path with PATH empty.
        env.invoked_program =
            through_path ? InvokedProgramPath("hourglow", desk.string(), "/", is_executable)
                         : InvokedProgramPath((desk / "hourglow").string(), "", "/", is_executable);
        // canonical() follows the link, so this lies in program/ while invoked_program stays in
        // desk/.
        env.program_file = std::filesystem::canonical(desk / "hourglow").string();
        ASSERT_EQ(env.invoked_program, (desk / "hourglow").string());
        // Built before any list is written: Find looks at the disk at each call, so one search
        // serves every case.
        const FileSearch list = FindProgramFiles(env).alarm_list;
        for (const Case& c : cases) {
            for (const char* where : {"desk", "program"}) {
                // Clears what the case before left. remove() doesn't mind a file that isn't there.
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
#endif

// The programs' own readers take the file found: the list, the sound and the
// quiz file of the configuration folder when the usual places hold none.
TEST(FindProgramFiles, ReadersUseTheFileFound) {
    TempFolder folder;
    const std::string config = folder.Path("config");
    std::filesystem::create_directories(config);
    const std::string list = folder.Write("config/lunexa.gogo", AlarmList({AllDayAlarm("cfg")}));
    // Four bytes will do, as the notifier here records the sound's path and the test compares just
    // that.
    const std::string sound = folder.Write("config/lunexa00.wav", "RIFF");
    const std::string quiz = folder.Write("config/lunexa.quiz", "from the config // folder\n");
    // The first place of each search has no file, so all three must go on to the second.
    const ProgramFiles files(FileSearch({folder.Path("lunexa.gogo"), list}),
                             FileSearch({folder.Path("lunexa00.wav"), sound}),
                             FileSearch({folder.Path("lunexa.quiz"), quiz}));
    EXPECT_TRUE(AlarmSoundAvailable(files));

    FakeClock clock(Saturday(20, 0, 0));
    SilentClockView view;
    RecordingNotifier notifier(clock);
    ClockTick tick(clock, view, notifier, files.alarm_list);
    // The sound is set and switched on before Run, because the alarm goes off within that one
    // call.
    tick.Alarms().SetSound(files.sound);
    tick.Alarms().SetSoundOn(true);
    tick.Run();
    EXPECT_EQ(tick.Alarms().AlarmListFile(), list);
    // An ASSERT, since the next line reads the first element.
    ASSERT_EQ(notifier.shown.size(), 1u);
    EXPECT_EQ(notifier.shown[0].popup.title, "cfg ");
    EXPECT_EQ(notifier.sounds, std::vector<std::string>{sound});

    RecordingQuizView quiz_view;
    QuizStrip strip(quiz_view, kStudyWindowWidths, files.quiz);
    // The "//" is taken out of the line and the blanks on both sides of it stay, hence two in a
    // row.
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
        {"unreadable file", false, "cannot be opened: " + testing::UnreadableFile::Reason()},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const std::string first = folder.Path("lunexa.gogo");
        // Lives outside the branch so that the file stays unreadable until the case ends. It is
        // filled after the list is written, as it needs the file to be there.
        std::optional<testing::UnreadableFile> unreadable;
        if (c.directory) {
            std::filesystem::create_directory(first);
        } else {
            folder.Write("lunexa.gogo", AlarmList({AllDayAlarm()}));
            unreadable.emplace(first);
        }
        std::filesystem::create_directories(folder.Path("config"));
        // The second place holds a good list. A search that passed over the bad file would return
        // "armed from" and that path, and the comparison at the end would show it.
        const FileSearch list(
            {first, folder.Write("config/lunexa.gogo", AlarmList({AllDayAlarm()}))});
        // Gives a string whether arming works or throws, so both outcomes meet the same
        // comparison.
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
            c.directory ? std::optional<std::string>(arm()) : testing::RunWhereUnreadable(arm, why);
        // No message means the file could not be made unreadable for this user; the case is then
        // skipped with the reason, not failed.
        if (!message) {
            std::cout << "skipped " << c.name << ": " << why << '\n';
            continue;
        }
        EXPECT_EQ(*message, first + ": " + c.reason) << c.name;
    }
}

}  // namespace
}  // namespace gameclock
