/*
 * Converts a cheat's code between the comma-joined stored form and lines, trimming ASCII white
 * space from each line.
 */
#include "CodeText.h"

#include <algorithm>

namespace model {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

std::string_view trimmedLine(std::string_view line)
{
    while (!line.empty() && isSpace(line.front()))
        line.remove_prefix(1);
    while (!line.empty() && isSpace(line.back()))
        line.remove_suffix(1);
    return line;
}

std::string codeLines(std::string_view stored)
{
    std::string lines(stored);
    // Each comma becomes a line break: "A,B" gives "A\nB".
    std::replace(lines.begin(), lines.end(), ',', '\n');
    return lines;
}

std::string storedCode(std::string_view lines)
{
    std::string stored;
    while (!lines.empty()) {
        // The nearer of "\n" and "\r" ends the line. For "A\r\nB" the "\r" ends "A", the "\n" then
        // leaves an empty line that is dropped, and the result is "A,B".
        const std::size_t end = std::min(lines.find('\n'), lines.find('\r'));
        const std::string_view line = trimmedLine(lines.substr(0, end));
        if (!line.empty())
            stored.append(stored.empty() ? "" : ",").append(line);
        lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
    }
    return stored;
}

} // namespace model
