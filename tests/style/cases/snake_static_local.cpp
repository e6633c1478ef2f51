// expect: calls_made
int count_calls() {
    static int calls_made = 0;
    return ++calls_made;
}
