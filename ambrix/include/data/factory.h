// A registry from a name to a creator. The owner fills `creators` itself when
// it is constructed; afterwards the registry is only read (no lock needed).
//
// checkAndCreate(prefix, key, args...) calls the key's creator with args and
// returns its product; an unregistered key throws std::runtime_error
//   prefix + " '" + key + "'. Possible values : " + "[ 'k1', 'k2' ]"
// with the registered keys in the map's order (byte order for text keys).
// A creator's own exception passes through unchanged.
#pragma once

#include "base/fileutils.h"

#include <map>
#include <stdexcept>
#include <string>
#include <utility>

namespace ambrix {

template <class Product, class Creator, class Key = std::string>
class Factory {
public:
    std::map<Key, Creator> creators;

    template <class... Args>
    Product checkAndCreate(const std::string& prefix, const Key& key, Args&&... args) const
    {
        const auto found = creators.find(key);
        if (found == creators.end())
            throw std::runtime_error(prefix + " '" + key + "'. Possible values : " + buildStringFromKeysMap(creators));
        return found->second(std::forward<Args>(args)...);
    }
};

} // namespace ambrix
