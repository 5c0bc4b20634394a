// A month's statements printed to PDF and read back: every page of the PDF shows the lines
// the printer stream put on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/terminal/pdf_printer.h"
#include "platform/terminal/pdf_reading.h"
#include "programs/MONBILL/monbill.h"
#include "testing/fixture.h"
#include "testing/ledger.h"

namespace fd {
namespace {

namespace fs = std::filesystem;

testing::CustomerSpec person(const std::string& name) {
  testing::CustomerSpec c;
  c.name = name;
  c.address_1 = "1 ELM ST";
  c.city = "SPRINGFIELD";
  c.state = "NY";
  c.zip = "12345";
  return c;
}

TEST(StatementPdf, EveryPageReadsBackAsPrinted) {
  if (!pdf_reading::on_path("pdftotext")) GTEST_SKIP() << "poppler-utils (pdftotext) not installed";
  testing::Fixture data;
  testing::Ledger ledger{data};
  data.control();
  data.customer(1, person("ADAMS"));
  data.customer(2, person("BAKER"));
  MessageLines messages;
  for (auto& group : messages)
    for (auto& line : group) line = "PLEASE REMIT";
  ledger.messages(messages);
  // Enough items for the first statement to run onto a second page.
  for (int i = 1; i <= 40; ++i)
    ledger.post({.customer = 1, .ticket = std::to_string(1000 + i), .date = "02/01/91", .amount = 10.0 + i});
  ledger.post({.customer = 2, .ticket = "2001", .date = "01/05/91", .amount = 99.5});
  ledger.post({.customer = 2, .ticket = "2002", .date = "03/01/91", .type = "P", .amount = 20});
  // Messages kept, date, printer, no zero balances, plain paper, unsorted, customers 1-2.
  auto run = data.run(monbill_main, "N{Enter}N{Enter}03/15/91{Enter}P{Enter}N{Enter}N{Enter}N{Enter}1{Enter}2{Enter}");
  ASSERT_EQ(run.chained_to(), "HUBMENU") << run.screen();
  const std::string& stream = run.printer;
  ASSERT_NE(stream.find("BAKER"), std::string::npos) << stream;

  std::string tmpl = (fs::temp_directory_path() / "fdstmtXXXXXX").string();
  ASSERT_TRUE(mkdtemp(tmpl.data()));
  const std::string pdf = tmpl + "/statements.pdf";
  auto printer = make_pdf_printer(pdf, tmpl, "MONBILL", [] { return DateTime{1991, 3, 15, 9, 0, 0}; });
  std::size_t pos = 0;
  for (std::size_t end; (end = stream.find("\r\n", pos)) != std::string::npos; pos = end + 2)
    printer->write(std::string_view(stream).substr(pos, end + 2 - pos));  // line by line, as printed
  printer->write(std::string_view(stream).substr(pos));
  printer->finish();

  pdf_reading::Pages want = pdf_reading::expected_pages(stream);
  std::size_t widest = 80;
  for (const auto& page : want)
    for (const auto& line : page) widest = std::max(widest, line.size());  // plain ASCII here
  ASSERT_GE(want.size(), 3u);
  pdf_reading::Pages got = pdf_reading::pdf_text(pdf, (612.0 - 36) / static_cast<double>(widest));
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t p = 0; p < want.size(); ++p) {
    EXPECT_EQ(got[p].size(), want[p].size()) << "page " << p + 1;
    for (std::size_t n = 0; n < std::min(got[p].size(), want[p].size()); ++n)
      EXPECT_EQ(got[p][n], want[p][n]) << "page " << p + 1 << " line " << n + 1;
  }
  fs::remove_all(tmpl);
}

}  // namespace
}  // namespace fd
