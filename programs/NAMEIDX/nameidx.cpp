#include "programs/NAMEIDX/nameidx.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <new>
#include <vector>

#include "common/data_lock.h"
#include "common/frame.h"
#include "common/trap.h"
#include "common/screen_helpers.h"
#include "lookup/link_rebuild.h"
#include "lookup/namrtn.h"
#include "platform/failure.h"
#include "programs/NAMEIDX/messages.h"
#include "programs/NAMEIDX/work_files.h"
#include "records/customer.h"
#include "records/links.h"

namespace fd {

namespace {

std::string time_of_day(Context& ctx) {
  DateTime t = ctx.p.clock.now();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour % 100, t.minute % 100, t.second % 100);
  return buf;
}

// A run reads no key, so nothing is presented while it works: the user sees what the
// last writes left in each cell. Of the progress lines of one kind (same row, same
// start, numbers of growing value) only those matter that no later line covers, and a
// line covers an earlier one when its numbers are at least as wide. Those few are
// printed, in their order; the thousands of others would leave the same screen.
int digits(int v) {
  int d = 1;
  while (v >= 10) v /= 10, ++d;
  return d;
}

// Positions (in order) of the values wider than every value after them.
std::vector<std::size_t> uncovered(const std::vector<int>& values) {
  std::vector<std::size_t> keep;
  int widest = 0;
  for (std::size_t i = values.size(); i-- > 0;) {
    const int d = digits(values[i]);
    if (d > widest) keep.push_back(i);
    widest = std::max(widest, d);
  }
  return {keep.rbegin(), keep.rend()};
}

// Each customer as it is sorted in: its number and name (row 12), and the work file it
// goes to with the place it takes there (row 5).
void show_loading(Context& ctx, const CustomerBlock& customers) {
  std::vector<int> work_file, place;
  work_file.reserve(static_cast<std::size_t>(customers.count()));
  place.reserve(static_cast<std::size_t>(customers.count()));
  std::array<int, 10> in_file{};
  const auto name_at = static_cast<std::size_t>(customer::client_name.offset);
  for (int r = 2; r <= customers.last_record; ++r) {
    const int k = name_work_file(static_cast<unsigned char>(customers.record(r)[name_at]));
    work_file.push_back(k);
    place.push_back(++in_file[static_cast<std::size_t>(k)]);
  }
  if (customers.count() == 0) return;
  // Customer numbers only grow: the last line covers the others.
  const int last = customers.last_record;
  ctx.locate(12, 10);
  ctx.print({i16(last - 1), comma, customer::client_name.get(std::string(customers.record(last)))});
  // The work file is always one digit; the place decides how far the line runs.
  for (std::size_t i : uncovered(place)) {
    ctx.locate(5, 40);
    ctx.print({i16(work_file[i]), comma, i16(place[i])});
  }
}

// Each entry as it is copied into the name link, on the row of its work file.
void show_copying(Context& ctx, const NameLinkFiles& files) {
  for (int k = 1; k <= 9; ++k) {
    const std::string_view work = files.work[static_cast<std::size_t>(k)];
    std::vector<int> records;
    records.reserve(work.size() / name_link::record_length);
    for (std::size_t at = 0; at < work.size(); at += name_link::record_length)
      records.push_back(name_link::record.get(work.substr(at, name_link::record_length)));
    for (std::size_t i : uncovered(records)) {
      ctx.locate(k + 4, 2);
      ctx.print({name_link::key.view(work.substr(i * name_link::record_length, name_link::record_length)),
                 comma, i16(records[i])});
    }
  }
}

struct Nameidx {
  Context& ctx;

  explicit Nameidx(Context& c) : ctx(c) {
    ctx.at(3, 30, "CUSTOMER NAME LINK ");
    ctx.at(5, 3, "LOADING FILES, Please Wait....");
    ctx.at(4, 2, time_of_day(ctx));
  }

  void run() {
    if (!customer_master_exists(ctx)) {
      // Nothing is written: a run in the wrong directory must not leave empty files.
      leave_without_customer_file(ctx, "CAREMENU");
    }
    const int filed = rebuild();
    ctx.at(20, 3, nameidx::rebuilt_message(filed));
    ctx.keyboard().hold(last_message_hold_ms);
    chain_to(ctx, "CAREMENU");
  }

  // Returns the number of entries filed.
  int rebuild() {
    nameidx::delete_work_files(ctx);
    nameidx::WorkFiles work(ctx);
    NameLinkFiles files;
    int count = 0;
    {
      CustomerFiles customers = open_customer_files(ctx);
      CustomerBlock block = read_customer_block(customers.master());
      show_loading(ctx, block);
      files = build_name_link(block);
      count = block.count();
    }
    work.write(files);
    nameidx::write_name_link(ctx, files);
    show_copying(ctx, files);
    ctx.at(22, 2, time_of_day(ctx));
    return count;
  }
};

}  // namespace

// Unlike the other programs, any failure (start-up included) ends the run where it
// stands: no message, no chain (status 1). Only a name link that cannot be written says
// so, as the old one is still in place (common/file_replace.h).
void nameidx_main(Context& ctx) {
  try {
    start_program(ctx, "NAMEIDX");
    // Held until the run ends; a busy lock asks wait-or-leave as in every writer.
    const std::unique_ptr<FileLock> lock = take_data_lock(ctx);
    Nameidx(ctx).run();
  } catch (const Failure&) {
    throw FatalEnd{};
  } catch (const std::bad_alloc&) {
    throw FatalEnd{};
  }
}

}  // namespace fd
