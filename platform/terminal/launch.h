#pragma once
// Finding and starting the other programs of the installation.
#include <optional>
#include <string>

#include "platform/programs.h"

namespace fd {

class Terminal;

// The executable `name` beside `beside_dir`, else on PATH; nullopt when neither has it.
std::optional<std::string> find_program(const std::string& name, const std::string& beside_dir);

// Children run on the real terminal: it is handed over while they run.
class TerminalPrograms : public Programs {
 public:
  TerminalPrograms(Terminal& terminal, std::string beside_dir)
      : terminal_(terminal), beside_dir_(std::move(beside_dir)) {}
  // Failure 53 when there is no such program.
  void run_child(const std::string& name) override;
  // $SHELL, else /bin/sh.
  void run_shell() override;
  bool available(const std::string& name) override;

 private:
  void run(const std::string& path, const std::string& arg0, bool leave_text = false);
  Terminal& terminal_;
  std::string beside_dir_;
};

}  // namespace fd
