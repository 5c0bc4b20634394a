#pragma once
// A fixed-length-record file: one buffer, read and written by 1-based record number.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace fd {

class DataFile {
 public:
  DataFile(FileSystem& fs, std::string_view name, int record_length);
  DataFile(DataFile&&) = default;
  DataFile& operator=(DataFile&&) = default;

  int record_length() const { return length_; }
  std::string& buffer() { return buffer_; }
  const std::string& buffer() const { return buffer_; }

  // Reads exactly one record into the buffer; past the end of the file it reads zeros.
  void read(int record);
  void write(int record);
  void write(int record, const std::string& bytes);

  std::uint64_t length() const { return file_->length(); }
  // Number of whole records in the file.
  int records() const { return static_cast<int>(length() / static_cast<std::uint64_t>(length_)); }
  // round(length / record length + 1): the next free record.
  int next_record() const;
  void sync() { file_->sync(); }
  const std::string& path() const { return file_->path(); }
  RecordFile& file() { return *file_; }

 private:
  std::unique_ptr<RecordFile> file_;
  int length_;
  std::string buffer_;
};

}  // namespace fd
