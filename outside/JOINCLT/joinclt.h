#pragma once
// JOINCLT: the merge after a customer sort of more than one pass. MRGCON names the sort
// file and the number of passes, and, when the keys do not sort as their texts, the key
// fields; the part files <name>.S01, .S02, ... are each sorted. The merge writes
// <name>.SRT in the sort's order: by the key texts, or by the order of the key fields
// made again from the customer records the entries name (equal keys: the earlier part
// first, so the lower record numbers; where the keys differ the file is the one a
// one-pass sort leaves), then removes the part files and MRGCON, and chains to the menu.
#include <string>
#include <string_view>
#include <vector>

#include "common/context.h"

namespace fd {

struct SortLine {
  std::string key;
  std::string line;   // the whole line as the sort wrote it, with its line end
  int record = 0;     // the customer record number; 0 when it names none
  std::string order;  // what the merge compares: the key, or the fields' order
};

// The entries of a sort or part file, in file order.
std::vector<SortLine> read_sort_lines(std::string_view text);

// The parts merged: ascending order, equal orders in part order and then file order.
std::string merge_parts(const std::vector<std::vector<SortLine>>& parts);

void joinclt_main(Context& ctx);

}  // namespace fd
