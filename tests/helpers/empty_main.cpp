// A program that does nothing; its resources are what the tests look at.
int main() { return 0; }
