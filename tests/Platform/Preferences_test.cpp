/*
 * Tests the preferences store: values set for a domain stay pending in memory until Synchronize
 * merges them into that domain's file, and an argument domain built from a command line overrides
 * the user defaults. Pending changes, the argument domain and the current application ID are
 * process-wide, so the fixture clears them around every test. Each test then checks file contents
 * through QorReadPropertyListFile and file modes through stat. The last tests cover refused user,
 * host and domain selectors, and how argument text converts to booleans and integers.
 */
#include "Preferences.h"
#include "PreferencesArguments.h"
#include "SystemTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace system_test;

namespace {

// Each test starts with no unsynchronized changes and leaves none behind.
class Preferences : public ::testing::Test {
protected:
    // Clearing on entry means a change left pending by an earlier test cannot be written into this
    // test's files.
    Preferences() { QorDiscardPendingPreferences(); }
    // Tearing down also clears the argument domain and the application ID; otherwise a later test
    // would read values overridden by this one's command line.
    ~Preferences() override {
        QorDiscardPendingPreferences();
        QorSetArgumentDomain(0, nullptr);
        QorSetCurrentApplicationID("");
    }

    // Reads at most 1 << 20 = 1048576 bytes. A failed read is only a non-fatal expectation, so the
    // caller gets an empty list, and Find on it returns null rather than crashing.
    QorPropertyList ReadDomainFile(const std::string& path) {
        QorPropertyList value;
        EXPECT_EQ(QorReadPropertyListFile(path, 1 << 20, &value), 0) << path;
        return value;
    }

    // Home() and Path() point under this temporary root, so every preferences file the tests touch
    // is created there.
    TempRoot mRoot;
};

// Builds one login item as a dictionary with a Path string and a Hide boolean, in the shape an
// array value of the login window domain holds.
QorPropertyList LoginItem(const std::string& path, bool hide) {
    QorPropertyList item;
    item.Set("Path", QorPropertyList::String(path));
    item.Set("Hide", QorPropertyList::Boolean(hide));
    return item;
}

const char* const kCU = kCFPreferencesCurrentUser;
const char* const kAH = kCFPreferencesAnyHost;

} // namespace

TEST_F(Preferences, ValuesReachTheUsersFileOnlyWhenSynchronized) {
    std::string path = mRoot.Home() + "/.config/loginwindow.plist";
    EXPECT_EQ(QorPreferencesFilePath("loginwindow", kCU, kAH), path);

    QorPropertyList list =
        QorPropertyList::MakeArray({LoginItem("/Applications/QorSecondaryLaunch.app", true)});
    CFPreferencesSetValue("AutoLaunchedApplicationDictionary", &list, "loginwindow", kCU, kAH);
    // Setting a value alone writes nothing: the change waits in memory until Synchronize.
    EXPECT_FALSE(std::filesystem::exists(path));
    // This process sees its own change at once.
    auto seen =
        CFPreferencesCopyValue("AutoLaunchedApplicationDictionary", "loginwindow", kCU, kAH);
    ASSERT_TRUE(seen);
    EXPECT_EQ(*seen, list);

    // Synchronize must create the missing .config folder as well as the file.
    ASSERT_TRUE(CFPreferencesSynchronize("loginwindow", kCU, kAH));
    struct stat st;
    ASSERT_EQ(stat((mRoot.Home() + "/.config").c_str(), &st), 0);
    // Masking with 0777 drops the file-type bits from st_mode, so only the permission bits are
    // compared.
    EXPECT_EQ(st.st_mode & 0777, 0700u); // the folder was made private
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(*ReadDomainFile(path).Find("AutoLaunchedApplicationDictionary"), list);

    // Removal is a change like any other.
    CFPreferencesSetValue("AutoLaunchedApplicationDictionary", nullptr, "loginwindow", kCU, kAH);
    // Passing nullptr to CFPreferencesSetValue records a removal, and Synchronize writes that
    // removal like any other change.
    ASSERT_TRUE(CFPreferencesSynchronize("loginwindow", kCU, kAH));
    EXPECT_EQ(ReadDomainFile(path).Find("AutoLaunchedApplicationDictionary"), nullptr);
    // After the removal, the in-memory view also reports no value.
    EXPECT_FALSE(
        CFPreferencesCopyValue("AutoLaunchedApplicationDictionary", "loginwindow", kCU, kAH));
}

// One value that cannot be written must not make the whole write fail. A NaN date and a key
// containing the byte the PropertyList tests reject are dropped, while the plain boolean still
// reaches the file.
TEST_F(Preferences, AValueTheFileCannotCarryDoesNotHoldUpTheOthers) {
    std::string path = mRoot.Home() + "/.config/loginwindow.plist";
    QorPropertyList nan = QorPropertyList::Date(std::nan(""));
    QorPropertyList yes = QorPropertyList::Boolean(true);
    CFPreferencesSetValue("Broken", &nan, "loginwindow", kCU, kAH);
    CFPreferencesSetValue("Bad\xD2Key", &yes, "loginwindow", kCU, kAH);
    CFPreferencesSetValue("Fine", &yes, "loginwindow", kCU, kAH);
    // Synchronize still reports success although two of the three entries were left out.
    ASSERT_TRUE(CFPreferencesSynchronize("loginwindow", kCU, kAH));
    QorPropertyList domain = ReadDomainFile(path);
    EXPECT_EQ(domain.Find("Broken"), nullptr);
    ASSERT_NE(domain.Find("Fine"), nullptr);
    EXPECT_EQ(*domain.Find("Fine"), yes);
}

// Synchronize re-reads the file at write time and applies only this process's own changes, so keys
// another writer added in between survive.
TEST_F(Preferences, SynchronizeMergesIntoWhatOthersWroteMeanwhile) {
    std::string path = mRoot.Home() + "/.config/com.tavrin.scheduler.plist";
    QorPropertyList onDisk;
    onDisk.Set("CXDefault", QorPropertyList::Boolean(true));
    onDisk.Set("NSTimeFormatString", QorPropertyList::String("%H:%M"));
    WriteFile(path, onDisk.ToBinary(), 0600);

    QorPropertyList visible = QorPropertyList::Boolean(true);
    CFPreferencesSetValue("ScheduleToobarIsVisible", &visible, "com.tavrin.scheduler", kCU, kAH);
    // Removing a key that exists only on disk is a pending change too.
    CFPreferencesSetValue("CXDefault", nullptr, "com.tavrin.scheduler", kCU, kAH);
    // Another program adds a key after our change, before our write.
    onDisk.Set("DNDefault", QorPropertyList::Boolean(true));
    // Rewriting the file here stands for the other program's write, which happens between our
    // changes and our Synchronize.
    WriteFile(path, onDisk.ToBinary(), 0600);
    ASSERT_TRUE(CFPreferencesSynchronize("com.tavrin.scheduler", kCU, kAH));

    bool wasBinary = false;
    QorPropertyList result;
    ASSERT_EQ(QorReadPropertyListFile(path, 1 << 20, &result, &wasBinary), 0);
    EXPECT_TRUE(wasBinary); // the file keeps its format
    // The merged result holds our removal, the other writer's new key, our new key and the
    // untouched on-disk key.
    EXPECT_EQ(result.Find("CXDefault"), nullptr);
    EXPECT_TRUE(result.Find("DNDefault")->AsBoolean());
    EXPECT_TRUE(result.Find("ScheduleToobarIsVisible")->AsBoolean());
    EXPECT_EQ(result.Find("NSTimeFormatString")->AsString(), "%H:%M");
}

// When the existing file does not parse, Synchronize returns false and leaves the file as it was.
// The change stays pending, so a later Synchronize can still write it.
TEST_F(Preferences, AFileThatIsNoPropertyListIsNeverOverwritten) {
    std::string path = mRoot.Home() + "/.config/loginwindow.plist";
    WriteFile(path, "{ not: a plist }", 0600);
    QorPropertyList value = QorPropertyList::Boolean(true);
    CFPreferencesSetValue("Key", &value, "loginwindow", kCU, kAH);
    EXPECT_FALSE(CFPreferencesSynchronize("loginwindow", kCU, kAH));
    EXPECT_EQ(ReadFile(path), "{ not: a plist }");
    // The change is still pending: a repaired file takes it.
    WriteFile(path, QorPropertyList().ToXML(), 0600);
    EXPECT_TRUE(CFPreferencesSynchronize("loginwindow", kCU, kAH));
    EXPECT_TRUE(ReadDomainFile(path).Find("Key")->AsBoolean());
}

// The any-user selector maps to Library/Preferences under the root rather than to the home folder.
// Every other selector combination listed below gets an empty path and is refused by set, copy and
// synchronize.
TEST_F(Preferences, AnyUserIsTheMachinesFileAndOtherSelectorsAreRefused) {
    EXPECT_EQ(QorPreferencesFilePath("loginwindow", kCFPreferencesAnyUser, kAH),
              mRoot.Path() + "/Library/Preferences/loginwindow.plist");
    QorPropertyList value = QorPropertyList::Integer(7);
    CFPreferencesSetValue("Key", &value, "loginwindow", kCFPreferencesAnyUser, kAH);
    ASSERT_TRUE(CFPreferencesSynchronize("loginwindow", kCFPreferencesAnyUser, kAH));
    EXPECT_EQ(ReadDomainFile(mRoot.Path() + "/Library/Preferences/loginwindow.plist")
                  .Find("Key")
                  ->AsInteger(),
              7);

    struct Case {
        const char* domain;
        const char* user;
        const char* host;
    };
    // The refused cases are a named user, a null user, the current-host selector, domains with a
    // slash or "..", an empty domain and a null domain.
    const Case refused[] = {
        {"loginwindow", "alice", kAH},
        {"loginwindow", nullptr, kAH},
        {"loginwindow", kCU, kCFPreferencesCurrentHost},
        {"../../etc/passwd", kCU, kAH},
        {"a/b", kCU, kAH},
        {"..", kCU, kAH},
        {"", kCU, kAH},
        {nullptr, kCU, kAH},
    };
    for (const Case& c : refused) {
        // The null domain is traced as "(null)" because SCOPED_TRACE cannot take a null pointer.
        SCOPED_TRACE(c.domain ? c.domain : "(null)");
        EXPECT_EQ(QorPreferencesFilePath(c.domain, c.user, c.host), "");
        // Setting a value for a refused selector has no visible effect: the copy right after it
        // finds nothing.
        CFPreferencesSetValue("Key", &value, c.domain, c.user, c.host);
        EXPECT_FALSE(CFPreferencesCopyValue("Key", c.domain, c.user, c.host));
        EXPECT_FALSE(CFPreferencesSynchronize(c.domain, c.user, c.host));
    }
}

TEST_F(Preferences, ArgumentDomainOverridesTheUserDefaults) {
    QorSetCurrentApplicationID("com.tavrin.scheduler");
    QorUserDefaults defaults;
    defaults.SetString("setDefaultTasks", "uOMB");
    defaults.SetBool("CXDefault", true);
    ASSERT_TRUE(defaults.Synchronize());

    // "stray" has no leading dash and follows a completed pair, so it is ignored. "-last" is the
    // last argument, so it has no value.
    const char* argv[] = {
        "Tavrin Scheduler", "-setDefaultTasks", "all", "-CXDefault", "NO", "stray", "-last"};
    // The count of 7 covers the whole array, program name included.
    QorSetArgumentDomain(7, argv);
    EXPECT_EQ(defaults.StringForKey("setDefaultTasks"), "all");
    EXPECT_FALSE(defaults.BoolForKey("CXDefault"));
    EXPECT_FALSE(defaults.ObjectForKey("last")); // a key without a value is no pair
    // Another domain does not see this program's arguments.
    EXPECT_EQ(QorUserDefaults("com.other").StringForKey("setDefaultTasks"), std::nullopt);

    // Clearing the argument domain with a count of 0 and nullptr brings back the synchronized file
    // values.
    QorSetArgumentDomain(0, nullptr);
    EXPECT_EQ(defaults.StringForKey("setDefaultTasks"), "uOMB");
    EXPECT_TRUE(defaults.BoolForKey("CXDefault"));
}

TEST_F(Preferences, ArgumentPairsAndTheirConversions) {
    const char* argv[] = {"prog", "-a", "1", "b", "-c", "-d", "-", "x", "-e"};
    // Parsing starts after argv[0]. "-a 1" forms a pair and "b" is skipped. "-c" takes "-d" as its
    // value, so a value may begin with a dash. A lone "-" is no key, so it and "x" are skipped.
    // "-e" has no value.
    auto pairs = QorParseArgumentDomain(9, argv);
    EXPECT_EQ(pairs, (std::vector<std::pair<std::string, std::string>>{{"a", "1"}, {"c", "-d"}}));

    QorSetCurrentApplicationID("conv");
    struct Case {
        const char* text;
        bool asBool;
        int64_t asInteger;
    };
    // YES, yes, Y, true and any nonzero integer count as true. "2x" is not a whole integer, so it
    // gives false and 0, and so does the empty string. Integer text converts to its own value, for
    // example "-3" gives -3.
    const Case cases[] = {
        {"YES", true, 0}, {"yes", true, 0}, {"Y", true, 0},   {"true", true, 0}, {"1", true, 1},
        {"-3", true, -3}, {"0", false, 0},  {"NO", false, 0}, {"2x", false, 0},  {"", false, 0},
    };
    QorUserDefaults defaults;
    for (const Case& c : cases) {
        const char* args[] = {"prog", "-k", c.text};
        // Each case replaces the whole argument domain, so only the current "-k" value is visible;
        // the fixture destructor clears the last one.
        QorSetArgumentDomain(3, args);
        EXPECT_EQ(defaults.BoolForKey("k"), c.asBool) << c.text;
        EXPECT_EQ(defaults.IntegerForKey("k"), c.asInteger) << c.text;
    }
}
