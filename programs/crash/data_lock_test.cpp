// One user at a time: a second program on a data directory whose lock is held.
#include "common/data_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "programs/TICKENT/tickent.h"
#include "testing/fixture.h"
#include "testing/ledger.h"

namespace fd {
namespace {

using testing::Fixture;

struct LockedDir : ::testing::Test {
  Fixture data;
  void SetUp() override {
    data.control();
    testing::CustomerSpec c;
    c.name = "ADAMS";
    data.customer(1, c);
    testing::Ledger(data).item_header({.next_item = 2, .prices = {}});
  }
};

TEST_F(LockedDir, ASecondProgramSaysWhoHoldsTheLockAndLeavesOrWaits) {
  FileSystem other(data.dir());
  auto held = other.lock(data_lock_file_name, false);
  ASSERT_TRUE(held);
  held->write_holder("PAYPOST USER ann PID 4242\r\n");
  // A second lock on the same file is refused while the first is held.
  EXPECT_FALSE(other.lock(data_lock_file_name, false));

  testing::RunResult left = data.run(tickent_main, "{Enter}");
  EXPECT_TRUE(left.fatal()) << left.screen();
  EXPECT_TRUE(left.shows("DATA IN USE: PAYPOST USER ann PID 4242 W TO WAIT, ENTER TO LEAVE")) << left.screen();
  // A script that stops at the question ends as every run whose keys ran out.
  EXPECT_TRUE(data.run(tickent_main, "").keys_ran_out());

  held.reset();
  testing::RunResult ran = data.run(tickent_main, "END{Enter}");
  EXPECT_EQ(ran.chained_to(), "HUBMENU") << ran.screen();
  // The lock is free again once the program has ended.
  EXPECT_TRUE(other.lock(data_lock_file_name, false));
}

TEST_F(LockedDir, AnotherProcessHoldingTheLockIsWaitedForOnW) {
  int ready[2], release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    FileSystem fs(data.dir());
    auto held = fs.lock(data_lock_file_name, false);
    if (held) held->write_holder(lock_holder_text("CLNTEDIT") + "\r\n");
    char c = held ? 'y' : 'n';
    if (::write(ready[1], &c, 1) != 1) ::_exit(2);
    if (::read(release[0], &c, 1) < 0) ::_exit(2);
    ::usleep(200 * 1000);  // still held a moment after the parent has asked
    ::_exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  // The holder is named with its pid.
  EXPECT_NE(data.file_bytes(data_lock_file_name).find("CLNTEDIT USER "), std::string::npos);
  EXPECT_NE(data.file_bytes(data_lock_file_name).find("PID " + std::to_string(child)), std::string::npos);
  testing::RunResult left = data.run(tickent_main, "L{Enter}");
  EXPECT_TRUE(left.fatal());
  EXPECT_TRUE(left.shows("DATA IN USE: CLNTEDIT")) << left.screen();

  ASSERT_EQ(::write(release[1], "x", 1), 1);
  testing::RunResult waited = data.run(tickent_main, "W{Enter}END{Enter}");
  EXPECT_EQ(waited.chained_to(), "HUBMENU") << waited.screen();
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_NE(data.file_bytes(data_lock_file_name).find("TICKENT USER "), std::string::npos);
}

}  // namespace
}  // namespace fd
