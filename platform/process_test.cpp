/*
 * Checks the process identity calls against what the system itself reports for the user and parent
 * ids.
 */
#include "platform/process.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include "testing/other_user.h"

namespace fd {
namespace {

// The user is the process's own, whatever $USER says; a user id without a name is
// named by its number.
TEST(Process, TheUserNameComesFromTheUserIdNotTheEnvironment) {
  // The entry stays valid across the calls below, since user_name() looks names up with getpwuid_r
  // into its own buffer.
  const passwd* own = ::getpwuid(::getuid());
  ASSERT_NE(own, nullptr);
  ::setenv("USER", "mallory", 1);
  EXPECT_EQ(process::user_name(), own->pw_name);
  ::unsetenv("USER");
  EXPECT_EQ(process::user_name(), own->pw_name);
  if (!testing::can_switch_users()) GTEST_SKIP() << "needs root to act as a user without a name";
  // The name remembered above is kept with its user id, so a different id forces a new lookup.
  auto r = testing::as_user(testing::user_b, [](std::string& say) {
    say = process::user_name();
    return 0;
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.said, std::to_string(testing::user_b.uid));
}

TEST(Process, ThisProcessAndThoseThatStartedItAreItsLine) {
  EXPECT_EQ(process::own_id(), static_cast<long>(::getpid()));
  EXPECT_EQ(process::parent_of(process::own_id()), static_cast<long>(::getppid()));
  EXPECT_TRUE(process::is_self_or_ancestor(process::own_id()));
  // One step up through parent_of(); the walk stops before process 1, so the parent must have a
  // higher id.
  EXPECT_TRUE(process::is_self_or_ancestor(::getppid()));
  EXPECT_FALSE(process::is_self_or_ancestor(0));
  EXPECT_FALSE(process::is_self_or_ancestor(-1));
}

}  // namespace
}  // namespace fd
