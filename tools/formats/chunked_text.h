// A long text made in one reused buffer and handed to a sink each time the
// buffer fills, or only counted: a writer runs once counting, to tell the sink
// the exact size, then once for real, and never holds the whole text.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "byte_sink.h"

namespace qkf {

class ChunkedText {
  public:
    // Large enough that the sink's calls cost nothing next to the formatting,
    // small enough to stay in the processor's caches.
    static constexpr std::size_t kBufferBytes = std::size_t{1} << 20;

    // Without a sink the text is only counted.
    explicit ChunkedText(ByteSink* sink) : buffer_(kBufferBytes), sink_(sink) {}

    // At least `bytes` (at most kBufferBytes) of room after the text; what is
    // written there becomes text by advance().
    char* room(std::size_t bytes) {
        if (kBufferBytes - used_ < bytes)
            flush();
        return buffer_.data() + used_;
    }
    void advance(const char* end) { used_ = static_cast<std::size_t>(end - buffer_.data()); }

    void append(const char* data, std::size_t size) {
        while (size > 0) {
            const std::size_t part = std::min(size, kBufferBytes);
            char* at = room(part);
            std::memcpy(at, data, part);
            advance(at + part);
            data += part;
            size -= part;
        }
    }
    ChunkedText& operator+=(const std::string& text) {
        append(text.data(), text.size());
        return *this;
    }
    ChunkedText& operator+=(const char* text) {
        append(text, std::strlen(text));
        return *this;
    }

    // Counts `bytes` of text a counting run knows the length of without making it.
    void skip(std::uint64_t bytes) { counted_ += bytes; }

    // Hands what the buffer holds to the sink; false once the sink has refused.
    bool flush() {
        if (sink_ != nullptr && used_ > 0 && !failed_)
            failed_ = !sink_->take(buffer_.data(), used_);
        counted_ += used_;
        used_ = 0;
        return !failed_;
    }

    bool failed() const { return failed_; }
    // Bytes of text so far.
    std::uint64_t size() const { return counted_ + used_; }

  private:
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    std::uint64_t counted_ = 0;
    ByteSink* sink_;
    bool failed_ = false;
};

}  // namespace qkf
