// Placeholder until the replay executable is written.
int main() { return 0; }
