/*
 * Creates a uniquely named temporary directory and removes it with the object; the error code
 * keeps a failed removal from throwing out of the destructor.
 */
#include "testing/virtual_platform.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace fd::testing {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "fueldesk-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary directory");
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace fd::testing
