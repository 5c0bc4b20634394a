// bench_ratios [BIN_DIR] [--runs N]: whole headless runs on a full demo data set (9999
// customers, a full open-item file), each timed against its floor in the same run and
// printed as a table of ratios. The floor of a run is `cat` of the files it reads, then
// each file it writes copied out with `cat` and synced; a start-up is measured against
// /bin/true, and ticket entry against writing the records it changed directly. Runs and
// floors alternate, one of each as warm-up, and the median of N (15) is shown, with the
// largest resident set of any process of the run.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string clock_setting = "FUELDESK_CLOCK=2026-12-31 22:00:00";
const std::string report_date = "12/31/26";

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void put(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

long last_peak_kib = 0;  // the largest resident set of the processes started since it was reset

// Starts `argv` in `dir` with `env` added, stdin from /dev/null and stdout to `out`
// (/dev/null when empty); returns its exit status.
int spawn(const std::vector<std::string>& argv, const std::string& dir, const std::vector<std::string>& env,
          const std::string& out = {}) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.empty() ? "/dev/null" : out.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  std::vector<std::string> envs;
  for (char** e = environ; *e; ++e) envs.emplace_back(*e);
  envs.insert(envs.end(), env.begin(), env.end());
  std::vector<char*> a, e;
  for (const auto& s : argv) a.push_back(const_cast<char*>(s.c_str()));
  a.push_back(nullptr);
  for (const auto& s : envs) e.push_back(const_cast<char*>(s.c_str()));
  e.push_back(nullptr);
  pid_t pid;
  int rc = posix_spawnp(&pid, a[0], &actions, nullptr, a.data(), e.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start " + argv[0]);
  int status = 0;
  struct rusage usage {};
  while (wait4(pid, &status, 0, &usage) < 0) {
  }
  last_peak_kib = std::max(last_peak_kib, static_cast<long>(usage.ru_maxrss));
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

double seconds(const std::function<void()>& f) {
  auto t0 = Clock::now();
  f();
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void sync_file(const fs::path& p) {
  int fd = ::open(p.c_str(), O_RDONLY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

struct Bench {
  std::string bin;
  std::string source;
  int runs;
  fs::path work;
  fs::path data;  // the full data set
  fs::path keys() const { return work / "keys"; }
  fs::path printed() const { return work / "print.out"; }

  std::vector<std::string> env() const {
    return {"FUELDESK_KEYS=" + keys().string(), "FUELDESK_PRINTER=" + printed().string(),
            "FUELDESK_SCREEN=" + (work / "screen").string(), clock_setting,
            "PATH=" + bin + ":" + std::getenv("PATH")};
  }

  // `cat` of the files read; then each file written copied out and synced on its own.
  void floor(const fs::path& dir, const std::vector<std::string>& reads, const std::vector<std::string>& writes) {
    std::vector<std::string> cat{"cat"};
    for (const auto& r : reads) cat.push_back(r);
    if (!reads.empty()) spawn(cat, dir, {});
    int n = 0;
    for (const auto& w : writes) {
      fs::path out = work / ("floor." + std::to_string(++n));
      spawn({"cat", w}, dir, {}, out.string());
      sync_file(out);
    }
  }

  // One row: the run and its floor alternately, after one of each as warm-up.
  void row(const std::string& label, const std::function<void()>& run, const std::function<void()>& floor,
           const std::function<void()>& before = {}) {
    std::vector<double> r, f;
    long peak = 0;
    for (int i = 0; i <= runs; ++i) {
      if (before) before();
      std::error_code ec;
      fs::remove(printed(), ec);
      ::sync();
      last_peak_kib = 0;
      double tr = seconds(run);
      peak = std::max(peak, last_peak_kib);
      ::sync();
      double tf = seconds(floor);
      if (i > 0) {
        r.push_back(tr);
        f.push_back(tf);
      }
    }
    double mr = median(r), mf = median(f);
    std::printf("| %-46s | %9.4f s | %9.4f s | %6.2f x | %5.1f MiB |\n", label.c_str(), mr, mf, mr / mf,
                static_cast<double>(peak) / 1024);
    std::fflush(stdout);
  }

  // A headless program run in `dir` that must end with `status`.
  std::function<void()> program(const std::string& name, const std::string& keys_text, int status,
                                fs::path dir = {}) {
    if (dir.empty()) dir = data;
    return [=, this] {
      put(keys(), keys_text);
      int rc = spawn({bin + "/" + name}, dir.string(), env());
      if (rc != status)
        throw std::runtime_error(name + " ended with status " + std::to_string(rc) + ", not " +
                                 std::to_string(status) + ": the key script no longer fits; its last screen:\n" +
                                 slurp(work / "screen"));
    };
  }
};

// The changed stretches of `now` against `was`, 32-byte pieces merged: the records a run
// wrote, as offset and bytes.
std::vector<std::pair<std::size_t, std::string>> changes(const std::string& was, const std::string& now) {
  std::vector<std::pair<std::size_t, std::string>> out;
  constexpr std::size_t piece = 32;
  for (std::size_t at = 0; at < now.size(); at += piece) {
    std::size_t n = std::min(piece, now.size() - at);
    if (at + n <= was.size() && was.compare(at, n, now, at, n) == 0) continue;
    if (!out.empty() && out.back().first + out.back().second.size() == at)
      out.back().second += now.substr(at, n);
    else
      out.emplace_back(at, now.substr(at, n));
  }
  return out;
}

void run_all(Bench& b) {
  const std::vector<std::string> ageing_reads{"AROLINK.QZD", "AROPEN.QZD", "CUSTOMER.QZD", "CUSTANEX.QZD"};
  const std::string printed = b.printed().string();
  const std::string d = report_date;
  std::printf("| %-46s | %11s | %11s | %8s | %9s |\n", "run", "run", "floor", "ratio", "peak");
  std::printf("|%s|%s|%s|%s|%s|\n", std::string(48, '-').c_str(), std::string(13, '-').c_str(),
              std::string(13, '-').c_str(), std::string(10, '-').c_str(), std::string(11, '-').c_str());

  auto truth = [] { spawn({"/bin/true"}, "", {}); };
  b.row("HUBMENU start to first prompt, vs /bin/true", b.program("HUBMENU", "", 3), truth);
  b.row("OVERDUE start to first prompt, vs /bin/true", b.program("OVERDUE", "", 3), truth);
  b.row("TICKENT start to first prompt, vs /bin/true", b.program("TICKENT", "", 3), truth);

  b.row("OVERDUE summary to printer",
        b.program("OVERDUE", d + "{Enter}P{Enter}N{Enter}{Enter}9999{Enter}S{Enter}", 0),
        [&] { b.floor(b.data, ageing_reads, {"CUSTANEX.QZD", printed}); });
  b.row("OVERDUE detail to printer",
        b.program("OVERDUE", d + "{Enter}P{Enter}N{Enter}{Enter}9999{Enter}D{Enter}", 0),
        [&] { b.floor(b.data, ageing_reads, {"CUSTANEX.QZD", printed}); });
  b.row("MONBILL, every statement to printer",
        b.program("MONBILL", "N{Enter}N{Enter}" + d + "{Enter}P{Enter}Y{Enter}N{Enter}N{Enter}1{Enter}9999{Enter}", 0),
        [&] {
          b.floor(b.data, {"CUSTOMER.QZD", "AROLINK.QZD", "AROPEN.QZD", "PRODTABL.QZD", "STMESS.QZD"},
                  {"STMESS.QZD", printed});
        });
  const std::string month_end = b.source + "/packaging/examples/month-end.sh";
  b.row(
      "month-end.sh (ageing summary, statements)",
      [&] {
        int rc = spawn({"bash", month_end, b.data.string(), d}, b.work.string(),
                       {"FUELDESK_PRINTER=" + printed, clock_setting, "PATH=" + b.bin + ":" + std::getenv("PATH")});
        if (rc != 0) throw std::runtime_error("month-end.sh ended with status " + std::to_string(rc));
      },
      [&] {
        b.floor(b.data, ageing_reads, {"CUSTANEX.QZD"});
        b.floor(b.data, {"CUSTOMER.QZD", "AROLINK.QZD", "AROPEN.QZD", "PRODTABL.QZD", "STMESS.QZD"},
                {"STMESS.QZD", printed});
      });

  b.row("PAYLOG, the month's payments to printer",
        b.program("PAYLOG", "P{Enter}" + d + "{Enter}N{Enter}{Enter}END{Enter}", 0),
        [&] { b.floor(b.data, {"AROPEN.QZD", "CUSTOMER.QZD"}, {printed}); });
  b.row("ROSTER labels, every customer to printer", b.program("ROSTER", "2{Enter}P{Enter}N{Enter}{Enter}{Enter}{Enter}Y{Enter}0{Enter}", 0),
        [&] { b.floor(b.data, {"CUSTOMER.QZD", "CUSTANEX.QZD"}, {printed}); });
  // Each chart: the printer, the customer, Enter after it; then the next question.
  std::string histview;
  for (int c = 1; c <= 1000; ++c) histview += "P{Enter}" + std::to_string(c) + "{Enter}{Enter}";
  histview += "{Enter}END{Enter}";
  b.row("HISTVIEW of 1,000 customers to printer", b.program("HISTVIEW", histview, 0),
        [&] { b.floor(b.data, {"CUSTOMER.QZD", "AROLINK.QZD", "AROPEN.QZD"}, {printed}); });
  b.row("NAMEIDX", b.program("NAMEIDX", "", 0),
        [&] { b.floor(b.data, {"CUSTOMER.QZD"}, {"CUSNAME.QZD"}); });
  b.row("STREETIX", b.program("STREETIX", "", 0),
        [&] { b.floor(b.data, {"CUSTOMER.QZD"}, {"CUSADDR.QZD"}); });

  // Ticket entry needs room in the item file: a smaller ledger, put back before every run.
  const fs::path small = b.work / "small", pristine = b.work / "small.pristine";
  spawn({b.bin + "/makedemo", small.string(), "--customers", "1000"}, "", {clock_setting});
  fs::copy(small, pristine, fs::copy_options::recursive);
  auto put_back = [&] {
    for (const auto& e : fs::directory_iterator(pristine))
      fs::copy_file(e.path(), small / e.path().filename(), fs::copy_options::overwrite_existing);
  };
  // One fuel ticket per customer; a customer with discount terms is shown the items and
  // asked to take the discount (no). Which ones are is found by a first try of each.
  std::string tickets;
  for (int c = 1; c <= 1000; ++c) {
    const std::string line = std::to_string(c) + "{Enter}{Enter}{Enter}100{Enter}{Enter}" +
                             std::to_string(5000 + c) + "{Enter}{Enter}{Enter}{Enter}{Enter}";
    put(b.keys(), line + "END{Enter}");
    const bool plain = spawn({b.bin + "/TICKENT"}, small.string(), b.env()) == 0;
    tickets += plain ? line : line + "{Enter}N{Enter}";
  }
  tickets += "END{Enter}";
  auto tickent = b.program("TICKENT", tickets, 0, small);
  // What one run writes, found once: every changed stretch of every file.
  put_back();
  tickent();
  std::map<std::string, std::vector<std::pair<std::size_t, std::string>>> written;
  for (const auto& e : fs::directory_iterator(small)) {
    const std::string name = e.path().filename().string();
    std::string was = fs::exists(pristine / name) ? slurp(pristine / name) : std::string();
    auto c = changes(was, slurp(e.path()));
    if (!c.empty()) written[name] = std::move(c);
  }
  b.row(
      "TICKENT, 1,000 tickets, vs the records written", tickent,
      [&] {
        for (const auto& [name, stretches] : written) {
          int fd = ::open((small / name).c_str(), O_WRONLY | O_CREAT, 0644);
          for (const auto& [at, bytes] : stretches)
            if (::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(at)) < 0) break;
          ::fsync(fd);
          ::close(fd);
        }
      },
      put_back);
}

}  // namespace

int main(int argc, char** argv) {
  Bench b;
  b.runs = 15;
  b.source = FUELDESK_SOURCE_DIR;
  std::error_code ec;
  b.bin = fs::read_symlink("/proc/self/exe", ec).parent_path().string();
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--runs" && i + 1 < argc)
      b.runs = std::max(1, std::atoi(argv[++i]));
    else
      b.bin = fs::absolute(a).string();
  }
  char tmpl[] = "/tmp/fdbenchXXXXXX";
  if (!::mkdtemp(tmpl)) return 1;
  b.work = tmpl;
  b.data = b.work / "data";
  int status = 0;
  try {
    if (spawn({b.bin + "/makedemo", b.data.string(), "--customers", "9999"}, "", {clock_setting}) != 0)
      throw std::runtime_error("makedemo failed");
    std::printf("9999 customers, AROPEN.QZD %ju bytes; median of %d runs after one warm-up\n\n",
                static_cast<std::uintmax_t>(fs::file_size(b.data / "AROPEN.QZD")), b.runs);
    run_all(b);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_ratios: %s\n", e.what());
    status = 1;
  }
  fs::remove_all(b.work, ec);
  return status;
}
