/*
 * Turns lists of model names that may contain aliases into flat lists of plain names and fetches
 * the engine's models for them. The AliasModelExpansion constructor walks the whole alias table
 * first, refusing cycles and recording how long each expansion would be. Lists are then built on
 * demand, after a check of that length, and kept for later names. replaceAliasModels stands apart:
 * it swaps a single alias for a given list, one level deep.
 */
#include "tablegenerator/aliasmodels.h"

#include "engine/ambrix.h"

#include <algorithm>
#include <stdexcept>

namespace ambrix::tablegenerator {

// With names {a, X, b} and X replaced by {p, X}, the result is {a, p, X, b}; passing over the
// inserted names keeps such a list from looping forever. An empty replacement just removes the
// alias. The replacement must not be the same vector as names.
bool replaceAliasModels(std::vector<std::string>& names, const std::string& alias,
                        const std::vector<std::string>& replacement)
{
    bool replaced = false;
    auto position = names.begin();
    while ((position = std::find(position, names.end(), alias)) != names.end()) {
        // Erasing and inserting invalidate iterators into the vector, so the position is taken
        // anew from each call.
        position = names.erase(position);
        position = names.insert(position, replacement.begin(), replacement.end());
        // The inserted names are not searched again.
        position += static_cast<std::ptrdiff_t>(replacement.size());
        replaced = true;
    }
    return replaced;
}

namespace {

std::string selfReference(const std::string& alias)
{
    return "The alias model '" + alias + "' contains a reference to itself";
}

std::string tooLarge(const std::string& alias)
{
    return "The alias model '" + alias + "' expands to more than " +
           std::to_string(AliasModelExpansion::maxExpandedNames) + " model names";
}

using AliasTable = std::map<std::string, std::vector<std::string>>;

// Walks the aliases reachable from root depth first without recursion (a long
// chain must not exhaust the stack), calling done(alias) once for each alias
// not yet in visited, every alias of its list before it. An alias met again
// while its own walk is open closes a cycle: throws the self-reference message
// naming the last alias of the cycle in ascending order.
template <class Done>
void walkAliases(const AliasTable& aliases, const std::string& root, std::map<std::string, bool>& visited,
                 Done done)
{
    // visited: false while the alias's walk is open, true once it is done.
    struct Frame {
        AliasTable::const_iterator alias;
        // Index of the next name to look at in the alias's list, so the walk resumes there after a
        // nested alias is done.
        std::size_t next;
    };
    const auto start = aliases.find(root);
    if (start == aliases.end() || visited.count(root) != 0)
        return;
    std::vector<Frame> stack{{start, 0}};
    visited.emplace(root, false);
    while (!stack.empty()) {
        // This reference dies when the stack grows, so it must not be used after the push_back
        // below; list refers to the table and stays valid.
        Frame& top = stack.back();
        const std::vector<std::string>& list = top.alias->second;
        if (top.next == list.size()) {
            visited[top.alias->first] = true;
            done(top.alias->first);
            stack.pop_back();
            continue;
        }
        const std::string& name = list[top.next++];
        const auto item = aliases.find(name);
        if (item == aliases.end())
            continue;
        // An unseen alias is opened, a finished one is skipped (two aliases may share a third),
        // and an open one closes a cycle.
        const auto mark = visited.find(name);
        if (mark == visited.end()) {
            visited.emplace(name, false);
            stack.push_back({item, 0});
        } else if (!mark->second) {
            // Only the frames from the top down to the repeated alias belong to the cycle. For a
            // -> b -> c -> b the message names c, and a is left out.
            std::string last = name;
            for (auto frame = stack.rbegin(); frame != stack.rend() && frame->alias->first != name; ++frame)
                last = std::max(last, frame->alias->first);
            throw std::runtime_error(selfReference(last));
        }
    }
}

} // namespace

AliasModelExpansion::AliasModelExpansion(const AliasTable& aliases) : aliases_(aliases)
{
    std::map<std::string, bool> visited;
    // Lengths are clamped to one above the limit, which still marks them as too large while nested
    // aliases cannot make the sum overflow.
    const std::size_t cap = maxExpandedNames + 1;
    for (const auto& entry : aliases_)
        walkAliases(aliases_, entry.first, visited, [&](const std::string& alias) {
            std::size_t size = 0;
            for (const std::string& name : aliases_.at(alias)) {
                // Nested aliases are finished first, so a name without a recorded size is a plain
                // model and counts as 1.
                const auto inner = sizes_.find(name);
                size = std::min(cap, size + (inner != sizes_.end() ? inner->second : 1));
            }
            sizes_.emplace(alias, size);
        });
}

const std::vector<std::string>& AliasModelExpansion::expansionOf(const std::string& alias)
{
    if (const auto found = expansions_.find(alias); found != expansions_.end())
        return found->second;
    // Checked before anything is built. An alias nested in this one is no longer than it, so the
    // lists built below stay within the limit too.
    if (sizes_.at(alias) > maxExpandedNames)
        throw std::runtime_error(tooLarge(alias));
    // The constructor has refused cycles, so every walk ends with all its aliases done.
    walkAliases(aliases_, alias, walked_, [&](const std::string& inner) {
        std::vector<std::string> names;
        names.reserve(sizes_.at(inner));
        for (const std::string& name : aliases_.at(inner)) {
            const auto expanded = expansions_.find(name);
            if (expanded != expansions_.end())
                names.insert(names.end(), expanded->second.begin(), expanded->second.end());
            else
                names.push_back(name);
        }
        expansions_.emplace(inner, std::move(names));
    });
    return expansions_.at(alias);
}

// Keeps order and duplicates. The size limit applies to each alias, not to the combined list.
std::vector<std::string> AliasModelExpansion::expand(const std::vector<std::string>& names)
{
    std::vector<std::string> expanded;
    expanded.reserve(names.size());
    for (const std::string& name : names) {
        if (aliases_.count(name) == 0) {
            expanded.push_back(name);
            continue;
        }
        const std::vector<std::string>& list = expansionOf(name);
        expanded.insert(expanded.end(), list.begin(), list.end());
    }
    return expanded;
}

std::vector<std::string> expandAppliedModels(const ConfigTableGenerator::Models& models,
                                             std::optional<std::vector<std::string>> outputModels)
{
    AliasModelExpansion expansion(models.aliasModels);
    // A list that is given but empty still replaces the defaults and yields no models.
    return expansion.expand(outputModels ? *outputModels : models.defaultModels);
}

AppliedModel getAppliedModels(Ambrix& engine, const ConfigTableGenerator::Models& models,
                              const std::vector<std::string>& outputModels)
{
    // The list is always passed on as given, so the default models are not used here, even when it
    // is empty.
    return AppliedModel(engine.getModels(expandAppliedModels(models, outputModels)));
}

AppliedModel getAppliedModels(Ambrix& engine, const ConfigTableGenerator::Models& models, const OutputBase& output)
{
    return getAppliedModels(engine, models, output.getModels());
}

} // namespace ambrix::tablegenerator
