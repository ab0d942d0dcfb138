// wobbet_manpage VERSION OUT: writes the manual page from the program's own option table.
#include "options.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: wobbet_manpage VERSION OUT\n");
        return 2;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << desktop::manPage(argv[1]);
    out.close();
    if (!out) {
        std::fprintf(stderr, "wobbet_manpage: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
