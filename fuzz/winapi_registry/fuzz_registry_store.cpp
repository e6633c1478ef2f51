// Feeds arbitrary text to the registry store parser: it must refuse or accept without
// crashing, and whatever it accepts must write back to a text no longer than the one
// read (so a store within the limit stays within it) that parses to the same store and
// writes back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "registry/registry_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace reg = winapi::registry;
    const std::string text(reinterpret_cast<const char*>(data), size);
    reg::Store store;
    reg::ParseError error;
    if (!reg::parse_store(text, &store, &error)) {
        return 0;
    }
    const std::string written = reg::serialize_store(store);
    if (written.size() > text.size()) {
        std::abort();
    }
    reg::Store again;
    if (!reg::parse_store(written, &again, &error) || reg::serialize_store(again) != written) {
        std::abort();
    }
    return 0;
}
