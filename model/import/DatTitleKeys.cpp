/*
 * Turns DAT names and file titles into the title keys that DatCrcIndex files candidates under.
 * Every key comes from datMatchKey.
 */
#include "DatTitleKeys.h"

#include "DatCrcIndex.h"

#include <algorithm>

namespace model {

namespace {

std::string_view titleOf(std::string_view name)
{
    // The title ends at the first '(' or '['. It is the whole name when there is none, and empty
    // when the name starts with a tag.
    return name.substr(0, name.find_first_of("(["));
}

} // namespace

std::string datTitleKey(std::string_view datName)
{
    return datMatchKey(titleOf(datName));
}

std::string datMainTitleKey(std::string_view datName)
{
    const std::string_view title = titleOf(datName);
    return datMatchKey(title.substr(0, title.find(" - ")));
}

std::vector<std::string> fileTitleKeys(std::string_view fileTitle)
{
    constexpr std::string_view Alternatives = " _ ";
    const std::string_view title = titleOf(fileTitle);
    std::vector<std::string> keys;
    const auto add = [&keys](std::string_view part) {
        std::string key = datMatchKey(part);
        if (!key.empty() && std::find(keys.begin(), keys.end(), key) == keys.end())
            keys.push_back(std::move(key));
    };
    add(title);
    // For "Bubble Bobble _ Dragon Maze", " _ " is found at 13, giving "Bubble Bobble". start then
    // becomes 16 and yields "Dragon Maze", ending at 27, and the next start of 30 stops the loop.
    // A title without " _ " gives only a duplicate of the whole title, which add drops.
    for (std::size_t start = 0; start <= title.size(); start += Alternatives.size()) {
        const std::size_t end = std::min(title.find(Alternatives, start), title.size());
        add(title.substr(start, end - start));
        start = end;
    }
    return keys;
}

} // namespace model
