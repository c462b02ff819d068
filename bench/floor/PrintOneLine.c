/* The floor of the start-up measurement in C: prints one line and ends. Built twice, linked
   dynamically and statically, to show what the dynamic loader costs. */
#include <stdio.h>

int main(int argc, char **argv) {
    puts(argc > 1 ? argv[1] : "");
    return 0;
}
