// PNG through libpng, from and to memory. libpng reports errors by longjmp, so
// the code between setjmp and the end of reading or writing keeps no C++ object
// of its own alive across a libpng call that may fail; results go to objects
// the caller owns.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

#include "font_formats.h"

namespace qkf {
namespace {

constexpr std::size_t kSignatureBytes = 8;
constexpr int kRgbaBytes = 4;
// Fast compression: a font sheet is mostly long runs, and a 250 x 250 font's
// sheet is 32 MB of pixels. Measured on `qkf render` of a 55-character line
// with a 120 x 120 font (a 2679 x 109 picture), without filtering: levels 1 to
// 3 take 1.8 to 2.1 ms, 4 and 5 take 3.3 ms, 6 takes 13 ms and 9 takes 139 ms,
// for 29, 24, 17, 12 and 8.5 KB; filtering every row costs 20 ms or more at any
// level. Level 1 is the fastest, and the pictures are small at any level.
constexpr int kCompressionLevel = 1;
// No ancillary chunk a sheet needs comes near this.
constexpr png_alloc_size_t kMaxChunkBytes = 1 << 20;
constexpr png_uint_32 kMaxCachedChunks = 1000;
constexpr std::size_t kChunkHeaderBytes = 8;  // length and type
constexpr std::size_t kChunkCrcBytes = 4;

struct ReadState {
    const std::string* data = nullptr;
    std::size_t offset = 0;
    char message[200] = {};
};

struct WriteState {
    std::string* out = nullptr;
    char message[200] = {};
};

void keep_message(char (&to)[200], const char* message) {
    if (to[0] == '\0') {
        std::strncpy(to, message != nullptr ? message : "unknown error", sizeof to - 1);
        to[sizeof to - 1] = '\0';
    }
}

void on_read_error(png_structp png, png_const_charp message) {
    keep_message(static_cast<ReadState*>(png_get_error_ptr(png))->message, message);
    png_longjmp(png, 1);
}

void on_write_error(png_structp png, png_const_charp message) {
    keep_message(static_cast<WriteState*>(png_get_error_ptr(png))->message, message);
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

void read_from_memory(png_structp png, png_bytep out, png_size_t count) {
    auto* state = static_cast<ReadState*>(png_get_io_ptr(png));
    if (count > state->data->size() - state->offset) {
        state->offset = state->data->size();  // the fault is where the bytes run out
        png_error(png, "the file ends early");
    }
    std::memcpy(out, state->data->data() + state->offset, count);
    state->offset += count;
}

void write_to_memory(png_structp png, png_bytep data, png_size_t count) {
    auto* state = static_cast<WriteState*>(png_get_io_ptr(png));
    state->out->append(reinterpret_cast<const char*>(data), count);
}

void flush_nothing(png_structp) {}

// The libpng part of decoding; false with state->message set.
// Spreads rows of `Bits`-bit indices (1, 2 or 4, leftmost pixel in the highest
// bits) to one byte a pixel; libpng's own unpacking takes a general path for
// every pixel, several times slower on a sheet of millions.
template <int Bits>
void unpack_rows(const std::uint8_t* packed, std::size_t rowBytes, IndexedImage* image) {
    constexpr std::size_t kPerByte = 8 / Bits;
    constexpr unsigned kMask = (1u << Bits) - 1u;
    // Every packed byte's pixels, spread, so that a byte costs one look-up.
    std::uint8_t spread[256][kPerByte];
    for (unsigned byte = 0; byte < 256; ++byte) {
        for (std::size_t k = 0; k < kPerByte; ++k)
            spread[byte][k] = static_cast<std::uint8_t>((byte >> (8 - Bits * (k + 1))) & kMask);
    }
    const std::size_t width = static_cast<std::size_t>(image->width);
    const std::size_t whole = width / kPerByte;
    for (std::size_t y = 0; y < static_cast<std::size_t>(image->height); ++y) {
        const std::uint8_t* in = packed + y * rowBytes;
        std::uint8_t* out = image->indices.data() + y * width;
        for (std::size_t b = 0; b < whole; ++b)
            std::memcpy(out + b * kPerByte, spread[in[b]], kPerByte);
        std::memcpy(out + whole * kPerByte, spread[in[whole < rowBytes ? whole : 0]],
                    width - whole * kPerByte);
    }
}

void unpack_indices(const std::vector<std::uint8_t>& packed, int bits, std::size_t rowBytes,
                    IndexedImage* image) {
    if (bits == 1)
        unpack_rows<1>(packed.data(), rowBytes, image);
    else if (bits == 2)
        unpack_rows<2>(packed.data(), rowBytes, image);
    else
        unpack_rows<4>(packed.data(), rowBytes, image);
}

// `packed` holds the rows of a palette picture of fewer than 8 bits a pixel
// until they are spread out; it belongs to the caller, as nothing of this
// function's own may live across a libpng call that can jump out.
bool decode_with_libpng(ReadState* state, int maxWidth, int maxHeight, RgbaImage* image,
                        IndexedImage* indexed, std::vector<PngText>* texts,
                        std::vector<png_bytep>* rows, std::vector<std::uint8_t>* packed) {
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, state, on_read_error, on_warning);
    if (png == nullptr) {
        keep_message(state->message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        keep_message(state->message, "out of memory");
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, state, read_from_memory);
    png_set_chunk_malloc_max(png, kMaxChunkBytes);
    // The CRCs already guard the data; zlib's own checksum costs a quarter of
    // inflating a large sheet.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_set_chunk_cache_max(png, kMaxCachedChunks);
    png_set_user_limits(png, static_cast<png_uint_32>(maxWidth),
                        static_cast<png_uint_32>(maxHeight));
    png_read_info(png, info);
    const bool keepIndices =
        indexed != nullptr && png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE;
    const int bits = png_get_bit_depth(png, info);
    const bool unpackHere = keepIndices && bits < 8;
    if (!keepIndices) {
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_gray_to_rgb(png);
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const std::size_t pixelBytes = keepIndices ? 1 : kRgbaBytes;
    const std::size_t rowBytes = unpackHere ? (static_cast<std::size_t>(width) * bits + 7) / 8
                                            : static_cast<std::size_t>(width) * pixelBytes;
    if (png_get_rowbytes(png, info) != rowBytes)
        png_error(png, "unexpected pixel layout");
    std::uint8_t* pixels = nullptr;
    if (keepIndices) {
        indexed->width = static_cast<int>(width);
        indexed->height = static_cast<int>(height);
        indexed->indices.assign(static_cast<std::size_t>(width) * height, 0);
        pixels = indexed->indices.data();
        // Every index has an entry: those past the palette are opaque black.
        indexed->paletteRgba.assign(256 * kRgbaBytes, 0);
        png_colorp colours = nullptr;
        int colourCount = 0;
        png_get_PLTE(png, info, &colours, &colourCount);
        png_bytep alphas = nullptr;
        int alphaCount = 0;
        png_get_tRNS(png, info, &alphas, &alphaCount, nullptr);
        for (int i = 0; i < 256; ++i) {
            std::uint8_t* entry = &indexed->paletteRgba[static_cast<std::size_t>(i) * kRgbaBytes];
            if (i < colourCount) {
                entry[0] = colours[i].red;
                entry[1] = colours[i].green;
                entry[2] = colours[i].blue;
            }
            entry[3] = i < alphaCount ? alphas[i] : 0xFF;
        }
    } else {
        image->width = static_cast<int>(width);
        image->height = static_cast<int>(height);
        image->pixels.assign(static_cast<std::size_t>(width) * height * kRgbaBytes, 0);
        pixels = image->pixels.data();
    }
    if (unpackHere) {
        packed->assign(rowBytes * height, 0);
        pixels = packed->data();
    }
    rows->resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        (*rows)[y] = pixels + static_cast<std::size_t>(y) * rowBytes;
    png_read_image(png, rows->data());
    png_read_end(png, info);
    if (unpackHere)
        unpack_indices(*packed, bits, rowBytes, indexed);
    png_textp text = nullptr;
    int count = 0;
    png_get_text(png, info, &text, &count);
    for (int i = 0; i < count; ++i) {
        texts->push_back({text[i].key != nullptr ? text[i].key : "",
                          text[i].text != nullptr ? std::string(text[i].text, text[i].text_length)
                                                  : std::string()});
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// What a picture to encode looks like to libpng.
// Packs indices of `Bits` bits (1, 2 or 4) into bytes, leftmost pixel in the
// highest bits, as PNG stores them; libpng's own packing takes a general
// path for every pixel, several times slower on a sheet of millions.
template <int Bits>
void pack_rows(const IndexedImage& image, std::size_t rowBytes, std::uint8_t* out) {
    constexpr int kPerByte = 8 / Bits;
    const std::size_t width = static_cast<std::size_t>(image.width);
    const std::size_t whole = width / kPerByte;
    for (std::size_t y = 0; y < static_cast<std::size_t>(image.height); ++y) {
        const std::uint8_t* in = image.indices.data() + y * width;
        std::uint8_t* row = out + y * rowBytes;
        for (std::size_t b = 0; b < whole; ++b, in += kPerByte) {
            unsigned byte = 0;
            for (int k = 0; k < kPerByte; ++k)
                byte = (byte << Bits) | in[k];
            row[b] = static_cast<std::uint8_t>(byte);
        }
        const std::size_t rest = width - whole * kPerByte;
        if (rest > 0) {
            unsigned byte = 0;
            for (std::size_t k = 0; k < static_cast<std::size_t>(kPerByte); ++k)
                byte = (byte << Bits) | (k < rest ? in[k] : 0u);
            row[whole] = static_cast<std::uint8_t>(byte);
        }
    }
}

// The indices packed `bits` to a pixel into *packed; returns the bytes a row.
std::size_t pack_indices(const IndexedImage& image, int bits, std::vector<std::uint8_t>* packed) {
    const std::size_t rowBytes = (static_cast<std::size_t>(image.width) * bits + 7) / 8;
    packed->resize(rowBytes * static_cast<std::size_t>(image.height));
    if (bits == 1)
        pack_rows<1>(image, rowBytes, packed->data());
    else if (bits == 2)
        pack_rows<2>(image, rowBytes, packed->data());
    else
        pack_rows<4>(image, rowBytes, packed->data());
    return rowBytes;
}

struct EncodeShape {
    int width = 0;
    int height = 0;
    int colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    int bitDepth = 8;
    const std::vector<png_color>* palette = nullptr;  // palette pictures only
    const std::vector<png_byte>* alpha = nullptr;
};

bool encode_with_libpng(WriteState* state, const EncodeShape* shape, std::vector<png_text>* texts,
                        std::vector<png_bytep>* rows) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, state, on_write_error, on_warning);
    if (png == nullptr) {
        keep_message(state->message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        keep_message(state->message, "out of memory");
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, state, write_to_memory, flush_nothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(shape->width),
                 static_cast<png_uint_32>(shape->height), shape->bitDepth, shape->colourType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (shape->palette != nullptr) {
        png_set_PLTE(png, info, shape->palette->data(), static_cast<int>(shape->palette->size()));
        png_set_tRNS(png, info, shape->alpha->data(), static_cast<int>(shape->alpha->size()),
                     nullptr);
    }
    png_set_compression_level(png, kCompressionLevel);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    if (!texts->empty())
        png_set_text(png, info, texts->data(), static_cast<int>(texts->size()));
    png_write_info(png, info);
    png_write_image(png, rows->data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

std::vector<png_text> text_chunks(const std::vector<PngText>& texts) {
    std::vector<png_text> chunks(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        std::memset(&chunks[i], 0, sizeof chunks[i]);
        chunks[i].compression = PNG_TEXT_COMPRESSION_NONE;
        chunks[i].key = const_cast<char*>(texts[i].key.c_str());
        chunks[i].text = const_cast<char*>(texts[i].value.c_str());
        chunks[i].text_length = texts[i].value.size();
    }
    return chunks;
}

bool encode(const EncodeShape& shape, const std::uint8_t* pixels, std::size_t rowBytes,
            const std::vector<PngText>& texts, std::string* png, std::string* error) {
    std::vector<png_text> chunks = text_chunks(texts);
    std::vector<png_bytep> rows(static_cast<std::size_t>(shape.height));
    for (std::size_t y = 0; y < rows.size(); ++y)
        rows[y] = const_cast<png_bytep>(pixels + y * rowBytes);
    WriteState state;
    state.out = png;
    if (encode_with_libpng(&state, &shape, &chunks, &rows))
        return true;
    png->clear();
    *error = std::string("cannot encode the PNG: ") + state.message;
    return false;
}

// libpng allocates a chunk's claimed length before reading it; a claim beyond
// the end of the bytes in memory can never be met, so it is refused first.
bool chunk_lengths_fit(const std::string& png, FormatError* error) {
    std::size_t offset = kSignatureBytes;
    while (offset + kChunkHeaderBytes <= png.size()) {
        std::uint32_t length = 0;
        for (std::size_t i = 0; i < 4; ++i)
            length = (length << 8) | static_cast<unsigned char>(png[offset + i]);
        const std::size_t room = png.size() - offset - kChunkHeaderBytes;
        if (length > room || room - length < kChunkCrcBytes) {
            error->where = "byte " + std::to_string(offset);
            error->message =
                "a chunk claims " + std::to_string(length) + " bytes, more than the file holds";
            return false;
        }
        if (png.compare(offset + 4, 4, "IEND") == 0)
            break;
        offset += kChunkHeaderBytes + length + kChunkCrcBytes;
    }
    return true;
}

}  // namespace

bool decode_png(const std::string& png, int maxWidth, int maxHeight, RgbaImage* image,
                IndexedImage* indexed, std::vector<PngText>* texts, FormatError* error) {
    *image = RgbaImage();
    if (indexed != nullptr)
        *indexed = IndexedImage();
    texts->clear();
    if (png.size() < kSignatureBytes ||
        png_sig_cmp(reinterpret_cast<png_const_bytep>(png.data()), 0, kSignatureBytes) != 0) {
        error->where = "byte 0";
        error->message = "not a PNG file";
        return false;
    }
    if (!chunk_lengths_fit(png, error))
        return false;
    ReadState state;
    state.data = &png;
    std::vector<png_bytep> rows;
    std::vector<std::uint8_t> packed;
    if (decode_with_libpng(&state, maxWidth, maxHeight, image, indexed, texts, &rows, &packed))
        return true;
    *image = RgbaImage();
    if (indexed != nullptr)
        *indexed = IndexedImage();
    texts->clear();
    error->where = "byte " + std::to_string(state.offset);
    error->message = state.message;
    return false;
}

bool encode_png(const RgbaImage& image, const std::vector<PngText>& texts, std::string* png,
                std::string* error) {
    png->clear();
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * kRgbaBytes) {
        *error = "a PNG needs at least one pixel";
        return false;
    }
    EncodeShape shape;
    shape.width = image.width;
    shape.height = image.height;
    return encode(shape, image.pixels.data(), static_cast<std::size_t>(image.width) * kRgbaBytes,
                  texts, png, error);
}

int palette_bit_depth(std::size_t entries) {
    return entries <= 2 ? 1 : entries <= 4 ? 2 : entries <= 16 ? 4 : 8;
}

namespace {

bool encode_palette(int width, int height, int bitDepth, const std::vector<std::uint8_t>& rgba,
                    const std::uint8_t* rows, std::size_t rowBytes,
                    const std::vector<PngText>& texts, std::string* png, std::string* error) {
    const std::size_t entries = rgba.size() / kRgbaBytes;
    std::vector<png_color> palette(entries);
    std::vector<png_byte> alpha(entries);
    for (std::size_t i = 0; i < entries; ++i) {
        palette[i] = {rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2]};
        alpha[i] = rgba[i * 4 + 3];
    }
    EncodeShape shape;
    shape.width = width;
    shape.height = height;
    shape.colourType = PNG_COLOR_TYPE_PALETTE;
    shape.bitDepth = bitDepth;
    shape.palette = &palette;
    shape.alpha = &alpha;
    return encode(shape, rows, rowBytes, texts, png, error);
}

}  // namespace

bool encode_indexed_png(const IndexedImage& image, const std::vector<PngText>& texts,
                        std::string* png, std::string* error) {
    png->clear();
    const std::size_t entries = image.paletteRgba.size() / kRgbaBytes;
    if (image.width <= 0 || image.height <= 0 || entries == 0 || entries > 256 ||
        image.indices.size() != static_cast<std::size_t>(image.width) * image.height) {
        *error = "a palette PNG needs at least one pixel and 1 to 256 colours";
        return false;
    }
    const int bitDepth = palette_bit_depth(entries);
    if (bitDepth == 8) {
        return encode_palette(image.width, image.height, bitDepth, image.paletteRgba,
                              image.indices.data(), static_cast<std::size_t>(image.width), texts,
                              png, error);
    }
    std::vector<std::uint8_t> packed;
    const std::size_t rowBytes = pack_indices(image, bitDepth, &packed);
    return encode_palette(image.width, image.height, bitDepth, image.paletteRgba, packed.data(),
                          rowBytes, texts, png, error);
}

bool encode_packed_png(const PackedImage& image, const std::vector<PngText>& texts,
                       std::string* png, std::string* error) {
    png->clear();
    const std::size_t entries = image.paletteRgba.size() / kRgbaBytes;
    const std::size_t rowBytes =
        (static_cast<std::size_t>(std::max(image.width, 0)) * image.bitDepth + 7) / 8;
    if (image.width <= 0 || image.height <= 0 || entries == 0 || entries > 256 ||
        image.bitDepth != palette_bit_depth(entries) || image.rowBytes != rowBytes ||
        image.rows.size() != rowBytes * static_cast<std::size_t>(image.height)) {
        *error = "a packed palette PNG needs at least one pixel, 1 to 256 colours and rows "
                 "of its bit depth";
        return false;
    }
    return encode_palette(image.width, image.height, image.bitDepth, image.paletteRgba,
                          image.rows.data(), rowBytes, texts, png, error);
}

}  // namespace qkf
