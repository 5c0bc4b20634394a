// Filing a name into a link file of 9999 entries, a prefix search in it, and the two
// link rebuild utilities on 9999 customers, next to reading the same files whole.
//
//   ledger_bench                       the benchmarks
//   ledger_bench --write-data DIR      writes the 9999-customer data set into DIR
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "lookup/link_rebuild.h"
#include "lookup/namrtn.h"
#include "programs/NAMEIDX/nameidx.h"
#include "programs/STREETIX/streetix.h"
#include "records/customer.h"
#include "records/links.h"
#include "testing/fixture.h"
#include "testing/machine.h"

namespace fd {
namespace {

constexpr int customers = 9999;

// Names mostly on one letter, the worst case of the old disk sort.
std::string customer_file() {
  std::mt19937 rng(1991);
  const char* streets[] = {"MAIN ST", "ELM ST", "OAK AVE", "RIVER RD", "MAPLE LANE", "HILL RD"};
  std::string all = customer_header_record(customers + 2);
  for (int i = 1; i <= customers; ++i) {
    std::string r = new_customer_record();
    char name[31];
    const char first = rng() % 10 < 8 ? 'S' : static_cast<char>('A' + rng() % 26);
    std::snprintf(name, sizeof name, "%cMITH %05u %c", first, static_cast<unsigned>(rng() % 100000),
                  static_cast<char>('A' + rng() % 26));
    customer::client_name.set(r, name);
    customer::address_1.set(r, std::to_string(rng() % 900 + 1) + " " + streets[rng() % 6]);
    all += r;
  }
  return all;
}

void write_data(const std::string& dir) {
  PosixFileSystem fs(dir);
  fs.write_text(customer_file_name, customer_file());
  DataFile master(fs, customer_file_name, customer::record_length);
  fs.write_text(cusname_file_name, build_name_link(read_customer_block(master)).link);
  fs.write_text(cusaddr_file_name, build_address_link(read_customer_block(master)));
}

struct DataSet {
  DataSet() { write_data(fixture.dir()); }
  testing::Fixture fixture;
};

DataSet& data_set() {
  static DataSet d;
  return d;
}

void BM_ReadCustomerFile(benchmark::State& state) {
  PosixFileSystem fs(data_set().fixture.dir());
  for (auto _ : state) benchmark::DoNotOptimize(fs.read_text(customer_file_name));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * (customers + 1) * 256);
}
BENCHMARK(BM_ReadCustomerFile)->Unit(benchmark::kMillisecond);

void BM_ReadNameLink(benchmark::State& state) {
  PosixFileSystem fs(data_set().fixture.dir());
  for (auto _ : state) benchmark::DoNotOptimize(fs.read_text(cusname_file_name));
}
BENCHMARK(BM_ReadNameLink)->Unit(benchmark::kMicrosecond);

// file_link as a program calls it (open, shift, header, close); the entry is taken out
// again, and the sentinel that leaves cut off, outside the timing, so the file keeps
// its 9999 entries.
void BM_FileLink(benchmark::State& state) {
  testing::Machine m;
  m.vp.disk = PosixFileSystem(data_set().fixture.dir());
  const std::uint64_t link_length = m.vp.files.length(cusname_file_name);
  const char* keys[] = {"ADAMS 00001 A", "MMITH 50000 M", "SMITH 50000 S", "ZZZ"};
  std::size_t i = 0;
  for (auto _ : state) {
    const char* key = keys[i++ % 4];
    file_link(m.ctx, cusname_file_name, key, 5);
    state.PauseTiming();
    unfile_link(m.ctx, cusname_file_name, key);
    m.vp.files.open_record(cusname_file_name)->truncate(link_length);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FileLink)->Unit(benchmark::kMicrosecond);

// The same on a file kept open: the shifting alone, without the sync at close.
void BM_FileEntryOpenFile(benchmark::State& state) {
  PosixFileSystem fs(data_set().fixture.dir());
  DataFile link(fs, cusname_file_name, name_link::record_length);
  const std::uint64_t link_length = link.length();
  const char* keys[] = {"ADAMS 00001 A", "MMITH 50000 M", "SMITH 50000 S", "ZZZ"};
  std::size_t i = 0;
  for (auto _ : state) {
    const char* key = keys[i++ % 4];
    file_entry(link, LinkKind::Name, key, 5);
    state.PauseTiming();
    unfile_entry(link, LinkKind::Name, key);
    link.file().truncate(link_length);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FileEntryOpenFile)->Unit(benchmark::kMicrosecond);

// A prefix search that lists one page of SMITHs and picks the first.
void BM_PrefixSearch(benchmark::State& state) {
  testing::Machine m;
  m.vp.disk = PosixFileSystem(data_set().fixture.dir());
  for (auto _ : state) {
    m.keys("{Enter}");
    LookupVars v;
    benchmark::DoNotOptimize(lookup_customer(m.ctx, v, "SMITH 5"));
  }
}
BENCHMARK(BM_PrefixSearch)->Unit(benchmark::kMicrosecond);

void BM_Nameidx(benchmark::State& state) {
  for (auto _ : state) {
    testing::RunResult r = data_set().fixture.run(nameidx_main, "");
    if (r.chained_to() != "CAREMENU") state.SkipWithError("NAMEIDX did not finish");
  }
}
BENCHMARK(BM_Nameidx)->Unit(benchmark::kMillisecond);

void BM_Streetix(benchmark::State& state) {
  for (auto _ : state) {
    testing::RunResult r = data_set().fixture.run(streetix_main, "");
    if (r.chained_to() != "CAREMENU") state.SkipWithError("STREETIX did not finish");
  }
}
BENCHMARK(BM_Streetix)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fd

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--write-data") == 0) {
    fd::write_data(argv[2]);
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
