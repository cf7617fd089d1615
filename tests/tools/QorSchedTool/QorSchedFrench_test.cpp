// qorsched in French: the catalogue built beside the program, under a French locale made for
// the test (the machine need not have one).

#include "CommandRun.h"
#include "CrontabFake.h"
#include "QorSchedCommands.h"
#include "QorSchedText.h"
#include "ScopedEnv.h"
#include "TempRoot.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace {

TEST(QorSchedFrench, MessagesFollowTheUsersLanguage) {
    qor_test::TempRoot root;
    const std::string locales = root.Path() + "/locales";
    const std::string make = "mkdir -p '" + locales + "' && localedef -i fr_FR -f UTF-8 '" +
                             locales + "/fr_FR.UTF-8' >/dev/null 2>&1";
    if (system(make.c_str()) != 0)
        GTEST_SKIP() << "localedef cannot make a French locale here";
    qor_test::ScopedEnv useLocales("LOCPATH", locales);
    qor_test::ScopedEnv useFrench("LC_ALL", std::string("fr_FR.UTF-8"));
    qor_test::ScopedEnv noLanguage("LANGUAGE", std::nullopt);
    QorSchedInitTranslations(QORSCHED_BUILD_LOCALE_DIR);

    QorFakeCrontab crontab{std::string("tester")};
    QorScopedCrontab useCrontab(&crontab);
    auto run = [](std::vector<std::string> args) {
        return qor_test::RunCommandMain(RunQorSched, "qorsched", std::move(args));
    };
    EXPECT_EQ(run({"frob"}).err,
              "qorsched : commande inconnue « frob »\nEssayez « qorsched --help ».\n");
    EXPECT_EQ(run({"list"}).out, "Aucune tâche planifiée dans la crontab de tester.\n");
    EXPECT_EQ(run({"delete", "2"}).err,
              "qorsched : il n'y a aucune tâche à la position 2 ; votre crontab compte 0 tâche\n");
    (void)setlocale(LC_MESSAGES, "C"); // the other tests of this process read English
}

} // namespace
