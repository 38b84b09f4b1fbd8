#include "core/os.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/errors.h"
#include "core/filesearch.h"
#include "core/textfile.h"
#include "tests/core/alarmtesting.h"
#include "tests/core/ostesting.h"

// The OS unit on names no code page holds: a Korean folder and a character
// beyond the BMP (a surrogate pair in Windows' UTF-16), read, searched and
// written through the same calls as the programs make.
namespace gameclock {
namespace {

namespace fs = std::filesystem;

// 시간표 (timetable) and U+1F570, the mantelpiece clock.
constexpr std::string_view kWideName = "시간표 \U0001F570";

class WideFolderTest : public ::testing::Test {
  protected:
    void SetUp() override { os_folder_ = base_.Path("") + std::string(kWideName); }

    /// `name` in the wide folder, as UTF-8.
    std::string InFolder(std::string_view name) const {
        return os_folder_ + os::kPathSeparator + std::string(name);
    }
    /// Writes `bytes` to `name` in the wide folder, made first.
    std::string Write(std::string_view name, const std::string& bytes) const {
        fs::create_directories(os::PathFromUtf8(os_folder_));
        std::string path = InFolder(name);
        std::ofstream(os::PathFromUtf8(path), std::ios::binary) << bytes;
        return path;
    }
    static std::string ReadAll(const std::string& path) {
        std::ifstream in(os::PathFromUtf8(path), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    testing::TempFolder base_;
    std::string os_folder_;
};

TEST(PathFromUtf8, RoundTripsWithoutTheNarrowCodePage) {
    const std::string utf8 = "a/" + std::string(kWideName) + "/b.txt";
    EXPECT_EQ(os::Utf8FromPath(os::PathFromUtf8(utf8)), utf8);
    // Six UTF-16 units from 시간표, a blank, a surrogate pair: never '?'.
    const fs::path name = os::PathFromUtf8(kWideName);
    EXPECT_EQ(name.u16string(), u"시간표 \U0001F570");
}

TEST_F(WideFolderTest, ReadsSearchesAndNamesTheFile) {
    const std::string list =
        Write(kAlarmListName, testing::AlarmList({"1|7|20:00|20:30|0|제목|m|"}));
    EXPECT_TRUE(FileExists(list));
    EXPECT_TRUE(os::IsDirectory(os_folder_));
    EXPECT_FALSE(os::IsDirectory(list));
    const StringList lines = ReadTextLines(list);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "1|7|20:00|20:30|0|제목|m|");

    // Beside a program file in that folder, as the system names it.
    ProgramEnvironment env;
    env.program_file = InFolder(std::string("hourglow") + std::string(os::kProgramSuffix));
    EXPECT_EQ(FindProgramFiles(env).alarm_list.Find(), list);

    const std::string missing = InFolder("없음.quiz");
    try {
        ReadTextLines(missing);
        ADD_FAILURE() << "read " << missing;
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()),
                  missing + ": cannot be opened: " + testing::NoSuchFileReason());
    }
}

TEST_F(WideFolderTest, InputFileTellsTypeAndSize) {
    const std::string file = Write("a.txt", "12345");
    os::InputFile regular(file);
    ASSERT_TRUE(regular.IsOpen()) << os::ErrorText(regular.Error());
    EXPECT_EQ(regular.Type(), os::FileType::kRegular);
    EXPECT_EQ(regular.Size(), 5u);
    char buffer[8] = {};
    EXPECT_EQ(regular.Read(buffer, sizeof buffer), 5u);
    EXPECT_EQ(regular.Read(buffer, sizeof buffer), 0u);

    os::InputFile folder(os_folder_);
    ASSERT_TRUE(folder.IsOpen()) << os::ErrorText(folder.Error());
    EXPECT_EQ(folder.Type(), os::FileType::kDirectory);

    const os::InputFile missing(InFolder("none"));
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_EQ(os::ErrorText(missing.Error()), testing::NoSuchFileReason());
}

TEST_F(WideFolderTest, NewFilesNeverReplaceOne) {
    Write("keep", "mine");
    const std::string fresh = InFolder("새 파일");
    os::ErrorCode error = 0;
    EXPECT_EQ(os::WriteNewFile(fresh, "new bytes", error), os::NewFile::kWritten)
        << os::ErrorText(error);
    EXPECT_EQ(ReadAll(fresh), "new bytes");
    // The move refuses a name that is taken, whatever the checks before it said.
    EXPECT_EQ(os::WriteNewFile(InFolder("keep"), "other", error), os::NewFile::kAlreadyThere);
    EXPECT_EQ(ReadAll(InFolder("keep")), "mine");
    // Two files and no temporary one left.
    EXPECT_EQ(std::distance(fs::directory_iterator(os::PathFromUtf8(os_folder_)),
                            fs::directory_iterator()),
              2);

    EXPECT_EQ(os::WriteNewFile(InFolder("none") + os::kPathSeparator + "x", "", error),
              os::NewFile::kFailed);
    EXPECT_FALSE(os::ErrorText(error).empty());
}

TEST_F(WideFolderTest, CreateFolderTellsATakenName) {
    Write("file", "");
    const std::string sub = InFolder("하위");
    EXPECT_EQ(os::CreateFolder(sub), 0);
    EXPECT_TRUE(os::IsDirectory(sub));
    EXPECT_TRUE(os::AlreadyExists(os::CreateFolder(sub)));
    EXPECT_TRUE(os::AlreadyExists(os::CreateFolder(InFolder("file"))));
}

TEST(Environment, ReadsUtf8AndTellsUnsetFromEmpty) {
    const char* const name = "GAMECLOCK_OS_TEST";
    testing::SetEnvironment(name, std::string(kWideName));
    EXPECT_EQ(os::Environment(name), std::string(kWideName));
    testing::SetEnvironment(name, "");
    EXPECT_EQ(os::Environment(name), "");
    testing::SetEnvironment(name, std::nullopt);
    EXPECT_EQ(os::Environment(name), std::nullopt);
}

TEST(ErrorText, TheSystemsWordsOnOneLine) {
    const std::string text = testing::NoSuchFileReason();
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
    EXPECT_NE(text.back(), '.') << text;
}

}  // namespace
}  // namespace gameclock
