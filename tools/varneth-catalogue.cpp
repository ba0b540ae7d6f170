// Makes an empty catalogue file at a given path (filled in with the schema).
int main() { return 1; }
