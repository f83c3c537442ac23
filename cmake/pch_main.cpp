// The owner of the tests' precompiled header: nothing to run.
int main() { return 0; }
