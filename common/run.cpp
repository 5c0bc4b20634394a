/*
 * Calls a program's entry and turns the exception it ends with into an exit status, closing the
 * context's files before the host finishes.
 */
#include "common/run.h"

#include "common/trap.h"

namespace fd {

int run_program(Host& host, ProgramEntry entry, const PopUps& pop_ups) {
  Context ctx(host.platform());
  ctx.pop_ups = pop_ups;
  int status = 0;
  auto printing_lost = [&](const PrintingLost& lost) { host.report("the printing was lost: " + lost.what); };
  // handle_failure may itself throw one of these endings; they are absorbed here because no outer
  // handler would turn them into a status.
  auto fatal_outside_steps = [&](int number, int where, const std::string& what = {}) {
    try {
      handle_failure(ctx, number, where, what);
    } catch (const FatalEnd&) {
    } catch (const KeysExhausted&) {
    } catch (const PrintingLost& lost) {
      printing_lost(lost);
    }
    status = 1;
  };
  try {
    entry(ctx);
  } catch (const ChainRequest& chain) {
    // Files are closed before the host is asked to chain, so the next program never meets them
    // open.
    ctx.close_all();
    if (!host.chain(chain.program)) fatal_outside_steps(failure::file_not_found, __LINE__);
  } catch (const FatalEnd&) {
    status = 1;
  } catch (const KeysExhausted&) {
    status = 3;
  } catch (const PrintingLost& lost) {
    printing_lost(lost);
    status = 1;
  } catch (const Failure& f) {
    fatal_outside_steps(f.number, 0, f.what());
  } catch (const std::bad_alloc&) {
    fatal_outside_steps(failure::out_of_memory, 0);
  }
  ctx.close_all();
  // A run whose printing was lost on the way out did not end as it meant to.
  if (!host.finish() && status == 0) status = 1;
  return status;
}

}  // namespace fd
