/*
 * Turns 1-based record numbers into byte offsets of a fixed-length file and moves one record at a
 * time between file and memory.
 */
#include "records/data_file.h"

#include <cmath>

#include "platform/failure.h"

namespace fd {

DataFile::DataFile(FileSystem& fs, std::string_view name, int record_length)
    : file_(fs.open_record(name)),
      length_(record_length),
      buffer_(static_cast<std::size_t>(record_length), '\0') {}

void DataFile::read(int record) {
  if (record < 1) throw Failure(failure::bad_record_number, "bad record number " + std::to_string(record));
  file_->read_at(static_cast<std::uint64_t>(record - 1) * static_cast<std::uint64_t>(length_), buffer_.data(),
                 buffer_.size());
}

void DataFile::write(int record) {
  write(record, buffer_);
}

void DataFile::write(int record, const std::string& bytes) {
  if (record < 1) throw Failure(failure::bad_record_number, "bad record number " + std::to_string(record));
  // Pads or cuts a copy, so the caller's text, or the buffer itself, stays unchanged.
  std::string rec = bytes;
  rec.resize(static_cast<std::size_t>(length_), '\0');
  file_->write_at(static_cast<std::uint64_t>(record - 1) * static_cast<std::uint64_t>(length_), rec.data(),
                  rec.size());
}

int DataFile::next_record() const {
  // Halves round to even: with 256-byte records, 384 bytes give 2.5 and so 2, 640 give 3.5 and so
  // 4.
  return static_cast<int>(std::nearbyint(static_cast<double>(length()) / length_ + 1));
}

}  // namespace fd
