#pragma once

// One line of a driver script, split into its command word and arguments, and the readers of
// argument values. A reader that does not like its text throws CommandError with a message
// meant for the script's author; the driver answers it as {"ok":false,"error":...}.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace mubdriver {

// A command the driver refuses: unknown, wrong arguments, or not possible right now.
class CommandError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct Command {
    // The command word, as written ("wait").
    std::string name;
    // The words after it.
    std::vector<std::string> args;
    // Everything after the command word, outer spaces trimmed (for `amount 1 234`).
    std::string rest;

    // Throws CommandError unless there are between `least` and `most` arguments; `usage`
    // names them for the message ("SECONDS").
    void expectArgs(std::size_t least, std::size_t most, std::string_view usage) const;
};

// Splits a line into a command; nothing for a blank line or a "#" comment.
std::optional<Command> parseCommand(std::string_view line);

// Reads a finite number of seconds ≥ 0 ("3600", "0.5"); throws CommandError otherwise.
double readSeconds(const Command& command, const std::string& text);
// Reads a whole number in [least, most]; throws CommandError otherwise.
std::int64_t readCount(const Command& command, const std::string& text, std::int64_t least,
                       std::int64_t most);
// Reads a finite coordinate in reference units ("-200", "12.5"); throws CommandError otherwise.
float readCoordinate(const Command& command, const std::string& text);
// Reads one of two words (e.g. "on" / "off"): true for `yes`, false for `no`; throws otherwise.
bool readSwitch(const Command& command, const std::string& text, std::string_view yes,
                std::string_view no);

}  // namespace mubdriver
