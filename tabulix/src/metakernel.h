// Meta-kernels ("KPL/MK"): text kernels that name further kernels to load.
//
// KERNELS_TO_LOAD holds the file names as quoted texts; a text ending with '+'
// continues in the next one. In a name, '$' followed by one of the PATH_SYMBOLS is
// replaced by the PATH_VALUES text at the same position (the first symbol, in their
// order, that the characters after the '$' begin with). Names are used as they
// stand: a relative name is relative to the working directory of the process.
#pragma once

#include "txtkernel.h"

#include <string>
#include <vector>

namespace tabulix_impl {

// The file names of a meta-kernel read into table; 1, or 0 after a report.
int tabulix_txtmk_filenames(const TxtPckTable& table, std::vector<std::string>& names);

// Room needed for one name after substitution (the text plus, per symbol met, the
// length of the longest value with its quotes plus one).
std::size_t tabulix_txtmk_symbols_getlen(const TxtPckTable& table, const std::string& text);
// Does the text at position begin with the symbol?
bool tabulix_txtmk_symbol_cmpeq(const std::string& text, std::size_t position, const std::string& symbol);
// The name with its symbols replaced; 0 after a report when a '$' has no symbol.
int tabulix_txtmk_symbols_copy(const TxtPckTable& table, const std::string& text, std::string& result);

} // namespace tabulix_impl
