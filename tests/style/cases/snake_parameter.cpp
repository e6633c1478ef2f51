// expect: glyph_bytes
int twice(int glyph_bytes) { return 2 * glyph_bytes; }
