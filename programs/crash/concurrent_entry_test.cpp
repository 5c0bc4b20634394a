// Several terminals on one data directory: the built programs run headless at once, as
// separate processes with key scripts (ticket entry and route entry posting to the same
// customers, quick adds among their lines, customer maintenance saving those customers
// and adding new ones), then the files must hold every line exactly once, listed under
// its customer, with every counter, balance and link file as one terminal alone would
// have left them. A second run starts the ageing summary while they post.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/data_lock.h"
#include "common/screen_helpers.h"
#include "lookup/namrtn.h"
#include "platform/files.h"
#include "programs/OVERDUE/overdue.h"
#include "records/customer.h"
#include "records/data_file.h"
#include "records/links.h"
#include "records/number.h"
#include "records/open_items.h"
#include "testing/fixture.h"
#include "testing/ledger.h"

extern char** environ;

namespace fd {
namespace {

using testing::CustomerSpec;
using testing::Fixture;
using testing::Ledger;

const std::string E = "{Enter}";
constexpr int customers = 12;
constexpr int lines_each = 300;
// Ticket entry on terminals 1-4, route entry on 5-7, customer maintenance on 8.
constexpr int ticket_terminals = 4, route_terminals = 3;

// What a line posted: its ticket (the payment's check number), and the customer it is for
// (0: the one its quick add made, known by the name it gave).
struct Posted {
  std::string ticket;
  int customer = 0;
  std::string added_name;
};

struct Terminal {
  std::string program;
  std::string keys;
  std::vector<Posted> lines;
  std::vector<std::string> added;  // names of the customers it adds
};

std::string ticket_of(int terminal, int line) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d%04d", terminal, line);
  return buf;
}

// The customers overlap: every terminal posts to all of them, in its own order.
int customer_for(int terminal, int line) {
  return 1 + (line * 5 + terminal * 3) % customers;
}

std::string quick_name(int terminal, int line) {
  return "QUICK " + ticket_of(terminal, line);
}

// Typed over a default: the text, then the rest of the field deleted.
std::string over(const std::string& text, int width) {
  std::string k = text;
  for (int i = 0; i < width; ++i) k += "{Del}";
  return k + E;
}

Terminal ticket_entry(int t) {
  Terminal term{"TICKENT", "", {}, {}};
  for (int i = 0; i < lines_each; ++i) {
    const std::string ticket = ticket_of(t, i);
    if (i % 60 == 30) {
      const std::string name = quick_name(t, i);
      term.keys += "ADD" + E + name + E + "1 ELM ST" + E + "TOWN" + E + "NY" + E + "12345" + E + "OIL" + E +
                   "ID" + ticket + E;
      term.keys += E + "P" + E + ticket + E + "5.00   " + E + E;
      term.lines.push_back({ticket, 0, name});
      term.added.push_back(name);
    } else if (i % 3 == 2) {
      const int c = customer_for(t, i);
      term.keys += std::to_string(c) + E + E + "P" + E + ticket + E + "25.00  " + E + E;
      term.lines.push_back({ticket, c, ""});
    } else {
      const int c = customer_for(t, i);
      term.keys +=
          std::to_string(c) + E + E + E + std::to_string(100 + i) + E + E + ticket + E + E + E + E + E;
      term.lines.push_back({ticket, c, ""});
    }
  }
  term.keys += "END" + E;
  return term;
}

Terminal route_entry(int t) {
  Terminal term{"PAYPOST", "", {}, {}};
  for (int i = 0; i < lines_each; ++i) {
    if (i % 16 == 0) term.keys += E + E;  // a new sheet: today's date and truck 1
    const std::string ticket = ticket_of(t, i);
    if (i % 60 == 45) {
      const std::string name = quick_name(t, i);
      term.keys += "P" + ticket + E + "ADD" + E + name + E + "9 OAK ST" + E + "CITY" + E + "MA" + E +
                   "01101" + E + "ID" + ticket + E + E + E;
      term.keys += over("12", 7) + E + E;
      term.lines.push_back({ticket, 0, name});
      term.added.push_back(name);
    } else if (i % 2 == 1) {
      const int c = customer_for(t, i);
      term.keys += "P" + ticket + E + std::to_string(c) + E + over("50", 7) + E + E;
      term.lines.push_back({ticket, c, ""});
    } else {
      const int c = customer_for(t, i);
      term.keys += ticket + E + std::to_string(c) + E + std::to_string(50 + i) + E + E + E + over("0", 8) + E;
      term.lines.push_back({ticket, c, ""});
    }
  }
  term.keys += "END" + E;
  return term;
}

// Saves customers the others post to (a comment, now and then the name, which files it
// again), and adds two.
Terminal customer_maintenance() {
  Terminal term{"CLNTEDIT", "1" + E, {}, {}};
  for (int round = 0; round < 4; ++round)
    for (int c = 1; c <= customers; ++c) {
      term.keys += "#" + std::to_string(c) + E;
      if ((c + round) % 5 == 0)
        term.keys += "1" + E + "CUSTOMER " + std::to_string(c) + " R" + std::to_string(round) + E;
      term.keys += "12" + E + "SAVED IN ROUND " + std::to_string(round) + E + "0" + E;
      if (c == 6 && round < 2) {
        const std::string name = "ADDED IN ROUND " + std::to_string(round);
        term.keys += "ADD" + E + name + E + "@0" + E;
        term.added.push_back(name);
      }
    }
  term.keys += "END" + E + "0" + E;
  return term;
}

void make_office(Fixture& data, Ledger& ledger) {
  data.control();
  for (int c = 1; c <= customers; ++c) {
    CustomerSpec s;
    s.name = "CUSTOMER " + std::to_string(c);
    s.address_1 = std::to_string(c) + " MAIN ST";
    s.customer_id = "555-" + std::to_string(1000 + c);
    s.tank_size = 275;
    // The day the lines are keyed: a posting moves no date, so a save never finds the
    // master changed under it and the script needs no answer to that question.
    s.last_delivery = s.last_paid = "01/15/91";
    data.customer(c, s);
    ledger.empty_link_record(c);
  }
  ledger.item_header({.next_item = 2, .prices = {.last_price_fuel = 1.099, .last_cost_fuel = 0.7}});
  PosixFileSystem fs(data.dir());
  const struct {
    const char* file;
    LinkKind kind;
    TextField field;
  } links[] = {{cusname_file_name, LinkKind::Name, customer::client_name},
               {cusaddr_file_name, LinkKind::Name, customer::address_1},
               {custid_file_name, LinkKind::Id, customer::customer_id}};
  for (const auto& l : links) {
    DataFile file(fs, l.file, link_format(l.kind).record_length);
    file.write(1, link_header(l.kind, 2));
    for (int c = 1; c <= customers; ++c)
      file_entry(file, l.kind, l.field.get(data.master(testing::CustomerNo{c})), customer_record(c));
  }
}

struct Started {
  pid_t pid;
  std::string name, screen;
};

Started start(const Fixture& data, const std::string& scratch, int n, const std::string& program,
              const std::string& keys) {
  const std::string base = scratch + "/" + std::to_string(n);
  std::ofstream(base + ".keys") << keys;
  std::vector<std::string> env_text;
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("FUELDESK_", 0) != 0) env_text.emplace_back(*e);
  env_text.push_back("FUELDESK_KEYS=" + base + ".keys");
  env_text.push_back("FUELDESK_SCREEN=" + base + ".screen");
  env_text.push_back("FUELDESK_PRINTER=" + base + ".prn");
  env_text.push_back("FUELDESK_CLOCK=1991-01-15 10:30:00");
  const std::string path = std::string(FUELDESK_BIN_DIR) + "/" + program;
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::vector<char*> env;
    for (std::string& s : env_text) env.push_back(s.data());
    env.push_back(nullptr);
    std::freopen((base + ".err").c_str(), "w", stderr);
    if (::chdir(data.dir().c_str()) != 0) ::_exit(120);
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    ::execve(path.c_str(), argv, env.data());
    ::_exit(121);
  }
  return {pid, program + " on terminal " + std::to_string(n), base + ".screen"};
}

std::string read_all(const std::string& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Each ends as its script means: at the menu. One still waiting after a minute (for a
// lock never given back) is stopped and named.
void expect_all_ended_at_the_menu(const std::vector<Started>& started) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (const Started& s : started) {
    int status = 0;
    pid_t done = 0;
    while ((done = ::waitpid(s.pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (done == 0) {
      ::kill(s.pid, SIGKILL);
      ::waitpid(s.pid, &status, 0);
      ADD_FAILURE() << s.name << " never ended\n" << read_all(s.screen);
      continue;
    }
    ASSERT_EQ(done, s.pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << s.name << " ended with status " << WEXITSTATUS(status) << "\n"
        << read_all(s.screen);
  }
}

// Key scripts, screens and printer files, outside the data directory.
std::string scratch_dir() {
  std::string t = ::testing::TempDir() + "/terminals.XXXXXX";
  return ::mkdtemp(t.data()) ? t : std::string();
}

struct Office {
  Fixture data;
  Ledger ledger{data};
  std::string scratch = scratch_dir();
  std::vector<Terminal> terminals;
  // A terminal whose program was killed: its lines are those before the kill, and the
  // posting it was in landed whole or not at all.
  const Terminal* killed = nullptr;

  Office() {
    make_office(data, ledger);
    for (int t = 1; t <= ticket_terminals; ++t) terminals.push_back(ticket_entry(t));
    for (int t = ticket_terminals + 1; t <= ticket_terminals + route_terminals; ++t)
      terminals.push_back(route_entry(t));
    terminals.push_back(customer_maintenance());
  }

  std::vector<Started> start_all() {
    std::vector<Started> started;
    for (std::size_t i = 0; i < terminals.size(); ++i)
      started.push_back(
          start(data, scratch, static_cast<int>(i) + 1, terminals[i].program, terminals[i].keys));
    return started;
  }

  int next_customer() const { return static_cast<int>(data.file_bytes(customer_file_name).size() / 256) + 1; }
  std::string master(int record) const {
    return data.record(customer_file_name, customer::record_length, record);
  }
  std::string name_of(int record) const { return used_part(customer::client_name.get(master(record))); }

  void check_items_and_links() const {
    const int next_item = ledger.next_item_record();
    // Every item record listed under its own customer, once.
    std::map<int, int> listed_under;
    for (int r = 2; r < next_customer(); ++r)
      for (int n : listed_items(ledger.links_of(r - 1), next_item)) {
        EXPECT_FALSE(listed_under.count(n)) << "item " << n << " listed twice";
        listed_under[n] = r;
      }
    std::map<std::string, int> by_ticket;
    for (int n = 2; n < next_item; ++n) {
      const std::string it = ledger.item_bytes(n);
      const auto owner = listed_under.find(n);
      // The killed posting's items may be in the file unlisted: no reader takes them.
      if (owner == listed_under.end() && killed && killed_line(used_part(item::ticket.get(it)))) continue;
      ASSERT_NE(owner, listed_under.end()) << "item " << n << " is listed under no customer";
      EXPECT_EQ(item::customer_rec.get(it), owner->second) << "item " << n;
      EXPECT_EQ(by_ticket.count(used_part(item::ticket.get(it))), 0u) << "ticket " << item::ticket.get(it);
      by_ticket[used_part(item::ticket.get(it))] = n;
    }
    // Every line exactly once, for its customer.
    std::size_t lines = 0;
    for (const Terminal& t : terminals) {
      bool cut_off = false;
      for (const Posted& p : t.lines) {
        const auto found = by_ticket.find(p.ticket);
        if (&t == killed && (cut_off || found == by_ticket.end())) {
          EXPECT_TRUE(found == by_ticket.end()) << p.ticket << " posted after a line that was not";
          cut_off = true;
          continue;
        }
        ++lines;
        ASSERT_NE(found, by_ticket.end()) << t.program << " line " << p.ticket << " was not posted";
        const int owner = item::customer_rec.get(ledger.item_bytes(found->second));
        if (p.customer)
          EXPECT_EQ(owner, customer_record(p.customer)) << p.ticket;
        else
          EXPECT_EQ(name_of(owner), p.added_name) << p.ticket;
      }
    }
    EXPECT_EQ(by_ticket.size(), lines);
    // The header's next_item is the file's.
    EXPECT_EQ(item_header::next_item.get(ledger.item_bytes(1)), next_item);
  }

  bool killed_line(const std::string& ticket) const {
    return std::any_of(killed->lines.begin(), killed->lines.end(),
                       [&](const Posted& p) { return p.ticket == ticket; });
  }

  void check_customers() const {
    std::set<std::string> added;
    for (int r = customer_record(customers) + 1; r < next_customer(); ++r) added.insert(name_of(r));
    std::size_t added_count = 0;
    for (const Terminal& t : terminals)
      for (const std::string& name : t.added)
        if (&t != killed || added.count(name)) ++added_count;
    ASSERT_EQ(added.size(), added_count);
    // One customer for each addition, each its own record.
    EXPECT_EQ(next_customer(), customer_record(customers) + 1 + static_cast<int>(added_count));
    EXPECT_EQ(customer::header_next_record.get(master(1)), next_customer());
    for (const Terminal& t : terminals)
      for (const std::string& name : t.added) {
        if (&t == killed) continue;
        EXPECT_TRUE(added.count(name)) << name << " was not added";
      }
    // The balance is the sum of the items, to the cent.
    for (int r = 2; r < next_customer(); ++r) {
      double sum = 0;
      for (int n : listed_items(ledger.links_of(r - 1), ledger.next_item_record())) {
        const std::string it = ledger.item_bytes(n);
        if (item_type_of(it) != 'L') sum = round_cents(sum + round_cents(item_total(it)));
      }
      const std::string annex = data.record(annex_file_name, annex::record_length, r);
      EXPECT_NEAR(text_to_number(annex::open_balance.get(annex)), sum, 0.001) << name_of(r);
    }
    // Customer maintenance's last round stands.
    for (int c = 1; c <= customers; ++c)
      EXPECT_EQ(used_part(customer::comments.get(master(customer_record(c)))), "SAVED IN ROUND 3") << c;
  }

  void check_link_files() const {
    PosixFileSystem fs(data.dir());
    const struct {
      const char* file;
      LinkKind kind;
      TextField field;
    } links[] = {{cusname_file_name, LinkKind::Name, customer::client_name},
                 {cusaddr_file_name, LinkKind::Name, customer::address_1},
                 {custid_file_name, LinkKind::Id, customer::customer_id}};
    for (const auto& l : links) {
      SCOPED_TRACE(l.file);
      const LinkFormat f = link_format(l.kind);
      DataFile file(fs, l.file, f.record_length);
      file.read(1);
      const int next = Int16Field{f.record_offset}.get(file.buffer());
      std::map<int, std::string> key_of;
      std::string last;
      for (int e = 2; e < next; ++e) {
        file.read(e);
        const std::string key = file.buffer().substr(0, static_cast<std::size_t>(f.key_width));
        const int r = Int16Field{f.record_offset}.get(file.buffer());
        if (r == 0) continue;  // a removed entry's sentinel, at the end
        if (e > 2) {
          EXPECT_LE(compare_link_keys(l.kind, last, key), 0) << "entry " << e;
        }
        last = key;
        EXPECT_FALSE(key_of.count(r)) << "customer record " << r << " filed twice";
        key_of[r] = key;
      }
      for (int r = 2; r < next_customer(); ++r) {
        if (!key_of.count(r)) {
          ADD_FAILURE() << "customer record " << r << " not filed";
          continue;
        }
        EXPECT_EQ(compare_link_keys(l.kind, key_of[r], l.field.get(master(r))), 0) << r;
      }
    }
  }
};

TEST(SeveralTerminals, EightEntryProgramsAtOnceLoseAndRepeatNothing) {
  Office office;
  expect_all_ended_at_the_menu(office.start_all());
  office.check_items_and_links();
  office.check_customers();
  office.check_link_files();
  PosixFileSystem fs(office.data.dir());
  EXPECT_TRUE(fs.lock(data_lock_file_name, false));
}

// The ageing summary started while they post sees each line whole or not at all: the
// balances it sets from the items, moved by every line after it, still add up.
TEST(SeveralTerminals, AnAgeingRunInTheMiddleSeesEachLineWholeOrNotAtAll) {
  Office office;
  std::vector<Started> started = office.start_all();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (office.ledger.next_item_record() < 400 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  const int items_at_start = office.ledger.next_item_record();
  started.push_back(start(office.data, office.scratch, 9, "OVERDUE",
                          "01/31/91" + E + "P" + E + "N" + E + "1" + E + "9999" + E + "S" + E));
  expect_all_ended_at_the_menu(started);
  // It did start in the middle: lines were posted after it.
  EXPECT_GT(office.ledger.next_item_record(), items_at_start);
  EXPECT_NE(read_all(office.scratch + "/9.prn").find("CUSTOMER 1"), std::string::npos);
  office.check_items_and_links();
  office.check_customers();
  office.check_link_files();
}

// A terminal's program killed in the middle of its lines (inside a posting, as likely as
// not) leaves the lock free: the others go on to the end. What it posted stands whole;
// the ageing run then sets each balance from the items.
TEST(SeveralTerminals, AProgramKilledWhilePostingLeavesTheLockFreeAndItsLinesWhole) {
  Office office;
  std::vector<Started> started = office.start_all();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (office.ledger.next_item_record() < 300 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  ASSERT_EQ(::kill(started.front().pid, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(started.front().pid, &status, 0), started.front().pid);
  ASSERT_TRUE(WIFSIGNALED(status));
  // Killed before its end: it left no screen.
  EXPECT_FALSE(std::ifstream(started.front().screen).good());
  started.erase(started.begin());
  office.killed = &office.terminals.front();
  expect_all_ended_at_the_menu(started);
  testing::RunResult aged =
      office.data.run(overdue_main, "01/31/91" + E + "P" + E + "N" + E + "1" + E + "9999" + E + "S" + E);
  ASSERT_EQ(aged.chained_to(), "HUBMENU") << aged.screen();
  office.check_items_and_links();
  office.check_customers();
  office.check_link_files();
}

}  // namespace
}  // namespace fd
