#pragma once
// A whole fixed-record file held in memory: read in one call, records taken from it by
// number, changed records written back as one span. Month-end runs over every customer
// use it so that the work is a few large reads and writes, not one call per record.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "records/data_file.h"

namespace fd {

class RecordImage {
 public:
  RecordImage(DataFile& file) : file_(&file), length_(static_cast<std::size_t>(file.record_length())) { reload(); }

  // Reads the file again (another program may have changed it).
  // The read fills the buffer (a short file reads zeros), so it is not cleared first.
  void reload() {
    const auto n = static_cast<std::size_t>(file_->length());
    if (n > capacity_) {
      bytes_ = std::make_unique_for_overwrite<char[]>(n);
      capacity_ = n;
    }
    size_ = 0;  // a read that fails leaves no unread bytes in view
    if (n > 0) file_->file().read_at(0, bytes_.get(), n);
    size_ = n;
    dirty_from_ = dirty_to_ = 0;
  }

  // Record r (1-based); past the end of the file it reads zeros, as DataFile does.
  std::string record(int r) const {
    const std::size_t at = offset(r);
    std::string out(length_, '\0');
    if (at < size_) std::copy_n(bytes_.get() + at, std::min(length_, size_ - at), out.data());
    return out;
  }

  // Record r as a view into the image, for a reader that copies nothing (valid until the
  // image changes); a record past the end of the file reads zeros, as record() does.
  std::string_view view(int r) const {
    const std::size_t at = offset(r);
    if (at + length_ <= size_) return std::string_view(bytes_.get() + at, length_);
    beyond_ = record(r);
    return beyond_;
  }

  // Whether record r lies wholly in the image (its view stays put until the image changes).
  bool holds(int r) const { return offset(r) + length_ <= size_; }

  // Changes record r in memory; flush() writes it.
  void set(int r, const std::string& bytes) {
    const std::size_t at = offset(r);
    if (at + length_ > size_) grow(at + length_);
    std::copy_n(bytes.data(), std::min(length_, bytes.size()), bytes_.get() + at);
    if (dirty_from_ == dirty_to_) {
      dirty_from_ = at, dirty_to_ = at + length_;
    } else {
      dirty_from_ = std::min(dirty_from_, at);
      dirty_to_ = std::max(dirty_to_, at + length_);
    }
  }

  // Bytes waiting to be written.
  std::size_t pending() const { return dirty_to_ - dirty_from_; }

  // Writes the changed span (records in between go back as they were read).
  void flush() {
    if (dirty_from_ == dirty_to_) return;
    file_->file().write_at(dirty_from_, bytes_.get() + dirty_from_, dirty_to_ - dirty_from_);
    dirty_from_ = dirty_to_ = 0;
  }

  int records() const { return static_cast<int>(size_ / length_); }

 private:
  // Records set past the end: the gap between reads zeros.
  void grow(std::size_t n) {
    if (n > capacity_) {
      const std::size_t c = std::max(n, capacity_ * 2);
      auto bigger = std::make_unique_for_overwrite<char[]>(c);
      std::copy_n(bytes_.get(), size_, bigger.get());
      bytes_ = std::move(bigger);
      capacity_ = c;
    }
    std::fill(bytes_.get() + size_, bytes_.get() + n, '\0');
    size_ = n;
  }
  std::size_t offset(int r) const { return static_cast<std::size_t>(r - 1) * length_; }
  DataFile* file_;
  std::size_t length_;
  std::unique_ptr<char[]> bytes_;  // size_ bytes of the file, room for capacity_
  std::size_t size_ = 0, capacity_ = 0;
  mutable std::string beyond_;  // what view() shows of a record beyond the image
  std::size_t dirty_from_ = 0, dirty_to_ = 0;
};

}  // namespace fd
