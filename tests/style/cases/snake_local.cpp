// expect: cell_count
int cell_area(int width, int height) {
    // The snake_case local name the style check must report here.
    const int cell_count = width * height;
    return cell_count;
}
