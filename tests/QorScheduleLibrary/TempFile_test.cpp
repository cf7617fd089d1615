/*
 * Checks the names and creation of a user's temporary files. getTempFilePath forms the folder,
 * "qorsched", up to five characters of the crontab's user name, the pid padded to eight digits, a
 * dot and the index padded to three digits. It fails on a buffer too small or a user with no
 * account. QorTempFile::Create takes indexes from the shared gTempFileIndex, passes over names
 * already present and removes its file on destruction. A fake crontab and fake user IDs set the
 * user for each test.
 */
#include "Crontab.h"
#include "CrontabFake.h"
#include "QorScheduleErr.h"
#include "ScheduleTestSupport.h"
#include "TempFile.h"
#include "UserIDs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Name the code should produce. For user "alexander", pid 4321 and index 3 under /tmp, it gives
// /tmp/qorschedalexa00004321.003.
std::string Expected(const std::string& folder, const char* namePart, int index) {
    char expected[128];
    snprintf(expected, sizeof expected, "%s/qorsched%s%08d.%03d", folder.c_str(), namePart,
             int(getpid()), index);
    return expected;
}

TEST(TempFileName, CarriesAtMostFiveCharactersOfTheUserName) {
    struct {
        const char* user;
        const char* namePart;
    } cases[] = {{"al", "al"}, {"alexander", "alexa"}, {"bobby", "bobby"}, {"x", "x"}};
    for (const auto& c : cases) {
        QorFakeCrontab crontab(std::string(c.user));
        QorScopedCrontab use(&crontab);
        {
            // Names under the real "/tmp" always fit the 64-byte buffer callers use.
            setenv("QORSCHED_ROOT", "", 1);
            char path[kQorTempFilePathSize];
            ASSERT_TRUE(getTempFilePath(path, 3));
            EXPECT_EQ(std::string(path), Expected("/tmp", c.namePart, 3)) << c.user;
            unsetenv("QORSCHED_ROOT");
        }
        TempRoot root;
        char path[PATH_MAX];
        // Under a test root, the folder is the root's temp folder, and index 1234 is written with
        // all four digits.
        ASSERT_TRUE(getTempFilePath(path, 1234, sizeof path));
        EXPECT_EQ(std::string(path), Expected(root.TempFolder(), c.namePart, 1234)) << c.user;
    }
}

// A buffer too small fails without writing a byte, so a cut name is never handed back. A null
// buffer fails too. With no account, the buffer stays untouched and Create returns
// kQorSchedErrNoAccount.
TEST(TempFileName, IsNeverCutAndNeedsAnAccount) {
    TempRoot root;
    QorFakeCrontab crontab(std::string("alexander"));
    QorScopedCrontab use(&crontab);
    char small[20];
    memset(small, 'z', sizeof small);
    EXPECT_FALSE(getTempFilePath(small, 1, sizeof small));
    EXPECT_EQ(small[0], 'z');
    EXPECT_FALSE(getTempFilePath(nullptr, 1));

    QorFakeCrontab noAccount(std::nullopt);
    QorScopedCrontab useNoAccount(&noAccount);
    char path[PATH_MAX] = "untouched";
    EXPECT_FALSE(getTempFilePath(path, 1, sizeof path));
    EXPECT_STREQ(path, "untouched");
    QorTempFile file;
    EXPECT_EQ(file.Create(), kQorSchedErrNoAccount);
}

// Create must pass over a plain file and a symbolic link at the next two indexes and land on the
// third, leaving gTempFileIndex one past it. It must make a regular 0600 file without following
// the link, and remove its file when destroyed, while the link target keeps "keep".
TEST(TempFile, IsCreatedNewPassingOverNamesInUseAndRemovedAfterwards) {
    TempRoot root;
    QorFakeCrontab crontab(std::string("tester"));
    QorScopedCrontab use(&crontab);
    QorFakeUserIDs ids(1000, 1000);
    QorScopedUserIDs useIds(&ids);

    // Someone put a file and a link at the next two names; the link points at a file of theirs.
    char taken[PATH_MAX];
    char link[PATH_MAX];
    ASSERT_TRUE(getTempFilePath(taken, gTempFileIndex, sizeof taken));
    ASSERT_TRUE(getTempFilePath(link, gTempFileIndex + 1, sizeof link));
    std::string victim = root.Path() + "/victim";
    int fd = open(victim.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_EQ(write(fd, "keep", 4), 4);
    close(fd);
    fd = open(taken, O_WRONLY | O_CREAT, 0644);
    close(fd);
    ASSERT_EQ(symlink(victim.c_str(), link), 0);
    int32_t firstIndex = gTempFileIndex;

    std::string created;
    {
        QorTempFile file;
        ASSERT_EQ(file.Create(), 0);
        created = file.Path();
        EXPECT_EQ(created, Expected(root.TempFolder(), "teste", firstIndex + 2));
        EXPECT_EQ(gTempFileIndex, firstIndex + 3);
        struct stat info;
        ASSERT_EQ(lstat(created.c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        ASSERT_EQ(write(file.Fd(), "mine", 4), 4);
    }
    EXPECT_NE(access(created.c_str(), F_OK), 0);
    char content[5] = {};
    fd = open(victim.c_str(), O_RDONLY);
    ASSERT_EQ(read(fd, content, 4), 4);
    close(fd);
    EXPECT_STREQ(content, "keep");
}

// For root, another user holds 1100 names from the index, more than three digits reach. Create
// must still make a new regular 0600 file named qorschedroot plus six more characters, and a
// second Create must get a different name.
TEST(TempFile, OfRootHasANameNobodyCanTakeFirst) {
    TempRoot root;
    QorFakeCrontab crontab(std::string("root"));
    QorScopedCrontab use(&crontab);
    QorFakeUserIDs ids(0, 0);
    QorScopedUserIDs useIds(&ids);
    // Another user plants every name the index would give.
    for (int index = gTempFileIndex; index < gTempFileIndex + 1100; ++index) {
        char planted[PATH_MAX];
        ASSERT_TRUE(getTempFilePath(planted, index, sizeof planted));
        close(open(planted, O_WRONLY | O_CREAT, 0644));
    }
    std::string first;
    {
        QorTempFile file;
        ASSERT_EQ(file.Create(), 0);
        first = file.Path();
        QorTempFile second;
        ASSERT_EQ(second.Create(), 0);
        EXPECT_NE(first, second.Path());
        std::string prefix = root.TempFolder() + "/qorschedroot";
        ASSERT_EQ(first.rfind(prefix, 0), 0u) << first;
        EXPECT_EQ(first.size(), prefix.size() + 6) << first;
        struct stat info;
        ASSERT_EQ(lstat(first.c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
    EXPECT_NE(access(first.c_str(), F_OK), 0);
}

} // namespace
