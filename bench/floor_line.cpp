// The least a C++ program that prints one line can cost: the floor the
// console line is measured against.
#include <cstdio>

int main() {
    std::fputs("17 0 TAXI", stdout);
    return 0;
}
