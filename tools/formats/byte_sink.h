// Where a long export goes as it is made, so that it never has to be held
// whole: the sink learns the exact size first (a file written in place must
// reserve its room before any old byte is lost), then takes the bytes in order.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qkf {

class ByteSink {
  public:
    virtual ~ByteSink() = default;
    // Called once, before any bytes, with their exact total; false stops the export.
    virtual bool expect(std::uint64_t size) = 0;
    // The next bytes; false stops the export.
    virtual bool take(const char* data, std::size_t size) = 0;
};

}  // namespace qkf
