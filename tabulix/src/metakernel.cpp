/*
 * Turns the contents of a meta-kernel, already read into a table, into the list of kernel file
 * names to load. Continued texts are first joined into a whole name, then its path symbols are
 * replaced, and the result is added to the caller's list. The table is only read, and the symbol
 * and value lists are fetched again for each name. The first undefined symbol is reported and
 * stops the work.
 */
#include "metakernel.h"

#include "errorreport.h"

#include <algorithm>

namespace tabulix_impl {
namespace {

// The texts of the name's values, in order (values that are not texts are skipped).
std::vector<std::string> texts(const TxtPckTable& table, const char* name)
{
    std::vector<std::string> result;
    const TxtPckEntry* entry = tabulix_txtpck_getptrconstant(table, name);
    if (entry == nullptr)
        return result;
    for (const TxtPckValue& value : entry->values) {
        std::string text;
        if (tabulix_txtpck_getvalue_string(value, text))
            result.push_back(std::move(text));
    }
    return result;
}

} // namespace

bool tabulix_txtmk_symbol_cmpeq(const std::string& text, std::size_t position, const std::string& symbol)
{
    // An empty symbol would compare equal after any '$', so it is refused. The position may equal
    // the text's length, as for a final '$', but compare throws beyond that.
    return !symbol.empty() && text.compare(position, symbol.size(), symbol) == 0;
}

std::size_t tabulix_txtmk_symbols_getlen(const TxtPckTable& table, const std::string& text)
{
    const std::vector<std::string> values = texts(table, "PATH_VALUES");
    std::size_t longest = 0;
    for (const std::string& v : values)
        longest = std::max(longest, v.size() + 3);
    const std::size_t symbols = static_cast<std::size_t>(std::count(text.begin(), text.end(), '$'));
    return text.size() + symbols * longest + 1;
}

int tabulix_txtmk_symbols_copy(const TxtPckTable& table, const std::string& text, std::string& result)
{
    const std::vector<std::string> symbols = texts(table, "PATH_SYMBOLS");
    const std::vector<std::string> values = texts(table, "PATH_VALUES");
    // A symbol without a value at its position, or the reverse, is ignored.
    const std::size_t pairs = std::min(symbols.size(), values.size());
    result.clear();
    result.reserve(tabulix_txtmk_symbols_getlen(table, text));
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '$') {
            result.push_back(text[i]);
            continue;
        }
        std::size_t k = 0;
        while (k < pairs && !tabulix_txtmk_symbol_cmpeq(text, i + 1, symbols[k]))
            ++k;
        if (k == pairs) {
            tabulix_fatalerror("Can't find a symbol in the kernel. The name '%s' of the meta-kernel '%s' uses an "
                               "undefined path symbol.\n",
                               text.c_str(), table.path.c_str());
            return 0;
        }
        result += values[k];
        // Lands on the symbol's last character, and the loop's increment steps past it: with '$'
        // at 0 and a symbol of 3 characters, i becomes 3 and copying resumes at 4. The inserted
        // value is not searched for further symbols.
        i += symbols[k].size();
    }
    return 1;
}

int tabulix_txtmk_filenames(const TxtPckTable& table, std::vector<std::string>& names)
{
    names.clear();
    if (tabulix_txtpck_getptrconstant(table, "KERNELS_TO_LOAD") == nullptr) {
        tabulix_fatalerror("The meta-kernel '%s' has no KERNELS_TO_LOAD.\n", table.path.c_str());
        return 0;
    }
    const std::vector<std::string> values = texts(table, "KERNELS_TO_LOAD");
    std::string name;
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::string piece = values[i];
        const bool continues = !piece.empty() && piece.back() == '+';
        if (continues)
            piece.pop_back();
        name += piece;
        // A '+' on the last text is dropped and the name ends there.
        if (continues && i + 1 < values.size())
            continue;
        std::string resolved;
        if (!tabulix_txtmk_symbols_copy(table, name, resolved))
            return 0;
        names.push_back(std::move(resolved));
        name.clear();
    }
    return 1;
}

} // namespace tabulix_impl
