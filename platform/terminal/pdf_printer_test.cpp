#include "platform/terminal/pdf_printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <regex>

#include "platform/cp437.h"
#include "platform/failure.h"
#include "platform/terminal/page_layout.h"
#include "platform/terminal/pdf_reading.h"

namespace fd {
namespace {

namespace fs = std::filesystem;
using pdf_reading::Pages;

// The pages' ink as text, a line per printed line, passes joined with "|".
std::vector<std::vector<std::string>> ink_of(const PageLayout& layout) {
  std::vector<std::vector<std::string>> out;
  for (const auto& page : layout.pages()) {
    out.emplace_back();
    for (const auto& line : page.lines) {
      std::string text;
      for (const auto& pass : line.passes) {
        if (!text.empty()) text += "|";
        for (char32_t c : pass) text += c < 0x80 ? static_cast<char>(c) : '#';
      }
      out.back().push_back(text);
    }
  }
  return out;
}

PageLayout laid_out(std::string_view bytes) {
  PageLayout layout;
  layout.feed(bytes);
  return layout;
}

TEST(PageLayout, FormFeedsAndThe67thLineStartPages) {
  std::string stream = "A\r\n\fB\r\n";
  for (int i = 0; i < 66; ++i) stream += "L" + std::to_string(i) + "\r\n";
  stream += "NEXT\r\n\fAFTER";
  auto pages = ink_of(laid_out(stream));
  ASSERT_EQ(pages.size(), 4u);
  EXPECT_EQ(pages[0], std::vector<std::string>{"A"});
  ASSERT_EQ(pages[1].size(), 66u);  // B and 65 lines fill it
  EXPECT_EQ(pages[1][0], "B");
  EXPECT_EQ(pages[1][65], "L64");
  EXPECT_EQ(pages[2], (std::vector<std::string>{"L65", "NEXT"}));
  EXPECT_EQ(pages[3], std::vector<std::string>{"AFTER"});
}

TEST(PageLayout, AFullPageOrAFreshRunNeedsNoSheetForItsFormFeed) {
  std::string full;
  for (int i = 0; i < 66; ++i) full += "X\r\n";
  // A form feed at the top of the form the paper already reached wastes no sheet...
  EXPECT_EQ(ink_of(laid_out("\fA\f")).size(), 1u);
  EXPECT_EQ(ink_of(laid_out(full + "\fA")).size(), 2u);
  // ...but one more form feed does, and a blank page between printed ones stays.
  auto pages = ink_of(laid_out("A\f\fB\f\f\f"));
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_TRUE(pages[1].empty());
  EXPECT_EQ(pages[2], std::vector<std::string>{"B"});
  EXPECT_EQ(ink_of(laid_out(full + "\f\fA")).size(), 3u);
}

TEST(PageLayout, CarriageReturnOverprintsAndLineFeedReturnsToColumnOne) {
  auto pages = ink_of(laid_out("TOTAL  12\r_____\r\nA\nB\r\n\r\n  C D\r\n"));
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0], (std::vector<std::string>{"TOTAL  12|_____", "A", "B", "", "  C D"}));
  // Blanks are no ink: a second pass fills the gaps of the first without a third.
  EXPECT_EQ(ink_of(laid_out("A C\r B\r\n"))[0][0], "ABC");
  EXPECT_EQ(ink_of(laid_out("AB\b\b__\r\n"))[0][0], "AB|__");
}

TEST(PageLayout, WidestLineIsItsRightmostInkAndCp437IsDecoded) {
  auto layout = laid_out(std::string("\xc9\xcd\xbb") + '\0' + "\r\n" + std::string(95, ' ') + "X   \r\nshort\r\n");
  EXPECT_EQ(layout.widest(), 96);
  auto pages = layout.pages();
  EXPECT_EQ(pages[0].lines[0].passes[0], U"╔═╗");  // NUL leaves nothing
  EXPECT_FALSE(laid_out("   \r\n\r\n\f  ").inked());
}

class PdfPrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "fdpdfXXXXXX").string();
    ASSERT_TRUE(mkdtemp(tmpl.data()));
    dir = tmpl;
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir);
  }
  void need_poppler() {
    if (!pdf_reading::on_path("pdftotext") || !pdf_reading::on_path("pdftoppm"))
      GTEST_SKIP() << "poppler-utils (pdftotext, pdftoppm) not installed";
  }
  std::unique_ptr<Printer> printer(const std::string& setting) {
    return make_printer_from_setting(setting, dir, "MONBILL", [this] { return now; });
  }
  static std::vector<std::string> files_in(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string dir;
  DateTime now{2026, 12, 24, 10, 15, 0};
};

// Points from one column to the next: a quarter-inch margin each side of US letter.
double pitch_for(int columns) { return (612.0 - 36) / columns; }

// A boxed heading over two pages, the second starting by overflow.
std::string boxed_report() {
  std::string s = std::string("\xc9") + std::string(30, '\xcd') + "\xbb\r\n";
  s += "\xba  NORTH STAR FUEL  \xb3  1991  \xba\r\n";
  s += std::string("\xc8") + std::string(30, '\xcd') + "\xbc\r\n";
  s += "\r\n  ACCOUNT   NAME                 BALANCE\r\n";
  for (int i = 0; i < 70; ++i) s += "  " + std::to_string(1000 + i) + "      CUSTOMER " + std::to_string(i) + "\r\n";
  s += "\f    END OF REPORT\r\n\f";
  return s;
}

TEST_F(PdfPrinterTest, PagesReadBackAsTheStreamPrintedThem) {
  need_poppler();
  const std::string stream = boxed_report();
  auto p = printer("pdf:out.pdf");
  p->write(stream.substr(0, 100));  // the stream comes in pieces
  p->write(stream.substr(100));
  p->finish();
  Pages got = pdf_reading::pdf_text(dir + "/out.pdf", pitch_for(80));
  Pages want = pdf_reading::expected_pages(stream);
  ASSERT_EQ(want.size(), 3u);
  EXPECT_EQ(want[0][0], "╔" + std::string() + [] {
    std::string bar;
    for (int i = 0; i < 30; ++i) bar += "═";
    return bar;
  }() + "╗");
  EXPECT_EQ(got, want);
  // The paper as a picture too: the box characters are drawn, not left out.
  ASSERT_EQ(pdf_reading::run({"pdftoppm", "-png", "-r", "80", "-f", "1", "-l", "1", dir + "/out.pdf", dir + "/page"}), 0);
  EXPECT_TRUE(fs::exists(dir + "/page-1.png"));
}

// Word boxes from pdftotext -bbox: the right edge of the rightmost word of the PDF.
double rightmost_edge(const std::string& pdf) {
  EXPECT_EQ(pdf_reading::run({"pdftotext", "-bbox", pdf, pdf + ".html"}), 0);
  std::string html = pdf_reading::contents(pdf + ".html");
  std::regex xmax("xMax=\"([0-9.]+)\"");
  double edge = 0;
  for (std::sregex_iterator m(html.begin(), html.end(), xmax), end; m != end; ++m)
    edge = std::max(edge, std::stod((*m)[1]));
  return edge;
}

TEST_F(PdfPrinterTest, TheWidestLineOfTheRunFillsTheWidthOfTheLetterPage) {
  need_poppler();
  for (int width : {80, 96, 132}) {
    SCOPED_TRACE(width);
    const std::string file = dir + "/w" + std::to_string(width) + ".pdf";
    auto p = printer("pdf:" + file);
    p->write("SHORT FIRST\r\n\f");
    p->write(std::string(width - 1, '=') + "|\r\n");  // the widest line comes late
    p->finish();
    EXPECT_NEAR(rightmost_edge(file), 612 - 18, 2.0);
    Pages got = pdf_reading::pdf_text(file, pitch_for(width));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1][0], std::string(width - 1, '=') + "|");
  }
  // Fewer columns keep the type of the 80-column form.
  auto p = printer("pdf:narrow.pdf");
  p->write(std::string(39, '=') + "|\r\n");
  p->finish();
  EXPECT_NEAR(rightmost_edge(dir + "/narrow.pdf"), 18 + 40 * pitch_for(80), 2.0);
}

TEST_F(PdfPrinterTest, AFolderGetsOnePdfPerRunNamedAfterTheProgramAndTime) {
  need_poppler();
  fs::create_directory(dir + "/pdfs");
  auto p = printer("pdf:pdfs/");
  p->finish();  // nothing printed: no PDF
  p->write("\r\n   \r\n");
  p->finish();  // only blanks: no PDF either
  EXPECT_TRUE(files_in(dir + "/pdfs").empty());

  p->write("FIRST RUN\r\n");
  now.second = 30;  // the name has the time the printing began
  p->finish();
  auto second = printer("pdf:" + dir + "/pdfs/");
  second->write("SECOND RUN\r\n");
  second->finish();
  auto third = printer("pdf:pdfs/");
  third->write("THIRD RUN\r\n");
  third->finish();
  EXPECT_EQ(files_in(dir + "/pdfs"), (std::vector<std::string>{"MONBILL-20261224-101500.pdf",
                                                                "MONBILL-20261224-101530-2.pdf",
                                                                "MONBILL-20261224-101530.pdf"}));
  EXPECT_EQ(pdf_reading::pdf_text(dir + "/pdfs/MONBILL-20261224-101500.pdf", pitch_for(80)),
            (Pages{{"FIRST RUN"}}));
  EXPECT_EQ(pdf_reading::pdf_text(dir + "/pdfs/MONBILL-20261224-101530-2.pdf", pitch_for(80)),
            (Pages{{"THIRD RUN"}}));
}

TEST_F(PdfPrinterTest, AFileHoldsTheLastRunAndAPathIsNeverShellText) {
  need_poppler();
  const std::string odd = "$(touch pwned); `x` 'q'.pdf";
  auto p = printer("pdf:" + odd);
  p->write("FIRST\r\n");
  p->finish();
  p->write("SECOND\r\n");
  p->finish();
  EXPECT_EQ(pdf_reading::pdf_text(dir + "/" + odd, pitch_for(80)), (Pages{{"SECOND"}}));
  EXPECT_FALSE(fs::exists(dir + "/pwned"));
  EXPECT_FALSE(fs::exists(dir + "/$(touch pwned); `x` 'q'"));
}

TEST_F(PdfPrinterTest, AnUnwritablePdfIsADeviceFaultAndARetryWritesIt) {
  need_poppler();
  auto p = printer("pdf:later/");
  p->write("KEPT FOR THE RETRY\r\n");
  try {
    p->finish();
    FAIL() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(f.number, failure::device_fault);
    EXPECT_NE(std::string(f.what()).find("later/MONBILL-20261224-101500.pdf"), std::string::npos) << f.what();
  }
  fs::create_directory(dir + "/later");
  p->finish();
  EXPECT_EQ(pdf_reading::pdf_text(dir + "/later/MONBILL-20261224-101500.pdf", pitch_for(80)),
            (Pages{{"KEPT FOR THE RETRY"}}));

  // The message names the file however long its path.
  const std::string deep = dir + "/" + std::string(3000, 'd') + "/";
  auto lost = make_pdf_printer(deep, dir, "MONBILL", [this] { return now; });
  lost->write("X\r\n");
  try {
    lost->finish();
    FAIL() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(f.number, failure::device_fault);
    EXPECT_EQ(std::string(f.what()).find("printer: " + deep + "MONBILL-20261224-101500.pdf: "), 0u) << f.what();
  }

  // A full disk: cairo's write fails part way, and no half PDF is left behind.
  if (fs::exists("/dev/full")) {
    auto full = make_pdf_printer("/dev/full", dir, "MONBILL", [this] { return now; });
    full->write("X\r\n");
    try {
      full->finish();
      FAIL() << "no failure";
    } catch (const Failure& f) {
      EXPECT_EQ(f.number, failure::device_fault);
    }
  }
}

// The clock is the program's: what it throws reaches the run as thrown, and the job's
// next byte asks the clock again.
TEST_F(PdfPrinterTest, AFailingClockIsTheProgramsOwnFailure) {
  need_poppler();
  int asked = 0;
  auto p = make_pdf_printer("clock/", dir, "MONBILL", [&] {
    if (++asked == 1) throw Failure(failure::device_timeout, "the clock stopped");
    return now;
  });
  fs::create_directory(dir + "/clock");
  try {
    p->write("LOST\r\n");
    FAIL() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(f.number, failure::device_timeout);
    EXPECT_STREQ(f.what(), "the clock stopped");
  }
  now.minute = 16;
  p->write("PRINTED\r\n");
  p->finish();
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(pdf_reading::pdf_text(dir + "/clock/MONBILL-20261224-101600.pdf", pitch_for(80)), (Pages{{"PRINTED"}}));
}

TEST(PrinterFromSetting, OtherSettingsAreTheFileAndPipeSinks) {
  std::string tmpl = (fs::temp_directory_path() / "fdpdfXXXXXX").string();
  ASSERT_TRUE(mkdtemp(tmpl.data()));
  auto p = make_printer_from_setting("pdfs.txt", tmpl, "X", [] { return DateTime{}; });
  p->write("plain");
  p->finish();
  EXPECT_EQ(pdf_reading::contents(tmpl + "/pdfs.txt"), "plain");
  fs::remove_all(tmpl);
}

}  // namespace
}  // namespace fd

namespace fd {
namespace {

std::string command_output(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

bool cairo_mapped() { return pdf_reading::contents("/proc/self/maps").find("libcairo") != std::string::npos; }

// A program starts with what it uses: cairo and its font and X11 stack come with the
// PDF printer, loaded by the first byte a run prints to PDF.
TEST(PdfModule, OnlyARunThatPrintsToPdfLoadsCairo) {
  const fs::path beside = fs::read_symlink("/proc/self/exe").parent_path();
  ASSERT_TRUE(fs::exists(beside / "HUBMENU"));
  const std::string loaded = command_output("LD_TRACE_LOADED_OBJECTS=1 " + (beside / "HUBMENU").string());
  EXPECT_NE(loaded.find("libc.so"), std::string::npos) << loaded;
  EXPECT_EQ(loaded.find("libcairo"), std::string::npos) << loaded;
  EXPECT_EQ(loaded.find("libfontconfig"), std::string::npos) << loaded;
#ifdef FUELDESK_STATIC_RUNTIME
  // The C++ runtime is linked in: the loader resolves none of it at start.
  EXPECT_EQ(loaded.find("libstdc++"), std::string::npos) << loaded;
  EXPECT_EQ(loaded.find("libgcc_s"), std::string::npos) << loaded;
#endif
#ifdef FUELDESK_STATIC_CURSES
  EXPECT_EQ(loaded.find("libncursesw"), std::string::npos) << loaded;
  EXPECT_EQ(loaded.find("libtinfo"), std::string::npos) << loaded;
#endif

  std::string tmpl = (fs::temp_directory_path() / "fdpdfXXXXXX").string();
  ASSERT_TRUE(mkdtemp(tmpl.data()));
  auto p = make_printer_from_setting("pdf:out.pdf", tmpl, "MONBILL", [] { return DateTime{1991, 3, 15, 9, 0, 0}; });
  p->write("MODULE\r\n");
  EXPECT_TRUE(cairo_mapped());
  p->finish();
  EXPECT_EQ(pdf_reading::contents(tmpl + "/out.pdf").substr(0, 5), "%PDF-");
  fs::remove_all(tmpl);
}

}  // namespace
}  // namespace fd
