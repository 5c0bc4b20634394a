/*
 * Checks the dump tool from the outside: most tests write small data files through a Fixture, pass
 * the command's arguments to run and compare its exit status, output and notes with literal text.
 * The record files come first, then the text files, then number and quoting rules, which call
 * dump_records, field_value and csv_cell directly without a file, and last the refusals. Expected
 * rows rest on the numbering of records, where customer N sits in record N + 1 because record 1 is
 * the header. Tests that write one file name twice depend on the order of their steps, since the
 * later write replaces the earlier content.
 */
#include "tools/qzdump/dump.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "records/customer.h"
#include "records/links.h"
#include "testing/fixture.h"

namespace fd::qzdump {
namespace {

using fd::testing::CustomerSpec;
using fd::testing::Fixture;

// What one run produced. The order of the fields matters, because dump fills them by position.
struct Result {
  int status;
  std::string out;
  std::string err;
};

// Runs the command in this process with a string stream in place of each output, so a test can
// tell a note on the error stream from data and can check that a refused file printed nothing.
Result dump(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  int status = run(args, out, err);
  return {status, out.str(), err.str()};
}

// Splits at LF only: the final LF adds no empty element, so back() is the last record's row, and a
// stray CR would stay in the line and fail an exact comparison.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> v;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}

TEST(Qzdump, CustomerCsvQuotesTextAndShowsNumbersShortest) {
  Fixture data;
  CustomerSpec c;
  c.furnace_type = "HOT WATER";
  c.customer_id = "555-0142";
  c.tank_size = 275;
  c.reserve = 50;
  c.name = "DOYLE, \"RED\" JIM";
  c.address_1 = "12 MAIN ST";
  c.city = "SPRINGFIELD";
  c.state = "NY";
  c.zip = "12345";
  c.customer_type = "AUTOMATIC";
  c.comments = "DOG, FRIENDLY";
  c.k_factor = 0.1;
  c.last_delivery = "01/05/91";
  c.gl_account = 4000;
  c.tax_state = "NY";
  c.delivery_days = 21;
  c.fuel_type = "FUEL";
  c.budget_limit = 1234.5;
  data.customer(1, c);
  // bill_to as a file written by hand often holds it: two spaces.
  std::string rec = data.record(customer_file_name, customer::record_length, 2);
  // Two space bytes, 0x20 0x20, read as a little-endian int16 are 32 * 256 + 32 = 8224, the number
  // both forms of the dump must show.
  rec.replace(static_cast<std::size_t>(customer::bill_to.offset), 2, "  ");
  data.write_record(customer_file_name, customer::record_length, 2, rec);
  // A new record as the programs start it: NUL in the first 26 bytes.
  CustomerSpec baker;
  // Only the name is set, so the expected row for record 3 shows the defaults: empty cells for
  // text, 0 for numbers. NULs must come out as blanks and be trimmed, not reach the CSV.
  baker.name = "BAKER, ANN";
  data.customer(2, baker);

  Result r = dump({"--csv", data.path("CUSTOMER.QZD")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "record,furnace_type,customer_id,tank_size,reserve,client_name,address_1,address_2,city,bill_to,"
            "state,zip,phone_2,customer_type,comments,k_factor,last_delivery,last_paid,gl_account,tax_state,"
            "delivery_days,fuel_type,budget_limit\n"
            "2,HOT WATER,555-0142,275,50,\"DOYLE, \"\"RED\"\" JIM\",12 MAIN ST,,SPRINGFIELD,8224,NY,12345,,"
            "AUTOMATIC,\"DOG, FRIENDLY\",0.1,01/05/91,,4000,NY,21,FUEL,1234.5\n"
            "3,,,0,0,\"BAKER, ANN\",,,,0,,,,,,0,,,0,,0,,0\n");
  // Leaving out the header is a note, not a failure: the status is still 0.
  EXPECT_NE(r.err.find("left out: 1 header record"), std::string::npos) << r.err;

  // The name is given in lower case here, so finding the layout must not depend on case.
  Result listing = dump({data.path("customer.qzd")});
  ASSERT_EQ(listing.status, 0) << listing.err;
  std::vector<std::string> l = lines(listing.out);
  ASSERT_GE(l.size(), 4u);
  EXPECT_EQ(l[0], "record 1 (header)");
  // Customers 1 and 2 fill records 2 and 3, so the next free record is 4.
  EXPECT_EQ(l[1], "  next_record  4");
  EXPECT_EQ(l[2], "record 2 (customer)");
  EXPECT_EQ(l[3], "  furnace_type   HOT WATER");
  // The listing explains the odd 8224 beside the number; the CSV above keeps the bare integer so
  // that the column stays numeric.
  EXPECT_NE(listing.out.find("\n  bill_to        8224  (two spaces)\n"), std::string::npos) << listing.out;
  EXPECT_NE(listing.out.find("\n  client_name    DOYLE, \"RED\" JIM\n"), std::string::npos);
}

TEST(Qzdump, ControlListingShowsEveryByteOfTheSettingsRecord) {
  Fixture data;
  fd::testing::ControlSpec control;
  control.drive = 'B';
  control.colours = "0701";
  control.letterhead = {"NORTH FUEL CO", "É", "", ""};
  data.control(control);
  std::string rec = data.record(control_file_name, control::record_length, 1);
  // Marks the first and last bytes of the 64-byte record, which belong to the unused fields, to
  // prove that the listing covers the record from end to end.
  rec[0] = 'X';
  rec[63] = 'Z';
  data.write_record(control_file_name, control::record_length, 1, rec);
  data.write_record(control_file_name, control::record_length, 6, std::string(64, '\0'));

  Result r = dump({data.path("CONTROL.QZD")});
  ASSERT_EQ(r.status, 0) << r.err;
  // unused_2 starts at byte 6, after fields of 1, 1, 2 and 2 bytes, and holds 58 bytes: 57 spaces
  // and the Z. The other 6 spaces align it with drive_letter, 4 to pad the shorter name and 2 as
  // the gap. Leading blanks of a value are kept, while an empty value leaves no blanks after its
  // name.
  EXPECT_EQ(r.out,
            "record 1 (settings)\n"
            "  unused_1      X\n"
            "  drive_letter  B\n"
            "  foreground    07\n"
            "  background    01\n"
            "  unused_2" +
                std::string(6 + 57, ' ') +
                "Z\n"
                "record 2 (letterhead)\n"
                "  letterhead_line  NORTH FUEL CO\n"
                "record 3 (letterhead)\n"
                "  letterhead_line  É\n"
                "record 4 (letterhead)\n"
                "  letterhead_line\n"
                "record 5 (letterhead)\n"
                "  letterhead_line\n"
                "record 6 (unused)\n"
                "  unused\n");
}

TEST(Qzdump, AnnexOpenBalanceIsItsText) {
  Fixture data;
  CustomerSpec a, b;
  a.name = "A";
  a.open_balance = -12.5;
  b.name = "B";
  b.discount_terms = "2%";
  b.discount_days = "10";
  data.customer(1, a);
  data.customer(2, b);
  // Customer 2's annex record is record 3. Only the balance text is replaced; the discount fields
  // set above must survive for the row check below.
  std::string rec = data.record(annex_file_name, annex::record_length, 3);
  annex::open_balance.set(rec, " .5     ");  // left-justified, as older writers left it
  data.write_record(annex_file_name, annex::record_length, 3, rec);

  Result csv = dump({"--csv", data.path("CUSTANEX.QZD")});
  ASSERT_EQ(csv.status, 0) << csv.err;
  std::vector<std::string> l = lines(csv.out);
  ASSERT_EQ(l.size(), 3u) << csv.out;
  EXPECT_EQ(
      l[0],
      "record,open_balance,comments_2,comments_3,discount_terms,discount_days,contract_expiry,age_class,"
      "age_amount,unused");
  // Four spaces read as an MBF single are a tiny number, not zero: shown as they are.
  EXPECT_EQ(l[1], "2,   -12.5,,,,,,," + shortest_text(static_cast<float>(SingleField{0}.get("    "))) + ",");
  // The leading blank of the balance stays and the trailing ones are cut, so the cell is a blank
  // and .5, not 0.5: the CSV gives the stored text, not its value.
  EXPECT_EQ(l[2].substr(0, 15), "3, .5,,,2%,10,,");

  Result listing = dump({data.path("CUSTANEX.QZD")});
  // The listing quotes the full 8 characters and adds the number they read as, so the padding
  // stays visible.
  EXPECT_NE(listing.out.find("\n  open_balance     \"   -12.5\" = -12.5\n"), std::string::npos)
      << listing.out;
  EXPECT_NE(listing.out.find("\n  open_balance     \" .5     \" = 0.5\n"), std::string::npos) << listing.out;
}

TEST(Qzdump, DegreeDayMonthsAreNamedAndTheUnusedRecordsLeftOutOfTheCsv) {
  Fixture data;
  // The years start at 1980 with 13 records each, so September 1990 is record 10 * 13 + 9 = 139.
  // The value 151 is above 127 and would come out negative if the byte were read as signed.
  data.degree_days(9, 90, {3, 0, 151, 12});
  // The option follows the file here and precedes it in other tests; both orders must work.
  Result csv = dump({data.path("DEGDAYS.QZD"), "--csv"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  std::vector<std::string> l = lines(csv.out);
  // One header row and 139 records, less the 13th record of each year from 1980 to 1989. The file
  // ends before the 13th record of 1990.
  ASSERT_EQ(l.size(), 1u + 139 - 10);
  EXPECT_EQ(l[0].substr(0, 30), "record,month,day_1,day_2,day_3");
  EXPECT_EQ(l[0].substr(l[0].size() - 14), ",day_31,filler");
  // Bytes after the month's last day (day 31 of September, byte 32) are filler: empty.
  std::string zeros;
  for (int day = 5; day <= 30; ++day) zeros += ",0";
  EXPECT_EQ(l.back(), "139,September 1990,3,0,151,12" + zeros + ",,");
  EXPECT_EQ(l[1].substr(0, 19), "1,January 1980,0,0,");
  EXPECT_NE(csv.err.find("left out: 10 unused records"), std::string::npos) << csv.err;

  Result listing = dump({data.path("DEGDAYS.QZD")});
  EXPECT_NE(listing.out.find("record 13 (unused)  after December 1980\n"), std::string::npos);
  EXPECT_NE(listing.out.find("record 139 (month)  September 1990\n  day_1   3\n  day_2   0\n  day_3   151\n"),
            std::string::npos);
  const std::string end = "  day_30  0\n  day_31\n  filler\n";
  EXPECT_EQ(listing.out.substr(listing.out.size() - end.size()), end);
}

// February keeps days 1-28 whatever its filler bytes hold; 2000 follows 1999.
TEST(Qzdump, DegreeDayFillerIsEmptyInEveryMonth) {
  Fixture data;
  std::string feb(32, static_cast<char>(7));
  // Record 262 is 20 * 13 + 2. Its 32 bytes are all 7, so a filler byte taken for a day would show
  // up as an extra 7.
  data.write_record("DEGDAYS.QZD", 32, 261 + 1, feb);  // February 2000
  Result csv = dump({"--csv", data.path("DEGDAYS.QZD")});
  ASSERT_EQ(csv.status, 0) << csv.err;
  std::vector<std::string> l = lines(csv.out);
  std::string sevens;
  for (int day = 1; day <= 28; ++day) sevens += ",7";
  // Days 29, 30 and 31 and the filler make the four empty cells, although 2000 is a leap year.
  EXPECT_EQ(l.back(), "262,February 2000" + sevens + ",,,,");
  // January 2000 was never written: zeros, day 31 still a value.
  EXPECT_EQ(l[l.size() - 2].substr(0, 17), "261,January 2000,");
  // The tail is day 30, day 31 and the empty filler. The row just before February is record 261,
  // as the unused record 260 closes 1999.
  EXPECT_EQ(l[l.size() - 2].substr(l[l.size() - 2].size() - 5), ",0,0,");
}

TEST(Qzdump, StateTaxEntriesAsTheReadersTakeThem) {
  Fixture data;
  // Mixes the forms a reader meets: bare and quoted names, a rate with leading blanks, a comma
  // inside quotes, and a last state without a rate. That last one gives no row, only a note, and
  // the status stays 0.
  data.write_file("STATETAX.QZD", "NY,.07\r\n\"DI\",  .25\r\n\"N,J\",0.06\r\nCT\r\n");
  Result listing = dump({data.path("statetax.qzd")});
  ASSERT_EQ(listing.status, 0) << listing.err;
  EXPECT_EQ(listing.out,
            "entry 1  NY, 0.07\n"
            "entry 2 (diesel tax per gallon)  DI, 0.25\n"
            "entry 3  N,J, 0.06\n");
  EXPECT_NE(listing.err.find("state CT has no rate"), std::string::npos) << listing.err;

  Result csv = dump({"--csv", data.path("STATETAX.QZD")});
  ASSERT_EQ(csv.status, 0) << csv.err;
  // The comma in N,J forces quotes here but not in the listing, and the diesel label appears only
  // in the listing.
  EXPECT_EQ(csv.out, "state,rate\nNY,0.07\nDI,0.25\n\"N,J\",0.06\n");
}

TEST(Qzdump, SortMergeAndMessageFiles) {
  Fixture data;
  data.write_file("BYNAME.SRT", " 17 ,\"SMITH\"\r\n 2 ,\"ADAMS, JO\"\r\n");
  data.write_file("CUSTOMER.S01", " 3 ,\"B\"\r\n");
  data.write_file("MRGCON", "B:CUSTOMER\r\n 2 \r\n");
  Result sorted = dump({data.path("BYNAME.SRT")});
  ASSERT_EQ(sorted.status, 0) << sorted.err;
  // The label takes 1 from the stored record number, so record 17 is customer 16.
  EXPECT_EQ(sorted.out, "entry 1 (customer 16)  17, SMITH\nentry 2 (customer 1)  2, ADAMS, JO\n");
  EXPECT_EQ(dump({"--csv", data.path("BYNAME.SRT")}).out, "customer_record,key\n17,SMITH\n2,\"ADAMS, JO\"\n");
  EXPECT_EQ(dump({"--csv", data.path("customer.s01")}).out, "customer_record,key\n3,B\n");
  EXPECT_EQ(dump({"--csv", data.path("MRGCON")}).out, "sort_name,passes\nB:CUSTOMER,2\n");

  // A record number no record can have is shown as read, with a note.
  data.write_file("HUGE.SRT", "999999999999999999999 ,\"X\"\r\n 4 ,\"Z\"\r\n");
  Result huge = dump({data.path("HUGE.SRT")});
  ASSERT_EQ(huge.status, 0) << huge.err;
  // The text is read as a double, whose shortest form is 1e+21. The bad number costs only its own
  // label; entry 2 is still read and named.
  EXPECT_EQ(huge.out, "entry 1 (no record)  1e+21, X\nentry 2 (customer 3)  4, Z\n");
  EXPECT_NE(huge.err.find("entry 1: the record number is out of range"), std::string::npos) << huge.err;
  // A number of 400 digits is more than any reader holds: refused, nothing dumped.
  data.write_file("HUGE.SRT", " " + std::string(400, '9') + " ,\"X\"\r\n");
  // A double ends near 1.8e308, so 400 digits cannot be held even roughly. Unlike the number
  // above, this refuses the whole file.
  Result overflow = dump({data.path("HUGE.SRT")});
  EXPECT_EQ(overflow.status, 2);
  EXPECT_EQ(overflow.out, "");
  EXPECT_NE(overflow.err.find("number text overflow (failure 6); nothing dumped"), std::string::npos) << overflow.err;

  std::string text;
  // Fourteen lines, one short of five messages of three lines each. The blanks before the line end
  // must be cut from the text cell.
  for (int i = 1; i <= 14; ++i) text += "LINE " + std::to_string(i) + "   \r\n";
  data.write_file("STMESS.QZD", text);
  Result short_file = dump({"--csv", data.path("STMESS.QZD")});
  ASSERT_EQ(short_file.status, 0);
  std::vector<std::string> l = lines(short_file.out);
  ASSERT_EQ(l.size(), 15u);
  EXPECT_EQ(l[0], "message,line,text");
  EXPECT_EQ(l[14], "5,2,LINE 14");
  EXPECT_NE(short_file.err.find("14 of the 15 lines"), std::string::npos) << short_file.err;
  data.write_file("STMESS.QZD", text + "PAY NOW\r\n");
  Result listing = dump({data.path("STMESS.QZD")});
  // The 15th line completes the last message, so the note about missing lines must vanish.
  EXPECT_EQ(listing.err, "");
  EXPECT_NE(listing.out.find("message 2 line 1 (current)  LINE 4\n"), std::string::npos) << listing.out;
  EXPECT_NE(listing.out.find("message 5 line 3 (over 90 days)  PAY NOW\n"), std::string::npos);
}

TEST(Qzdump, CalendarNotesAreRecordsOfTwentyEightBytes) {
  Fixture data;
  // The 11 characters of the note and 17 blanks make one 28-byte record; the second is all blank
  // and still gets a row, with an empty note.
  data.write_file("CALENDAR.PAD", "CALL OIL CO" + std::string(17, ' ') + std::string(28, ' '));
  Result csv = dump({"--csv", data.path("CALENDAR.PAD")});
  ASSERT_EQ(csv.status, 0) << csv.err;
  EXPECT_EQ(csv.out, "record,note\n1,CALL OIL CO\n2,\n");
}

TEST(Qzdump, ToolTextsAndNameWorkFiles) {
  Fixture data;
  data.write_file("TOOL.exe", fit("14 1", 32) + fit("DESK TOOLS", 32));
  Result tool = dump({"--csv", data.path("TOOL.exe")});
  ASSERT_EQ(tool.status, 0) << tool.err;
  EXPECT_NE(tool.out.find("DESK TOOLS"), std::string::npos) << tool.out;
  Result colours = dump({data.path("TOOL.exe")});
  EXPECT_NE(colours.out.find("\"14\" = 14"), std::string::npos) << colours.out;
  // The work file is read with the layout of a link file. In the expected header the first record
  // column is the position in the file, and the second is the number stored in the entry, here 7.
  data.write_file("3NAME.TMP", link_entry(LinkKind::Name, "HOWE", 7));
  Result work = dump({"--csv", data.path("3NAME.TMP")});
  ASSERT_EQ(work.status, 0) << work.err;
  EXPECT_EQ(work.out, "record,key,record\n1,HOWE,7\n");
}

// Singles and doubles as raw MBF bytes, through a one-field layout of each.
TEST(Qzdump, MbfNumbersAsShortestRoundTripText) {
  struct Case {
    std::string bytes;
    std::string text;
  };
  FileLayout single{"S", 4, {{"s", {single_field("value", SingleField{0})}}}};
  // The lengths are explicit because a NUL would end the literal early. The last byte is the
  // exponent, biased by 128, over a mantissa with a hidden top bit: 0x48 becomes 0xC8, 200 / 256 =
  // 0.78125, and 0x86 gives 2^6, so the value is 50. The top bit of the third byte is the sign,
  // and exponent 0 means zero whatever the mantissa holds.
  for (const Case& c : std::vector<Case>{{std::string("\x00\x00\x00\x80", 4), "0.5"},
                                         {std::string("\x00\x00\x48\x86", 4), "50"},
                                         {std::string("\x00\x00\x80\x81", 4), "-1"},
                                         {std::string("\x12\x34\x56\x00", 4), "0"},
                                         {std::string("\xCD\xCC\x4C\x7D", 4), "0.1"},
                                         {std::string("\x00\x00\x7A\x8D", 4), "8000"}}) {
    // The null note is allowed, and nothing is left out of these one-kind layouts.
    EXPECT_EQ(dump_records(single, c.bytes, Format::Csv, nullptr), "record,value\n1," + c.text + "\n")
        << c.text;
  }
  FileLayout dbl{"D", 8, {{"d", {double_field("value", DoubleField{0})}}}};
  // Built with the field's own set, so this case also checks that 0.1 survives being stored and
  // read back.
  std::string tenth(8, '\0');
  DoubleField{0}.set(tenth, 0.1);
  for (const Case& c : std::vector<Case>{{std::string("\x00\x00\x00\x00\x00\x00\x40\x84", 8), "12"},
                                         {std::string("\x00\x00\x00\x00\x00\x00\x00\x81", 8), "1"},
                                         {tenth, "0.1"}}) {
    EXPECT_EQ(dump_records(dbl, c.bytes, Format::Csv, nullptr), "record,value\n1," + c.text + "\n") << c.text;
  }
  // Below the normal floats (MBF exponent 1) the text still reads back to the exact value.
  std::string tiny("\x01\x00\x00\x01", 4);
  std::string text = field_value(single.kinds[0].fields[0], tiny);
  // The value is (2^23 + 1) / 2^151, finer than the smallest float step of 2^-149, so the text has
  // to carry the double and is compared as one.
  EXPECT_EQ(std::strtod(text.c_str(), nullptr), SingleField{0}.get(tiny)) << text;
}

TEST(Qzdump, CsvCellsQuotedOnlyWhenNeeded) {
  // Blanks alone do not call for quotes.
  EXPECT_EQ(csv_cell("PLAIN TEXT"), "PLAIN TEXT");
  EXPECT_EQ(csv_cell(""), "");
  EXPECT_EQ(csv_cell("A,B"), "\"A,B\"");
  EXPECT_EQ(csv_cell("SAY \"HI\""), "\"SAY \"\"HI\"\"\"");
  // A lone CR needs quotes as much as LF does, or a reader might end the row there.
  EXPECT_EQ(csv_cell("A\rB"), "\"A\rB\"");
  EXPECT_EQ(csv_cell("A\nB"), "\"A\nB\"");
}

TEST(Qzdump, RefusesWhatItCannotDumpAndPrintsNothing) {
  Fixture data;
  // Two whole records and 100 bytes make 612; the two whole ones must not be dumped before the
  // refusal.
  data.write_file("CUSTOMER.QZD", std::string(2 * 256 + 100, ' '));
  data.write_file("NOTES.TXT", "x");

  Result partial = dump({"--csv", data.path("CUSTOMER.QZD")});
  EXPECT_EQ(partial.status, 2);
  EXPECT_EQ(partial.out, "");
  EXPECT_NE(partial.err.find("length 612 bytes is not a whole number of 256-byte records"), std::string::npos)
      << partial.err;

  Result unknown = dump({data.path("NOTES.TXT")});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.out, "");
  for (const char* name :
       {"CONTROL.QZD", "CUSTOMER.QZD", "CUSTANEX.QZD", "DEGDAYS.QZD", "STATETAX.QZD", "MRGCON"})
    EXPECT_NE(unknown.err.find(name), std::string::npos) << unknown.err;

  // The name is a known one but the file was not written, so this refusal is about the file alone.
  Result missing = dump({data.path("CUSTANEX.QZD")});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("no such file"), std::string::npos) << missing.err;
  // A missing file says so first, whatever its name.
  Result missing_unknown = dump({data.path("NOSUCH.TXT")});
  EXPECT_EQ(missing_unknown.status, 2);
  EXPECT_NE(missing_unknown.err.find("no such file"), std::string::npos) << missing_unknown.err;
  // Looking for "known" also catches "unknown", so neither the complaint about the name nor the
  // list of known names may appear.
  EXPECT_EQ(missing_unknown.err.find("known"), std::string::npos) << missing_unknown.err;

  EXPECT_EQ(dump({}).status, 2);
  EXPECT_EQ(dump({"--xml", data.path("CUSTOMER.QZD")}).status, 2);
  EXPECT_EQ(dump({data.path("CUSTOMER.QZD"), data.path("CUSTOMER.QZD")}).status, 2);

  // Replaces the 612-byte file. Zero bytes are a whole number of records, so the run succeeds and
  // still prints the column row.
  data.write_file("CUSTOMER.QZD", "");
  Result empty = dump({"--csv", data.path("CUSTOMER.QZD")});
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(empty.out.substr(0, 20), "record,furnace_type,");
}

}  // namespace
}  // namespace fd::qzdump
