// The floor of the start-up measurement: a C++ program that prints one line and ends.
#include <iostream>

int main(int argc, char **argv) {
    std::cout << (argc > 1 ? argv[1] : "") << std::endl;
    return 0;
}
