// Linked with every object of the application's libraries and no host implementation (see
// tests/CMakeLists.txt): that it links at all is the check.
int main() { return 0; }
