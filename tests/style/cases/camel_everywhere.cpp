// expect: nothing
// lowerCamelCase locals and parameters, a k-constant, the platform's own parameter
// names on a layer entry point, and a struct whose implicit copy walks an array.
struct Key {
    int values[4];
};

int move_window(void* hWnd, int X, int Y, int nWidth) {
    constexpr int kBorder = 1;
    const int rightEdge = X + nWidth + kBorder;
    auto inside = [&](int at) { return at >= X && at < rightEdge; };
    return hWnd != nullptr && inside(Y) ? rightEdge : 0;
}

Key copy_key(const Key& source) {
    Key copied = source;
    return copied;
}
