#pragma once
// Who this process is, as the data lock names its holder: the process id, the name of
// the user it runs for, and the chain of processes that started it.
#include <string>

namespace fd::process {

long own_id();
// The login name of the process's real user id; the number when it has no name. Never
// taken from the environment, which anyone can set.
std::string user_name();
// The parent of `pid`; 0 when it cannot be told.
long parent_of(long pid);
// Whether `pid` is this process or one of those that started it.
bool is_self_or_ancestor(long pid);

}  // namespace fd::process
