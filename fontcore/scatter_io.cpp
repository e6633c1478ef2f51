// Scatter/gather file I/O for the font reader and writer. A call may move
// fewer bytes than asked (a signal, a pipe, a disk filling up), so both loops
// pick up where the last call stopped.
#include "scatter_io.h"

#include <cerrno>
#include <climits>
#include <cstdint>

#ifdef _WIN32
#include <io.h>
#else
#include <sys/uio.h>
#include <unistd.h>
#endif

namespace qkf_internal {

namespace {

// Largest piece handed to one call; keeps every count within the platform's
// argument types.
constexpr std::size_t kMaxCallBytes = std::size_t{1} << 30;

#ifdef _WIN32

long read_some(int descriptor, void* data, std::size_t size) {
    return _read(descriptor, data, static_cast<unsigned>(size));
}
long write_some(int descriptor, const void* data, std::size_t size) {
    return _write(descriptor, data, static_cast<unsigned>(size));
}

#else

#ifdef IOV_MAX
constexpr std::size_t kMaxVectors = IOV_MAX;
#else
constexpr std::size_t kMaxVectors = 16;  // the least POSIX allows
#endif

// Gathers up to kMaxVectors pieces, from `skip` bytes into the first, into
// vectors of at most kMaxCallBytes in all.
template <typename Piece>
int gather(const Piece* pieces, std::size_t count, std::size_t skip, iovec* vectors) {
    std::size_t total = 0;
    int used = 0;
    for (std::size_t i = 0;
         i < count && static_cast<std::size_t>(used) < kMaxVectors && total < kMaxCallBytes; ++i) {
        const std::size_t offset = i == 0 ? skip : 0;
        std::size_t size = pieces[i].size - offset;
        if (size > kMaxCallBytes - total) {
            size = kMaxCallBytes - total;
        }
        if (size == 0) {
            continue;
        }
        vectors[used].iov_base = const_cast<void*>(
            static_cast<const void*>(static_cast<const char*>(pieces[i].data) + offset));
        vectors[used].iov_len = size;
        total += size;
        ++used;
    }
    return used;
}

#endif

}  // namespace

#ifdef _WIN32

std::size_t read_pieces(int descriptor, const InputPiece* pieces, std::size_t count) {
    std::size_t total = 0;
    for (std::size_t i = 0; i < count; ++i) {
        char* data = static_cast<char*>(pieces[i].data);
        std::size_t left = pieces[i].size;
        while (left > 0) {
            const long got =
                read_some(descriptor, data, left < kMaxCallBytes ? left : kMaxCallBytes);
            if (got <= 0) {
                return total;
            }
            data += got;
            left -= static_cast<std::size_t>(got);
            total += static_cast<std::size_t>(got);
        }
    }
    return total;
}

bool write_pieces(int descriptor, const OutputPiece* pieces, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const char* data = static_cast<const char*>(pieces[i].data);
        std::size_t left = pieces[i].size;
        while (left > 0) {
            const long written =
                write_some(descriptor, data, left < kMaxCallBytes ? left : kMaxCallBytes);
            if (written <= 0) {
                return false;
            }
            data += written;
            left -= static_cast<std::size_t>(written);
        }
    }
    return true;
}

#else

namespace {

// Moves past `moved` bytes of the pieces: drops the pieces that are done and
// returns how far into the new first piece the next call starts.
template <typename Piece>
std::size_t advance(const Piece** pieces, std::size_t* count, std::size_t skip, std::size_t moved) {
    moved += skip;
    while (*count > 0 && moved >= (*pieces)->size) {
        moved -= (*pieces)->size;
        ++*pieces;
        --*count;
    }
    return moved;
}

}  // namespace

std::size_t read_pieces(int descriptor, const InputPiece* pieces, std::size_t count) {
    std::size_t total = 0;
    std::size_t skip = 0;
    iovec vectors[kMaxVectors];
    while (count > 0) {
        const int used = gather(pieces, count, skip, vectors);
        if (used == 0) {
            break;  // only empty pieces are left
        }
        ssize_t got;
        do {
            got = readv(descriptor, vectors, used);
        } while (got < 0 && errno == EINTR);
        if (got <= 0) {
            break;
        }
        total += static_cast<std::size_t>(got);
        skip = advance(&pieces, &count, skip, static_cast<std::size_t>(got));
    }
    return total;
}

bool write_pieces(int descriptor, const OutputPiece* pieces, std::size_t count) {
    std::size_t skip = 0;
    iovec vectors[kMaxVectors];
    while (count > 0) {
        const int used = gather(pieces, count, skip, vectors);
        if (used == 0) {
            return true;
        }
        ssize_t written;
        do {
            written = writev(descriptor, vectors, used);
        } while (written < 0 && errno == EINTR);
        if (written <= 0) {
            return false;
        }
        skip = advance(&pieces, &count, skip, static_cast<std::size_t>(written));
    }
    return true;
}

#endif

}  // namespace qkf_internal
