// The DOS environment: names upper case, values as set, kept in the order they were made.
#include <cctype>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/internal.h"

namespace dos {
namespace {

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

std::string getEnv(const std::string& name) {
    ensureInit();
    const std::string key = upper(name) + "=";
    for (const std::string& e : internal::dosEnvironment())
        if (e.compare(0, key.size(), key) == 0) return e.substr(key.size());
    return "";
}

void setEnv(const std::string& name, const std::string& value) {
    ensureInit();
    auto& env = internal::dosEnvironment();
    const std::string key = upper(name) + "=";
    for (auto it = env.begin(); it != env.end(); ++it) {
        if (it->compare(0, key.size(), key) == 0) {
            if (value.empty())
                env.erase(it);
            else
                *it = key + value;
            return;
        }
    }
    if (!value.empty()) env.push_back(key + value);
}

std::vector<std::string> envStrings() {
    ensureInit();
    return internal::dosEnvironment();
}

}  // namespace dos
