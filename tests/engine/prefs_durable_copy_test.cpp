// A host that keeps its own copy of the store (a browser's IndexedDB behind the data folder)
// reports when that copy fails and recovers: the player is told exactly as for a failing
// write, and told nothing more once both the file and the copy are sound.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "engine/prefs/prefs.h"
#include "fault_vfs.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

class PrefsDurableCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = (fs::path(::testing::TempDir()) / "prefs_copy_XXXXXX").string();
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        dir_ = name;
        opened_ = Prefs::Open(dir_.string());
        ASSERT_NE(opened_.prefs, nullptr) << opened_.error;
    }
    void TearDown() override {
        opened_.prefs.reset();
        fs::remove_all(dir_);
    }
    Prefs& prefs() { return *opened_.prefs; }

    fs::path dir_;
    Prefs::Opened opened_;
};

TEST_F(PrefsDurableCopyTest, AFailedCopyRetriesUntilACopySucceeds) {
    prefs().ReportDurableCopy(false, "QuotaExceededError");
    EXPECT_EQ(prefs().saving(), Prefs::Saving::Retrying);
    EXPECT_EQ(prefs().savingProblem(), "QuotaExceededError");
    // The file itself still takes every value, and a good write does not hide the failing copy.
    prefs().SetInt("Player_total_gold", 700);
    EXPECT_EQ(prefs().unsaved(), 0u);
    EXPECT_EQ(prefs().saving(), Prefs::Saving::Retrying);
    prefs().ReportDurableCopy(false, "");
    EXPECT_FALSE(prefs().savingProblem().empty()) << "a reason even when the host gave none";
    prefs().ReportDurableCopy(true);
    EXPECT_EQ(prefs().saving(), Prefs::Saving::On);
    EXPECT_EQ(prefs().savingProblem(), "");
    opened_.prefs.reset();
    EXPECT_EQ(Prefs::Open(dir_.string()).prefs->GetInt("Player_total_gold"), 700);
}

TEST_F(PrefsDurableCopyTest, AGoodCopyDoesNotHideAFailingWrite) {
    opened_.prefs.reset();
    testing_vfs::FaultVfs vfs;  // a store opened after it writes through it
    opened_ = Prefs::Open(dir_.string());
    ASSERT_NE(opened_.prefs, nullptr) << opened_.error;
    vfs.faults().writeBudget = 0;
    prefs().SetInt("Player_level", 9);
    ASSERT_EQ(prefs().saving(), Prefs::Saving::Retrying);
    prefs().ReportDurableCopy(true);
    EXPECT_EQ(prefs().saving(), Prefs::Saving::Retrying) << "the value is still not in the file";
    vfs.Clear();
    std::this_thread::sleep_for(Prefs::kRetryInterval);
    prefs().Update();
    EXPECT_EQ(prefs().saving(), Prefs::Saving::On);
    opened_.prefs.reset();  // before its file's VFS goes
}

TEST(PrefsDurableCopy, SavingOffStaysOff) {
    auto prefs = Prefs::InMemory("read-only medium");
    ASSERT_EQ(prefs->saving(), Prefs::Saving::Off);
    prefs->ReportDurableCopy(false, "QuotaExceededError");
    EXPECT_EQ(prefs->saving(), Prefs::Saving::Off);
    EXPECT_EQ(prefs->savingProblem(), "read-only medium");
    prefs->ReportDurableCopy(true);
    EXPECT_EQ(prefs->saving(), Prefs::Saving::Off);
}

}  // namespace
}  // namespace eng
