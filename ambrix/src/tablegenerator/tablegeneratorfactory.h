// The output factory: the 81 output-type names of table requests, in
// registration order, each mapped to a creator of a new, independent output.
// The registry is filled by the constructor and never changed; a factory is
// made for one output element and shares nothing with others.
#pragma once

#include "tablegenerator/outputbase.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ambrix::tablegenerator {

class TableGeneratorFactory {
public:
    using Creator = std::function<std::shared_ptr<OutputBase>()>;

    TableGeneratorFactory();

    // Appends name to the list of names, then registers the creator unless the
    // name is registered already (the first creator is kept).
    void checkIn(const std::string& name, const Creator& creator);

    template <class T>
    void checkIn(const char* name)
    {
        checkIn(name, [] { return std::shared_ptr<OutputBase>(std::make_shared<T>()); });
    }

    // A new output of the type; an unregistered name throws std::runtime_error
    // "Unknown type :'<name>'. Possible values are :[ 'TimeTransformation', ... ]".
    std::shared_ptr<OutputBase> create(const std::string& name) const;

    // The names in registration order.
    const std::vector<std::string>& getNames() const { return names_; }

private:
    std::map<std::string, Creator> creators_;
    std::vector<std::string> names_;
};

} // namespace ambrix::tablegenerator
