// The per-user lock, and a second start of the program.

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include "app/SingleInstance.h"
#include "tests/app/WindowTestKit.h"

namespace kavrin::test {
namespace {

TEST(SingleInstance, OnlyOneHolderUntilItIsReleased) {
    TempFolder folder;
    auto first = SingleInstance::AcquireIn(folder.Path(), "Kavrin_Search");
    ASSERT_TRUE(first);
    EXPECT_FALSE(SingleInstance::AcquireIn(folder.Path(), "Kavrin_Search"));
    EXPECT_TRUE(SingleInstance::AcquireIn(folder.Path(), "Other_Name"));

    auto moved = std::move(*first);
    first.reset();
    EXPECT_FALSE(SingleInstance::AcquireIn(folder.Path(), "Kavrin_Search"));
    { [[maybe_unused]] auto released = std::move(moved); }
    EXPECT_TRUE(SingleInstance::AcquireIn(folder.Path(), "Kavrin_Search"));
}

TEST(SingleInstance, RefusesALockFileThatIsASymlink) {
    TempFolder folder;
    std::filesystem::create_symlink(folder / "elsewhere", folder / "Kavrin_Search.lock");
    EXPECT_FALSE(SingleInstance::AcquireIn(folder.Path(), "Kavrin_Search"));
    EXPECT_FALSE(std::filesystem::exists(folder / "elsewhere"));
}

TEST(SingleInstance, SecondStartOfTheProgramEndsWithCodeOne) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "config");
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(folder.Path().string()));
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString((folder / "config").string()));
    environment.insert("QT_QPA_PLATFORM", "offscreen");

    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(KAVRIN_EXE, {});
    ASSERT_TRUE(first.waitForStarted());
    // Running once its lock is taken.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !SingleInstance::AcquireIn(folder.Path(), "Kavrin_Search"); }, 20'000));

    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(KAVRIN_EXE, {});
    ASSERT_TRUE(second.waitForFinished(20'000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
    EXPECT_EQ(first.state(), QProcess::Running);

    first.kill();
    first.waitForFinished();
}

}  // namespace
}  // namespace kavrin::test
