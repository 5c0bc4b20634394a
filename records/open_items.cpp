/*
 * Converts open-item records, their file header and the customer link records between raw bytes
 * and values, and answers what an item's bytes mean: its type, its total, whether it is deleted. A
 * link record is read into ItemLinks, changed there by appending or clearing slots, and packed
 * again by write_links. Items can be decoded and encoded whole, or questioned directly on their
 * raw bytes. Nothing here touches a file; the functions work on strings and structs passed in by
 * the caller.
 */
#include "records/open_items.h"

#include <algorithm>
#include <cstring>

namespace fd {

namespace {

// Low byte first: 300 is stored as 0x2C 0x01.
void append_int16(std::string& out, int v) {
  auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
  out += static_cast<char>(u & 0xFF);
  out += static_cast<char>(u >> 8);
}

}  // namespace

void store_next_item(std::string& header, int next) {
  // 32,768 is 0x8000, outside int16, so its two bytes are written by hand, low byte first; they
  // read back as -32,768.
  if (next == item::last_record + 1) {
    header[4] = '\0';
    header[5] = static_cast<char>(0x80);
  } else {
    item_header::next_item.set(header, next);
  }
  // Replaces six bytes with six, so the header keeps its length and the price that starts at byte
  // 12 stays in place.
  header.replace(6, 6, std::string(6, ' '));
}

namespace {

// A half whose slots are all 0 but the last, which holds 8192 (255 zero bytes and a
// space): an older quick add blanked halves so, meaning empty. Read literally it would
// be item 8192 in the last slot, a full half; written links never look like that, since
// used slots come first.
bool is_blanked_half(std::string_view half) {
  // The last slot must hold the bytes 0x00 0x20, which is 8192 with the low byte first.
  const std::size_t last = half.size() - 2;
  if (half[last] != '\0' || half[last + 1] != ' ') return false;
  // Earlier slots may be NUL pairs or space pairs; any other pair is taken as a real link and the
  // half is read normally.
  for (std::size_t p = 0; p < last; p += 2)
    if (!(half[p] == '\0' && half[p + 1] == '\0') && !(half[p] == ' ' && half[p + 1] == ' ')) return false;
  return true;
}

}  // namespace

ItemLinks read_links(std::string_view record) {
  // A short record reads as if padded with NULs; a whole one is read where it lies.
  std::string padded;
  // The padded copy is declared outside this block because record points into it for the rest of
  // the function.
  if (record.size() < static_cast<std::size_t>(item_link::record_length)) {
    padded.assign(record);
    padded.resize(item_link::record_length, '\0');
    record = padded;
  }
  const std::size_t half_bytes = 2 * item_link::half;
  ItemLinks links;
  for (int h = 0; h < 2; ++h) {
    const std::string_view half = record.substr(static_cast<std::size_t>(h) * half_bytes, half_bytes);
    // The slots of a blanked half stay 0, and last_slot does not move.
    if (is_blanked_half(half)) continue;
    const auto* b = reinterpret_cast<const unsigned char*>(half.data());
    const int first_slot = h * item_link::half;
    // Groups start at slots 1, 5, 9 and so on; as 128 is a multiple of 4, the eight-byte
    // comparison never runs past the half.
    for (int k = 1; k <= item_link::half; ++k, b += 2) {
      // Most of a record is empty slots: four of them are passed at once.
      if ((k - 1) % 4 == 0 && std::memcmp(b, "        ", 8) == 0) {
        // Moves on by three slots; the loop's own step adds the fourth.
        k += 3, b += 6;
        continue;
      }
      // Must come before decoding, since two spaces would otherwise become item 8224.
      if (b[0] == ' ' && b[1] == ' ') continue;
      // Unsigned bytes keep a low byte of 0x80 or more from turning the whole number negative; the
      // final cast restores the sign, so that the next test drops negative values.
      const auto v = static_cast<std::int16_t>(static_cast<std::uint16_t>(b[0] | (b[1] << 8)));
      if (v <= 0) continue;
      links.item_slots[static_cast<std::size_t>(first_slot + k)] = v;
      // Slots are visited in rising order, so the last assignment leaves the highest used slot.
      // Empty slots below it remain as zeros.
      links.last_slot = first_slot + k;
    }
  }
  return links;
}

std::string write_links(const ItemLinks& links) {
  std::string first, second;
  // Packing changes slot numbers in the record but not in links: with slots 1 and 3 used, the item
  // in slot 3 reads back in slot 2. Each half gets at most 128 numbers, which just fill its 256
  // bytes.
  for (int k = 1; k <= item_link::half; ++k) {
    if (links.item_slots[k] > 0) append_int16(first, links.item_slots[k]);
    if (links.item_slots[item_link::half + k] > 0)
      append_int16(second, links.item_slots[item_link::half + k]);
  }
  return fit(first, 256) + fit(second, 256);
}

void append_item_link(ItemLinks& links, int item_number) {
  // A slot cleared below last_slot is not reused here; the gap closes when write_links packs the
  // half.
  links.last_slot += 1;
  links.item_slots[links.last_slot] = static_cast<std::int16_t>(item_number);
}

void remove_item_link(ItemLinks& links, int slot) {
  // last_slot stays as it is; listed_items passes over the 0 because it is below the first item
  // record.
  links.item_slots[slot] = 0;
}

bool usable_item_slot(int value, int next_item) {
  // next_item must be the real number, 32,768 for a full file. The negative value its stored
  // pattern reads back as would rule out every slot.
  return value >= item::first_record && value < next_item;
}

std::vector<int> listed_items(const ItemLinks& links, int next_item) {
  std::vector<int> out;
  // A number held in two slots is listed twice.
  for (int k = 1; k <= links.last_slot; ++k)
    if (usable_item_slot(links.item_slots[k], next_item)) out.push_back(links.item_slots[k]);
  return out;
}

namespace {

char type_letter(char stored) {
  // Compared as unsigned, so bytes from 0x80 up are kept as they are where char is signed. A NUL
  // from a padded record counts as blank.
  return static_cast<unsigned char>(stored) <= ' ' ? 'I' : stored;
}

double total_of(char type, double amount, double state_tax, double diesel_tax, Arithmetic arithmetic) {
  const bool payment = type == 'P' || type == 'p';
  if (arithmetic == Arithmetic::double_precision) return payment ? -amount : amount + state_tax + diesel_tax;
  if (payment) return -static_cast<float>(amount);
  // Each part is rounded to a float before adding, so the result can differ from the double sum:
  // 100000.01 enters as 100000.0078125.
  return static_cast<float>(amount) + static_cast<float>(state_tax) + static_cast<float>(diesel_tax);
}

}  // namespace

std::string encode(const Item& v) {
  namespace f = item;
  // The fields set below cover bytes 0 to 63 without a gap, so a new field must take its bytes
  // from one of the unused ones. A discount's mark shares bytes 55 and 56 with load_product and is
  // carried by it.
  std::string r(item::record_length, ' ');
  f::customer_rec.set(r, v.customer_rec);
  f::unused_2.set(r, v.unused_2);
  f::ticket.set(r, v.ticket);
  f::item_date.set(r, v.item_date);
  r[static_cast<std::size_t>(f::item_type.offset)] = v.item_type;
  f::amount.store(r, v.amount);
  f::truck.set(r, v.truck);
  f::price_per_gal.store(r, v.price_per_gal);
  f::gallons.store(r, v.gallons);
  f::state_tax.store(r, v.state_tax);
  f::diesel_tax.store(r, v.diesel_tax);
  f::cost_per_gal.store(r, v.cost_per_gal);
  f::in_tank.store(r, v.in_tank);
  f::load_product.set(r, v.load_product);
  f::unused_57.set(r, v.unused_57);
  return r;
}

Item decode_item(std::string_view record) {
  namespace f = item;
  // Cuts a longer record to 64 bytes; the resize then pads a shorter one, so each field has its
  // bytes.
  std::string r(record.substr(0, item::record_length));
  r.resize(item::record_length, '\0');
  // The initializers must follow the order in which Item declares its members, or this does not
  // compile.
  return {.customer_rec = f::customer_rec.get(r),
          .unused_2 = f::unused_2.get(r),
          .ticket = f::ticket.get(r),
          .item_date = f::item_date.get(r),
          .item_type = r[static_cast<std::size_t>(f::item_type.offset)],
          .amount = f::amount.stored(r),
          .truck = f::truck.get(r),
          .price_per_gal = f::price_per_gal.stored(r),
          .gallons = f::gallons.stored(r),
          .state_tax = f::state_tax.stored(r),
          .diesel_tax = f::diesel_tax.stored(r),
          .cost_per_gal = f::cost_per_gal.stored(r),
          .in_tank = f::in_tank.stored(r),
          .load_product = f::load_product.get(r),
          .unused_57 = f::unused_57.get(r)};
}

char item_type_of(std::string_view item) {
  // The record must reach at least byte 20, as the index is not checked.
  return type_letter(item[static_cast<std::size_t>(item::item_type.offset)]);
}

char item_type_of(const Item& item) {
  return type_letter(item.item_type);
}

bool is_payment(std::string_view item) {
  const char t = item_type_of(item);
  return t == 'P' || t == 'p';
}

bool is_payment(const Item& item) {
  const char t = item_type_of(item);
  return t == 'P' || t == 'p';
}

double item_total(const Item& item, Arithmetic arithmetic) {
  // The stored type byte will do here without type_letter: a blank is no payment, and neither is
  // "I".
  return total_of(item.item_type, item.amount.value(), item.state_tax.value(), item.diesel_tax.value(),
                  arithmetic);
}

double item_total(std::string_view item, Arithmetic arithmetic) {
  return total_of(item[static_cast<std::size_t>(item::item_type.offset)], item::amount.get(item),
                  item::state_tax.get(item), item::diesel_tax.get(item), arithmetic);
}

bool is_kill_ticket(std::string_view ticket) {
  // Matches the first four characters, so "KILL1234" counts but the mixed case "Kill" does not.
  return ticket.starts_with("KILL") || ticket.starts_with("kill");
}

bool is_killed(std::string_view item) {
  return is_kill_ticket(item::ticket.view(item));
}

bool is_deleted(std::string_view item, int owner_record) {
  // removed_item sets customer_rec to 0, so a removed item fails this comparison for any owner
  // other than 0.
  return item::customer_rec.get(item) != owner_record || is_killed(item);
}

std::string new_item_record() {
  return encode(Item{});
}

std::string removed_item(std::string item) {
  // After this the record is exactly 64 bytes: a short one gains NULs and a long one is cut.
  item.resize(item::record_length, '\0');
  item::customer_rec.set(item, 0);
  item::ticket.set(item, "");
  item::item_date.set(item, "");
  // The tax fields stay, so item_total of a removed charge can still be nonzero; check is_deleted
  // before adding it up.
  item::amount.set(item, 0);
  return item;
}

std::string new_item_header(int next_item) {
  std::string h(item::record_length, ' ');
  store_next_item(h, next_item);
  // The prices need real zeros: four spaces read as an MBF single have exponent byte 32 and give
  // about 1.25 x 2^-97, not 0.
  item_header::last_cost_kero.set(h, 0);
  item_header::last_price_fuel.set(h, 0);
  for (const SingleField& f :
       {item_header::last_cost_fuel, item_header::last_cost_diesel, item_header::last_price_diesel,
        item_header::last_price_kero, item_header::last_in_tank})
    f.set(h, 0);
  return h;
}

RememberedPrices read_remembered_prices(const std::string& header) {
  namespace h = item_header;
  // The values are matched to the struct by position, and all are doubles, so a changed order
  // would compile and silently swap prices.
  return {h::last_cost_kero.get(header),   h::last_price_fuel.get(header),   h::last_cost_fuel.get(header),
          h::last_cost_diesel.get(header), h::last_price_diesel.get(header), h::last_price_kero.get(header),
          h::last_in_tank.get(header)};
}

void write_remembered_prices(std::string& header, const RememberedPrices& p) {
  namespace h = item_header;
  // These fields start at byte 12, beyond next_item and its spaces. Five of the seven are singles,
  // so a price may read back rounded to single precision.
  h::last_cost_kero.set(header, p.last_cost_kero);
  h::last_price_fuel.set(header, p.last_price_fuel);
  h::last_cost_fuel.set(header, p.last_cost_fuel);
  h::last_cost_diesel.set(header, p.last_cost_diesel);
  h::last_price_diesel.set(header, p.last_price_diesel);
  h::last_price_kero.set(header, p.last_price_kero);
  h::last_in_tank.set(header, p.last_in_tank);
}

}  // namespace fd
