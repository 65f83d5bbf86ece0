// The DOS environment: names upper case, values as set, kept in the order they were made, in
// a block of fixed size as DOS gave every program.
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/internal.h"

namespace dos {
namespace {

// The bytes the environment takes in DOS's form: each "NAME=value" with its NUL, and the NUL
// that ends the block.
size_t environmentBytes(const std::vector<std::string>& env) {
    size_t bytes = 1;
    for (const std::string& e : env) bytes += e.size() + 1;
    return bytes;
}

}  // namespace

std::string getEnv(const std::string& name) {
    ensureInit();
    const std::string key = upperCase(name) + "=";
    for (const std::string& e : internal::dosEnvironment())
        if (e.compare(0, key.size(), key) == 0) return e.substr(key.size());
    return "";
}

Error setEnv(const std::string& name, const std::string& value) {
    ensureInit();
    std::vector<std::string> env = internal::dosEnvironment();
    const std::string key = upperCase(name) + "=";
    auto it = env.begin();
    while (it != env.end() && it->compare(0, key.size(), key) != 0) ++it;
    if (value.empty()) {
        if (it != env.end()) env.erase(it);
    } else if (it != env.end()) {
        *it = key + value;
    } else {
        env.push_back(key + value);
    }
    // A removal always fits; a block handed down larger than the size keeps what it holds.
    if (!value.empty() && environmentBytes(env) > kEnvironmentBytes &&
        environmentBytes(env) > environmentBytes(internal::dosEnvironment()))
        return kNotEnoughMemory;
    internal::dosEnvironment() = std::move(env);
    return kOk;
}

std::vector<std::string> envStrings() {
    ensureInit();
    return internal::dosEnvironment();
}

}  // namespace dos
