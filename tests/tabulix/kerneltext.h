// Text kernels built from a string in memory, parsed as the loader parses a
// file's bytes.
#pragma once

#include "txtkernel.h"

#include <cstring>
#include <string>

namespace tabulixtest {

// Empties table, then reads text as a kernel of the given header named path;
// 1 on success.
inline int parseKernelText(tabulix_impl::TxtPckTable& table, const std::string& text, const char* header,
                           const char* path)
{
    table = tabulix_impl::TxtPckTable{};
    table.path = path;
    table.size = text.size();
    table.text.reset(new char[text.size() + 1]);
    std::memcpy(table.text.get(), text.data(), text.size());
    table.text[text.size()] = '\0';
    return tabulix_impl::tabulix_txtpck_parse(table, header);
}

} // namespace tabulixtest
