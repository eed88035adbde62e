// fontgen MANIFEST FONT OUTDIR: writes the manifest's bitmap fonts, drawn from
// the TTF file FONT, into OUTDIR/sd and OUTDIR/hd (the same files: bitmap
// fonts are sized in pixels and the screens scale them per content scale).
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "FontGen.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s MANIFEST FONT OUTDIR\n", argv[0]);
        return 2;
    }
    artgen::Manifest manifest;
    if (!artgen::loadManifest(argv[1], manifest)) return 1;
    const std::string out = argv[3];
    bool ok = true;
    ::mkdir(out.c_str(), 0755);
    for (const char* sub : {"sd", "hd"}) {
        const std::string dir = out + "/" + sub;
        ::mkdir(dir.c_str(), 0755);
        for (const artgen::FontDef& font : manifest.fonts) {
            ok = artgen::writeBitmapFont(font, argv[2], dir) && ok;
        }
    }
    return ok ? 0 : 1;
}
