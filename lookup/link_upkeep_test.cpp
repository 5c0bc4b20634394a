#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>

#include "lookup/namrtn.h"
#include "testing/fixture.h"
#include "testing/ledger.h"
#include "testing/machine.h"

namespace fd {
namespace {

using testing::Fixture;
using testing::Ledger;

std::string name_entry(const std::string& key, int rec) {
  return link_entry(LinkKind::Name, key, rec);
}
std::string name_header(int next) {
  return link_header(LinkKind::Name, next);
}

// The filing and removal done literally as described: one record read and written at
// a time. The block moves must leave exactly the same bytes.
int reference_next_free(DataFile& f, LinkKind kind, bool filing) {
  const LinkFormat fmt = link_format(kind);
  const double per = static_cast<double>(f.length()) / fmt.record_length;
  if (kind == LinkKind::Id) {
    f.read(1);
    int n = Int16Field{fmt.record_offset}.get(f.buffer());
    if (n < 2 || n > per + 1) n = static_cast<int>(std::floor(per)) + 1;
    // An entry past the header (not a sentinel) is counted.
    int next = n;
    for (int r = n; r <= static_cast<int>(std::floor(per)); ++r) {
      f.read(r);
      if (Int16Field{fmt.record_offset}.get(f.buffer()) != 0) next = r + 1;
    }
    return next;
  }
  return filing ? static_cast<int>(std::floor(per)) + 1 : static_cast<int>(std::nearbyint(per + 1));
}

void reference_set_header(DataFile& f, LinkKind kind, int next) {
  f.read(1);
  Int16Field{link_format(kind).record_offset}.set(f.buffer(), next);
  f.write(1);
}

// Walks down from the last entry, copying each later key one record up, so no record is
// overwritten before it has been read. The header is written last here; file_entry may write in
// another order but must end with the same bytes.
void reference_file(DataFile& f, LinkKind kind, const std::string& key, int rec) {
  const LinkFormat fmt = link_format(kind);
  const std::string k = fit(key, static_cast<std::size_t>(fmt.key_width));
  const int n = reference_next_free(f, kind, true);
  // Not even a header is there yet. The new entry becomes record 2, and the header names 3 as the
  // next free record.
  if (n < 2) {
    f.write(2, link_entry(kind, k, rec));
    f.write(1, link_header(kind, 3));
    return;
  }
  int i = n - 1;
  for (; i >= 2; --i) {
    f.read(i);
    // Stopping at an equal key as well puts the new entry behind those already filed under it.
    if (compare_link_keys(kind, f.buffer().substr(0, static_cast<std::size_t>(fmt.key_width)), k) <= 0) break;
    f.write(i + 1);
  }
  // If every key sorts after the new one, the loop runs out at i = 1 and the entry lands in record
  // 2.
  f.write(i + 1, link_entry(kind, k, rec));
  reference_set_header(f, kind, n + 1);
}

void reference_unfile(DataFile& f, LinkKind kind, const std::string& key) {
  const LinkFormat fmt = link_format(kind);
  const std::string k = fit(key, static_cast<std::size_t>(fmt.key_width));
  const int n = reference_next_free(f, kind, false);
  if (n < 2) return;
  int i = 2;
  for (; i <= n - 1; ++i) {
    f.read(i);
    if (compare_link_keys(kind, f.buffer().substr(0, static_cast<std::size_t>(fmt.key_width)), k) == 0) break;
  }
  if (i > n - 1) return;
  for (int j = i; j <= n - 2; ++j) {
    f.read(j + 1);
    f.write(j);
  }
  // The sentinel goes before the first key above it (CP437 letters sort after "~").
  const std::string sentinel = link_entry(kind, sentinel_key(kind), 0);
  int q = 2;
  for (; q <= n - 2; ++q) {
    f.read(q);
    if (compare_link_keys(kind, f.buffer().substr(0, static_cast<std::size_t>(fmt.key_width)),
                          sentinel.substr(0, static_cast<std::size_t>(fmt.key_width))) > 0)
      break;
  }
  for (int j = n - 2; j >= q; --j) {
    f.read(j);
    f.write(j + 1);
  }
  f.write(q, sentinel);
  // Only a sentinel that ended last is left out of the count.
  reference_set_header(f, kind, q == n - 1 ? n - 1 : n);
}

class LinkUpkeep : public ::testing::Test {
 protected:
  std::string bytes(const char* name) const { return data.file_bytes(name); }
  // A context whose data drive B: is the folder "data" of the fixture.
  struct Run {
    explicit Run(const Fixture& fx)
        : vp(fx.dir(), "", DateTime{1991, 1, 15, 10, 30, 0}, {{'B', fx.dir() + "/data"}}), ctx(vp.platform) {
      ctx.settings.data_drive = "B:";
    }
    testing::VirtualPlatform vp;
    Context ctx;
  };
  std::string data_file(const char* name) const { return data.file_bytes(std::string("data/") + name); }

  void SetUp() override { std::filesystem::create_directory(data.path("data")); }
  Fixture data;
};

TEST_F(LinkUpkeep, FilingIntoAMissingIdLinkCreatesItUnderTheDataDrive) {
  Run run(data);
  file_id(run.ctx, "555-1234", 7);
  EXPECT_EQ(data_file(custid_file_name),
            link_header(LinkKind::Id, 3) + link_entry(LinkKind::Id, "555-1234", 7));
  EXPECT_FALSE(data.file_exists(custid_file_name));
}

TEST_F(LinkUpkeep, FilingShiftsLaterKeysUpAndEqualKeysStayInFilingOrder) {
  Run run(data);
  for (auto [key, rec] : {std::pair{"BAKER", 3}, {"CLARK", 4}, {"ADAMS", 5}, {"BAKER", 6}})
    file_link(run.ctx, cusname_file_name, key, rec);
  EXPECT_EQ(data_file(cusname_file_name), name_header(6) + name_entry("ADAMS", 5) + name_entry("BAKER", 3) +
                                              name_entry("BAKER", 6) + name_entry("CLARK", 4));
}

TEST_F(LinkUpkeep, RemovalLeavesTheSentinelAndKeepsTheLength) {
  Run run(data);
  for (auto key : {"1 MAIN ST", "2 ELM ST", "3 OAK ST"}) file_link(run.ctx, cusaddr_file_name, key, 2);
  const std::string filed = data_file(cusaddr_file_name);
  EXPECT_EQ(filed.size(), 4u * 32);
  EXPECT_EQ(filed.substr(0, 32), name_header(5));

  unfile_link(run.ctx, cusaddr_file_name, "9 NOWHERE");  // not filed: nothing changes
  EXPECT_EQ(data_file(cusaddr_file_name), filed);

  unfile_link(run.ctx, cusaddr_file_name, "1 MAIN ST");
  EXPECT_EQ(data_file(cusaddr_file_name), name_header(4) + name_entry("2 ELM ST", 2) +
                                              name_entry("3 OAK ST", 2) +
                                              name_entry(std::string(30, '~'), 0));
}

TEST_F(LinkUpkeep, RemovingTheOnlyIdLeavesASentinelAndHeaderTwo) {
  Run run(data);
  file_id(run.ctx, "555-1234", 9);
  unfile_id(run.ctx, "555-1234");
  EXPECT_EQ(data_file(custid_file_name),
            link_header(LinkKind::Id, 2) + link_entry(LinkKind::Id, "~~~~~~~~~~", 0));

  // The ID link trusts its header: the next filing takes the sentinel's place.
  file_id(run.ctx, "555-9999", 9);
  EXPECT_EQ(data_file(custid_file_name),
            link_header(LinkKind::Id, 3) + link_entry(LinkKind::Id, "555-9999", 9));
}

TEST_F(LinkUpkeep, NameLinksCountByLengthSoTheSentinelMovesUp) {
  Ledger(data, "").link_file_as_is(cusname_file_name, LinkKind::Name,
                                   {{"BAKER", 3}, {std::string(30, '~'), 0}});
  PosixFileSystem fs(data.dir());
  DataFile f(fs, cusname_file_name, name_link::record_length);
  file_entry(f, LinkKind::Name, "ZORN", 4);
  EXPECT_EQ(
      data.file_bytes(cusname_file_name),
      name_header(5) + name_entry("BAKER", 3) + name_entry("ZORN", 4) + name_entry(std::string(30, '~'), 0));
  // A key above "~" in the code page sorts after the sentinel.
  file_entry(f, LinkKind::Name, "\x8e", 5);
  EXPECT_EQ(data.file_bytes(cusname_file_name).substr(4 * 32), name_entry("\x8e", 5));
}

// Random filings and removals, with duplicate keys, NULs in IDs, implausible ID
// headers and a partial record at the end, against the record-by-record reference.
TEST_F(LinkUpkeep, BlockMovesLeaveTheSameBytesAsRecordByRecordShifting) {
  std::mt19937 rng(20240611);
  const std::vector<std::string> keys = {"ADAMS",
                                         "BAKER",
                                         "baker",
                                         "CLARK",
                                         std::string("55\0 1", 5),
                                         "55  1",
                                         "",
                                         "ZZ",
                                         "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~",
                                         "\x81X"};
  for (LinkKind kind : {LinkKind::Id, LinkKind::Name}) {
    for (int round = 0; round < 20; ++round) {
      PosixFileSystem fs(data.dir());
      DataFile fast(fs, "FAST.QZD", link_format(kind).record_length);
      DataFile slow(fs, "SLOW.QZD", link_format(kind).record_length);
      fast.file().truncate(0);
      slow.file().truncate(0);
      if (round % 4 == 1) {  // a header claiming more than the file holds, and a partial record
        std::string odd = link_header(kind, 40) + std::string(static_cast<std::size_t>(round), 'q');
        fast.file().write_at(0, odd.data(), odd.size());
        slow.file().write_at(0, odd.data(), odd.size());
      }
      for (int op = 0; op < 60; ++op) {
        const std::string& key = keys[rng() % keys.size()];
        if (rng() % 3 == 0) {
          unfile_entry(fast, kind, key);
          reference_unfile(slow, kind, key);
        } else {
          const int rec = static_cast<int>(rng() % 50) + 2;
          file_entry(fast, kind, key, rec);
          reference_file(slow, kind, key, rec);
        }
        ASSERT_EQ(data.file_bytes("FAST.QZD"), data.file_bytes("SLOW.QZD"))
            << "kind " << static_cast<int>(kind) << " round " << round << " op " << op;
      }
    }
  }
}

// Keys above "~" (CP437 letters such as Ñ, 0xA5) sort after the sentinel, which goes
// before them; the header then still counts them, so the next filing (which the ID link
// counts by its header) moves them up instead of writing over the last.
TEST_F(LinkUpkeep, RemovalBeforeKeysAboveTildeKeepsThemCounted) {
  for (LinkKind kind : {LinkKind::Id, LinkKind::Name}) {
    SCOPED_TRACE(kind == LinkKind::Id ? "id link" : "name link");
    auto entry = [&](const std::string& key, int rec) { return link_entry(kind, key, rec); };
    const std::string tilde = sentinel_key(kind);
    Ledger(data, "").link_file_as_is("LINK.QZD", kind, {{"BAKER", 3}, {"ZORN", 4}, {"ÑEZ", 5}});
    PosixFileSystem fs(data.dir());
    DataFile f(fs, "LINK.QZD", link_format(kind).record_length);
    unfile_entry(f, kind, "BAKER");
    EXPECT_EQ(data.file_bytes("LINK.QZD"),
              link_header(kind, 5) + entry("ZORN", 4) + entry(tilde, 0) + entry("\xa5" "EZ", 5));
    file_entry(f, kind, "ADAMS", 6);
    EXPECT_EQ(data.file_bytes("LINK.QZD"), link_header(kind, 6) + entry("ADAMS", 6) + entry("ZORN", 4) +
                                               entry(tilde, 0) + entry("\xa5" "EZ", 5));
    // Removing the high key leaves the sentinels last: they are left out of the count.
    unfile_entry(f, kind, "\xa5" "EZ");
    EXPECT_EQ(data.file_bytes("LINK.QZD"), link_header(kind, 5) + entry("ADAMS", 6) + entry("ZORN", 4) +
                                               entry(tilde, 0) + entry(tilde, 0));
  }
}

// An ID link whose header leaves out its last entry (as an earlier removal could leave
// it): the entry is counted again, by filing and removal alike.
TEST_F(LinkUpkeep, AnEntryPastAShortIdHeaderIsCountedAgain) {
  auto entry = [](const std::string& key, int rec) { return link_entry(LinkKind::Id, key, rec); };
  const std::string damaged =
      link_header(LinkKind::Id, 4) + entry("111", 2) + entry("~~~~~~~~~~", 0) + entry("\xa5" "1", 3);
  data.write_file(custid_file_name, damaged);
  PosixFileSystem fs(data.dir());
  DataFile f(fs, custid_file_name, id_link::record_length);
  file_entry(f, LinkKind::Id, "222", 4);
  EXPECT_EQ(data.file_bytes(custid_file_name), link_header(LinkKind::Id, 6) + entry("111", 2) + entry("222", 4) +
                                                   entry("~~~~~~~~~~", 0) + entry("\xa5" "1", 3));
  data.write_file(custid_file_name, damaged);
  unfile_entry(f, LinkKind::Id, "\xa5" "1");
  EXPECT_EQ(data.file_bytes(custid_file_name),
            link_header(LinkKind::Id, 4) + entry("111", 2) + entry("~~~~~~~~~~", 0) + entry("~~~~~~~~~~", 0));
}

// Random filings and removals over keys on both sides of "~": after every step the
// entries the file counts (by header for IDs, by length for names) are exactly those
// filed and not removed, in filing order among equal keys, and all counted keys ascend.
TEST_F(LinkUpkeep, NoFilingOrRemovalLosesAnEntry) {
  std::mt19937 rng(19910115);
  const std::vector<std::string> keys = {"ADAMS", "BAKER", "baker", "ZZ", "~A", "\x81X", "\xa5" "1", "\xa5" "EZ",
                                         "\xe1", std::string("55\0 1", 5), "55  1"};
  for (LinkKind kind : {LinkKind::Id, LinkKind::Name}) {
    const LinkFormat fmt = link_format(kind);
    const auto width = static_cast<std::size_t>(fmt.key_width);
    for (int round = 0; round < 10; ++round) {
      PosixFileSystem fs(data.dir());
      DataFile f(fs, "RAND.QZD", fmt.record_length);
      f.file().truncate(0);
      std::vector<std::pair<std::string, int>> model;  // in file order
      auto fitted = [&](const std::string& k) { return fit(k, width); };
      for (int op = 0; op < 80; ++op) {
        const std::string key = fitted(keys[rng() % keys.size()]);
        if (rng() % 3 == 0) {
          unfile_entry(f, kind, key);
          auto it = std::find_if(model.begin(), model.end(),
                                 [&](const auto& e) { return compare_link_keys(kind, e.first, key) == 0; });
          if (it != model.end()) model.erase(it);
        } else {
          const int rec = static_cast<int>(rng() % 50) + 2;
          file_entry(f, kind, key, rec);
          auto it = std::find_if(model.begin(), model.end(),
                                 [&](const auto& e) { return compare_link_keys(kind, e.first, key) > 0; });
          model.insert(it, {key, rec});
        }
        const std::string bytes = data.file_bytes("RAND.QZD");
        const std::size_t len = static_cast<std::size_t>(fmt.record_length);
        int next = static_cast<int>(bytes.size() / len) + 1;
        // An ID link without its header yet (nothing filed) counts nothing.
        if (kind == LinkKind::Id) next = bytes.size() < len ? 1 : Int16Field{fmt.record_offset}.get(bytes.substr(0, len));
        std::vector<std::pair<std::string, int>> counted;
        std::string previous;
        for (int r = 2; r < next; ++r) {
          const std::string e = bytes.substr(static_cast<std::size_t>(r - 1) * len, len);
          const std::string k = e.substr(0, width);
          ASSERT_LE(compare_link_keys(kind, previous, k), 0) << "op " << op << " record " << r;
          previous = k;
          if (const int rec = Int16Field{fmt.record_offset}.get(e); rec != 0) counted.emplace_back(k, rec);
        }
        ASSERT_EQ(counted, model) << "kind " << static_cast<int>(kind) << " round " << round << " op " << op;
      }
    }
  }
}

TEST_F(LinkUpkeep, CustomerEntryRemovalLeavesOtherCustomersWithTheSameKey) {
  Ledger(data, "").link_file_as_is(cusname_file_name, LinkKind::Name,
                                   {{"SMITH", 3}, {"SMITH", 7}, {"TURNER", 4}});
  PosixFileSystem fs(data.dir());
  DataFile f(fs, cusname_file_name, name_link::record_length);
  EXPECT_TRUE(has_customer_entry(f, LinkKind::Name, "SMITH", 7));
  EXPECT_FALSE(has_customer_entry(f, LinkKind::Name, "SMITH", 4));
  EXPECT_FALSE(unfile_customer_entry(f, LinkKind::Name, "SMITH", 4));
  EXPECT_TRUE(unfile_customer_entry(f, LinkKind::Name, "SMITH", 7));
  EXPECT_EQ(data.file_bytes(cusname_file_name), name_header(4) + name_entry("SMITH", 3) +
                                                    name_entry("TURNER", 4) + name_entry(std::string(30, '~'), 0));
}

TEST_F(LinkUpkeep, ShortStoredAddressKeyAgreesAsFarAsItGoes) {
  Ledger(data, "").link_file_as_is(cusaddr_file_name, LinkKind::Name,
                                   {{"12 MAIN ST", 3}, {"12 MAIN ST", 4}, {"12 MAIN STREET", 5}});
  PosixFileSystem fs(data.dir());
  DataFile f(fs, cusaddr_file_name, name_link::record_length);
  // Exact agreement is still asked for when not as far as stored.
  EXPECT_FALSE(unfile_customer_entry(f, LinkKind::Name, "12 MAIN STREET", 4));
  EXPECT_FALSE(unfile_customer_entry(f, LinkKind::Name, "12 OAK ST", 4, true));
  EXPECT_TRUE(unfile_customer_entry(f, LinkKind::Name, "12 MAIN STREET", 4, true));
  EXPECT_EQ(data.file_bytes(cusaddr_file_name), name_header(4) + name_entry("12 MAIN ST", 3) +
                                                    name_entry("12 MAIN STREET", 5) +
                                                    name_entry(std::string(30, '~'), 0));
}

}  // namespace
}  // namespace fd

#include "testing/faults.h"

namespace fd {
namespace {

// Filing an ID stopped after each of its writes in turn: whatever the next filing counts
// as entries (the header's number) still holds every customer filed before, in order.
TEST(LinkUpkeepCrash, AnInterruptedIdFilingLosesNoEntry) {
  const std::vector<std::pair<std::string, int>> before = {{"111", 2}, {"333", 3}, {"555", 4}};
  auto prepare = [&](const std::string& dir) {
    PosixFileSystem fs(dir);
    DataFile f(fs, custid_file_name, id_link::record_length);
    f.write(1, link_header(LinkKind::Id, 5));
    for (std::size_t i = 0; i < before.size(); ++i)
      f.write(static_cast<int>(i) + 2, link_entry(LinkKind::Id, before[i].first, before[i].second));
  };
  auto counted_entries = [](const std::string& dir) {
    PosixFileSystem fs(dir);
    DataFile f(fs, custid_file_name, id_link::record_length);
    f.read(1);
    const int next = id_link::header_next_free.get(f.buffer());
    std::vector<std::pair<std::string, int>> out;
    for (int r = 2; r < next; ++r) {
      f.read(r);
      const int rec = id_link::record.get(f.buffer());
      if (out.empty() || out.back().second != rec) out.emplace_back(used_part(id_link::key.get(f.buffer()) + "  "), rec);
    }
    return out;
  };
  for (long k = 1;; ++k) {
    testing::TempDir dir;
    prepare(dir.path());
    PosixFileSystem disk(dir.path());
    WriteFaults faults = testing::crash_after(k);
    testing::FaultInjector fs(disk, faults);
    bool crashed = false;
    try {
      DataFile f(fs, custid_file_name, id_link::record_length);
      file_entry(f, LinkKind::Id, "222", 9);
    } catch (const ProcessCrash&) {
      crashed = true;
    }
    auto entries = counted_entries(dir.path());
    for (const auto& e : before)
      EXPECT_NE(std::find(entries.begin(), entries.end(), e), entries.end()) << "after write " << k << ": " << e.first;
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end())) << "after write " << k;
    if (!crashed) {
      EXPECT_EQ(entries, (std::vector<std::pair<std::string, int>>{{"111", 2}, {"222", 9}, {"333", 3}, {"555", 4}}));
      break;
    }
  }
}

}  // namespace
}  // namespace fd
