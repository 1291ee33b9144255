// quil-icons FOLDER NAME PICTURES   writes FOLDER/<N>x<N>/apps/NAME.png at
// every size, and the window's ready pictures into PICTURES
#include <cstdio>

#include "app/resources/resource_tables.h"
#include "tools/quil-icons/icon_sizes.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: quil-icons FOLDER NAME PICTURES\n");
        return 2;
    }
    RegisterResources(QuilResources());
    if (!WriteIconTheme(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "quil-icons: %s: cannot be written\n", argv[1]);
        return 1;
    }
    if (!WriteWindowPictures(QString::fromLocal8Bit(argv[3]))) {
        std::fprintf(stderr, "quil-icons: %s: cannot be written\n", argv[3]);
        return 1;
    }
    return 0;
}
