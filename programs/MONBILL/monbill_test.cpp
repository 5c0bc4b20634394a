#include "programs/MONBILL/monbill.h"

#include <gtest/gtest.h>

#include "testing/fixture.h"
#include "testing/ledger.h"

namespace fd {
namespace {

using testing::Fixture;
using testing::Ledger;

TEST(MonbillProbe, Shows) {
  Fixture data;
  data.control();
  testing::CustomerSpec c;
  c.name = "ADAMS";
  c.address_1 = "1 ELM ST";
  c.city = "SPRINGFIELD";
  c.state = "NY";
  c.zip = "12345";
  data.customer(1, c);
  Ledger ledger(data);
  ledger.post({.customer = 1, .ticket = "1001", .date = "01/02/91", .amount = 120});
  ledger.post({.customer = 1, .ticket = "1002", .date = "10/02/90", .type = "C", .amount = 20});
  ledger.post({.customer = 1, .date = "01/05/91", .type = "P", .amount = 50});
  auto run = data.run(monbill_main, "N{Enter}N{Enter}01/31/91{Enter}P{Enter}N{Enter}N{Enter}N{Enter}1{Enter}1{Enter}");
  std::cout << run.screen() << "\n" << run.printer << "\n";
  auto run2 = data.run(monbill_main, "N{Enter}N{Enter}01/31/91{Enter}S{Enter}N{Enter}N{Enter}N{Enter}1{Enter}1{Enter}{Enter}");
  std::cout << run2.screen() << "\n" << run2.status << run2.chained_to() << "\n";
}

}  // namespace
}  // namespace fd
