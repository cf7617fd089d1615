/*
 * Exercises SCTaskDataModel rows together with the free helpers that build and parse event data
 * for scan paths. Each test starts from fixed product executable paths in the global
 * gScanExecPath, gDiskmateExecPath, gRenovixExecPath and gDensorExecPath variables. It also uses a
 * fake volume table installed through SCScopedVolumeNames; cleanup undoes both and removes any
 * installed translators. The tests always set the event data before calling setmTaskName, which
 * derives the description from the executable path and the data already present.
 */
#include "SCLocalization.h"
#include "SCProductPaths.h"
#include "SCScanTargetEventData.h"
#include "SCTaskDataModel.h"
#include "SCTestMain.h"
#include "SCUpdateEventData.h"
#include "SCVolumeNames.h"

#include <QHash>

namespace {

// Volumes by mount point, instead of the machine's mount table.
class FakeVolumeNames : public SCVolumeNames {
public:
    // Only an exact key match counts, so "/Volumes/Work/" with a trailing slash is not a volume
    // root here. outName is written only on a match.
    bool isVolumeRoot(const QString& path, QString* outName) const override {
        if (!names.contains(path)) {
            return false;
        }
        *outName = names.value(path);
        return true;
    }
    QHash<QString, QString> names;
};

// Two of these paths contain blanks. init copies all four into the globals, and calling reset() on
// a global makes that product count as absent.
const QString kScan = QStringLiteral("/opt/tavrin/timedSweeper");
const QString kDiskmate = QStringLiteral("/opt/tavrin/Tavrin Diskmate");
const QString kRenovix = QStringLiteral("/opt/tavrin/Renovix");
const QString kDensor = QStringLiteral("/opt/tavrin/Tavrin Densor");

} // namespace

class tst_SCTaskDataModel : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void newRowDescribesNoTask();
    void scheduleTexts_data();
    void scheduleTexts();
    void scheduleTextsFollowTheLanguage();
    void descriptions_data();
    void descriptions();
    void unknownUpdateKeepsTheDescription();
    void absentProductsMatchNoPath();
    void pathFromEventData_data();
    void pathFromEventData();
    void storableScanPaths_data();
    void storableScanPaths();
    void comparators();
    void valueByKey();

private:
    FakeVolumeNames mVolumes;
    std::unique_ptr<SCScopedVolumeNames> mUseVolumes;
};

// Runs before every test. mVolumes is declared before mUseVolumes, so the scope that points at it
// is destroyed first.
void tst_SCTaskDataModel::init() {
    gScanExecPath = kScan;
    gDiskmateExecPath = kDiskmate;
    gRenovixExecPath = kRenovix;
    gDensorExecPath = kDensor;
    mVolumes.names = {{QStringLiteral("/Volumes/Work"), QStringLiteral("Work")},
                      {QStringLiteral("/"), QStringLiteral("System")}};
    mUseVolumes = std::make_unique<SCScopedVolumeNames>(&mVolumes);
}

// The volume scope is released first, while mVolumes still holds its names. The translators are
// removed so that later tests expecting English texts still match after the German one.
void tst_SCTaskDataModel::cleanup() {
    mUseVolumes.reset();
    SCRemoveTranslators();
    gScanExecPath.reset();
    gDiskmateExecPath.reset();
    gRenovixExecPath.reset();
    gDensorExecPath.reset();
}

// A fresh row reads as no task: its description is "NULL" and its frequency text falls back to the
// one-time text. Month, day, hour and minute are all 1, and the row is disabled, with no task
// object and no valid next launch.
void tst_SCTaskDataModel::newRowDescribesNoTask() {
    const SCTaskDataModel row;
    QCOMPARE(row.mTaskName(), QStringLiteral("NULL"));
    QCOMPARE(row.mFrequency(), QStringLiteral("Annually"));
    QVERIFY(row.frequencyIsOneTime());
    QCOMPARE(row.mName(), QString());
    QCOMPARE(row.mExecPath(), QString());
    QCOMPARE(row.mEventData(), QString());
    QCOMPARE(row.mMonth(), 1);
    QCOMPARE(row.mDay(), 1);
    QCOMPARE(row.mHour(), 1);
    QCOMPARE(row.mMinute(), 1);
    QCOMPARE(row.mEnabled(), 0);
    QCOMPARE(row.mTask(), nullptr);
    QVERIFY(!row.mNextLaunch().isValid());
    QVERIFY(!row.mSelectedPreSort());
}

void tst_SCTaskDataModel::scheduleTexts_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("predicate"); // 0 monthly, 1 weekly, 2 daily, 3 one time

    // Types 1 to 4 name the schedules. Type 0, which a new row has, and any unknown value fall
    // back to the one-time text and predicate.
    QTest::newRow("monthly") << 1 << "Monthly" << 0;
    QTest::newRow("weekly") << 2 << "Weekly" << 1;
    QTest::newRow("daily") << 3 << "Daily" << 2;
    QTest::newRow("one time") << 4 << "Annually" << 3;
    QTest::newRow("new row") << 0 << "Annually" << 3;
    QTest::newRow("unknown") << -1 << "Annually" << 3;
}

void tst_SCTaskDataModel::scheduleTexts() {
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(int, predicate);

    SCTaskDataModel row;
    row.setmFrequency(type);
    QCOMPARE(row.mFrequency(), text);
    const bool answers[] = {row.frequencyIsMonthly(), row.frequencyIsWeekly(),
                            row.frequencyIsDaily(), row.frequencyIsOneTime()};
    // Exactly one predicate holds for each type.
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(answers[i], i == predicate);
    }
}

void tst_SCTaskDataModel::scheduleTextsFollowTheLanguage() {
    // The frequency text is translated here, yet the weekly predicate still holds, so the
    // predicates do not depend on the English text.
    QVERIFY(SCInstallTranslators(QLocale(QLocale::German, QLocale::Germany)));
    SCTaskDataModel row;
    row.setmFrequency(2);
    QCOMPARE(row.mFrequency(), QStringLiteral("Wöchentlich"));
    QVERIFY(row.frequencyIsWeekly());
    row.setmEventData(SCUpdateEventData(kSCUpdateDefinitions));
    row.setmTaskName(kRenovix);
    QCOMPARE(row.mTaskName(), QStringLiteral("Produktaktualisierung: Virendefinitionen"));
}

void tst_SCTaskDataModel::descriptions_data() {
    QTest::addColumn<QString>("execPath");
    QTest::addColumn<QString>("eventData");
    QTest::addColumn<QString>("description");

    // A scan shows its target after the prefix. A volume root gives the volume name; any other
    // path gives ".../" plus its last component with a trailing slash dropped, so "/Users/Shared/"
    // gives ".../Shared". With no target, the prefix keeps its trailing blank.
    QTest::newRow("scan without target") << kScan << ""
                                         << "Ombrix Scan: ";
    QTest::newRow("scan of a folder") << kScan << eventDataFromPathName("/Users/Shared/Documents")
                                      << "Ombrix Scan: .../Documents";
    QTest::newRow("scan of a folder with a slash at its end")
        << kScan << eventDataFromPathName("/Users/Shared/") << "Ombrix Scan: .../Shared";
    QTest::newRow("scan of a file with blanks")
        << kScan << eventDataFromPathName("/home/ann/My Files/report 2.pdf")
        << "Ombrix Scan: .../report 2.pdf";
    QTest::newRow("scan of a volume")
        << kScan << eventDataFromPathName("/Volumes/Work") << "Ombrix Scan: Work";
    QTest::newRow("scan of the start-up volume")
        << kScan << eventDataFromPathName("/") << "Ombrix Scan: System";
    QTest::newRow("snapshot") << kDiskmate << "\"exAG\"  \"-d0\""
                              << "Custorix Snapshot";
    QTest::newRow("defragmentation") << kDensor << ""
                                     << "Defragment Files";

    // Each update argument must map to its product name, and each row is named after its argument.
    const struct {
        const char* argument;
        const char* product;
    } updates[] = {
        {kSCUpdateOmbrix, "Tavrin Ombrix"},
        {kSCUpdateGearbox, "Tavrin Gearbox"},
        {kSCUpdatePalisade, "Tavrin PaliSade"},
        {kSCUpdateDefinitions, "Virus Definitions"},
        {kSCUpdateRenovix, "Renovix"},
        {kSCUpdateAll, "Update All"},
        {kSCUpdateVeilguard, "Tavrin Veilguard"},
    };
    for (const auto& update : updates) {
        QTest::addRow("update %s", update.argument)
            << kRenovix << SCUpdateEventData(update.argument)
            << QStringLiteral("Product Update: %1").arg(QLatin1String(update.product));
    }
    // An executable that is none of the four products gives "NULL". Matching against product paths
    // is case-sensitive.
    QTest::newRow("another program") << "/usr/bin/true"
                                     << ""
                                     << "NULL";
    QTest::newRow("a product path with a different case") << kDensor.toUpper() << ""
                                                          << "NULL";
}

void tst_SCTaskDataModel::descriptions() {
    QFETCH(QString, execPath);
    QFETCH(QString, eventData);
    QFETCH(QString, description);

    SCTaskDataModel row;
    row.setmEventData(eventData);
    row.setmTaskName(execPath);
    QCOMPARE(row.mTaskName(), description);
}

// An unknown update argument leaves the previous update's description in place rather than
// resetting it to "NULL".
void tst_SCTaskDataModel::unknownUpdateKeepsTheDescription() {
    SCTaskDataModel row;
    row.setmEventData(SCUpdateEventData(kSCUpdateAll));
    row.setmTaskName(kRenovix);
    row.setmEventData(SCUpdateEventData("-update RVzz"));
    row.setmTaskName(kRenovix);
    QCOMPARE(row.mTaskName(), QStringLiteral("Product Update: Update All"));

    SCTaskDataModel fresh;
    fresh.setmEventData(QStringLiteral("\"exAG\"  \"-update RVal\"")); // two blanks: no match
    fresh.setmTaskName(kRenovix);
    QCOMPARE(fresh.mTaskName(), QStringLiteral("NULL"));
}

void tst_SCTaskDataModel::absentProductsMatchNoPath() {
    // With gScanExecPath absent, the scan executable matches no product.
    gScanExecPath.reset();
    gDensorExecPath = QString();
    SCTaskDataModel row;
    row.setmTaskName(kScan);
    QCOMPARE(row.mTaskName(), QStringLiteral("NULL"));
    // An installed product with an empty path is still a product; an absent one matches
    // nothing, not even a task without a path.
    gDensorExecPath.reset();
    row.setmTaskName(QString());
    QCOMPARE(row.mTaskName(), QStringLiteral("NULL"));
}

// The path is the value after a "path" key, quoted or not. A quoted value runs to the next quote
// or to the end, and an unquoted one to the next blank or tab. Parameters before the key are
// skipped, and data without the key gives an empty path.
void tst_SCTaskDataModel::pathFromEventData_data() {
    QTest::addColumn<QString>("eventData");
    QTest::addColumn<QString>("path");

    QTest::newRow("written by the editor")
        << eventDataFromPathName("/Users/Shared") << "/Users/Shared";
    QTest::newRow("blanks in the path") << eventDataFromPathName("/a b/c  d") << "/a b/c  d";
    QTest::newRow("a quote cuts the path") << "\"path\" \"/a/x\"y\""
                                           << "/a/x";
    QTest::newRow("unquoted, up to a blank") << "\"path\" /a/b more"
                                             << "/a/b";
    QTest::newRow("unquoted, up to a tab") << "path\t/a/b\tmore"
                                           << "/a/b";
    QTest::newRow("closing quote missing") << "\"path\" \"/a/b c"
                                           << "/a/b c";
    QTest::newRow("after other parameters") << "\"shor\" \"1\" \"path\" \"/x\""
                                            << "/x";
    QTest::newRow("no path") << "\"exAG\" \"-update RVal\""
                             << "";
    QTest::newRow("empty") << ""
                           << "";
}

void tst_SCTaskDataModel::pathFromEventData() {
    QFETCH(QString, eventData);
    QFETCH(QString, path);
    QCOMPARE(::pathFromEventData(eventData), path);
}

void tst_SCTaskDataModel::storableScanPaths_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("storable");

    QTest::newRow("plain folder") << "/Users/Shared" << true;
    QTest::newRow("blanks and accents") << "/home/zoë/Mes documents" << true;
    // The path is ASCII, so its byte count equals its length. 1 + (kSCMaxScanPathBytes - 1) bytes
    // exactly fills the limit, and one byte more is refused.
    QTest::newRow("longest that fits") << "/" + QString(kSCMaxScanPathBytes - 1, u'a') << true;
    QTest::newRow("too long to store whole") << "/" + QString(kSCMaxScanPathBytes, u'a') << false;
    QTest::newRow("empty") << "" << false;
    // These characters are refused rather than escaped, as the empty event data in
    // storableScanPaths shows.
    QTest::newRow("double quote") << "/a\"b" << false;
    QTest::newRow("single quote, which ends a parameter when the data is split")
        << "/home/bob/Bob's Files" << false;
    QTest::newRow("command substitution") << "/tmp/$(touch x)" << false;
    QTest::newRow("backquote") << "/tmp/`id`" << false;
    QTest::newRow("backslash") << "/tmp/a\\b" << false;
    QTest::newRow("percent, which cron turns into a line end") << "/tmp/50%" << false;
    QTest::newRow("line feed") << "/tmp/a\nb" << false;
}

void tst_SCTaskDataModel::storableScanPaths() {
    QFETCH(QString, path);
    QFETCH(bool, storable);

    QCOMPARE(SCCanStoreScanPath(path), storable);
    // Only storable paths produce event data: the quoted "path" pair, which parses back to the
    // same path. Refused paths produce an empty string.
    const QString eventData = eventDataFromPathName(path);
    if (storable) {
        QCOMPARE(eventData, QStringLiteral("\"path\" \"%1\"").arg(path));
        QCOMPARE(::pathFromEventData(eventData), path);
    } else {
        QCOMPARE(eventData, QString());
    }
}

// Comparators return -1, 0 or 1, and descend gives the opposite sign to ascend. Names compare
// without regard to case.
void tst_SCTaskDataModel::comparators() {
    SCTaskDataModel lower, upper, other;
    lower.setmName(QStringLiteral("backup"));
    upper.setmName(QStringLiteral("BACKUP"));
    other.setmName(QStringLiteral("Alpha"));
    QCOMPARE(lower.ascendName(upper), 0); // same text, whatever the case
    QCOMPARE(upper.descendName(lower), 0);
    QCOMPARE(other.ascendName(lower), -1);
    QCOMPARE(other.descendName(lower), 1);

    SCTaskDataModel on, off;
    on.setmEnabled(1);
    QCOMPARE(off.ascendEnabled(on), -1);
    QCOMPARE(off.descendEnabled(on), 1);

    SCTaskDataModel monthly, daily;
    monthly.setmFrequency(1);
    daily.setmFrequency(3);
    // Ascending puts daily (type 3) before monthly (type 1), so frequencies are not ordered by
    // their type numbers.
    QCOMPARE(daily.ascendFrequency(monthly), -1);

    SCTaskDataModel scan, update;
    scan.setmEventData(eventDataFromPathName("/x"));
    scan.setmTaskName(kScan);
    update.setmEventData(SCUpdateEventData(kSCUpdateAll));
    update.setmTaskName(kRenovix);
    // Ascending puts the scan, described as "Ombrix Scan: .../x", before the update described as
    // "Product Update: Update All".
    QCOMPARE(scan.ascendTaskName(update), -1);

    SCTaskDataModel early, late, never;
    early.setmNextLaunch(QDateTime(QDate(2024, 5, 1), QTime(9, 0)));
    late.setmNextLaunch(QDateTime(QDate(2024, 5, 1), QTime(9, 1)));
    QCOMPARE(early.ascendNextLaunch(late), -1);
    QCOMPARE(late.ascendNextLaunch(early), 1);
    QCOMPARE(late.descendNextLaunch(early), -1);
    QCOMPARE(early.ascendNextLaunch(early), 0);
    // A row with no next launch, whose date is invalid, sorts before any dated row, and two such
    // rows compare equal.
    QCOMPARE(never.ascendNextLaunch(early), -1);
    QCOMPARE(never.ascendNextLaunch(never), 0);
}

// Keys are the member names. An unknown key is refused when setting and gives an invalid QVariant
// when reading. Frequency is set as a type number but read back as its text. The task name is set
// as an executable path but read back as its description, which for this product needs no event
// data.
void tst_SCTaskDataModel::valueByKey() {
    SCTaskDataModel row;
    QVERIFY(row.setValueForKey(QStringLiteral("mEnabled"), 1));
    QVERIFY(row.setValueForKey(QStringLiteral("mName"), QStringLiteral("Nightly")));
    QVERIFY(row.setValueForKey(QStringLiteral("mFrequency"), 1));      // a schedule type
    QVERIFY(row.setValueForKey(QStringLiteral("mTaskName"), kDensor)); // an executable path
    const QDateTime when(QDate(2024, 6, 1), QTime(8, 0));
    QVERIFY(row.setValueForKey(QStringLiteral("mNextLaunch"), when));
    QVERIFY(!row.setValueForKey(QStringLiteral("mBogus"), 1));

    QCOMPARE(row.valueForKey(QStringLiteral("mEnabled")).toInt(), 1);
    QCOMPARE(row.valueForKey(QStringLiteral("mName")).toString(), QStringLiteral("Nightly"));
    QCOMPARE(row.valueForKey(QStringLiteral("mFrequency")).toString(), QStringLiteral("Monthly"));
    QCOMPARE(row.valueForKey(QStringLiteral("mTaskName")).toString(),
             QStringLiteral("Defragment Files"));
    QCOMPARE(row.valueForKey(QStringLiteral("mNextLaunch")).toDateTime(), when);
    QVERIFY(!row.valueForKey(QStringLiteral("mBogus")).isValid());
}

SC_TEST_MAIN(tst_SCTaskDataModel)
#include "tst_SCTaskDataModel.moc"
