/*
 * Turns one line of text into a command word with its arguments, then turns single arguments into
 * checked numbers or choices. parseCommand comes first and does not judge the words; a handler
 * then calls expectArgs before it indexes args, and hands each argument to a reader. Refusals are
 * thrown as CommandError with the command's name in the message, so callers need no error codes.
 */
#include "Command.hpp"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace mubdriver {

namespace {

// Unlike std::isspace, this does not depend on the locale and is defined for negative char values,
// such as UTF-8 bytes where char is signed.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

}  // namespace

void Command::expectArgs(std::size_t least, std::size_t most, std::string_view usage) const {
    if (args.size() >= least && args.size() <= most) return;
    const std::string shape = usage.empty() ? name : fmt::format("{} {}", name, usage);
    if (most == 0) throw CommandError(fmt::format("{} takes no arguments", name));
    throw CommandError(fmt::format("{}: expected \"{}\", got {} argument{}", name, shape,
                                   args.size(), args.size() == 1 ? "" : "s"));
}

std::optional<Command> parseCommand(std::string_view line) {
    line = trim(line);
    if (line.empty() || line.front() == '#') return std::nullopt;
    Command command;
    std::size_t i = 0;
    while (i < line.size() && !isSpace(line[i]))
        ++i;
    command.name = std::string(line.substr(0, i));
    // For a lone word i equals line.size(), where substr still yields an empty view, so rest is
    // empty and the loop below adds no args.
    command.rest = std::string(trim(line.substr(i)));
    while (i < line.size()) {
        while (i < line.size() && isSpace(line[i]))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && !isSpace(line[i]))
            ++i;
        if (i > start) command.args.emplace_back(line.substr(start, i - start));
    }
    return command;
}

float readCoordinate(const Command& command, const std::string& text) {
    float value = 0.0f;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars reads as far as it can: "12px" gives 12 with stop at the p, so only stop == end
    // proves that the whole text was a number. It also accepts "inf" and "nan", which isfinite
    // turns away.
    if (error != std::errc() || stop != end || !std::isfinite(value)) {
        throw CommandError(fmt::format("{}: \"{}\" is not a coordinate", command.name, text));
    }
    return value;
}

double readSeconds(const Command& command, const std::string& text) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value) || value < 0.0) {
        throw CommandError(
            fmt::format("{}: \"{}\" is not a number of seconds (0 or more)", command.name, text));
    }
    return value;
}

std::int64_t readCount(const Command& command, const std::string& text, std::int64_t least,
                       std::int64_t most) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // A value too big for 64 bits sets error and is refused here, as is "1.5", where reading stops
    // at the dot.
    if (error != std::errc() || stop != end || value < least || value > most) {
        throw CommandError(fmt::format("{}: \"{}\" is not a whole number from {} to {}",
                                       command.name, text, least, most));
    }
    return value;
}

bool readSwitch(const Command& command, const std::string& text, std::string_view yes,
                std::string_view no) {
    if (text == yes) return true;
    if (text == no) return false;
    throw CommandError(
        fmt::format("{}: expected \"{}\" or \"{}\", got \"{}\"", command.name, yes, no, text));
}

}  // namespace mubdriver
