// The year-end close of a full item file (the 2,000-customer demo after a year) against
// its floor: reading the four files, writing and syncing the two new files and the four
// backup copies. The close should stay within three times the floor.
//
//   yearend_bench        the two benchmarks; the ratio is Close / Floor
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ledger/year_end.h"
#include "programs/YEAREND/yearend.h"
#include "records/customer.h"
#include "records/open_items.h"
#include "testing/fixture.h"
#include "tools/makedemo/demo.h"

namespace fd {
namespace {

const std::vector<makedemo::DemoFile>& demo() {
  static const std::vector<makedemo::DemoFile> files = [] {
    makedemo::DemoOptions options;
    options.customers = 2000;
    options.today = {2026, 12, 31};
    return makedemo::demo_files(options);
  }();
  return files;
}

void fresh(testing::Fixture& data) {
  for (const auto& f : demo()) data.write_file(f.name, f.bytes);
}

std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_synced(const std::string& path, const std::string& bytes) {
  const int f = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (f < 0) return;
  if (::write(f, bytes.data(), bytes.size()) < 0) {
  }
  ::fsync(f);
  ::close(f);
}

void BM_Close(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    testing::Fixture data;
    data.clock = {2026, 12, 31, 9, 0, 0};
    fresh(data);
    state.ResumeTiming();
    data.run(yearend_main, "113026{Enter}P{Enter}N{Enter}Y{Enter}{Enter}");
  }
}
BENCHMARK(BM_Close)->Unit(benchmark::kMillisecond);

// The computation alone, on the files in memory.
void BM_Plan(benchmark::State& state) {
  std::string items, links, annex;
  for (const auto& f : demo()) {
    if (f.name == aropen_file_name) items = f.bytes;
    if (f.name == arolink_file_name) links = f.bytes;
    if (f.name == annex_file_name) annex = f.bytes;
  }
  for (auto _ : state) benchmark::DoNotOptimize(year_end::plan_close(items, links, annex, "11/30/26"));
}
BENCHMARK(BM_Plan)->Unit(benchmark::kMillisecond);

// What any close must do: read the four files, copy them, write the two new ones.
void BM_Floor(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    testing::Fixture data;
    fresh(data);
    std::filesystem::create_directories(data.path("YEAREND/261130"));
    state.ResumeTiming();
    std::vector<std::string> files;
    for (const char* name : {aropen_file_name, arolink_file_name, annex_file_name, customer_file_name})
      files.push_back(read_all(data.path(name)));
    const char* names[] = {aropen_file_name, arolink_file_name, annex_file_name, customer_file_name};
    for (std::size_t i = 0; i < 4; ++i)
      write_synced(data.path(std::string("YEAREND/261130/") + names[i]), files[i]);
    write_synced(data.path("AROPEN.NEW"), files[0].substr(0, files[0].size() / 4));
    write_synced(data.path("AROLINK.NEW"), files[1]);
    benchmark::DoNotOptimize(files);
  }
}
BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fd

BENCHMARK_MAIN();
