// Where a long export goes as it is made, so that it never has to be held
// whole. The sink is started with the first few bytes; when it needs the
// exact size before the bytes (a file rewritten in place reserves its room
// before any old byte is lost) it is told the size; then it takes the bytes
// in order. False from any call stops the export.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qkf {

class ByteSink {
  public:
    virtual ~ByteSink() = default;
    // Called once, first, with the first few bytes the export will give.
    virtual bool start(const char* leading, std::size_t size) = 0;
    // Whether expect() must come before the bytes.
    virtual bool needs_size() const = 0;
    // The exact number of bytes to come.
    virtual bool expect(std::uint64_t size) = 0;
    // The next bytes.
    virtual bool take(const char* data, std::size_t size) = 0;
};

}  // namespace qkf
