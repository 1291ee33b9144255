#include <cstdio>

int main() {
    std::puts("Quil is not complete yet: the main window does not exist.");
    return 0;
}
